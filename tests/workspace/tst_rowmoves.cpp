/*
 * Drives the project window of a signed-in demo client through its grid context menus and the
 * project picker, then checks in the database what moving stamps and tasks and restoring deleted
 * rows did. Each test starts from three emptied tables, inserts its rows through m_other with the
 * small helpers, signs in and acts by right clicks on the grids. The picker is modal, so
 * answerPicker arms a polling timer before the menu entry is taken; the timer answers the picker
 * from inside the menu's action. Results are read back with field() and through the window's
 * lists, status bar and m_script's recorded dialogs.
 */
#include "DemoClientList.h"
#include "DemoClientTest.h"
#include "WindowDriver.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXUiContext.h"
#include "workspace/project/core/TJEXCustomerInfo.h"
#include "workspace/project/TfrmCustomerInfo.h"
#include "workspace/project/core/TJEXRowMover.h"
#include "workspace/frame/TdmMenu.h"
#include "workspace/project/TfrmAssignProject.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/times/TTimeList.h"
#include "workspace/todos/TTodoList.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QtTest>

// Moving stamps and tasks to another project through the picker, and
// restoring deleted stamps and projects from the grids' menus.
class TstRowMoves : public DemoClientTest {
    Q_OBJECT

private slots:
    // Sets the default locale once, before the demo client is set up, so every window created
    // later formats text and numbers with it.
    void initTestCase();
    void init();
    void cleanup();
    void pickerCandidates_data();
    void pickerCandidates();
    void pickerWithoutCandidate();
    void stampMovesThroughTheMenu();
    void taskMovesWithAllItsStamps();
    void refusedTaskUpdateLeavesTheStamps();
    void todoMenuItems_data();
    void todoMenuItems();
    void taskMovesThroughTheMenu();
    void restore_data();
    void restore();
    void projectLockedElsewhereIsNotRestored();
    void demoDatabaseShowsMovesAndRestores();

private:
    std::unique_ptr<TfrmProject> signIn();
    int newProject(const QString& number, int userId = 1, int status = 0, bool deleted = false, bool priv = false);
    int newStamp(int project, int todo, int posId, const QString& type, bool deleted = false);
    void newTask(int id, int project, bool deleted = false);
    // Signs in, shows deleted rows and makes the task the current row of the task list.
    std::unique_ptr<TfrmProject> showTask(int project, int task);
    // The task menu's assignment of the current task, the target project clicked in the picker.
    bool assignTaskTo(TfrmProject& window, int target);
    // A right click on the grid opens its menu; the entry is taken with Enter when
    // the menu offers it (take), else the menu is closed. True when it was offered.
    static bool gridMenuEntry(QWidget* window, const char* grid, const char* entry, bool take = true);
    // Answers the next project picker: notes its headline and the projects it
    // offers, clicks the target's row and "Zuordnen".
    void answerPicker(int target, QString* headline = nullptr, QList<int>* offered = nullptr);

    QTimer m_pickerWatch;
    QVariant field(const QString& table, const QString& key, int id, const QString& column);

};

void TstRowMoves::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(setUpDemoClient(QStringLiteral("rowmoves")));
}

// Each test gets a freshly opened data module, tables without rows left by earlier tests, and a
// clock fixed to one moment so time-dependent values match in every run.
void TstRowMoves::init()
{
    QVERIFY(openDataModule());
    emptyTables({"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_PROJEKT"});
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
}

void TstRowMoves::cleanup()
{
    // A test that fails before its own stop() would leave the picker handler polling; stopping it
    // here keeps that handler from answering a picker opened by a later test.
    m_pickerWatch.stop();
    closeDataModule();
    TJEXClock::reset();
}

// Stores the demo sign-in, builds the project window with its menu module and shows it; panel 0 of
// the status bar showing the user's name is taken as the sign-in being done.
std::unique_ptr<TfrmProject> TstRowMoves::signIn()
{
    rememberSignIn(*m_dm->Clients, QStringLiteral("demo"), QStringLiteral("demo"));
    auto window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    new TdmMenu(*m_dm, *m_ui, *window);
    window->show();
    // QTRY_COMPARE returns with no value when it fails, which cannot compile in a function
    // returning a pointer; inside the void lambda a failure only leaves the lambda, the failure is
    // still recorded, and the window is returned either way.
    [&] { QTRY_COMPARE(win::statusText(window.get(), 0), QStringLiteral("Dora Demo")); }();
    return window;
}

