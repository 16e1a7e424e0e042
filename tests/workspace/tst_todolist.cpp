/*
 * Drives a task-list controller built on a signed-in session against a real database, while a
 * second connection, m_other, writes fixture rows and reads results as another session would.
 * initTestCase builds one boundary project that the view tests only read. Tests that write make a
 * project of their own, so the boundary rows stay as inserted. Each test function starts with the
 * clock fixed at Now and the scripted presenter emptied, so m_script.count() counts only that
 * run's messages. Most tests open the list through open(), read it back with subjects() and check
 * the database with count().
 */
#include "BoundaryDueTasks.h"
#include "SignedInSessionTest.h"

#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "data/TJEXDataChanges.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/todos/TTodoListChangeAnswer.h"
#include "workspace/todos/core/TTodoDuePeriod.h"
#include "workspace/todos/core/TTodoListController.h"

#include <QtTest>

// The task list of a project: its twelve views (one builder for list and
// check), the due periods, the check for changes of other sessions and
// deleting with the task's stamps, against the private MariaDB.
class TstTodoList : public SignedInSessionTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void builder_data();
    void builder();
    void dueStateList();
    void periodBounds_data();
    void periodBounds();
    void statusAndHint_data();
    void statusAndHint();
    void viewsListTheBoundaryTasks_data();
    void viewsListTheBoundaryTasks();
    void sortByStatusPicture();
    void changesOfOtherSessions_data();
    void changesOfOtherSessions();
    void deleteSoftlyOrForGood_data();
    void deleteSoftlyOrForGood();
    void failedDeleteChangesNothing_data();
    void failedDeleteChangesNothing();
    void buttonRules_data();
    void buttonRules();

private:
    int newProject(const QString& name);
    int addTodo(int project, const QString& subject, int status, const QString& due, int deleted = 0);
    void addStamp(int project, int todo, int billed);
    // Runs the query through m_other and takes its single value as an int, so a check reads the
    // database rather than the controller's dataset.
    int count(const QString& sql) { return SqlQuery::scalar(m_other, sql).toInt(); }
    void open(int project, int view, bool hideFinished = false, bool showDeleted = false);
    // The change check as the list page answers it: the message shown, true when out of date.
    bool todosChanged(int project, int todo);
    QStringList subjects();

    // Created once in initTestCase on the session's data module and shared by every test function,
    // so each test sets project and options itself before reading rows.
    std::unique_ptr<TTodoListController> m_list;
    // ZP_ID of the project holding the boundary tasks; tests only read its rows, which
    // builder_data's expected lists rely on.
    int m_boundary = 0;
};

// Wednesday 10 June 2026, 10:00.
const QDateTime Now = QDateTime(QDate(2026, 6, 10), QTime(10, 0), Qt::UTC);

void TstTodoList::initTestCase()
{
    setUpSession(QStringLiteral("todolist"));
    // The controller must exist before the connect below, since the lambda reads m_list on every
    // notice.
    m_list = std::make_unique<TTodoListController>(m_session->dm());
    // The list follows the notices of written tasks, as the window's task list does.
    connect(&m_session->dm().Changes, &TJEXDataChanges::todoChanged, this,
            [this](int todo) {
                // The guard skips notices that arrive while the dataset is closed; otherwise only
                // the row with that ZA_ID is reread.
                if (m_list->qryTodo().isOpen())
                    m_list->qryTodo().refreshRowByKey(todo);
            });

    // Due dates around the boundaries of every view and period.
    m_boundary = newProject(QStringLiteral("Grenzen"));
    // Each fixture row carries subject, status and due text as Latin-1 strings; they get ZA_IDs in
    // table order, the order builder_data's lists follow.
    for (const BoundaryDueTasks::Row& row : BoundaryDueTasks::rows)
        addTodo(m_boundary, QString::fromLatin1(row.subject), row.status, QString::fromLatin1(row.due));
    // Four tasks beyond the table: arbeit with status 20, due 1 June and so before this week;
    // erledigt with 60; geloescht with its deleted flag set; and monatsende, due 23:59 on 30 June,
    // inside the month view but after the week ending 14 June.
    addTodo(m_boundary, "arbeit", 20, "2026-06-01 08:00");
    addTodo(m_boundary, "erledigt", 60, "2026-06-09 08:00");
    addTodo(m_boundary, "geloescht", 0, "2026-06-09 08:00", 1);
    addTodo(m_boundary, "monatsende", 0, "2026-06-30 23:59");
}

