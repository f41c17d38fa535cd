/*
 * Draws the startup pictures in code: each function paints ProgramArt's water motif on a new
 * pixmap, and logo and banner then centre a shadowed caption over it with drawCaption.
 */
#include "Artwork.h"

#include "ProgramArt.h"

#include <QPainter>
#include <QPainterPath>

namespace Artwork {
namespace {

// The program's name in white bold italic letters with a soft shadow, centred in
// the rectangle.
void drawCaption(QPainter& g, const QRectF& r, double pixelSize, const QString& text)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setItalic(true);
    f.setPixelSize(int(pixelSize));
    g.setFont(f);
    g.setPen(QColor(0, 0, 0, 90));
    // The dark translucent copy is drawn first, two pixels down and right, so the white text drawn
    // next covers it.
    g.drawText(r.translated(2, 2), Qt::AlignCenter, text);
    g.setPen(Qt::white);
    g.drawText(r, Qt::AlignCenter, text);
}

} // namespace

QPixmap logo(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel border on whole pixels.
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath clip;
    clip.addRoundedRect(r, 6, 6);
    g.setClipPath(clip);
    ProgramArt::drawWater(g, r, 5);
    // Clipping is turned off before the border is stroked, so its outer half is not cut away.
    g.setClipping(false);
    g.setPen(QPen(QColor(0x10, 0x30, 0x80), 1));
    g.drawPath(clip);
    // With integer arithmetic, the default height 56 gives a 22-pixel caption in the top
    // two-thirds.
    drawCaption(g, r.adjusted(0, 0, 0, -size.height() / 3.0), size.height() * 2 / 5, QStringLiteral("KAIRON"));
    return pm;
}

QPixmap banner(QSize size)
{
    QPixmap pm(size);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    ProgramArt::drawWater(g, QRectF(0, 0, size.width(), size.height()), 8);
    drawCaption(g, QRectF(0, 0, size.width(), size.height() * 0.6), size.height() * 9 / 20,
                QStringLiteral("KAIRON/Win"));
    return pm;
}

QPixmap waveStrip(QSize size)
{
    QPixmap pm(size);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    ProgramArt::drawWater(g, QRectF(0, 0, size.width(), size.height()), 12);
    return pm;
}

} // namespace Artwork
