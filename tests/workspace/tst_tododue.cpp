/*
 * Checks the due-task list controller and its dialog against a database that the fixture fills
 * once in initTestCase through the m_other connection: one project of tasks around period
 * boundaries, and one project of each kind with a task due yesterday. Before each test, init pins
 * the clock and clears the recorded messages, so each period is computed from Wednesday 10 June
 * 2026 at 10:00 UTC. Query-level tests share the controller m_list and read rows back through
 * listed. Dialog tests build their own TfrmTodoDueDate from the same session. The demo test opens
 * a separate demo database and session of its own.
 */
#include "BoundaryDueTasks.h"
#include "SignedInSessionTest.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/ProgramSettings.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/todos/TJEXTodoStatusImages.h"
#include "workspace/todos/core/TTodoDueListController.h"
#include "workspace/todos/IJEXProjectJump.h"
#include "workspace/todos/TfrmTodoDueDate.h"

#include <QStandardPaths>
#include <QtTest>

// The due tasks of all projects: the four periods around their boundary
// dates, the projects that never show their tasks, and the list's window
// (period buttons, double click, position), against the private MariaDB.
class TstTodoDue : public SignedInSessionTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void conditionsAreBoundAndQualified_data();
    void conditionsAreBoundAndQualified();
    void periodsListTheBoundaryTasks_data();
    void periodsListTheBoundaryTasks();
    void projectsThatNeverShowTheirTasks_data();
    void projectsThatNeverShowTheirTasks();
    void sortByAnyColumn_data();
    void sortByAnyColumn();
    void periodButtonsWorkAsAGroup();
    void doubleClickJumpsToTheProject();
    void positionIsKeptBetweenUses();
    void demoDataShowsEveryPeriod();

private:
    int newProject(const QString& name, int status, int deleted = 0, int owner = 1, int privat = 0);
    void addTodo(int project, const QString& subject, int status, const QString& due);
    QStringList listed(const TTodoDueOptions& options, int project = 0);
    // The default today matches the clock that init sets, so options built without a date agree
    // with the controller's own sense of now.
    TTodoDueOptions options(int period, const QDate& today = QDate(2026, 6, 10));

    // Built once from the session's data module and reused by every query-level test, so each test
    // must set its own options before refreshing.
    std::unique_ptr<TTodoDueListController> m_list;
    // Created once with the test object as parent, then handed to every dialog the tests open.
    TGUXImageList* m_statusImages = nullptr;
    // Id of the project that holds every boundary task; the period tests filter on it so tasks of
    // other projects cannot disturb the expected lists.
    int m_boundary = 0;
    int m_interrupted = 0;
    // Counts the tasks added so far; addTodo uses it to spread their creation times.
    int m_added = 0;
};

void TstTodoDue::initTestCase()
{
    // Sends QStandardPaths to test locations, so positions the dialogs save do not touch the
    // user's real settings.
    QStandardPaths::setTestModeEnabled(true);
    setUpSession(QStringLiteral("tododue"));
    // The controller uses the session's data module, which is why cleanupTestCase releases it
    // before the session.
    m_list = std::make_unique<TTodoDueListController>(m_session->dm());
    m_statusImages = TJEXTodoStatusImages::Create(this);

    // Due dates around the boundaries of every period (today: Wednesday 10 June 2026).
    m_boundary = newProject(QStringLiteral("Grenzen"), 0);
    // Each shared boundary row becomes one task on the boundary project, with its subject, status
    // and due text copied as given.
    for (const BoundaryDueTasks::Row& row : BoundaryDueTasks::rows)
        addTodo(m_boundary, QString::fromLatin1(row.subject), row.status, QString::fromLatin1(row.due));
    // Status 60 due yesterday; with the default exclusion list this task stays out of every
    // period.
    addTodo(m_boundary, "erledigt", 60, "2026-06-09 08:00");
    // Last minute of June: inside the June month, outside the seven days counted from 10 June.
    addTodo(m_boundary, "monatsende", 0, "2026-06-30 23:59");
    // First minute of July: listed only when today lies in July.
    addTodo(m_boundary, "juli", 0, "2026-07-01 00:00");
    // Inserted directly because addTodo never sets DEL_FLAG; this deleted task is due yesterday
    // and must appear in no period.
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, BETREFF, STATUS, FAELLIG, "
                                              "DEL_FLAG) VALUES (:P, 1, 'geloescht', 0, '2026-06-09 08:00', 1)"),
                      {{QStringLiteral("P"), m_boundary}});

    // One task due yesterday on projects of every kind.
    const struct {
        const char* name;
        int status, deleted, owner, privat;
    } projects[] = {{"aktiv", 0, 0, 1, 0},          {"unterbrochen", 1, 0, 1, 0},  {"abrechnen", 2, 0, 1, 0},
                    {"abgeschlossen", 3, 0, 1, 0},  {"geloescht", 0, 1, 1, 0},     {"privat fremd", 0, 0, 2, 1},
                    {"privat eigen", 0, 0, 1, 1}};
    // Each kind of project gets one task due yesterday, subject "in " plus the project name, so
    // projectsThatNeverShowTheirTasks can recover the project from the subject.
    for (const auto& p : projects) {
        const int id = newProject(QString::fromLatin1(p.name), p.status, p.deleted, p.owner, p.privat);
        addTodo(id, QStringLiteral("in ") + QString::fromLatin1(p.name), 0, "2026-06-09 09:00");
        if (p.status == 1)
            m_interrupted = id;
    }
}

