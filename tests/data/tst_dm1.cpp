/*
 * Runs the TDM1 data module against a schema-only test database. Two modules with their own
 * connections stand for two program instances, so server-side named locks and counters can be seen
 * from both sessions. Dialogs are not shown but recorded by a scripted presenter installed as the
 * default before any module is made, and tests check how many messages were recorded and their
 * icon, heading and text. init empties the tables the tests fill and the recorded messages so each
 * test starts alike, and tests that write REGISTRY clear it themselves.
 */
#include "TestDatabase.h"

#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXUiContext.h"

#include <QStandardPaths>
#include <QtTest>

class TstDM1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void emptyClientListIsReported();
    void lockNameFollowsErpScheme();
    void locksBetweenTwoSessions();
    void recordIdZeroSendsNothing();
    void lostConnectionIsReportedNotRepaired();
    void endedServerSupportIsToldThroughTheDialogService_data();
    void endedServerSupportIsToldThroughTheDialogService();
    void reportedStepStopsAtTheServersError();
    void serverRefusalIsToldInGermanWithTheField();
    void projectCounter();
    void takingBackACount_data();
    void takingBackACount();
    void updateReceiptArticles_data();
    void updateReceiptArticles();
    void updateReceiptArticlesIsAllOrNothing();
    void smallServices();
    void hourMinuteString_data();
    void hourMinuteString();
    void searchSqlBindsWords();
    void sharedQueriesOpen();

private:
    int exec(const QString& sql) { return SqlQuery::execute(m_db, sql); }
    int scalarInt(const QString& sql) { return SqlQuery::scalar(m_db, sql).toInt(); }

    TestDatabase m_test;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<TDM1> m_other;  // a second program instance: its own session
    QSqlDatabase m_db;
    // Default presenter for every dialog; it records instead of showing, and init clears it.
    TGUXScriptedPresenter m_script;
    TJEXUiContext m_ui;  // the window services that report a step's database error
};

void TstDM1::initTestCase()
{
    // Test mode keeps standard paths away from the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    // Installed before any module exists so that messages raised while connecting are recorded
    // too.
    TGUXDialog::setDefaultPresenter(&m_script);
    m_test = TestDatabase::create(QStringLiteral("dm1"), TestDatabase::SchemaOnly);
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("dm1"));
    m_other = std::make_unique<TDM1>(nullptr, QStringLiteral("dm1_other"));
    m_test.connect(QStringLiteral("dm1"));
    m_test.connect(QStringLiteral("dm1_other"));
    // m_db is the first module's connection, so the helper statements run in its session.
    m_db = m_dm->Connection();
    QVERIFY(m_db.isOpen());
}