void TstTodoList::init()
{
    // Runs before every data row too, so no message and no clock change carries from one row to
    // the next.
    m_script.clear();
    TJEXClock::setNow(Now);
}

void TstTodoList::cleanupTestCase()
{
    TJEXClock::reset();
    // The controller goes before the session whose data module it was built on.
    m_list.reset();
    m_session.reset();
}

int TstTodoList::newProject(const QString& name)
{
    // The name is bound to :N twice, filling both NAME and PROJEKTNUMMER; the new id is read back
    // as the largest ZP_ID, which holds while no other insert lands in between.
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER) VALUES (1, :N, :N)"),
                      {{QStringLiteral("N"), name}});
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
}

int TstTodoList::addTodo(int project, const QString& subject, int status, const QString& due, int deleted)
{
    // POS_ID 7 and VORGANG_ID 3 are fixed so deleteSoftlyOrForGood can tell from one sum whether a
    // soft delete rewrote them: left alone they add 10 plus the flag, never -1.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, BETREFF, STATUS, FAELLIG, DEL_FLAG, POS_ID, "
                                     "VORGANG_ID) VALUES (:P, 1, :B, :S, :F, :D, 7, 3)"),
                      {{QStringLiteral("P"), project},
                       {QStringLiteral("B"), subject},
                       {QStringLiteral("S"), status},
                       {QStringLiteral("F"), due.isEmpty() ? QVariant() : QVariant(due)},
                       {QStringLiteral("D"), deleted}});
    // As in newProject, the highest ZA_ID is taken as the new task's id.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN")).toInt();
}

void TstTodoList::addStamp(int project, int todo, int billed)
{
    // Each stamp is a one-hour entry of type 'A' on 1 June for MA_ID 2; billed goes into
    // ABGERECHNET as 0 or 1.
    exec(QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, ABGERECHNET, ERSTELLT) "
                        "VALUES (%1, %2, 2, 'A', '2026-06-01 09:00', '2026-06-01 10:00', %3, NOW())")
             .arg(project)
             .arg(todo)
             .arg(billed));
}

bool TstTodoList::todosChanged(int project, int todo)
{
    return TTodoListChangeAnswer::answer(m_session->ui().Dialog(), m_list->TodosChanged(project, todo));
}

void TstTodoList::open(int project, int view, bool hideFinished, bool showDeleted)
{
    // The project is set before the options and the query is rebuilt last; sorting by ZA_ID
    // returns rows in insertion order, the order every expected list uses.
    m_list->SetProjectId(project);
    m_list->SetOptions(m_list->CurrentOptions(view, hideFinished, showDeleted));
    m_list->UpdateTodoQuery(QStringLiteral("ZA_ID"));
}

QStringList TstTodoList::subjects()
{
    QStringList result;
    TJEXDataSet& q = m_list->qryTodo();
    // Walks the dataset from first to eof, so the current row ends past the last record; checks
    // that need the current row must come before this call.
    for (q.first(); !q.eof(); q.next())
        result << q.value(QStringLiteral("BETREFF")).toString();
    return result;
}

