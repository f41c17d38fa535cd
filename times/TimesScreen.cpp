/*
 * Places a window of the given size centred on its opener's frame, then clamps it into the
 * available area of the opener's screen, keeping its top-left on screen when it is larger.
 */
#include "TimesScreen.h"

#include <QScreen>
#include <algorithm>

QPoint TimesScreen::centredOn(const QWidget& opener, QSize size)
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
