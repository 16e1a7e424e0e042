#pragma once

#include "GUX/GUXColor.h"
#include "GUX/GUXGlobal.h"

#include <QLine>
#include <QList>
#include <QSize>

class QPainter;

// The thin lines the controls draw over themselves. The bottom and right lines
// sit one pixel inside the edge (H-2, W-2); the frame starts at `frameOrigin`.
class TGUXBorderLinePainter {
public:
    static QList<QLine> segments(TGUXBorderLine lines, QSize size, int frameOrigin);
    static void paint(QPainter& painter, TGUXBorderLine lines, QSize size, int frameOrigin,
                      TColor color, int width);
    // A colour left at silver follows the active style's border colour.
    static TColor styledColor(TColor color);
};
