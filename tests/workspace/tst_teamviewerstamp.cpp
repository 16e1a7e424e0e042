/*
 * Drives the main window's remote-support import end to end against a real database and a local
 * HTTP server that plays the web service. `initTestCase` seeds one project and installs a timer
 * handler on `m_modals` that answers each modal window as it opens: the connection list reads and
 * takes its first row, or closes when `m_take` is false, and the stamp editor saves. `init` builds
 * a fresh data module, UI context and server for each test, fixes the clock and stores the demo
 * user's token settings. `cleanup` removes those settings and all stamps. Each test then signs in
 * through `signIn`, queues server answers and clicks the Teamviewer button. Checks read the
 * outcome through the second connection `m_other`.
 */
#include "DemoClientList.h"
#include "WindowDriver.h"
#include "TestDatabase.h"

#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/ProgramSettings.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "remote/TJEXTeamviewer.h"
#include "remote/TfrmTeamviewer.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/times/TTimeList.h"
#include "workspace/times/TfrmTime.h"
#include "workspace/settings/TfrmUserSettings.h"

#include "../remote/LocalHttpServer.h"
#include "ui/TJEXUiContext.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <ctime>

// From the main window's Teamviewer button to the saved stamp, on MariaDB,
// with the web service played by a local server.
class TstTeamviewerStamp : public QObject {
    Q_OBJECT

private slots:
    // Runs once: sets the zone, the seeded project and the modal answerer shared by the tests.
    void initTestCase();
    void init();
    void cleanup();
    // Taking a listed session creates exactly one stamp on the open project.
    void connectionBecomesAStamp();
    void closingTheListCreatesNothing();
    void aSessionIsTakenOverOnce();
    // Supplies the existing stamp's owner and times, the expected answer and the resulting stamp
    // count.
    void overlapWithAnotherStampIsAsked_data();
    void overlapWithAnotherStampIsAsked();

private:
    std::unique_ptr<TfrmProject> signIn();
    int stampCount();
    void addStamp(int user, const QString& from, const QString& to, const QString& comment);
    // Queues the token check and a one-session list on the server.
    void respondWithOneSession();
    // Answers the modal windows as they come: the list reads and takes the
    // first row (or closes), the stamp editor saves.
    void answerModals(bool takeConnection);
    // In the connection list: "Auslesen", then a click on the first connection's name.
    static void readAndPickFirst(TfrmTeamviewer& connections);

    TestDatabase m_db;
    // Second connection, separate from the program's own, so setup and checks see committed rows.
    QSqlDatabase m_other;
    QTemporaryDir m_dir;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<TJEXUiContext> m_ui;  // the window services, as the program makes them
    std::unique_ptr<LocalHttpServer> m_server;
    // Stands in for the message boxes: it records what was shown and returns queued answers.
    TGUXScriptedPresenter m_script;
    std::unique_ptr<TGUXPresenterGuard> m_guard;
    // Polls for the modal window while the click on the Teamviewer button blocks in that window's
    // event loop.
    QTimer m_modals;
    // Read by the `m_modals` handler: true takes the first connection, false closes the list.
    bool m_take = true;
    // ID of the project seeded once in `initTestCase`; the stamps are filed on it.
    int m_project = 0;
};

void TstTeamviewerStamp::initTestCase()
{
    // Sessions arrive in UTC, so local times depend on the zone. In May, Berlin is UTC+2, so
    // 08:00Z becomes 10:00.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QStandardPaths::setTestModeEnabled(true);
    m_db = TestDatabase::create(QStringLiteral("teamviewerstamp"));
    m_other = m_db.connect(QStringLiteral("teamviewerstamp_other"));
    QVERIFY(writeDemoClientList(m_db, m_dir.path()));
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, STATUS) "
                                     "VALUES (1, 'Fernwartung', '000077', 0)"));
    // The highest ID is the row just inserted, because this connection is the only one writing at
    // this point.
    m_project = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::TimeoutKey), 2);
    // The handler runs on every tick inside the nested event loop of whichever modal is open, and
    // acts on whatever that modal is.
    connect(&m_modals, &QTimer::timeout, this, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* connections = qobject_cast<TfrmTeamviewer*>(modal)) {
            if (!m_take) {
                connections->btnClose->click();
                return;
            }
            readAndPickFirst(*connections);
            QTest::mouseClick(connections->btnApply, Qt::LeftButton);
        } else if (auto* editor = qobject_cast<TfrmTime*>(modal)) {
            QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
        }
    });
}

