/*
 * Draws each image of the two image lists in code instead of loading it from a file. The
 * constructor fills a 48-pixel list with Count48 images and a 16-pixel list with Count16 images,
 * index by index. For each index glyphFor picks a glyph from the list's size and the index, and
 * drawImage paints it on a transparent square pixmap with antialiasing. The draw functions scale
 * every coordinate by the side length s, so one drawing serves both sizes. An index with no glyph
 * of its own becomes a coloured tile.
 */
#include "data/TdmImages.h"

#include "GUX/TGUXImageList.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

#include <cmath>

// The destructor clears this when it points at the object being destroyed; nothing in this file
// sets it.
TdmImages* dmImages = nullptr;

namespace {

enum class Glyph { Tile, Key, Gear, Play, Stop, Info, Person, Remote, Address, Todo, Clock, Assign, Save, Close, TickNone, TickAll, Apply, Read, Due, DueWeek, DueNextSeven, DueMonth };

// The size picks the table: 48 and larger uses the large-list indexes, anything smaller the
// small-list ones, so one index can draw different glyphs in the two lists. An index found in
// neither falls back to Tile.
Glyph glyphFor(int size, int index)
{
    if (size >= 48) {
        if (index == TdmImages::SignInImage)
            return Glyph::Key;
        if (index == TdmImages::SettingsImage)
            return Glyph::Gear;
        if (index == TdmImages::AddressImage)
            return Glyph::Address;
        if (index == TdmImages::TodoImage)
            return Glyph::Todo;
        if (index == TdmImages::TimeImage)
            return Glyph::Clock;
        if (index == TdmImages::CustomerInfoImage)
            return Glyph::Info;
        if (index == TdmImages::AssignImage)
            return Glyph::Assign;
        return Glyph::Tile;
    }
    switch (index) {
    case TdmImages::StartImage:
        return Glyph::Play;
    case TdmImages::StopImage:
        return Glyph::Stop;
    case TdmImages::VersionImage:
        return Glyph::Info;
    case TdmImages::DeveloperImage:
        return Glyph::Person;
    case TdmImages::RemoteSupportImage:
        return Glyph::Remote;
    case TdmImages::SaveImage:
        return Glyph::Save;
    case TdmImages::CloseImage:
        return Glyph::Close;
    case TdmImages::TickNoneImage:
        return Glyph::TickNone;
    case TdmImages::TickAllImage:
        return Glyph::TickAll;
    case TdmImages::ApplyImage:
        return Glyph::Apply;
    case TdmImages::ReadImage:
        return Glyph::Read;
    case TdmImages::DueImage:
        return Glyph::Due;
    case TdmImages::DueWeekImage:
        return Glyph::DueWeek;
    case TdmImages::DueNextSevenImage:
        return Glyph::DueNextSeven;
    case TdmImages::DueMonthImage:
        return Glyph::DueMonth;
    default:
        return Glyph::Tile;
    }
}

void drawKey(QPainter& p, qreal s)
{
    // A ring on the left, a shaft to the right and two teeth of unequal length hanging from it;
    // the pen is a tenth of the side.
    p.setPen(QPen(QColor(0xC8, 0x8A, 0x12), s / 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.12, s * 0.30, s * 0.36, s * 0.36));
    p.drawLine(QPointF(s * 0.48, s * 0.48), QPointF(s * 0.90, s * 0.48));
    p.drawLine(QPointF(s * 0.78, s * 0.48), QPointF(s * 0.78, s * 0.66));
    p.drawLine(QPointF(s * 0.88, s * 0.48), QPointF(s * 0.88, s * 0.62));
}

void drawGear(QPainter& p, qreal s)
{
    const QPointF centre(s / 2, s / 2);
    // Eight tooth discs 45 degrees apart on a circle of radius 0.36 s around a body of radius 0.34
    // s, filled as one simplified path; a white hub of radius 0.13 s goes on top.
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * M_PI / 4;
        const QPointF at = centre + QPointF(qCos(angle), qSin(angle)) * s * 0.36;
        teeth.addEllipse(at, s * 0.09, s * 0.09);
    }
    teeth.addEllipse(centre, s * 0.34, s * 0.34);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5A, 0x6E, 0x82));
    p.drawPath(teeth.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(centre, s * 0.13, s * 0.13);
}

void drawPlay(QPainter& p, qreal s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x9B, 0x3E));
    // A triangle pointing right, its tip at mid height.
    const QPointF points[3] = {{s * 0.22, s * 0.12}, {s * 0.88, s * 0.5}, {s * 0.22, s * 0.88}};
    p.drawPolygon(points, 3);
}

