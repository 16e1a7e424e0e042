#include "workspace/times/TJEXAppIcons.h"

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
    for (int size : {16, 32, 48})
        icon.addPixmap(clockFace(size, face, hands));
    return icon;
}

}  // namespace

// Painted once: the blink swaps them every second and every stop restores the first.
QIcon TJEXAppIcons::Icon1()
{
    static const QIcon icon = clockIcon(Qt::white, QColor(0x1F, 0x3A, 0x5F));
    return icon;
}

QIcon TJEXAppIcons::Icon2()
{
    static const QIcon icon = clockIcon(QColor(0x2E, 0x9B, 0x3E), Qt::white);
    return icon;
}
