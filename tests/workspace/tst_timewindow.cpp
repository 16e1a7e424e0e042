/*
 * Qt Test cases for the time clock of the signed-in project window, each run against the demo
 * database set up under "timewindow". A test prepares rows through the separate connection
 * m_other, signs in, drives the window with clicks, menu actions and keys, and then checks both
 * the widgets and the rows that connection reads back. init wipes all stamps and pins the clock at
 * 9:00, so every minute count follows from the later setNow calls; cleanup stops the editor closer
 * and resets the clock. Messages go to the scripted presenter m_script: its answers are queued
 * before the click that asks, and its texts are compared afterwards. Modal dialogs opened by a
 * click are handled by 20 ms timers that poll for them inside the click's nested event loop.
 */
#include "SignedInSession.h"
#include "SqlStatementLog.h"
#include "SignedInWindow.h"
#include "WindowDriver.h"
#include "DemoClientTest.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXWallClock.h"
#include "print/IJEXPrintDialog.h"
#include "signin/TJEXClients.h"
#include "signin/forms/TfrmLogin.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/times/TTimeList.h"
#include "workspace/times/core/TTimeEditorController.h"
#include "workspace/todos/core/TTodoEditorController.h"
#include "workspace/times/TfrmTime.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <signal.h>

// The clock in the signed-in main window: a stamp of a killed program taken
// over at the next start, start and stop with status bar and buttons, a
// refused insert and a lost connection, the view menu and deleting.
class TstTimeWindow : public DemoClientTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stampOfAKilledProgramIsTakenOver();
    void startAndStopFromTheWindow();
    void startSendsFewStatements_data();
    void startSendsFewStatements();
    void startButtonFollowsTheClockNotItsPicture();
    void firstStartKeepsTheTypedProjectName();
    void stopEndsTheShownStampBesideOtherOpenOnes();
    void anotherSessionsChangeHoldsStartAndStop_data();
    void anotherSessionsChangeHoldsStartAndStop();
    void refusedInsertLeavesTheWindowIdle();
    void lostConnectionWhileStoppingKeepsItRunning();
    void viewMenuAndLabels();
    void deletingIsRefusedWhileAStampRuns();
    void stampInAnotherUsersEditorIsNotDeleted_data();
    void stampInAnotherUsersEditorIsNotDeleted();
    void userSwitchClearsThePreviousUsersStamp();
    void startingOnATask_data();
    void startingOnATask();
    void startingBesideAnotherUsersEditors_data();
    void startingBesideAnotherUsersEditors();
    void printMenuReachesThePrintDialog();
    void projectProgressFromTheStampEditorShowsInTheWindow();
    void taskOpenElsewhereIsNotFinishedFromTheStampEditor();

private:
    std::unique_ptr<TfrmProject> signIn();
    // "Bearbeiten" clicked; in the stamp editor the progress box of the name typed anew, then "Speichern".
    bool editProgressAndSave(QWidget* editButton, const QString& progressBox, const QString& progress);
    // Opens the project's page (its row clicked in the list), with its stamps and start buttons.
    static void showProjectTimes(TfrmProject& window, int project);
    // The project on its page through the header's "Projekt"; its stamp's "Bearbeiten" once usable (else null).
    static TGUXToolbutton* projectPageEditButton(TfrmProject& window, int project);
    // The newest open stamp of the signed-in user as the database holds it (0: none).
    int openStamp();
    int newProject(const QString& number);
    QVariant stamp(int id, const QString& column);
    // Answers the stamp editor the next stop or add opens: notes its minutes and closes it.
    void closeEditorWhenShown();
    // The tests read index 11 as the running picture of a start button and 10 as the idle one; a
    // start turns 10 into 11 and a stop turns it back.
    int image(TGUXToolbutton* button) const { return button->property("ImageIndex").toInt(); }

    // Polls every 20 ms once started; its slot, connected in initTestCase, rejects whatever stamp
    // editor is the active modal widget.
    QTimer m_editorCloser;
    // Text of the minutes label of the last editor the closer rejected, for example "45 min.";
    // empty means no stamp editor was shown since the last clear.
    QString m_editorMinutes;
};

// Runs once before all tests; if it fails, Qt Test runs none of the test functions.
void TstTimeWindow::initTestCase()
{
    // A fixed German default locale keeps locale-dependent formatting independent of the machine's
    // settings, so the German texts and values compared below come out the same everywhere.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(setUpDemoClient(QStringLiteral("timewindow")));
    // The stamp editor is modal, so the click that opens it does not return until it closes; this
    // slot runs from the editor's own event loop every 20 ms while the timer runs, and does
    // nothing while no TfrmTime is the active modal widget.
    connect(&m_editorCloser, &QTimer::timeout, this, [this] {
        auto* editor = qobject_cast<TfrmTime*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        // The label is read before reject() so the minutes the editor worked out survive its
        // closing; rejecting still leaves the stamp ended, as the tests check ENDE after the click
        // returns.
        m_editorMinutes = editor->lblTime->text();
        editor->reject();
    });
}

// Runs before every test function and every data row: a fresh data module, no stamps from earlier
// tests, and a clock pinned at 9:00, which becomes the BEGINN of any stamp a test starts without
// moving the clock.
void TstTimeWindow::init()
{
    QVERIFY(openDataModule());
    m_editorMinutes.clear();
    // Only stamps are wiped; projects and tasks from earlier tests stay, which is why the helpers
    // find new rows through MAX of the key instead of a fixed id.
    SqlQuery::execute(m_other, QStringLiteral("DELETE FROM ZEITEN_STEMPEL"));
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
}

// Runs after every test, also after a failed one.
void TstTimeWindow::cleanup()
{
    // The closer is stopped first so it cannot reject a dialog while the data module closes; init
    // does not restart it, so each test that needs it calls closeEditorWhenShown.
    m_editorCloser.stop();
    closeDataModule();
    TJEXClock::reset();
}

// Clicks editButton, which opens a modal stamp editor, and fills that editor from a 20 ms timer
// running inside the editor's event loop: the spin box named progressBox gets its text selected
// and replaced by progress, then "btnSave" is clicked. Returns true only if the timer found a
// TfrmTime and got that far; false means no stamp editor became the active modal widget before the
// click returned.
bool TstTimeWindow::editProgressAndSave(QWidget* editButton, const QString& progressBox, const QString& progress)
{
    // Captured by reference: the lambda can only run while this call is on the stack, since the
    // timer is a local that is stopped before returning.
    bool saved = false;
    QTimer editing;
    connect(&editing, &QTimer::timeout, this, [&] {
        auto* editor = qobject_cast<TfrmTime*>(QApplication::activeModalWidget());
        if (!editor || saved)
            return;
        auto* box = editor->findChild<QSpinBox*>(progressBox);
        // Focus and select-all make the typed digits replace the box's old value instead of being
        // added to it.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, progress);
        // saved is set before the Save click because that click can run a nested event loop of its
        // own, such as a question about the task, during which this timer fires again; the flag
        // turns those runs into no-ops.
        saved = true;
        QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    });
    // Started before the click, since mouseClick only returns once the editor has closed.
    editing.start(20);
    QTest::mouseClick(editButton, Qt::LeftButton);
    editing.stop();
    return saved;
}

// Shows the main window signed in as the demo user; the caller owns it through the returned
// pointer and closes it at the end of the test.
std::unique_ptr<TfrmProject> TstTimeWindow::signIn()
{
    return showSignedInAsDemo(*m_dm, *m_ui);
}

