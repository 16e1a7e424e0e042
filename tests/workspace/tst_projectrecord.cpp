/*
 * Drives the project window of the signed-in client through real widget input and checks each
 * outcome twice: on the screen and by reading the test database directly. Before every test,
 * `init` empties the project tables, seeds one project named "Bestand" with one rights row, opens
 * the data module, signs in, shows a fresh `TfrmProject` and clears the dialog script. `cleanup`
 * then destroys the window before the data module closes and resets the clock. Every question or
 * message the window raises goes through `m_script`, which records its text and returns answers
 * queued with `answer`, so a test fixes the user's replies before the action that asks. Tests
 * about locks and number ranges add their own connections, threads or a separate process, and
 * `TestThread` makes each helper thread finish before its test returns.
 */
#include "DemoClientList.h"
#include "DemoClientTest.h"
#include "WindowDriver.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/frame/TfrmProject.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// The project record in the signed-in main window: a new project, the lock,
// the change check at editing, status changes with their questions, and
// deleting, each against the private MariaDB with scripted answers.
class TstProjectRecord : public DemoClientTest {
    Q_OBJECT

private slots:
    // Runs once for the whole class. It builds the client database named "projectrecord", which is
    // also the name passed to the other-workstation process, and adds the number range that new
    // projects draw from.
    void initTestCase();
    void init();
    void cleanup();
    void newProjectDrawsNumberAndWritesRightsRow();
    void emptyNameIsRefused();
    void newProjectHasNoTimeOrTaskToolsUntilSaved();
    void lockHeldElsewhereRefusesTheEdit();
    void savingReleasesTheLock();
    void lockComesFreeWithTheCommittedRow();
    void queuedNewProjectsGetTheNextNumbers();
    void changeByOthersIsNoticedAtEditing();
    void infoSavedByAnotherSessionIsKept();
    void planEndBeforeStartIsRefused();
    void closeConfirmation_data();
    void closeConfirmation();
    void reopenOnTheArchivePage();
    void archivePageShowsNameAndCustomer();
    void closingWithUnsavedChangesAsks_data();
    void closingWithUnsavedChangesAsks();
    void closingWithoutChangesAsksNothing();
    void statusChangeRefusedWhileAStampRuns();
    void softDeleteMarksProjectTasksAndStamps();
    void softDeleteWithRefusedLockChangesNothing();
    void hardDeleteIsAllOrNothing();
    void softDeleteIsAllOrNothing();
    void newProjectIsStoredWithItsRightsRowOrNotAtAll();
    void deleteRefusedWhileOpenElsewhereOrRunning();
    void listShowsPicturesHintsAndColours();

private:
    void openProject(int projectId);
    // The project page's (or, with the archive, that page's) widgets by name.
    template <class T = QWidget>
    T* field(const char* name, const char* page = "pProjectDetails") const
    {
        // Looks the widget up by object name below the given page, so the same helper reaches the
        // archive page when a test passes "pArchive".
        return win::onPage<T>(m_window.get(), page, name);
    }
    // False means the window refused or failed the save. Tests use it both as a success check and
    // as the expected result of a refused save.
    bool save() { return win::saveProject(m_window.get()); }
    // "Aktualisieren" (F5).
    void refresh() { win::pressKey(m_window.get(), Qt::Key_F5); }
    void typeName(const QString& text);
    // A date typed into the picker as it reads (tabbed into it); Tab leaves the field.
    void typeDate(QDateTimeEdit* picker, const QString& text);
    int addTask(int projectId, int status);
    int addStamp(int projectId, bool running);

    // Recreated for every test by `init`. The window is built on the data module and the UI, so
    // `cleanup` resets it before the module closes.
    std::unique_ptr<TfrmProject> m_window;
    // Id of the seeded "Bestand" project. Ids keep growing across tests after the tables are
    // emptied, so every test reads this value instead of assuming a number.
    int m_project = 0;
};

void TstProjectRecord::initTestCase()
{
    // If the demo client cannot be set up, every test would fail, so the failure is reported here
    // once.
    QVERIFY(setUpDemoClient(QStringLiteral("projectrecord")));
    addProjectNumberRange();
}

void TstProjectRecord::init()
{
    // Tables whose rows point at a project through ZP_ID are emptied before the project table
    // itself. Every test therefore starts with exactly one project and one rights row.
    emptyTables({"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_MITARBEITER", "ZEITEN_PROJEKT"});
    // The seeded project is active (status 0) and has a number and an INFO_1 value. Later tests
    // compare against its name "Bestand" and check whether INFO_1 is kept.
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, STATUS, NAME, PROJEKTNUMMER, INFO_1) VALUES (1, 0, 'Bestand', '000007', 'Info')");
    // The table was just emptied, so MAX(ZP_ID) is the row inserted above.
    m_project = scalar("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    // The rights row for user 1 is the single ZEITEN_MITARBEITER row that several tests expect to
    // remain after a refused write.
    exec("INSERT INTO ZEITEN_MITARBEITER (ZP_ID, MA_ID) VALUES (:ID, 1)", {{"ID", m_project}});
    QVERIFY(openDataModule());
    rememberSignIn(*m_dm->Clients, QStringLiteral("demo"), QStringLiteral("demo"));
    m_window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    m_window->show();
    // The window loads its list asynchronously, so the test polls until the seeded project appears
    // before any test touches the grid.
    QTRY_VERIFY(win::gridRows(m_window.get(), "grdProjects") > 0);
    // Drops anything the window said while starting, so each test's dialog counts start at zero.
    m_script.clear();
}

void TstProjectRecord::cleanup()
{
    // The window goes first, while the data module it was built on is still open.
    m_window.reset();
    closeDataModule();
    // Undoes any fixed time a test set with `setNow`, so the next test runs on the real clock
    // again.
    TJEXClock::reset();
}

void TstProjectRecord::openProject(int projectId)
{
    // A failed open is reported here. The calling test continues afterwards, and its next checks
    // then fail as well.
    QVERIFY(win::openProject(m_window.get(), projectId));
}

