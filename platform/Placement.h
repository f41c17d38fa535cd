#pragma once
#include <QWidget>

// Centres a window on its owner's frame: where a screen "centred on its owner"
// comes up. Without an owner the window stays where it is.
inline void centreOnOwner(QWidget& window, const QWidget* owner)
{
    if (!owner)
        return;
    window.move(owner->frameGeometry().center() - QPoint(window.width() / 2, window.height() / 2));
}
