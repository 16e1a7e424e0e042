#pragma once

#include "print/engine/ReportDocument.h"

class QPainter;
class QPagedPaintDevice;

// Second pass of the engine: paints the page list on any QPainter device
// (a PDF writer, a printer, the preview, an image). The painter's origin must
// be the paper's top-left corner (full page); the device's resolution only
// scales the picture, the layout never changes.
class ReportPainter {
public:
    static void paintPage(const ReportDocument& document, int page, QPainter& painter);
    // Sets the device's paper to the document's (no margins: the report has its own).
    static void applyPageSetup(const ReportDocument& document, QPagedPaintDevice& device);
    // Paints every page, starting a new device page between them; false when the device cannot be painted on.
    static bool print(const ReportDocument& document, QPagedPaintDevice& device);
    // Paints the pages from `first` to `last` (0-based, inclusive) on a painter that is already active.
    static void print(const ReportDocument& document, QPagedPaintDevice& device, QPainter& painter, int first,
                      int last);
};