void drawStop(QPainter& p, qreal s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x32, 0x2D));
    p.drawRoundedRect(QRectF(s * 0.15, s * 0.15, s * 0.70, s * 0.70), s * 0.1, s * 0.1);
}

void drawInfo(QPainter& p, qreal s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x6C, 0xB0));
    p.drawEllipse(QRectF(s * 0.05, s * 0.05, s * 0.90, s * 0.90));
    p.setBrush(Qt::white);
    // A white bar and a dot on a blue disc form an "i"; the dot at 0.18 s sits above the bar,
    // which starts at 0.42 s.
    p.drawRect(QRectF(s * 0.43, s * 0.42, s * 0.14, s * 0.36));
    p.drawEllipse(QRectF(s * 0.42, s * 0.18, s * 0.16, s * 0.16));
}

void drawPerson(QPainter& p, qreal s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x46, 0x55, 0x66));
    p.drawEllipse(QRectF(s * 0.32, s * 0.06, s * 0.36, s * 0.36));
    // Qt counts chord angles in sixteenths of a degree, so 0 to 180 * 16 is the upper half; it
    // spans 0.48 s to 0.93 s, the centre of the 0.90 s high ellipse, and stays inside the pixmap.
    p.drawChord(QRectF(s * 0.12, s * 0.48, s * 0.76, s * 0.90), 0, 180 * 16);
}

// Two screens joined by a line: a remote connection.
void drawRemote(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8), s / 12));
    p.setBrush(QColor(0xD6, 0xE6, 0xF7));
    p.drawRect(QRectF(s * 0.06, s * 0.10, s * 0.38, s * 0.30));
    p.drawRect(QRectF(s * 0.56, s * 0.60, s * 0.38, s * 0.30));
    // The connector runs down from the first screen's bottom at 0.40 s to 0.75 s, then right to
    // the second screen's left edge at 0.56 s.
    p.drawLine(QPointF(s * 0.25, s * 0.40), QPointF(s * 0.25, s * 0.75));
    p.drawLine(QPointF(s * 0.25, s * 0.75), QPointF(s * 0.56, s * 0.75));
}

// An address card: a person beside three lines.
void drawAddress(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8), s / 24));
    p.setBrush(QColor(0xEE, 0xF4, 0xFB));
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.18, s * 0.88, s * 0.64), s * 0.06, s * 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x46, 0x55, 0x66));
    p.drawEllipse(QRectF(s * 0.16, s * 0.28, s * 0.20, s * 0.20));
    p.drawChord(QRectF(s * 0.11, s * 0.50, s * 0.30, s * 0.36), 0, 180 * 16);
    p.setBrush(QColor(0x1F, 0x5F, 0xA8));
    // Three bars at 0.32, 0.46 and 0.60 s; the third is shorter, 0.26 s against 0.36 s.
    for (int line = 0; line < 3; ++line)
        p.drawRect(QRectF(s * 0.48, s * (0.32 + 0.14 * line), s * (line == 2 ? 0.26 : 0.36), s * 0.06));
}

// A task list: a sheet with ticked and open boxes.
void drawTodo(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0x5A, 0x6E, 0x82), s / 24));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(s * 0.16, s * 0.06, s * 0.68, s * 0.88), s * 0.05, s * 0.05);
    // Three rows 0.24 s apart from 0.20 s; the pens are set inside the loop because each row
    // switches between box, line and tick pens.
    for (int line = 0; line < 3; ++line) {
        const qreal y = s * (0.20 + 0.24 * line);
        p.setPen(QPen(QColor(0x5A, 0x6E, 0x82), s / 28));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(s * 0.26, y, s * 0.14, s * 0.14));
        p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8), s / 20, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.48, y + s * 0.07), QPointF(s * 0.74, y + s * 0.07));
        // Only the first two boxes get a tick; the third stays open.
        if (line < 2) {
            p.setPen(QPen(QColor(0x2E, 0x9B, 0x3E), s / 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tick[3] = {{s * 0.27, y + s * 0.06}, {s * 0.33, y + s * 0.13}, {s * 0.43, y - s * 0.02}};
            p.drawPolyline(tick, 3);
        }
    }
}

void drawClock(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0x5A, 0x6E, 0x82), s / 16));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    p.setPen(QPen(QColor(0x5A, 0x6E, 0x82), s / 28, Qt::SolidLine, Qt::RoundCap));
    // Marks only at 12, 3, 6 and 9: hour steps by 3 and each hour is 30 degrees. sin gives x and
    // minus cos gives y, so 0 degrees points straight up.
    for (int hour = 0; hour < 12; hour += 3) {
        const qreal angle = qDegreesToRadians(hour * 30.0);
        p.drawLine(QPointF(s / 2 + std::sin(angle) * s * 0.30, s / 2 - std::cos(angle) * s * 0.30),
                   QPointF(s / 2 + std::sin(angle) * s * 0.36, s / 2 - std::cos(angle) * s * 0.36));
    }
    p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8), s / 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s / 2, s / 2), QPointF(s / 2, s * 0.22));
    p.setPen(QPen(QColor(0xC8, 0x32, 0x2D), s / 18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s / 2, s / 2), QPointF(s * 0.70, s * 0.62));
}

