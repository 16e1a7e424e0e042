/*
 * Shows calendar items as bars across day cells in the month, week and time-line views, or as
 * blocks on the hours of one day. Every setter stores its data and calls layOut. layOut filters
 * and sorts the items, builds bands with lanes, sizes the bands against the row scroll bar and
 * places segments and overflow markers. Painting, tooltips and hit tests only read m_bands,
 * m_segments and m_overflows. A drag keeps a slot delta in m_drag, and each mouse move lays out
 * again with the changed item so the bar follows the mouse. On release the widget emits
 * itemChanged but leaves m_items as they are, so the owner has to hand over new items.
 */
#include "GUX/TJEXPlanner.h"

#include "platform/TJEXClock.h"
#include "platform/TJEXWallClock.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace {

constexpr int HeaderHeight = 30;       // navigation buttons and title
constexpr int ColumnHeaderHeight = 20;  // week days, dates or resource names
constexpr int DayHeaderHeight = 40;     // day view: the date above the resource names
constexpr int MonthDayLabelHeight = 16;
constexpr int BarHeight = 18;
constexpr int LaneGap = 2;
// Lane n's bar starts n times 20 pixels below the first lane's bar, 18 pixels of bar and 2 of gap.
constexpr int LaneStep = BarHeight + LaneGap;
constexpr int WeekLanePadding = 4;      // above the first lane of the week
constexpr int TimeLineLanePadding = 2;  // above the first lane of a time-line row
constexpr int MinTimeLineRowHeight = BarHeight + 6;
constexpr int TimeLineLabelWidth = 110;
constexpr int HourGutterWidth = 44;
// A press within the last five pixels of a bar's right end, or of a block's bottom in the day
// view, resizes the item instead of moving it.
constexpr int EdgeWidth = 5;            // the grip of an item's end
constexpr int TimeLineDays = 28;
// This makes slotSeconds 86400 / 48 = 1800, so a day-view drag moves in half hours.
constexpr int DaySlotsPerDay = 48;      // half hours

// Indexed by QDate::dayOfWeek() minus one, so Monday (1) takes the first entry and Sunday (7) the
// last.
const char* const WeekDayNames[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

QDate mondayOf(const QDate& day)
{
    // Weeks start on Monday: a Wednesday (day 3) goes back 2 days, and a Sunday (day 7) goes back
    // 6.
    return day.addDays(1 - day.dayOfWeek());
}

QString weekDayName(const QDate& day)
{
    return QString::fromLatin1(WeekDayNames[day.dayOfWeek() - 1]);
}

bool isWeekend(const QDate& day)
{
    return day.dayOfWeek() >= 6;
}

// Takes the later of start and end, so an item whose end lies before its start still covers its
// start day.
QDate endDate(const TJEXPlannerItem& item)
{
    return std::max(item.start, item.end).date();
}

// Picked by itemColor from the item's resource column, modulo six.
const QColor ItemColors[] = {QColor(0x7F, 0xB3, 0xE6), QColor(0x8F, 0xD1, 0x9E), QColor(0xF2, 0xB8, 0x6B),
                             QColor(0xC3, 0x9B, 0xD9), QColor(0xE8, 0x8E, 0x8E), QColor(0x8E, 0xD1, 0xD1)};

}  // namespace

