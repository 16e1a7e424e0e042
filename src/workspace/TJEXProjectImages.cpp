/*
 * Draws the small 16-by-16 icons of the project lists in code and hands them out as image lists.
 * drawn prepares a transparent, antialiased pixmap for a drawing function, and dot, arrow and page
 * are the recurring shapes. filled creates a list and runs a fill function on it. Each public
 * function keeps its list in a function-local static that is built on the first call and returned
 * on every later one, and an icon's position in its list is its index.
 */
#include "workspace/TJEXProjectImages.h"

#include "GUX/TGUXImageList.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    // The transparent fill comes first because a new pixmap's contents are undefined, and only the
    // drawn shape should show on the row.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

QIcon dot(const QColor& fill)
{
    return drawn([fill](QPainter& p) {
        p.setPen(QPen(fill.darker(150), 1));
        p.setBrush(fill);
        // The half-pixel offset puts the 1-pixel outline on whole pixels, which keeps the edge
        // sharp.
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    });
}

QIcon arrow(const QColor& colour, bool up)
{
    return drawn([colour, up](QPainter& p) {
        QPainterPath path;
        // With up, the tip sits at the top at (8,2) and the base at y 10; the down arrow mirrors
        // it, with the tip at (8,14) and the base at y 6.
        if (up) {
            path.moveTo(8, 2);
            path.lineTo(14, 10);
            path.lineTo(2, 10);
        } else {
            path.moveTo(8, 14);
            path.lineTo(14, 6);
            path.lineTo(2, 6);
        }
        path.closeSubpath();
        p.fillPath(path, colour);
    });
}

QIcon page(bool linked)
{
    return drawn([linked](QPainter& p) {
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        p.setBrush(linked ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE8, 0xE8, 0xE8));
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        if (linked) {
            p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 1));
            // Three lines at y 5, 8 and 11 stand for text on the page.
            for (int y = 5; y <= 11; y += 3)
                p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
        } else {
            p.setPen(QPen(QColor(0xC6, 0x28, 0x28), 2));
            // A 2-pixel red stroke runs diagonally across the grey page.
            p.drawLine(QPointF(4, 13), QPointF(12, 3));
        }
    });
}

TGUXImageList* filled(const std::function<void(TGUXImageList&)>& fill)
{
    // The list is created without a Qt parent and nothing here deletes it; the statics below keep
    // it.
    auto* list = new TGUXImageList(QSize(16, 16));
    fill(*list);
    return list;
}

}  // namespace

TGUXImageList* TJEXProjectImages::StatusImages()
{
    // A static local is initialised once, even with calls from several threads, so the icons are
    // drawn only on first use.
    static TGUXImageList* list = filled([](TGUXImageList& l) {
        l.add(dot(QColor(78, 159, 126)));   // active: the status label's green
        l.add(dot(QColor(203, 77, 51)));    // interrupted
        l.add(dot(QColor(232, 181, 101)));  // to bill
        l.add(drawn([](QPainter& p) {      // closed: a white tick on a grey dot, seen on light and dark rows
            const QColor grey(0x8C, 0x8C, 0x8C);
            p.setPen(QPen(grey.darker(150), 1));
            p.setBrush(grey);
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5.5)}));
        }));
    });
    return list;
}

TGUXImageList* TJEXProjectImages::PriorityImages()
{
    static TGUXImageList* list = filled([](TGUXImageList& l) {
        // Index 0 is a blue down arrow, 1 a grey bar and 2 a red up arrow.
        l.add(arrow(QColor(0x42, 0x85, 0xF4), false));
        l.add(drawn([](QPainter& p) { p.fillRect(QRectF(3, 7, 10, 3), QColor(0x80, 0x80, 0x80)); }));
        l.add(arrow(QColor(0xD3, 0x2F, 0x2F), true));
    });
    return list;
}

TGUXImageList* TJEXProjectImages::DocumentImages()
{
    static TGUXImageList* list = filled([](TGUXImageList& l) {
        // Index 0 is the white page with lines, and 1 the grey page with the red stroke.
        l.add(page(true));
        l.add(page(false));
    });
    return list;
}
