/*
 * Tests TJEXPlanner in its month, week, day and time line views. It checks where the planner lays
 * out items through itemRects, dayRect and the related queries, and what itemChanged and
 * itemDoubleClicked report after mouse drags and double clicks. It also checks how month cells
 * count bars they cannot show, how the row scroll bar reaches every row, and how column captions
 * shorten. init fixes the program clock before each test and cleanup resets it after, so any
 * layout that depends on today repeats. Most tests build the planner through setUp and drag with
 * mouseDrag.
 */
#include "MouseDrag.h"

#include "GUX/TJEXPlanner.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXWallClock.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>

// The painted planner: where its items lie and what dragging them reports,
// in every view.
class TstJEXPlanner : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dragReportsNewTimes_data();
    void dragReportsNewTimes();
    void nothingReported_data();
    void nothingReported();
    void timeLineRowsFollowTheResources();
    void monthCellsMarkWhatTheyCannotShow_data();
    void monthCellsMarkWhatTheyCannotShow();
    void everyRowCanBeScrolledTo_data();
    void everyRowCanBeScrolledTo();
    void doubleClickReportsTheItem_data();
    void doubleClickReportsTheItem();
    void columnCaptionsStandApart_data();
    void columnCaptionsStandApart();

private:
    void setUp(TJEXPlanner& planner, TJEXPlannerView view, int resource = 1);
};

namespace {

QDateTime at(int day, int hour, int minute = 0)
{
    // Every time in these tests is a March 2026 wall-clock time built here, so expected and
    // reported times share one construction.
    return TJEXWallClock::fromFields(QDate(2026, 3, day), QTime(hour, minute));
}

}  // namespace

void TstJEXPlanner::init()
{
    // Each test sees the same now, 2 March 2026 at 09:00.
    TJEXClock::setNow(at(2, 9));
}

void TstJEXPlanner::cleanup()
{
    TJEXClock::reset();
}

// One item of key 7 from 10 March 08:00 to 10:00, two resources, the period around 10 March.
void TstJEXPlanner::setUp(TJEXPlanner& planner, TJEXPlannerView view, int resource)
{
    planner.resize(900, 600);
    planner.setResources({{1, QStringLiteral("Dora Demo")}, {2, QStringLiteral("Theo Test")}});
    planner.setView(view);
    planner.setDate(QDate(2026, 3, 10));
    // The item fields in order are key, start, end, caption, an empty string and the resource;
    // resource 1 or 2 selects the item's time line row.
    planner.setItems({{7, at(10, 8), at(10, 10), QStringLiteral("Umzug"), QString(), resource}});
}

void TstJEXPlanner::dragReportsNewTimes_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("resize");
    // steps counts day columns in the month, week and time line views and half-hour slots in the
    // day view; resize drags the item's end instead of moving the whole item.
    QTest::addColumn<int>("steps");  // days, or half hours in the day view
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::newRow("month, moved") << int(TJEXPlannerView::Month) << false << 2 << at(12, 8) << at(12, 10);
    QTest::newRow("month, end later") << int(TJEXPlannerView::Month) << true << 3 << at(10, 8) << at(13, 10);
    QTest::newRow("week, moved back") << int(TJEXPlannerView::Week) << false << -1 << at(9, 8) << at(9, 10);
    QTest::newRow("time line, moved") << int(TJEXPlannerView::TimeLine) << false << 4 << at(14, 8) << at(14, 10);
    QTest::newRow("day, an hour later") << int(TJEXPlannerView::Day) << false << 2 << at(10, 9) << at(10, 11);
    QTest::newRow("day, end half an hour later") << int(TJEXPlannerView::Day) << true << 1 << at(10, 8)
                                                 << at(10, 10, 30);
    // Six slots back would put the end at 07:00, before the 08:00 start, so the reported end stops
    // at the start.
    QTest::newRow("day, end never before the start") << int(TJEXPlannerView::Day) << true << -6 << at(10, 8)
                                                     << at(10, 8);
}