// A sheet moved along an arrow into a folder.
void drawAssign(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0x9A, 0x74, 0x1E), s / 24));
    p.setBrush(QColor(0xF2, 0xC9, 0x4C));
    // The folder body, then its tab on the upper left, then the white sheet, then a green arrow
    // from the sheet toward the folder.
    p.drawRoundedRect(QRectF(s * 0.42, s * 0.34, s * 0.52, s * 0.52), s * 0.05, s * 0.05);
    p.drawRect(QRectF(s * 0.42, s * 0.26, s * 0.22, s * 0.10));
    p.setPen(QPen(QColor(0x5A, 0x6E, 0x82), s / 24));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.06, s * 0.10, s * 0.30, s * 0.40));
    p.setPen(QPen(QColor(0x2E, 0x9B, 0x3E), s / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(s * 0.20, s * 0.62), QPointF(s * 0.62, s * 0.62));
    const QPointF head[3] = {{s * 0.52, s * 0.52}, {s * 0.62, s * 0.62}, {s * 0.52, s * 0.72}};
    // The arrowhead's tip at (0.62 s, 0.62 s) is the shaft's end, so both meet in one point.
    p.drawPolyline(head, 3);
}

void drawTick(QPainter& p, qreal s, const QColor& color)
{
    // Shared by Save, Apply and the ticked box, each passing its own colour; the stroke is a
    // seventh of the side.
    p.setPen(QPen(color, s / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF tick[3] = {{s * 0.20, s * 0.52}, {s * 0.42, s * 0.74}, {s * 0.82, s * 0.26}};
    p.drawPolyline(tick, 3);
}

// A sheet with a tick: carry out and save.
void drawSave(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0x5A, 0x6E, 0x82), s / 16));
    p.setBrush(Qt::white);
    // The tick is drawn over the whole square, so it runs past the sheet's right edge at 0.74 s up
    // to 0.82 s.
    p.drawRect(QRectF(s * 0.12, s * 0.06, s * 0.62, s * 0.84));
    drawTick(p, s, QColor(0x2E, 0x9B, 0x3E));
}

void drawClose(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0xC8, 0x32, 0x2D), s / 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.24, s * 0.24), QPointF(s * 0.76, s * 0.76));
    p.drawLine(QPointF(s * 0.76, s * 0.24), QPointF(s * 0.24, s * 0.76));
}

void drawBox(QPainter& p, qreal s, bool ticked)
{
    p.setPen(QPen(QColor(0x5A, 0x6E, 0x82), s / 14));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72));
    // The unticked box is the same frame with nothing inside.
    if (ticked)
        drawTick(p, s, QColor(0x1F, 0x5F, 0xA8));
}

void drawRead(QPainter& p, qreal s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x5F, 0xA8));
    // A downward arrow, a shaft and then a head whose tip reaches 0.76 s, above a grey bar at the
    // bottom.
    p.drawRect(QRectF(s * 0.40, s * 0.06, s * 0.20, s * 0.42));
    const QPointF head[3] = {{s * 0.18, s * 0.44}, {s * 0.82, s * 0.44}, {s * 0.5, s * 0.76}};
    p.drawPolygon(head, 3);
    p.setBrush(QColor(0x5A, 0x6E, 0x82));
    p.drawRect(QRectF(s * 0.10, s * 0.84, s * 0.80, s * 0.10));
}

