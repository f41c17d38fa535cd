#include "LongDropDown.h"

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

} // namespace

void apply(QComboBox* box)
{
    auto* style = new ListStyle;
    style->setParent(box);
    box->setStyle(style);
    box->setItemDelegate(new QStyledItemDelegate(box));
    if (auto* list = qobject_cast<QListView*>(box->view()))
        list->setUniformItemSizes(true);
    box->view()->setTextElideMode(Qt::ElideNone);
    box->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void fitWidth(QComboBox* box, const QString& widest)
{
    QAbstractItemView* list = box->view();
    const QStyle* style = list->style();
    const int frame = 2 * (list->frameWidth() + style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list));
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int width = list->fontMetrics().horizontalAdvance(widest) + margins + frame +
                      style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    QWidget* popup = list->parentWidget();
    const int w = std::max(width, box->width());
    popup->setMinimumWidth(w);
    popup->setMaximumWidth(w);
}

} // namespace LongDropDown