void TstTodoList::builder_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("hideFinished");
    QTest::addColumn<bool>("showDeleted");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QStringList>("listed");  // the boundary project's tasks the view selects, by ZA_ID
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("label");
    // The same string StateList returns with every flag on, as dueStateList checks.
    const QString all = QStringLiteral("60,10,20,30,40,50");
    const QStringList notDeleted{"ohne", "gestern", "heute", "plus7spaet", "plus8", "montag", "sonntag",
                                 "pruefung", "arbeit", "erledigt", "monatsende"};
    QStringList everyTask = notDeleted;
    // Index 10 places geloescht after arbeit and erledigt and before monatsende, the order
    // initTestCase inserted them and so the ZA_ID order of the query.
    everyTask.insert(10, QStringLiteral("geloescht"));
    QTest::newRow("all") << 1 << false << false << all << notDeleted << QStringList{} << "Ansicht: Alle Aufgaben";
    // Showing deleted tasks in view 1 adds no condition at all, so every task of the project is
    // listed, geloescht included.
    QTest::newRow("all, deleted shown: no condition") << 1 << false << true << all << everyTask << QStringList{}
                                                      << "Ansicht: Alle Aufgaben";
    QTest::newRow("not started, finished hidden")
        << 2 << true << false << all
        << QStringList{"ohne", "gestern", "heute", "plus7spaet", "plus8", "montag", "sonntag", "monatsende"}
        << QStringList{} << "Ansicht: Nicht begonnen, ohne Erledigte";
    QTest::newRow("rejected") << 7 << false << true << all << QStringList{} << QStringList{}
                              << "Ansicht: Zurückgewiesen";
    // View 8 lists erledigt even though hideFinished is set.
    QTest::newRow("finished ignores hide-finished")
        << 8 << true << false << all << QStringList{"erledigt"} << QStringList{} << "Ansicht: Erledigt";
    // The builder here gets only "60" as states and still lists arbeit; viewsListTheBoundaryTasks
    // shows arbeit in view 9 only when dueNoEdit is false.
    QTest::newRow("due") << 9 << true << false << QStringLiteral("60")
                         << QStringList{"ohne", "gestern", "heute", "montag", "pruefung", "arbeit"}
                         << QStringList{"TODAY"} << "Ansicht: fällige Aufgaben";
    // The period views bind FROMDATE and TODATE, the due view binds only TODAY, and the remaining
    // views bind nothing.
    QTest::newRow("week") << 10 << false << false << all << QStringList{"gestern", "heute", "montag", "sonntag"}
                          << QStringList{"FROMDATE", "TODATE"} << "Ansicht: fällige Aufgaben diese Woche";
    QTest::newRow("seven days") << 11 << false << true << all << QStringList{"heute", "plus7spaet", "sonntag"}
                                << QStringList{"FROMDATE", "TODATE"} << "Ansicht: fällige Aufgaben nächsten 7 Tage";
    QTest::newRow("month") << 12 << false << false << all
                           << QStringList{"gestern", "heute", "plus7spaet", "plus8", "montag", "sonntag", "monatsende"}
                           << QStringList{"FROMDATE", "TODATE"} << "Ansicht: fällige Aufgaben diesen Monat";
    // View 13 matches no label, so the label stays null while the rows still lose finished and
    // deleted tasks.
    QTest::newRow("unknown view leaves the label")
        << 13 << true << false << all
        << QStringList{"ohne", "gestern", "heute", "plus7spaet", "plus8", "montag", "sonntag", "pruefung", "arbeit",
                       "monatsende"}
        << QStringList{} << QString();
}