void TstTodoDue::init()
{
    m_script.clear();
    // Fixed at 10:00 UTC on the Wednesday the expected lists assume; tests that move the clock get
    // it back here before the next test.
    TJEXClock::setNow(QDateTime(QDate(2026, 6, 10), QTime(10, 0), Qt::UTC));
}

void TstTodoDue::cleanupTestCase()
{
    // The clock goes back to real time first, and the controller is destroyed before the session
    // whose data module it uses.
    TJEXClock::reset();
    m_list.reset();
    m_session.reset();
}

int TstTodoDue::newProject(const QString& name, int status, int deleted, int owner, int privat)
{
    // The project's name also fills its number and second customer name, so sorting by customer
    // follows the names.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, STATUS, DEL_FLAG, PRIVAT, "
                                     "KUN_NAME1, KUN_NAME2) VALUES (:M, :N, :N, :S, :D, :P, 'Kunde', :N)"),
                      {{QStringLiteral("M"), owner},
                       {QStringLiteral("N"), name},
                       {QStringLiteral("S"), status},
                       {QStringLiteral("D"), deleted},
                       {QStringLiteral("P"), privat}});
    // Reads back the highest project id and takes it as the id of the row just inserted.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
}

void TstTodoDue::addTodo(int project, const QString& subject, int status, const QString& due)
{
    // Each task belongs to user 1 with priority 2; only project, subject, status, due date and
    // creation minute vary.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, BETREFF, STATUS, FAELLIG, PRIORITAET, "
                                     "ERSTELLT, ERSTELLT_VON) VALUES (:P, 1, :B, :S, :F, 2, "
                                     "'2026-06-01 08:00' + INTERVAL :C MINUTE, 'Dora Demo')"),
                      {{QStringLiteral("P"), project},
                       // Creation times that do not follow the keys, so an order by them shows.
                       {QStringLiteral("C"), (++m_added * 37) % 101},
                       {QStringLiteral("B"), subject},
                       {QStringLiteral("S"), status},
                       {QStringLiteral("F"), due.isEmpty() ? QVariant() : QVariant(due)}});
}

TTodoDueOptions TstTodoDue::options(int period, const QDate& today)
{
    // Only period, user and today are set; every other option keeps its default, such as the
    // default list of excluded states.
    TTodoDueOptions o;
    o.period = period;
    o.userId = 1;
    o.today = today;
    return o;
}

// The subjects listed (of one project, or of all), in the list's order.
QStringList TstTodoDue::listed(const TTodoDueOptions& options, int project)
{
    // Options are set before the refresh, since RefreshDueQuery builds its statement from whatever
    // options the controller holds.
    m_list->SetOptions(options);
    m_list->RefreshDueQuery();
    QStringList result;
    TJEXDataSet& q = m_list->qryTodo();
    // Project 0 means no filter; otherwise only rows whose ZP_ID matches are kept, in the order
    // the query returned them.
    for (q.first(); !q.eof(); q.next())
        if (project == 0 || q.value(QStringLiteral("ZP_ID")).toInt() == project)
            result << q.value(QStringLiteral("BETREFF")).toString();
    return result;
}

