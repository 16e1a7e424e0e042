/*
 * Drives the signed-in main window against a demo database to check the calendar page. The checks
 * cover which projects become planner items, how the four view buttons and the ◀/▶ navigation set
 * view and title, and what a drag or double click on an item does. Each test inserts projects
 * through the second connection m_other, signs in and opens the calendar. It then reads back the
 * planner's state and, through m_other, the stored rows, so the database is checked apart from the
 * window. init empties the project tables and pins the clock to Monday 9:00; cleanup releases
 * locks and restores the rights row, so each test starts from the same state.
 */
#include "DemoClientTest.h"
#include "MouseDrag.h"
#include "SignedInWindow.h"
#include "WindowDriver.h"

#include "GUX/TGUXButton.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXToolbutton.h"
#include "GUX/TJEXPlanner.h"
#include "data/TDM1.h"
#include "platform/ProgramSettings.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXWallClock.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/calendar/TJEXCalendarController.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/frame/TfrmProject.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

// The calendar page of the main window: which projects the planner shows,
// the four view buttons, and dragging an item through the project's edit
// hook (change check, record lock, save) on the real database.
class TstCalendar : public DemoClientTest {
    Q_OBJECT

private slots:
    // QtTest runs initTestCase once, then init and cleanup around every other slot, and each _data
    // slot supplies the rows for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void calendarButtonFollowsTheSetting_data();
    void calendarButtonFollowsTheSetting();
    void itemsOnlyForListedRowsWithBothDates_data();
    void itemsOnlyForListedRowsWithBothDates();
    void viewButtons_data();
    void viewButtons();
    void pageChangeShowsTheMonthAgain();
    void timeLineKeepsThePreviousItems();
    void dragWritesThePlannedDates_data();
    void dragWritesThePlannedDates();
    void foreignLockSnapsBack();
    void changedMeanwhileShowsTheServersDates();
    void withoutEditRightNothingMoves();
    void moveRefusedWithoutRightOrInTheArchive_data();
    void moveRefusedWithoutRightOrInTheArchive();
    void titleNamesThePeriod_data();
    void titleNamesThePeriod();
    void doubleClickOpensTheProject_data();
    void doubleClickOpensTheProject();

private:
    std::unique_ptr<TfrmProject> signIn();
    void showCalendar(TfrmProject& window);
    int newProject(const QString& name, const QVariant& start, const QVariant& end, int status = 0,
                   bool deleted = false);
    QList<int> itemKeys(const TfrmProject& window) const;
    static QPoint shifted(const TJEXPlanner& planner, const QPoint& from, int days);
    QVariant field(int id, const QString& column);
    bool lockIsFree(int id);

};

namespace {

// Every date in these tests falls in March 2026, so a day and an hour are enough: at(10, 8) is 10
// March at 8:00.
QDateTime at(int day, int hour)
{
    return TJEXWallClock::fromFields(QDate(2026, 3, day), QTime(hour, 0));
}

}  // namespace

void TstCalendar::initTestCase()
{
    // German titles and dates are compared as text, so the default locale is fixed here;
    // titleNamesThePeriod switches it away and back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A failure here stops the whole run, since every test needs the demo client.
    QVERIFY(setUpDemoClient(QStringLiteral("calendar")));
}

void TstCalendar::init()
{
    QVERIFY(openDataModule());
    // Projects left by an earlier test would otherwise add planner items and break the single-item
    // checks and the MAX(ZP_ID) lookup in newProject.
    emptyTables({"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_PROJEKT"});
    // A Monday: the month view of March 2026 starts on 23 February.
    TJEXClock::setNow(at(2, 9));
    // With the setting on, the calendar button is shown; calendarButtonFollowsTheSetting overrides
    // this per row.
    ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), true);
}

void TstCalendar::cleanup()
{
    closeDataModule();
    // Releases the named locks the m_other session still holds, such as the one
    // foreignLockSnapsBack takes.
    SqlQuery::scalar(m_other, QStringLiteral("SELECT RELEASE_ALL_LOCKS()"));
    // The rights row outlives a test, so the value that the rows of
    // moveRefusedWithoutRightOrInTheArchive call "with the edit right" is written back after every
    // test.
    SqlQuery::execute(m_other, QStringLiteral("UPDATE BENUTZERRECHTE SET RECHTE=65535 WHERE MODUL_ID=12010"));
    // Undoes the pinned time from init or titleNamesThePeriod so it cannot carry into the next
    // test.
    TJEXClock::reset();
}