// What a view's conditions select, run on the server with their parameters:
// the tasks the user sees, not the text the builder writes.
void TstTodoList::builder()
{
    QFETCH(int, view);
    QFETCH(bool, hideFinished);
    QFETCH(bool, showDeleted);
    QFETCH(QString, states);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, params);
    QFETCH(QString, label);
    // Today comes in the options as 10 June, the day of Now, so the builder's bounds do not depend
    // on the clock.
    TTodoViewOptions o{view, hideFinished, showDeleted, states, QDate(2026, 6, 10)};
    const TTodoViewConditions c = TTodoViewConditions::build(o);
    // Each condition is wrapped in parentheses before the AND, so an OR inside one condition
    // cannot widen the project filter.
    QString sql = QStringLiteral("SELECT BETREFF FROM ZEITEN_AUFGABEN WHERE ZP_ID=:ZP_ID");
    for (const QString& condition : c.conditions)
        sql += QStringLiteral(" AND (") + condition + QLatin1Char(')');
    SqlQuery q(m_other);
    q.setSql(sql + QStringLiteral(" ORDER BY ZA_ID"));
    q.bind(QStringLiteral("ZP_ID"), m_boundary);
    // Every parameter the builder returns is bound by its name, so the conditions run with exactly
    // the values the builder chose.
    for (auto it = c.params.cbegin(); it != c.params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QStringList subjects;
    for (; !q.eof(); q.next())
        subjects << q.asString(QStringLiteral("BETREFF"));
    QCOMPARE(subjects, listed);
    // The parameter names are checked apart from the rows, so an extra or missing parameter fails
    // even when the listed tasks match.
    QCOMPARE(c.params.keys(), params);
    QCOMPARE(c.label, label);
    // QCOMPARE treats a null and an empty QString as equal, so the null state is compared
    // separately; statusAndHint does the same for hints.
    QCOMPARE(c.label.isNull(), label.isNull());
}

void TstTodoList::dueStateList()
{
    // 60 always leads and the flags add 10, 20, 30, 40 and 50 in order, so the second and fifth
    // flags alone give "60,20,50".
    QCOMPARE(TTodoDuePeriod::StateList(true, true, true, true, true), QStringLiteral("60,10,20,30,40,50"));
    QCOMPARE(TTodoDuePeriod::StateList(false, false, false, false, false), QStringLiteral("60"));
    QCOMPARE(TTodoDuePeriod::StateList(false, true, false, false, true), QStringLiteral("60,20,50"));
}

void TstTodoList::periodBounds_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Period 2 runs from Monday 00:00 to Sunday 23:59:59 around the given day, whether that day is
    // a Sunday, a Monday or in a week split by the year end.
    QTest::newRow("week on a Sunday") << 2 << QDate(2026, 6, 14) << "2026-06-08 00:00:00" << "2026-06-14 23:59:59";
    QTest::newRow("week on a Monday") << 2 << QDate(2026, 6, 8) << "2026-06-08 00:00:00" << "2026-06-14 23:59:59";
    QTest::newRow("week over the year end") << 2 << QDate(2026, 12, 31) << "2026-12-28 00:00:00" << "2027-01-03 23:59:59";
    // Period 3 starts at the given day's midnight and ends at midnight seven days on: 31 January
    // to 7 February 00:00:00, not 23:59:59.
    QTest::newRow("seven days from 31 January") << 3 << QDate(2027, 1, 31) << "2027-01-31 00:00:00" << "2027-02-07 00:00:00";
    // Period 4 covers the calendar month to its last second: 31 days for January, 29 for February
    // 2028.
    QTest::newRow("month of 31 January") << 4 << QDate(2027, 1, 31) << "2027-01-01 00:00:00" << "2027-01-31 23:59:59";
    QTest::newRow("leap February") << 4 << QDate(2028, 2, 10) << "2028-02-01 00:00:00" << "2028-02-29 23:59:59";
    QTest::newRow("December") << 4 << QDate(2026, 12, 31) << "2026-12-01 00:00:00" << "2026-12-31 23:59:59";
}

void TstTodoList::periodBounds()
{
    QFETCH(int, period);
    QFETCH(QDate, today);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const auto b = TTodoDuePeriod::PeriodBounds(TTodoDuePeriod::Period(period), today);
    // Both bounds are compared as text down to the second, so a bound that is off by one second
    // fails.
    QCOMPARE(b.from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), from);
    QCOMPARE(b.to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), to);
}

void TstTodoList::statusAndHint_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("calc");
    QTest::addColumn<QString>("hint");
    // The rows map stored status 20 to 2, 35 to 3 and 60 to 6, while -1 stays -1 and has a null
    // hint.
    QTest::newRow("0") << 0 << 0 << "Aufgabe nicht begonnen";
    QTest::newRow("20") << 20 << 2 << "Aufgabe în Bearbeitung";
    QTest::newRow("35") << 35 << 3 << "Aufgabe ist Zurückgestellt";
    QTest::newRow("60") << 60 << 6 << "Aufgabe erledigt";
    QTest::newRow("-1") << -1 << -1 << QString();
}