// Selects the project's row, opens its details page with "btnProjectDetails" and polls until the
// page is visible and its stamp edit button enabled, for at most QTest::qWaitFor's default five
// seconds. Returns null when the row is not found or the wait runs out, so callers QVERIFY the
// result.
TGUXToolbutton* TstTimeWindow::projectPageEditButton(TfrmProject& window, int project)
{
    if (!win::clickProject(&window, project))
        return nullptr;
    QTest::mouseClick(window.findChild<TGUXButton*>(QStringLiteral("btnProjectDetails")), Qt::LeftButton);
    auto* page = window.findChild<QWidget*>(QStringLiteral("pProjectDetails"));
    auto* edit = page->findChild<TGUXToolbutton*>(QStringLiteral("btnEditTime"));
    // The state is polled rather than read once, so a page that becomes ready only after the
    // click's own events still passes.
    if (!QTest::qWaitFor([&] { return page->isVisible() && edit->isEnabled(); }))
        return nullptr;
    return edit;
}

// Opens the project through win::openProject and checks that the window's current project is the
// one asked for; a failing check here returns from this helper only.
void TstTimeWindow::showProjectTimes(TfrmProject& window, int project)
{
    QVERIFY(win::openProject(&window, project));
    QCOMPARE(window.CurrentProjectId(), project);
}

// Counts only user 1's stamps still without ENDE; COALESCE turns "none" into 0 instead of a null
// value. With open stamps 5 and 7 it returns 7, the one inserted last, which is how the tests find
// a stamp they have just started beside older open ones.
int TstTimeWindow::openStamp()
{
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT COALESCE(MAX(ZS_ID), 0) FROM ZEITEN_STEMPEL "
                                                    "WHERE MA_ID=1 AND ENDE IS NULL"))
        .toInt();
}

// Inserts a project of user 1 whose name and number are both number, with status 0 and no actual
// start, then returns MAX(ZP_ID), the new row as long as no other connection inserts a project in
// between. The one parameter N is bound in both places.
int TstTimeWindow::newProject(const QString& number)
{
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, STATUS) VALUES (1, :N, :N, 0)"),
                      {{QStringLiteral("N"), number}});
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
}

// column is pasted into the statement text, so only column names written in the tests belong
// there; id is bound. When no row matches, the tests expect an invalid value, as the soft-or-hard
// delete check relies on.
QVariant TstTimeWindow::stamp(int id, const QString& column)
{
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT %1 FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID").arg(column),
                            {{QStringLiteral("ID"), id}});
}

// Must be called before the click that opens the editor, because that click returns only after the
// editor has closed. The timer keeps running until cleanup, so every later stamp editor in the
// same test is closed too and overwrites m_editorMinutes.
void TstTimeWindow::closeEditorWhenShown()
{
    m_editorMinutes.clear();
    m_editorCloser.start(20);
}

// A stamp left open by a process that died is picked up by the next sign-in and can be stopped
// from the window like one started there.
void TstTimeWindow::stampOfAKilledProgramIsTakenOver()
{
    const int project = newProject(QStringLiteral("000042"));
    QProcess starter;
    // TIME_STAMP_STARTER names the helper program at build time; it gets the same name passed to
    // setUpDemoClient and the new project's id, and prints "STARTED " followed by its stamp's id.
    starter.start(QStringLiteral(TIME_STAMP_STARTER), {QStringLiteral("timewindow"), QString::number(project)});
    QVERIFY2(starter.waitForStarted(10000), qPrintable(starter.errorString()));
    QByteArray output;
    // Output can arrive in pieces, so chunks are gathered until a newline appears or no data comes
    // for 20 seconds.
    while (!output.contains('\n') && starter.waitForReadyRead(20000))
        output += starter.readAllStandardOutput();
    QVERIFY2(output.startsWith("STARTED "), output.constData());
    // mid(8) drops the eight characters of "STARTED " and leaves the stamp id.
    const int id = output.mid(8).trimmed().toInt();
    ::kill(pid_t(starter.processId()), SIGKILL);
    QVERIFY(starter.waitForFinished(10000));
    QCOMPARE(starter.exitStatus(), QProcess::CrashExit);
    QVERIFY(stamp(id, "ENDE").isNull());  // committed, still running

    // The clock moves to 11:20 before sign-in, so the taken-over stamp runs on under this
    // session's clock.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(11, 20)));
    auto window = signIn();
    // No newer open stamp of user 1 exists after sign-in: the session takes over the helper's
    // stamp instead of starting one.
    QCOMPARE(openStamp(), id);
    QCOMPARE(stamp(id, "ZP_ID").toInt(), project);
    QCOMPARE(stamp(id, "TYP").toString(), QStringLiteral("P"));
    // Panel 3 of the status bar names the running project's number as a link followed by "läuft".
    QVERIFY(win::statusText(window.get(), 3).contains(QStringLiteral(">000042</a> läuft")));
    QVERIFY(window->findChild<QTimer*>(QStringLiteral("PlayTimer"))->isActive());
    showProjectTimes(*window, project);
    QCOMPARE(image(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))), 11);
    QVERIFY(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))->isEnabled());
    // BEGINN is 10:00, set by the helper program, not the 9:00 pinned in init.
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().value(QStringLiteral("BEGINN")).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));

    closeEditorWhenShown();
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime")), Qt::LeftButton);
    // Stopping at 11:20 a stamp begun at 10:00 gives 80 minutes, shown in the list as "01:20" and
    // in panel 1 as "80 min. (01:20 Std.)".
    QCOMPARE(m_editorMinutes, QStringLiteral("80 min."));
    QCOMPARE(stamp(id, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(11, 20)));
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().value(QStringLiteral("ZEIT")).toInt(), 80);
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().value(QStringLiteral("ZEIT_STD")).toString(), QStringLiteral("01:20"));
    QCOMPARE(win::statusText(window.get(), 1), QStringLiteral("Gesamtzeit: 80 min. (01:20 Std.)"));
    // After the stop the running panel is empty, the button shows the idle picture and PlayTimer
    // stops.
    QVERIFY(win::statusText(window.get(), 3).isEmpty());
    QCOMPARE(image(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))), 10);
    QVERIFY(!window->findChild<QTimer*>(QStringLiteral("PlayTimer"))->isActive());
    // A count of 0 means no message box came up anywhere along the way.
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// Starting sets BEGINN and the project's IST_START to the pinned 9:00; stopping at 10:30 ends that
// same stamp after 90 minutes.
void TstTimeWindow::startAndStopFromTheWindow()
{
    const int here = newProject(QStringLiteral("W-1"));
    const int there = newProject(QStringLiteral("W-2"));
    auto window = signIn();
    showProjectTimes(*window, here);
    QCOMPARE(image(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))), 10);
    QVERIFY(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))->isEnabled());

    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime")), Qt::LeftButton);
    const int started = openStamp();
    QVERIFY(started > 0);
    QCOMPARE(stamp(started, "ZP_ID").toInt(), here);
    QCOMPARE(stamp(started, "BEGINN").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // The status text links the project number: the href and the link text are both "W-1".
    QVERIFY(win::statusText(window.get(), 3).contains(QStringLiteral("<a href=\"W-1\">W-1</a> läuft")));
    QCOMPARE(image(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))), 11);
    // The same button now stops, as its picture and tooltip show.
    QCOMPARE(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))->toolTip(), QStringLiteral("Projekt Zeiterfassung stoppen"));
    // The list shows the running stamp as its current row.
    QCOMPARE(window->findChild<QAbstractItemView*>(QStringLiteral("grdTime"))->model()->rowCount(), 1);
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().value(QStringLiteral("ZS_ID")).toInt(), started);
    QVERIFY(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().value(QStringLiteral("ENDE")).isNull());
    // While a project stamp runs, the task's start button is off.
    QVERIFY(!win::child(window.get(), "btnStartTodoTime")->isEnabled());
    QVERIFY(window->findChild<QTimer*>(QStringLiteral("PlayTimer"))->isActive());
    // The first start on a project writes its actual start, here the pinned 9:00.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT IST_START FROM ZEITEN_PROJEKT WHERE ZP_ID=:P"),
                              {{QStringLiteral("P"), here}})
                 .toDateTime(),
             QDateTime(QDate(2026, 3, 2), QTime(9, 0)));

    // Another project: nothing to start or stop there.
    showProjectTimes(*window, there);
    // Only the project whose stamp runs offers its button; elsewhere nothing can be started while
    // it runs.
    QVERIFY(!window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))->isEnabled());
    showProjectTimes(*window, here);
    QVERIFY(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))->isEnabled());
    QCOMPARE(image(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))), 11);

    // 10:30 minus the 9:00 begin gives the 90 minutes the editor, the list and panel 1 show.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    closeEditorWhenShown();
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime")), Qt::LeftButton);
    QCOMPARE(m_editorMinutes, QStringLiteral("90 min."));
    QCOMPARE(stamp(started, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    QCOMPARE(openStamp(), 0);
    QVERIFY(win::statusText(window.get(), 3).isEmpty());
    QCOMPARE(image(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))), 10);
    QCOMPARE(win::statusText(window.get(), 1), QStringLiteral("Gesamtzeit: 90 min. (01:30 Std.)"));
    // The stopped stamp stays the list's one row, now with ZEIT 90.
    QCOMPARE(window->findChild<QAbstractItemView*>(QStringLiteral("grdTime"))->model()->rowCount(), 1);
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().value(QStringLiteral("ZEIT")).toInt(), 90);
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// The first start may send two statements more than a later one, for writing IST_START: a budget
// of 8 against 6.
void TstTimeWindow::startSendsFewStatements_data()
{
    QTest::addColumn<bool>("hasActualStart");
    QTest::addColumn<int>("budget");
    QTest::newRow("first start, the actual start written") << false << 8;
    QTest::newRow("a later start") << true << 6;
}