// The user replaces the whole name (one edit, as a paste does).
void TstProjectRecord::typeName(const QString& text)
{
    auto* name = field<QLineEdit>("edDescription");
    // A disabled name field, as after a refused lock, takes no input. The helper then types
    // nothing, so the test sees the refusal in the dialog script and in the unchanged text.
    if (!name->isEnabled())
        return;
    win::pasteInto(name, text);
}

void TstProjectRecord::typeDate(QDateTimeEdit* picker, const QString& text)
{
    // Keyboard events only move focus inside the active window, so without this the picker would
    // not receive the typed date.
    QApplication::setActiveWindow(m_window.get());
    picker->setFocus(Qt::TabFocusReason);  // tabbed into: the day part is selected
    // With the day section selected, the digits and dots fill day, month and year in turn. For
    // example, "20.12.2026" becomes 20 December 2026.
    QTest::keyClicks(picker, text);
    // Back to the field before: Tab from the planned end would go on into the
    // time list, and entering it saves the project.
    QTest::keyClick(picker, Qt::Key_Backtab, Qt::ShiftModifier);
}

int TstProjectRecord::addTask(int projectId, int status)
{
    // The task gets POS_ID 5 and VORGANG_ID 9. The soft-delete tests check that these are reset to
    // -1 when the delete succeeds, or kept as "0/5/9" when it is refused.
    exec("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, POS_ID, VORGANG_ID, GESCHAETZT_ZEIT, FORTSCHRITT, PRIORITAET, STATUS, "
         "ERLEDIGT, DEL_FLAG) VALUES (:ID, 1, 5, 9, 0, 0, 1, :S, 0, 0)",
         {{"ID", projectId}, {"S", status}});
    // Rows are inserted one at a time, so the highest ZA_ID is the task just added.
    return scalar("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN").toInt();
}

int TstProjectRecord::addStamp(int projectId, bool running)
{
    // ENDE is built into the SQL text rather than bound, because it is either the literal NULL (a
    // stamp still running) or the expression NOW() (a finished stamp). Either way ABGERECHNET is
    // 0, so the stamp counts as not yet billed. The stamp belongs to user 2 with billing position
    // 4.
    exec(QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ABGERECHNET, DEL_FLAG, ERSTELLT) "
                        "VALUES (:ID, 2, 4, 'P', NOW(), %1, 0, 0, NOW())")
             .arg(running ? "NULL" : "NOW()"),
         {{"ID", projectId}});
    return scalar("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL").toInt();
}

