#pragma once
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

// The 25 help documents, built into the program and drawn by it: document k
// belongs to topic k of the topic table. Each is one page laid out to fit its
// document area whole (no scrolling).
namespace HelpPages {

// Place and size of the document area of topic k in the document window, in twips.
QRect areaTwips(int topic);

// Draws document k (watermark, text and drawings) from the top left corner of
// an area of `size` pixels. The page's paper (white) is the area's background.
void paint(int topic, QPainter& p, QSize size);

// What document k says, for a screen reader: its title, paragraphs and entries
// and the words of its drawings, one line each, in reading order.
QString text(int topic);

} // namespace HelpPages