void TstTodoDue::conditionsAreBoundAndQualified_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("params");
    // The expected names are in alphabetical order, the order keys() must return; the due period
    // binds a single TODAY, the other three a FROMDATE/TODATE range.
    QTest::newRow("due") << 1 << QStringList{"MA_ID", "TODAY"};
    QTest::newRow("week") << 2 << QStringList{"FROMDATE", "MA_ID", "TODATE"};
    QTest::newRow("seven days") << 3 << QStringList{"FROMDATE", "MA_ID", "TODATE"};
    QTest::newRow("month") << 4 << QStringList{"FROMDATE", "MA_ID", "TODATE"};
}

// No server date, no date text in the SQL, every task column qualified in the join.
void TstTodoDue::conditionsAreBoundAndQualified()
{
    QFETCH(int, period);
    QFETCH(QStringList, params);
    const TTodoDueListController::Conditions c = TTodoDueListController::Build(options(period));
    QCOMPARE(c.params.keys(), params);
    // The user condition is bound to the options' userId, not written into the text.
    QCOMPARE(c.params.value(QStringLiteral("MA_ID")).toInt(), 1);
    const QString where = c.conditions.join(QStringLiteral(" AND "));
    QVERIFY(!where.contains(QStringLiteral("CURDATE")));
    // Any literal year would mean today's date was pasted into the statement instead of bound.
    QVERIFY(!where.contains(QStringLiteral("2026")));
    // Matches a bare column name at the start or after a character that is not a dot, capital or
    // underscore: "A.FAELLIG" and "DUE_STATUS" pass, "FAELLIG" or " STATUS" fail.
    static const QRegularExpression unqualified(QStringLiteral("(^|[^.A-Z_])(FAELLIG|STATUS|DEL_FLAG)\\b"));
    QVERIFY2(!unqualified.match(where).hasMatch(), qPrintable(where));
}

void TstTodoDue::periodsListTheBoundaryTasks_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QStringList>("subjects");
    const QDate wednesday(2026, 6, 10);
    // In these rows dueStates acts as an exclusion list: with all six states "pruefung" is
    // missing, and with only 60 it is listed, while "erledigt" (status 60) stays out in both.
    const QString all = QStringLiteral("60,10,20,30,40,50");
    QTest::newRow("due: today, earlier or without date")
        << 1 << wednesday << all << QStringList{"ohne", "montag", "gestern", "heute"};
    QTest::newRow("due: in review listed when not excluded")
        << 1 << wednesday << QStringLiteral("60") << QStringList{"ohne", "montag", "pruefung", "gestern", "heute"};
    QTest::newRow("week: Monday to Sunday 23:59")
        << 2 << wednesday << all << QStringList{"montag", "gestern", "heute", "sonntag"};
    QTest::newRow("week seen on its Sunday")
        << 2 << QDate(2026, 6, 14) << all << QStringList{"montag", "gestern", "heute", "sonntag"};
    QTest::newRow("seven days: dates today to today + 7, any time")
        << 3 << wednesday << all << QStringList{"heute", "sonntag", "plus7spaet"};
    QTest::newRow("month: first to last day 23:59")
        << 4 << wednesday << all
        << QStringList{"montag", "gestern", "heute", "sonntag", "plus7spaet", "plus8", "monatsende"};
    // Today on 15 July moves the month to July 1–31; only the task due at 00:00 on 1 July falls
    // inside.
    QTest::newRow("month: the next one") << 4 << QDate(2026, 7, 15) << all << QStringList{"juli"};
}

void TstTodoDue::periodsListTheBoundaryTasks()
{
    QFETCH(int, period);
    QFETCH(QDate, today);
    QFETCH(QString, states);
    QFETCH(QStringList, subjects);
    TTodoDueOptions o = options(period, today);
    o.dueStates = states;
    // The expected lists are in the controller's default order, which the sort test shows is by
    // due date.
    QCOMPARE(listed(o, m_boundary), subjects);
}

void TstTodoDue::projectsThatNeverShowTheirTasks_data()
{
    QTest::addColumn<bool>("noInterrupted");
    QTest::addColumn<QStringList>("projects");
    // With 1 for user 1 only the active and the own private project remain; interrupted, billed,
    // closed, deleted and another user's private project drop out.
    QTest::newRow("interrupted left out (default)") << true << QStringList{"aktiv", "privat eigen"};
    QTest::newRow("interrupted shown") << false << QStringList{"aktiv", "privat eigen", "unterbrochen"};
}

