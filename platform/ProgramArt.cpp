/*
 * Draws the shared artwork with QPainter: a vertical blue gradient over the rectangle with three
 * rows of white cubic waves on its lower part, and, for the icon, that water clipped to a circle
 * at four sizes under a bold white letter.
 */
#include "ProgramArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace ProgramArt {
namespace {

// A row of waves across the rectangle, crests `amp` high, `count` waves wide.
QPainterPath waves(const QRectF& r, double amp, int count)
{
    QPainterPath p;
    // Each wave takes an equal share of the width; its control points pull the curve up by amp in
    // its first third and down in its second, so it ends on the centre line where the next wave
    // starts.
    const double w = r.width() / count;
    p.moveTo(r.left(), r.center().y());
    for (int i = 0; i < count; ++i) {
        const double x = r.left() + i * w;
        p.cubicTo(x + w / 3, r.center().y() - amp, x + 2 * w / 3, r.center().y() + amp, x + w, r.center().y());
    }
    return p;
}

} // namespace

void drawWater(QPainter& g, const QRectF& r, int waveCount)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0x20, 0x60, 0xC0));
    sky.setColorAt(1, QColor(0x70, 0xC8, 0xF0));
    g.fillRect(r, sky);
    for (int i = 0; i < 3; ++i) {
        // Rows sit at 55, 70 and 85 percent of the height, fading in alpha (230, 180, 130); the
        // pen is a 28th of the height, never under one pixel.
        const double y = r.top() + r.height() * (0.55 + 0.15 * i);
        QPen pen(QColor(255, 255, 255, 230 - 50 * i), std::max(1.0, r.height() / 28));
        g.setPen(pen);
        g.drawPath(waves(QRectF(r.left(), y - 4, r.width(), 8), r.height() / 14, waveCount));
    }
}

QIcon windowIcon()
{
    QIcon icon;
    for (int s : {16, 32, 48, 64}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter g(&pm);
        g.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
        g.setClipPath(circle);
        drawWater(g, QRectF(0, 0, s, s), 2);
        g.setClipping(false);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(s * 11 / 20);
        g.setFont(f);
        g.setPen(Qt::white);
        g.drawText(QRectF(0, -s / 10.0, s, s), Qt::AlignCenter, QStringLiteral("K"));
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace ProgramArt