// Uses the number as both NAME and PROJEKTNUMMER. Returns MAX(ZP_ID), which is the row just
// inserted as long as ids rise and no other session inserts in between.
int TstRowMoves::newProject(const QString& number, int userId, int status, bool deleted, bool priv)
{
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, STATUS, DEL_FLAG, PRIVAT) "
                                     "VALUES (:U, :N, :N, :S, :D, :P)"),
                      {{QStringLiteral("U"), userId},
                       {QStringLiteral("N"), number},
                       {QStringLiteral("S"), status},
                       {QStringLiteral("D"), deleted},
                       {QStringLiteral("P"), priv}});
    // The id is read back on the same connection that inserted the row.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
}

int TstRowMoves::newStamp(int project, int todo, int posId, const QString& type, bool deleted)
{
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, POS_ID, MA_ID, TYP, BEGINN, ENDE, "
                                     "ABGERECHNET, DEL_FLAG, ERSTELLT) VALUES (:P, :A, :POS, 1, :T, '2026-03-01 08:00', "
                                     "'2026-03-01 09:00', 0, :D, NOW())"),
                      {{QStringLiteral("P"), project},
                       {QStringLiteral("A"), todo},
                       {QStringLiteral("POS"), posId},
                       {QStringLiteral("T"), type},
                       {QStringLiteral("D"), deleted}});
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL")).toInt();
}

// The caller chooses the task id. POS_ID 7 and VORGANG_ID 70 are fixed so the move tests can see
// both reset to -1.
void TstRowMoves::newTask(int id, int project, bool deleted)
{
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, BETREFF, POS_ID, VORGANG_ID, DEL_FLAG) "
                                     "VALUES (:ID, :P, 'x', 7, 70, :D)"),
                      {{QStringLiteral("ID"), id}, {QStringLiteral("P"), project}, {QStringLiteral("D"), deleted}});
}

// The steps run in order and stop at the first that fails: deleted rows are shown first so a
// deleted task can be listed, then the project is clicked, then the task row is located. Any
// failure returns nullptr, and the caller's QVERIFY(window) ends the test.
std::unique_ptr<TfrmProject> TstRowMoves::showTask(int project, int task)
{
    auto window = signIn();
    if (!win::choose(window.get(), "miShowDeleteProjects") || !win::clickProject(window.get(), project) || !window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo().locate(QStringLiteral("ZA_ID"), task))
        return nullptr;
    return window;
}

// The picker is armed before the menu entry is taken, because the modal picker opens inside the
// entry's action. Stopping the watch afterwards clears the handler when no picker appeared.
bool TstRowMoves::assignTaskTo(TfrmProject& window, int target)
{
    QList<int> offered;
    answerPicker(target, nullptr, &offered);
    const bool chosen = gridMenuEntry(&window, "grdTodo", "miTodoGridAssign");
    m_pickerWatch.stop();
    // True only when the entry was offered and the picker listed the target among its projects.
    return chosen && offered.contains(target);
}

// Returns false when the grid is missing, no popup is open once the event has been handled, or the
// entry is absent or disabled. With take false the enabled entry is only noted and the menu is
// closed with Escape, which lets the tests check what a menu offers without acting on it.
bool TstRowMoves::gridMenuEntry(QWidget* window, const char* grid, const char* entry, bool take)
{
    auto* view = win::child<TDBJEXGrid>(window, grid);
    if (!view)
        return false;
    // The event goes to the centre of the viewport, so the menu is built for whatever row is
    // current there, not for a row picked by the click.
    const QPoint at = view->viewport()->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &rightClick);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup)
        return false;
    QAction* action = nullptr;
    // When several actions share the object name, the last one wins.
    for (QAction* each : popup->actions())
        if (each->objectName() == QLatin1String(entry))
            action = each;
    const bool offered = action && action->isEnabled();
    if (offered && take) {
        popup->setActiveAction(action);
        QTest::keyClick(popup, Qt::Key_Return);
    } else {
        QTest::keyClick(popup, Qt::Key_Escape);
    }
    // A menu that stays open would swallow the test's next clicks.
    const bool closed = QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000);
    // A menu that offered the entry but did not close within two seconds still counts as a
    // failure.
    return offered && closed;
}

