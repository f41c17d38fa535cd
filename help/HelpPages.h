#pragma once
#include <QPainter>
#include <QRect>
#include <QSize>

// The 25 help documents, built into the program and drawn by it: document k
// belongs to topic k of the topic table. Each is one page laid out to fit its
// document area whole (no scrolling).
namespace HelpPages {

// Place and size of the document area of topic k in the document window, in twips.
QRect areaTwips(int topic);

// Draws document k (watermark, text and drawings) from the top left corner of
// an area of `size` pixels. The page's paper (white) is the area's background.
void paint(int topic, QPainter& p, QSize size);

} // namespace HelpPages