void TstProjectRecord::newProjectDrawsNumberAndWritesRightsRow()
{
    // With the clock fixed, the ERSTELLT column can be compared with an exact time further down.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
    QVERIFY(win::click(m_window.get(), "btnAddProject"));
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    QVERIFY(field("edDescription")->isEnabled());
    typeName(QStringLiteral("Neues Netzwerk"));
    QVERIFY(win::chooseEntry(field<QComboBox>("cbPriority"), 2));  // kept in the unsaved row
    QVERIFY(field("btnSave")->isEnabled());
    // The count still shows only the seeded project, because the new row is held in the window
    // until it is saved.
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_PROJEKT").toInt(), 1);  // not stored yet
    QVERIFY(save());
    // A successful save raises no dialog at all.
    QCOMPARE(m_script.count(), 0);

    const int id = m_window->CurrentProjectId();
    // Auto-increment ids only grow, so the new project's id is above the seeded one.
    QVERIFY(id > m_project);
    const QVariantMap key{{"ID", id}};
    // This test runs first in declaration order, so this is the first number drawn from the range
    // that `initTestCase` added. The queued test reads its start value from REGISTRY instead of
    // fixing it.
    QCOMPARE(scalar("SELECT PROJEKTNUMMER FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", key).toString(), QStringLiteral("000041"));
    QCOMPARE(scalar("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", key).toString(), QStringLiteral("Neues Netzwerk"));
    QCOMPARE(scalar("SELECT PRIORITAET FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", key).toInt(), 2);
    QCOMPARE(scalar("SELECT ERSTELLT_VON FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", key).toString(), QStringLiteral("Dora Demo"));
    QCOMPARE(scalar("SELECT ERSTELLT FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", key).toDateTime(),
             QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
    // A new project starts with no linked process (VORGANG_ID -1).
    QCOMPARE(scalar("SELECT VORGANG_ID FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", key).toInt(), -1);
    // The new project's rights row must exist and hold user 1 together with the three rights
    // values, compared as one joined string.
    QCOMPARE(scalar("SELECT CONCAT(MA_ID,'/',RECHTE_PROJEKT,'/',RECHTE_AUFGABEN,'/',RECHTE_ZEITSTEMPEL) "
                    "FROM ZEITEN_MITARBEITER WHERE ZP_ID=:ID", key).toString(),
             QStringLiteral("1/57539/24590/24590"));
    // The list grid shows the new number without a manual refresh.
    QCOMPARE(win::gridValue(m_window.get(), "grdProjects", "ZP_ID", id, "PROJEKTNUMMER").toString(),
             QStringLiteral("000041"));
    // A stored project now: its task tools follow their own rules.
    QTRY_VERIFY(field("btnAddTodo")->isEnabled());
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
}

// A project still being entered has no stamps or tasks: their tools stay off
// until it is saved, then they follow their own rules.
void TstProjectRecord::newProjectHasNoTimeOrTaskToolsUntilSaved()
{
    auto* page = m_window->findChild<QWidget*>(QStringLiteral("pProjectDetails"));
    // Finds the tools on the project page only, so a button with the same name on another page
    // cannot match.
    const auto tool = [page](const char* name) { return page->findChild<TGUXToolbutton*>(QString::fromLatin1(name)); };
    const char* const tools[] = {"btnStartTime", "btnAddTime", "btnStartTodoTime", "btnAddTodo"};
    // A real mouse click on the tool button, not the `win::click` helper, checks the same path a
    // user takes.
    QTest::mouseClick(m_window->findChild<TGUXToolbutton*>(QStringLiteral("btnAddProject")), Qt::LeftButton);
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    for (const char* name : tools)
        QVERIFY2(tool(name)->isVisible() && !tool(name)->isEnabled(), name);

    auto* edit = page->findChild<QLineEdit*>(QStringLiteral("edDescription"));
    edit->setFocus();
    // Plain key clicks, unlike the paste in `typeName`, test entry character by character.
    QTest::keyClicks(edit, QStringLiteral("Neu mit Zeiten"));
    QTest::mouseClick(tool("btnSave"), Qt::LeftButton);
    QCOMPARE(m_script.count(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE NAME='Neu mit Zeiten'").toInt(), 1);
    // All three checked tools must be enabled once the project is stored. Only the first is
    // polled, because the others are enabled at the same time.
    QTRY_VERIFY(tool("btnAddTodo")->isEnabled());
    QVERIFY(tool("btnStartTime")->isEnabled());
    QVERIFY(tool("btnAddTime")->isEnabled());
}

void TstProjectRecord::emptyNameIsRefused()
{
    QVERIFY(win::click(m_window.get(), "btnAddProject"));
    // Nothing was typed, so the name is empty and the save must be refused.
    QVERIFY(!save());
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Der Projektname darf nicht leer sein."));
    QVERIFY(field("btnSave")->isEnabled());  // the new row is still being entered
    // The window marks the offending field through its dynamic "ErrorMark" property.
    QVERIFY(field("edDescription")->property("ErrorMark").toBool());
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_PROJEKT").toInt(), 1);

    // Back to the list with an empty name: the new row goes without a question.
    QVERIFY(win::click(m_window.get(), "btnProjectList"));
    QCOMPARE(m_script.count(), 1);
    QVERIFY(!field("btnSave")->isEnabled());
    QVERIFY(!field("edDescription")->property("ErrorMark").toBool());
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_PROJEKT").toInt(), 1);
}

void TstProjectRecord::lockHeldElsewhereRefusesTheEdit()
{
    // A second connection stands for another program. MariaDB user-level locks belong to a
    // connection, so the window's own connection cannot take this lock while it is held here.
    QSqlDatabase other = m_db.connect(QStringLiteral("projectrecord_other"));
    // The lock name comes from the data module, so this test holds exactly the name the window
    // tries to take for this project.
    const QString lock = m_dm->LockName(12010, m_project);
    // GET_LOCK returns 1 once it has the lock. A timeout of 0 makes it fail at once instead of
    // waiting.
    QCOMPARE(SqlQuery::scalar(other, "SELECT GET_LOCK(:L,0)", {{"L", lock}}).toInt(), 1);
    openProject(m_project);
    typeName(QStringLiteral("Fremd bearbeitet"));
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectRecord::LockedText));
    // With the lock refused, the project never goes into edit, so there is nothing to save.
    QVERIFY(!field("btnSave")->isEnabled());  // not in edit
    QCOMPARE(field<QLineEdit>("edDescription")->text(), QStringLiteral("Bestand"));
    QCOMPARE(scalar("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toString(),
             QStringLiteral("Bestand"));

    QVERIFY(!field("edDescription")->isEnabled());

    // Once the other program let go, editing works (after opening the project again).
    SqlQuery::scalar(other, "SELECT RELEASE_LOCK(:L)", {{"L", lock}});
    openProject(m_project);
    typeName(QStringLiteral("Selbst bearbeitet"));
    QVERIFY(field("btnSave")->isEnabled());  // in edit
    QVERIFY(save());
    QCOMPARE(scalar("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toString(),
             QStringLiteral("Selbst bearbeitet"));
    other.close();
}

void TstProjectRecord::savingReleasesTheLock()
{
    openProject(m_project);
    // Two rounds show that the lock is taken again at the next edit and released again by the next
    // save.
    for (const QString& name : {QStringLiteral("Erste"), QStringLiteral("Zweite")}) {
        typeName(name);
        // A positive value is the session holding the lock while the project is in edit. After a
        // save, -1 means no session holds it.
        QVERIFY(m_dm->GetLockSession(12010, m_project) > 0);
        QVERIFY(save());
        QCOMPARE(m_dm->GetLockSession(12010, m_project), -1);
    }
    // Each save records the signed-in user as the last editor.
    QCOMPARE(scalar("SELECT GEAENDERT_VON FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toString(),
             QStringLiteral("Dora Demo"));
    QCOMPARE(m_script.count(), 0);
}

namespace {

// Sessions of the test database that wait in GET_LOCK for a lock.
int lockWaiters(const QSqlDatabase& db)
{
    // MariaDB shows the state 'User lock' for a session blocked in GET_LOCK. Only sessions on the
    // test database are counted, whichever connection or process they come from.
    return SqlQuery::scalar(db, "SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                "WHERE DB = DATABASE() AND STATE = 'User lock'")
        .toInt();
}

// A thread of the test that every way out of the test waits for (each one
// ends by itself within its statements' timeouts).
struct WaitAndDelete {
    // Qt does not allow a QThread object to be destroyed while its thread still runs. So even when
    // a failed check leaves the test early, the thread is waited for before it is deleted.
    void operator()(QThread* thread) const
    {
        thread->wait();
        delete thread;
    }
};
using TestThread = std::unique_ptr<QThread, WaitAndDelete>;

}  // namespace

// Another program waits for the project's lock and reads the row the moment
// it gets it (on the server, in the same statement): it reads what the save
// committed, never the row as it was before.
void TstProjectRecord::lockComesFreeWithTheCommittedRow()
{
    // The window takes the project's lock when editing starts, here at the first typed change.
    openProject(m_project);
    typeName(QStringLiteral("Gespeichert"));
    QVERIFY(m_dm->GetLockSession(12010, m_project) > 0);
    // A compound statement runs on the server. Getting the lock and reading the row happen with no
    // client round trip in between, and the 30 s timeout bounds how long the waiter can block.
    const QString waitAndRead = QStringLiteral("BEGIN NOT ATOMIC DO GET_LOCK('%1', 30); "
                                               "SELECT NAME INTO @seen FROM ZEITEN_PROJEKT WHERE ZP_ID = %2; "
                                               "DO RELEASE_LOCK('%1'); END")
                                    .arg(m_dm->LockName(12010, m_project))
                                    .arg(m_project);
    const QString waiterName = QStringLiteral("projectrecord_waiter");
    QString seen;
    // The connection is opened inside the thread and used only there, under a name of its own.
    TestThread waiter(QThread::create([&] {
        QSqlDatabase db = m_db.connect(waiterName);
        QSqlQuery q(db);
        // The text from the error is kept instead of the name on failure, so a failed check shows
        // why the waiter went wrong.
        seen = q.exec(waitAndRead) && q.exec(QStringLiteral("SELECT @seen")) && q.next() ? q.value(0).toString()
                                                                                        : q.lastError().text();
        // Releasing the query before closing the connection keeps the query from outliving it.
        q = QSqlQuery();
        db.close();
    }));
    waiter->start();
    // The save must not start until the waiter is actually blocked on the lock. Otherwise it could
    // read the row before the save, and the test would prove nothing.
    QTRY_COMPARE(lockWaiters(m_other), 1);
    // The result is kept and only checked after the thread is joined, so a failed save cannot
    // leave the thread running.
    const bool saved = save();
    QVERIFY(waiter->wait(60000));
    // The connection may only be removed after the thread closed it and ended.
    QSqlDatabase::removeDatabase(waiterName);
    QVERIFY(saved);
    // "Gespeichert" shows that the lock was released only after the new name was committed.
    QCOMPARE(seen, QStringLiteral("Gespeichert"));
    QCOMPARE(m_script.count(), 0);
}

// Two workstations save new projects while a third session holds the number
// range: both wait for it, then each gets the next number; none is refused.
void TstProjectRecord::queuedNewProjectsGetTheNextNumbers()
{
    // Reads the next free number of range 130 before the test, so the expected numbers follow from
    // it and do not depend on earlier tests.
    const int next = scalar("SELECT VAL_INT2 FROM REGISTRY WHERE MAINKEY='MAIN\\\\NUMBERS' AND VAL_INT=130").toInt();
    // The range lock is named per database, so this session blocks the same lock that number
    // drawing in this test database waits for.
    const QString range = QStringLiteral("NUMRANGE_130_") + m_db.databaseName();
    const QString holderName = QStringLiteral("projectrecord_rangeholder");
    // The third session lets the range go once both saves wait for it.
    TestThread holder(QThread::create([&] {
        QSqlDatabase db = m_db.connect(holderName);
        SqlQuery::scalar(db, "SELECT GET_LOCK(:N, 0)", {{"N", range}});
        const QDeadlineTimer deadline(30000);
        // The holder releases the range once two sessions wait for it, or after 30 s at the
        // latest, so neither a hung save nor a missed waiter can keep the thread alive.
        while (lockWaiters(db) < 2 && !deadline.hasExpired())
            QThread::msleep(20);
        SqlQuery::scalar(db, "SELECT RELEASE_LOCK(:N)", {{"N", range}});
        db.close();
    }));
    holder->start();
    // The other workstation is started only after the holder really holds the range, so both saves
    // have to queue.
    QTRY_VERIFY(!scalar("SELECT IS_USED_LOCK(:N)", {{"N", range}}).isNull());

    QProcess otherWorkstation;
    // `NEW_PROJECT_SAVER` is the path of a separate program. It is given the database name and the
    // project name it should save as a new project.
    otherWorkstation.start(QStringLiteral(NEW_PROJECT_SAVER), {QStringLiteral("projectrecord"), QStringLiteral("Von nebenan")});
    QVERIFY2(otherWorkstation.waitForStarted(10000), qPrintable(otherWorkstation.errorString()));
    // The other workstation must be blocked first. Only then does our save become the second
    // waiter, which makes the holder release the range.
    QTRY_COMPARE_WITH_TIMEOUT(lockWaiters(m_other), 1, 30000);
    QVERIFY(win::click(m_window.get(), "btnAddProject"));
    typeName(QStringLiteral("Von hier"));
    // This blocks the GUI thread until the range lock is granted, while the holder thread keeps
    // counting waiters on its own connection.
    const bool saved = save();  // waits behind the other workstation's save
    const bool otherEnded = otherWorkstation.waitForFinished(30000);
    QVERIFY(holder->wait(60000));
    QSqlDatabase::removeDatabase(holderName);
    QVERIFY(otherEnded);
    const QByteArray output = otherWorkstation.readAllStandardOutput();
    // The other program reports success on standard output with a line starting with "SAVED ".
    QVERIFY2(output.startsWith("SAVED "), output.constData());
    QVERIFY2(saved, qPrintable(m_script.contents().join('\n')));
    QCOMPARE(m_script.count(), 0);

    // Sorting by number makes the check independent of which of the two saves got the range first.
    const QString numbers = scalar("SELECT GROUP_CONCAT(PROJEKTNUMMER ORDER BY PROJEKTNUMMER) FROM ZEITEN_PROJEKT "
                                   "WHERE NAME IN ('Von hier', 'Von nebenan')")
                                .toString();
    // Pads to six digits. For example, next = 42 gives "000042,000043", the two numbers drawn one
    // after the other with none skipped.
    QCOMPARE(numbers, QStringLiteral("%1,%2").arg(next, 6, 10, QLatin1Char('0')).arg(next + 1, 6, 10, QLatin1Char('0')));
    // The range in REGISTRY moved on by exactly two numbers.
    QCOMPARE(scalar("SELECT VAL_INT2 FROM REGISTRY WHERE MAINKEY='MAIN\\\\NUMBERS' AND VAL_INT=130").toInt(), next + 2);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_MITARBEITER M JOIN ZEITEN_PROJEKT P ON P.ZP_ID = M.ZP_ID "
                    "WHERE P.NAME IN ('Von hier', 'Von nebenan')")
                 .toInt(),
             2);
}

void TstProjectRecord::changeByOthersIsNoticedAtEditing()
{
    openProject(m_project);
    // The open counter and the additional information are no change.
    exec("UPDATE ZEITEN_PROJEKT SET ZAEHLER=ZAEHLER+1, INFO_1='anders' WHERE ZP_ID=:ID", {{"ID", m_project}});
    typeName(QStringLiteral("Meins"));
    QCOMPARE(m_script.count(), 0);
    QVERIFY(field("btnSave")->isEnabled());  // in edit
    QVERIFY(save());
    QCOMPARE(m_script.count(), 0);

    // A change to the name is a real change, so the next edit must notice it.
    exec("UPDATE ZEITEN_PROJEKT SET NAME='Von anderen' WHERE ZP_ID=:ID", {{"ID", m_project}});
    // A single key press is enough to start editing and trigger the check.
    QTest::keyClick(field("edDescription"), Qt::Key_X);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Das Projekt wurde zwischenzeitlich geändert!\r\nProjekt wird neu geladen"));
    QVERIFY(!field("btnSave")->isEnabled());
    // After the message, the window has reloaded the row and shows the other session's name.
    QCOMPARE(field<QLineEdit>("edDescription")->text(), QStringLiteral("Von anderen"));
}

// Another session saves the additional information and leaves the change
// columns as they were (same user, same second): the hash does not see it, and
// our later save of the name must not write our stale copy of INFO_1/INFO_2 back.
void TstProjectRecord::infoSavedByAnotherSessionIsKept()
{
    openProject(m_project);
    // The update leaves the change columns alone, as described above, so the window has no way to
    // notice it before saving.
    exec("UPDATE ZEITEN_PROJEKT SET INFO_1='von A', INFO_2='auch von A' WHERE ZP_ID=:ID", {{"ID", m_project}});
    typeName(QStringLiteral("Von B"));
    QCOMPARE(m_script.count(), 0);
    QVERIFY(save());
    QCOMPARE(scalar("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toString(),
             QStringLiteral("Von B"));
    // Both additional-information columns keep the other session's values even though this window
    // saved the row afterwards.
    QCOMPARE(scalar("SELECT INFO_1 FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toString(),
             QStringLiteral("von A"));
    QCOMPARE(scalar("SELECT INFO_2 FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toString(),
             QStringLiteral("auch von A"));
}

// A planned end before the planned start is refused with a message and
// nothing is stored; corrected, the same edit saves.
void TstProjectRecord::planEndBeforeStartIsRefused()
{
    openProject(m_project);
    auto* start = field<QDateTimeEdit>("dtPlanStart");
    auto* end = field<QDateTimeEdit>("dtPlanEnd");
    typeDate(start, QStringLiteral("20.12.2026"));
    // The end date lies five days before the start date.
    typeDate(end, QStringLiteral("15.12.2026"));
    QVERIFY(field("btnSave")->isEnabled());  // in edit
    QVERIFY(!save());
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Das geplante Ende darf nicht vor dem geplanten Start liegen!"));
    QVERIFY(field("btnSave")->isEnabled());  // still in edit
    // The seeded project has no planned end, so NULL shows that nothing was written.
    QVERIFY(scalar("SELECT PLAN_ENDE FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).isNull());
    QCOMPARE(end->date(), QDate(2026, 12, 15));  // the user's input stays

    typeDate(end, QStringLiteral("22.12.2026"));
    QVERIFY(save());
    // The count is still 1, so the corrected save raised no further dialog.
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(scalar("SELECT DATE(PLAN_ENDE) FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toDate(),
             QDate(2026, 12, 22));
    QCOMPARE(scalar("SELECT DATE(PLAN_START) FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toDate(),
             QDate(2026, 12, 20));
}

void TstProjectRecord::closeConfirmation_data()
{
    // openStamp and openTask decide which open items the project has. answer is the scripted reply
    // (0 when no question is expected), question is the expected text (empty for none), and status
    // is the STATUS stored afterwards.
    QTest::addColumn<bool>("openStamp");
    QTest::addColumn<bool>("openTask");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("status");
    // Every question ends with the same confirmation sentence. Only the first line names what is
    // still open.
    const QString ask = QStringLiteral("\r\nSoll das Projekt wirklich abgeschlossen werden?");
    // With nothing open, choosing "closed" stores status 3 without asking.
    QTest::newRow("nothing open closes silently") << false << false << 0 << QString() << 3;
    // With both kinds open, one question names both, and "No" keeps the project at status 0.
    QTest::newRow("both named, no keeps it")
        << true << true << int(TGUXButtonId::No)
        << QStringLiteral("Es sind noch nicht abgeschlossene Aufgaben und noch nicht abgerechnete Zeiten vorhanden!") + ask
        << 0;
    QTest::newRow("stamps, yes closes") << true << false << int(TGUXButtonId::Yes)
                                        << QStringLiteral("Es sind noch nicht abgerechnete Zeiten vorhanden!") + ask << 3;
    QTest::newRow("tasks") << false << true << int(TGUXButtonId::No)
                           << QStringLiteral("Es sind noch nicht abgeschlossene Aufgaben vorhanden!") + ask << 0;
}

void TstProjectRecord::closeConfirmation()
{
    QFETCH(bool, openStamp);
    QFETCH(bool, openTask);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(int, status);
    // A finished but unbilled stamp is enough to count as open time.
    if (openStamp)
        addStamp(m_project, false);
    addTask(m_project, 60);  // done tasks never count
    if (openTask)
        addTask(m_project, 20);
    // Closing sets IST_ENDE from the clock, so a fixed time makes it comparable.
    TJEXClock::setNow(QDateTime(QDate(2026, 5, 6), QTime(17, 0)));
    openProject(m_project);
    // A reply is scripted only for rows that expect a question, so an unexpected question would
    // stay unanswered and show up in the checks.
    if (answer)
        m_script.answer(answer);
    // Index 3 of the status list is the closed state, matching status 3 in the database.
    QVERIFY(win::chooseEntry(field<QComboBox>("cbStatus"), 3));
    QCOMPARE(m_script.count(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty())
        QCOMPARE(m_script.last().content, question);
    QCOMPARE(scalar("SELECT STATUS FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toInt(), status);
    // A closed project leaves the detail page for the list. A refused close puts the status list
    // back to index 0 and keeps the page.
    if (status == 3) {
        QCOMPARE(scalar("SELECT IST_ENDE FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toDateTime(),
                 QDateTime(QDate(2026, 5, 6), QTime(17, 0)));
        QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectList"));
    } else {
        QCOMPARE(field<QComboBox>("cbStatus")->currentIndex(), 0);
        QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    }
}

void TstProjectRecord::reopenOnTheArchivePage()
{
    // The project is closed directly in the database. F5 reloads the list so the window sees the
    // new status.
    exec("UPDATE ZEITEN_PROJEKT SET STATUS=3, IST_ENDE=NOW() WHERE ZP_ID=:ID", {{"ID", m_project}});
    refresh();
    openProject(m_project);
    // A closed project opens on the archive page instead of the project page.
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pArchive"));
    auto* status = field<QComboBox>("cbStatusArchiv", "pArchive");
    QVERIFY(status->isEnabled());

    m_script.answer(TGUXButtonId::No);
    // Answering "No" to the reopen question keeps the list at index 3, the closed state.
    QVERIFY(win::chooseEntry(status, 0));
    QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectRecord::ReopenText));
    QCOMPARE(status->currentIndex(), 3);

    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(win::chooseEntry(status, 0));
    // Answering "Yes" stores status 0 and clears the actual end date.
    QCOMPARE(scalar("SELECT STATUS FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toInt(), 0);
    QVERIFY(scalar("SELECT IST_ENDE FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).isNull());
    // Active again: it opens on the project page.
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    // Two reopen questions were asked, one per attempt, and nothing else.
    QCOMPARE(m_script.count(), 2);
}

void TstProjectRecord::archivePageShowsNameAndCustomer()
{
    // Status 1 with customer data. The archive page must show the customer as one line.
    exec("UPDATE ZEITEN_PROJEKT SET STATUS=1, KUN_NUM='10003', KUN_NAME1='Bäckerei Krause', "
         "KUN_NAME2='Inh. Anna Krause' WHERE ZP_ID=:ID", {{"ID", m_project}});
    refresh();
    QVERIFY(win::clickProject(m_window.get(), m_project));
    // Opens through the grid click and the details button, the way a user does, rather than
    // through `win::openProject`.
    QTest::mouseClick(m_window->findChild<TGUXButton*>(QStringLiteral("btnProjectDetails")), Qt::LeftButton);
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pArchive"));
    auto* name = field<QLineEdit>("edArchivName", "pArchive");
    auto* customer = field<QLineEdit>("edArchivCustomer", "pArchive");
    QVERIFY(name && customer);
    QVERIFY(name->isVisible() && customer->isVisible());
    QCOMPARE(name->text(), QStringLiteral("Bestand"));
    // The customer line joins the number and both name lines with single spaces.
    QCOMPARE(customer->text(), QStringLiteral("10003 Bäckerei Krause Inh. Anna Krause"));
    // Shown only: typing changes neither the field nor the project.
    QVERIFY(name->isReadOnly() && customer->isReadOnly());
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("xy"));
    QCOMPARE(name->text(), QStringLiteral("Bestand"));
    QVERIFY(!field("btnSave")->isEnabled());  // the project is not in edit
}

void TstProjectRecord::closingWithUnsavedChangesAsks_data()
{
    // answer is the reply to the save question, typed is the new name, closed tells whether the
    // window must close, and stored is the name expected in the database afterwards.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Ja saves") << int(TGUXButtonId::Yes) << "Neuer Name" << true << "Neuer Name";
    QTest::newRow("Nein discards") << int(TGUXButtonId::No) << "Neuer Name" << true << "Bestand";
    QTest::newRow("Abbrechen stays") << int(TGUXButtonId::Cancel) << "Neuer Name" << false << "Bestand";
    // With an empty name, "Yes" tries to save, the save is refused, and the window stays open.
    QTest::newRow("Ja with an empty name stays") << int(TGUXButtonId::Yes) << "" << false << "Bestand";
}

// "Datei -> Beenden" or closing the window otherwise with a changed project.
void TstProjectRecord::closingWithUnsavedChangesAsks()
{
    QFETCH(int, answer);
    QFETCH(QString, typed);
    QFETCH(bool, closed);
    QFETCH(QString, stored);
    openProject(m_project);
    auto* edit = field<QLineEdit>("edDescription");
    // Select-all and Delete before typing make sure the field changes even when typed is empty.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    QVERIFY(field("btnSave")->isEnabled());  // in edit
    m_script.answer(answer);
    m_window->close();
    // At least one dialog is expected: the empty-name row adds the refusal message after the
    // question.
    QVERIFY(m_script.count() >= 1);
    // The first request is always the save question, whatever follows it.
    QCOMPARE(m_script.requests().first().content, QStringLiteral("Sollen die Änderungen gespeichert werden?"));
    QCOMPARE(m_window->isVisible(), !closed);
    QCOMPARE(scalar("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toString(), stored);
    if (!closed) {
        // A window that stays open keeps the user's unsaved text and stays in edit.
        QCOMPARE(edit->text(), typed);
        QVERIFY(field("btnSave")->isEnabled());  // still in edit
        if (typed.isEmpty())
            QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectRecord::EmptyNameText));
    }
}

void TstProjectRecord::closingWithoutChangesAsksNothing()
{
    openProject(m_project);
    m_window->close();
    // Without changes, closing raises no dialog at all.
    QCOMPARE(m_script.count(), 0);
    QVERIFY(!m_window->isVisible());
}

void TstProjectRecord::statusChangeRefusedWhileAStampRuns()
{
    addStamp(m_project, true);
    openProject(m_project);
    // Index 2 of the status list is refused while a stamp runs, and the list goes back to index 0.
    QVERIFY(win::chooseEntry(field<QComboBox>("cbStatus"), 2));
    QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectRecord::StatusRunningText));
    QCOMPARE(field<QComboBox>("cbStatus")->currentIndex(), 0);
    QCOMPARE(scalar("SELECT STATUS FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toInt(), 0);
}

void TstProjectRecord::softDeleteMarksProjectTasksAndStamps()
{
    const int task = addTask(m_project, 20);
    const int stamp = addStamp(m_project, false);
    openProject(m_project);
    // The confirmation question is answered "Yes" in advance.
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(win::click(m_window.get(), "btnDelete"));
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Soll dieses Projekt wirklich gelöscht werden?"));
    const QVariantMap key{{"ID", m_project}};
    // The soft delete flags the project and resets its process, source and order links to -1.
    QCOMPARE(scalar("SELECT CONCAT(DEL_FLAG,'/',VORGANG_ID,'/',QUELLE,'/',AUFTRAG_ID) FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", key)
                 .toString(),
             QStringLiteral("1/-1/-1/-1"));
    // The project's tasks are flagged as well, and their position and process links are reset to
    // -1.
    QCOMPARE(scalar("SELECT CONCAT(DEL_FLAG,'/',POS_ID,'/',VORGANG_ID) FROM ZEITEN_AUFGABEN WHERE ZA_ID=:ID", {{"ID", task}})
                 .toString(),
             QStringLiteral("1/-1/-1"));
    // Stamps keep their billing position.
    QCOMPARE(scalar("SELECT CONCAT(DEL_FLAG,'/',POS_ID) FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID", {{"ID", stamp}}).toString(),
             QStringLiteral("1/4"));
    // The project's rights rows are removed, not flagged.
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_MITARBEITER WHERE ZP_ID=:ID", key).toInt(), 0);
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectList"));
    // Deleted projects are not listed, so the list has no current project afterwards.
    QCOMPARE(m_window->CurrentProjectId(), 0);  // deleted projects are not listed
    // Deleting releases the project's lock.
    QCOMPARE(m_dm->GetLockSession(12010, m_project), -1);
}

void TstProjectRecord::softDeleteWithRefusedLockChangesNothing()
{
    addTask(m_project, 20);
    QSqlDatabase other = m_db.connect(QStringLiteral("projectrecord_other"));
    const QString lock = m_dm->LockName(12010, m_project);
    // The other connection holds the project's lock, so the delete cannot take it.
    QCOMPARE(SqlQuery::scalar(other, "SELECT GET_LOCK(:L,0)", {{"L", lock}}).toInt(), 1);
    openProject(m_project);
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(win::click(m_window.get(), "btnDelete"));
    QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectRecord::LockedText));
    // After the refused lock, no task is flagged, the project keeps DEL_FLAG 0 and the single
    // rights row remains.
    QCOMPARE(scalar("SELECT SUM(DEL_FLAG) FROM ZEITEN_AUFGABEN").toInt(), 0);
    QCOMPARE(scalar("SELECT DEL_FLAG FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toInt(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_MITARBEITER").toInt(), 1);
    // The window stays on the project page after the refusal.
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    other.close();
}

void TstProjectRecord::hardDeleteIsAllOrNothing()
{
    addTask(m_project, 20);
    addStamp(m_project, false);
    // This setting switches the delete from flagging rows to removing them.
    m_dm->Clients->GlobalSettings().edit().deleteProject = false;  // deleting removes the rows
    const QString trigger = m_db.databaseName() + QStringLiteral(".REFUSE_PROJECT_DELETE");
    // The trigger fails every delete of a project row, so the delete of the project row itself
    // goes wrong.
    m_db.runSql(QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2.ZEITEN_PROJEKT FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")
                    .arg(trigger, m_db.databaseName()));
    openProject(m_project);
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(win::click(m_window.get(), "btnDelete"));
    // The trigger is dropped right after the click, before any check that could leave the test, so
    // it cannot outlive this test.
    m_db.runSql(QStringLiteral("DROP TRIGGER %1").arg(trigger));
    // Two dialogs: the confirmation question and then the server's error.
    QCOMPARE(m_script.count(), 2);
    QVERIFY(m_script.requests().at(0).content.endsWith(QStringLiteral("ACHTUNG! Das Projekt wird unwideruflich gelöscht!")));
    QVERIFY2(m_script.last().content.contains(QStringLiteral("refused")), qPrintable(m_script.last().content));
    // Each table still holds its one row, so the task, stamp and rights deletes were undone
    // together with the failed project delete.
    for (const char* table : {"ZEITEN_PROJEKT", "ZEITEN_AUFGABEN", "ZEITEN_STEMPEL", "ZEITEN_MITARBEITER"})
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 1);

    // Without the trigger, the same delete removes all rows of all four tables.
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(win::click(m_window.get(), "btnDelete"));
    for (const char* table : {"ZEITEN_PROJEKT", "ZEITEN_AUFGABEN", "ZEITEN_STEMPEL", "ZEITEN_MITARBEITER"})
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0);
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectList"));
}

// The server refuses the last write of the soft delete (the project row):
// the tasks, stamps and rights rows written before it stay as they were.
void TstProjectRecord::softDeleteIsAllOrNothing()
{
    const int task = addTask(m_project, 20);
    const int stamp = addStamp(m_project, false);
    openProject(m_project);
    const QString trigger = m_db.databaseName() + QStringLiteral(".REFUSE_PROJECT_MARK");
    // Only the mark: the window's open counter writes the row as well.
    m_db.runSql(QStringLiteral("DELIMITER //\nCREATE TRIGGER %1 BEFORE UPDATE ON %2.ZEITEN_PROJEKT FOR EACH ROW "
                               "BEGIN IF NEW.DEL_FLAG = 1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
                               "END IF; END //\nDELIMITER ;")
                    .arg(trigger, m_db.databaseName()));
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(win::click(m_window.get(), "btnDelete"));
    // Dropped before the checks for the same reason as in the hard-delete test.
    m_db.runSql(QStringLiteral("DROP TRIGGER %1").arg(trigger));
    QCOMPARE(m_script.count(), 2);
    QVERIFY2(m_script.last().content.contains(QStringLiteral("refused")), qPrintable(m_script.last().content));
    QCOMPARE(scalar("SELECT DEL_FLAG FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", m_project}}).toInt(), 0);
    // The task keeps its flag and its links "0/5/9" exactly as `addTask` inserted them.
    QCOMPARE(scalar("SELECT CONCAT(DEL_FLAG,'/',POS_ID,'/',VORGANG_ID) FROM ZEITEN_AUFGABEN WHERE ZA_ID=:ID",
                    {{"ID", task}})
                 .toString(),
             QStringLiteral("0/5/9"));
    QCOMPARE(scalar("SELECT DEL_FLAG FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID", {{"ID", stamp}}).toInt(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_MITARBEITER WHERE ZP_ID=:ID", {{"ID", m_project}}).toInt(), 1);
    // A failed delete does not leave the lock held.
    QCOMPARE(m_dm->GetLockSession(12010, m_project), -1);  // the lock went back with the failure
}

// The server refuses the rights row of a new project: the project row is not
// stored either (a project nobody has rights on would be left behind).
void TstProjectRecord::newProjectIsStoredWithItsRightsRowOrNotAtAll()
{
    const QString trigger = m_db.databaseName() + QStringLiteral(".REFUSE_RIGHTS_ROW");
    // Every insert into the rights table fails, so a new project's rights row can never be
    // written.
    m_db.runSql(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2.ZEITEN_MITARBEITER FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")
                    .arg(trigger, m_db.databaseName()));
    QVERIFY(win::click(m_window.get(), "btnAddProject"));
    typeName(QStringLiteral("Ohne Rechte"));
    // The result is not checked. The dialog and the table contents below show the outcome.
    save();
    m_db.runSql(QStringLiteral("DROP TRIGGER %1").arg(trigger));
    QCOMPARE(m_script.count(), 1);
    QVERIFY2(m_script.last().content.contains(QStringLiteral("refused")), qPrintable(m_script.last().content));
    // The project row was not kept without its rights row.
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE NAME='Ohne Rechte'").toInt(), 0);
    // Only the seeded rights row exists.
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_MITARBEITER").toInt(), 1);
}

void TstProjectRecord::deleteRefusedWhileOpenElsewhereOrRunning()
{
    openProject(m_project);  // this window counts 1
    // The extra count stands for the project being open in another window as well.
    exec("UPDATE ZEITEN_PROJEKT SET ZAEHLER=ZAEHLER+1 WHERE ZP_ID=:ID", {{"ID", m_project}});
    QVERIFY(win::click(m_window.get(), "btnDelete"));
    // The delete is refused at once, without a confirmation question.
    QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectRecord::DeleteOpenedText));
    // The counter is put back so the next check only meets the running stamp.
    exec("UPDATE ZEITEN_PROJEKT SET ZAEHLER=ZAEHLER-1 WHERE ZP_ID=:ID", {{"ID", m_project}});

    addStamp(m_project, true);
    QVERIFY(win::click(m_window.get(), "btnDelete"));
    // Two refusals and no confirmation question, so the project was never asked about and is still
    // not deleted.
    QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectRecord::DeleteRunningText));
    QCOMPARE(m_script.count(), 2);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE DEL_FLAG=0").toInt(), 1);
}

void TstProjectRecord::listShowsPicturesHintsAndColours()
{
    // Adds a closed project that has a process (VORGANG_ID 5) and a deleted one that has none
    // (VORGANG_ID -1), next to the seeded active project.
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, STATUS, PRIORITAET, DEL_FLAG, NAME, FORTSCHRITT, VORGANG_ID) VALUES "
         "(1, 3, 2, 0, 'Geschlossen', 100, 5), (1, 0, 0, 1, 'Weg', 10, -1)");
    // Deleted projects are listed only with this menu entry on, which gives three rows.
    QVERIFY(win::choose(m_window.get(), "miShowDeleteProjects"));
    TDBJEXGrid* grid = m_window->findChild<TDBJEXGrid*>(QStringLiteral("grdProjects"));
    QCOMPARE(grid->RecordCount(), 3);
    const int status = grid->ColumnOfField("STATUS");
    const int document = grid->ColumnOfField("CALC_PROCESS");
    const int progress = grid->ColumnOfField("FORTSCHRITT");
    // Grid rows count from 1. The lambda returns 0 when no row has the name.
    const auto rowOf = [&](const QString& name) {
        for (int row = 1; row <= grid->RecordCount(); ++row)
            if (grid->GetValue("NAME", row, QString()) == name)
                return row;
        return 0;
    };
    const int closed = rowOf("Geschlossen");
    const int deleted = rowOf("Weg");
    QCOMPARE(grid->CellHint(closed, status), QStringLiteral("Projekt ist abgeschlossen"));
    QCOMPARE(grid->CellHint(closed, document), QStringLiteral("Vorgang zum Projekt vorhanden"));
    QCOMPARE(grid->CellHint(deleted, document), QStringLiteral("KEIN Vorgang zum Projekt vorhanden"));
    // Columns without a hint return an empty string.
    QCOMPARE(grid->CellHint(closed, grid->ColumnOfField("NAME")), QString());
    QVERIFY(!grid->CellPicture(closed, status).isNull());
    QCOMPARE(grid->CellProgress(closed, progress), 100);
    // The closed row's text is grey, while the deleted row's text is red and struck out.
    QCOMPARE(grid->CellColor(closed, 4).text, QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(grid->CellColor(deleted, 4).text, QColor(255, 0, 0));
    QVERIFY(grid->CellColor(deleted, 4).strikeOut);
    // A closed project's name cannot be edited in the grid.
    QVERIFY(!grid->CanEditCell(closed, grid->ColumnOfField("NAME")));

    // A deleted project opens on the archive page, marked deleted.
    QVERIFY(win::openProject(m_window.get(), scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE NAME='Weg'").toInt()));
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pArchive"));
    // The status label marks the project as deleted, and the archive page's status list is
    // disabled so the status cannot change.
    QCOMPARE(win::child<QLabel>(m_window.get(), "lblStatus")->text(), QStringLiteral(" ** GELÖSCHT **"));
    QVERIFY(!field("cbStatusArchiv", "pArchive")->isEnabled());
}

// Creates the application object the widget tests need. The class is declared in this file, so its
// meta-object code comes from the moc include below.
QTEST_MAIN(TstProjectRecord)
#include "tst_projectrecord.moc"