std::unique_ptr<TfrmProject> TstCalendar::signIn()
{
    // Every test signs in afresh and owns the window through the unique_ptr; each test closes it
    // at its end.
    return showSignedInAsDemo(*m_dm, *m_ui);
}

void TstCalendar::showCalendar(TfrmProject& window)
{
    // Checks both the page switch and that the planner widget is visible before a test reads its
    // items or rectangles.
    QVERIFY(win::click(&window, "btnCalendar"));
    QCOMPARE(win::currentPage(&window), QStringLiteral("pCalendar"));
    QVERIFY(window.findChild<TJEXPlanner*>(QStringLiteral("Planner"))->isVisible());
}

int TstCalendar::newProject(const QString& name, const QVariant& start, const QVariant& end, int status, bool deleted)
{
    // :N fills both NAME and PROJEKTNUMMER. A null QVariant for start or end stores NULL, which is
    // how the rows without planned dates are made. MA_ID 1 makes employee 1 the owner.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, STATUS, DEL_FLAG, PLAN_START, "
                                     "PLAN_ENDE) VALUES (1, :N, :N, :S, :D, :B, :E)"),
                      {{QStringLiteral("N"), name},
                       {QStringLiteral("S"), status},
                       {QStringLiteral("D"), deleted},
                       {QStringLiteral("B"), start},
                       {QStringLiteral("E"), end}});
    // The new row is taken to be the one with the highest ZP_ID.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
}

QList<int> TstCalendar::itemKeys(const TfrmProject& window) const
{
    QList<int> keys;
    for (const TJEXPlannerItem& item : window.findChild<TJEXPlanner*>(QStringLiteral("Planner"))->items())
        keys.append(item.key);
    // Sorted so a comparison does not depend on the order in which the planner lists its items.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The same place in the day `days` after the one under `from` (a row up or down in the month view).
QPoint TstCalendar::shifted(const TJEXPlanner& planner, const QPoint& from, int days)
{
    // Scans each day the planner shows, from firstDay over dayCount days, for the cell under from,
    // then adds the offset between that cell and the cell `days` later. In the month view, with
    // seven cells per row, days = 7 gives the same spot one row lower and days = 2 two cells to
    // the right.
    for (int i = 0; i < planner.dayCount(); ++i) {
        const QDate day = planner.firstDay().addDays(i);
        if (planner.dayRect(day).contains(from))
            return from + planner.dayRect(day.addDays(days)).topLeft() - planner.dayRect(day).topLeft();
    }
    // A point outside every day cell is returned unchanged, so the drag ends where it began.
    return from;
}

QVariant TstCalendar::field(int id, const QString& column)
{
    // The column name is pasted into the SQL with arg; only the fixed names used by these tests
    // are passed.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT %1 FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID").arg(column),
                            {{QStringLiteral("ID"), id}});
}

bool TstCalendar::lockIsFree(int id)
{
    // IS_FREE_LOCK yields 1 when no session holds the named lock. The name comes from
    // m_dm->LockName with the same module id as the rights row, the same name that
    // foreignLockSnapsBack locks to block the window's edit.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT IS_FREE_LOCK(:N)"),
                            {{QStringLiteral("N"), m_dm->LockName(12010, id)}})
               .toInt()
           == 1;
}

void TstCalendar::calendarButtonFollowsTheSetting_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<bool>("visible");
    // For "not set", the key is removed outright rather than stored as an invalid value.
    QTest::newRow("not set") << QVariant() << false;
    QTest::newRow("off") << QVariant(false) << false;
    QTest::newRow("on") << QVariant(true) << true;
}

