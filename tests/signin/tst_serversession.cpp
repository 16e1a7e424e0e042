#include "LatencyRelay.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "platform/DatabaseErrorTexts.h"
#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXRowStore.h"
#include "signin/TJEXClients.h"

#include <QStandardPaths>
#include <QtTest>

// The program's session on a server set up as older ERP installations often
// are: an SQL mode that is not strict, an init_connect that switches the
// character set of ordinary accounts. The session is strict and speaks utf8mb4
// all the same, and the server's size limit for a statement is kept.
class TstServerSession : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    TestDatabase m_db;

    // Connects as an ordinary account (init_connect does not apply to the
    // server's administrators), as the program does at sign-in.
    std::unique_ptr<TJEXClients> connectedClients(int port = 0)
    {
        auto clients = std::make_unique<TJEXClients>();
        clients->SetConnection(QStringLiteral("tst_serversession"));
        clients->SetLocale(QLocale::c());
        clients->SetServerNoticeHook([](TJEXClients::ServerNotice, const QString&) {});
        TJEXClientStructure client;
        client.sName = QStringLiteral("Test");
        client.sServer = m_db.host();
        client.iPort = port ? port : m_db.port();
        client.sUser = QStringLiteral("clerk");
        client.sPassword = QStringLiteral("clerk");
        client.sDatabase = m_db.databaseName();
        clients->SetActiveClient(client);
        if (!clients->Connect())
            qFatal("%s", qPrintable(clients->LastError()));
        return clients;
    }

    QVariant scalar(TJEXClients& clients, const QString& sql, const QVariantMap& params = {})
    {
        return SqlQuery::scalar(clients.Connection(), sql, params);
    }

    void setServer(bool strict, const QString& initConnect)
    {
        m_db.runSql(QStringLiteral("SET GLOBAL sql_mode = '%1'; SET GLOBAL init_connect = '%2';")
                        .arg(strict ? QStringLiteral("STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION")
                                    : QStringLiteral("NO_ENGINE_SUBSTITUTION"),
                             initConnect));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_server = std::make_unique<TestServer>(QStringList{QStringLiteral("--sql-mode=NO_ENGINE_SUBSTITUTION")});
        m_db = TestDatabase::createOn(m_server->dir(), QStringLiteral("serversession"));
        m_db.runSql(QStringLiteral("CREATE USER 'clerk'@'127.0.0.1' IDENTIFIED BY 'clerk';"
                                   "GRANT ALL ON `%1`.* TO 'clerk'@'127.0.0.1';"
                                   // An older installation: the town column in latin1.
                                   "ALTER TABLE `%1`.ZEITEN_PROJEKT MODIFY KUN_ORT VARCHAR(100) CHARACTER SET latin1 NULL;"
                                   "INSERT INTO `%1`.REGISTRY (MAINKEY, NAME, VAL_CHAR) VALUES ('MAIN', 'LEITWAEHRUNG', 'CHF€');")
                        .arg(m_db.databaseName()));
    }

    void init() { m_db.runSql(QStringLiteral("DELETE FROM `%1`.ZEITEN_PROJEKT;").arg(m_db.databaseName())); }

    void cleanup()
    {
        setServer(false, QString());
        m_db.runSql(QStringLiteral("SET GLOBAL autocommit = 1;"));
        m_db.runSql(QStringLiteral("SET GLOBAL max_allowed_packet = 67108864;"));
    }

    void cleanupTestCase() { m_server.reset(); }

    void valueTheColumnCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("code");
        QTest::newRow("one character too long") << "NAME" << QString(101, QLatin1Char('x')) << 1406;
        QTest::newRow("emoji in a latin1 column") << "KUN_ORT" << QString::fromUtf8("Projekt 🚀 Start") << 1366;
    }

    void valueTheColumnCannotHoldIsRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(int, code);
        auto clients = connectedClients();
        const QString mode = scalar(*clients, QStringLiteral("SELECT @@SESSION.sql_mode")).toString();
        QVERIFY2(mode.contains(QStringLiteral("STRICT_TRANS_TABLES")), qPrintable(mode));
        QVERIFY(mode.contains(QStringLiteral("NO_ENGINE_SUBSTITUTION")));  // the server's other modes stay
        try {
            SqlQuery::execute(clients->Connection(),
                              QStringLiteral("INSERT INTO ZEITEN_PROJEKT (%1) VALUES (:V)").arg(column),
                              {{QStringLiteral("V"), value}});
            QFAIL(qPrintable(QStringLiteral("stored as ") + scalar(*clients, QStringLiteral("SELECT %1 FROM ZEITEN_PROJEKT").arg(column)).toString()));
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.nativeCode(), code);
        }
        QCOMPARE(scalar(*clients, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT")).toInt(), 0);
    }

    // The classic multi-byte injection: with the session in gbk and the
    // driver escaping for utf8mb4, a backslash after 中 ends the string early.
    void characterSetIsPutRightAfterInitConnect()
    {
        setServer(true, QStringLiteral("SET NAMES gbk"));
        auto clients = connectedClients();
        QCOMPARE(scalar(*clients, QStringLiteral("SELECT CONCAT_WS(',', @@character_set_client, "
                                                 "@@character_set_connection, @@character_set_results)"))
                     .toString(),
                 QStringLiteral("utf8mb4,utf8mb4,utf8mb4"));
        // The ERP values read with the checks, before the session was put right.
        QCOMPARE(clients->Settings.AnchorCurrency, QString::fromUtf8("CHF€"));
        const QString search = QString::fromUtf8("中\\'or'1'='1'#");
        SqlQuery::execute(clients->Connection(), QStringLiteral("INSERT INTO ZEITEN_PROJEKT (NAME) VALUES ('anderes')"));
        SqlQuery::execute(clients->Connection(), QStringLiteral("INSERT INTO ZEITEN_PROJEKT (NAME) VALUES (:N)"),
                          {{QStringLiteral("N"), search}});
        QCOMPARE(scalar(*clients, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE LOCATE(:S, NAME) > 0"),
                        {{QStringLiteral("S"), search}})
                     .toInt(),
                 1);
        QCOMPARE(scalar(*clients, QStringLiteral("SELECT NAME FROM ZEITEN_PROJEKT WHERE NAME <> 'anderes'")).toString(),
                 search);
    }

    // Putting the session right costs one round trip, and only where needed.
    void sessionIsPutRightInOneRoundTrip()
    {
        LatencyRelay relay(m_db.port(), std::chrono::microseconds(0));
        const auto roundTripsOfConnect = [&](bool strict, const QString& initConnect) {
            setServer(strict, initConnect);
            relay.resetCounts();
            auto clients = connectedClients(relay.port());
            const int trips = relay.roundTrips();
            const QString mode = scalar(*clients, QStringLiteral("SELECT @@SESSION.sql_mode")).toString();
            const bool putRight = mode.contains(QStringLiteral("STRICT_TRANS_TABLES"))
                                  && scalar(*clients, QStringLiteral("SELECT @@character_set_client")).toString()
                                         == QStringLiteral("utf8mb4")
                                  && scalar(*clients, QStringLiteral("SELECT @@autocommit")).toInt() == 1;
            return putRight ? trips : -1;
        };
        const int asIs = roundTripsOfConnect(true, QString());
        QCOMPARE(roundTripsOfConnect(false, QString()), asIs + 1);
        QCOMPARE(roundTripsOfConnect(true, QStringLiteral("SET NAMES gbk")), asIs + 1);
        QCOMPARE(roundTripsOfConnect(false, QStringLiteral("SET NAMES gbk")), asIs + 1);
        QCOMPARE(roundTripsOfConnect(false, QStringLiteral("SET NAMES gbk; SET autocommit=0")), asIs + 1);
    }

    void sessionCommitsEachStatement_data()
    {
        QTest::addColumn<bool>("serverAutocommit");
        QTest::addColumn<QString>("initConnect");
        QTest::newRow("init_connect switches it off") << true << QStringLiteral("SET autocommit=0");
        QTest::newRow("off by the server's default") << false << QString();
    }

    // Sessions that start without autocommit (the server's default or its
    // init_connect): the program's session commits each statement outside a
    // transaction all the same, so another session sees a write at once and
    // the program sees the writes of others.
    void sessionCommitsEachStatement()
    {
        QFETCH(bool, serverAutocommit);
        QFETCH(QString, initConnect);
        setServer(true, initConnect);
        m_db.runSql(QStringLiteral("SET GLOBAL autocommit = %1;").arg(serverAutocommit ? 1 : 0));
        DbConnectParams plain = m_db.params();
        plain.user = QStringLiteral("clerk");
        plain.password = QStringLiteral("clerk");
        {
            // What the server gives a session of that account.
            const QSqlDatabase raw = DbConnection::openMySql(QStringLiteral("tst_serversession_raw"), plain);
            QCOMPARE(SqlQuery::scalar(raw, QStringLiteral("SELECT @@autocommit")).toInt(), 0);
        }
        DbConnection::remove(QStringLiteral("tst_serversession_raw"));

        auto clients = connectedClients();
        QCOMPARE(scalar(*clients, QStringLiteral("SELECT @@autocommit")).toInt(), 1);
        const QSqlDatabase other = m_db.connect(QStringLiteral("tst_serversession_other"));
        SqlQuery::execute(clients->Connection(), QStringLiteral("INSERT INTO ZEITEN_PROJEKT (NAME) VALUES ('hier')"));
        QCOMPARE(SqlQuery::scalar(other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE NAME='hier'")).toInt(),
                 1);
        SqlQuery::execute(other, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (NAME) VALUES ('dort')"));
        if (!serverAutocommit)
            SqlQuery::execute(other, QStringLiteral("COMMIT"));
        QCOMPARE(scalar(*clients, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE NAME='dort'")).toInt(), 1);
    }

    void statementAtTheServersLimit_data()
    {
        QTest::addColumn<int>("overLimit");  // bytes of the packet beyond the server's limit
        QTest::newRow("one byte below the limit") << -1;
        QTest::newRow("exactly the limit") << 0;
    }

    // The server's limit counts the packet, the statement and its command
    // byte, and it takes only a packet below the limit (one of exactly the
    // limit ends the session): the largest statement it takes is sent, one
    // byte more is refused before sending and the session lives on.
    void statementAtTheServersLimit()
    {
        QFETCH(int, overLimit);
        const int limit = 1048576;
        m_db.runSql(QStringLiteral("SET GLOBAL max_allowed_packet = %1;").arg(limit));
        auto clients = connectedClients();
        const QSqlDatabase db = clients->Connection();
        SqlQuery::execute(db, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (ZP_ID, NAME) VALUES (1, 'p')"));
        const QString head = QStringLiteral("UPDATE ZEITEN_PROJEKT SET BESCHREIBUNG = '");
        const QString tail = QStringLiteral("' WHERE ZP_ID = 1");
        const qsizetype text = limit - 1 + overLimit - head.size() - tail.size();
        const QString statement = head + QString(text, QLatin1Char('x')) + tail;
        QCOMPARE(statement.toUtf8().size() + 1, limit + overLimit);
        const QString stored = QStringLiteral("SELECT LENGTH(BESCHREIBUNG) FROM ZEITEN_PROJEKT WHERE ZP_ID = 1");
        if (overLimit < 0) {
            try {
                SqlQuery::execute(db, statement);
            } catch (const EDatabaseError& e) {
                QFAIL(qPrintable(QStringLiteral("not sent: ") + e.message()));
            }
            QCOMPARE(scalar(*clients, stored).toLongLong(), qint64(text));
            return;
        }
        try {
            SqlQuery::execute(db, statement);
            QFAIL("sent");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.nativeCode(), DatabaseErrorTexts::PacketTooLarge);
        }
        QVERIFY(scalar(*clients, stored).isNull());  // the session answers
    }

    // A statement larger than the server takes would make it drop the
    // session, and every record lock with it: it is refused before sending.
    void statementLargerThanTheServerTakesIsRefused()
    {
        m_db.runSql(QStringLiteral("SET GLOBAL max_allowed_packet = 1048576;"));
        auto clients = connectedClients();
        const QSqlDatabase db = clients->Connection();
        SqlQuery::execute(db, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (ZP_ID, NAME) VALUES (1, 'p')"));
        QCOMPARE(scalar(*clients, QStringLiteral("SELECT GET_LOCK('serversession_lock', 0)")).toInt(), 1);
        const QString update = QStringLiteral("UPDATE ZEITEN_PROJEKT SET BESCHREIBUNG = :B WHERE ZP_ID = 1");

        // What fits is sent.
        SqlQuery::execute(db, update, {{QStringLiteral("B"), QString(1000000, QLatin1Char('f'))}});
        const QString tooLarge(1100000, QLatin1Char('x'));
        try {
            SqlQuery::execute(db, update, {{QStringLiteral("B"), tooLarge}});
            QFAIL("sent");
        } catch (const EDatabaseError& e) {
            QVERIFY2(!e.isConnectionLost(), qPrintable(e.message()));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("max_allowed_packet")));
            const QString shown = e.userText();
            QVERIFY2(shown.contains(QStringLiteral("1,0 MB")) && shown.contains(QStringLiteral("max_allowed_packet")),
                     qPrintable(shown));
        }
        // The data set's way (the driver's own statements) and a read on the row store.
        QSqlQuery raw(db);
        QVERIFY(!raw.exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET BESCHREIBUNG = '%1' WHERE ZP_ID = 1").arg(tooLarge)));
        TJEXRowStore rows;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, (void)rows.load(db, QStringLiteral("SELECT '%1'").arg(tooLarge)));

        // The session lives on, its lock held, the row as it was.
        QCOMPARE(scalar(*clients, QStringLiteral("SELECT IS_USED_LOCK('serversession_lock') = CONNECTION_ID()")).toInt(), 1);
        QCOMPARE(scalar(*clients, QStringLiteral("SELECT LENGTH(BESCHREIBUNG) FROM ZEITEN_PROJEKT")).toInt(), 1000000);
    }
};

QTEST_MAIN(TstServerSession)
#include "tst_serversession.moc"
