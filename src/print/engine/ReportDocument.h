#pragma once

#include "print/engine/ReportLayout.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextDocument>
#include <memory>

// One thing to paint on a page. Positions are millimetres from the paper's
// top-left corner; fonts have pixel sizes on the engine's reference of
// 1200 dots per inch (ReportUnits), so the page list looks the same on
// every device it is painted on.
struct ReportItem {
    enum class Kind { Text, Rich, Line, Image };
    Kind kind = Kind::Text;
    QRectF rect;         // mm; a Line runs from topLeft to bottomRight
    QString text;        // Text: one line, already broken and aligned
    QFont font;
    double ascent = 0;   // Text: baseline below rect.top(), mm
    // Rich: the part of the document from documentTop (reference pixels) that
    // fills rect; several items may share one document across a page break.
    std::shared_ptr<QTextDocument> document;
    double documentTop = 0;
    QImage image;        // Image
};

struct ReportPage {
    QList<ReportItem> items;
};

// The result of pagination: a device-independent list of pages.
struct ReportDocument {
    ReportPageSize pageSize = ReportPageSize::A4;
    ReportOrientation orientation = ReportOrientation::Portrait;
    double widthMm = 210;
    double heightMm = 297;
    QString title;
    bool mainPipelineEmpty = false;  // the first section's pipeline had no rows
    QList<ReportPage> pages;
    // Why pagination stopped before the end (a report beyond the page limit);
    // empty when the document is complete. An incomplete document is not printed.
    QString abortReason;

    // The texts of one page in painting order (rich parts as plain text), for checks.
    QStringList pageTexts(int page) const;
};

// The engine's reference resolution and conversions.
namespace ReportUnits {
constexpr double kDpi = 1200.0;
inline double mmToPx(double mm) { return mm * kDpi / 25.4; }
inline double pxToMm(double px) { return px * 25.4 / kDpi; }
// A font of the given point size with its pixel size on the reference.
QFont font(const QString& family, double points, bool bold = false);
}  // namespace ReportUnits
