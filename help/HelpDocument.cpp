#include "HelpDocument.h"

#include "HelpPages.h"

#include <QPainter>

HelpDocument::HelpDocument(int topic, QWidget* parent) : QWidget(parent), topic_(topic)
{
    setFocusPolicy(Qt::NoFocus);
    // The page's paper.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void HelpDocument::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    HelpPages::paint(topic_, p, size());
}
