/*
 * Draws the two clock application icons in code as a filled circle with two hands, each at 16, 32
 * and 48 pixels.
 */
#include "workspace/TJEXAppIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A clock face; the blink frame fills it with the running colour.
QPixmap clockFace(int size, const QColor& face, const QColor& hands)
{
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // Line widths scale with the size: 1/12 of it gives pens of about 1.3 pixels at 16 and 4
    // pixels at 48, and the face is inset by 8% on every side.
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), s / 12));
    p.setBrush(face);
    p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    p.setPen(QPen(hands, s / 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s / 2, s / 2), QPointF(s / 2, s * 0.24));
    p.drawLine(QPointF(s / 2, s / 2), QPointF(s * 0.70, s * 0.60));
    return image;
}

QIcon clockIcon(const QColor& face, const QColor& hands)
{
    QIcon icon;
    // Three sizes in one icon let Qt choose the closest pixmap instead of scaling a single image.
    for (int size : {16, 32, 48})
        icon.addPixmap(clockFace(size, face, hands));
    return icon;
}

}  // namespace

QIcon TJEXAppIcons::Icon1()
{
    return clockIcon(Qt::white, QColor(0x1F, 0x3A, 0x5F));
}

QIcon TJEXAppIcons::Icon2()
{
    return clockIcon(QColor(0x2E, 0x9B, 0x3E), Qt::white);
}