void TstJEXPlanner::dragReportsNewTimes()
{
    QFETCH(int, view);
    QFETCH(bool, resize);
    QFETCH(int, steps);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    TJEXPlanner planner;
    setUp(planner, TJEXPlannerView(view));
    QSignalSpy changed(&planner, &TJEXPlanner::itemChanged);
    const QList<QRect> pieces = planner.itemRects(7);
    // The two-hour item must be drawn as one piece in every view.
    QCOMPARE(pieces.size(), 1);
    const QRect item = pieces.first();
    QPoint from;
    QPoint step;
    if (TJEXPlannerView(view) == TJEXPlannerView::Day) {
        // Two hours are four half-hour slots.
        const double slot = (item.height() + 1) / 4.0;
        // A move grabs half a slot below the top, so the press lands in the first slot; a resize
        // grabs one pixel above the bottom edge.
        from = resize ? QPoint(item.center().x(), item.bottom() - 1) : QPoint(item.center().x(), item.top() + int(slot / 2));
        step = QPoint(0, int(slot * steps));
    } else {
        // A resize grabs one pixel inside the item's right edge.
        from = resize ? QPoint(item.right() - 1, item.center().y()) : item.center();
        // One day step is the distance between the left edges of the 10 and 11 March columns, so
        // it holds in every view whatever the column width.
        step = QPoint((planner.dayRect(QDate(2026, 3, 11)).left() - planner.dayRect(QDate(2026, 3, 10)).left()) * steps, 0);
    }
    mouseDrag(planner, from, from + step);
    // One drag gives one report, carrying the key, the new start and the new end.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toInt(), 7);
    QCOMPARE(changed.first().at(1).toDateTime(), start);
    QCOMPARE(changed.first().at(2).toDateTime(), end);
    // The planner keeps its items until the owner hands over new ones.
    QCOMPARE(planner.items().first().start, at(10, 8));
    // The item's rectangles are unchanged too.
    QCOMPARE(planner.itemRects(7), pieces);
}

void TstJEXPlanner::nothingReported_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("days");
    // Neither a read-only planner nor a drop back on the item's own day may report a change.
    QTest::newRow("read-only") << true << 2;
    QTest::newRow("dropped on its own day") << false << 0;
}

void TstJEXPlanner::nothingReported()
{
    QFETCH(bool, readOnly);
    QFETCH(int, days);
    TJEXPlanner planner;
    setUp(planner, TJEXPlannerView::Week);
    planner.setReadOnly(readOnly);
    QSignalSpy changed(&planner, &TJEXPlanner::itemChanged);
    const QPoint from = planner.itemRects(7).first().center();
    const int dayWidth = planner.dayRect(QDate(2026, 3, 11)).left() - planner.dayRect(QDate(2026, 3, 10)).left();
    // The extra 3 pixels make a real mouse move even when days is 0, yet the pointer stays in the
    // same day column.
    mouseDrag(planner, from, from + QPoint(days * dayWidth + 3, 0));
    QCOMPARE(changed.size(), 0);
}

void TstJEXPlanner::timeLineRowsFollowTheResources()
{
    TJEXPlanner planner;
    setUp(planner, TJEXPlannerView::TimeLine, 2);
    const QRect dayArea = planner.dayRect(QDate(2026, 3, 10));
    // The second resource's row lies in the lower half of the strip.
    QVERIFY(planner.itemRects(7).first().top() > dayArea.center().y());
    // Items without resources share one row.
    planner.setItems({{7, at(10, 8), at(10, 10), QStringLiteral("Umzug"), QString(), -1}});
    QVERIFY(planner.itemRects(7).first().top() < planner.dayRect(QDate(2026, 3, 10)).center().y());
    // The time line spans 28 days from Monday 9 March, the week that holds the chosen 10 March.
    QCOMPARE(planner.dayCount(), 28);
    QCOMPARE(planner.firstDay(), QDate(2026, 3, 9));
}