void TstTeamviewerStamp::init()
{
    // A new data module per test, so no cached state from an earlier sign-in carries over.
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("teamviewerstamp"));
    m_ui = std::make_unique<TJEXUiContext>(m_dm->Clients.get());
    QVERIFY(m_dm->Clients->ReadClients(QStringLiteral("jex15.cfg"), m_dir.path()));
    m_script.clear();
    // Fixed a day after the 07.05 session, so every run sees the same "now".
    TJEXClock::setNow(QDateTime(QDate(2024, 5, 8), QTime(14, 0)));
    // New server per test, so each test starts with its own queue of answers and its own request
    // log; the base address points at its port.
    m_server = std::make_unique<LocalHttpServer>();
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::BaseAddressKey),
                              QStringLiteral("http://127.0.0.1:%1/").arg(m_server->port()));
    // The demo user uses the remote-support import with a token.
    SqlQuery::execute(m_other, QStringLiteral(
        "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_INT, VAL_TYP) VALUES "
        "('USERSETTINGS\\\\demo\\\\ZEITEN_STEMPEL', 'TVUSE', NULL, 1, 3), "
        "('USERSETTINGS\\\\demo\\\\ZEITEN_STEMPEL', 'TVTOKEN', 'tok-e2e', NULL, 1)"));
}

void TstTeamviewerStamp::cleanup()
{
    m_modals.stop();
    // The forms are released before the data module they were built on.
    delete frmTeamviewer;
    delete frmUserSettings;
    frmUserSettings = nullptr;
    m_dm.reset();
    // Removes the user settings inserted in `init`, so the next `init` does not insert them twice.
    SqlQuery::execute(m_other, QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY LIKE 'USERSETTINGS%'"));
    // Every test starts with no stamps, which `stampCount` relies on.
    SqlQuery::execute(m_other, QStringLiteral("DELETE FROM ZEITEN_STEMPEL"));
    TJEXClock::reset();
}

std::unique_ptr<TfrmProject> TstTeamviewerStamp::signIn()
{
    TJEXClients& clients = *m_dm->Clients;
    // A remembered password lets the window sign in without the sign-in form.
    rememberSignIn(clients, QStringLiteral("demo"), QStringLiteral("demo"));
    // Created before the window, because the window reads the user's settings through this global
    // form.
    frmUserSettings = new TfrmUserSettings(m_ui->Dialog());
    frmUserSettings->setClients(&clients);
    auto window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    // The connection list is parented to the window and handed to it. The button opens it as a
    // modal.
    frmTeamviewer = new TfrmTeamviewer(*m_dm, *m_ui, window.get());
    window->setConnectionList(frmTeamviewer);
    window->show();
    // The QTRY macros return on failure, which only compiles in a function returning void. The
    // lambda gives them one inside this function, which returns a window.
    [&] {
        QTRY_COMPARE(win::statusText(window.get(), 0), QStringLiteral("Dora Demo"));
        // The user opens the project's page from the list.
        QTRY_VERIFY(win::openProject(window.get(), m_project));
    }();
    return window;
}

void TstTeamviewerStamp::readAndPickFirst(TfrmTeamviewer& connections)
{
    // Triggers the read, which fetches the sessions from the server into the grid.
    QTest::mouseClick(connections.findChild<QAbstractButton*>(QStringLiteral("btnReadTV")), Qt::LeftButton);
    QTableWidget* grid = connections.grdTeamviewer;
    // Clicks only when the read filled a first row. The click goes to the centre of the name cell
    // in viewport coordinates, as a user's click would.
    if (QTableWidgetItem* name = grid->item(0, TJEXTeamviewerController::ColName))
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(name).center());
}

int TstTeamviewerStamp::stampCount()
{
    // Counts through `m_other`, so the rows are the ones the program committed.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL")).toInt();
}