void TstDM1::init()
{
    // REGISTRY is left out here; the tests that write it clear it themselves.
    for (const char* table : {"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_PROJEKT", "JOURNALPOS"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    m_script.clear();
}

void TstDM1::cleanupTestCase()
{
    // The test's copy of the handle is dropped before the modules owning the connections are
    // destroyed, and the presenter is unset last.
    m_db = QSqlDatabase();
    m_other.reset();
    m_dm.reset();
    TGUXDialog::setDefaultPresenter(nullptr);
}

void TstDM1::emptyClientListIsReported()
{
    // The fresh schema holds no clients, which is reported both as German text and as a code.
    QCOMPARE(m_dm->Clients->GetClientCount(), 0);
    QCOMPARE(m_dm->Clients->LastError(), QStringLiteral("Keine Mandanten vorhanden!"));
    QCOMPARE(m_dm->Clients->LastErrorCode(), QStringLiteral("NO_CLIENTS"));
}

void TstDM1::lockNameFollowsErpScheme()
{
    QCOMPARE(m_dm->LockName(12010, 15), QStringLiteral("t_dm1_MOD_12010_RECID_15"));
    QCOMPARE(m_dm->LockName(2040, 7), QStringLiteral("t_dm1_MOD_2040_RECID_7"));
}

void TstDM1::locksBetweenTwoSessions()
{
    const int firstSession = SqlQuery::scalar(m_db, "SELECT CONNECTION_ID()").toInt();
    // -1 means no session holds the lock.
    QCOMPARE(m_dm->GetLockSession(12010, 7), -1);
    QVERIFY(!m_dm->IsUsedLock(12010, 7));
    TJEXServerLock mine = m_dm->Lock(12010, 7);
    QVERIFY(mine.isHeld());
    QCOMPARE(mine.name(), m_dm->LockName(12010, 7));
    QVERIFY(!m_other->Lock(12010, 7).isHeld());   // held elsewhere: refused at once
    TJEXServerLock otherModule = m_other->Lock(12020, 7);
    QVERIFY(otherModule.isHeld());                // another module is another lock
    // Either session reads the holder's connection id, here the first session's.
    QCOMPARE(m_other->GetLockSession(12010, 7), firstSession);
    QCOMPARE(m_dm->GetLockSession(12010, 7), firstSession);
    QVERIFY(m_other->IsUsedLock(12010, 7));
    QVERIFY(!m_other->ReleaseLock(12010, 7));     // not the holder
    QVERIFY(mine.release());
    TJEXServerLock theirs = m_other->Lock(12010, 7);
    QVERIFY(theirs.isHeld());
    QVERIFY(!m_dm->ReleaseLock(12030, 99));       // never taken
    QVERIFY(m_other->ReleaseLock(12010, 7));      // by its name, as older code does
    QVERIFY(!theirs.release());                   // so the object has nothing left to free
    QVERIFY(otherModule.release());
    // Both locks are free at the end.
    QCOMPARE(m_dm->GetLockSession(12010, 7), -1);
    QCOMPARE(m_dm->GetLockSession(12020, 7), -1);
}

void TstDM1::recordIdZeroSendsNothing()
{
    // A module whose connection was never opened: any statement would throw.
    TDM1 closed(nullptr, QStringLiteral("dm1_never_opened"));
    // Record ids of 0 and below are turned away before any statement: the lock query on the
    // never-opened connection still has no SQL, while id 5 reaches it and throws.
    QVERIFY(!closed.Lock(12010, 0).isHeld());
    QVERIFY(!closed.Lock(12010, -3).isHeld());
    QVERIFY(closed.qryLock->sql().isEmpty());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, (void)closed.Lock(12010, 5));
}

void TstDM1::lostConnectionIsReportedNotRepaired()
{
    TDM1 victim(nullptr, QStringLiteral("dm1_victim"));
    m_test.connect(QStringLiteral("dm1_victim"));
    TJEXServerLock held = victim.Lock(12010, 42);
    QVERIFY(held.isHeld());
    const int session = SqlQuery::scalar(victim.Connection(), "SELECT CONNECTION_ID()").toInt();
    // KILL runs from the first session and ends the victim's session on the server, so the
    // victim's next statement fails.
    exec(QStringLiteral("KILL %1").arg(session));
    try {
        const TJEXServerLock lost = victim.Lock(12010, 43);
        QFAIL("no error on a lost connection");
    } catch (const EDatabaseError& e) {
        QVERIFY2(e.isConnectionLost(), qPrintable(QString::number(e.nativeCode()) + " " + e.message()));
        TJEXUiContext ui;
        // ShowDatabaseError goes through the default presenter, so the message lands in m_script.
        ui.ShowDatabaseError(e);
    }
    QCOMPARE(m_script.count(), 1);
    QVERIFY(m_script.last().content.startsWith("Die Verbindung zur Datenbank ist unterbrochen."));
    // The user is told what to do, in German only (the server's text went to the log).
    QVERIFY2(m_script.last().content.contains(QString::fromUtf8("Bitte über Datei → Mandant- / Benutzerwechsel neu anmelden.")),
             qPrintable(m_script.last().content));
    QVERIFY2(!m_script.last().content.contains(QLatin1String("connection"), Qt::CaseInsensitive)
                 && !m_script.last().content.contains(QLatin1String("server"), Qt::CaseInsensitive),
             qPrintable(m_script.last().content));
    // Nothing reconnected behind the program's back: the lock went with the session.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, (void)victim.Lock(12010, 42));
    // (The server frees it once the killed thread has wound down.)
    QTRY_COMPARE_WITH_TIMEOUT(m_dm->GetLockSession(12010, 42), -1, 10000);
}

// The notice that a server's support has ended reaches the user as the
// dialog service's message, not as a box of its own.
void TstDM1::endedServerSupportIsToldThroughTheDialogService_data()
{
    QTest::addColumn<QString>("serverVersion");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("opening");
    // A MySQL server is reported as an error, a MariaDB 10.2 server as a warning, and the heading
    // follows the icon.
    QTest::newRow("MySQL") << "8.0.36" << int(TGUXDialogIcon::Error) << "Fehler"
                           << QString::fromUtf8("Die Unterstützung für MySQL ist eingestellt.");
    QTest::newRow("MariaDB 10.2") << "10.2.44-MariaDB-log" << int(TGUXDialogIcon::Warning) << "Warnung"
                                  << QString::fromUtf8("Die Unterstützung für MariaDB Version 10.2.44  ist eingestellt.");
}

void TstDM1::endedServerSupportIsToldThroughTheDialogService()
{
    QFETCH(QString, serverVersion);
    QFETCH(int, icon);
    QFETCH(QString, heading);
    QFETCH(QString, opening);
    {
        TDM1 old(nullptr, QStringLiteral("dm1_old_server"));
        TJEXUiContext ui(old.Clients.get());
        // Attached before Connect so that the notice raised while connecting reaches the dialog
        // service.
        ui.ShowServerNotices(*old.Clients);
        TJEXClientStructure client;
        client.sName = QStringLiteral("Test");
        client.sServer = m_test.host();
        client.iPort = m_test.port();
        client.sUser = m_test.user();
        client.sPassword = m_test.password();
        client.sDatabase = m_test.databaseName();
        old.Clients->SetActiveClient(client);
        // The version source replaces what the server reports, so both rows connect to the same
        // test server while presenting different versions.
        old.Clients->SetServerVersionSource([serverVersion](const QSqlDatabase&) { return serverVersion; });
        QVERIFY(old.Clients->Connect());
        QVERIFY(old.Clients->DBDeprecated());
    }
    // Checked after the block, once the module is gone; exactly one message was recorded.
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(int(m_script.last().icon), icon);
    QCOMPARE(m_script.last().heading, heading);
    QVERIFY2(m_script.last().content.startsWith(opening), qPrintable(m_script.last().content));
    QVERIFY2(m_script.last().content.contains(QLatin1String("JEX-ADMIN")), qPrintable(m_script.last().content));
}

// A step the user started ends at its first database error, which the user
// is told in the server's words; a step without error reports nothing.
void TstDM1::reportedStepStopsAtTheServersError()
{
    bool finished = false;
    // RunReported returns false when the step throws a database error; the lambda stops at the
    // failing statement, so finished stays false.
    QVERIFY(!m_ui.RunReported([&] {
        SqlQuery::execute(m_dm->Connection(), QStringLiteral("UPDATE NO_SUCH_TABLE SET X=1"));
        finished = true;
    }));
    QVERIFY(!finished);
    QCOMPARE(m_script.count(), 1);
    QVERIFY2(m_script.last().content.contains(QLatin1String("NO_SUCH_TABLE")), qPrintable(m_script.last().content));
    // A step without error returns true and adds no message, so the count stays at 1.
    QVERIFY(m_ui.RunReported([&] { finished = true; }));
    QVERIFY(finished);
    QCOMPARE(m_script.count(), 1);
}

// A refusal of the real server reaches the user in German and names the
// field; its own text and code are kept in the log.
void TstDM1::serverRefusalIsToldInGermanWithTheField()
{
    // ignoreMessage hides the server's logged warning with code 1406 and also fails the test if
    // that warning never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("1406.*Data too long for column 'NAME'")));
    QVERIFY(!m_ui.RunReported([&] {
        // 101 characters are more than the NAME column takes, so the server refuses the insert.
        SqlQuery::execute(m_dm->Connection(), QStringLiteral("INSERT INTO ZEITEN_PROJEKT (ZP_ID, NAME) VALUES (7, :NAME)"),
                          {{QStringLiteral("NAME"), QString(101, QLatin1Char('x'))}});
    }));
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Error);
    const QString shown = m_script.last().content;
    QVERIFY2(shown.contains(QString::fromUtf8("„NAME“")) && shown.contains(QLatin1String("zu lang")), qPrintable(shown));
    QVERIFY2(!shown.contains(QLatin1String("Data too long")), qPrintable(shown));
    // The refused insert left no row.
    QCOMPARE(scalarInt("SELECT COUNT(*) FROM ZEITEN_PROJEKT"), 0);
}