void TstCalendar::calendarButtonFollowsTheSetting()
{
    QFETCH(QVariant, setting);
    QFETCH(bool, visible);
    // init has already stored true, so the "not set" row must remove the key from QSettings to
    // reach the state of a missing setting.
    if (setting.isValid())
        ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), setting);
    else
        QSettings(QStringLiteral("Orbeka"), QStringLiteral("Tempalo")).remove(QStringLiteral("Workspace/ShowCalendar"));
    auto window = signIn();
    QCOMPARE(win::child(window.get(), "btnCalendar")->isVisible(), visible);
    window->close();
}

void TstCalendar::itemsOnlyForListedRowsWithBothDates_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("shown");
    const QVariant start = at(10, 8);
    const QVariant end = at(12, 17);
    const QVariant none;
    // Filter 99 selects all projects; 0 and 1 select by status. The two rows missing a date are
    // still listed in the grid but give no planner item, which separates the list from the
    // calendar.
    QTest::newRow("both dates") << start << end << 0 << false << 99 << QString() << true;
    QTest::newRow("no planned start") << none << end << 0 << false << 99 << QString() << false;
    QTest::newRow("no planned end") << start << none << 0 << false << 99 << QString() << false;
    QTest::newRow("filtered out by status") << start << end << 1 << false << 0 << QString() << false;
    QTest::newRow("status of the filter") << start << end << 1 << false << 1 << QString() << true;
    QTest::newRow("search matches") << start << end << 0 << false << 99 << QStringLiteral("Kalender") << true;
    QTest::newRow("search misses") << start << end << 0 << false << 99 << QStringLiteral("Umzug") << false;
    QTest::newRow("deleted, not listed") << start << end << 0 << true << 99 << QString() << false;
}

void TstCalendar::itemsOnlyForListedRowsWithBothDates()
{
    QFETCH(QVariant, start);
    QFETCH(QVariant, end);
    QFETCH(int, status);
    QFETCH(bool, deleted);
    QFETCH(int, filter);
    QFETCH(QString, search);
    QFETCH(bool, shown);
    const int id = newProject(QStringLiteral("Kalenderprojekt"), start, end, status, deleted);
    auto window = signIn();
    // The user chooses the filter and types the search; the list follows.
    const char* filterItem = filter == 99 ? "miAllProjects" : filter == 0 ? "miActiveProjects" : "miPausProjects";
    QVERIFY(win::choose(window.get(), filterItem));
    auto* searchField = win::child<QLineEdit>(window.get(), "edSuche");
    QVERIFY(searchField);
    QTest::keyClicks(searchField, search);
    // Expected grid rows, derived from the row rather than from `shown`. For "no planned start",
    // listed is true and the grid has one row, yet `shown` is false and the planner stays empty.
    const bool listed = !deleted && (filter == 99 || filter == status)
        && (search.isEmpty() || QStringLiteral("Kalenderprojekt").contains(search));
    // QTRY_COMPARE polls until the grid reflects the typed search or the timeout passes.
    QTRY_COMPARE(win::gridRows(window.get(), "grdProjects"), listed ? 1 : 0);
    showCalendar(*window);
    QCOMPARE(itemKeys(*window), shown ? QList<int>{id} : QList<int>{});
    if (shown) {
        const TJEXPlannerItem item = window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->items().first();
        QCOMPARE(item.start, start.toDateTime());
        QCOMPARE(item.end, end.toDateTime());
        QCOMPARE(item.subject, QStringLiteral("Kalenderprojekt"));
        // A non-empty itemRects means the bar is laid out in the visible month: 10 to 12 March
        // lies inside the month view that starts on 23 February.
        QVERIFY(!window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->itemRects(id).isEmpty());
    }
    window->close();
}