// disconnect() first, so only the handler armed by this call answers. Every 20 ms the handler
// looks at the active modal widget; it acts only on a visible project picker and stops the timer
// before anything else, so it answers once even while the picker is still closing.
void TstRowMoves::answerPicker(int target, QString* headline, QList<int>* offered)
{
    m_pickerWatch.disconnect();
    // headline and offered point into the caller's locals. They are still alive because the
    // handler runs in the event loop the menu's action enters, inside the caller's gridMenuEntry
    // call.
    connect(&m_pickerWatch, &QTimer::timeout, this, [this, target, headline, offered] {
        auto* picker = qobject_cast<TfrmAssignProject*>(QApplication::activeModalWidget());
        if (!picker || !picker->isVisible())
            return;
        m_pickerWatch.stop();
        if (headline)
            *headline = picker->pnlMain->Headline();
        auto* grid = win::child<TDBJEXGrid>(picker, "grdProjects");
        // Collects the ZP_ID of every row the picker lists before it clicks, so callers can check
        // what was offered as well as what was chosen.
        if (offered && grid && grid->DataSet()) {
            const TJEXDataSet& rows = *grid->DataSet();
            for (int row = 0; row < rows.rowCount(); ++row)
                *offered << rows.value(row, rows.fieldIndex(QStringLiteral("ZP_ID"))).toInt();
        }
        // The target row is selected first, and "Zuordnen" then acts on that current row.
        win::clickRowOf(picker, "grdProjects", "ZP_ID", target);
        QTest::mouseClick(picker->btnAssign, Qt::LeftButton);
    });
    m_pickerWatch.start(20);
}

// Column, table and key are spliced into the SQL text, and only the id is bound. The value is read
// on m_other, not on the window's connection.
QVariant TstRowMoves::field(const QString& table, const QString& key, int id, const QString& column)
{
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT %1 FROM %2 WHERE %3=:ID").arg(column, table, key),
                            {{QStringLiteral("ID"), id}});
}

// Only two projects exist per row: the source and one candidate. The candidate is expected in the
// picker only when it is active (status 0) and not deleted, and when it is private only if it
// belongs to user 1, the user newProject uses by default.
void TstRowMoves::pickerCandidates_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("priv");
    QTest::addColumn<bool>("listed");
    QTest::newRow("own active") << 1 << 0 << false << false << true;
    QTest::newRow("other user's public active") << 2 << 0 << false << false << true;
    QTest::newRow("own private active") << 1 << 0 << false << true << true;
    QTest::newRow("other user's private") << 2 << 0 << false << true << false;
    QTest::newRow("interrupted") << 1 << 1 << false << false << false;
    QTest::newRow("to bill") << 1 << 2 << false << false << false;
    QTest::newRow("closed") << 1 << 3 << false << false << false;
    QTest::newRow("deleted") << 1 << 0 << true << false << false;
}

// Builds the picker directly, with no menu, by setting the source project and calling FormShow.
// Since the candidate is the only project besides the source, the assign button and the no-record
// label must follow exactly whether the candidate is listed.
void TstRowMoves::pickerCandidates()
{
    QFETCH(int, user);
    QFETCH(int, status);
    QFETCH(bool, deleted);
    QFETCH(bool, priv);
    QFETCH(bool, listed);
    const int source = newProject(QStringLiteral("SRC"));
    const int candidate = newProject(QStringLiteral("CAND"), user, status, deleted, priv);
    auto window = signIn();
    TfrmAssignProject picker(*m_dm, *m_ui, window.get());
    picker.SetProjectId(source);
    picker.FormShow();
    QCOMPARE(picker.qryProjects->locate(QStringLiteral("ZP_ID"), candidate), listed);
    // The source project itself is never offered as a target.
    QVERIFY(!picker.qryProjects->locate(QStringLiteral("ZP_ID"), source));
    QCOMPARE(picker.btnAssign->isEnabled(), listed);
    QCOMPARE(picker.lblNoRecord->isHidden(), listed);
}

// The only other project is closed (status 3), so the picker list is empty.
void TstRowMoves::pickerWithoutCandidate()
{
    const int source = newProject(QStringLiteral("SRC"));
    newProject(QStringLiteral("CLOSED"), 1, 3);
    auto window = signIn();
    TfrmAssignProject picker(*m_dm, *m_ui, window.get());
    picker.SetProjectId(source);
    picker.FormShow();
    QVERIFY(!picker.lblNoRecord->isHidden());
    QCOMPARE(picker.lblNoRecord->text(), QStringLiteral("Keine Daten zum Zuweisen vorhanden!"));
    QVERIFY(!picker.btnAssign->isEnabled());
    // QAbstractButton::click does nothing on a disabled button, so the chosen project id stays 0.
    picker.btnAssign->click();  // disabled: nothing is chosen
    QCOMPARE(picker.NewProjectId(), 0);
}