void TstDM1::projectCounter()
{
    exec("INSERT INTO ZEITEN_PROJEKT (ZP_ID, NAME, ZAEHLER) VALUES (5, 'p', 0), (6, 'q', 3)");
    m_dm->UpdateProjectCount(5, -1);  // the column never goes below 0
    QCOMPARE(scalarInt("SELECT ZAEHLER FROM ZEITEN_PROJEKT WHERE ZP_ID = 5"), 0);
    QCOMPARE(m_dm->GetProjectCount(5), 0);
    exec("UPDATE ZEITEN_PROJEKT SET ZAEHLER = -1 WHERE ZP_ID = 5");  // written by an older program
    QCOMPARE(m_dm->GetProjectCount(5), 0);
    m_dm->UpdateProjectCount(5, 1);   // -1 counts as 0
    QCOMPARE(scalarInt("SELECT ZAEHLER FROM ZEITEN_PROJEKT WHERE ZP_ID = 5"), 1);
    // A count raised from the other session adds to the same row, giving 2.
    m_other->UpdateProjectCount(5, 1);
    QCOMPARE(m_dm->GetProjectCount(5), 2);
    QCOMPARE(m_dm->GetProjectCount(999), 0);
    // DeleteUserLock sets each project's counter to 0, project 6's 3 included, and notes the reset
    // time in REGISTRY.
    m_dm->DeleteUserLock();
    QCOMPARE(m_dm->GetProjectCount(5), 0);
    QCOMPARE(m_dm->GetProjectCount(6), 0);
    // The reset's time is noted on the server: a count raised before it is
    // not taken back any more, one raised after it is.
    QVERIFY(scalarInt("SELECT ABS(TIMESTAMPDIFF(SECOND, VAL_DATE, UTC_TIMESTAMP())) FROM REGISTRY "
                      "WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME='ZAEHLER_RESET'")
            <= 5);
    m_other->UpdateProjectCount(5, 1);
    const QDateTime serverNow = QDateTime::fromString(
        SqlQuery::scalar(m_db, "SELECT CAST(UTC_TIMESTAMP() AS CHAR)").toString(), "yyyy-MM-dd HH:mm:ss");
    // Server UTC time is read as text and rebuilt as a UTC QDateTime; a count dated 60 s before
    // now predates the reset and is not taken back, one dated 60 s after is.
    m_dm->TakeBackProjectCount(5, QDateTime(serverNow.date(), serverNow.time(), Qt::UTC).addSecs(-60));
    QCOMPARE(m_dm->GetProjectCount(5), 1);
    m_dm->TakeBackProjectCount(5, QDateTime(serverNow.date(), serverNow.time(), Qt::UTC).addSecs(60));
    QCOMPARE(m_dm->GetProjectCount(5), 0);
    exec("DELETE FROM REGISTRY");
}

