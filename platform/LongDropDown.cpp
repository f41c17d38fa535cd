#include "LongDropDown.h"

#include "RowsInView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace LongDropDown {
namespace {

// The box's look, but its list opens as a list under the box, not as a menu
// placed over it: a menu is sized to every item it holds each time it opens.
class ListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The open list: a screen reader meets its rows in view and is told of the row
// the user moves to.
class DropDownRows : public RowsInView::Served<QListView> {
public:
    DropDownRows() { setUniformItemSizes(true); }
};

} // namespace

void apply(QComboBox* box)
{
    auto* style = new ListStyle;
    style->setParent(box);
    box->setStyle(style);
    box->setView(new DropDownRows);
    box->setItemDelegate(new QStyledItemDelegate(box));
    box->view()->setTextElideMode(Qt::ElideNone);
    box->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void fitWidth(QComboBox* box, const QString& widest, const QString& hiddenFrom)
{
    QAbstractItemView* list = box->view();
    const QStyle* style = list->style();
    const int frame = 2 * (list->frameWidth() + style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list));
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // The scroll bar takes its width from the rows only when not all of them fit.
    const int bar = box->count() > box->maxVisibleItems() ? style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
    const QFontMetrics metrics = list->fontMetrics();
    const int width = std::min(metrics.horizontalAdvance(widest) + 2 * margin,
                               metrics.horizontalAdvance(hiddenFrom) + margin) + frame + bar;
    QWidget* popup = list->parentWidget();
    const int w = std::max(width, box->width());
    popup->setMinimumWidth(w);
    popup->setMaximumWidth(w);
}

} // namespace LongDropDown
