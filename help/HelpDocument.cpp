#include "HelpDocument.h"

#include "HelpPages.h"

#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>

namespace {

// A help page as a screen reader meets it: a read-only static text with the
// page's words, which a reader can also take line by line or word by word.
class ReadablePage : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadablePage(HelpDocument* page) : QAccessibleWidget(page, QAccessible::StaticText) {}

    const QString& words() const { return static_cast<const HelpDocument*>(widget())->readingText(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return words();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Nothing is selected and there is no caret on a page that is only shown.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override
    {
        const QString& all = words();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(words().size()); }
    // The words are not laid out where they are drawn: the page stands for them all.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
};

QAccessibleInterface* readablePageFor(const QString&, QObject* object)
{
    if (auto* page = dynamic_cast<HelpDocument*>(object))
        return new ReadablePage(page);
    return nullptr;
}

} // namespace

HelpDocument::HelpDocument(int topic, QWidget* parent) : QWidget(parent), topic_(topic)
{
    static const bool readable = [] {
        QAccessible::installFactory(readablePageFor);
        return true;
    }();
    Q_UNUSED(readable);
    setFocusPolicy(Qt::NoFocus);
    // The page's paper.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

const QString& HelpDocument::readingText() const
{
    if (reading_.isEmpty())
        reading_ = HelpPages::text(topic_);
    return reading_;
}

void HelpDocument::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    HelpPages::paint(topic_, p, size());
}