// Mouse tracking lets mouseMoveEvent set resize and move cursors while no button is held.
TJEXPlanner::TJEXPlanner(QWidget* parent) : QWidget(parent), m_date(TJEXClock::today())
{
    setObjectName(QStringLiteral("Planner"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // Parented to the widget; paintEvent draws the rich-text title from it.
    m_titleDocument = new QTextDocument(this);
    const auto button = [this](const QString& text, const char* name) {
        auto* tool = new QToolButton(this);
        tool->setText(text);
        tool->setObjectName(QString::fromLatin1(name));
        tool->setAutoRaise(true);
        return tool;
    };
    m_previous = button(QStringLiteral("◀"), "btnPlannerPrevious");
    m_today = button(QStringLiteral("&Heute"), "btnPlannerToday");
    m_next = button(QStringLiteral("▶"), "btnPlannerNext");
    // Read out and hinted by what they do, not by their glyphs.
    for (auto [glyph, name] : {std::pair{m_previous, "Vorheriger Zeitraum"}, std::pair{m_next, "Nächster Zeitraum"}}) {
        glyph->setAccessibleName(QString::fromUtf8(name));
        glyph->setToolTip(QString::fromUtf8(name));
    }
    connect(m_previous, &QToolButton::clicked, this, &TJEXPlanner::showPrevious);
    connect(m_next, &QToolButton::clicked, this, &TJEXPlanner::showNext);
    connect(m_today, &QToolButton::clicked, this, [this] { setDate(TJEXClock::today()); });
    // Places the three buttons once here; paintEvent positions the title from m_next's geometry.
    updateNavigation();
    // Hidden until updateScrollBar finds the rows taller than the room for them. Its value shifts
    // every band up in sizeBands, so each change lays out again.
    m_rowScroll = new QScrollBar(Qt::Vertical, this);
    m_rowScroll->setObjectName(QStringLiteral("sbPlannerRows"));
    m_rowScroll->hide();
    connect(m_rowScroll, &QScrollBar::valueChanged, this, [this] {
        layOut();
        update();
    });
}

// ---- properties -------------------------------------------------------------------------------

void TJEXPlanner::setView(TJEXPlannerView view)
{
    // Slots count half hours in the day view and days elsewhere, so a drag begun in another view
    // is dropped.
    m_view = view;
    m_drag.reset();
    {
        // Another view starts at its top.
        const QSignalBlocker quiet(m_rowScroll);
        // The blocker keeps the valueChanged handler from laying out a second time; layOut follows
        // directly.
        m_rowScroll->setValue(0);
    }
    layOut();
    update();
    emit periodChanged();
}

void TJEXPlanner::setTitle(const QString& html)
{
    m_title = html;
    // The title is rendered as rich text; plain text is read as HTML as well.
    m_titleDocument->setHtml(html);
    update();
}

void TJEXPlanner::setItems(const QList<TJEXPlannerItem>& items)
{
    // While a drag runs, the new items are shown with the drag's delta applied to the item of the
    // same key.
    m_items = items;
    layOut();
    update();
}

void TJEXPlanner::setResources(const QList<TJEXPlannerResource>& resources)
{
    m_resources = resources;
    layOut();
    update();
}

void TJEXPlanner::setDate(const QDate& date)
{
    // An invalid date or the shown date changes nothing and emits no periodChanged.
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    layOut();
    update();
    emit periodChanged();
}

QDate TJEXPlanner::firstDay() const
{
    switch (m_view) {
    // The month grid starts on the Monday on or before the 1st. If the 1st is a Sunday, the grid
    // starts six days earlier, so day 31 sits at index 36, still inside the 42 days.
    case TJEXPlannerView::Month: return mondayOf(QDate(m_date.year(), m_date.month(), 1));
    case TJEXPlannerView::Week:
    case TJEXPlannerView::TimeLine: return mondayOf(m_date);
    case TJEXPlannerView::Day: break;
    }
    return m_date;
}

int TJEXPlanner::dayCount() const
{
    switch (m_view) {
    // Six weeks of seven days, enough for any month whatever weekday its 1st falls on.
    case TJEXPlannerView::Month: return 42;
    case TJEXPlannerView::Week: return 7;
    case TJEXPlannerView::TimeLine: return TimeLineDays;
    case TJEXPlannerView::Day: break;
    }
    return 1;
}

void TJEXPlanner::showPrevious()
{
    switch (m_view) {
    // QDate::addMonths moves to the last valid day when the month is shorter, so the 31st steps
    // back to the 30th or the month's end.
    case TJEXPlannerView::Month: setDate(m_date.addMonths(-1)); break;
    case TJEXPlannerView::Day: setDate(m_date.addDays(-1)); break;
    // The week and the time line both step one week, although the time line shows 28 days.
    default: setDate(m_date.addDays(-7)); break;
    }
}

void TJEXPlanner::showNext()
{
    switch (m_view) {
    case TJEXPlannerView::Month: setDate(m_date.addMonths(1)); break;
    case TJEXPlannerView::Day: setDate(m_date.addDays(1)); break;
    default: setDate(m_date.addDays(7)); break;
    }
}

void TJEXPlanner::updateNavigation()
{
    // Buttons sit from x 4 with 2 pixels between them, each centred in the 30-pixel header.
    int x = 4;
    for (QToolButton* button : {m_previous, m_today, m_next}) {
        button->adjustSize();
        button->move(x, (HeaderHeight - button->height()) / 2);
        x += button->width() + 2;
    }
}

// ---- geometry ---------------------------------------------------------------------------------

QRect TJEXPlanner::gridRect() const
{
    // Uses the current scroll bar state; gridArea(false) gives the room without the bar, and
    // updateScrollBar decides on the bar from that.
    return gridArea(m_scrolls);
}

QRect TJEXPlanner::gridArea(bool scrollBarShown) const
{
    const int header = m_view == TJEXPlannerView::Day ? DayHeaderHeight : ColumnHeaderHeight;
    const int scrollBar = scrollBarShown ? m_rowScroll->sizeHint().width() : 0;
    // Example: a 400 x 300 week view without scroll bar has its grid from x 0 to 398 and y 50 to
    // 298. That is 30 pixels of header plus 20 of column heads above it.
    return rect().adjusted(0, HeaderHeight + header, -1 - scrollBar, -1);
}

int TJEXPlanner::resourceColumn(int resource) const
{
    for (int i = 0; i < m_resources.size(); ++i) {
        if (m_resources.at(i).id == resource)
            return i;
    }
    // An unknown id, and the -1 of items without a resource, fall into column 0, the first
    // resource's column or row.
    return 0;
}

int TJEXPlanner::dayColumnCount() const
{
    // Keeps one column when no resources are set, so the widths divided by it stay defined.
    return std::max<int>(1, int(m_resources.size()));
}

void TJEXPlanner::layOut()
{
    // Segments and overflows are rebuilt from scratch each time; nothing placed earlier survives a
    // layout.
    m_segments.clear();
    m_overflows.clear();
    const QList<TJEXPlannerItem> shown = shownItems();
    // The order matters: bands need their lane counts before bandHeights can size them, and the
    // sizes are needed before bars get pixel positions.
    buildBands(shown);
    sizeBands();
    // The day view has no bands (buildBands returns early); sizeBands only hides the scroll bar
    // for it, and placeBlocks works from the grid alone.
    if (m_view == TJEXPlannerView::Day)
        placeBlocks(shown);
    else
        placeBars();
}

// The strips of the view with their bars in lanes; sizes come after.
void TJEXPlanner::buildBands(const QList<TJEXPlannerItem>& shown)
{
    m_bands.clear();
    const QDate first = firstDay();
    switch (m_view) {
    case TJEXPlannerView::Month:
        // Six bands of seven days from firstDay cover the 42 days of dayCount.
        for (int week = 0; week < 6; ++week)
            m_bands.append({first.addDays(7 * week), 7});
        break;
    case TJEXPlannerView::Week:
        m_bands.append({first, 7});
        break;
    case TJEXPlannerView::TimeLine: {
        // One row per resource when the items carry resources; otherwise one row for all.
        const bool perResource = !m_resources.isEmpty()
                                 && std::any_of(m_items.cbegin(), m_items.cend(),
                                                [](const TJEXPlannerItem& item) { return item.resource >= 0; });
        // Whether rows are split is judged on m_items, not on the filtered list, so it holds
        // steady while items are dragged.
        const int rows = perResource ? int(m_resources.size()) : 1;
        for (int row = 0; row < rows; ++row)
            m_bands.append({first, TimeLineDays, row, perResource});
        break;
    }
    case TJEXPlannerView::Day:
        return;
    }
    for (Band& band : m_bands)
        assignLanes(band, shown);
}

// Each item of the band in the first lane free at its start.
void TJEXPlanner::assignLanes(Band& band, const QList<TJEXPlannerItem>& shown) const
{
    // shownItems comes sorted by start, so taking the first free lane packs bars greedily. A lane
    // is free only when its last bar ended before this bar's first day. Example: A Mon-Wed takes
    // lane 0. B Wed-Thu finds lane 0 ending Wed, not before Wed, and takes lane 1. C Thu-Thu takes
    // lane 0 again.
    const QDate last = band.first.addDays(band.days - 1);
    QList<QDate> laneEnds;
    for (const TJEXPlannerItem& item : shown) {
        const QDate itemEnd = endDate(item);
        // Items entirely outside the band's days are skipped; those that overlap are clipped to
        // the band below.
        if (item.start.date() > last || itemEnd < band.first)
            continue;
        // In a per-resource row, an item shows only in the row of its resource's column; unknown
        // resources land in row 0.
        if (band.filtered && resourceColumn(item.resource) != band.resource)
            continue;
        const QDate from = std::max(item.start.date(), band.first);
        const QDate to = std::min(itemEnd, last);
        int lane = 0;
        while (lane < laneEnds.size() && laneEnds.at(lane) >= from)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(to);
        else
            laneEnds[lane] = to;
        // holdsEnd is true only for the piece that contains the item's real last day. A bar split
        // over two weeks gets the resize grip on its second piece only.
        band.bars.append({item.key, from, to, lane, to == itemEnd, item.subject, itemColor(item)});
    }
    band.laneCount = int(laneEnds.size());
}

// Room above the first lane: the month's day numbers, a small gap elsewhere.
int TJEXPlanner::bandTopPadding() const
{
    switch (m_view) {
    case TJEXPlannerView::Month: return MonthDayLabelHeight;
    case TJEXPlannerView::Week: return WeekLanePadding;
    default: break;
    }
    return TimeLineLanePadding;
}

// The month keeps six equal weeks (what does not fit is marked); the week and
// the time-line rows take at least the room shown and grow with their lanes.
QList<int> TJEXPlanner::bandHeights(int visibleHeight) const
{
    QList<int> heights;
    // Example: a week band with three lanes needs 4 + 1 + 3 * 20 = 65 pixels.
    const auto needed = [this](const Band& band) { return bandTopPadding() + 1 + band.laneCount * LaneStep; };
    for (const Band& band : m_bands) {
        switch (m_view) {
        // Month rows share the room evenly; with 300 pixels each week gets 50, whatever its lanes
        // need.
        case TJEXPlannerView::Month: heights.append(visibleHeight / 6); break;
        case TJEXPlannerView::Week: heights.append(std::max(visibleHeight, needed(band))); break;
        default: {
            const int shared = visibleHeight / std::max<int>(1, int(m_bands.size()));
            // Each time-line row gets at least 24 pixels, an equal share of the room, and enough
            // for all its lanes, whichever is largest.
            heights.append(std::max({MinTimeLineRowHeight, shared, needed(band)}));
            break;
        }
        }
    }
    return heights;
}

void TJEXPlanner::sizeBands()
{
    // Heights come from the room without a scroll bar; the bar only narrows the grid, its height
    // stays the same.
    const QList<int> heights = bandHeights(std::max(0, gridArea(false).height()));
    int content = 0;
    for (int height : heights)
        content += height;
    // This sets m_scrolls, which gridRect below depends on, so it must run before the grid is
    // taken.
    updateScrollBar(content);
    const QRect grid = gridRect();
    if (grid.width() <= 0 || grid.height() <= 0) {
        // With no room left, the bands are dropped so placing, painting and hit tests find
        // nothing.
        m_bands.clear();
        return;
    }
    const int labelWidth = m_view == TJEXPlannerView::TimeLine ? TimeLineLabelWidth : 0;
    // Bands start above the grid by the scroll value; those moved above it are clipped when
    // painted and refused by slotAt and segmentAt.
    int top = grid.top() - (m_scrolls ? m_rowScroll->value() : 0);
    for (int i = 0; i < m_bands.size(); ++i) {
        Band& band = m_bands[i];
        // The time line's left 110 pixels hold the row labels, so day cells start to their right.
        band.area = QRect(grid.left() + labelWidth, top, grid.width() - labelWidth, heights.at(i));
        band.lanes = band.area.adjusted(0, bandTopPadding(), 0, 0);
        top += heights.at(i);
    }
}

// The scroll bar shows while the rows are taller than the room for them.
void TJEXPlanner::updateScrollBar(int contentHeight)
{
    const QRect visible = gridArea(false);
    // Example: 500 pixels of rows in 300 of room give a range of 0 to 200 and a page step of 300.
    const int hidden = contentHeight - visible.height();
    m_scrolls = m_view != TJEXPlannerView::Day && visible.height() > 0 && hidden > 0;
    // setRange may clamp the value and emit valueChanged, whose handler would call layOut again
    // from within this layout.
    const QSignalBlocker quiet(m_rowScroll);
    m_rowScroll->setRange(0, m_scrolls ? hidden : 0);
    m_rowScroll->setSingleStep(LaneStep);
    m_rowScroll->setPageStep(std::max(LaneStep, visible.height()));
    if (m_scrolls) {
        const int width = m_rowScroll->sizeHint().width();
        m_rowScroll->setGeometry(visible.right() + 1 - width, visible.top(), width, visible.height());
    }
    m_rowScroll->setVisible(m_scrolls);
}

QList<TJEXPlannerItem> TJEXPlanner::shownItems() const
{
    QList<TJEXPlannerItem> shown;
    for (const TJEXPlannerItem& item : m_items) {
        // Items with an invalid start or end are never shown or placed.
        if (!item.start.isValid() || !item.end.isValid())
            continue;
        // The dragged item is shown at its changed times, so its bar follows the mouse before
        // anything is emitted.
        if (m_drag && m_drag->key == item.key) {
            if (const auto changed = changedItem(item, *m_drag))
                shown.append(*changed);
            continue;
        }
        shown.append(item);
    }
    // Equal starts are ordered by key, so lanes do not depend on the order the owner handed the
    // items over.
    std::stable_sort(shown.begin(), shown.end(), [](const TJEXPlannerItem& a, const TJEXPlannerItem& b) {
        return a.start != b.start ? a.start < b.start : a.key < b.key;
    });
    return shown;
}

// The bars of each band in their lanes; a bar whose lane lies below the band
// counts on each of its days as hidden there.
void TJEXPlanner::placeBars()
{
    for (const Band& band : m_bands) {
        // Integer division: a 700-pixel band has days of 100 pixels; a 705-pixel band also gets
        // 100, leaving 5 pixels unused at the right.
        const int dayWidth = band.area.width() / band.days;
        for (const Bar& bar : band.bars) {
            const int top = band.lanes.top() + 2 + bar.lane * LaneStep;
            // Example: a 50-pixel month week has lanes from 16 to 49 below its top. Lane 0 starts
            // at 18 and ends at 36, so it fits. Lane 1 starts at 38 and would end at 56, so it is
            // hidden.
            if (top + BarHeight > band.lanes.bottom()) {
                hideBar(band, bar);
                continue;
            }
            // A bar on days 1 to 2 of a 100-pixel band runs from 102 to 297. The 2 and 3 pixel
            // insets leave a 5-pixel gap between neighbouring bars.
            const int left = band.area.left() + int(band.first.daysTo(bar.from)) * dayWidth + 2;
            const int right = band.area.left() + int(band.first.daysTo(bar.to) + 1) * dayWidth - 3;
            m_segments.append({bar.key, QRect(QPoint(left, top), QPoint(right, top + BarHeight - 1)), bar.holdsEnd,
                               bar.subject, bar.fill});
        }
    }
    placeOverflowMarkers();
}

void TJEXPlanner::hideBar(const Band& band, const Bar& bar)
{
    // A hidden bar counts on every day it covers; each day's overflow is created with the cell
    // rect of the first band that hid a bar on it.
    for (QDate day = bar.from; day <= bar.to; day = day.addDays(1)) {
        auto found = std::find_if(m_overflows.begin(), m_overflows.end(),
                                  [&day](const Overflow& overflow) { return overflow.day == day; });
        if (found == m_overflows.end()) {
            const int dayWidth = band.area.width() / band.days;
            const QRect cell(band.area.left() + int(band.first.daysTo(day)) * dayWidth, band.area.top(), dayWidth,
                             band.area.height());
            m_overflows.append({day, cell, QRect(), {}});
            found = m_overflows.end() - 1;
        }
        found->keys.append(bar.key);
    }
}

// "+n" at the right of the day's number.
void TJEXPlanner::placeOverflowMarkers()
{
    const QFontMetrics metrics(smallFont());
    for (Overflow& overflow : m_overflows) {
        // The marker is the width of its "+n" text plus 8 pixels, and 13 pixels high, set against
        // the cell's top right corner.
        const int width = metrics.horizontalAdvance(QStringLiteral("+%1").arg(overflow.keys.size())) + 8;
        overflow.marker = QRect(overflow.cell.right() - width - 1, overflow.cell.top() + 2, width,
                                MonthDayLabelHeight - 3);
    }
}

// Blocks on the hours of the shown day, in their resource's column; items
// that overlap share the column's width.
void TJEXPlanner::placeBlocks(const QList<TJEXPlannerItem>& shown)
{
    const QRect grid = gridRect().adjusted(HourGutterWidth, 0, 0, 0);
    if (grid.width() <= 0 || grid.height() <= 0)
        return;
    // The shown day runs from its midnight to the next one; items are clipped to that span.
    const QDateTime dayStart = TJEXWallClock::fromFields(m_date, QTime(0, 0));
    const QDateTime dayEnd = dayStart.addDays(1);
    const int columns = dayColumnCount();
    const int columnWidth = grid.width() / columns;
    // Example: a 480-pixel grid maps 09:00 (32400 seconds) to 180 pixels below its top.
    const double pixelsPerSecond = double(grid.height()) / 86400.0;
    struct Placed {
        const TJEXPlannerItem* item;
        QDateTime from, to;
        int lane;
    };
    // Each Placed points into shown, which outlives this function's use of it; the lanes are kept
    // per resource column.
    QList<QList<Placed>> perColumn(columns);
    for (const TJEXPlannerItem& item : shown) {
        const QDateTime itemEnd = std::max(item.start, item.end);
        // An item is left out if it starts at or after the next midnight, or ends before this one.
        // One ending exactly at this midnight is left out only if it started earlier, so a
        // zero-length item at 00:00 still shows.
        if (item.start >= dayEnd || itemEnd < dayStart || (itemEnd == dayStart && item.start < dayStart))
            continue;
        QList<Placed>& column = perColumn[resourceColumn(item.resource)];
        const QDateTime from = std::max(item.start, dayStart);
        const QDateTime to = std::min(itemEnd, dayEnd);
        int lane = 0;
        for (bool taken = true; taken; ) {
            taken = std::any_of(column.cbegin(), column.cend(), [&](const Placed& p) {
                // Each item counts as at least 30 minutes long in this overlap test. A 5-minute
                // item and one starting 10 minutes later therefore take separate lanes, as their
                // blocks would touch.
                return p.lane == lane && p.from < std::max(to, from.addSecs(1800)) && from < std::max(p.to, p.from.addSecs(1800));
            });
            if (taken)
                ++lane;
        }
        column.append({&item, from, to, lane});
    }
    for (int c = 0; c < columns; ++c) {
        int lanes = 1;
        for (const Placed& p : perColumn.at(c))
            lanes = std::max(lanes, p.lane + 1);
        // All blocks of a column share one lane width, set by its deepest lane: with 2 lanes a
        // 300-pixel column gives each block 150 pixels.
        const int laneWidth = columnWidth / lanes;
        for (const Placed& p : perColumn.at(c)) {
            const int top = grid.top() + int(dayStart.secsTo(p.from) * pixelsPerSecond);
            // A block is at least 7 pixels tall, so very short items stay visible and can be hit.
            const int bottom = std::max(top + 6, grid.top() + int(dayStart.secsTo(p.to) * pixelsPerSecond) - 1);
            const int left = grid.left() + c * columnWidth + p.lane * laneWidth + 2;
            const QRect rect(QPoint(left, top), QPoint(left + laneWidth - 5, bottom));
            // An item running past midnight does not hold its end in this day, so its block gets
            // no resize grip.
            m_segments.append({p.item->key, rect, p.to == std::max(p.item->start, p.item->end), p.item->subject,
                               itemColor(*p.item)});
        }
    }
}

QRect TJEXPlanner::dayRect(const QDate& day) const
{
    // Returns the cell in the first band that holds the day. The day view has no bands, so it
    // always returns an empty rect there.
    for (const Band& band : m_bands) {
        const qint64 index = band.first.daysTo(day);
        if (index < 0 || index >= band.days)
            continue;
        const int dayWidth = band.area.width() / band.days;
        return {band.area.left() + int(index) * dayWidth, band.area.top(), dayWidth, band.area.height()};
    }
    return {};
}

QList<QRect> TJEXPlanner::itemRects(int key) const
{
    // An item split over several weeks has one rect per piece, in placement order.
    QList<QRect> rects;
    for (const Segment& segment : m_segments) {
        if (segment.key == key)
            rects.append(segment.rect);
    }
    return rects;
}

QList<int> TJEXPlanner::hiddenItems(const QDate& day) const
{
    for (const Overflow& overflow : m_overflows) {
        if (overflow.day == day)
            return overflow.keys;
    }
    return {};
}

QRect TJEXPlanner::overflowRect(const QDate& day) const
{
    for (const Overflow& overflow : m_overflows) {
        if (overflow.day == day)
            return overflow.marker;
    }
    return {};
}

const TJEXPlanner::Overflow* TJEXPlanner::overflowAt(const QPoint& point) const
{
    // The whole day cell counts, not only the "+n" marker, so a tooltip shows anywhere in a cell
    // with hidden bars.
    for (const Overflow& overflow : m_overflows) {
        if (overflow.cell.contains(point))
            return &overflow;
    }
    return nullptr;
}

// ---- dragging ----------------------------------------------------------------------------------

qint64 TJEXPlanner::slotSeconds() const
{
    // A drag's delta times this is the shift in seconds: half hours in the day view, whole days
    // elsewhere.
    return m_view == TJEXPlannerView::Day ? 86400 / DaySlotsPerDay : 86400;
}

// The slot under a point: a day (Julian day number) or, in the day view, a half hour.
std::optional<qint64> TJEXPlanner::slotAt(const QPoint& point) const
{
    if (m_view == TJEXPlannerView::Day) {
        const QRect grid = gridRect().adjusted(HourGutterWidth, 0, 0, 0);
        if (!grid.contains(point))
            return std::nullopt;
        // Example: on a 480-pixel grid, a point 190 pixels down gives 190 * 48 / 480 = 19, the
        // 09:30 slot. The bottom edge is clamped to slot 47.
        const qint64 slot = qint64(point.y() - grid.top()) * DaySlotsPerDay / std::max(1, grid.height());
        // Slots are numbered from the Julian day, so the difference between two slots is the
        // drag's delta in half hours.
        return m_date.toJulianDay() * DaySlotsPerDay + std::min<qint64>(slot, DaySlotsPerDay - 1);
    }
    // Points in the column heads or beside the grid give no slot, so a drag there keeps its last
    // delta.
    if (!gridRect().contains(point))
        return std::nullopt;  // a row scrolled out of sight
    for (const Band& band : m_bands) {
        if (!band.area.contains(point))
            continue;
        const int dayWidth = std::max(1, band.area.width() / band.days);
        // A point in the few pixels past the last full day column counts as the last day.
        const int index = std::min((point.x() - band.area.left()) / dayWidth, band.days - 1);
        return band.first.toJulianDay() + index;
    }
    return std::nullopt;
}

std::optional<TJEXPlannerItem> TJEXPlanner::changedItem(const TJEXPlannerItem& item, const Drag& drag) const
{
    TJEXPlannerItem changed = item;
    // Example: a delta of 2 in the day view shifts by 3600 seconds; in other views a delta of 2
    // shifts by two days.
    const qint64 seconds = drag.delta * slotSeconds();
    if (drag.resize) {
        // The end never moves before the start.
        changed.end = std::max(item.end.addSecs(seconds), item.start);
    } else {
        changed.start = item.start.addSecs(seconds);
        changed.end = item.end.addSecs(seconds);
    }
    return changed;
}

const TJEXPlannerItem* TJEXPlanner::itemByKey(int key) const
{
    // The returned pointer points into m_items and is only valid until the items are replaced.
    for (const TJEXPlannerItem& item : m_items) {
        if (item.key == key)
            return &item;
    }
    return nullptr;
}

const TJEXPlanner::Segment* TJEXPlanner::segmentAt(const QPoint& point) const
{
    // Segments scrolled under the column heads are not hit, even though their rects still lie
    // there.
    if (!gridRect().contains(point))
        return nullptr;
    for (const Segment& segment : m_segments) {
        if (segment.rect.contains(point))
            return &segment;
    }
    return nullptr;
}

bool TJEXPlanner::onEndEdge(const Segment& segment, const QPoint& point) const
{
    // Only the piece holding the item's real end has a grip; earlier pieces of a split bar always
    // move.
    if (!segment.holdsEnd)
        return false;
    if (m_view == TJEXPlannerView::Day)
        return point.y() > segment.rect.bottom() - EdgeWidth;
    return point.x() > segment.rect.right() - EdgeWidth;
}

const TJEXPlanner::Segment* TJEXPlanner::movableAt(const QPoint& point) const
{
    const Segment* segment = segmentAt(point);
    const TJEXPlannerItem* item = segment ? itemByKey(segment->key) : nullptr;
    // Items marked fixed never start a drag or show a drag cursor, but tooltips and double clicks
    // still find them.
    return item && !item->fixed ? segment : nullptr;
}

void TJEXPlanner::mousePressEvent(QMouseEvent* event)
{
    // Read-only planners and other buttons pass the press on and never start a drag.
    if (m_readOnly || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    const Segment* segment = movableAt(point);
    const auto slot = slotAt(point);
    if (!segment || !slot)
        return QWidget::mousePressEvent(event);
    // The drag starts with delta 0; the item's times change only once the mouse reaches another
    // slot.
    m_drag = Drag{segment->key, onEndEdge(*segment, point), *slot, 0};
}

void TJEXPlanner::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!m_drag) {
        // Without a drag, the cursor shows what a press would do: resize at the grip, move
        // elsewhere on a movable item.
        const Segment* segment = m_readOnly ? nullptr : movableAt(point);
        if (segment && onEndEdge(*segment, point))
            setCursor(m_view == TJEXPlannerView::Day ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        else if (segment)
            setCursor(Qt::OpenHandCursor);
        else
            unsetCursor();
        return;
    }
    const auto slot = slotAt(point);
    // Layout only reruns when the mouse enters another slot, not on every pixel of movement.
    if (!slot || *slot - m_drag->fromSlot == m_drag->delta)
        return;
    m_drag->delta = *slot - m_drag->fromSlot;
    layOut();
    update();
}

void TJEXPlanner::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The drag is copied before the reset, which the layout below needs to show the item at its
    // old times again.
    const Drag drag = *m_drag;
    // The items show as given until the owner hands over new ones.
    m_drag.reset();
    layOut();
    update();
    const TJEXPlannerItem* item = itemByKey(drag.key);
    if (!item || drag.delta == 0)
        return;
    const auto changed = changedItem(*item, drag);
    // A resize pulled before the start clamps the end to the start, and nothing is emitted if that
    // leaves both times as they were.
    if (changed && (changed->start != item->start || changed->end != item->end))
        emit itemChanged(drag.key, changed->start, changed->end);
}

// Opening an item is no edit: read-only planners report it too.
void TJEXPlanner::mouseDoubleClickEvent(QMouseEvent* event)
{
    const Segment* segment = event->button() == Qt::LeftButton ? segmentAt(event->position().toPoint()) : nullptr;
    if (!segment)
        return QWidget::mouseDoubleClickEvent(event);
    // Any pending drag is dropped, so the release that follows the double click emits no change.
    m_drag.reset();
    emit itemDoubleClicked(segment->key);
}

void TJEXPlanner::wheelEvent(QWheelEvent* event)
{
    // Without a scroll bar the wheel passes on to the parent.
    if (!m_scrolls)
        return QWidget::wheelEvent(event);
    // The scroll bar moves the rows, and its valueChanged handler lays them out again.
    QCoreApplication::sendEvent(m_rowScroll, event);
}

bool TJEXPlanner::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Segment* segment = segmentAt(help->pos());
        const TJEXPlannerItem* item = segment ? itemByKey(segment->key) : nullptr;
        // The overflow tooltip shows only where no bar lies and the point is inside the grid, not
        // in the column heads.
        const Overflow* overflow = segment || !gridRect().contains(help->pos()) ? nullptr : overflowAt(help->pos());
        if (item)
            QToolTip::showText(help->globalPos(), itemToolTip(*item), this);
        else if (overflow)
            QToolTip::showText(help->globalPos(), overflowToolTip(*overflow), this);
        else
            QToolTip::hideText();
        // The tooltip event is consumed in every case, so no default tooltip shows over the
        // planner.
        return true;
    }
    return QWidget::event(event);
}