void TstDM1::takingBackACount_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("resetAt");  // empty: no reset noted
    QTest::addColumn<QString>("countedAt");  // empty: not known (an older program's note)
    QTest::addColumn<int>("expected");
    const QString reset = QStringLiteral("2026-03-01 12:00:00");
    // The rows show the rule: the count drops by one when no reset is noted, or when the count's
    // time is known and later than the reset; otherwise it stays, and it never ends below 0, so a
    // stored -1 becomes 0.
    QTest::newRow("no reset") << 2 << QString() << "2026-03-01 11:00:00" << 1;
    QTest::newRow("no reset, time not known") << 2 << QString() << QString() << 1;
    QTest::newRow("taken back by another already") << 0 << QString() << "2026-03-01 11:00:00" << 0;
    QTest::newRow("left below 0 by an older program") << -1 << QString() << "2026-03-01 11:00:00" << 0;
    QTest::newRow("counted after the reset") << 2 << reset << "2026-03-01 12:00:01" << 1;
    QTest::newRow("cleared by the reset") << 1 << reset << "2026-03-01 11:59:59" << 1;
    QTest::newRow("counted in the reset's second") << 1 << reset << "2026-03-01 12:00:00" << 1;
    QTest::newRow("reset, time not known") << 1 << reset << QString() << 1;
}