// Closed, billed and deleted projects and another user's private project never show their tasks.
void TstTodoDue::projectsThatNeverShowTheirTasks()
{
    QFETCH(bool, noInterrupted);
    QFETCH(QStringList, projects);
    TTodoDueOptions o = options(TTodoDuePeriod::Due);
    o.noInterrupted = noInterrupted;
    QStringList names;
    // Only the one-per-project tasks start with "in ", so the boundary tasks are ignored here.
    for (const QString& subject : listed(o))
        if (subject.startsWith(QLatin1String("in ")))
            names << subject.mid(3);
    names.sort();
    QCOMPARE(names, projects);
    // The other user sees his private project's task, not demo's private one.
    o.userId = 2;
    QVERIFY(listed(o).contains(QStringLiteral("in privat fremd")));
    QVERIFY(!listed(o).contains(QStringLiteral("in privat eigen")));
}

void TstTodoDue::sortByAnyColumn_data()
{
    QTest::addColumn<QString>("gridOrder");
    QTest::addColumn<QString>("field");  // the column whose values the rows follow
    QTest::addColumn<bool>("descending");
    // An empty grid order means the controller's default, checked to be ascending due date.
    QTest::newRow("none: due date") << QString() << "FAELLIG" << false;
    QTest::newRow("status picture") << QStringLiteral("CALC_STATUS DESC") << "CALC_STATUS" << true;
    QTest::newRow("created (a column of both tables)") << QStringLiteral("ERSTELLT") << "ERSTELLT" << false;
    QTest::newRow("customer") << QStringLiteral("KUN_NAME DESC") << "KUN_NAME" << true;
    QTest::newRow("project name") << QStringLiteral("NAME") << "NAME" << false;
}

// Every column the grid sorts by gives a statement the server takes, and the
// rows come back in that column's order (the task's own creation time, not
// the project's).
void TstTodoDue::sortByAnyColumn()
{
    QFETCH(QString, gridOrder);
    QFETCH(QString, field);
    QFETCH(bool, descending);
    TTodoDueOptions o = options(TTodoDuePeriod::Month);
    // The month period spans many boundary tasks; excluding only 60 keeps tasks of several states,
    // so the status order can be seen.
    o.dueStates = QStringLiteral("60");  // tasks of several states, so the status order shows
    m_list->SetOptions(o);
    m_list->RefreshDueQuery(gridOrder);
    TJEXDataSet& q = m_list->qryTodo();
    QVERIFY(q.rowCount() > 2);
    const int column = q.fieldIndex(field);
    QVERIFY(column >= 0);
    const auto key = [&](int row) {
        const QVariant v = q.value(row, column);
        // Dates compare as ISO text, which sorts in time order; other values are lowercased so
        // case does not break the check.
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate) : v.toString().toLower();
    };
    QSet<QString> distinct;
    for (int row = 0; row < q.rowCount(); ++row) {
        distinct << key(row);
        if (row == 0)
            continue;
        // Each pair of neighbours must follow the expected direction, ties allowed; the failure
        // message shows the pair.
        const int order = QString::compare(key(row - 1), key(row));
        QVERIFY2(descending ? order >= 0 : order <= 0, qPrintable(key(row - 1) + QStringLiteral(" / ") + key(row)));
    }
    // A column with one value throughout would pass any order, so at least two distinct values are
    // required.
    QVERIFY2(distinct.size() > 1, qPrintable(field));  // an order that can show
    if (gridOrder.isEmpty())
        QCOMPARE(q.value(QStringLiteral("BETREFF")).toString(), QStringLiteral("montag"));
}

