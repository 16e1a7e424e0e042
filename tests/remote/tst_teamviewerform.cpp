/*
 * Drives TfrmTeamviewer against a LocalHttpServer with a signed-in session on a test database,
 * then checks the grid, the buttons, the form's result and properties, and the messages recorded
 * by the scripted presenter. A read normally sends two requests, the token ping and then the
 * connection report, so tests queue two answers in that order, or leave the server silent.
 * initTestCase sets up the time zone, locale, database, session, window services, user token and
 * user name, and presenter guard once for all tests. init fixes the clock at Wednesday 8 May 2024
 * 14:00 and builds a new server, base address and form per test. cleanupTestCase tears these down
 * with the form first.
 */
#include "SignedInSession.h"
#include "TestDatabase.h"

#include "GUX/TGUXButton.h"
#include "GUX/TGUXCustomDateTimePicker.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/ProgramSettings.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXLocale.h"
#include "platform/TJEXWallClock.h"
#include "remote/TJEXTeamviewer.h"
#include "remote/TfrmTeamviewer.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXScriptedPresenter.h"

#include "LocalHttpServer.h"
#include "ui/TJEXUiContext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <ctime>

// The connection list against a local stand-in of the web service.
class TstTeamviewerForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void readingFillsTheList_data();
    void readingFillsTheList();
    void cellsOfTheRecordedReport();
    void requestOfTheCurrentWeek();
    void handBack_data();
    void handBack();
    void escapeLeavesThePropertiesAndF12NeedsARow();
    void abbrechenEndsAWaitingRead();

private:
    void read();
    QString cell(int row, int column) const { return m_form->grdTeamviewer->item(row, column)->text(); }

    TestDatabase m_db;
    std::unique_ptr<SignedInSession> m_session;
    std::unique_ptr<TJEXUiContext> m_ui;  // the window services, as the program makes them
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<TfrmTeamviewer> m_form;
    TGUXScriptedPresenter m_script;
    std::unique_ptr<TGUXPresenterGuard> m_guard;
};

using C = TJEXTeamviewerController;

void TstTeamviewerForm::initTestCase()
{
    // The service speaks UTC; the list shows Berlin's wall clock.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    TJEXLocale::install();  // as the program does at start-up: amounts read "42,00"
    QStandardPaths::setTestModeEnabled(true);
    m_db = TestDatabase::create(QStringLiteral("teamviewerform"));
    m_session = std::make_unique<SignedInSession>(m_db, QStringLiteral("teamviewerform"));
    m_ui = std::make_unique<TJEXUiContext>(m_session->dm().Clients.get());
    // These are the token and user name the form sends. requestOfTheCurrentWeek checks them in the
    // query and the Authorization header.
    TJEXUserValues& user = m_session->dm().Clients->UserSettings().edit();
    user.teamviewerToken = QStringLiteral("tok-123");
    user.teamviewerUser = QStringLiteral("Anna");
    // The guard routes messages to m_script, which records each one and answers with what answer()
    // queued.
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
    // A short timeout keeps rows whose answer never comes from waiting long.
    // abbrechenEndsAWaitingRead raises it and sets it back to 1.
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::TimeoutKey), 1);
}

void TstTeamviewerForm::init()
{
    m_script.clear();
    // Fixing "now" on a Wednesday makes the default range Monday 6 to Sunday 12 May. It is also
    // the time expected for a still-active session handed back with its end set to now.
    TJEXClock::setNow(QDateTime(QDate(2024, 5, 8), QTime(14, 0)));
    m_server = std::make_unique<LocalHttpServer>();
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::BaseAddressKey),
                              QStringLiteral("http://127.0.0.1:%1/").arg(m_server->port()));
    // A new form per test starts with no rows, no result and empty properties. FormActivate sets
    // the date range from the fixed clock.
    m_form = std::make_unique<TfrmTeamviewer>(m_session->dm(), *m_ui);
    m_form->FormActivate();
}

void TstTeamviewerForm::cleanupTestCase()
{
    // The form goes first because it was built on the session's data module and the window
    // services.
    m_form.reset();
    TJEXClock::reset();
    m_guard.reset();
    m_session.reset();
}

void TstTeamviewerForm::read()
{
    // OK is queued in case a message appears. Tests expecting none check that the count stays 0.
    m_script.answer(TGUXButtonId::OK);  // a message, if one comes
    m_form->btnReadTVClick();
}

