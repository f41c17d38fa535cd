#pragma once
#include <QIcon>
#include <QRectF>

class QPainter;

// The artwork the three programs share, drawn in code: water under a blue sky
// with white waves, and the window icon made of it.
namespace ProgramArt {

// Fills the rectangle with the water and draws three rows of waves across it,
// each `waveCount` waves wide.
void drawWater(QPainter& g, const QRectF& r, int waveCount);

// The window icon of KAIRON, TOKEI and TEBIKI0: a round patch of water with a "K".
QIcon windowIcon();

} // namespace ProgramArt