// The -1 of a count: never below 0, and none for a count that "Nutzersperre
// löschen" cleared (the count now there is someone else's).
void TstDM1::takingBackACount()
{
    QFETCH(int, stored);
    QFETCH(QString, resetAt);
    QFETCH(QString, countedAt);
    QFETCH(int, expected);
    exec("DELETE FROM REGISTRY");
    exec(QStringLiteral("INSERT INTO ZEITEN_PROJEKT (ZP_ID, NAME, ZAEHLER) VALUES (5, 'p', %1), (6, 'q', 1)")
             .arg(stored));
    if (!resetAt.isEmpty())
        exec(QStringLiteral("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_DATE) VALUES ('ZEITEN_STEMPEL', "
                            "'ZAEHLER_RESET', '%1')")
                 .arg(resetAt));
    // An empty text parses to an invalid date, so an empty countedAt passes a null QDateTime
    // instead.
    const QDateTime at = QDateTime::fromString(countedAt, "yyyy-MM-dd HH:mm:ss");
    m_dm->TakeBackProjectCount(5, countedAt.isEmpty() ? QDateTime() : QDateTime(at.date(), at.time(), Qt::UTC));
    QCOMPARE(scalarInt("SELECT ZAEHLER FROM ZEITEN_PROJEKT WHERE ZP_ID = 5"), expected);
    // Project 6 stays at 1, so only the named project is touched.
    QCOMPARE(scalarInt("SELECT ZAEHLER FROM ZEITEN_PROJEKT WHERE ZP_ID = 6"), 1);
    exec("DELETE FROM REGISTRY");
}

namespace {
void fillReceipt(const QSqlDatabase& db)
{
    // Document 500 has tasks 1 and 2; task 3 belongs to document 600.
    SqlQuery::execute(db, "INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, MA_ID, POS_ID, VORGANG_ID) VALUES "
                          "(1, 9, 1, 11, 500), (2, 9, 1, 12, 500), (3, 9, 1, 13, 600)");
    SqlQuery::execute(db, "INSERT INTO ZEITEN_STEMPEL (ZS_ID, ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ERSTELLT) VALUES "
                          "(101, 9, 1, 1, 11, 'A', NOW(), NOW()), (102, 9, 2, 1, 12, 'A', NOW(), NOW()), "
                          "(103, 9, 3, 1, 13, 'A', NOW(), NOW()), (104, 9, -1, 1, -1, 'P', NOW(), NOW())");
}

// Returns the rows with columns joined by commas and rows joined by spaces, so a whole table
// compares as one string.
QString rows(const QSqlDatabase& db, const QString& sql)
{
    SqlQuery q(db);
    q.exec(sql);
    QStringList out;
    for (; !q.eof(); q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << q.value(i).toString();
        out << cols.join(',');
    }
    return out.join(' ');
}
}  // namespace

