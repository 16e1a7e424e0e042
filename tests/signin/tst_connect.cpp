/*
 * Runs the sign-in connect path of TJEXClients against a private MariaDB that TestDatabase creates
 * once for the whole run. Each test builds a fresh client manager through clientsFor, which points
 * the active client at that database and records every server notice in the member lists. The test
 * then calls Connect and inspects LastError, LastErrorCode, IsConnected, DBDeprecated and the
 * loaded Settings. init writes the stored schema version back to 1.43 before every test, and the
 * one test that changes other registry rows restores them itself. Hooks for the server version
 * text and the server state stand in for what the server reports, so unsupported or replicated
 * servers can be simulated.
 */
#include "LatencyRelay.h"
#include "SqlStatementLog.h"
#include "TestDatabase.h"
#include "platform/DbConnection.h"
#include "platform/ProgramSettings.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"

#include <QStandardPaths>
#include <QtTest>

// Connecting to a client's database and the checks after connecting, against
// the private MariaDB.
class TestConnect : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase and shared by every test, so registry rows changed by one test
    // are seen by the next unless they are reset.
    TestDatabase m_db;
    // Counts hook calls over the whole run and is never reset. connectsToSeedDatabase expects
    // zero, which holds because Qt Test runs the slots in declaration order and that test comes
    // before serverKind.
    int m_notices = 0;
    // Unlike the counter, these two lists are cleared at the start of serverKind, so each of its
    // rows sees only its own notices.
    QList<TJEXClients::ServerNotice> m_noticeKinds;
    QStringList m_noticeTexts;

    // A new manager per call means no connection, error or settings carry over between tests. The
    // default password is the one the test server accepts; wrongPasswordReportsServerText passes
    // another.
    std::unique_ptr<TJEXClients> clientsFor(const QString& password = QStringLiteral("tempalo"))
    {
        auto clients = std::make_unique<TJEXClients>();
        clients->SetConnection(QStringLiteral("tst_connect"));
        // The C locale makes version numbers in error texts use '.', which the rows of
        // schemaVersion_data rely on unless they set a locale.
        clients->SetLocale(QLocale::c());
        // The lambda captures this; that is sound because every manager is a local of a test
        // method and dies before the test object.
        clients->SetServerNoticeHook([this](TJEXClients::ServerNotice kind, const QString& text) {
            ++m_notices;
            m_noticeKinds << kind;
            m_noticeTexts << text;
        });
        TJEXClientStructure client;
        client.sName = QStringLiteral("Test");
        client.sServer = m_db.host();
        client.iPort = m_db.port();
        client.sUser = m_db.user();
        client.sPassword = password;
        client.sDatabase = m_db.databaseName();
        clients->SetActiveClient(client);
        return clients;
    }

    // Deleting before inserting leaves exactly one DB_VERSION row, whether there was none, one or
    // several before.
    void setSchemaVersion(const QString& text)
    {
        m_db.runSql(QStringLiteral("DELETE FROM `%1`.REGISTRY WHERE MAINKEY='MAIN' AND NAME='DB_VERSION';"
                                   "INSERT INTO `%1`.REGISTRY (MAINKEY,NAME,VAL_CHAR,VAL_TYP) VALUES ('MAIN','DB_VERSION','%2',1);")
                        .arg(m_db.databaseName(), text));
    }