void TstTodoList::statusAndHint()
{
    QFETCH(int, status);
    QFETCH(int, calc);
    QFETCH(QString, hint);
    // The computed value, not the stored status, picks the hint, so both steps are checked one
    // after the other.
    QCOMPARE(TTodoListController::CalcStatus(status), calc);
    QCOMPARE(TTodoListController::StatusHint(calc), hint);
    QCOMPARE(TTodoListController::StatusHint(calc).isNull(), hint.isNull());
}

void TstTodoList::viewsListTheBoundaryTasks_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("noEdit");  // "in Bearbeitung" left out of the due views
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("due") << 9 << true << QStringList{"ohne", "gestern", "heute", "montag"};
    QTest::newRow("due, in progress included") << 9 << false << QStringList{"ohne", "gestern", "heute", "montag", "arbeit"};
    QTest::newRow("this week") << 10 << true << QStringList{"gestern", "heute", "montag", "sonntag"};
    QTest::newRow("next 7 days") << 11 << true << QStringList{"heute", "plus7spaet", "sonntag"};
    QTest::newRow("this month") << 12 << true
                                << QStringList{"gestern", "heute", "plus7spaet", "plus8", "montag", "sonntag", "monatsende"};
    QTest::newRow("finished") << 8 << true << QStringList{"erledigt"};
    QTest::newRow("in review") << 3 << true << QStringList{"pruefung"};
}

void TstTodoList::viewsListTheBoundaryTasks()
{
    QFETCH(int, view);
    QFETCH(bool, noEdit);
    QFETCH(QStringList, expected);
    // The global settings are edited in place; dueNoEdit only has to hold while open() rebuilds
    // the query.
    TJEXGlobalValues& settings = m_session->dm().Clients->GlobalSettings().edit();
    const bool before = settings.dueNoEdit;
    settings.dueNoEdit = noEdit;
    open(m_boundary, view);
    // Restored before any check, so a failing comparison cannot leave the setting changed for
    // later rows.
    settings.dueNoEdit = before;
    QCOMPARE(subjects(), expected);
    // The change check counts the same rows: nothing to report.
    QVERIFY(!todosChanged(m_boundary, 0));
    // No change found also means no message reached the presenter.
    QCOMPARE(m_script.count(), 0);
}

void TstTodoList::sortByStatusPicture()
{
    m_list->SetProjectId(m_boundary);
    m_list->SetOptions(m_list->CurrentOptions(1, true, false));
    // Ordering by STATUS DESC with finished tasks hidden puts arbeit, status 20, first, so no
    // other listed boundary task may have a higher status; the check reads the row the query
    // leaves current after opening.
    m_list->UpdateTodoQuery(QStringLiteral("STATUS DESC"));
    QCOMPARE(m_list->qryTodo().value(QStringLiteral("BETREFF")).toString(), QStringLiteral("arbeit"));
    // CALC_STATUS 2 is the computed column for status 20, the same mapping statusAndHint checks.
    QCOMPARE(m_list->qryTodo().value(QStringLiteral("CALC_STATUS")).toInt(), 2);
}

void TstTodoList::changesOfOtherSessions_data()
{
    QTest::addColumn<QString>("change");  // what the other session does
    QTest::addColumn<bool>("rowForm");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("message");
    // The expected messages are the controller's own text constants, so the rows do not restate
    // their wording.
    const QString list = QString::fromUtf8(TTodoListController::ListChangedText);
    const QString row = QString::fromUtf8(TTodoListController::RowChangedText);
    QTest::newRow("nothing, count form") << QString() << false << false << QString();
    QTest::newRow("nothing, row form") << QString() << true << false << QString();
    // A new task is reported as a list change even in the row form, where the current task itself
    // is untouched.
    QTest::newRow("task added, count form") << "add" << false << true << list;
    QTest::newRow("task added, row form") << "add" << true << true << list;
    QTest::newRow("current task edited") << "edit" << true << true << row;
    QTest::newRow("current task deleted") << "delete" << true << true
                                          << QString::fromUtf8(TTodoListController::VanishedText);
    // The view hides deleted tasks: the task has left it.
    QTest::newRow("current task soft-deleted") << "soft" << true << true
                                               << QString::fromUtf8(TTodoListController::VanishedText);
}