// A calendar sheet; what is due is marked on it: now (a red mark), a week
// (one row), seven days (a run of days across two rows) or a month (all days).
void drawCalendar(QPainter& p, qreal s, Glyph kind)
{
    p.setPen(QPen(QColor(0x5A, 0x6E, 0x82), s / 16));
    p.setBrush(Qt::white);
    // A sheet with a red header band; below it a grid of 3 rows by 4 day cells whose marking
    // depends on kind.
    p.drawRect(QRectF(s * 0.08, s * 0.14, s * 0.84, s * 0.78));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x32, 0x2D));
    p.drawRect(QRectF(s * 0.08, s * 0.14, s * 0.84, s * 0.18));
    const QColor marked(0x1F, 0x5F, 0xA8);
    const QColor day(0xC0, 0xC8, 0xD0);
    const qreal cell = s * 0.16;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Cells count 0 to 11 row by row; DueNextSeven marks 2 to 8: the last two cells of the
            // first row, the whole second row and the first cell of the third.
            const int index = row * 4 + column;
            bool on = false;
            if (kind == Glyph::DueWeek)
                on = row == 1;
            else if (kind == Glyph::DueNextSeven)
                on = index >= 2 && index < 9;
            else if (kind == Glyph::DueMonth)
                on = true;
            p.setBrush(on ? marked : day);
            // Cells 0.16 s wide, stepping 0.19 s across and 0.17 s down from (0.16 s, 0.40 s); the
            // last column ends at 0.89 s, inside the sheet's edge at 0.92 s, and for s = 48 a cell
            // is 7.68 pixels wide.
            p.drawRect(QRectF(s * 0.16 + column * (cell + s * 0.03), s * 0.40 + row * (cell + s * 0.01), cell,
                              cell * 0.9));
        }
    }
    // Due marks no cell; only a red disc over the lower right of the grid.
    if (kind == Glyph::Due) {
        p.setBrush(QColor(0xC8, 0x32, 0x2D));
        p.drawEllipse(QRectF(s * 0.44, s * 0.52, s * 0.36, s * 0.36));
    }
}

// Any other index: a rounded tile in a colour of its own, so that neighbouring
// images can be told apart.
void drawTile(QPainter& p, qreal s, int index)
{
    p.setPen(Qt::NoPen);
    // The hue steps 47 degrees per index: index 0 gets 0, 1 gets 47, and 8 gets 16 (376 mod 360).
    p.setBrush(QColor::fromHsv((index * 47) % 360, 110, 190));
    p.drawRoundedRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76), s * 0.18, s * 0.18);
}

QPixmap drawImage(int size, int index)
{
    // Starts transparent so only the drawn glyph covers the list's background.
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // s is the side as a real number, so fractions such as 0.36 s keep their precision.
    const qreal s = size;
    switch (glyphFor(size, index)) {
    case Glyph::Key:
        drawKey(p, s);
        break;
    case Glyph::Gear:
        drawGear(p, s);
        break;
    case Glyph::Play:
        drawPlay(p, s);
        break;
    case Glyph::Stop:
        drawStop(p, s);
        break;
    case Glyph::Info:
        drawInfo(p, s);
        break;
    case Glyph::Person:
        drawPerson(p, s);
        break;
    case Glyph::Remote:
        drawRemote(p, s);
        break;
    case Glyph::Address:
        drawAddress(p, s);
        break;
    case Glyph::Todo:
        drawTodo(p, s);
        break;
    case Glyph::Clock:
        drawClock(p, s);
        break;
    case Glyph::Assign:
        drawAssign(p, s);
        break;
    case Glyph::Save:
        drawSave(p, s);
        break;
    case Glyph::Close:
        drawClose(p, s);
        break;
    case Glyph::TickNone:
        drawBox(p, s, false);
        break;
    case Glyph::TickAll:
        drawBox(p, s, true);
        break;
    case Glyph::Apply:
        drawTick(p, s, QColor(0x2E, 0x9B, 0x3E));
        break;
    case Glyph::Read:
        drawRead(p, s);
        break;
    case Glyph::Due:
    case Glyph::DueWeek:
    case Glyph::DueNextSeven:
    case Glyph::DueMonth:
        // glyphFor is asked again to tell drawCalendar which of the four due glyphs to draw.
        drawCalendar(p, s, glyphFor(size, index));
        break;
    case Glyph::Tile:
        drawTile(p, s, index);
        break;
    }
    return image;
}

}  // namespace

// Both lists are children of this object and are filled before the constructor returns.
TdmImages::TdmImages(QObject* owner)
    : QObject(owner)
    , imgCollect48(new TGUXImageList(QSize(48, 48), this))
    , imgCollect16(new TGUXImageList(QSize(16, 16), this))
{
    setObjectName(QStringLiteral("dmImages"));
    imgCollect48->setObjectName(QStringLiteral("imgCollect48"));
    imgCollect16->setObjectName(QStringLiteral("imgCollect16"));
    FillCollection(imgCollect48, Count48);
    FillCollection(imgCollect16, Count16);
}

TdmImages::~TdmImages()
{
    // Clears the global only when it points at this object, so destroying another instance leaves
    // it as it is.
    if (dmImages == this)
        dmImages = nullptr;
}

void TdmImages::FillCollection(TGUXImageList* collection, int count)
{
    // The size comes from the list, so each image matches the list's side; indexes 0 to count - 1
    // are added in order, so an image's position in the list equals the index glyphFor received.
    const int size = collection->imageSize().width();
    for (int index = 0; index < count; ++index)
        collection->add(QIcon(drawImage(size, index)));
}
