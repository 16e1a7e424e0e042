/*
 * Paints a laid-out report document onto a Qt paint device. applyPageSetup gives the device the
 * document's paper and orientation with zero margins. The two-argument print begins a painter,
 * paints every page and calls newPage only between pages. paintPage scales reference pixels to the
 * device's resolution and hands each item to paintItem, which turns its millimetre rectangle into
 * pixels and draws it by kind. Each page's painter changes are saved and restored, so the caller's
 * painter keeps its state.
 */
#include "print/engine/ReportPainter.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

QRectF toPx(const QRectF& mm)
{
    return QRectF(ReportUnits::mmToPx(mm.x()), ReportUnits::mmToPx(mm.y()), ReportUnits::mmToPx(mm.width()),
                  ReportUnits::mmToPx(mm.height()));
}

void paintItem(const ReportItem& item, QPainter& painter)
{
    const QRectF r = toPx(item.rect);
    switch (item.kind) {
    case ReportItem::Kind::Text:
        painter.setFont(item.font);
        // drawText takes a baseline point, so the line's ascent moves the text's top down to its
        // baseline.
        painter.drawText(QPointF(r.left(), r.top() + ReportUnits::mmToPx(item.ascent)), item.text);
        break;
    case ReportItem::Kind::Line:
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case ReportItem::Kind::Image:
        painter.drawImage(r, item.image);
        break;
    case ReportItem::Kind::Rich: {
        painter.save();
        // Shifts the document so that its y of documentTop lands at the item's top, then clips to
        // the item's height, so only this slice of lines shows. Example: a documentTop of 300 px
        // and an item top of 50 px paint document y 300 at page y 50.
        painter.translate(r.left(), r.top() - item.documentTop);
        const QRectF clip(0, item.documentTop, r.width(), r.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        painter.setClipRect(clip);
        item.document->documentLayout()->draw(&painter, context);
        painter.restore();
        break;
    }
    }
}

}  // namespace

void ReportPainter::paintPage(const ReportDocument& document, int page, QPainter& painter)
{
    if (page < 0 || page >= document.pages.size()) return;
    QPaintDevice* device = painter.device();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Items are in reference pixels at kDpi; this ratio maps them to the device, so the layout
    // stays the same on any resolution.
    painter.scale(device->logicalDpiX() / ReportUnits::kDpi, device->logicalDpiY() / ReportUnits::kDpi);
    painter.setPen(QPen(Qt::black, ReportUnits::mmToPx(0.2)));
    for (const ReportItem& item : document.pages[page].items) paintItem(item, painter);
    painter.restore();
}

void ReportPainter::applyPageSetup(const ReportDocument& document, QPagedPaintDevice& device)
{
    QPageSize size(QPageSize::A4);
    // Any page size other than A5 or Letter stays A4.
    if (document.pageSize == ReportPageSize::A5) size = QPageSize(QPageSize::A5);
    if (document.pageSize == ReportPageSize::Letter) size = QPageSize(QPageSize::Letter);
    const auto orientation = document.orientation == ReportOrientation::Landscape ? QPageLayout::Landscape
                                                                                   : QPageLayout::Portrait;
    device.setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

bool ReportPainter::print(const ReportDocument& document, QPagedPaintDevice& device)
{
    applyPageSetup(document, device);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // For an empty document last is -1, so no page is painted.
    print(document, device, painter, 0, int(document.pages.size()) - 1);
    return painter.end();
}

void ReportPainter::print(const ReportDocument& document, QPagedPaintDevice& device, QPainter& painter, int first,
                          int last)
{
    for (int i = first; i <= last; ++i) {
        if (i > first) device.newPage();
        paintPage(document, i, painter);
    }
}
