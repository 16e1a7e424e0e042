/*
 * Draws the task status pictures and collects them in an image list. Create makes a 16 by 16
 * TGUXImageList with owner as its parent and adds one icon per status from 0 to Count - 1 in
 * order, so an icon's index is its status; statusPicture paints each one as a coloured disc with a
 * white mark.
 */
#include "workspace/todos/TJEXTodoStatusImages.h"

#include "GUX/TGUXImageList.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

// Not started, in review, in progress, deferred, waiting, rejected, done.
const QColor StatusColors[TJEXTodoStatusImages::Count] = {
    QColor(0xB0, 0xB0, 0xB0), QColor(0x3A, 0x7B, 0xD5), QColor(0xF0, 0xA0, 0x20), QColor(0x8E, 0x6C, 0xC0),
    QColor(0x2B, 0xB0, 0xB0), QColor(0xD0, 0x3A, 0x3A), QColor(0x3A, 0xA0, 0x4A)};

// status must lie in 0 to Count - 1: it indexes StatusColors with no check.
QPixmap statusPicture(int status)
{
    const qreal s = 16;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(StatusColors[status].darker(140), 1));
    p.setBrush(StatusColors[status]);
    // Inset by 1.5 so the 1 px darker border stays inside the 16 px picture.
    p.drawEllipse(QRectF(1.5, 1.5, s - 3, s - 3));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    // Statuses 0, 1 and 4 get the disc alone.
    switch (status) {
    case 6:  // done: a tick
        p.drawPolyline(QVector<QPointF>{{4.5, 8.5}, {7, 11}, {11.5, 5.5}});
        break;
    case 5:  // rejected: a cross
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case 2:  // in progress: a play mark
        // The play mark is filled white; the other marks are white strokes only.
        p.setBrush(Qt::white);
        p.drawPolygon(QVector<QPointF>{{6, 4.5}, {11.5, 8}, {6, 11.5}});
        break;
    case 3:  // deferred: a pause mark
        p.drawLine(QPointF(6.5, 5), QPointF(6.5, 11));
        p.drawLine(QPointF(9.5, 5), QPointF(9.5, 11));
        break;
    default:
        break;
    }
    return pixmap;
}

}  // namespace

TGUXImageList* TJEXTodoStatusImages::Create(QObject* owner)
{
    auto* list = new TGUXImageList(QSize(16, 16), owner);
    list->setObjectName(QStringLiteral("imgTodoStatus"));
    for (int status = 0; status < Count; ++status)
        list->add(QIcon(statusPicture(status)));
    return list;
}