void TstDM1::updateReceiptArticles_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tasks");   // ZA_ID,POS_ID,VORGANG_ID
    QTest::addColumn<QString>("stamps");  // ZS_ID,ZA_ID,POS_ID,TYP
    // For document 500, utMove deletes tasks 1 and 2 and turns their stamps 101 and 102 into type
    // P stamps without task or position; task 3 and its stamp, from document 600, are untouched.
    QTest::newRow("utMove") << int(TUpdateType::utMove) << "3,13,600"
                            << "101,-1,-1,P 102,-1,-1,P 103,3,13,A 104,-1,-1,P";
    // utDelete removes tasks 1 and 2 together with their stamps.
    QTest::newRow("utDelete") << int(TUpdateType::utDelete) << "3,13,600" << "103,3,13,A 104,-1,-1,P";
    // utErase keeps tasks and stamps but sets their position, and the tasks' document, to -1.
    QTest::newRow("utErase") << int(TUpdateType::utErase) << "1,-1,-1 2,-1,-1 3,13,600"
                             << "101,1,-1,A 102,2,-1,A 103,3,13,A 104,-1,-1,P";
}

void TstDM1::updateReceiptArticles()
{
    QFETCH(int, mode);
    QFETCH(QString, tasks);
    QFETCH(QString, stamps);
    fillReceipt(m_db);
    m_dm->UpdateReceiptArticles(TUpdateType(mode), 500);
    QCOMPARE(rows(m_db, "SELECT ZA_ID, POS_ID, VORGANG_ID FROM ZEITEN_AUFGABEN ORDER BY ZA_ID"), tasks);
    QCOMPARE(rows(m_db, "SELECT ZS_ID, ZA_ID, POS_ID, TYP FROM ZEITEN_STEMPEL ORDER BY ZS_ID"), stamps);
}

void TstDM1::updateReceiptArticlesIsAllOrNothing()
{
    fillReceipt(m_db);
    // The last statement (deleting the tasks) fails: the stamps must keep their task.
    exec("CREATE TRIGGER T_NO_TASK_DELETE BEFORE DELETE ON ZEITEN_AUFGABEN FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kein Loeschen'");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_dm->UpdateReceiptArticles(TUpdateType::utMove, 500));
    // Dropped before the checks, since init deletes from ZEITEN_AUFGABEN and the trigger would
    // make that fail in every later test.
    exec("DROP TRIGGER T_NO_TASK_DELETE");
    // The stamp updates run before the failing delete are rolled back, and all three tasks remain.
    QCOMPARE(rows(m_db, "SELECT ZS_ID, ZA_ID, POS_ID, TYP FROM ZEITEN_STEMPEL ORDER BY ZS_ID"),
             QStringLiteral("101,1,11,A 102,2,12,A 103,3,13,A 104,-1,-1,P"));
    QCOMPARE(scalarInt("SELECT COUNT(*) FROM ZEITEN_AUFGABEN"), 3);
}