// Over a slow line every statement of a click is a round trip: the first
// start on a project writes its actual start without taking and giving back
// the project's lock, and the project's row is read again once.
void TstTimeWindow::startSendsFewStatements()
{
    QFETCH(bool, hasActualStart);
    QFETCH(int, budget);
    const int project = newProject(QStringLiteral("W-20"));
    const QDateTime earlier(QDate(2026, 3, 1), QTime(8, 0));
    // For a later start the project already has an actual start on the previous day; the click
    // must leave it as it is.
    if (hasActualStart)
        SqlQuery::execute(m_other, QStringLiteral("UPDATE ZEITEN_PROJEKT SET IST_START=:S WHERE ZP_ID=:P"),
                          {{QStringLiteral("S"), earlier}, {QStringLiteral("P"), project}});
    auto window = signIn();
    showProjectTimes(*window, project);
    auto* start = window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"));
    // SqlStatementLog::during collects the statements sent while the click runs; on failure they
    // are printed one per line.
    const QStringList statements = SqlStatementLog::during([&] { QTest::mouseClick(start, Qt::LeftButton); });
    QVERIFY2(statements.size() <= budget, qPrintable(statements.join(QLatin1Char('\n'))));
    QVERIFY(openStamp() > 0);
    // The actual start is written only when the project had none, and then it is the pinned 9:00.
    const QDateTime actualStart = hasActualStart ? earlier : QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT IST_START FROM ZEITEN_PROJEKT WHERE ZP_ID=:P"),
                              {{QStringLiteral("P"), project}})
                 .toDateTime(),
             actualStart);
    // The window's project row shows it.
    const TJEXDataSet& projects = window->findChild<TJEXProjectController*>()->projects();
    QCOMPARE(projects.value(QStringLiteral("ZP_ID")).toInt(), project);
    QCOMPARE(projects.value(QStringLiteral("IST_START")).toDateTime(), actualStart);
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// The clock, not the picture on the button, says whether a click starts or
// stops: a stamp the clock runs on this project, started without the page's
// buttons being told, is stopped by the click, not joined by a second one.
void TstTimeWindow::startButtonFollowsTheClockNotItsPicture()
{
    const int project = newProject(QStringLiteral("K-1"));
    auto window = signIn();
    showProjectTimes(*window, project);
    auto* start = window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"));
    // The stamp is started through the list's recording directly, so the button's picture stays
    // idle while the clock already runs for this project.
    TTimeStartRequest request;
    request.projectId = project;
    request.projectNumber = QStringLiteral("K-1");
    const int started = window->findChild<TTimeList*>(QStringLiteral("TimeList"))->recording().StartTime(request).id;
    QCOMPARE(openStamp(), started);
    // The button stays usable, since a stamp runs on the project shown.
    QVERIFY(start->isEnabled());

    // At 9:45 the click stops that stamp: 45 minutes from the 9:00 begin.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 45)));
    closeEditorWhenShown();
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(m_editorMinutes, QStringLiteral("45 min."));
    QCOMPARE(stamp(started, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(9, 45)));
    QCOMPARE(openStamp(), 0);
    // A single row in the whole table shows the click did not start a second stamp.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL")).toInt(), 1);
    QVERIFY(win::statusText(window.get(), 3).isEmpty());
    QCOMPARE(image(start), 10);
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// The first start writes the project's actual start: a name typed just before
// is saved first, not thrown away by re-reading the row.
void TstTimeWindow::firstStartKeepsTheTypedProjectName()
{
    const int project = newProject(QStringLiteral("N-1"));
    auto window = signIn();
    QVERIFY(win::clickProject(window.get(), project));
    QTest::mouseClick(window->findChild<TGUXButton*>(QStringLiteral("btnProjectDetails")), Qt::LeftButton);
    QCOMPARE(win::currentPage(window.get()), QStringLiteral("pProjectDetails"));
    QWidget* page = win::child(window.get(), "pProjectDetails");
    auto* name = page->findChild<QLineEdit*>(QStringLiteral("edDescription"));
    // Focus, select-all and typing replace the whole name and put the page in edit mode, shown by
    // its enabled "btnSave".
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Neuer Name"));
    QVERIFY(page->findChild<TGUXToolbutton*>(QStringLiteral("btnSave"))->isEnabled());  // in edit

    auto* start = page->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"));
    QVERIFY(start->isEnabled());
    // The start must save the pending name before it writes IST_START; no message may appear on
    // the way, and the texts of any that do are printed.
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY2(m_script.count() == 0, qPrintable(m_script.contents().join(QLatin1Char('|'))));
    QVERIFY(openStamp() > 0);
    const QVariantMap key{{QStringLiteral("P"), project}};
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:P"), key).toString(),
             QStringLiteral("Neuer Name"));
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT IST_START FROM ZEITEN_PROJEKT WHERE ZP_ID=:P"), key)
                 .toDateTime(),
             QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // The field and the database both keep the typed name, and the page has left edit mode.
    QCOMPARE(name->text(), QStringLiteral("Neuer Name"));
    QVERIFY(!page->findChild<TGUXToolbutton*>(QStringLiteral("btnSave"))->isEnabled());  // saved
}

