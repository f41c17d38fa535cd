/*
 * Small helpers for the times screens. One is an event filter that sends focus back to a box when
 * it leaves a button by tab or mouse. Another installs Qt's Japanese translations for the standard
 * box buttons. The last places a window centred on its opener, clamped to the screen's available
 * area.
 */
#include "TimesUi.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <algorithm>

namespace TimesUi {
namespace {

// Watches the focus leaving a button; owned by the button.
class FocusBack : public QObject {
public:
    // The filter's parent is the button, so it is deleted with the button. The box is held by
    // QPointer, so a box deleted later is simply not refocused.
    FocusBack(QWidget* button, QWidget* box) : QObject(button), box_(box) { button->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut && box_) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            // Only tab, back-tab and mouse moves send focus back; focus lost to another window or
            // a popup stays where it went. The refocus is queued so it runs after the current
            // focus change has finished.
            if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason)
                QTimer::singleShot(0, box_.data(), [b = box_] { b->setFocus(); });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<QWidget> box_;
};

} // namespace

void focusBackWhenLeft(QWidget* button, QWidget* box) { new FocusBack(button, box); }

void installJapaneseBoxButtons()
{
    // The translator is static so it lives as long as the application uses it. The isEmpty test
    // keeps it from being loaded and installed twice, and a failed load is tried again on the next
    // call.
    static QTranslator qtTexts;
    if (qtTexts.isEmpty() && qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
}

QPoint centredOn(const QWidget& opener, QSize size)
{
    QRect r(QPoint(), size);
    r.moveCenter(opener.frameGeometry().center());
    if (const QScreen* s = opener.screen()) {
        const QRect a = s->availableGeometry();
        r.moveLeft(std::clamp(r.left(), a.left(), std::max(a.left(), a.right() + 1 - r.width())));
        r.moveTop(std::clamp(r.top(), a.top(), std::max(a.top(), a.bottom() + 1 - r.height())));
    }
    return r.topLeft();
}

} // namespace TimesUi