void TstCalendar::viewButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("view");
    // Today is Monday, 2 March 2026.
    QTest::newRow("month") << QStringLiteral("btnMonthPlanner") << QStringLiteral("<b>Monatsübersicht</b> März 2026")
                           << int(TJEXPlannerView::Month);
    // Week 10 runs Monday to Sunday, 2 to 8 March.
    QTest::newRow("week") << QStringLiteral("btnWeekPlanner")
                          << QStringLiteral("<b>Wochenübersicht</b> KW 10 – 02.03.–08.03.2026")
                          << int(TJEXPlannerView::Week);
    QTest::newRow("day") << QStringLiteral("btnDayPlanner") << QStringLiteral("<b>Tagesübersicht</b> Montag, 02.03.2026")
                         << int(TJEXPlannerView::Day);
    // The time line spans four weeks from today's week: 02.03 plus 27 days is 29.03, weeks 10 to
    // 13.
    QTest::newRow("time line") << QStringLiteral("btnPlanner")
                               << QStringLiteral("<b>Planungsübersicht</b> KW 10 bis 13 – 02.03.–29.03.2026")
                               << int(TJEXPlannerView::TimeLine);
}

void TstCalendar::viewButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(int, view);
    auto window = signIn();
    showCalendar(*window);
    // Another view first, so each row sees its button take over.
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnDayPlanner")), Qt::LeftButton);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(button), Qt::LeftButton);
    QCOMPARE(window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->title(), title);
    QCOMPARE(int(window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->view()), view);
    // Every one of the four views stays on the pMonth page of CalendarPager; only the planner's
    // view changes.
    QCOMPARE(window->findChild<TGUXPageControl*>(QStringLiteral("CalendarPager"))->currentWidget(), window->findChild<QWidget*>(QStringLiteral("pMonth")));
    // Exactly the clicked button is down and the other three are up.
    for (TGUXToolbutton* each :
         {window->findChild<TGUXToolbutton*>(QStringLiteral("btnMonthPlanner")), window->findChild<TGUXToolbutton*>(QStringLiteral("btnWeekPlanner")), window->findChild<TGUXToolbutton*>(QStringLiteral("btnDayPlanner")), window->findChild<TGUXToolbutton*>(QStringLiteral("btnPlanner"))})
        QCOMPARE(each->Down(), each->objectName() == button);
    window->close();
}