void TstTodoDue::periodButtonsWorkAsAGroup()
{
    TfrmTodoDueDate due(m_session->dm(), m_session->ui(), m_statusImages, TJEXProjectImages::PriorityImages(), nullptr);
    due.show();
    // The dialog opens on the due period, with that button pressed.
    QVERIFY(due.btnDueDate->Down());
    QCOMPARE(due.grpTodoDue->Caption(), QStringLiteral("Fällige Aufgaben"));
    QCOMPARE(due.grpTodoDue->ImageIndex(), 27);
    const int dueRows = due.Controller().qryTodo().rowCount();
    QVERIFY(dueRows > 0);

    due.btnNextSeven->click();
    QVERIFY(due.btnNextSeven->Down());
    QVERIFY(!due.btnDueDate->Down());
    QCOMPARE(due.Controller().Period(), 3);
    QCOMPARE(due.grpTodoDue->Caption(), QStringLiteral("Fällige Aufgaben nächsten 7 Tage"));
    QCOMPARE(due.grpTodoDue->ImageIndex(), 24);
    // Three rows, the count of boundary tasks the seven-day period lists (heute, sonntag,
    // plus7spaet); yesterday's project tasks fall outside.
    QCOMPARE(due.Controller().qryTodo().rowCount(), 3);

    // Status and priority show as pictures, the status also as hint.
    TDBJEXGrid* grid = due.grdTodoDueDate;
    QVERIFY(!grid->CellPicture(1, grid->ColumnOfField(QStringLiteral("CALC_STATUS"))).isNull());
    QVERIFY(!grid->CellPicture(1, grid->ColumnOfField(QStringLiteral("PRIORITAET"))).isNull());
    QCOMPARE(grid->CellHint(1, grid->ColumnOfField(QStringLiteral("BETREFF"))), QStringLiteral("Aufgabe nicht begonnen"));
    QCOMPARE(grid->RegistryKey(), QStringLiteral("ZEITEN_AUFGABEN_FAELLIG"));

    // A click on the pressed button leaves it pressed.
    due.btnNextSeven->click();
    QVERIFY(due.btnNextSeven->Down());
    // No message was recorded, so clicking the pressed button raised nothing.
    QCOMPARE(m_script.count(), 0);
    due.btnClose->click();
    QCOMPARE(due.result(), 2);
    // Closing the dialog also closes the controller's query.
    QVERIFY(!due.Controller().qryTodo().isOpen());
}

void TstTodoDue::doubleClickJumpsToTheProject()
{
    // The main window: records the jumps; one project its list does not show.
    struct Window : IJEXProjectJump {
        QList<int> jumps;
        int hiddenProject = -1;
        // Records every jump and reports failure only for hiddenProject, letting the test act as a
        // main window whose filter hides one project.
        bool showProject(int project) override
        {
            jumps << project;
            return project != hiddenProject;
        }
    } window;
    QList<int>& jumps = window.jumps;
    int& hiddenProject = window.hiddenProject;
    TfrmTodoDueDate due(m_session->dm(), m_session->ui(), m_statusImages, TJEXProjectImages::PriorityImages(),
                        nullptr, &window);
    due.show();
    QVERIFY(QTest::qWaitForWindowExposed(&due));
    TDBJEXGrid* grid = due.grdTodoDueDate;
    // A single click precedes the double click, as a real mouse sends it.
    const auto doubleClick = [grid](const QPoint& at) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    };
    // The fixed first column does nothing: no jump, no message, the list stays.
    QVERIFY(grid->RecordCount() > 0);
    // Row 1, column 0 is the fixed first column; the handler is called directly since it has no
    // data cell to click.
    due.grdTodoDueDateDblClickCell(1, 0);
    QVERIFY(jumps.isEmpty());
    QVERIFY(due.isVisible());
    // Nor does a double click into an empty list.
    TJEXClock::setNow(QDateTime(QDate(2030, 1, 2), QTime(10, 0), Qt::UTC));
    due.Controller().BuildDueStateList();
    due.btnWeek->click();
    QCOMPARE(due.grdTodoDueDate->RecordCount(), 0);
    // Near the top of the empty viewport, where a first row would otherwise be.
    doubleClick(QPoint(grid->viewport()->width() / 2, 8));
    QVERIFY(jumps.isEmpty());
    QVERIFY(due.isVisible());
    QCOMPARE(m_script.count(), 0);
    // Back on the due period, all tasks due before 2030 are listed again, including the active
    // project's.
    due.btnDueDate->click();
    QVERIFY(due.isVisible());

    // The row of the active project's task.
    TJEXDataSet& q = due.Controller().qryTodo();
    const int subject = q.fieldIndex(QStringLiteral("BETREFF"));
    int row = 0;
    while (row < q.rowCount() && q.value(row, subject).toString() != QLatin1String("in aktiv"))
        ++row;
    QVERIFY(row < q.rowCount());
    const int project = q.value(row, q.fieldIndex(QStringLiteral("ZP_ID"))).toInt();
    const QModelIndex cell = grid->model()->index(row, grid->ColumnOfField(QStringLiteral("BETREFF")));
    grid->scrollTo(cell);
    const QPoint inCell = grid->visualRect(cell).center();
    // scrollTo must have brought the cell into view, otherwise the mouse would hit the wrong
    // place.
    QVERIFY2(grid->viewport()->rect().contains(inCell), qPrintable(QString::number(row)));
    // A project the main window's filter or search hides: the user is told, the list stays.
    hiddenProject = project;
    doubleClick(inCell);
    QCOMPARE(jumps, QList<int>{project});
    QVERIFY(due.isVisible());
    // The failed jump produced exactly one message and left the dialog open.
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Das Projekt ist in der aktuellen Liste nicht sichtbar (Filter oder Suche)."));

    hiddenProject = -1;
    doubleClick(inCell);
    QCOMPARE(jumps, (QList<int>{project, project}));
    // Once showProject succeeds, the dialog closes.
    QVERIFY(!due.isVisible());
    QCOMPARE(due.result(), 2);
}