namespace {

// The hint the planner shows where the mouse rests.
QString toolTipAt(TJEXPlanner& planner, const QPoint& point)
{
    // Sends the help event the planner would get when the mouse rests there, then reads the shown
    // text, which is empty when no tip appeared.
    QHelpEvent help(QEvent::ToolTip, point, planner.mapToGlobal(point));
    QApplication::sendEvent(&planner, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void wheelDown(QWidget& widget, const QPoint& point)
{
    // An angle delta of -120 is one wheel notch downward.
    QWheelEvent wheel(QPointF(point), QPointF(widget.mapToGlobal(point)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

// Drags the scroll bar's handle to its lowest place.
void dragHandleToTheEnd(QScrollBar& bar)
{
    // The option mirrors the bar's range, position and steps, so the style returns the handle
    // rectangle the bar itself paints.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_All;
    const QRect handle = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    // Dragging to one handle height below the bar's bottom puts the handle past the end, so the
    // value reaches the maximum.
    mouseDrag(bar, handle.center(), QPoint(handle.center().x(), bar.height() + handle.height()));
}

}  // namespace

// Overlapping bars over 10 to 12 March in a month cell with room for three.
void TstJEXPlanner::monthCellsMarkWhatTheyCannotShow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("hidden");
    QTest::newRow("two") << 2 << 0;
    QTest::newRow("three, the cell full") << 3 << 0;
    QTest::newRow("four") << 4 << 1;
    QTest::newRow("six") << 6 << 3;
}

void TstJEXPlanner::monthCellsMarkWhatTheyCannotShow()
{
    QFETCH(int, count);
    QFETCH(int, hidden);
    TJEXPlanner planner;
    setUp(planner, TJEXPlannerView::Month);
    QList<TJEXPlannerItem> items;
    for (int i = 1; i <= count; ++i)
        items.append({i, at(10, 8 + i), at(12, 17), QStringLiteral("Projekt %1").arg(i), QString(), 1});
    planner.setItems(items);

    QSet<int> drawn;
    for (int key = 1; key <= count; ++key) {
        if (!planner.itemRects(key).isEmpty())
            drawn.insert(key);
    }
    // drawn counts the items with at least one rectangle; with the per-day checks below, the same
    // items must be hidden on all three days.
    QCOMPARE(drawn.size(), count - hidden);
    for (int day = 10; day <= 12; ++day) {
        const QDate date(2026, 3, day);
        const QList<int> notDrawn = planner.hiddenItems(date);
        QCOMPARE(notDrawn.size(), hidden);
        // Each item is drawn or counted in the mark, never lost, never both.
        for (int key : notDrawn)
            QVERIFY(!drawn.contains(key));
        QCOMPARE(planner.overflowRect(date).isEmpty(), hidden == 0);
        if (hidden == 0)
            continue;
        // The mark lies inside its own day cell.
        QVERIFY(planner.dayRect(date).contains(planner.overflowRect(date)));
        // Hovering the mark lists the items not drawn, with their days.
        const QString tip = toolTipAt(planner, planner.overflowRect(date).center());
        // 10, 11 and 12 March 2026 fall on Tuesday, Wednesday and Thursday.
        const QString weekDay = QStringList{QStringLiteral("Di"), QStringLiteral("Mi"), QStringLiteral("Do")}.at(day - 10);
        QVERIFY2(tip.startsWith(QStringLiteral("%1 weitere am %2 %3.03.2026:\n").arg(hidden).arg(weekDay).arg(day)),
                 qPrintable(tip));
        for (int key : notDrawn)
            QVERIFY2(tip.contains(QStringLiteral("Projekt %1 (10.03.2026 - 12.03.2026)").arg(key)), qPrintable(tip));
        // The heading ends in a line break and the item lines are joined by hidden - 1 more, with
        // none after the last.
        QCOMPARE(tip.count(QLatin1Char('\n')), hidden);
    }
    // Days without hidden bars carry no mark.
    QVERIFY(planner.hiddenItems(QDate(2026, 3, 13)).isEmpty());
    QVERIFY(planner.overflowRect(QDate(2026, 3, 13)).isEmpty());
    // Closes the tip so it does not stay open into the next test.
    QToolTip::hideText();
}

// The rows of the time line (one per employee) and the lanes of a crowded
// week grow below the planner: the scroll bar or the wheel brings the last one up.
void TstJEXPlanner::everyRowCanBeScrolledTo_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("wheel");
    QTest::newRow("time line, wheel") << int(TJEXPlannerView::TimeLine) << true;
    QTest::newRow("time line, scroll bar") << int(TJEXPlannerView::TimeLine) << false;
    QTest::newRow("week, wheel") << int(TJEXPlannerView::Week) << true;
    QTest::newRow("week, scroll bar") << int(TJEXPlannerView::Week) << false;
}

void TstJEXPlanner::everyRowCanBeScrolledTo()
{
    QFETCH(int, view);
    QFETCH(bool, wheel);
    const bool timeLine = TJEXPlannerView(view) == TJEXPlannerView::TimeLine;
    // 32 employees with a project each, or 40 projects on one day of the week.
    const int count = timeLine ? 32 : 40;
    TJEXPlanner planner;
    planner.resize(900, 600);
    QList<TJEXPlannerResource> staff;
    QList<TJEXPlannerItem> items;
    for (int i = 1; i <= count; ++i) {
        staff.append({i, QStringLiteral("Mitarbeiter %1").arg(i)});
        // In the week view the items get resource -1, so they stack in lanes on one day instead of
        // in resource rows.
        items.append({i, at(10, 8), at(10, 10), QStringLiteral("Projekt %1").arg(i), QString(), timeLine ? i : -1});
    }
    planner.setResources(staff);
    planner.setView(TJEXPlannerView(view));
    planner.setDate(QDate(2026, 3, 10));
    planner.setItems(items);
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    // The row scroll bar is found by its object name.
    auto* bar = planner.findChild<QScrollBar*>(QStringLiteral("sbPlannerRows"));
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), 0);
    // Every item is laid out; the last one lies below what the planner shows.
    for (int key = 1; key <= count; ++key)
        QCOMPARE(planner.itemRects(key).size(), 1);
    const QRect grid = planner.gridRect();
    // The last item lies below the grid and the first one inside it before any scrolling.
    QVERIFY(planner.itemRects(count).first().top() > grid.bottom());
    QVERIFY(grid.contains(planner.itemRects(1).first()));

    if (wheel) {
        // At most 100 notches, so a wheel that does not scroll ends the loop and the check below
        // fails instead of hanging.
        for (int turn = 0; turn < 100 && bar->value() < bar->maximum(); ++turn)
            wheelDown(planner, grid.center());
    } else {
        dragHandleToTheEnd(*bar);
    }
    QCOMPARE(bar->value(), bar->maximum());
    const QRect last = planner.itemRects(count).first();
    QVERIFY2(grid.contains(last), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(last.x()).arg(last.y()).arg(last.width()).arg(last.height())));
    // After scrolling, the first item lies above the grid.
    QVERIFY(planner.itemRects(1).first().bottom() < grid.top());
    // The last item answers the mouse where it now shows.
    QSignalSpy changed(&planner, &TJEXPlanner::itemChanged);
    const int dayWidth = planner.dayRect(QDate(2026, 3, 11)).left() - planner.dayRect(QDate(2026, 3, 10)).left();
    // Two day widths from the last item's new place move it to 12 March, so hit testing follows
    // the scroll offset.
    mouseDrag(planner, last.center(), last.center() + QPoint(2 * dayWidth, 0));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toInt(), count);
    QCOMPARE(changed.first().at(1).toDateTime(), at(12, 8));
    // A planner that shows all its rows has no scroll bar.
    planner.setItems(items.mid(0, 2));
    planner.setResources(staff.mid(0, 2));
    // With two items and two resources every row fits, so the bar hides.
    QVERIFY(!bar->isVisible());
    QVERIFY(grid.contains(planner.itemRects(2).first()));
}