void TstCalendar::pageChangeShowsTheMonthAgain()
{
    auto window = signIn();
    showCalendar(*window);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnWeekPlanner")), Qt::LeftButton);
    // Leaving the calendar for the project list and coming back resets the view to the month,
    // although the week was chosen before.
    QVERIFY(win::click(window.get(), "btnProjectList"));
    showCalendar(*window);
    QCOMPARE(window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->view(), TJEXPlannerView::Month);
    QVERIFY(window->findChild<TGUXToolbutton*>(QStringLiteral("btnMonthPlanner"))->Down());
    QVERIFY(!window->findChild<TGUXToolbutton*>(QStringLiteral("btnWeekPlanner"))->Down());
    // The staff are the resources: one per listed employee.
    QCOMPARE(window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->resources().size(),
             SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM MITARBEITER")).toInt());
    window->close();
}

void TstCalendar::timeLineKeepsThePreviousItems()
{
    const int id = newProject(QStringLiteral("Zeitleiste"), at(10, 8), at(12, 17));
    auto window = signIn();
    showCalendar(*window);
    // The week shows every project on one row; the month and day views by owner.
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnWeekPlanner")), Qt::LeftButton);
    const QList<TJEXPlannerItem> week = window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->items();
    QCOMPARE(week.size(), 1);
    // Resource -1 puts the item on the one shared row of the week view.
    QCOMPARE(week.first().resource, -1);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnPlanner")), Qt::LeftButton);
    // Switching to the time line takes over the previous view's items unchanged, resource
    // included.
    QCOMPARE(window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->items(), week);

    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnDayPlanner")), Qt::LeftButton);
    const QList<TJEXPlannerItem> day = window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->items();
    // In the day view, the resource is the owner, 1, the MA_ID that newProject writes.
    QCOMPARE(day.first().resource, 1);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnPlanner")), Qt::LeftButton);
    // The time line again keeps what the day view had, this time with resource 1.
    QCOMPARE(window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->items(), day);
    QCOMPARE(window->findChild<TJEXPlanner*>(QStringLiteral("Planner"))->items().first().key, id);
    window->close();
}

void TstCalendar::dragWritesThePlannedDates_data()
{
    QTest::addColumn<bool>("resize");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    // A move keeps the duration: 10 March 8:00 to 12 March 17:00 plus 2 days gives 12 8:00 to 14
    // 17:00, and minus 7 gives 3 to 5.
    QTest::newRow("moved two days on") << false << 2 << at(12, 8) << at(14, 17);
    QTest::newRow("moved a week back") << false << -7 << at(3, 8) << at(5, 17);
    // A resize changes only the end: 12 + 3 gives 15 at 17:00. With -5 the end would fall on 7
    // March, before the 10 March 8:00 start, so the expected end equals the start.
    QTest::newRow("end three days later") << true << 3 << at(10, 8) << at(15, 17);
    QTest::newRow("end never before the start") << true << -5 << at(10, 8) << at(10, 8);
}

void TstCalendar::dragWritesThePlannedDates()
{
    QFETCH(bool, resize);
    QFETCH(int, days);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    const int id = newProject(QStringLiteral("Umzug"), at(10, 8), at(12, 17));
    auto window = signIn();
    showCalendar(*window);
    TJEXPlanner& planner = *window->findChild<TJEXPlanner*>(QStringLiteral("Planner"));
    const QList<QRect> pieces = planner.itemRects(id);
    QCOMPARE(pieces.size(), 1);
    // A grab one pixel inside the right edge of the single bar starts a resize; a grab at the
    // center moves the bar.
    const QPoint from = resize ? QPoint(pieces.first().right() - 1, pieces.first().center().y()) : pieces.first().center();
    mouseDrag(planner, from, shifted(planner, from, days));

    // Read through m_other, so the value is what was committed, not what the window holds.
    QCOMPARE(field(id, QStringLiteral("PLAN_START")).toDateTime(), start);
    QCOMPARE(field(id, QStringLiteral("PLAN_ENDE")).toDateTime(), end);
    // Saved through the project's edit hook, which also lets the lock go.
    QCOMPARE(field(id, QStringLiteral("GEAENDERT_VON")).toString(), QStringLiteral("Dora Demo"));
    QVERIFY(lockIsFree(id));
    QVERIFY(!win::child(window.get(), "btnSave")->isEnabled());  // the project is not left in edit
    // A successful drag shows no message.
    QCOMPARE(m_script.count(), 0);
    // The planner shows the saved dates without a reload.
    QCOMPARE(planner.items().first().start, start);
    QCOMPARE(planner.items().first().end, end);

    // The project page shows the new dates.
    QVERIFY(win::click(window.get(), "btnProjectDetails"));
    // The dragged project is current, so the details page shows its dates.
    QCOMPARE(window->CurrentProjectId(), id);
    QCOMPARE(win::child<QDateTimeEdit>(window.get(), "dtPlanStart")->date(), start.date());
    QCOMPARE(win::child<QDateTimeEdit>(window.get(), "dtPlanEnd")->date(), end.date());
    window->close();
}

void TstCalendar::foreignLockSnapsBack()
{
    const int id = newProject(QStringLiteral("Gesperrt"), at(10, 8), at(12, 17));
    auto window = signIn();
    showCalendar(*window);
    TJEXPlanner& planner = *window->findChild<TJEXPlanner*>(QStringLiteral("Planner"));
    const QList<TJEXPlannerItem> before = planner.items();
    const QList<QRect> piecesBefore = planner.itemRects(id);
    // The other connection takes the lock with a zero timeout and must get it (1), so the window's
    // edit hook then finds it held.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT GET_LOCK(:N, 0)"),
                              {{QStringLiteral("N"), m_dm->LockName(12010, id)}})
                 .toInt(),
             1);
    const QPoint from = piecesBefore.first().center();
    mouseDrag(planner, from, shifted(planner, from, 2));

    // Exactly one message appears, the refusal for a project in someone else's edit.
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Editieren nicht möglich. Ein anderer Nutzer bearbeitet das Projekt!"));
    // The bar snaps back: both the items and their rectangles equal those before the drag.
    QCOMPARE(planner.items(), before);
    QCOMPARE(planner.itemRects(id), piecesBefore);
    QCOMPARE(field(id, QStringLiteral("PLAN_START")).toDateTime(), at(10, 8));
    QCOMPARE(field(id, QStringLiteral("PLAN_ENDE")).toDateTime(), at(12, 17));
    // GEAENDERT_VON stays NULL, as newProject left it, which shows that nothing was saved.
    QVERIFY(field(id, QStringLiteral("GEAENDERT_VON")).isNull());
    QVERIFY(!win::child(window.get(), "btnSave")->isEnabled());  // the project is not left in edit
    // Released here so lockIsFree can confirm it; cleanup would also release it.
    SqlQuery::scalar(m_other, QStringLiteral("SELECT RELEASE_ALL_LOCKS()"));
    QVERIFY(lockIsFree(id));
    window->close();
}