// Two stamps left open on other workstations: the one started here is the one
// the window shows running, and its stop ends exactly that one.
void TstTimeWindow::stopEndsTheShownStampBesideOtherOpenOnes()
{
    const int project = newProject(QStringLiteral("S-1"));
    // Two open stamps of user 1 on the project, begun on an earlier day, as if left running on
    // other workstations.
    for (int i = 0; i < 2; ++i)
        SqlQuery::execute(m_other,
                          QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ERSTELLT) "
                                         "VALUES (:P, 1, 'P', '2026-03-01 08:00:00', NOW())"),
                          {{QStringLiteral("P"), project}});
    auto window = signIn();
    // Several open stamps: the window shows none of them running.
    QVERIFY(win::statusText(window.get(), 3).isEmpty());
    showProjectTimes(*window, project);
    auto* start = window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"));
    QVERIFY(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    // The stamp started here has the highest id, so openStamp returns it rather than one of the
    // two older open stamps.
    const int started = openStamp();
    QVERIFY(started > 0);
    QVERIFY(win::statusText(window.get(), 3).contains(QStringLiteral(">S-1</a> läuft")));
    QCOMPARE(image(start), 11);

    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 45)));
    closeEditorWhenShown();
    // The stop at 9:45 must end only the stamp shown as running: 45 minutes, with no message.
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY2(m_script.count() == 0, qPrintable(m_script.contents().join(QLatin1Char('|'))));
    QCOMPARE(m_editorMinutes, QStringLiteral("45 min."));
    QCOMPARE(stamp(started, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(9, 45)));
    // Both inserted stamps are still open.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ENDE IS NULL")).toInt(), 2);
    QVERIFY(win::statusText(window.get(), 3).isEmpty());
    QCOMPARE(image(start), 10);
}

void TstTimeWindow::anotherSessionsChangeHoldsStartAndStop_data()
{
    QTest::addColumn<bool>("whileRunning");  // the change comes before the stop, not the start
    QTest::addColumn<bool>("listEmpty");
    QTest::addColumn<QString>("otherSql");
    QTest::addColumn<QString>("message");
    // A finished stamp of user 2 on the project: it changes the list but not openStamp, which
    // counts only user 1. :P is replaced as text by the test.
    const QString added = QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ENDE, ERSTELLT) "
                                         "VALUES (:P, 2, 'P', '2026-03-02 07:00:00', '2026-03-02 07:30:00', NOW())");
    // Changes KOMMENTAR of the list's current stamp, whose id replaces :S.
    const QString comment = QStringLiteral("UPDATE ZEITEN_STEMPEL SET KOMMENTAR='von anderswo' WHERE ZS_ID=:S");
    const QString count = QStringLiteral("Die Zeitstempel wurden zwischenzeitlich geändert!\r\nZeitstempel werden neu geladen");
    const QString rowCount = QStringLiteral("Die Zeitstelmpel wurden zwischenzeitlich geändert!\r\nZeitstempel werden neu geladen");
    const QString row = QStringLiteral("Der Zeitstempel wurde zwischenzeitlich geändert!\r\nZeitstempel wird neu geladen");
    // The empty-list row expects a different message text than the other added rows; a changed row
    // gets the singular text.
    QTest::newRow("stamp added, empty list, start") << false << true << added << count;
    QTest::newRow("stamp added, start") << false << false << added << rowCount;
    QTest::newRow("stamp added, stop") << true << false << added << rowCount;
    QTest::newRow("current stamp changed, start") << false << false << comment << row;
    QTest::newRow("running stamp changed, stop") << true << false << comment << row;
}

// Another session adds a stamp to the project or changes the current one: the
// next start or stop tells so, reloads the list and leaves the clock as it
// was; the next click then acts.
void TstTimeWindow::anotherSessionsChangeHoldsStartAndStop()
{
    QFETCH(bool, whileRunning);
    QFETCH(bool, listEmpty);
    QFETCH(QString, otherSql);
    QFETCH(QString, message);
    const int project = newProject(QStringLiteral("A-1"));
    // Without listEmpty the project has one earlier finished stamp of user 1, so the list has a
    // current row before the change.
    if (!listEmpty)
        SqlQuery::execute(m_other,
                          QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ENDE, ERSTELLT) "
                                         "VALUES (:P, 1, 'P', '2026-03-01 08:00:00', '2026-03-01 09:00:00', NOW())"),
                          {{QStringLiteral("P"), project}});
    auto window = signIn();
    showProjectTimes(*window, project);
    auto* start = window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"));
    auto* grid = window->findChild<QAbstractItemView*>(QStringLiteral("grdTime"));
    auto& stamps = window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime();
    // For a stop, a stamp is started first and the test waits until its row is visible through
    // m_other.
    if (whileRunning) {
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_COMPARE(SqlQuery::scalar(m_other,
                                      QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND ENDE IS NULL"),
                                      {{QStringLiteral("P"), project}})
                         .toInt(),
                     1);
    }
    const int shown = grid->model()->rowCount();
    // The id of the list's current row, 0 for an empty list, is what the comment rows change.
    const int current = stamps.isEmpty() ? 0 : stamps.value(QStringLiteral("ZS_ID")).toInt();
    // The placeholders are replaced as text because this call binds no values.
    SqlQuery::execute(m_other, QString(otherSql)
                                   .replace(QLatin1String(":P"), QString::number(project))
                                   .replace(QLatin1String(":S"), QString::number(current)));
    // These counts are taken after the other session's change, so they are the state the held
    // click must leave as it is.
    const int stampsBefore = SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL")).toInt();
    const int openBefore =
        SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ENDE IS NULL")).toInt();

    // 9:30, so a stop of the stamp begun at 9:00 would show 30 minutes.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    closeEditorWhenShown();
    // The first click notices the change, shows exactly one message and does nothing else: no
    // stamp added or ended, no editor, and the button keeps its picture.
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, message);
    // Nothing started or ended; the list shows what the database holds now.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL")).toInt(), stampsBefore);
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ENDE IS NULL")).toInt(),
             openBefore);
    QVERIFY(m_editorMinutes.isEmpty());
    QCOMPARE(image(start), whileRunning ? 11 : 10);
    const bool added = otherSql.startsWith(QLatin1String("INSERT"));
    // The list was reloaded: an added stamp makes one more row, a changed comment shows on the
    // current row.
    QCOMPARE(grid->model()->rowCount(), shown + (added ? 1 : 0));
    if (!added)
        QCOMPARE(stamps.value(QStringLiteral("KOMMENTAR")).toString(), QStringLiteral("von anderswo"));

    // The reloaded list is current: the next click acts.
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(image(start), whileRunning ? 10 : 11);
    // One more open stamp after a start, one fewer after a stop.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ENDE IS NULL")).toInt(),
             openBefore + (whileRunning ? -1 : 1));
    if (whileRunning)
        QCOMPARE(m_editorMinutes, QStringLiteral("30 min."));
    window->close();
}

void TstTimeWindow::refusedInsertLeavesTheWindowIdle()
{
    const int project = newProject(QStringLiteral("W-3"));
    auto window = signIn();
    showProjectTimes(*window, project);
    const QString db = m_db.databaseName();
    // A trigger in the test database makes every stamp insert fail with the error text
    // "Zeitstempel abgelehnt", so the start fails inside the server.
    m_db.runSql(QStringLiteral("CREATE TRIGGER %1.refuse_window_stamp BEFORE INSERT ON %1.ZEITEN_STEMPEL FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Zeitstempel abgelehnt'")
                    .arg(db));
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime")), Qt::LeftButton);
    // Dropped right after the click and before any check, so a failing check cannot leave it in
    // place to block later tests' inserts.
    m_db.runSql(QStringLiteral("DROP TRIGGER %1.refuse_window_stamp").arg(db));
    // One message carrying the server's text, and the window stays idle: no open stamp, idle
    // picture, empty status panel, PlayTimer off and no row left behind.
    QCOMPARE(m_script.count(), 1);
    QVERIFY2(m_script.last().content.contains(QLatin1String("Zeitstempel abgelehnt")), qPrintable(m_script.last().content));
    QCOMPARE(openStamp(), 0);
    QCOMPARE(image(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))), 10);
    QVERIFY(win::statusText(window.get(), 3).isEmpty());
    QVERIFY(!window->findChild<QTimer*>(QStringLiteral("PlayTimer"))->isActive());
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL")).toInt(), 0);
    window->close();
}