void TstTeamviewerStamp::connectionBecomesAStamp()
{
    auto window = signIn();
    // The button is enabled only because `init` stored the user's import setting and token.
    QVERIFY(window->findChild<TGUXToolbutton*>(QStringLiteral("btnAddTeamviewer"))->isEnabled());
    // The first answer is the token check, the second the session list, matching the order of the
    // requests the import sends.
    m_server->respond(200, "OK", R"({"token_valid":true})");
    m_server->respond(200, "OK",
                      R"({"records":[{"username":"Dora","deviceid":"r987654321","start_date":"2024-05-07T08:00:00Z",)"
                      R"("end_date":"2024-05-07T09:30:00Z","fee":5,"billing_state":"NotBilled",)"
                      R"("notes":"{\\rtf1 Drucker}"}]})");
    m_take = true;
    m_modals.start(20);
    // Blocks until the list and then the editor have been answered and closed by the `m_modals`
    // handler.
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnAddTeamviewer")), Qt::LeftButton);
    m_modals.stop();

    QCOMPARE(stampCount(), 1);
    const QString row = QStringLiteral("SELECT %1 FROM ZEITEN_STEMPEL");
    QCOMPARE(SqlQuery::scalar(m_other, row.arg("ZP_ID")).toInt(), m_project);
    // 08:00Z on 07.05 in Berlin summer time is 10:00 local, and 09:30Z is 11:30.
    QCOMPARE(SqlQuery::scalar(m_other, row.arg("DATE_FORMAT(BEGINN, '%Y-%m-%d %H:%i')")).toString(),
             QStringLiteral("2024-05-07 10:00"));
    QCOMPARE(SqlQuery::scalar(m_other, row.arg("DATE_FORMAT(ENDE, '%Y-%m-%d %H:%i')")).toString(),
             QStringLiteral("2024-05-07 11:30"));
    // The notes are kept as plain text, even when they look like RTF.
    QCOMPARE(SqlQuery::scalar(m_other, row.arg("KOMMENTAR")).toString(),
             QStringLiteral("Teamviewer Verbindung zu (r987654321)\r\n\r\n{\\rtf1 Drucker}"));
    // The request carried the user's token.
    QCOMPARE(m_server->headers("Authorization", 1), QList<QByteArray>{"Bearer tok-e2e"});
    // The list shows the new stamp.
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 1);
}

void TstTeamviewerStamp::closingTheListCreatesNothing()
{
    auto window = signIn();
    // The handler presses Close instead of taking a row.
    m_take = false;
    m_modals.start(20);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnAddTeamviewer")), Qt::LeftButton);
    m_modals.stop();
    // The list reports that it was closed, and no stamp is created.
    QCOMPARE(frmTeamviewer->result(), TfrmTeamviewer::ResultClose);
    QCOMPARE(stampCount(), 0);
}

void TstTeamviewerStamp::addStamp(int user, const QString& from, const QString& to, const QString& comment)
{
    // Inserts directly, bypassing the program. The same text fills both comment columns.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ENDE, KOMMENTAR, "
                                     "KOMMENTAR_PLAINTEXT, ERSTELLT) VALUES (:P, :M, 'P', :B, :E, :K, :K, NOW())"),
                      {{QStringLiteral("P"), m_project},
                       {QStringLiteral("M"), user},
                       {QStringLiteral("B"), from},
                       {QStringLiteral("E"), to},
                       {QStringLiteral("K"), comment}});
}

// The session of 07.05.2024 10:00-11:30 (local time) on device r987654321.
void TstTeamviewerStamp::respondWithOneSession()
{
    m_server->respond(200, "OK", R"({"token_valid":true})");
    m_server->respond(200, "OK",
                      R"({"records":[{"username":"Dora","deviceid":"r987654321","start_date":"2024-05-07T08:00:00Z",)"
                      R"("end_date":"2024-05-07T09:30:00Z","fee":5,"billing_state":"NotBilled","notes":"Drucker"}]})");
}