void TstCalendar::changedMeanwhileShowsTheServersDates()
{
    const int id = newProject(QStringLiteral("Geändert"), at(10, 8), at(12, 17));
    auto window = signIn();
    showCalendar(*window);
    TJEXPlanner& planner = *window->findChild<TJEXPlanner*>(QStringLiteral("Planner"));
    // The change comes after the window has loaded, so the planner still shows 10 to 12 March when
    // the drag starts.
    SqlQuery::execute(m_other, QStringLiteral("UPDATE ZEITEN_PROJEKT SET PLAN_START=:B, PLAN_ENDE=:E WHERE ZP_ID=:ID"),
                      {{QStringLiteral("B"), at(17, 8)}, {QStringLiteral("E"), at(18, 17)}, {QStringLiteral("ID"), id}});
    // Drags the bar at its old place by one day, which would give 11 to 13 March.
    const QPoint from = planner.itemRects(id).first().center();
    mouseDrag(planner, from, shifted(planner, from, 1));

    // The change check reloads instead of writing: the planner shows what the other user saved.
    QCOMPARE(field(id, QStringLiteral("PLAN_START")).toDateTime(), at(17, 8));
    QCOMPARE(planner.items().first().start, at(17, 8));
    QCOMPARE(planner.items().first().end, at(18, 17));
    QVERIFY(lockIsFree(id));
    window->close();
}