void TstTimeWindow::lostConnectionWhileStoppingKeepsItRunning()
{
    const int project = newProject(QStringLiteral("W-4"));
    auto window = signIn();
    showProjectTimes(*window, project);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime")), Qt::LeftButton);
    const int started = openStamp();
    QVERIFY(started > 0);
    // The server's id of the window's own connection, read through that connection.
    const qint64 session = SqlQuery::scalar(m_dm->Connection(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    // Killing that connection from m_other makes the window's next statement fail.
    SqlQuery::execute(m_other, QStringLiteral("KILL %1").arg(session));
    // The stop fails: one message about the lost connection, while the open stamp, the status text
    // and the running picture stay as they were.
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime")), Qt::LeftButton);
    QCOMPARE(m_script.count(), 1);
    QVERIFY2(m_script.last().content.startsWith(QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen.")),
             qPrintable(m_script.last().content));
    QCOMPARE(openStamp(), started);
    QVERIFY(win::statusText(window.get(), 3).contains(QLatin1String("W-4")));
    QCOMPARE(image(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))), 11);
    QVERIFY(stamp(started, "ENDE").isNull());
    window->close();
}

void TstTimeWindow::viewMenuAndLabels()
{
    const int project = newProject(QStringLiteral("W-5"));
    // Task 901 of the project, which becomes the task list's current row.
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, BETREFF) VALUES (901, :P, 'x')"),
                      {{QStringLiteral("P"), project}});
    // Three stamps: task stamps of 60 minutes, unbilled, and 30 minutes, billed, and a 15-minute
    // project stamp with ZA_ID -1.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, ABGERECHNET, "
                                     "ERSTELLT) VALUES (:P, 901, 1, 'A', '2026-03-01 08:00', '2026-03-01 09:00', 0, NOW()), "
                                     "(:P, 901, 1, 'A', '2026-03-01 10:00', '2026-03-01 10:30', 1, NOW()), "
                                     "(:P, -1, 1, 'P', '2026-03-01 11:00', '2026-03-01 11:15', 0, NOW())"),
                      {{QStringLiteral("P"), project}});
    auto window = signIn();
    showProjectTimes(*window, project);  // its one task is the task list's current row
    // The default view shows all three stamps.
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTimeView"))->text(), QStringLiteral("Ansicht: Alle Zeiten"));
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 3);
    QVERIFY(window->findChild<QAction*>(QStringLiteral("miAllTimes"))->isChecked());

    // Task times leave the two task stamps, 60 + 30 = 90 minutes; hiding billed ones then leaves
    // the 60-minute one.
    window->findChild<QAction*>(QStringLiteral("miTodoTimes"))->trigger();
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTimeView"))->text(), QStringLiteral("Ansicht: Aufgabenzeiten"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTimeViewArchiv"))->text(), QStringLiteral("Ansicht: Aufgabenzeiten"));
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 2);
    QCOMPARE(win::statusText(window.get(), 1), QStringLiteral("Gesamtzeit: 90 min. (01:30 Std.)"));
    QVERIFY(win::choose(window.get(), "miNoInvoiceTime"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTimeView"))->text(), QStringLiteral("Ansicht: Aufgabenzeiten, ohne abgerechnete"));
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 1);
    QCOMPARE(win::statusText(window.get(), 1), QStringLiteral("Gesamtzeit: 60 min. (01:00 Std.)"));
    // miNoInvoiceTime is also an entry of the pmTimeView menu.
    QVERIFY(window->findChild<QMenu*>(QStringLiteral("pmTimeView"))->actions().contains(win::child<QAction>(window.get(), "miNoInvoiceTime")));
    // A comment stored as RTF shows as its plain text, in the cell and in its hint.
    SqlQuery::execute(m_other, QStringLiteral("UPDATE ZEITEN_STEMPEL SET KOMMENTAR=:K WHERE ZP_ID=:P"),
                      {{QStringLiteral("K"), QStringLiteral("{\\rtf1\\ansi Server gepr\\'fcft\\par}")},
                       {QStringLiteral("P"), project}});
    // refresh reads the comment written through m_other.
    window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().refresh();
    const int comment = window->findChild<TDBJEXGrid*>(QStringLiteral("grdTime"))->ColumnOfField(QStringLiteral("KOMMENTAR"));
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().displayText(QStringLiteral("KOMMENTAR")).trimmed(), QStringLiteral("Server geprüft"));
    QCOMPARE(window->findChild<TDBJEXGrid*>(QStringLiteral("grdTime"))->CellHint(1, comment).trimmed(), QStringLiteral("Server geprüft"));
    // The view choice and the billed filter are kept as user values of ZEITEN_PROJEKT, here 3 and
    // true.
    TJEXClients& clients = *m_dm->Clients;
    QCOMPARE(clients.GetUserValue(QStringLiteral("ZEITEN_PROJEKT"), QStringLiteral("SHOW_TIMES"), 0), 3);
    QCOMPARE(clients.GetUserValue(QStringLiteral("ZEITEN_PROJEKT"), QStringLiteral("NO_INVOICE_TIME"), false), true);
    // Project times, with billed ones still hidden, leave the one project stamp; the label is
    // "Ansicht: " plus the action's own text plus the filter suffix.
    auto* projectTimes = window->findChild<QAction*>(QStringLiteral("miProjectTimes"));
    projectTimes->trigger();
    auto* label = window->findChild<QLabel*>(QStringLiteral("lblTimeView"));
    QCOMPARE(label->text(), QStringLiteral("Ansicht: Projekt Zeitstempel, ohne abgerechnete"));
    QCOMPARE(label->text(), QStringLiteral("Ansicht: ") + projectTimes->text() + QStringLiteral(", ohne abgerechnete"));
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 1);
    window->close();
}

void TstTimeWindow::deletingIsRefusedWhileAStampRuns()
{
    const int project = newProject(QStringLiteral("W-6"));
    // One ended stamp; the window then starts a running one beside it.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ENDE, ERSTELLT) VALUES "
                                     "(:P, 1, 'P', '2026-03-01 08:00', '2026-03-01 09:00', NOW())"),
                      {{QStringLiteral("P"), project}});
    auto window = signIn();
    showProjectTimes(*window, project);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime")), Qt::LeftButton);
    QVERIFY(openStamp() > 0);
    const int ended = SqlQuery::scalar(m_other, QStringLiteral("SELECT ZS_ID FROM ZEITEN_STEMPEL WHERE ENDE IS NOT NULL")).toInt();
    // Deleting the ended stamp is refused only because another stamp runs, and both stay unmarked
    // with DEL_FLAG 0.
    QVERIFY(win::clickRowOf(window.get(), "grdTime", "ZS_ID", ended));  // the ended stamp, not the running one
    QVERIFY(win::click(window.get(), "btnDelTime"));
    QCOMPARE(m_script.last().content, QStringLiteral("Löschen nicht möglich. Es läuft noch ein Zeitstempel!"));
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE DEL_FLAG=0")).toInt(), 2);

    // The running stamp is stopped, its editor closed by the closer.
    closeEditorWhenShown();
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime")), Qt::LeftButton);
    // The answer is queued before the delete asks its question.
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(win::clickRowOf(window.get(), "grdTime", "ZS_ID", ended));
    QVERIFY(win::click(window.get(), "btnDelTime"));
    QVERIFY(m_script.last().content.startsWith(QStringLiteral("Soll dieser Zeitstempel wirklich gelöscht werden?")));
    // After Yes the stamp gets DEL_FLAG 1 and keeps its row.
    QCOMPARE(stamp(ended, "DEL_FLAG").toInt(), 1);
    window->close();
}