// A session the user already has as a stamp is listed as taken, and taking
// it again is refused with a message: its time is never recorded twice.
void TstTeamviewerStamp::aSessionIsTakenOverOnce()
{
    // Same times as the queued session and the same text the import would write, so this session
    // counts as already taken.
    addStamp(1, "2024-05-07 10:00:00", "2024-05-07 11:30:00",
             "Teamviewer Verbindung zu (r987654321)\r\n\r\nDrucker");
    auto window = signIn();
    respondWithOneSession();
    bool taken = false;
    QString mark;
    bool stayedOpen = false;
    QTimer list;
    connect(&list, &QTimer::timeout, this, [&] {
        auto* connections = qobject_cast<TfrmTeamviewer*>(QApplication::activeModalWidget());
        if (!connections)
            return;
        // Stopped first, so this body runs only once for the list.
        list.stop();
        readAndPickFirst(*connections);
        // `RowTaken` and the check mark are read after the read, before taking.
        taken = connections->RowTaken(0);
        mark = connections->grdTeamviewer->item(0, TJEXTeamviewerController::ColFixed)->text();
        QTest::mouseClick(connections->btnApply, Qt::LeftButton);
        // Read right after Apply: a refused take leaves the list open.
        stayedOpen = connections->isVisible();
        // Closing the list ends the button's modal.
        QTest::mouseClick(connections->btnClose, Qt::LeftButton);
    });
    list.start(20);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnAddTeamviewer")), Qt::LeftButton);
    list.stop();
    QVERIFY(taken);
    QCOMPARE(mark, QStringLiteral("\u2713"));
    QVERIFY(stayedOpen);
    // Exactly one message, the taken notice, reached the presenter; no stamp editor was opened.
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QString::fromUtf8(TfrmTeamviewer::TakenText));
    QCOMPARE(frmTeamviewer->result(), TfrmTeamviewer::ResultClose);
    QCOMPARE(stampCount(), 1);
}

void TstTeamviewerStamp::overlapWithAnotherStampIsAsked_data()
{
    QTest::addColumn<int>("user");       // of the existing stamp
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("answer");     // 0: no question expected
    QTest::addColumn<int>("stamps");     // afterwards
    // 11:00–11:45 overlaps the session's 10:00–11:30 by 30 minutes. "Ja" saves it as a second
    // stamp.
    QTest::newRow("overlap, go on") << 1 << "2024-05-07 11:00:00" << "2024-05-07 11:45:00" << int(TGUXButtonId::Yes) << 2;
    // "Nein" keeps the editor open; the handler then rejects it, so only the existing stamp
    // remains.
    QTest::newRow("overlap, correct first") << 1 << "2024-05-07 11:00:00" << "2024-05-07 11:45:00"
                                            << int(TGUXButtonId::No) << 1;
    // Ends at 10:00 exactly as the session begins: touching is no overlap, so no question is
    // asked.
    QTest::newRow("ends as the session begins") << 1 << "2024-05-07 09:00:00" << "2024-05-07 10:00:00" << 0 << 2;
    // The same overlap on user 2's stamp is not asked about: only the user's own stamps count.
    QTest::newRow("another user's stamp") << 2 << "2024-05-07 11:00:00" << "2024-05-07 11:45:00" << 0 << 2;
}

// A new stamp that shares time with another stamp of the same user is saved
// only when the user says so; "Nein" leaves the editor open to correct it.
void TstTeamviewerStamp::overlapWithAnotherStampIsAsked()
{
    QFETCH(int, user);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, answer);
    QFETCH(int, stamps);
    addStamp(user, from, to, QStringLiteral("vor Ort"));
    auto window = signIn();
    respondWithOneSession();
    if (answer != 0)
        m_script.answer(answer);
    bool editorStayed = false;
    int editorVisits = 0;
    QTimer modals;
    connect(&modals, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* connections = qobject_cast<TfrmTeamviewer*>(modal)) {
            readAndPickFirst(*connections);
            QTest::mouseClick(connections->btnApply, Qt::LeftButton);
        } else if (auto* editor = qobject_cast<TfrmTime*>(modal)) {
            // The first visit saves. Any later visit means the editor stayed open after "Nein", so
            // it is rejected to end the modal chain.
            if (editorVisits++ == 0) {
                QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
                // Checked right after the save click: still visible means the save was held back.
                editorStayed = editor->isVisible();
            } else {
                editor->done(QDialog::Rejected);
            }
        }
    });
    modals.start(20);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnAddTeamviewer")), Qt::LeftButton);
    // Waits until no modal remains, so the counts below are final.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    modals.stop();
    QCOMPARE(m_script.count(), answer != 0 ? 1 : 0);
    if (answer != 0)
        QCOMPARE(m_script.last().content,
                 QStringLiteral("Der Zeitstempel überschneidet sich mit einem anderen Zeitstempel (07.05.2024 %1 - %2).\r\n"
                                "Soll er trotzdem gespeichert werden?")
                     .arg(from.mid(11, 5), to.mid(11, 5)));
    QCOMPARE(editorStayed, answer == int(TGUXButtonId::No));
    QCOMPARE(stampCount(), stamps);
}

QTEST_MAIN(TstTeamviewerStamp)
#include "tst_teamviewerstamp.moc"