QString TJEXPlanner::itemToolTip(const TJEXPlannerItem& item) const
{
    const QString format = QStringLiteral("dd.MM.yyyy hh:mm");
    QString text = item.subject + QLatin1Char('\n') + item.start.toString(format) + QStringLiteral(" - ")
                   + item.end.toString(format);
    if (!item.notes.trimmed().isEmpty())
        text += QLatin1Char('\n') + item.notes.trimmed().left(300);
    return text;
}

// The items the cell has no room for, one a line with their days.
QString TJEXPlanner::overflowToolTip(const Overflow& overflow) const
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    QStringList lines;
    // The count in the first line covers all hidden keys, while the lines below skip keys no
    // longer found in m_items.
    lines.append(QStringLiteral("%1 weitere am %2 %3:")
                     .arg(overflow.keys.size())
                     .arg(weekDayName(overflow.day), overflow.day.toString(format)));
    for (int key : overflow.keys) {
        if (const TJEXPlannerItem* item = itemByKey(key))
            lines.append(QStringLiteral("%1 (%2 - %3)")
                             .arg(item->subject, item->start.toString(format), std::max(item->start, item->end).toString(format)));
    }
    return lines.join(QLatin1Char('\n'));
}

void TJEXPlanner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the layout is redone here; the resize itself brings a repaint.
    layOut();
}