void TstTeamviewerForm::readingFillsTheList_data()
{
    QTest::addColumn<int>("ping");  // status; 0: never answers; -1: nothing listens
    QTest::addColumn<int>("report");  // status; 0: never answers
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");  // start of the message; empty: none
    QTest::addColumn<bool>("fatal");

    // The recorded report is read from the fixtures directory. minimal is one record with only
    // username, deviceid, start_date, fee and billing_state, and the "optional members absent" row
    // expects it to give one row.
    const QByteArray recorded = LocalHttpServer::recorded(QStringLiteral("connections.json"));
    const QByteArray minimal = R"({"records":[{"username":"A","deviceid":"r1","start_date":"2024-05-06T07:00:00Z",)"
                               R"("fee":1.5,"billing_state":"NotBilled"}]})";
    QTest::newRow("recorded report") << 200 << 200 << QByteArray("OK") << recorded << 2 << QString() << false;
    QTest::newRow("empty records") << 200 << 200 << QByteArray("OK") << QByteArray(R"({"records":[]})") << 0
                                   << QString() << false;
    QTest::newRow("optional members absent") << 200 << 200 << QByteArray("OK") << minimal << 1 << QString() << false;
    QTest::newRow("no records") << 200 << 200 << QByteArray("OK") << QByteArray(R"({"count":0})") << 0
                                << QStringLiteral("Die Antwort der Teamviewer API enthält keine Liste \"records\".")
                                << false;
    QTest::newRow("not JSON") << 200 << 200 << QByteArray("OK") << QByteArray("<html>Wartung</html>") << 0
                              << QStringLiteral("Die Antwort der Teamviewer API ist kein gültiges JSON-Objekt (")
                              << false;
    // The third record of this fixture has no start_date. The two rows before it stay in the list
    // and the message names record number 3.
    QTest::newRow("third record without start") << 200 << 200 << QByteArray("OK")
                                                << LocalHttpServer::recorded(QStringLiteral("missing_start.json")) << 2
                                                << QStringLiteral("Die Verbindung Nr. 3 der Teamviewer-Antwort enthält "
                                                                  "kein Feld \"start_date\".")
                                                << false;
    // An unreadable start date or a fee given as text leaves no rows at all, not even the readable
    // part.
    QTest::newRow("unreadable date")
        << 200 << 200 << QByteArray("OK") << QByteArray(minimal).replace("2024-05-06T07:00:00Z", "gestern") << 0
        << QStringLiteral("Das Feld \"start_date\" der Verbindung Nr. 1 der Teamviewer-Antwort ist nicht lesbar.")
        << false;
    QTest::newRow("fee as text") << 200 << 200 << QByteArray("OK") << QByteArray(minimal).replace("1.5", "\"1.5\"")
                                 << 0
                                 << QStringLiteral("Das Feld \"fee\" der Verbindung Nr. 1 der Teamviewer-Antwort ist "
                                                   "nicht lesbar.")
                                 << false;
    // A ping answered 500 is the only fatal row: Error icon and a heading. Every other message
    // comes with no icon and no heading.
    QTest::newRow("ping answered 500") << 500 << 200 << QByteArray("OK") << recorded << 0
                                       << QStringLiteral("Teamviewer API nicht erreichbar.") << true;
    QTest::newRow("report answered 401") << 200 << 401 << QByteArray("Unauthorized") << QByteArray("{}") << 0
                                         << QStringLiteral("Unerwarteter Status-Code: 401\r\nRückgabe: Unauthorized")
                                         << false;
    // A silent server leaves the ping unanswered, which gives the ping error. The next row answers
    // the ping and leaves the report unanswered, which gives a timeout message instead.
    QTest::newRow("ping without answer") << 0 << 200 << QByteArray("OK") << recorded << 0
                                         << QStringLiteral("Fehler beim Pingen der Teamviewer API.") << false;
    QTest::newRow("report without answer") << 200 << 0 << QByteArray() << QByteArray() << 0
                                           << QStringLiteral("Unerwarteter Fehler: Zeitüberschreitung: ") << false;
    QTest::newRow("closed port") << -1 << 200 << QByteArray("OK") << recorded << 0
                                 << QStringLiteral("Fehler beim Pingen der Teamviewer API.") << false;
}