void TstCalendar::withoutEditRightNothingMoves()
{
    // Set before sign-in so the reduced rights are the ones in force for this window; cleanup
    // restores them.
    SqlQuery::execute(m_other, QStringLiteral("UPDATE BENUTZERRECHTE SET RECHTE=1 WHERE MODUL_ID=12010"));
    const int id = newProject(QStringLiteral("Nur lesen"), at(10, 8), at(12, 17));
    auto window = signIn();
    showCalendar(*window);
    TJEXPlanner& planner = *window->findChild<TJEXPlanner*>(QStringLiteral("Planner"));
    // With only the read right the planner itself is read-only, so the drag does not reach the
    // controller.
    QVERIFY(planner.isReadOnly());
    const QPoint from = planner.itemRects(id).first().center();
    mouseDrag(planner, from, shifted(planner, from, 2));
    QCOMPARE(field(id, QStringLiteral("PLAN_START")).toDateTime(), at(10, 8));
    QVERIFY(lockIsFree(id));
    // The refusal is silent: no message either.
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// The controller itself refuses, whatever planner hands it a move.
void TstCalendar::moveRefusedWithoutRightOrInTheArchive_data()
{
    QTest::addColumn<int>("rights");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("moves");
    // Only an active project together with the edit right may move; each other row takes away one
    // of the two.
    QTest::newRow("active, with the edit right") << 65535 << 0 << true;
    QTest::newRow("active, read right only") << 1 << 0 << false;
    QTest::newRow("interrupted") << 65535 << 1 << false;
    QTest::newRow("to bill") << 65535 << 2 << false;
    QTest::newRow("closed") << 65535 << 3 << false;
}

void TstCalendar::moveRefusedWithoutRightOrInTheArchive()
{
    QFETCH(int, rights);
    QFETCH(int, status);
    QFETCH(bool, moves);
    SqlQuery::execute(m_other, QStringLiteral("UPDATE BENUTZERRECHTE SET RECHTE=:R WHERE MODUL_ID=12010"),
                      {{QStringLiteral("R"), rights}});
    const int id = newProject(QStringLiteral("Verschieben"), at(10, 8), at(12, 17), status);
    auto window = signIn();
    // Builds the controllers directly on m_dm: the project query runs and is placed on the new
    // project, and the record for that row feeds the calendar controller.
    TJEXProjectController list(*m_dm);
    list.UpdateProjectQuery();
    QVERIFY(list.Locate(id));
    TJEXProjectRecord record(*m_dm, list);
    TJEXCalendarController calendar(*m_dm, record.Row(), record);
    // Only a project that may be moved is offered for dragging.
    const QList<TJEXPlannerItem> items = calendar.Items();
    QCOMPARE(items.size(), 1);
    // An item is fixed for any non-zero status, whatever the rights. With rights 1 and status 0 it
    // is not fixed, yet MoveItem still refuses.
    QCOMPARE(items.first().fixed, status != 0);

    // MoveItem reports whether it wrote; the stored dates below must match that answer.
    QCOMPARE(calendar.MoveItem(id, at(17, 8), at(19, 17)), moves);
    QCOMPARE(field(id, QStringLiteral("PLAN_START")).toDateTime(), moves ? at(17, 8) : at(10, 8));
    QCOMPARE(field(id, QStringLiteral("PLAN_ENDE")).toDateTime(), moves ? at(19, 17) : at(12, 17));
    // The lock is free afterwards whether or not the move was written.
    QVERIFY(lockIsFree(id));
    QCOMPARE(m_script.count(), 0);
    window->close();
}

namespace {

// The title as the planner shows it.
QString shownTitle(const TJEXPlanner& planner)
{
    // Converts the HTML title to plain text, so the <b> tags fall away and the rows can hold plain
    // titles.
    QTextDocument document;
    document.setHtml(planner.title());
    return document.toPlainText();
}

}  // namespace

// The title names the month, the week or the day shown, in German even on an
// English system, and follows the planner's ◀/▶.
void TstCalendar::titleNamesThePeriod_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("pages");  // ▶ clicks, ◀ when negative
    QTest::addColumn<QString>("title");
    const QDate march(2026, 3, 2);
    const QDate december(2026, 12, 14);
    const QDate newYearsEve(2026, 12, 31);
    QTest::newRow("month") << december << QStringLiteral("btnMonthPlanner") << 0
                           << QStringLiteral("Monatsübersicht Dezember 2026");
    // Two ▶ clicks from March give May.
    QTest::newRow("month, two on") << march << QStringLiteral("btnMonthPlanner") << 2
                                   << QStringLiteral("Monatsübersicht Mai 2026");
    QTest::newRow("month, into the new year") << december << QStringLiteral("btnMonthPlanner") << 1
                                              << QStringLiteral("Monatsübersicht Januar 2027");
    QTest::newRow("week") << december << QStringLiteral("btnWeekPlanner") << 0
                          << QStringLiteral("Wochenübersicht KW 51 – 14.12.–20.12.2026");
    // 31 December 2026 falls in week 53, which runs 28.12.2026 to 03.01.2027, so both dates carry
    // a year; one ▶ gives week 1 from 04.01.
    QTest::newRow("week over the new year") << newYearsEve << QStringLiteral("btnWeekPlanner") << 0
                                            << QStringLiteral("Wochenübersicht KW 53 – 28.12.2026–03.01.2027");
    QTest::newRow("week, one on") << newYearsEve << QStringLiteral("btnWeekPlanner") << 1
                                  << QStringLiteral("Wochenübersicht KW 1 – 04.01.–10.01.2027");
    QTest::newRow("day") << december << QStringLiteral("btnDayPlanner") << 0
                         << QStringLiteral("Tagesübersicht Montag, 14.12.2026");
    // One ◀ from Monday 14 December gives Sunday the 13th.
    QTest::newRow("day, one back") << december << QStringLiteral("btnDayPlanner") << -1
                                   << QStringLiteral("Tagesübersicht Sonntag, 13.12.2026");
    // Four weeks from 14.12.2026 end on 10.01.2027, after weeks 51, 52 and 53 and then week 1.
    QTest::newRow("time line") << december << QStringLiteral("btnPlanner") << 0
                               << QStringLiteral("Planungsübersicht KW 51 bis 1 – 14.12.2026–10.01.2027");
}

