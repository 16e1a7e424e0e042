#include "MouseDrag.h"

#include "GUX/TJEXPlanner.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXWallClock.h"

#include <QSignalSpy>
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

private:
    void setUp(TJEXPlanner& planner, TJEXPlannerView view, int resource = 1);
};

namespace {

QDateTime at(int day, int hour, int minute = 0)
{
    return TJEXWallClock::fromFields(QDate(2026, 3, day), QTime(hour, minute));
}

}  // namespace

void TstJEXPlanner::init()
{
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
    planner.setItems({{7, at(10, 8), at(10, 10), QStringLiteral("Umzug"), QString(), resource}});
}

void TstJEXPlanner::dragReportsNewTimes_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("resize");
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
    QCOMPARE(pieces.size(), 1);
    const QRect item = pieces.first();
    QPoint from;
    QPoint step;
    if (TJEXPlannerView(view) == TJEXPlannerView::Day) {
        // Two hours are four half-hour slots.
        const double slot = (item.height() + 1) / 4.0;
        from = resize ? QPoint(item.center().x(), item.bottom() - 1) : QPoint(item.center().x(), item.top() + int(slot / 2));
        step = QPoint(0, int(slot * steps));
    } else {
        from = resize ? QPoint(item.right() - 1, item.center().y()) : item.center();
        step = QPoint((planner.dayRect(QDate(2026, 3, 11)).left() - planner.dayRect(QDate(2026, 3, 10)).left()) * steps, 0);
    }
    mouseDrag(planner, from, from + step);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toInt(), 7);
    QCOMPARE(changed.first().at(1).toDateTime(), start);
    QCOMPARE(changed.first().at(2).toDateTime(), end);
    // The planner keeps its items until the owner hands over new ones.
    QCOMPARE(planner.items().first().start, at(10, 8));
    QCOMPARE(planner.itemRects(7), pieces);
}

void TstJEXPlanner::nothingReported_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("days");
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
    QCOMPARE(planner.dayCount(), 28);
    QCOMPARE(planner.firstDay(), QDate(2026, 3, 9));
}

QTEST_MAIN(TstJEXPlanner)
#include "tst_JEXPlanner.moc"