void TstTeamviewerForm::readingFillsTheList()
{
    QFETCH(int, ping);
    QFETCH(int, report);
    QFETCH(QByteArray, reason);
    QFETCH(QByteArray, body);
    QFETCH(int, rows);
    QFETCH(QString, message);
    QFETCH(bool, fatal);

    // -1 drops the server but keeps its port in the address, so the connection is refused. 0
    // silences the server from the first request on. Otherwise the ping answer is queued first,
    // then the report's answer, or silence for the report.
    if (ping == -1) {
        const quint16 port = m_server->port();
        m_server.reset();  // nothing listens there any more
        ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::BaseAddressKey),
                                  QStringLiteral("http://127.0.0.1:%1/").arg(port));
    } else if (ping == 0) {
        m_server->setSilent(true);
    } else {
        m_server->respond(ping, ping == 200 ? "OK" : "Internal Server Error", R"({"token_valid":true})");
        if (report == 0)
            m_server->setSilent(true);  // the ping is answered, the report never
        else
            m_server->respond(report, reason, body);
    }
    // Rows of an earlier reading never survive a new one.
    m_form->grdTeamviewer->setRowCount(3);
    read();

    // btnApply is enabled exactly when the read produced rows.
    QCOMPARE(m_form->grdTeamviewer->rowCount(), rows);
    QCOMPARE(m_form->btnApply->isEnabled(), rows > 0);
    for (int row = 0; row < rows; ++row)
        QVERIFY2(!cell(row, C::ColId).isEmpty(), "no empty row");
    // The column headers stay in place whatever the read ended with.
    QCOMPARE(m_form->grdTeamviewer->horizontalHeaderItem(C::ColEnd)->text(), QStringLiteral("Ende"));
    if (message.isEmpty()) {
        QCOMPARE(m_script.count(), 0);
        return;
    }
    QCOMPARE(m_script.count(), 1);
    QVERIFY2(m_script.last().content.startsWith(message), qPrintable(m_script.last().content));
    QCOMPARE(m_script.last().icon, fatal ? TGUXDialogIcon::Error : TGUXDialogIcon::None);
    // Only a fatal message may carry a heading.
    QVERIFY(fatal || m_script.last().heading.isEmpty());
}

void TstTeamviewerForm::cellsOfTheRecordedReport()
{
    m_server->respond(200, "OK", R"({"token_valid":true})");
    m_server->respondRecorded(200, "OK", QStringLiteral("connections.json"));
    read();

    QCOMPARE(m_form->grdTeamviewer->rowCount(), 2);
    // "Billed" is left out, "billed" is shown with its fee.
    QCOMPARE(cell(0, C::ColState), QStringLiteral("billed"));
    QCOMPARE(cell(0, C::ColFee), QStringLiteral("42,00"));
    QCOMPARE(cell(0, C::ColId), QStringLiteral("r987654321"));
    QCOMPARE(cell(0, C::ColDevice), QStringLiteral("EMPFANG"));
    // The start cell is compared both with DateTimeText of the wall-clock time and with the
    // literal text, which pins the format to day.month.two-digit-year hours:minutes.
    QCOMPARE(cell(0, C::ColStart), C::DateTimeText(TJEXWallClock::fromFields(QDate(2024, 5, 7), QTime(10, 0))));
    QCOMPARE(cell(0, C::ColStart), QStringLiteral("07.05.24 10:00"));
    // Notes are shown as plain text, with the markup left as written.
    QCOMPARE(cell(0, C::ColNotes), QStringLiteral("Drucker eingerichtet <b>neu</b>"));
    QCOMPARE(cell(0, C::ColCustomer), QStringLiteral("Schmidt & Partner"));
    // A number as device id; no end: still active.
    QCOMPARE(cell(1, C::ColId), QStringLiteral("1122334455"));
    QCOMPARE(cell(1, C::ColEnd), QStringLiteral("Sitzung Aktiv"));
    QCOMPARE(cell(1, C::ColFee), QStringLiteral("0,00"));
    QCOMPARE(cell(1, C::ColCustomer), QString());
}

void TstTeamviewerForm::requestOfTheCurrentWeek()
{
    // 8 May 2024 is a Wednesday, so the range runs from that week's Monday to its Sunday.
    QCOMPARE(m_form->dtFrom->date(), QDate(2024, 5, 6));
    QCOMPARE(m_form->dtTo->date(), QDate(2024, 5, 12));
    m_server->respond(200, "OK", R"({"token_valid":true})");
    m_server->respond(200, "OK", R"({"records":[]})");
    read();

    QCOMPARE(m_server->requests().size(), 2);
    // Index 1 is the report, because index 0 is the ping.
    const QByteArray line = m_server->requestLine(1);
    QVERIFY2(line.contains("?username=Anna&from_date=2024-05-06&to_date=2024-05-12 "), line.constData());
    QCOMPARE(m_server->headers("Authorization", 1), QList<QByteArray>{"Bearer tok-123"});
    // A changed range goes back to the current week when the form is active again.
    m_form->dtFrom->setDate(QDate(2024, 1, 1));
    m_form->FormActivate();
    QCOMPARE(m_form->dtFrom->date(), QDate(2024, 5, 6));
}

