#pragma once
#include <QPixmap>
#include <QSize>

// The opening screen's logo and the banners of the date and clock screen, drawn
// in code on the programs' shared water motif (the window icon is ProgramArt's).
namespace Artwork {
QPixmap logo(QSize size = QSize(157, 56));
QPixmap banner(QSize size);      // the clock screen's top banner
QPixmap waveStrip(QSize size);   // the clock screen's bottom strip
} // namespace Artwork