void TstTimeWindow::stampInAnotherUsersEditorIsNotDeleted_data()
{
    // soft sets the deleteTime setting: true marks the stamp deleted, false removes its row.
    QTest::addColumn<bool>("soft");
    QTest::newRow("delete mark") << true;
    QTest::newRow("deleted for good") << false;
}

// Another user has the stamp open in his stamp editor: deleting it here is
// refused with the lock's message and the stamp stays; once he closes the
// editor, the delete goes through.
void TstTimeWindow::stampInAnotherUsersEditorIsNotDeleted()
{
    QFETCH(bool, soft);
    const int project = newProject(QStringLiteral("W-8"));
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ENDE, ERSTELLT) VALUES "
                                     "(:P, 1, 'P', '2026-03-01 08:00', '2026-03-01 09:00', NOW())"),
                      {{QStringLiteral("P"), project}});
    // The new stamp's id, the only one since init emptied the table.
    const int id = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL")).toInt();
    auto window = signIn();
    // Changed in the window's session after sign-in, before the delete reads it.
    m_dm->Clients->GlobalSettings().edit().deleteTime = soft;
    showProjectTimes(*window, project);

    // A second session, with its own data module, stands for the colleague.
    SignedInSession colleague(m_db, QStringLiteral("timewindow_colleague"), QStringLiteral("test"));
    // The colleague's stamp editor, shown in edit mode on the stamp; while it is shown, the stamp
    // is locked for other sessions.
    TTimeEditorController editor(colleague.dm());
    editor.SetProjectId(project);
    editor.SetTimeId(id);
    editor.SetTimeStop(false);
    editor.SetMode(TTimeMode::tmEdit);
    editor.FormShow();

    const auto remaining = [&] {
        return SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID AND DEL_FLAG=0"),
                                {{QStringLiteral("ID"), id}})
            .toInt();
    };
    QVERIFY(win::clickRowOf(window.get(), "grdTime", "ZS_ID", id));
    QVERIFY(win::click(window.get(), "btnDelTime"));
    // The refusal is the only message: no delete question is asked while the lock is held.
    QCOMPARE(m_script.contents(),
             QStringList{QStringLiteral("Der Zeitstempel ist zur Zeit von einen anderen Benutzer gesperrt.\r\n"
                                        "Löschen nicht möglich!")});
    QCOMPARE(remaining(), 1);

    // Closing the editor frees the stamp, so the second delete asks and, after Yes, goes through.
    editor.FormClose();
    m_script.clear();
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(win::clickRowOf(window.get(), "grdTime", "ZS_ID", id));
    QVERIFY(win::click(window.get(), "btnDelTime"));
    QCOMPARE(m_script.count(), 1);
    QVERIFY(m_script.last().content.startsWith(QStringLiteral("Soll dieser Zeitstempel wirklich gelöscht werden?")));
    QCOMPARE(remaining(), 0);
    // A marked stamp keeps its row, so DEL_FLAG reads as a valid value; a removed one yields an
    // invalid value.
    QCOMPARE(stamp(id, "DEL_FLAG").isValid(), soft);
    // The delete gave the stamp's lock back.
    TJEXServerLock after = colleague.dm().Lock(12030, id);
    QVERIFY(after.isHeld());
    // The colleague's lock is given back so it does not hold the row beyond this test.
    QVERIFY(after.release());
    window->close();
}

void TstTimeWindow::userSwitchClearsThePreviousUsersStamp()
{
    const int project = newProject(QStringLiteral("W-8"));
    auto window = signIn();
    showProjectTimes(*window, project);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime")), Qt::LeftButton);
    const int started = openStamp();
    QVERIFY(started > 0);
    // Theo Test signs in through one sign-in form (the password was not saved).
    int forms = 0;
    QTimer signer;
    // The menu choice blocks in the modal sign-in form; this slot fills in user and password and
    // clicks "btnLogin". forms counts each poll that finds a form, so 1 means the first login
    // closed it.
    connect(&signer, &QTimer::timeout, this, [&] {
        auto* form = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        if (!form)
            return;
        ++forms;
        form->edUserName->setText(QStringLiteral("test"));
        form->edPassWord->setText(QStringLiteral("test"));
        form->btnLogin->click();
    });
    signer.start(20);
    // signer runs during the menu choice, since that call returns only after the switch.
    QVERIFY(win::chooseMenu(window.get(), QStringLiteral("Datei"), QStringLiteral("Mandant- / Benutzerwechsel")));
    signer.stop();
    QCOMPARE(forms, 1);
    // The active user is now "test"; the previous user's stamp no longer shows and PlayTimer is
    // off.
    QCOMPARE(m_dm->Clients->Settings.ActiveUser, QStringLiteral("test"));
    QVERIFY(win::statusText(window.get(), 3).isEmpty());
    QVERIFY(!window->findChild<QTimer*>(QStringLiteral("PlayTimer"))->isActive());
    QVERIFY(stamp(started, "ENDE").isNull());  // Dora's stamp runs on for her next start
    window->close();
}

namespace {
// Notes the time reports the window asks for.
class RecordingPrintDialog : public IJEXPrintDialog {
public:
    // One entry per time print, in call order: "time" with the stamp id, or "list" with project,
    // filter, task and hideBilled; the other prints record nothing.
    QStringList calls;
    void PrintTodoList(int) override {}
    void printProjectList(int) override {}
    void PrintTimeList(int project, int filter, int todo, bool hideBilled) override
    {
        // hideBilled true shows as 1 in the text, as the expected entry below confirms.
        calls << QStringLiteral("list %1 %2 %3 %4").arg(project).arg(filter).arg(todo).arg(hideBilled);
    }
    void PrintTime(int stamp) override { calls << QStringLiteral("time %1").arg(stamp); }
    void PrintTodo(int) override {}
    void printProject(int) override {}
};
}  // namespace

void TstTimeWindow::printMenuReachesThePrintDialog()
{
    const int project = newProject(QStringLiteral("W-PR"));
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, ABGERECHNET, "
                                     "ERSTELLT) VALUES (:P, -1, 1, 'P', '2026-03-01 08:00', '2026-03-01 09:00', 0, NOW())"),
                      {{QStringLiteral("P"), project}});
    // The stamp's id, the only stamp since init.
    const int stampId = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL")).toInt();
    // The project's one task is the task list's current row.
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, BETREFF) VALUES (77, :P, 'x')"),
                      {{QStringLiteral("P"), project}});
    auto window = signIn();
    showProjectTimes(*window, project);
    // Without a print dialog the buttons stay off.
    QVERIFY(!window->findChild<TGUXToolbutton*>(QStringLiteral("btnPrintTime"))->isEnabled());
    RecordingPrintDialog print;
    // The window's print buttons find the dialog through this global instance; it points at a
    // local, so it is cleared again before the local ends.
    IJEXPrintDialog::setInstance(&print);
    win::pressKey(window.get(), Qt::Key_F5);  // "Aktualisieren": the buttons are set up anew
    QVERIFY(win::clickRowOf(window.get(), "grdTime", "ZS_ID", stampId));
    QVERIFY(window->findChild<TGUXToolbutton*>(QStringLiteral("btnPrintTime"))->isEnabled());
    QVERIFY(window->findChild<TGUXToolbutton*>(QStringLiteral("btnPrintTimeArchiv"))->isEnabled());
    // The print menu has two entries: MenuItem1 prints the selected stamp, MenuItem2 the list with
    // the current filter, task 77 and billed ones hidden once miNoInvoiceTime is chosen.
    QCOMPARE(window->findChild<QMenu*>(QStringLiteral("pmPrintTime"))->actions().size(), 2);
    window->findChild<QAction*>(QStringLiteral("MenuItem1"))->trigger();
    QVERIFY(win::choose(window.get(), "miNoInvoiceTime"));
    window->findChild<QAction*>(QStringLiteral("MenuItem2"))->trigger();
    QCOMPARE(print.calls, QStringList({QStringLiteral("time %1").arg(stampId),
                                       QStringLiteral("list %1 1 77 1").arg(project)}));
    // No stamp: nothing to print.
    SqlQuery::execute(m_other, QStringLiteral("DELETE FROM ZEITEN_STEMPEL"));
    win::pressKey(window.get(), Qt::Key_F5);  // "Aktualisieren"
    QCOMPARE(win::gridRows(window.get(), "grdTime"), 0);
    QVERIFY(!window->findChild<TGUXToolbutton*>(QStringLiteral("btnPrintTime"))->isEnabled());
    // Cleared before print goes out of scope.
    IJEXPrintDialog::setInstance(nullptr);
    window->close();
}