void TstTeamviewerForm::handBack_data()
{
    // After reading the recorded report, the chosen row is handed back with Apply. An ended
    // session hands back its id, start, end and notes with no question. A running one asks first:
    // Yes hands it back with its end set to the fixed now, while No leaves result 0 and all
    // properties empty.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("tvid");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("answer");  // to the question about a running session; 0: none expected
    QTest::newRow("ended") << 0 << QStringLiteral("r987654321") << TJEXWallClock::fromFields(QDate(2024, 5, 7), QTime(10, 0))
                           << TJEXWallClock::fromFields(QDate(2024, 5, 7), QTime(11, 30))
                           << QStringLiteral("Drucker eingerichtet <b>neu</b>") << 0;
    QTest::newRow("still active, taken with the end now")
        << 1 << QStringLiteral("1122334455") << TJEXWallClock::fromFields(QDate(2024, 5, 8), QTime(14, 0))
        << TJEXWallClock::fromFields(QDate(2024, 5, 8), QTime(14, 0)) << QString() << int(TGUXButtonId::Yes);
    QTest::newRow("still active, left alone") << 1 << QString() << QDateTime() << QDateTime() << QString()
                                              << int(TGUXButtonId::No);
}

void TstTeamviewerForm::handBack()
{
    QFETCH(int, row);
    m_server->respond(200, "OK", R"({"token_valid":true})");
    m_server->respondRecorded(200, "OK", QStringLiteral("connections.json"));
    QFETCH(int, answer);
    read();
    // The read's messages are cleared so only what Apply shows is counted. Strict mode is on only
    // around the apply, and problems() must be empty afterwards.
    m_script.clear();
    m_script.setStrict(true);
    if (answer)
        m_script.answer(answer);
    // The current row decides what Apply hands back; the column is of no consequence.
    m_form->grdTeamviewer->setCurrentCell(row, C::ColName);
    m_form->btnApplyClick();
    m_script.setStrict(false);

    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    QCOMPARE(m_script.count(), answer ? 1 : 0);
    if (answer)
        QVERIFY2(m_script.last().content.contains(QStringLiteral("läuft noch")), qPrintable(m_script.last().content));
    // Declining the question leaves result 0. Every other row ends with ResultOk.
    QCOMPARE(m_form->result(), answer == TGUXButtonId::No ? 0 : TfrmTeamviewer::ResultOk);
    QTEST(m_form->TVID(), "tvid");
    QTEST(m_form->TimeFrom(), "from");
    QTEST(m_form->TimeTo(), "to");
    QTEST(m_form->Comment(), "comment");
}

void TstTeamviewerForm::escapeLeavesThePropertiesAndF12NeedsARow()
{
    // Properties set before opening must come back unchanged after Escape.
    m_form->SetTVID(QStringLiteral("alt"));
    m_form->SetComment(QStringLiteral("alte Notiz"));
    m_form->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(!m_form->btnApply->isEnabled());
    // With no rows, F12 must not hand anything back or close the form.
    QTest::keyClick(m_form.get(), Qt::Key_F12);
    QVERIFY(m_form->isVisible());  // no row: nothing to hand back
    QTest::keyClick(m_form.get(), Qt::Key_Escape);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), TfrmTeamviewer::ResultClose);
    QCOMPARE(m_form->TVID(), QStringLiteral("alt"));
    QCOMPARE(m_form->Comment(), QStringLiteral("alte Notiz"));
    QVERIFY(!m_form->TimeFrom().isValid());
}

void TstTeamviewerForm::abbrechenEndsAWaitingRead()
{
    // Long enough that only "Abbrechen" can end the read within the test.
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::TimeoutKey), 300);
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::DeadlineKey), 300);
    // The server takes the ping and never answers it, so the read can only end by its long time
    // limits or by cancelling.
    m_server->setSilent(true);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    bool clicked = false;
    // The read runs inside the click on btnReadTV, so this timer, started before that click, finds
    // the visible wait dialog by its object name and clicks its cancel button.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QLatin1String("dlgTeamviewerWait") || !window->isVisible())
                continue;
            auto* cancel = window->findChild<QAbstractButton*>(QStringLiteral("btnCancelWait"));
            QVERIFY(cancel && cancel->isVisible());
            QTest::mouseClick(cancel, Qt::LeftButton);
            clicked = true;
            poll.stop();
        }
    });
    poll.start(50);
    QTest::mouseClick(m_form->btnReadTV, Qt::LeftButton);
    // The short time limits are restored for the tests that follow.
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::TimeoutKey), 1);
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::DeadlineKey), 60);

    QVERIFY(clicked);
    // Only the ping was sent: cancelling it stops the read before the report is requested.
    QCOMPARE(m_server->requests().size(), 1);  // the token check, never answered
    QCOMPARE(m_form->grdTeamviewer->rowCount(), 0);
    QCOMPARE(m_script.count(), 0);  // the user stopped it: no error to report
    // Cancelling ends only the read, not the form.
    QVERIFY(m_form->isVisible());
    m_form->hide();
}

QTEST_MAIN(TstTeamviewerForm)
#include "tst_teamviewerform.moc"
