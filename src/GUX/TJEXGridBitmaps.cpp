/*
 * Draws the grid's named glyphs with QPainter on 16 x 16 transparent pixmaps. names() is the
 * single list of accepted names. bitmap() rejects any other name, paints each accepted glyph on
 * first request and keeps it in a static cache, so later calls return the same pixmap. Shapes use
 * half-pixel coordinates with antialiasing, so a 1-pixel pen falls on exactly one pixel row or
 * column.
 */
#include "GUX/TJEXGridBitmaps.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {
constexpr int kSize = 16;

QPixmap blank()
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    return pm;
}

// An outlined, filled triangle over the middle of the square, pointing up or down; both point sets
// span x 3..13 and y 5..11.
void arrow(QPainter& p, bool up)
{
    QPolygonF tri;
    if (up)
        tri << QPointF(3, 11) << QPointF(8, 5) << QPointF(13, 11);
    else
        tri << QPointF(3, 5) << QPointF(8, 11) << QPointF(13, 5);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(QColor(0x60, 0x60, 0x60));
    p.drawPolygon(tri);
}

// Example for QRectF(1.5, 1.5, 8, 10): the bottom is 11.5, so lines are drawn at y 4.5, 6.5 and
// 8.5 from x 3.5 to 7.5. That gives three lines inside the outlined white sheet.
void sheet(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// The second sheet is drawn after the first and covers its lower right part, so it appears in
// front.
void copyGlyph(QPainter& p)
{
    sheet(p, QRectF(1.5, 1.5, 8, 10));
    sheet(p, QRectF(6.5, 4.5, 8, 10));
}

// A filled square with a white label at the top and a grey panel at the bottom, drawn in that
// order so each lies over the square.
void diskGlyph(QPainter& p)
{
    p.setPen(QPen(QColor(0x1F, 0x3F, 0x7F), 1));
    p.setBrush(QColor(0x2F, 0x5F, 0xAF));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

// One closed outline: a tab on the upper left (x 1.5 to 6.5) steps down to the full-width body
// from y 5.5 to 13.5.
void folderGlyph(QPainter& p)
{
    p.setPen(QPen(QColor(0x9A, 0x70, 0x10), 1));
    p.setBrush(QColor(0xF0, 0xC0, 0x40));
    QPainterPath path;
    path.moveTo(1.5, 3.5);
    path.lineTo(6.5, 3.5);
    path.lineTo(8.5, 5.5);
    path.lineTo(14.5, 5.5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.drawPath(path);
}

// Two crossing strokes with round caps, 2.5 pixels wide, corner to corner from 4 to 12.
void deleteGlyph(QPainter& p)
{
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

// An outlined box whose top band is filled in a separate colour, split into three columns by two
// vertical lines at x 6 and 10.
void columnsGlyph(QPainter& p)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor(0x9F, 0xC5, 0xE8));
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
    p.drawLine(QPointF(10, 2.5), QPointF(10, 13.5));
}

// A name that matches no branch leaves the pixmap transparent; bitmap() never passes one because
// it checks names() first.
QPixmap paint(const QString& name)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("NAVIGATE_UP"))
        arrow(p, true);
    else if (name == QLatin1String("NAVIGATE_DOWN"))
        arrow(p, false);
    else if (name == QLatin1String("KOPIEREN"))
        copyGlyph(p);
    else if (name == QLatin1String("SPEICHERN"))
        diskGlyph(p);
    else if (name == QLatin1String("LADEN"))
        folderGlyph(p);
    else if (name == QLatin1String("LOESCHEN"))
        deleteGlyph(p);
    else if (name == QLatin1String("SPALTEN"))
        columnsGlyph(p);
    return pm;
}
}  // namespace

QStringList TJEXGridBitmaps::names()
{
    return {QStringLiteral("NAVIGATE_UP"), QStringLiteral("NAVIGATE_DOWN"), QStringLiteral("KOPIEREN"),
            QStringLiteral("SPEICHERN"),   QStringLiteral("LADEN"),         QStringLiteral("LOESCHEN"),
            QStringLiteral("SPALTEN")};
}

QPixmap TJEXGridBitmaps::bitmap(const QString& name)
{
    static QHash<QString, QPixmap> cache;
    // Unknown names return a null pixmap and are not cached.
    if (!names().contains(name))
        return {};
    auto it = cache.find(name);
    // Each glyph is painted at most once; afterwards the cached pixmap is returned.
    if (it == cache.end())
        it = cache.insert(name, paint(name));
    return it.value();
}