void TstCalendar::titleNamesThePeriod()
{
    QFETCH(QDate, today);
    QFETCH(QString, button);
    QFETCH(int, pages);
    QFETCH(QString, title);
    // English for this test only; the rows still expect German titles.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Each row pins its own today at 9:00.
    TJEXClock::setNow(TJEXWallClock::fromFields(today, QTime(9, 0)));
    auto window = signIn();
    QVERIFY(win::click(window.get(), "btnCalendar"));
    TJEXPlanner& planner = *window->findChild<TJEXPlanner*>(QStringLiteral("Planner"));
    QVERIFY(planner.isVisible());
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(button), Qt::LeftButton);
    // The sign of pages picks ◀ or ▶, and its absolute value the number of clicks.
    auto* page = planner.findChild<QToolButton*>(pages < 0 ? QStringLiteral("btnPlannerPrevious")
                                                           : QStringLiteral("btnPlannerNext"));
    for (int i = 0; i < std::abs(pages); ++i)
        QTest::mouseClick(page, Qt::LeftButton);
    QCOMPARE(shownTitle(planner), title);
    // "Heute" brings today's period back.
    QTest::mouseClick(planner.findChild<QToolButton*>(QStringLiteral("btnPlannerToday")), Qt::LeftButton);
    // "Heute" puts the planner's date back on today, whatever paging came before.
    QCOMPARE(planner.date(), today);
    // Only without paging is the row's title the one for today, so only then can it be compared
    // again.
    if (pages == 0)
        QCOMPARE(shownTitle(planner), title);
    // Puts back the German default from initTestCase.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    window->close();
}

// A double click on a project's bar makes it the current project and shows its page.
void TstCalendar::doubleClickOpensTheProject_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("month") << QStringLiteral("btnMonthPlanner");
    QTest::newRow("week") << QStringLiteral("btnWeekPlanner");
    QTest::newRow("day") << QStringLiteral("btnDayPlanner");
    QTest::newRow("time line") << QStringLiteral("btnPlanner");
}

void TstCalendar::doubleClickOpensTheProject()
{
    QFETCH(QString, button);
    // Both planned for today (2 March), so every view shows them.
    const int first = newProject(QStringLiteral("Erstes Projekt"), at(2, 8), at(3, 17));
    const int second = newProject(QStringLiteral("Zweites Projekt"), at(2, 10), at(4, 12));
    auto window = signIn();
    QVERIFY(win::click(window.get(), "btnCalendar"));
    QCOMPARE(win::currentPage(window.get()), QStringLiteral("pCalendar"));
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(button), Qt::LeftButton);
    TJEXPlanner& planner = *window->findChild<TJEXPlanner*>(QStringLiteral("Planner"));
    // The one that is not current yet.
    const int target = window->CurrentProjectId() == first ? second : first;
    const QString name = target == first ? QStringLiteral("Erstes Projekt") : QStringLiteral("Zweites Projekt");
    // Exactly one bar, so the click lands on a single piece of the project.
    QCOMPARE(planner.itemRects(target).size(), 1);
    QTest::mouseDClick(&planner, Qt::LeftButton, {}, planner.itemRects(target).first().center());

    QCOMPARE(win::currentPage(window.get()), QStringLiteral("pProjectDetails"));
    QCOMPARE(window->CurrentProjectId(), target);
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("edDescription"))->text(), name);
    // The details page shows the start that newProject wrote for the target: 8:00 for the first
    // project, 10:00 for the second.
    QCOMPARE(win::child<QDateTimeEdit>(window.get(), "dtPlanStart")->date(), (target == first ? at(2, 8) : at(2, 10)).date());
    QCOMPARE(m_script.count(), 0);
    // Nothing was moved by the clicks.
    QCOMPARE(field(target, QStringLiteral("PLAN_START")).toDateTime(), target == first ? at(2, 8) : at(2, 10));
    window->close();
}

// QTEST_MAIN creates the application object and runs the slots of TstCalendar.
QTEST_MAIN(TstCalendar)
#include "tst_calendar.moc"
