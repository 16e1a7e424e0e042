#include "TestDatabase.h"

#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QtTest>
#include <atomic>
#include <thread>

// A number and its log row, a setting and its log row: each is written whole
// or not at all, even when the session dies between the two statements.
class TstWholeWrites : public QObject {
    Q_OBJECT

private:
    TestDatabase m_test;
    QSqlDatabase m_observer;  // a second session: sees only what was committed

    // Kills the program's session from another thread once the session is
    // blocked in a statement matching `pattern` (while the test thread waits in it).
    class SessionKiller {
    public:
        SessionKiller(const TestDatabase& test, qint64 victim, const QString& pattern)
            : m_thread([this, &test, victim, pattern] { run(test, victim, pattern); })
        {
        }
        ~SessionKiller() { join(); }
        void join()
        {
            if (m_thread.joinable())
                m_thread.join();
        }
        bool killed() const { return m_killed; }

    private:
        void run(const TestDatabase& test, qint64 victim, const QString& pattern)
        {
            const QString name = QStringLiteral("killer");
            {
                QSqlDatabase db = test.connect(name);
                QElapsedTimer waited;
                waited.start();
                while (waited.elapsed() < 10000) {
                    const int blocked = SqlQuery::scalar(db,
                                                         QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                                        "WHERE ID = :ID AND INFO LIKE :P"),
                                                         {{QStringLiteral("ID"), victim}, {QStringLiteral("P"), pattern}})
                                            .toInt();
                    if (blocked) {
                        SqlQuery::execute(db, QStringLiteral("KILL %1").arg(victim));
                        m_killed = true;
                        break;
                    }
                    QThread::msleep(20);
                }
            }
            DbConnection::remove(name);
        }

        std::atomic<bool> m_killed{false};
        std::thread m_thread;
    };

    // A client manager on a session of its own (killed sessions are not reused).
    std::unique_ptr<TJEXClients> clientsOn(const QString& connection, qint64& sessionId)
    {
        QSqlDatabase db = m_test.connect(connection);
        sessionId = SqlQuery::scalar(db, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        auto clients = std::make_unique<TJEXClients>();
        clients->SetConnection(connection);
        clients->Settings.ActiveUser = QStringLiteral("demo");
        return clients;
    }

    int count(const QString& sql) { return SqlQuery::scalar(m_observer, sql).toInt(); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_test = TestDatabase::create(QStringLiteral("wholewrites"));
        m_observer = m_test.connect(QStringLiteral("observer"));
    }

    void numberAndLogRowAreOne()
    {
        // Source 3 is logged. The observer holds the log's chain lock, so the
        // draw stops between the counter UPDATE and the NUMMERN_LOG INSERT.
        SqlQuery::execute(m_observer, QStringLiteral("INSERT INTO REGISTRY (MAINKEY,NAME,VAL_CHAR,VAL_INT,VAL_INT2,"
                                                     "VAL_INT3,VAL_TYP) VALUES ('MAIN\\\\NUMBERS','RE','000000',3,41,6,3)"));
        QCOMPARE(SqlQuery::scalar(m_observer, QStringLiteral("SELECT GET_LOCK(CONCAT('NUMMERN_LOG_', DATABASE()), 0)"))
                     .toInt(),
                 1);
        qint64 session = 0;
        auto clients = clientsOn(QStringLiteral("drawer"), session);
        bool lost = false;
        {
            SessionKiller killer(m_test, session, QStringLiteral("%GET_LOCK%NUMMERN_LOG%"));
            try {
                clients->IncrementStringNumberRange(3, QStringLiteral("MAIN\\NUMBERS"), QStringLiteral("RE"), 77);
            } catch (const EDatabaseError& e) {
                lost = e.isConnectionLost();
            }
        }
        SqlQuery::execute(m_observer, QStringLiteral("DO RELEASE_LOCK(CONCAT('NUMMERN_LOG_', DATABASE()))"));
        QVERIFY(lost);
        // The number was not consumed: counter unchanged, no log row.
        QCOMPARE(count(QStringLiteral("SELECT VAL_INT2 FROM REGISTRY WHERE MAINKEY='MAIN\\\\NUMBERS' AND VAL_INT=3")), 41);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM NUMMERN_LOG")), 0);
        clients.reset();
        DbConnection::remove(QStringLiteral("drawer"));

        // A complete draw writes both.
        auto fresh = clientsOn(QStringLiteral("drawer2"), session);
        QCOMPARE(fresh->IncrementStringNumberRange(3, QStringLiteral("MAIN\\NUMBERS"), QStringLiteral("RE"), 77),
                 QStringLiteral("000041"));
        QCOMPARE(count(QStringLiteral("SELECT VAL_INT2 FROM REGISTRY WHERE MAINKEY='MAIN\\\\NUMBERS' AND VAL_INT=3")), 42);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM NUMMERN_LOG WHERE NUMMER='000041'")), 1);
        fresh.reset();
        DbConnection::remove(QStringLiteral("drawer2"));
    }

    void settingAndLogRowAreOne()
    {
        SqlQuery::execute(m_observer, QStringLiteral("INSERT INTO REGISTRY (MAINKEY,NAME,VAL_CHAR,VAL_TYP) "
                                                     "VALUES ('ZEITEN_STEMPEL','FARBE','rot',1)"));
        // The observer holds the setting's row, so the write stops after its
        // log row, at the UPDATE.
        SqlQuery::execute(m_observer, QStringLiteral("START TRANSACTION"));
        SqlQuery::execute(m_observer, QStringLiteral("SELECT * FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' "
                                                     "AND NAME='FARBE' FOR UPDATE"));
        qint64 session = 0;
        auto clients = clientsOn(QStringLiteral("writer"), session);
        bool saved = true;
        bool killed = false;
        {
            SessionKiller killer(m_test, session, QStringLiteral("UPDATE REGISTRY SET VAL_CHAR%"));
            saved = clients->setRegValue(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("FARBE"),
                                         QStringLiteral("blau"), true);
            killer.join();
            killed = killer.killed();
        }
        QVERIFY(killed);
        SqlQuery::execute(m_observer, QStringLiteral("ROLLBACK"));
        QVERIFY(!saved);
        QCOMPARE(SqlQuery::scalar(m_observer, QStringLiteral("SELECT VAL_CHAR FROM REGISTRY WHERE NAME='FARBE'"))
                     .toString(),
                 QStringLiteral("rot"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM REGISTRY_LOG")), 0);
        clients.reset();
        DbConnection::remove(QStringLiteral("writer"));

        // An undisturbed write changes the value and logs the old one.
        auto fresh = clientsOn(QStringLiteral("writer2"), session);
        QVERIFY(fresh->setRegValue(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("FARBE"), QStringLiteral("blau"),
                                   true));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM REGISTRY_LOG WHERE VAL_CHAR='rot' "
                                      "AND INFO='Einstellung verändert'")),
                 1);
        fresh.reset();
        DbConnection::remove(QStringLiteral("writer2"));
    }
};

QTEST_GUILESS_MAIN(TstWholeWrites)
#include "tst_wholewrites.moc"