// ---- painting ----------------------------------------------------------------------------------

void TJEXPlanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const int titleLeft = m_next->geometry().right() + 12;
    // Synced on each paint, so the title follows changes of the widget's font.
    if (m_titleDocument->defaultFont() != font())
        m_titleDocument->setDefaultFont(font());
    painter.save();
    // The title starts 12 pixels right of the last navigation button and is centred vertically in
    // the header.
    painter.translate(titleLeft, (HeaderHeight - m_titleDocument->size().height()) / 2);
    m_titleDocument->drawContents(&painter);
    painter.restore();
    painter.setPen(palette().mid().color());
    painter.drawLine(0, HeaderHeight - 1, width(), HeaderHeight - 1);
    // Day-view blocks never scroll, so they are painted without a clip.
    if (m_view == TJEXPlannerView::Day) {
        paintDayGrid(painter);
        paintSegments(painter);
        return;
    }
    paintBands(painter);
    // Rows scrolled up pass under the column heads.
    painter.setClipRect(gridRect());
    paintSegments(painter);
    paintOverflowMarkers(painter);
}

QFont TJEXPlanner::smallFont() const
{
    QFont small = font();
    // Example: a 10-point font gives 8.5 points for column heads, day numbers and markers.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    return small;
}

// The heads over the columns of the first band: week days, with dates where one
// band holds the period; a narrow column shows the short form that fits it.
QList<TJEXPlanner::ColumnHead> TJEXPlanner::columnHeads() const
{
    QList<ColumnHead> heads;
    if (m_bands.isEmpty())
        return heads;
    const QFontMetrics metrics(smallFont());
    const Band& head = m_bands.first();
    const int dayWidth = head.area.width() / head.days;
    for (int i = 0; i < head.days; ++i) {
        const QDate day = head.first.addDays(i);
        // Forms are tried from longest to shortest. The week tries "ddd dd.MM" style weekday plus
        // date first, and the time line tries "dd.MM", then "dd.", then "d". When none fits, the
        // last, shortest form is used anyway.
        QStringList forms{weekDayName(day)};
        if (m_view == TJEXPlannerView::Week)
            forms.prepend(weekDayName(day) + QLatin1Char(' ') + day.toString(QStringLiteral("dd.MM")));
        else if (m_view == TJEXPlannerView::TimeLine)
            forms = QStringList{day.toString(QStringLiteral("dd.MM")), day.toString(QStringLiteral("dd.")),
                                day.toString(QStringLiteral("d"))};
        // Room of a few pixels between neighbours.
        const auto fits = [&](const QString& form) { return metrics.horizontalAdvance(form) + 4 <= dayWidth; };
        const auto form = std::find_if(forms.cbegin(), forms.cend(), fits);
        // Heads come from the first band only; later bands share its columns, and the day view has
        // no bands and so no heads.
        heads.append({QRect(head.area.left() + i * dayWidth, HeaderHeight, dayWidth, ColumnHeaderHeight),
                      form != forms.cend() ? *form : forms.last()});
    }
    return heads;
}