// A stamp of task 5 moved alone: afterwards it belongs to the target project with no task and no
// position (both -1), and its type turns from "A" to "P".
void TstRowMoves::stampMovesThroughTheMenu()
{
    const int source = newProject(QStringLiteral("P-1"));
    const int target = newProject(QStringLiteral("P-2"));
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, BETREFF) VALUES (5, :P, 'x')"),
                      {{QStringLiteral("P"), source}});
    const int stampId = newStamp(source, 5, 9, QStringLiteral("A"));
    auto window = signIn();
    QVERIFY(win::clickProject(window.get(), source));
    QCOMPARE(window->findChild<TDBJEXGrid*>(QStringLiteral("grdTime"))->PopupMenu()->objectName(),
             QStringLiteral("pmTimeGrid"));
    // A stamp that is not deleted offers no restore entry; take is false, so the menu is only
    // checked and closed.
    QVERIFY(!gridMenuEntry(window.get(), "grdTime", "miTimeGridRestore", false));
    QString headline;
    // Armed before the menu entry, because the picker is modal and opens inside the entry's
    // action.
    answerPicker(target, &headline);
    QVERIFY(gridMenuEntry(window.get(), "grdTime", "miTimeGridAssign"));
    QCOMPARE(headline, QStringLiteral("Zeit zum Projekt zuordnen"));
    QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stampId, QStringLiteral("ZP_ID")).toInt(), target);
    QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stampId, QStringLiteral("ZA_ID")).toInt(), -1);
    QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stampId, QStringLiteral("POS_ID")).toInt(), -1);
    QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stampId, QStringLiteral("TYP")).toString(),
             QStringLiteral("P"));
    // The only stamp left the project, so the reloaded time list is empty.
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 0);  // the list reloaded
    // No message or question was shown during the move.
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// Task 5 carries position 7 and process 70. Both of its stamps, the live one and the deleted one,
// go to the target with it and keep ZA_ID 5 and type "A", and only their POS_ID becomes -1. The
// stamp with no task stays in the source.
void TstRowMoves::taskMovesWithAllItsStamps()
{
    const int source = newProject(QStringLiteral("P-1"));
    const int target = newProject(QStringLiteral("P-2"));
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, BETREFF, POS_ID, VORGANG_ID) "
                                     "VALUES (5, :P, 'x', 7, 70)"),
                      {{QStringLiteral("P"), source}});
    const int kept = newStamp(source, 5, 9, QStringLiteral("A"));
    const int deleted = newStamp(source, 5, 9, QStringLiteral("A"), true);
    const int other = newStamp(source, -1, 9, QStringLiteral("P"));
    auto window = showTask(source, 5);
    QVERIFY(window);
    QVERIFY(assignTaskTo(*window, target));
    for (int stamp : {kept, deleted}) {
        QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stamp, QStringLiteral("ZP_ID")).toInt(), target);
        QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stamp, QStringLiteral("POS_ID")).toInt(), -1);
        QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stamp, QStringLiteral("ZA_ID")).toInt(), 5);
        QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stamp, QStringLiteral("TYP")).toString(),
                 QStringLiteral("A"));
    }
    QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), other, QStringLiteral("ZP_ID")).toInt(), source);
    QCOMPARE(field(QStringLiteral("ZEITEN_AUFGABEN"), QStringLiteral("ZA_ID"), 5, QStringLiteral("ZP_ID")).toInt(), target);
    QCOMPARE(field(QStringLiteral("ZEITEN_AUFGABEN"), QStringLiteral("ZA_ID"), 5, QStringLiteral("POS_ID")).toInt(), -1);
    // The moved task itself loses its position and process, both set to -1.
    QCOMPARE(field(QStringLiteral("ZEITEN_AUFGABEN"), QStringLiteral("ZA_ID"), 5, QStringLiteral("VORGANG_ID")).toInt(), -1);
    // The task list reloaded: the task left the project.
    QCOMPARE(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo().rowCount(), 0);
    window->close();
}

// Shows the task first and then adds a trigger that fails every update of ZEITEN_AUFGABEN with
// SQLSTATE 45000 and the text "Aufgabe gesperrt". The move must then show one message carrying
// that text and leave the stamp in its project with its position.
void TstRowMoves::refusedTaskUpdateLeavesTheStamps()
{
    const int source = newProject(QStringLiteral("P-1"));
    const int target = newProject(QStringLiteral("P-2"));
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, BETREFF) VALUES (5, :P, 'x')"),
                      {{QStringLiteral("P"), source}});
    const int stamp = newStamp(source, 5, 9, QStringLiteral("A"));
    auto window = showTask(source, 5);
    QVERIFY(window);
    const QString db = m_db.databaseName();
    m_db.runSql(QStringLiteral("CREATE TRIGGER %1.refuse_task_move BEFORE UPDATE ON %1.ZEITEN_AUFGABEN FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Aufgabe gesperrt'")
                    .arg(db));
    // The entry and the picker still work; only the update is refused, so assignTaskTo returns
    // true.
    QVERIFY(assignTaskTo(*window, target));
    // Dropped before the checks, so a failing check cannot leave the trigger behind for the tests
    // that follow.
    m_db.runSql(QStringLiteral("DROP TRIGGER %1.refuse_task_move").arg(db));
    QCOMPARE(m_script.count(), 1);
    QVERIFY2(m_script.last().content.contains(QLatin1String("Aufgabe gesperrt")), qPrintable(m_script.last().content));
    QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stamp, QStringLiteral("ZP_ID")).toInt(), source);
    QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stamp, QStringLiteral("POS_ID")).toInt(), 9);
    window->close();
}

