#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>

// The program's own artwork, drawn in code: the logo of the opening screen, the
// window icon and the banners of the date and clock screen.
namespace Artwork {
QPixmap logo(QSize size = QSize(157, 56));
QIcon windowIcon();
QPixmap banner(QSize size);      // the clock screen's top banner
QPixmap waveStrip(QSize size);   // the clock screen's bottom strip
} // namespace Artwork