QStringList TJEXPlanner::columnCaptions() const
{
    QStringList captions;
    for (const ColumnHead& head : columnHeads())
        captions << head.caption;
    return captions;
}

QList<QRect> TJEXPlanner::columnCaptionRects() const
{
    const QFontMetrics metrics(smallFont());
    QList<QRect> rects;
    for (const ColumnHead& head : columnHeads())
        rects << metrics.boundingRect(head.cell, Qt::AlignCenter, head.caption);
    return rects;
}

void TJEXPlanner::paintBands(QPainter& painter) const
{
    const QDate today = TJEXClock::today();
    const QColor line = palette().mid().color();
    const QColor text = palette().text().color();
    const QColor todayFill = todayColor();
    const QColor weekendFill = weekendColor();
    painter.setFont(smallFont());
    painter.setPen(text);
    // Heads are drawn before the grid clip is set, since they lie above the grid.
    for (const ColumnHead& head : columnHeads())
        painter.drawText(head.cell, Qt::AlignCenter, head.caption);
    painter.save();
    painter.setClipRect(gridRect());
    for (const Band& band : m_bands) {
        const int dayWidth = band.area.width() / band.days;
        for (int i = 0; i < band.days; ++i) {
            const QDate day = band.first.addDays(i);
            const QRect cell(band.area.left() + i * dayWidth, band.area.top(), dayWidth, band.area.height());
            // Today's fill wins over the weekend fill.
            if (day == today)
                painter.fillRect(cell, todayFill);
            else if (isWeekend(day))
                painter.fillRect(cell, weekendFill);
            painter.setPen(line);
            painter.drawRect(cell);
            if (m_view == TJEXPlannerView::Month) {
                const bool inMonth = day.month() == m_date.month();
                // Day numbers from the neighbouring months are drawn in the line colour, so the
                // shown month stands out.
                painter.setPen(inMonth ? text : line);
                painter.drawText(cell.adjusted(3, 1, -3, 0).topLeft() + QPoint(0, MonthDayLabelHeight - 4),
                                 day.toString(QStringLiteral("dd.MM")));
            }
        }
        if (m_view == TJEXPlannerView::TimeLine) {
            const QRect label(0, band.area.top(), TimeLineLabelWidth, band.area.height());
            painter.setPen(line);
            painter.drawRect(label.adjusted(0, 0, -1, 0));
            painter.setPen(text);
            // Only per-resource rows carry a label; the single all-items row stays blank.
            if (band.filtered && band.resource < m_resources.size())
                painter.drawText(label.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                                 m_resources.at(band.resource).name);
        }
    }
    painter.restore();
    painter.setFont(font());
}