// Restore is expected only for a deleted task in an active or interrupted project (status 0 or 1).
// Assign is expected only for a live task in an active project when no billed stamp of that task
// exists, deleted or not. A billed stamp of task 6 does not block task 5.
void TstRowMoves::todoMenuItems_data()
{
    QTest::addColumn<int>("projectStatus");
    QTest::addColumn<bool>("taskDeleted");
    QTest::addColumn<QString>("billedStamp");  // none, live, deleted, other task
    QTest::addColumn<bool>("restore");
    QTest::addColumn<bool>("assign");
    QTest::newRow("active project, task") << 0 << false << "none" << false << true;
    QTest::newRow("active project, deleted task") << 0 << true << "none" << true << false;
    QTest::newRow("billed stamp") << 0 << false << "live" << false << false;
    QTest::newRow("deleted billed stamp") << 0 << false << "deleted" << false << false;
    QTest::newRow("billed stamp of another task") << 0 << false << "other task" << false << true;
    QTest::newRow("interrupted project, deleted task") << 1 << true << "none" << true << false;
    QTest::newRow("interrupted project, task") << 1 << false << "none" << false << false;
    QTest::newRow("project to bill, deleted task") << 2 << true << "none" << false << false;
    QTest::newRow("closed project, task") << 3 << false << "none" << false << false;
}

// Task 5 always has an unbilled stamp. When the row asks for it, a second stamp is set to
// ABGERECHNET=1, on task 5 or on task 6, and is deleted for the "deleted" row.
void TstRowMoves::todoMenuItems()
{
    QFETCH(int, projectStatus);
    QFETCH(bool, taskDeleted);
    QFETCH(QString, billedStamp);
    QFETCH(bool, restore);
    QFETCH(bool, assign);
    const int project = newProject(QStringLiteral("P-1"), 1, projectStatus);
    newTask(5, project, taskDeleted);
    newTask(6, project);
    newStamp(project, 5, -1, QStringLiteral("A"));
    if (billedStamp != QLatin1String("none")) {
        // The billed stamp gets position 9, and it is marked deleted only for the "deleted" row.
        const int billed = newStamp(project, billedStamp == QLatin1String("other task") ? 6 : 5, 9, QStringLiteral("A"),
                                    billedStamp == QLatin1String("deleted"));
        SqlQuery::execute(m_other, QStringLiteral("UPDATE ZEITEN_STEMPEL SET ABGERECHNET=1 WHERE ZS_ID=:ID"),
                          {{QStringLiteral("ID"), billed}});
    }
    // The menu follows the list as it scrolls: start on the other task.
    auto window = showTask(project, 6);
    QVERIFY(window);
    QCOMPARE(window->findChild<TDBJEXGrid*>(QStringLiteral("grdTodo"))->PopupMenu()->objectName(),
             QStringLiteral("pmTodoGrid"));
    // Moving the current row from task 6 to task 5 after the list is shown checks that the menu
    // reflects the row reached by locate.
    QVERIFY(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo().locate(QStringLiteral("ZA_ID"), 5));
    QCOMPARE(gridMenuEntry(window.get(), "grdTodo", "miTodoRestore", false), restore);
    QCOMPARE(gridMenuEntry(window.get(), "grdTodo", "miTodoGridAssign", false), assign);
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// Same move as taskMovesWithAllItsStamps, but through the grid menu, which also checks the
// picker's headline for tasks and that the source project is not among the offered projects.
void TstRowMoves::taskMovesThroughTheMenu()
{
    const int source = newProject(QStringLiteral("P-1"));
    const int target = newProject(QStringLiteral("P-2"));
    newTask(5, source);
    const int kept = newStamp(source, 5, 9, QStringLiteral("A"));
    const int deleted = newStamp(source, 5, 9, QStringLiteral("A"), true);
    auto window = showTask(source, 5);
    QVERIFY(window);
    QString headline;
    QList<int> offered;
    answerPicker(target, &headline, &offered);
    QVERIFY(gridMenuEntry(window.get(), "grdTodo", "miTodoGridAssign"));
    QCOMPARE(headline, QStringLiteral("Aufgabe mit Zeiten zum Projekt zuordnen"));
    QVERIFY(offered.contains(target));
    QVERIFY(!offered.contains(source));
    for (int stamp : {kept, deleted}) {
        QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stamp, QStringLiteral("ZP_ID")).toInt(), target);
        QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stamp, QStringLiteral("POS_ID")).toInt(), -1);
        QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stamp, QStringLiteral("ZA_ID")).toInt(), 5);
    }
    QCOMPARE(field(QStringLiteral("ZEITEN_AUFGABEN"), QStringLiteral("ZA_ID"), 5, QStringLiteral("ZP_ID")).toInt(), target);
    QCOMPARE(field(QStringLiteral("ZEITEN_AUFGABEN"), QStringLiteral("ZA_ID"), 5, QStringLiteral("POS_ID")).toInt(), -1);
    QCOMPARE(field(QStringLiteral("ZEITEN_AUFGABEN"), QStringLiteral("ZA_ID"), 5, QStringLiteral("VORGANG_ID")).toInt(), -1);
    // Both lists reloaded: the task and its stamps left the project.
    QCOMPARE(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo().rowCount(), 0);
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 0);
    // With the task gone, the empty list has no current task and no assign entry is offered.
    QVERIFY(!gridMenuEntry(window.get(), "grdTodo", "miTodoGridAssign", false));
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// Each row names which kind of deleted row is restored and the question its menu entry must ask.
void TstRowMoves::restore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("question");
    QTest::newRow("stamp") << QStringLiteral("time") << QStringLiteral("Soll dieser Zeitstempel wieder hergestellt werden?");
    QTest::newRow("task") << QStringLiteral("todo") << QStringLiteral("Soll diese Aufgabe wieder hergestellt werden?");
    QTest::newRow("project") << QStringLiteral("project") << QStringLiteral("Soll dieses Project wieder hergestellt werden?");
}

