/*
 * Draws a one-pixel vertical line in the button shadow colour over the widget's full height, in
 * place of QFrame's own frame painting.
 */
#include "GUX/TGUXSeparator.h"

#include "GUX/GUXColor.h"

#include <QPainter>

TGUXSeparator::TGUXSeparator(QWidget* parent)
    : QFrame(parent)
{
    setFixedWidth(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TGUXSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(GUXColor::toQColor(clBtnShadow));
    painter.drawLine(0, 0, 0, height() - 1);
}