void TstTimeWindow::startingOnATask_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("start");  // empty: NULL
    QTest::addColumn<int>("answer");     // 0: no question
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("statusAfter");
    QTest::addColumn<QString>("startAfter");
    const QString question = QStringLiteral(
        "Der Aufgabenstatus lässt keine Zeitstempelung zu. Soll trotzdem eine Zeit erfasst werden?");
    // A done task (60) is refused with a message; a deferred one (30) asks, and only the answer 6
    // of "deferred, yes" starts while the status stays 30; a task not started (0) turns 20 and
    // gets START 9:00; one in progress (20) keeps its earlier START.
    QTest::newRow("done") << 60 << "" << 0 << "Die Aufgabe ist abgschlossen. Zeiterfassung nicht möglich!" << false << 60
                          << "";
    QTest::newRow("deferred, no") << 30 << "" << 7 << question << false << 30 << "";
    QTest::newRow("deferred, yes") << 30 << "" << 6 << question << true << 30 << "2026-03-02 09:00:00";
    QTest::newRow("not started") << 0 << "" << 0 << "" << true << 20 << "2026-03-02 09:00:00";
    QTest::newRow("in progress") << 20 << "2026-02-01 08:00:00" << 0 << "" << true << 20 << "2026-02-01 08:00:00";
}

void TstTimeWindow::startingOnATask()
{
    QFETCH(int, status);
    QFETCH(QString, start);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, started);
    QFETCH(int, statusAfter);
    QFETCH(QString, startAfter);
    const int project = newProject(QStringLiteral("W-7"));
    // NULLIF turns the empty start of the data rows into NULL; POS_ID 77 is later copied into the
    // stamp.
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, POS_ID, STATUS, START, BETREFF) "
                                              "VALUES (:P, 77, :S, NULLIF(:B, ''), 'Aufgabe')"),
                      {{QStringLiteral("P"), project}, {QStringLiteral("S"), status}, {QStringLiteral("B"), start}});
    // The new task is the one with the highest ZA_ID.
    const int todo = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN")).toInt();
    const auto todoValue = [&](const QString& column) {
        return SqlQuery::scalar(m_other, QStringLiteral("SELECT %1 FROM ZEITEN_AUFGABEN WHERE ZA_ID=:T").arg(column),
                                {{QStringLiteral("T"), todo}});
    };
    auto window = signIn();
    showProjectTimes(*window, project);  // the project's one task is the task list's current row
    auto* startTodo = win::child<TGUXToolbutton>(window.get(), "btnStartTodoTime");
    QVERIFY(startTodo->isEnabled());
    // A question is answered from the queue; no answer is queued when none is expected.
    if (answer)
        m_script.answer(answer);
    QTest::mouseClick(startTodo, Qt::LeftButton);
    // A message appears exactly when the row names one.
    QCOMPARE(m_script.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(m_script.last().content, message);
    QCOMPARE(openStamp() > 0, started);
    QCOMPARE(todoValue(QStringLiteral("STATUS")).toInt(), statusAfter);
    // An empty startAfter stands for NULL, compared as an invalid QDateTime.
    QCOMPARE(todoValue(QStringLiteral("START")).toDateTime(),
             startAfter.isEmpty() ? QDateTime() : TJEXWallClock::fromText(startAfter));
    if (started) {
        // A task stamp has TYP "A", the task's id and its POS_ID; the task button shows running
        // and the project start is off.
        QCOMPARE(stamp(openStamp(), "TYP").toString(), QStringLiteral("A"));
        QCOMPARE(stamp(openStamp(), "ZA_ID").toInt(), todo);
        QCOMPARE(stamp(openStamp(), "POS_ID").toInt(), 77);
        QCOMPARE(image(startTodo), 11);
        QVERIFY(!window->findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))->isEnabled());
    }
    window->close();
}

void TstTimeWindow::startingBesideAnotherUsersEditors_data()
{
    QTest::addColumn<bool>("taskHeld");
    QTest::addColumn<bool>("projectHeld");
    QTest::addColumn<QString>("message");
    // Each message starts with the line saying the stamp runs, followed by one line per held row,
    // task first, joined by CRLF.
    const QString started = QStringLiteral("Die Zeiterfassung läuft.\r\n");
    const QString task = QStringLiteral(
        "Die Aufgabe wird zur Zeit von einem anderen Benutzer bearbeitet: ihr Status und Start bleiben unverändert.");
    const QString project =
        QStringLiteral("Das Projekt wird zur Zeit von einem anderen Benutzer bearbeitet: sein Ist-Start bleibt leer.");
    QTest::newRow("task in an editor") << true << false << started + task;
    QTest::newRow("project in an editor") << false << true << started + project;
    QTest::newRow("both") << true << true << started + task + QStringLiteral("\r\n") + project;
}

