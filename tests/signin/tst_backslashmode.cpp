/*
 * Runs the sign-in clients against a private test server whose global SQL mode includes
 * NO_BACKSLASH_ESCAPES. Each test connects through connectedClients, which fills one client entry
 * from the test database. The first test checks that the session drops that flag but keeps strict
 * mode. The second stores a registry value whose key and data contain backslashes, then measures
 * them with the server's own functions.
 */
#include "TestDatabase.h"
#include "TestServer.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"

#include <QStandardPaths>
#include <QtTest>

// A server whose SQL mode takes backslashes literally (NO_BACKSLASH_ESCAPES):
// the program's sessions keep backslash escapes, so keys such as
// "MAIN\MWST" are found and stored as they are.
class TestBackslashMode : public QObject {
    Q_OBJECT

private:
    // Started once in initTestCase and stopped in cleanupTestCase; the database for this test is
    // created in its folder.
    std::unique_ptr<TestServer> m_server;
    TestDatabase m_db;

    // Builds a fresh client object for each test. qFatal ends the whole run, since no test can go
    // on without a connection.
    std::unique_ptr<TJEXClients> connectedClients()
    {
        auto clients = std::make_unique<TJEXClients>();
        clients->SetConnection(QStringLiteral("tst_backslashmode"));
        clients->SetLocale(QLocale::c());
        clients->SetServerNoticeHook([](TJEXClients::ServerNotice, const QString&) {});
        TJEXClientStructure client;
        client.sName = QStringLiteral("Test");
        client.sServer = m_db.host();
        client.iPort = m_db.port();
        client.sUser = m_db.user();
        client.sPassword = m_db.password();
        client.sDatabase = m_db.databaseName();
        clients->SetActiveClient(client);
        if (!clients->Connect())
            qFatal("%s", qPrintable(clients->LastError()));
        return clients;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The flag is set for the whole server, so a session that keeps backslash escapes must
        // have changed its own mode.
        m_server = std::make_unique<TestServer>(
            QStringList{QStringLiteral("--sql-mode=STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES")});
        m_db = TestDatabase::createOn(m_server->dir(), QStringLiteral("backslashmode"));
    }

    void cleanupTestCase() { m_server.reset(); }

    void sessionKeepsStrictModeWithoutLiteralBackslashes()
    {
        auto clients = connectedClients();
        const QString mode = SqlQuery::scalar(clients->Connection(), QStringLiteral("SELECT @@SESSION.sql_mode")).toString();
        QVERIFY2(mode.contains(QStringLiteral("STRICT_TRANS_TABLES")), qPrintable(mode));
        QVERIFY2(!mode.contains(QStringLiteral("NO_BACKSLASH_ESCAPES")), qPrintable(mode));
        // The server's own default still has it: this is the program's doing.
        const QString global = SqlQuery::scalar(clients->Connection(), QStringLiteral("SELECT @@GLOBAL.sql_mode")).toString();
        QVERIFY(global.contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
    }

    void keysWithBackslashesAreFoundAndStoredAsTheyAre()
    {
        auto clients = connectedClients();
        QCOMPARE(clients->Settings.VatTable, (TVATTable{0, 19, 7, 0}));
        // Each pair in the C++ literal is one backslash, so the key is 32 characters long: 12, 1,
        // 4, 1 and 14.
        const QString key = QStringLiteral("USERSETTINGS\\demo\\ZEITEN_STEMPEL");
        QVERIFY(clients->setRegValue(key, QStringLiteral("PFAD"), QStringLiteral("C:\\Daten\\Tempalo")));
        QCOMPARE(clients->GetRegValue(key, QStringLiteral("PFAD"), QString()), QStringLiteral("C:\\Daten\\Tempalo"));
        // Read back through the server's own functions: one backslash each.
        const QVariant lengths = SqlQuery::scalar(
            clients->Connection(),
            QStringLiteral("SELECT CONCAT(CHAR_LENGTH(MAINKEY), '/', CHAR_LENGTH(VAL_CHAR)) FROM REGISTRY "
                           "WHERE NAME = 'PFAD'"));
        // A doubled or dropped backslash would change the counts; here the server must report
        // 32/16, where 16 is the length of the stored path.
        QCOMPARE(lengths.toString(), QStringLiteral("%1/%2").arg(key.size()).arg(16));
    }
};

QTEST_MAIN(TestBackslashMode)
#include "tst_backslashmode.moc"
