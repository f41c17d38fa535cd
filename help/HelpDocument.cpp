#include "HelpDocument.h"

#include "HelpPages.h"
#include "ShownText.h"

#include <QPainter>

#include <algorithm>

namespace {

// A help page as a screen reader meets it: a read-only static text with the
// page's words, which a reader can also take line by line or word by word.
class ReadablePage : public ShownTextAccessible {
public:
    explicit ReadablePage(HelpDocument* page) : ShownTextAccessible(page) {}

    QString shown() const override { return static_cast<const HelpDocument*>(widget())->readingText(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return shown();
        return ShownTextAccessible::text(t);
    }
    using ShownTextAccessible::text;
    QAccessible::State state() const override
    {
        QAccessible::State s = ShownTextAccessible::state();
        s.multiLine = true;
        return s;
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