void TJEXPlanner::paintDayGrid(QPainter& painter) const
{
    const QRect grid = gridRect();
    const QRect body = grid.adjusted(HourGutterWidth, 0, 0, 0);
    const QColor line = palette().mid().color();
    const QColor text = palette().text().color();
    painter.setPen(text);
    // The upper half of the day header shows the weekday and date, and the lower half shows the
    // resource names.
    painter.drawText(QRect(0, HeaderHeight, width(), DayHeaderHeight / 2), Qt::AlignCenter,
                     weekDayName(m_date) + QLatin1Char(' ') + m_date.toString(QStringLiteral("dd.MM.yyyy")));
    const int columns = dayColumnCount();
    const int columnWidth = body.width() / columns;
    for (int c = 0; c < columns; ++c) {
        const QRect head(body.left() + c * columnWidth, HeaderHeight + DayHeaderHeight / 2, columnWidth,
                         DayHeaderHeight / 2);
        painter.setPen(text);
        if (c < m_resources.size())
            painter.drawText(head, Qt::AlignCenter, m_resources.at(c).name);
        painter.setPen(line);
        // Each column's left line runs from its head down to the grid bottom.
        painter.drawLine(head.left(), head.top(), head.left(), grid.bottom());
    }
    if (m_date == TJEXClock::today())
        painter.fillRect(body.adjusted(1, 0, 0, 0), todayColor());
    for (int hour = 0; hour < 24; ++hour) {
        // Example: a 480-pixel grid gets a line every 20 pixels; the hour label sits right-aligned
        // in the 44-pixel gutter.
        const int y = grid.top() + hour * grid.height() / 24;
        painter.setPen(line);
        painter.drawLine(grid.left(), y, grid.right(), y);
        painter.setPen(text);
        painter.drawText(QRect(grid.left(), y, HourGutterWidth - 4, grid.height() / 24), Qt::AlignRight | Qt::AlignTop,
                         QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
    }
    painter.setPen(line);
    painter.drawRect(grid);
}

// A light tint of the highlight, readable on light and dark styles alike.
QColor TJEXPlanner::todayColor() const
{
    QColor tint = palette().highlight().color();
    // 40 of 255 alpha lets the cell lines and day numbers show through.
    tint.setAlpha(40);
    return tint;
}

// The alternate base; where a style sheet gave both bases one colour (the
// dark style), a shade of the base itself, so weekends still stand out.
QColor TJEXPlanner::weekendColor() const
{
    const QColor base = palette().base().color();
    const QColor alternate = palette().alternateBase().color();
    if (alternate != base)
        return alternate;
    // A dark base (lightness below 128) is lightened by 35 percent, a light one darkened by 6
    // percent.
    return base.lightness() < 128 ? base.lighter(135) : base.darker(106);
}

QColor TJEXPlanner::itemColor(const TJEXPlannerItem& item) const
{
    // Items without a resource take the first colour; the seventh resource column wraps round to
    // it again.
    const int index = item.resource >= 0 ? resourceColumn(item.resource) : 0;
    return ItemColors[index % int(std::size(ItemColors))];
}

void TJEXPlanner::paintSegments(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Segment& segment : m_segments) {
        const QColor& fill = segment.fill;
        // The dragged item is drawn with a 2-pixel dashed pen and a lighter fill.
        const bool dragged = m_drag && m_drag->key == segment.key;
        QPen pen(fill.darker(150));
        if (dragged) {
            pen.setStyle(Qt::DashLine);
            pen.setWidth(2);
        }
        painter.setPen(pen);
        painter.setBrush(dragged ? fill.lighter(115) : fill);
        painter.drawRoundedRect(segment.rect, 3, 3);
        painter.setPen(Qt::black);
        // Bars carry their subject in the middle, the day view's blocks at the top.
        const QRect text = segment.rect.adjusted(4, m_view == TJEXPlannerView::Day ? 2 : 0, -4, 0);
        const Qt::Alignment vertical = m_view == TJEXPlannerView::Day ? Qt::AlignTop : Qt::AlignVCenter;
        // Subjects are cut to the text width with an ellipsis, so they never run past their
        // segment.
        painter.drawText(text, vertical | Qt::AlignLeft | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(segment.subject, Qt::ElideRight, text.width()));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// The number of bars a month cell has no room for, on the highlight so it reads in both styles.
void TJEXPlanner::paintOverflowMarkers(QPainter& painter) const
{
    if (m_overflows.isEmpty())
        return;
    QFont font = smallFont();
    font.setBold(true);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Overflow& overflow : m_overflows) {
        painter.setPen(Qt::NoPen);
        // Each marker is a rounded highlight with its count in the highlighted text colour.
        painter.setBrush(palette().highlight());
        painter.drawRoundedRect(overflow.marker, 4, 4);
        painter.setPen(palette().highlightedText().color());
        painter.drawText(overflow.marker, Qt::AlignCenter, QStringLiteral("+%1").arg(overflow.keys.size()));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The widget font is restored for whatever paints after the markers.
    painter.setFont(this->font());
}