void TstRowMoves::restore()
{
    QFETCH(QString, kind);
    QFETCH(QString, question);
    const bool project = kind == QLatin1String("project");
    const bool todo = kind == QLatin1String("todo");
    const int id = newProject(QStringLiteral("P-1"), 1, 0, project);
    if (todo)
        newTask(5, id, true);
    newStamp(id, -1, -1, QStringLiteral("P"));
    // A deleted task's stamp was deleted with it.
    const int stamp = newStamp(id, todo ? 5 : -1, -1, QLatin1String(todo ? "A" : "P"), !project);
    auto window = signIn();
    QVERIFY(win::choose(window.get(), "miShowDeleteProjects"));
    QVERIFY(win::clickProject(window.get(), id));
    // The stamp is found even when deleted, because deleted rows are shown.
    QVERIFY(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().locate(QStringLiteral("ZS_ID"), stamp));
    const char* grid = project ? "grdProjects" : todo ? "grdTodo" : "grdTime";
    const char* item = project ? "miProjectRestore" : todo ? "miTodoRestore" : "miTimeGridRestore";
    // Status bar panel 1 is kept to compare after a stamp is restored.
    const QString sumBefore = win::statusText(window.get(), 1);
    // "No" changes nothing.
    m_script.answer(TGUXButtonId::No);
    QVERIFY(gridMenuEntry(window.get(), grid, item));
    QCOMPARE(m_script.last().content, question);
    const QString table = project ? QStringLiteral("ZEITEN_PROJEKT")
                          : todo  ? QStringLiteral("ZEITEN_AUFGABEN")
                                  : QStringLiteral("ZEITEN_STEMPEL");
    const QString key = project ? QStringLiteral("ZP_ID") : todo ? QStringLiteral("ZA_ID") : QStringLiteral("ZS_ID");
    const int row = project ? id : todo ? 5 : stamp;
    // After "No" the row is still flagged deleted.
    QCOMPARE(field(table, key, row, QStringLiteral("DEL_FLAG")).toInt(), 1);
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(gridMenuEntry(window.get(), grid, item));
    // Two questions in all: the one answered "No" and the one answered "Yes".
    QCOMPARE(m_script.count(), 2);
    QCOMPARE(field(table, key, row, QStringLiteral("DEL_FLAG")).toInt(), 0);
    if (project) {
        QCOMPARE(window->CurrentProjectId(), id);
        QCOMPARE(win::gridValue(window.get(), "grdProjects", "ZP_ID", id, "DEL_FLAG").toInt(), 0);
        // IsUsedLock checks the server lock named for key 12010 and this project id.
        QVERIFY(!m_dm->IsUsedLock(12010, id));  // the lock was given back
    } else if (todo) {
        // The task's stamps stay deleted; the list shows the task restored and the menu follows.
        QCOMPARE(field(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZS_ID"), stamp, QStringLiteral("DEL_FLAG")).toInt(), 1);
        QVERIFY(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo().locate(QStringLiteral("ZA_ID"), 5));
        QCOMPARE(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo().value(QStringLiteral("DEL_FLAG")).toInt(), 0);
        QVERIFY(!gridMenuEntry(window.get(), "grdTodo", "miTodoRestore", false));
        QVERIFY(gridMenuEntry(window.get(), "grdTodo", "miTodoGridAssign", false));
    } else {
        // The restored stamp counts in the sum again.
        QVERIFY(win::statusText(window.get(), 1) != sumBefore);
        QVERIFY(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().locate(QStringLiteral("ZS_ID"), stamp));
        QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().value(QStringLiteral("DEL_FLAG")).toInt(), 0);
    }
    window->close();
}

// The other connection takes the project's lock name with GET_LOCK and a zero timeout, which
// yields 1 when the lock was free. Restoring then asks its question and, after "Yes", shows the
// message that another user is editing, leaving the project deleted.
void TstRowMoves::projectLockedElsewhereIsNotRestored()
{
    const int id = newProject(QStringLiteral("P-1"), 1, 0, true);
    auto window = signIn();
    QVERIFY(win::choose(window.get(), "miShowDeleteProjects"));
    QVERIFY(win::clickProject(window.get(), id));
    QVERIFY(SqlQuery::scalar(m_other, QStringLiteral("SELECT GET_LOCK(:N, 0)"),
                             {{QStringLiteral("N"), m_dm->LockName(12010, id)}})
                .toInt() == 1);
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(gridMenuEntry(window.get(), "grdProjects", "miProjectRestore"));
    // Released before the checks, so a failing check cannot leave the lock held.
    SqlQuery::scalar(m_other, QStringLiteral("SELECT RELEASE_ALL_LOCKS()"));
    // Two dialogs are expected: the restore question and the message that follows it.
    QCOMPARE(m_script.count(), 2);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Editieren nicht möglich. Ein anderer Nutzer bearbeitet das Projekt!"));
    QCOMPARE(field(QStringLiteral("ZEITEN_PROJEKT"), QStringLiteral("ZP_ID"), id, QStringLiteral("DEL_FLAG")).toInt(), 1);
    window->close();
}

// The demo's walk: a stamp of project 1 moved to the only other active project
// the picker offers, the deleted stamp, task and project brought back, and the
// documents the customer information lists for projects 1 and 4.
void TstRowMoves::demoDatabaseShowsMovesAndRestores()
{
    // This test runs on a second database built from demo data, with its own client list in a
    // temporary directory.
    const TestDatabase demo = TestDatabase::create(QStringLiteral("rowmoves_demo"), TestDatabase::Demo);
    QSqlDatabase db = demo.connect(QStringLiteral("rowmoves_demo_check"));
    QTemporaryDir dir;
    QVERIFY(writeDemoClientList(demo, dir.path()));
    // m_ui was built from a pointer to m_dm's Clients, so it is dropped before m_dm is replaced
    // and rebuilt from the new module afterwards.
    m_ui.reset();
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("rowmoves_demo"));
    m_ui = std::make_unique<TJEXUiContext>(m_dm->Clients.get());
    QVERIFY(m_dm->Clients->ReadClients(QStringLiteral("jex15.cfg"), dir.path()));
    TJEXClock::reset();  // the demo's dates are relative to the day it was loaded
    auto window = signIn();
    // Reads go through the test's own check connection to the demo database.
    const auto scalar = [&](const char* sql) { return SqlQuery::scalar(db, QString::fromUtf8(sql)); };

    QVERIFY(win::clickProject(window.get(), 1));
    QVERIFY(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().locate(QStringLiteral("ZS_ID"), 3));
    QList<int> offered;
    answerPicker(3, nullptr, &offered);
    QVERIFY(gridMenuEntry(window.get(), "grdTime", "miTimeGridAssign"));
    // Project 3 is the only project the picker offers for the stamp of project 1.
    QCOMPARE(offered, QList<int>{3});
    // Stamp 3 now belongs to project 3, with no task and type "P".
    QCOMPARE(scalar("SELECT CONCAT(ZP_ID,'/',ZA_ID,'/',TYP) FROM ZEITEN_STEMPEL WHERE ZS_ID=3").toString(),
             QStringLiteral("3/-1/P"));

    // Shows deleted rows so the deleted stamp, task and project can be reached.
    QVERIFY(win::choose(window.get(), "miShowDeleteProjects"));
    QVERIFY(win::clickProject(window.get(), 1));
    // The stamp located is the one that the demo marks deleted in project 1.
    QVERIFY(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().locate(QStringLiteral("ZS_ID"),
                                    scalar("SELECT ZS_ID FROM ZEITEN_STEMPEL WHERE ZP_ID=1 AND DEL_FLAG=1")));
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(gridMenuEntry(window.get(), "grdTime", "miTimeGridRestore"));
    const int deletedTask =
        scalar("SELECT ZA_ID FROM ZEITEN_AUFGABEN WHERE BETREFF='Alte Druckerwarteschlange entfernen'").toInt();
    QVERIFY(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo().locate(QStringLiteral("ZA_ID"), deletedTask));
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(gridMenuEntry(window.get(), "grdTodo", "miTodoRestore"));
    const int deletedProject = scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000006'").toInt();
    QVERIFY(win::clickProject(window.get(), deletedProject));
    QVERIFY(!win::child(window.get(), "btnArchivInfo")->isEnabled());  // deleted: no customer information
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(gridMenuEntry(window.get(), "grdProjects", "miProjectRestore"));
    // One "Yes" question for each of the three restores, and no other dialog.
    QCOMPARE(m_script.count(), 3);
    // No stamp of project 1 is still flagged deleted.
    QCOMPARE(scalar("SELECT SUM(DEL_FLAG) FROM ZEITEN_STEMPEL WHERE ZP_ID=1").toInt(), 0);
    QCOMPARE(SqlQuery::scalar(db, QStringLiteral("SELECT DEL_FLAG FROM ZEITEN_AUFGABEN WHERE ZA_ID=:ID"),
                              {{QStringLiteral("ID"), deletedTask}})
                 .toInt(),
             0);
    QCOMPARE(scalar("SELECT DEL_FLAG FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000006'").toInt(), 0);

    // "Kunden/Beleg Info" opens the current project's customer and documents;
    // a project without customer or a deleted one offers no information.
    const auto openInfo = [&](int project, const char* buttonName) {
        auto* button = win::child<TGUXToolbutton>(window.get(), buttonName);
        QStringList seen;
        // A failed click or a disabled button returns an empty list, and no callback is armed.
        if (!win::clickProject(window.get(), project) || !button->isEnabled())
            return seen;
        // The zero-time callback runs once the click's handler enters an event loop, such as a
        // modally shown info window. When no info window is found, seen stays empty. The callback
        // reads name and phone, loads the documents with the process button, lists each one as
        // "VRENUM BELEGART" and closes the window.
        QTimer::singleShot(0, window.get(), [&] {
            auto* info = window->findChild<TfrmCustomerInfo*>();
            if (!info)
                return;
            seen << info->lblName->text() << info->lblPhone->text();
            info->btnProcess->click();
            TJEXDataSet& documents = info->Info()->qryRecords();
            for (int row = 0; row < documents.rowCount(); ++row)
                seen << documents.value(row, documents.fieldIndex(QStringLiteral("VRENUM"))).toString() + QLatin1Char(' ')
                            + documents.value(row, documents.fieldIndex(QStringLiteral("BELEGART"))).toString();
            info->btnClose->click();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return seen;
    };
    // Project 1 uses the "btnInfo" button and project 4 uses "btnArchivInfo". Both show the same
    // customer, each with a different document.
    QCOMPARE(openInfo(1, "btnInfo"),
             (QStringList{QStringLiteral("Müller Maschinenbau GmbH"), QStringLiteral("0711 445566 / 0711 445568"),
                          QStringLiteral("AU-10042 Auftrag offen")}));
    QCOMPARE(openInfo(4, "btnArchivInfo"),
             (QStringList{QStringLiteral("Müller Maschinenbau GmbH"), QStringLiteral("0711 445566 / 0711 445568"),
                          QStringLiteral("RE-20188 Rechnung abgeschlossen")}));
    QVERIFY(win::clickProject(window.get(), 3));  // no customer
    QVERIFY(!win::child(window.get(), "btnInfo")->isEnabled());
    QVERIFY(!win::child(window.get(), "btnArchivInfo")->isEnabled());
    // Opening the customer information added no question or message.
    QCOMPARE(m_script.count(), 3);
    window->close();
    db.close();
}

QTEST_MAIN(TstRowMoves)
#include "tst_rowmoves.moc"