// A task stamp starts on a new task of a project without actual start while
// a colleague has the task open in his task editor with a changed status,
// or holds the project's lock, or both: the stamp runs, the rows held are
// left as they are (the colleague's save of the task goes through with his
// status), the others are written, and one message names what was left.
void TstTimeWindow::startingBesideAnotherUsersEditors()
{
    QFETCH(bool, taskHeld);
    QFETCH(bool, projectHeld);
    QFETCH(QString, message);
    const int project = newProject(QStringLiteral("W-10"));
    // A new task with status 0 and no start, on a new project without actual start, so the start
    // would write all three values.
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, POS_ID, STATUS, BETREFF) "
                                              "VALUES (:P, 78, 0, 'Umzug')"),
                      {{QStringLiteral("P"), project}});
    const int todo = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN")).toInt();
    const auto value = [&](const char* table, const char* key, int id, const char* column) {
        return SqlQuery::scalar(m_other, QStringLiteral("SELECT %1 FROM %2 WHERE %3=:ID")
                                             .arg(QLatin1String(column), QLatin1String(table), QLatin1String(key)),
                                {{QStringLiteral("ID"), id}});
    };
    auto window = signIn();
    showProjectTimes(*window, project);

    // A second session stands for the colleague.
    SignedInSession colleague(m_db, QStringLiteral("timewindow_holder"), QStringLiteral("test"));
    TTodoEditorController taskEditor(colleague.dm());
    // The colleague's task editor, in edit mode, offers a save and changes STATUS to 10 in its own
    // dataset only; nothing is saved yet.
    if (taskHeld) {
        taskEditor.SetProjectId(project);
        taskEditor.SetTodoId(todo);
        taskEditor.SetMode(TTodoMode::tmEdit);
        taskEditor.FormShow();
        QVERIFY(taskEditor.SaveOffered());
        taskEditor.qryTodo().setValue(QStringLiteral("STATUS"), 10);
    }
    // Default-constructed; only the projectHeld rows take the project's lock through the
    // colleague.
    TJEXServerLock projectLock;
    if (projectHeld)
        projectLock = colleague.dm().Lock(12010, project);

    // One message names what was left, and the stamp runs on the task.
    QTest::mouseClick(win::child<TGUXToolbutton>(window.get(), "btnStartTodoTime"), Qt::LeftButton);
    QCOMPARE(m_script.contents(), QStringList{message});
    QVERIFY(openStamp() > 0);
    QCOMPARE(stamp(openStamp(), "ZA_ID").toInt(), todo);
    const QDateTime now = TJEXWallClock::fromText(QStringLiteral("2026-03-02 09:00:00"));
    // Held rows keep their values (status 0, no start, no actual start); free ones get status 20
    // and the pinned 9:00.
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "STATUS").toInt(), taskHeld ? 0 : 20);
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "START").toDateTime(), taskHeld ? QDateTime() : now);
    QCOMPARE(value("ZEITEN_PROJEKT", "ZP_ID", project, "IST_START").toDateTime(), projectHeld ? QDateTime() : now);
    if (taskHeld) {
        // The colleague's save succeeds and writes his status 10, so nothing the start did stands
        // in its way.
        QCOMPARE(taskEditor.Save(), TTodoEditorController::TSaveResult::Saved);
        taskEditor.FormClose();
        QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "STATUS").toInt(), 10);
    }
    // The start kept no lock: the colleague gets each row's.
    projectLock.release();
    // The colleague takes each lock again, the task's and the project's, and holds it, so the
    // start kept neither.
    for (const auto& [module, id] : {std::pair{12020, todo}, std::pair{12010, project}}) {
        TJEXServerLock after = colleague.dm().Lock(module, id);
        QVERIFY(after.isHeld());
    }
    window->close();
}

// The project's progress set in the stamp editor shows on the project page
// at once, and the project saves afterwards without a conflict.
void TstTimeWindow::projectProgressFromTheStampEditorShowsInTheWindow()
{
    const int project = newProject(QStringLiteral("W-7"));
    // One ended stamp of user 1 gives the project page a row for the stamp editor to open.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ENDE, ABGERECHNET, DEL_FLAG, "
                                     "ERSTELLT) VALUES (:P, 1, 'P', '2026-03-02 08:00:00', '2026-03-02 08:30:00', 0, 0, NOW())"),
                      {{QStringLiteral("P"), project}});
    auto window = signIn();
    TGUXToolbutton* edit = projectPageEditButton(*window, project);
    QVERIFY(edit);
    auto* page = window->findChild<QWidget*>(QStringLiteral("pProjectDetails"));

    // The project's progress box in the stamp editor is set to 40 and saved.
    QVERIFY(editProgressAndSave(edit, QStringLiteral("edProjectProgress"), QStringLiteral("40")));
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT FORTSCHRITT FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID"),
                              {{QStringLiteral("ID"), project}})
                 .toInt(),
             40);
    // Progress bar and spin box of the page show 40 right after the editor closes.
    QCOMPARE(page->findChild<QProgressBar*>(QStringLiteral("Progress"))->value(), 40);
    QCOMPARE(page->findChild<QSpinBox*>(QStringLiteral("edProgress"))->value(), 40);

    // The project's next save is no conflict: the window holds the stored row.
    auto* name = page->findChild<QLineEdit*>(QStringLiteral("edDescription"));
    name->setFocus();
    // Typing without selecting first appends " neu" to the name, so the stored name becomes "W-7
    // neu".
    QTest::keyClicks(name, QStringLiteral(" neu"));
    QTest::mouseClick(page->findChild<TGUXToolbutton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID"),
                              {{QStringLiteral("ID"), project}})
                 .toString(),
             QStringLiteral("W-7 neu"));
    // No conflict message came up for the save.
    QVERIFY2(m_script.count() == 0, qPrintable(m_script.contents().join(QLatin1Char('|'))));
    window->close();
}

// A colleague has the task open in his task editor while the user sets the
// task's progress to 100 in the stamp editor: the user is told and saves the
// stamp without the task; the colleague's save of the task keeps his change.
void TstTimeWindow::taskOpenElsewhereIsNotFinishedFromTheStampEditor()
{
    const int project = newProject(QStringLiteral("W-9"));
    // A task with status 20 and progress 50; both must survive.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, BETREFF, STATUS, FORTSCHRITT) "
                                     "VALUES (:P, 'Umzug', 20, 50)"),
                      {{QStringLiteral("P"), project}});
    const int todo = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN")).toInt();
    // A finished task stamp of user 1 on that task, for the stamp editor to open.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, ERSTELLT) "
                                     "VALUES (:P, :A, 1, 'A', '2026-03-02 08:00:00', '2026-03-02 08:30:00', NOW())"),
                      {{QStringLiteral("P"), project}, {QStringLiteral("A"), todo}});
    auto window = signIn();
    TGUXToolbutton* edit = projectPageEditButton(*window, project);
    QVERIFY(edit);

    SignedInSession colleague(m_db, QStringLiteral("timewindow_taskeditor"), QStringLiteral("test"));
    // The colleague's task editor, in edit mode, changes BETREFF in its own dataset only.
    TTodoEditorController taskEditor(colleague.dm());
    taskEditor.SetProjectId(project);
    taskEditor.SetTodoId(todo);
    taskEditor.SetMode(TTodoMode::tmEdit);
    taskEditor.FormShow();
    QVERIFY(taskEditor.SaveOffered());
    taskEditor.qryTodo().setValue(QStringLiteral("BETREFF"), QStringLiteral("Umzug ins Lager"));

    // The queued Yes answers the stamp editor's question, so the stamp is saved without the task.
    m_script.answer(TGUXButtonId::Yes);  // the stamp without the task
    // The task's progress box is set to 100 and saved.
    QVERIFY(editProgressAndSave(edit, QStringLiteral("edProgress"), QStringLiteral("100")));
    // Waits until the stamp editor has closed after its save.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_script.contents(),
             QStringList{QStringLiteral("Die Aufgabe wird zur Zeit von einem anderen Benutzer bearbeitet.\r\n"
                                        "Soll der Zeitstempel ohne die Änderungen an der Aufgabe gespeichert werden?")});

    // The colleague's save goes through with his subject, and the task keeps status 20 and
    // progress 50: the 100 never reached it.
    QCOMPARE(taskEditor.Save(), TTodoEditorController::TSaveResult::Saved);
    taskEditor.FormClose();
    const auto task = [&](const char* column) {
        return SqlQuery::scalar(m_other, QStringLiteral("SELECT %1 FROM ZEITEN_AUFGABEN WHERE ZA_ID=:ID").arg(QLatin1String(column)),
                                {{QStringLiteral("ID"), todo}});
    };
    QCOMPARE(task("BETREFF").toString(), QStringLiteral("Umzug ins Lager"));
    QCOMPARE(task("STATUS").toInt(), 20);
    QCOMPARE(task("FORTSCHRITT").toInt(), 50);
    window->close();
}

// QTEST_MAIN creates the application object and runs the private slots in declaration order, each
// data row once, with init and cleanup around every run.
QTEST_MAIN(TstTimeWindow)
#include "tst_timewindow.moc"