void TstTodoDue::positionIsKeptBetweenUses()
{
    const QString key = QString::fromLatin1(TTodoDueListController::PositionKey) + QStringLiteral("/Geometry");
    // A stored geometry that the first dialog must open with.
    ProgramSettings::setValue(key, QRect(40, 50, 620, 380));
    {
        TfrmTodoDueDate due(m_session->dm(), m_session->ui(), m_statusImages, TJEXProjectImages::PriorityImages(),
                            nullptr);
        due.show();
        QCOMPARE(due.geometry(), QRect(40, 50, 620, 380));
        due.setGeometry(QRect(70, 80, 640, 400));
        due.btnClose->click();
    }
    // After the first dialog is closed and destroyed at the end of its block, the settings hold
    // its last geometry.
    QCOMPARE(ProgramSettings::value(key, QRect()).toRect(), QRect(70, 80, 640, 400));
    TfrmTodoDueDate again(m_session->dm(), m_session->ui(), m_statusImages, TJEXProjectImages::PriorityImages(),
                          nullptr);
    again.show();
    QCOMPARE(again.geometry(), QRect(70, 80, 640, 400));
    again.reject();
}

// The demo database: demo's due tasks in every period, never test's private one.
void TstTodoDue::demoDataShowsEveryPeriod()
{
    const TestDatabase demo = TestDatabase::create(QStringLiteral("tododue_demo"), TestDatabase::Demo);
    SignedInSession session(demo, QStringLiteral("tododue_demo"));
    QSqlDatabase check = demo.connect(QStringLiteral("tododue_demo_check"));
    // The clock is set to the server's current date at 00:01, so the demo data's dates, which
    // follow the server day, fall into the periods as intended.
    TJEXClock::setNow(QDateTime(SqlQuery::scalar(check, QStringLiteral("SELECT CURDATE()")).toDate(), QTime(0, 1), Qt::UTC));
    TTodoDueListController list(session.dm());
    // State list is built before the first refresh, as the dialog test also does after moving the
    // clock.
    list.BuildDueStateList();
    const auto listed = [&list](int period) {
        list.SetPeriod(period);
        list.RefreshDueQuery();
        QStringList subjects;
        TJEXDataSet& q = list.qryTodo();
        for (int row = 0; row < q.rowCount(); ++row)
            subjects << q.value(row, q.fieldIndex(QStringLiteral("BETREFF"))).toString();
        return subjects;
    };
    const QStringList due = listed(TTodoDuePeriod::Due);
    QVERIFY(due.contains(QStringLiteral("Zugangsdaten Fileserver dokumentieren")));
    QVERIFY(due.contains(QStringLiteral("Altgerät entsorgen")));
    // Demo tasks that must stay out of the due period, such as a rejected idea.
    QVERIFY(!due.contains(QStringLiteral("Prüfungstermin buchen")));
    QVERIFY(!due.contains(QStringLiteral("Verworfene Idee: Cloud-Speicher")));
    QVERIFY(listed(TTodoDuePeriod::Week).contains(QStringLiteral("Monitoring einrichten")));
    QVERIFY(listed(TTodoDuePeriod::NextSeven).contains(QStringLiteral("Checkliste Offboarding")));
    QVERIFY(listed(TTodoDuePeriod::Month).contains(QStringLiteral("Handbuch Druckerverwaltung")));
}

QTEST_MAIN(TstTodoDue)
#include "tst_tododue.moc"