void TstJEXPlanner::doubleClickReportsTheItem_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("month") << int(TJEXPlannerView::Month) << false;
    QTest::newRow("week, read-only") << int(TJEXPlannerView::Week) << true;
    QTest::newRow("day") << int(TJEXPlannerView::Day) << false;
    QTest::newRow("time line") << int(TJEXPlannerView::TimeLine) << false;
}

void TstJEXPlanner::doubleClickReportsTheItem()
{
    QFETCH(int, view);
    QFETCH(bool, readOnly);
    TJEXPlanner planner;
    setUp(planner, TJEXPlannerView(view));
    planner.setReadOnly(readOnly);
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    QSignalSpy opened(&planner, &TJEXPlanner::itemDoubleClicked);
    QSignalSpy changed(&planner, &TJEXPlanner::itemChanged);
    // Beside the item nothing is reported.
    QTest::mouseDClick(&planner, Qt::LeftButton, {}, planner.dayRect(QDate(2026, 3, 10)).isEmpty()
                                                         ? QPoint(planner.width() - 5, planner.height() - 5)
                                                         : planner.dayRect(QDate(2026, 3, 12)).bottomRight() - QPoint(3, 3));
    QCOMPARE(opened.size(), 0);
    // Double-clicking the item reports its key even when read-only, and never counts as a change.
    QTest::mouseDClick(&planner, Qt::LeftButton, {}, planner.itemRects(7).first().center());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(0).toInt(), 7);
    QCOMPARE(changed.size(), 0);
}

void TstJEXPlanner::columnCaptionsStandApart_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("first");  // the first day's caption
    // Month and week captions keep their form at all three widths; time line captions shorten from
    // 09.03 to 09. to 9 as the width falls.
    for (const int width : {1800, 900, 500}) {
        QTest::addRow("month, %d px", width) << int(TJEXPlannerView::Month) << width << QStringLiteral("Mo");
        QTest::addRow("week, %d px", width) << int(TJEXPlannerView::Week) << width << QStringLiteral("Mo 09.03");
    }
    QTest::newRow("time line, 1800 px") << int(TJEXPlannerView::TimeLine) << 1800 << QStringLiteral("09.03");
    QTest::newRow("time line, 900 px") << int(TJEXPlannerView::TimeLine) << 900 << QStringLiteral("09.");
    QTest::newRow("time line, 500 px") << int(TJEXPlannerView::TimeLine) << 500 << QStringLiteral("9");
}

// Over narrow columns the captions take a short form: they never run into each other.
void TstJEXPlanner::columnCaptionsStandApart()
{
    QFETCH(int, view);
    QFETCH(int, width);
    QFETCH(QString, first);
    TJEXPlanner planner;
    setUp(planner, TJEXPlannerView(view));
    planner.resize(width, 600);
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    const QList<QRect> rects = planner.columnCaptionRects();
    QVERIFY(!rects.isEmpty());
    QCOMPARE(planner.columnCaptions().first(), first);
    // Each caption's rectangle must end before the next one begins, so no two captions share a
    // pixel.
    for (int i = 0; i + 1 < rects.size(); ++i)
        QVERIFY2(rects.at(i).right() < rects.at(i + 1).left(), qPrintable(planner.columnCaptions().join(' ')));
}

QTEST_MAIN(TstJEXPlanner)
#include "tst_JEXPlanner.moc"