private slots:
    void initTestCase()
    {
        // Standard-path lookups made during the run go to Qt's test locations instead of the
        // user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        m_db = TestDatabase::create(QStringLiteral("connect"));
    }

    // Runs before every test and every data row, so a version set by one row or test never reaches
    // the next.
    void init() { setSchemaVersion(QStringLiteral("1.43")); }

    // Shows the seed database's ERP settings. No TMP_DIR row exists there, so the temp directory
    // falls back to the install path plus "TMP/", and with no notice fired the counter is still
    // zero.
    void connectsToSeedDatabase()
    {
        auto clients = clientsFor();
        QVERIFY2(clients->Connect(), qPrintable(clients->LastError()));
        QVERIFY(clients->IsConnected());
        QCOMPARE(clients->LastError(), QString());
        QCOMPARE(clients->LastErrorCode(), QString());
        QVERIFY(!clients->DBDeprecated());
        QCOMPARE(m_notices, 0);
        QCOMPARE(clients->Settings.DBVersion, QStringLiteral("1.43"));
        QCOMPARE(clients->Settings.VatTable, (TVATTable{0, 19, 7, 0}));
        QCOMPARE(clients->Settings.AnchorCurrency, QStringLiteral("€"));
        QCOMPARE(clients->Settings.GrossRounding, 0);
        QCOMPARE(clients->Settings.MainDirectory, clients->InstallPath());
        QCOMPARE(clients->Settings.TempDirectory, clients->InstallPath() + QStringLiteral("TMP/"));
    }

    void erpSettingsFromRowsAndDefaults()
    {
        m_db.runSql(QStringLiteral("USE `%1`;"
                                   "UPDATE REGISTRY SET VAL_DOUBLE=16 WHERE MAINKEY='MAIN\\\\MWST' AND NAME='1';"
                                   "DELETE FROM REGISTRY WHERE MAINKEY='MAIN\\\\MWST' AND NAME IN ('2','3');"
                                   "INSERT INTO REGISTRY (MAINKEY,NAME,VAL_CHAR) VALUES ('MAIN','LEITWAEHRUNG','CHF');"
                                   "INSERT INTO REGISTRY (MAINKEY,NAME,VAL_INT) VALUES ('MAIN\\\\BELEGE','BRUTTO_RUNDUNG_WERT',5);"
                                   "INSERT INTO REGISTRY (MAINKEY,NAME,VAL_CHAR) VALUES ('MAIN\\\\PFADE','TMP_DIR','/srv/tmp/');")
                        .arg(m_db.databaseName()));
        // Rate 1 changes from 19 to 16 because its row was updated. Currency, gross rounding and
        // temp directory all come from the rows just inserted.
        auto clients = clientsFor();
        QVERIFY2(clients->Connect(), qPrintable(clients->LastError()));
        QCOMPARE(clients->Settings.VatTable, (TVATTable{0, 16, 7, 0}));
        QCOMPARE(clients->Settings.AnchorCurrency, QStringLiteral("CHF"));
        QCOMPARE(clients->Settings.GrossRounding, 5);
        QCOMPARE(clients->Settings.TempDirectory, QStringLiteral("/srv/tmp/"));
        // Puts the seed rows back, because init resets only DB_VERSION and later tests expect {0,
        // 19, 7, 0}, the default currency and the default temp directory.
        m_db.runSql(QStringLiteral("USE `%1`;"
                                   "UPDATE REGISTRY SET VAL_DOUBLE=19 WHERE MAINKEY='MAIN\\\\MWST' AND NAME='1';"
                                   "INSERT INTO REGISTRY (MAINKEY,NAME,VAL_DOUBLE) VALUES ('MAIN\\\\MWST','2',7),('MAIN\\\\MWST','3',0);"
                                   "DELETE FROM REGISTRY WHERE NAME IN ('LEITWAEHRUNG','BRUTTO_RUNDUNG_WERT','TMP_DIR');")
                        .arg(m_db.databaseName()));
    }

    // A refused log-in passes the server's own text through with no error code and leaves the
    // manager disconnected. A failed schema check, by contrast, stays connected.
    void wrongPasswordReportsServerText()
    {
        auto clients = clientsFor(QStringLiteral("falsch"));
        QVERIFY(!clients->Connect());
        QVERIFY2(clients->LastError().contains(QStringLiteral("Access denied")), qPrintable(clients->LastError()));
        QCOMPARE(clients->LastErrorCode(), QString());
        QVERIFY(!clients->IsConnected());
    }

    // Only 1.43 is accepted, and the comparison is numeric: 1.430 equals 1.43, and 1.5 counts as
    // newer than 1.43 even though 5 is less than 43. Text with '.' parses under both locales. The
    // locale changes only how the number is printed in the message, so 1.44 appears as "1,44"
    // under de_DE. Text that isn't a finite number, including empty, nan and inf, fails with an
    // empty error code, while version mismatches carry the TO_HIGH or TO_LOW code.
    void schemaVersion_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("code");

        QTest::newRow("1.43 C") << "1.43" << "C" << true << "" << "";
        QTest::newRow("1.43 German") << "1.43" << "de_DE" << true << "" << "";
        QTest::newRow("1.430") << "1.430" << "de_DE" << true << "" << "";
        QTest::newRow("1.44 C") << "1.44" << "C" << false << "Datenbankversion 1.44 zu neu" << "DATABASE_VERSION_TO_HIGH";
        QTest::newRow("1.44 German") << "1.44" << "de_DE" << false << "Datenbankversion 1,44 zu neu"
                                     << "DATABASE_VERSION_TO_HIGH";
        QTest::newRow("1.5") << "1.5" << "C" << false << "Datenbankversion 1.5 zu neu" << "DATABASE_VERSION_TO_HIGH";
        QTest::newRow("1.42") << "1.42" << "C" << false << "Datenbankversion 1.42 zu alt" << "DATABASE_VERSION_TO_LOW";
        QTest::newRow("1,43 under C is no number")
            << "1,43" << "C" << false << "'1,43' ist kein gültiger Gleitkommawert" << "";
        QTest::newRow("empty") << "" << "C" << false << "'' ist kein gültiger Gleitkommawert" << "";
        QTest::newRow("nan") << "nan" << "C" << false << "'nan' ist kein gültiger Gleitkommawert" << "";
        QTest::newRow("NaN German") << "NaN" << "de_DE" << false << "'NaN' ist kein gültiger Gleitkommawert" << "";
        QTest::newRow("inf") << "inf" << "C" << false << "'inf' ist kein gültiger Gleitkommawert" << "";
    }

    void schemaVersion()
    {
        QFETCH(QString, stored);
        QFETCH(QString, locale);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(QString, code);
        setSchemaVersion(stored);
        auto clients = clientsFor();
        // This replaces the C locale set by clientsFor, and with it the decimal separator the
        // error text is formatted with.
        clients->SetLocale(QLocale(locale));
        QCOMPARE(clients->Connect(), ok);
        QCOMPARE(clients->LastError(), error);
        QCOMPARE(clients->LastErrorCode(), code);
        if (!ok) {
            // The connection stays open after a failed check; no ERP settings are loaded.
            QVERIFY(clients->IsConnected());
            // An all-zero VAT table shows that no ERP settings were read after the failed check.
            QCOMPARE(clients->Settings.VatTable, (TVATTable{0, 0, 0, 0}));
        }
    }

    // With no version row at all, the version reads as 0, is printed with two decimals ("0.00"),
    // and is treated like any version that is too old.
    void missingSchemaVersionRowIsTooOld()
    {
        m_db.runSql(QStringLiteral("DELETE FROM `%1`.REGISTRY WHERE MAINKEY='MAIN' AND NAME='DB_VERSION';")
                        .arg(m_db.databaseName()));
        auto clients = clientsFor();
        QVERIFY(!clients->Connect());
        QCOMPARE(clients->LastError(), QStringLiteral("Datenbankversion 0.00 zu alt"));
        QCOMPARE(clients->LastErrorCode(), QStringLiteral("DATABASE_VERSION_TO_LOW"));
    }

    // Switching off the schema comparison still loads the stored text into Settings.DBVersion
    // unchanged, so 1.5 connects.
    void schemaVersionNotComparedWhenSwitchedOff()
    {
        setSchemaVersion(QStringLiteral("1.5"));
        auto clients = clientsFor();
        clients->SetLocale(QLocale(QStringLiteral("de_DE")));
        clients->SetCheckJEXDBVersion(false);
        QVERIFY2(clients->Connect(), qPrintable(clients->LastError()));
        QCOMPARE(clients->Settings.DBVersion, QStringLiteral("1.5"));
    }

    void missingTablesAreListedInListOrder()
    {
        // Uses its own seeded database, so dropping tables never disturbs the shared m_db.
        TestDatabase db = TestDatabase::create(QStringLiteral("connect_tables"), TestDatabase::Seeded);
        // Drops three required tables, then recreates one of them in lower case, to show the name
        // check ignores case.
        db.runSql(QStringLiteral("USE `%1`; DROP TABLE LAND; DROP TABLE ADRESSEN_LOG; DROP TABLE ZUSATZDATEN;"
                                 "CREATE TABLE land (ID INT);")
                      .arg(db.databaseName()));
        auto clients = clientsFor();
        TJEXClientStructure client = clients->ActiveClient();
        client.sDatabase = db.databaseName();
        clients->SetActiveClient(client);
        clients->SetCheckJEXDBVersion(false);  // the table check runs regardless
        // The missing names follow the code's own table order, are joined by ", " and come after
        // the fixed "\n\r\n\r" separator. The empty currency shows that no ERP settings were
        // loaded.
        QVERIFY(!clients->Connect());
        // "land" in lower case counts as LAND.
        QCOMPARE(clients->LastError(), QStringLiteral("Folgende Tabellen fehlen\n\r\n\rADRESSEN_LOG, ZUSATZDATEN"));
        QCOMPARE(clients->LastErrorCode(), QString());
        QCOMPARE(clients->Settings.AnchorCurrency, QString());
    }

    // The server's own version text decides; the checks that follow run only
    // on a supported server.
    void serverKind_data()
    {
        // Each row injects a server version text through SetServerVersionSource instead of asking
        // the server.
        QTest::addColumn<QString>("fullVersion");
        QTest::addColumn<bool>("checkDBVersion");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("deprecated");
        QTest::addColumn<int>("noticeKind");  // -1 none
        QTest::addColumn<QString>("text");    // notice text, or LastError when not connected

        // Both ended-support notices end with this same paragraph after a blank line.
        const QString hint = QStringLiteral(
            "Datensicherungen lassen sich über das Programm JEX-ADMIN durchführen, um auf eine neuere "
            "Datenbankversion zu wechseln.");
        // A version text without "MariaDB" counts as MySQL. Such a server still connects but is
        // marked deprecated and gets a MySqlEnded notice.
        QTest::newRow("MySQL") << "8.0.36" << true << true << true << int(TJEXClients::ServerNotice::MySqlEnded)
                               << QStringLiteral("Die Unterstützung für MySQL ist eingestellt. \r\n"
                                                 "Wechseln Sie auf MariaDB in Version 10.3.x oder höher.\r\n\r\n")
                + hint;
        // MariaDB below 10.3 connects as deprecated. The notice repeats the version number taken
        // from the text, without the "-MariaDB-log" suffix.
        QTest::newRow("MariaDB 10.2.44") << "10.2.44-MariaDB-log" << true << true << true
                                         << int(TJEXClients::ServerNotice::MariaDbEnded)
                                         << QStringLiteral("Die Unterstützung für MariaDB Version 10.2.44  ist "
                                                           "eingestellt. \r\nBitte wechseln Sie auf MariaDB in "
                                                           "Version 10.3.x oder höher.\r\n\r\n")
                + hint;
        // A MariaDB newer than the supported range is refused outright, with no notice, and the
        // text goes to LastError. With SetCheckDBVersion(false) the same server connects normally.
        QTest::newRow("MariaDB 12.0.0 refused")
            << "12.0.0-MariaDB" << true << false << false << -1
            << QStringLiteral("Der angewählte Server: 12.0.0 wird von Orbeka nicht unterstützt !");
        QTest::newRow("MariaDB 12.0.0 without server check") << "12.0.0-MariaDB" << false << true << false << -1 << "";
        // 10.3.0, the lowest supported version, connects without being deprecated or raising a
        // notice.
        QTest::newRow("MariaDB 10.3.0") << "10.3.0-MariaDB" << true << true << false << -1 << "";
    }

    void serverKind()
    {
        QFETCH(QString, fullVersion);
        QFETCH(bool, checkDBVersion);
        QFETCH(bool, connected);
        QFETCH(bool, deprecated);
        QFETCH(int, noticeKind);
        QFETCH(QString, text);
        // The counter m_notices is left alone here; only the lists are compared.
        m_noticeKinds.clear();
        m_noticeTexts.clear();
        auto clients = clientsFor();
        clients->SetCheckDBVersion(checkDBVersion);
        // The lambda copies fullVersion, so it stays valid after this function's locals change.
        clients->SetServerVersionSource([fullVersion](const QSqlDatabase&) { return fullVersion; });

        QCOMPARE(clients->Connect(), connected);
        QCOMPARE(clients->DBDeprecated(), deprecated);
        QCOMPARE(clients->LastErrorCode(), QString());
        if (noticeKind < 0) {
            QVERIFY(m_noticeKinds.isEmpty());
        } else {
            QCOMPARE(m_noticeKinds, (QList<TJEXClients::ServerNotice>{TJEXClients::ServerNotice(noticeKind)}));
            QCOMPARE(m_noticeTexts.value(0), text);
        }
        // A refused server's text is found in LastError; for a server that connects, LastError
        // stays empty even when a notice was sent.
        if (!connected)
            QCOMPARE(clients->LastError(), text);
        else
            QCOMPARE(clients->LastError(), QString());
        // A deprecated or refused server gets no schema check and no ERP settings.
        const bool checked = connected && !deprecated;
        // The schema version and ERP settings are read only when the server connected and isn't
        // deprecated; otherwise both stay at their empty and zero values.
        QCOMPARE(clients->Settings.DBVersion, checked ? QStringLiteral("1.43") : QString());
        QCOMPARE(clients->Settings.VatTable, checked ? (TVATTable{0, 19, 7, 0}) : (TVATTable{0, 0, 0, 0}));

        // The next connection classifies afresh.
        clients->SetServerVersionSource({});
        // An empty source makes Connect ask the real server again, and the result is not
        // deprecated. This shows the last classification isn't kept between connections.
        QVERIFY2(clients->Connect(), qPrintable(clients->LastError()));
        QVERIFY(!clients->DBDeprecated());
    }

    // The SSL flag asks for an encrypted session; the private test server
    // offers one with a certificate of a CA made at its start.
    void sslFlagAsksForEncryption()
    {
        // Fails with a clear message when the test server was started without certificates,
        // instead of a confusing connect failure.
        QVERIFY2(QFile::exists(m_db.tlsFile(QStringLiteral("ca.pem"))), "the test server has no TLS (openssl missing?)");
        auto clients = clientsFor();
        TJEXClientStructure client = clients->ActiveClient();
        client.UseSSL = true;
        clients->SetActiveClient(client);
        QVERIFY2(clients->Connect(), qPrintable(clients->LastError()));
        // The session's SSL_CIPHER status is empty on an unencrypted session, so a non-empty value
        // proves the link is encrypted.
        QVERIFY(!SqlQuery::scalar(clients->Connection(),
                                  QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                                                 "WHERE VARIABLE_NAME = 'SSL_CIPHER'"))
                     .toString()
                     .isEmpty());
    }

    // With the CA setting, a certificate the CA did not sign is refused.
    void caSettingChecksTheServerCertificate_data()
    {
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<bool>("connects");
        // Only the CA that signed the server's certificate lets the connection through; an
        // unrelated CA and a file that doesn't exist are both refused.
        QTest::newRow("the server's CA") << QStringLiteral("ca.pem") << true;
        QTest::newRow("another CA") << QStringLiteral("other-ca.pem") << false;
        QTest::newRow("missing file") << QStringLiteral("missing.pem") << false;
    }

    void caSettingChecksTheServerCertificate()
    {
        QFETCH(QString, caFile);
        QFETCH(bool, connects);
        // Connect reads the CA file from the program settings, so the path has to be set before
        // the manager connects.
        ProgramSettings::setValue(QStringLiteral("Database/SslCaFile"), m_db.tlsFile(caFile));
        auto clients = clientsFor();
        TJEXClientStructure client = clients->ActiveClient();
        client.UseSSL = true;
        clients->SetActiveClient(client);
        const bool connected = clients->Connect();
        // Cleared before any comparison, because a failing QCOMPARE returns at once and would
        // otherwise leave the CA setting in force for the following tests.
        ProgramSettings::setValue(QStringLiteral("Database/SslCaFile"), QString());
        QCOMPARE(connected, connects);
        if (!connects) {
            // The wording of the error comes from the client library and varies, so either "TLS"
            // or "SSL" in the text is accepted.
            QVERIFY2(clients->LastError().contains(QStringLiteral("TLS")) || clients->LastError().contains(QStringLiteral("SSL")),
                     qPrintable(clients->LastError()));
            QVERIFY(!clients->IsConnected());
        }
    }

    // The version the connection learnt at log-in is the one the server
    // reports itself, product name included.
    void connectionKnowsTheServerVersion()
    {
        auto clients = clientsFor();
        QVERIFY2(clients->Connect(), qPrintable(clients->LastError()));
        // Compares the version text stored at log-in with what the server returns when asked
        // directly.
        const QString asked = SqlQuery::scalar(clients->Connection(), QStringLiteral("SELECT VERSION()")).toString();
        QCOMPARE(DbConnection::serverVersion(clients->Connection()), asked);
        QVERIFY(asked.contains(QStringLiteral("MariaDB")));
    }

    // Connecting costs the client library's own exchanges and one statement
    // for every check: nothing is asked twice over a slow line.
    void checksAfterConnectingTakeOneStatement()
    {
        // The relay forwards to the real server with no added delay, only counting round trips, so
        // the count doesn't depend on timing.
        LatencyRelay relay(m_db.port(), std::chrono::microseconds(0));
        auto clients = clientsFor();
        TJEXClientStructure client = clients->ActiveClient();
        client.iPort = relay.port();
        clients->SetActiveClient(client);
        int statements = 0;
        bool connected = false;
        // Counts only the statements the manager sends itself; the driver's own exchanges during
        // log-in don't show up in this count.
        statements = SqlStatementLog::countDuring([&] { connected = clients->Connect(); });
        QVERIFY2(connected, qPrintable(clients->LastError()));
        QCOMPARE(statements, 1);
        // TCP and log-in, the driver's character set, database and prepare
        // probe, and the one statement of the checks.
        QVERIFY2(relay.roundTrips() <= 6, qPrintable(QString::number(relay.roundTrips())));
        // The single statement still delivers the schema version and the VAT table.
        QCOMPARE(clients->Settings.DBVersion, QStringLiteral("1.43"));
        QCOMPARE(clients->Settings.VatTable, (TVATTable{0, 19, 7, 0}));
    }

    // Galera refuses GET_LOCK and RELEASE_LOCK: a server whose sessions it
    // replicates is refused at once, before any record lock could fail. The
    // test server runs without Galera; the reader is given its real answer
    // with the replication flag switched on.
    void galeraReplicationRefusesTheSignIn()
    {
        auto clients = clientsFor();
        QVERIFY2(clients->Connect(), qPrintable(clients->LastError()));
        // The real reader on the test server reports no Galera replication, and its table list
        // includes SATZSPERRE.
        QVERIFY(!TJEXClients::ReadServerState(clients->Connection()).galeraReplication);
        QVERIFY(TJEXClients::ReadServerState(clients->Connection()).tables.contains(QStringLiteral("SATZSPERRE")));

        auto galera = clientsFor();
        // Wraps the real reader and changes only the replication flag, so every other value still
        // comes from the server.
        galera->SetServerStateReader([](const QSqlDatabase& connection) {
            TJEXClients::ServerState state = TJEXClients::ReadServerState(connection);
            state.galeraReplication = true;
            return state;
        });
        // Refused before any later check, with no error code and, as the empty currency shows, no
        // ERP settings loaded.
        QVERIFY(!galera->Connect());
        QCOMPARE(galera->LastError(),
                 QStringLiteral("Der Datenbankserver gehört zu einem Galera-Cluster, der die Sitzungen repliziert "
                                "(wsrep_on = ON). Dort verweigert der Server die Datensatzsperren, die Tempalo für "
                                "jede Bearbeitung braucht.\n\nVerbinden Sie Tempalo mit einem einzelnen "
                                "Datenbankserver oder mit dem Primärserver des Clusters, ohne Galera-Replikation der "
                                "Sperren."));
        QCOMPARE(galera->LastErrorCode(), QString());
        // No ERP settings of a refused server.
        QCOMPARE(galera->Settings.AnchorCurrency, QString());
    }

    // A failed schema check leaves a session open. The next Connect has to close that session
    // before it opens a new one.
    void nextConnectClosesTheOldConnectionFirst()
    {
        setSchemaVersion(QStringLiteral("1.42"));
        auto clients = clientsFor();
        QVERIFY(!clients->Connect());
        QVERIFY(clients->IsConnected());
        // The session id of the first connection, taken while it is still open after the failed
        // check.
        const qint64 firstSession =
            SqlQuery::scalar(clients->Connection(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        setSchemaVersion(QStringLiteral("1.43"));
        QVERIFY2(clients->Connect(), qPrintable(clients->LastError()));
        QCOMPARE(clients->LastError(), QString());
        const qint64 secondSession =
            SqlQuery::scalar(clients->Connection(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        // A different id shows a new session was opened instead of the old one being reused.
        QVERIFY(secondSession != firstSession);
        // The first session's id is passed as the bound :ID parameter. A count of 0 in the process
        // list shows the server no longer has that session.
        const QVariant old = SqlQuery::scalar(
            clients->Connection(),
            QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :ID"),
            {{QStringLiteral("ID"), firstSession}});
        QCOMPARE(old.toInt(), 0);
    }
};

// Creates the application object and runs the private slots in declaration order, with init before
// each test and data row.
QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