void TstDM1::smallServices()
{
    fillReceipt(m_db);
    QVERIFY(m_dm->TodoExists(12));
    QVERIFY(!m_dm->TodoExists(77));
    exec("UPDATE ZEITEN_AUFGABEN SET DEL_FLAG = 1 WHERE ZA_ID = 2");
    QVERIFY(m_dm->TodoExists(12));  // deleted tasks count too

    // Project 9 has open time while a stamp is neither billed nor deleted; once 101 to 103 are
    // billed and 104 is deleted, none is left.
    QVERIFY(m_dm->IsOpenTime(9));
    exec("UPDATE ZEITEN_STEMPEL SET ABGERECHNET = 1 WHERE ZS_ID IN (101, 102, 103)");
    exec("UPDATE ZEITEN_STEMPEL SET DEL_FLAG = 1 WHERE ZS_ID = 104");
    QVERIFY(!m_dm->IsOpenTime(9));

    exec("INSERT INTO JOURNALPOS (JOURNAL_ID, ARTNUM, BEZEICHNUNG) VALUES (70, 'ZEIT', 'Erste'), (70, 'ZEIT', 'Zweite'), "
         "(70, 'ANDERS', 'Nein'), (71, 'ZEIT', 'Nein')");
    // Descriptions of the rows matching journal and article number, each followed by CRLF; other
    // journals and article numbers are left out, and no match gives an empty string.
    QCOMPARE(m_dm->GetProjectDescription(70, "ZEIT"), QStringLiteral("Erste\r\nZweite\r\n"));
    QCOMPARE(m_dm->GetProjectDescription(72, "ZEIT"), QString());

    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME) VALUES (1, 'a'), (1, 'b'), (2, 'c')");
    // Three projects over two MA_ID values give 2.
    QCOMPARE(m_dm->GetResourceCount(), 2);
}

void TstDM1::hourMinuteString_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "00:00";
    QTest::newRow("61") << 61 << "01:01";
    // Hours are not limited to two digits: 6000 minutes give 100:00.
    QTest::newRow("6000") << 6000 << "100:00";
    QTest::newRow("-90") << -90 << "-01:-30";
    QTest::newRow("59") << 59 << "00:59";
}

void TstDM1::hourMinuteString()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    QCOMPARE(TDM1::GetHourMinuteString(minutes), text);
}

void TstDM1::searchSqlBindsWords()
{
    // Each word is bound once, and both columns' groups reuse SUCH_0 and SUCH_1.
    const TJEXSearchCondition c = TDM1::GetSearchSQL({"NAME1", "NAME2"}, "garten bau", "%", "%");
    QCOMPARE(c.sql, QStringLiteral("(((NAME1 like :SUCH_0) and (NAME1 like :SUCH_1))) or "
                                   "(((NAME2 like :SUCH_0) and (NAME2 like :SUCH_1)))"));
    QCOMPARE(c.params.value("SUCH_0").toString(), QStringLiteral("%garten%"));
    QCOMPARE(c.params.value("SUCH_1").toString(), QStringLiteral("%bau%"));
}

void TstDM1::sharedQueriesOpen()
{
    exec("INSERT INTO MITARBEITER (MA_ID, LOGIN_NAME, ANZEIGE_NAME, USER_PASSWORD) VALUES (3, 'x', 'Xaver', 'abc')");
    m_dm->qryStaff->open();
    // The staff query offers only the id and display name; the password column filled above is not
    // among its fields.
    QCOMPARE(m_dm->qryStaff->fieldNames(), (QStringList{"MA_ID", "ANZEIGE_NAME"}));
    QVERIFY(m_dm->qryStaff->locate("MA_ID", 3));
    QCOMPARE(m_dm->qryStaff->field("ANZEIGE_NAME").asString(), QStringLiteral("Xaver"));
    m_dm->qryCustomerGroups->open();
    QVERIFY(m_dm->qryCustomerGroups->hasField("LANGBEZ"));
    // The newest company row of several is the one read.
    exec("INSERT INTO FIRMA (REC_ID, NAME1) VALUES (7, 'Neue Firma GmbH')");
    m_dm->qryCompany->open();
    // With another company row present the query still yields one row, the newly inserted one.
    QCOMPARE(m_dm->qryCompany->rowCount(), 1);
    QCOMPARE(m_dm->qryCompany->field("NAME1").asString(), QStringLiteral("Neue Firma GmbH"));
    m_dm->qryCompany->close();
    // init does not clear FIRMA, so the added row is removed here.
    exec("DELETE FROM FIRMA WHERE REC_ID = 7");
    m_dm->qryStaff->close();
}

QTEST_MAIN(TstDM1)
#include "tst_dm1.moc"