void TstTodoList::changesOfOtherSessions()
{
    QFETCH(QString, change);
    QFETCH(bool, rowForm);
    QFETCH(bool, changed);
    QFETCH(QString, message);
    // A fresh project for each row keeps added or deleted tasks out of the other rows and out of
    // the boundary project.
    const int project = newProject(QStringLiteral("Prüfung"));
    const int first = addTodo(project, "eins", 0, QString());
    addTodo(project, "zwei", 20, QString());
    // The list is opened before the change, so the check compares what was loaded with what the
    // database holds afterwards.
    open(project, 1);
    if (change == QLatin1String("add"))
        addTodo(project, "drei", 0, QString());
    else if (change == QLatin1String("edit"))
        exec(QStringLiteral("UPDATE ZEITEN_AUFGABEN SET BETREFF='anders' WHERE ZA_ID=%1").arg(first));
    else if (change == QLatin1String("delete"))
        exec(QStringLiteral("DELETE FROM ZEITEN_AUFGABEN WHERE ZA_ID=%1").arg(first));
    else if (change == QLatin1String("soft"))
        exec(QStringLiteral("UPDATE ZEITEN_AUFGABEN SET DEL_FLAG=1 WHERE ZA_ID=%1").arg(first));
    // The row form asks about first, the task that every change except add touches.
    QCOMPARE(todosChanged(project, rowForm ? first : 0), changed);
    // Each check shows at most one message.
    QCOMPARE(m_script.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(m_script.last().content, message);
}

void TstTodoList::deleteSoftlyOrForGood_data()
{
    QTest::addColumn<bool>("soft");
    QTest::newRow("soft") << true;
    QTest::newRow("hard") << false;
}

void TstTodoList::deleteSoftlyOrForGood()
{
    QFETCH(bool, soft);
    const int project = newProject(QStringLiteral("Löschen"));
    const int todo = addTodo(project, "weg", 0, QString());
    const int other = addTodo(project, "bleibt", 0, QString());
    // The task gets one unbilled and one billed stamp; the other task gets one unbilled stamp that
    // neither kind of delete may touch.
    addStamp(project, todo, 0);
    addStamp(project, todo, 1);  // billed: goes with the task
    addStamp(project, other, 0);
    open(project, 1);
    // DeleteCurrent acts on the current row, so the cursor is moved onto the task first.
    QVERIFY(m_list->qryTodo().locate(QStringLiteral("ZA_ID"), todo));
    m_list->DeleteCurrent(soft);
    const QString taskStamps = QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZA_ID=%1").arg(todo);
    if (soft) {
        // Left alone these columns would sum to 10 plus the flag, so -1 shows the soft delete
        // rewrote them.
        QCOMPARE(count(QStringLiteral("SELECT DEL_FLAG + POS_ID + VORGANG_ID FROM ZEITEN_AUFGABEN WHERE ZA_ID=%1").arg(todo)),
                 -1);
        // Both of the task's stamps get the flag, the billed one included.
        QCOMPARE(count(taskStamps + QStringLiteral(" AND DEL_FLAG=1")), 2);
    } else {
        // A hard delete removes the task row and every stamp that points to it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZA_ID=%1").arg(todo)), 0);
        QCOMPARE(count(taskStamps), 0);
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE DEL_FLAG=0 AND ZA_ID=%1").arg(other)), 1);
    // The list is reread after the delete, and only bleibt remains.
    QCOMPARE(subjects(), QStringList{"bleibt"});
}

void TstTodoList::failedDeleteChangesNothing_data()
{
    // The same two rows, soft and hard, drive the failure case.
    deleteSoftlyOrForGood_data();
}

void TstTodoList::failedDeleteChangesNothing()
{
    QFETCH(bool, soft);
    const int project = newProject(QStringLiteral("Sperre"));
    const int todo = addTodo(project, "fest", 0, QString());
    // One unbilled stamp gives the delete something to write before the task's own write.
    addStamp(project, todo, 0);
    open(project, 1);
    // The task's own write fails after the stamps were written.
    exec(QStringLiteral("CREATE TRIGGER todo_refuse_%1 BEFORE %2 ON ZEITEN_AUFGABEN FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'")
             .arg(soft ? "u" : "d", soft ? "UPDATE" : "DELETE"));
    // The trigger refuses only the write that matches the delete kind: an UPDATE for soft, a
    // DELETE for hard. The stamp writes pass, the task's write raises an error, and the call must
    // throw EDatabaseError.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_list->DeleteCurrent(soft));
    // Dropped before the checks, so the reads below and the next data row run without it.
    exec(QStringLiteral("DROP TRIGGER todo_refuse_%1").arg(soft ? "u" : "d"));
    // The stamp is still unflagged and the task still present, so the stamp write was undone
    // together with the failed task write.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE DEL_FLAG=0 AND ZA_ID=%1").arg(todo)), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE DEL_FLAG=0 AND ZA_ID=%1").arg(todo)), 1);
    // The failure must not leave the dataset in edit state.
    QVERIFY(!m_list->qryTodo().isEditing());
    QCOMPARE(subjects(), QStringList{"fest"});
}

// Registers the struct so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(TTodoListButtonInput)

void TstTodoList::buttonRules_data()
{
    QTest::addColumn<TTodoListButtonInput>("in");
    QTest::addColumn<QString>("enabled");  // print remove edit add times restore assign grid
    // The input is filled by position across its eight fields; the rows below change only the
    // fields they name.
    TTodoListButtonInput all{true, true, false, false, 0, true, true, true};
    QTest::newRow("all allowed") << all << "print remove edit add times assign grid";
    TTodoListButtonInput deleted = all;
    deleted.todoDeleted = true;
    // A soft-deleted task turns restore on and turns remove, edit and assign off.
    QTest::newRow("soft-deleted task") << deleted << "print add times restore grid";
    TTodoListButtonInput billed = all;
    billed.todoHasBilledTimes = true;
    billed.projectStatus = 1;
    billed.canDelete = false;
    // A billed task in a project of status 1, with no delete right, keeps edit but loses remove
    // and assign.
    QTest::newRow("billed task, interrupted project, no delete right") << billed << "print edit add times grid";
    TTodoListButtonInput empty{false, true, false, false, 0, true, true, false};
    // With these inputs every button is off, so the expected string is empty.
    QTest::newRow("no tasks, no insert right") << empty << "";
    TTodoListButtonInput closed = deleted;
    closed.projectStatus = 2;
    // Project status 2 on a deleted task takes restore away as well.
    QTest::newRow("deleted task of a project to bill") << closed << "print add times grid";
}

void TstTodoList::buttonRules()
{
    QFETCH(TTodoListButtonInput, in);
    QFETCH(QString, enabled);
    const TTodoListButtons b = TTodoListController::Buttons(in);
    QStringList on;
    // The pairs follow the order of the enabled column, so the joined names compare as one string.
    const std::pair<bool, const char*> all[] = {{b.print, "print"},         {b.remove, "remove"},
                                                {b.edit, "edit"},           {b.add, "add"},
                                                {b.todoTimesItem, "times"}, {b.gridRestore, "restore"},
                                                {b.gridAssign, "assign"},   {b.grid, "grid"}};
    for (const auto& [state, name] : all)
        if (state)
            on << QString::fromLatin1(name);
    QCOMPARE(on.join(QLatin1Char(' ')), enabled);
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstTodoList)
#include "tst_todolist.moc"
