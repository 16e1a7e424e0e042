/*
 * Turns a border-line choice into line segments for a widget size and strokes them with one pen.
 * paint draws what segments returns, and styledColor replaces silver with the style's border
 * colour, but only when the active style is not the Windows style.
 */
#include "GUX/TGUXBorderLinePainter.h"

#include "GUX/TGUXStyle.h"

#include <QPainter>
#include <QPen>

QList<QLine> TGUXBorderLinePainter::segments(TGUXBorderLine lines, QSize size, int frameOrigin)
{
    const int w = size.width();
    const int h = size.height();
    const QLine top(0, 0, w, 0);
    // For a 100x20 size the bottom line runs at y 18 and the right line below runs at x 98.
    const QLine bottom(0, h - 2, w, h - 2);
    const QLine left(0, 0, 0, h);
    const QLine right(w - 2, 0, w - 2, h);
    switch (lines) {
    case blNone:
        return {};
    case blFrame: {
        const int o = frameOrigin;
        // The frame's four segments start at the given origin on both axes and end at the last
        // pixel column and row, w-1 and h-1.
        return {QLine(o, o, w - 1, o), QLine(w - 1, o, w - 1, h - 1), QLine(w - 1, h - 1, o, h - 1),
                QLine(o, h - 1, o, o)};
    }
    case blTop:
        return {top};
    case blBottom:
        return {bottom};
    case blLeft:
        return {left};
    case blRight:
        return {right};
    case blLeftRight:
        return {left, right};
    case blTopBottom:
        return {top, bottom};
    }
    return {};
}

void TGUXBorderLinePainter::paint(QPainter& painter, TGUXBorderLine lines, QSize size, int frameOrigin,
                                  TColor color, int width)
{
    const QList<QLine> lineList = segments(lines, size, frameOrigin);
    if (lineList.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(GUXColor::toQColor(color));
    // A width of 0 or less becomes 1. Flat caps stop thick lines from reaching past their end
    // points.
    pen.setWidth(qMax(1, width));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLines(lineList);
    painter.restore();
}

TColor TGUXBorderLinePainter::styledColor(TColor color)
{
    if (color == clSilver && !TGUXStyle::isWindowsStyle())
        return TGUXStyle::borderColor();
    return color;
}
