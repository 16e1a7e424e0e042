/*
 * Drives TJEXTransaction against a real test database through two sessions: m_db writes as the
 * program, and m_other reads as a separate user, so committed() shows only rows the server has
 * committed. init and cleanup both require depth(m_db) to be 0, so a guard left open makes that
 * test fail instead of spilling into the next one. The cases cover nested guards joining one
 * transaction, a rollback at any level undoing all of it, exceptions, a killed session and a
 * closed connection. They also cover the afterEnd and afterCommit step queues: when those steps
 * run, and in what order.
 */
#include "TestDatabase.h"

#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXTransaction.h"

#include <QtTest>

// The one transaction guard: nested guards join, any rollback undoes all,
// an exception or a lost session leaves nothing half written.
class TstTransaction : public QObject {
    Q_OBJECT

private:
    // Owns the created database; each connection below comes from m_test.connect under its own
    // name.
    TestDatabase m_test;
    QSqlDatabase m_db;      // the program's connection
    QSqlDatabase m_other;   // a second user looking at the server

    // Inside a guard on the same connection the row stays uncommitted, so only committed() decides
    // whether a test sees it as stored.
    void write(const QSqlDatabase& db, int value)
    {
        SqlQuery::execute(db, QStringLiteral("INSERT INTO TX_ITEM (V) VALUES (:V)"), {{QStringLiteral("V"), value}});
    }
    // What another session sees: only committed rows.
    QString committed()
    {
        // GROUP_CONCAT gives NULL on an empty table and IFNULL turns that into '', so "nothing
        // committed" equals an empty QString; rows come sorted, so values 3, 1, 2 read as "1,2,3".
        return SqlQuery::scalar(m_other, QStringLiteral("SELECT IFNULL(GROUP_CONCAT(V ORDER BY V), '') FROM TX_ITEM"))
            .toString();
    }

private slots:
    void initTestCase()
    {
        m_test = TestDatabase::create(QStringLiteral("transaction"), TestDatabase::SchemaOnly);
        m_db = m_test.connect(QStringLiteral("program"));
        m_other = m_test.connect(QStringLiteral("other"));
        // The table must use a transactional engine; otherwise rows would stay after a rollback
        // and every "nothing committed" check would fail.
        SqlQuery::execute(m_db, QStringLiteral("CREATE TABLE TX_ITEM (V INT NOT NULL) ENGINE=InnoDB"));
    }

    void init()
    {
        // The delete runs through m_other, outside any guard on m_db, so it autocommits and each
        // test starts with an empty table.
        SqlQuery::execute(m_other, QStringLiteral("DELETE FROM TX_ITEM"));
        // depth counts the guards open on one connection; 0 means no transaction was left over.
        QCOMPARE(TJEXTransaction::depth(m_db), 0);
    }

    // Checked again after the test, so guards ended by an exception or a failed commit must also
    // have unwound to 0.
    void cleanup() { QCOMPARE(TJEXTransaction::depth(m_db), 0); }

    void nestedGuards_data()
    {
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<bool>("outerThrows");
        QTest::addColumn<QString>("stored");
        // Only when both levels commit do all three rows, written at depths 1, 2 and 1, reach the
        // table.
        QTest::newRow("both commit") << true << true << false << "1,2,3";
        // The inner guard leaves scope without committing, which dooms the whole transaction: the
        // outer commit rolls back rows 1 to 3 and throws.
        QTest::newRow("inner rolls back: outer commit undoes all and reports") << false << true << true << "";
        // An inner commit only closes its own level; the outer guard then ends without commit, and
        // rows 1 to 3 are all rolled back.
        QTest::newRow("outer rolls back what the inner committed") << true << false << false << "";
        QTest::newRow("both roll back") << false << false << false << "";
    }

    void nestedGuards()
    {
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerCommits);
        QFETCH(bool, outerThrows);
        QFETCH(QString, stored);
        // Stays false in rows where the outer guard never calls commit.
        bool threw = false;
        {
            // The first guard on m_db begins the server transaction and takes depth from 0 to 1.
            TJEXTransaction outer(m_db);
            QVERIFY(outer.isOutermost());
            write(m_db, 1);
            {
                // A second guard on the same connection joins the open transaction instead of
                // beginning one, so depth goes to 2.
                TJEXTransaction inner(m_db);
                QVERIFY(!inner.isOutermost());
                QCOMPARE(TJEXTransaction::depth(m_db), 2);
                write(m_db, 2);
                // Joined, not begun anew: the first row is not committed by the inner guard.
                QCOMPARE(committed(), QString());
                // Without commit, the inner guard's destructor ends its level as a rollback, which
                // the second and fourth rows depend on.
                if (innerCommits)
                    inner.commit();
            }
            // However the inner guard ended, its level is gone and the outer one still owns the
            // open transaction that row 3 joins.
            QCOMPARE(TJEXTransaction::depth(m_db), 1);
            write(m_db, 3);
            QCOMPARE(committed(), QString());
            if (outerCommits) {
                try {
                    // In the inner-rollback row this throws; the outer guard must still unwind to
                    // depth 0 when it leaves scope.
                    outer.commit();
                } catch (const EDatabaseError&) {
                    threw = true;
                }
            }
        }
        QCOMPARE(threw, outerThrows);
        QCOMPARE(committed(), stored);
    }

    void exceptionInsideRollsBackEverything()
    {
        try {
            // Both guards live in the try block, so when the NOT NULL insert throws they are
            // destroyed during unwinding, inner first, and together must roll back rows 1 and 2.
            TJEXTransaction outer(m_db);
            write(m_db, 1);
            TJEXTransaction inner(m_db);
            write(m_db, 2);
            SqlQuery::execute(m_db, QStringLiteral("INSERT INTO TX_ITEM (V) VALUES (NULL)"));  // fails: NOT NULL
            inner.commit();
            outer.commit();
            // Reached only if the NULL insert did not fail.
            QFAIL("the failing statement did not throw");
        } catch (const EDatabaseError&) {
        }
        QCOMPARE(committed(), QString());
        // The connection is usable and back in autocommit.
        write(m_db, 7);
        QCOMPARE(committed(), QStringLiteral("7"));
    }

    void commitAfterTheOuterEndedIsReported()
    {
        TJEXTransaction outer(m_db);
        // On the heap so it can outlive the outer rollback and be destroyed at a chosen point.
        auto inner = std::make_unique<TJEXTransaction>(m_db);
        write(m_db, 1);
        // Rolling back the outer guard ends the transaction for every level, so depth falls from 2
        // to 0 while inner still exists.
        outer.rollback();
        QCOMPARE(TJEXTransaction::depth(m_db), 0);
        // The inner guard has no transaction left to commit into, so commit must report an error
        // instead of passing silently.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, inner->commit());
        // Destroying the stale guard must neither take depth below 0 nor roll anything back again.
        inner.reset();
        QCOMPARE(TJEXTransaction::depth(m_db), 0);
        // A new guard starts a real transaction again.
        TJEXTransaction next(m_db);
        QVERIFY(next.isOutermost());
        write(m_db, 2);
        next.rollback();
        QCOMPARE(committed(), QString());
    }

    void guardsOnOtherConnectionsAreIndependent()
    {
        // Depth is counted per connection, so this guard leaves depth(m_other) at 0 and the next
        // one is outermost.
        TJEXTransaction mine(m_db);
        TJEXTransaction theirs(m_other);
        QVERIFY(theirs.isOutermost());
        write(m_other, 5);
        // Row 5 commits on its own session while the guard on m_db is still open.
        theirs.commit();
        write(m_db, 6);
        // Only row 6 is dropped; row 5 was already committed by the other session.
        mine.rollback();
        QCOMPARE(committed(), QStringLiteral("5"));
    }

    void killedSessionLosesTheWholeTransaction()
    {
        // A connection of its own, because the server ends this session; m_db stays usable for
        // later tests.
        QSqlDatabase victim = m_test.connect(QStringLiteral("victim"));
        // The server's id of this session, used by KILL below.
        const qint64 id = SqlQuery::scalar(victim, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        bool reported = false;
        {
            TJEXTransaction tx(victim);
            write(victim, 1);
            write(victim, 2);
            // Ending the session from m_other makes the server drop the open transaction holding
            // rows 1 and 2.
            SqlQuery::execute(m_other, QStringLiteral("KILL %1").arg(id));
            // Whichever fails first, the write or the commit, its error must be flagged as a lost
            // connection.
            try {
                write(victim, 3);
                tx.commit();
            } catch (const EDatabaseError& e) {
                reported = e.isConnectionLost();
            }
        }
        QVERIFY(reported);
        // The guard's level is gone even though its rollback could not reach the server.
        QCOMPARE(TJEXTransaction::depth(victim), 0);
        QCOMPARE(committed(), QString());
        // The handle is dropped before the named connection is removed, so no copy of it is still
        // held at that point.
        victim = QSqlDatabase();
        DbConnection::remove(QStringLiteral("victim"));
    }

    // A step left for the transaction's end runs once, after the server ended
    // it: another session then sees what was committed.
    void stepsWaitForTheEnd_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("commits");
        QTest::addColumn<QString>("seenByTheSteps");
        // Steps run after the server committed, so each one sees row 1 through the other session.
        QTest::newRow("commit") << false << true << "1";
        // The steps still run after a rollback, but they find the table empty.
        QTest::newRow("rollback") << false << false << "";
        // A step left inside an inner guard waits for the outermost guard to end, not for the
        // inner commit.
        QTest::newRow("left in an inner guard, outer commits") << true << true << "1";
        QTest::newRow("left in an inner guard, outer rolls back") << true << false << "";
    }

    void stepsWaitForTheEnd()
    {
        QFETCH(bool, nested);
        QFETCH(bool, commits);
        QFETCH(QString, seenByTheSteps);
        // Each step appends "name:committed rows" in the order it ran.
        QStringList seen;
        // The step captures name by value but seen and this by reference, so every step must run
        // before this test returns.
        const auto leaveStep = [&](const QString& name) {
            // committed() runs inside the step through m_other, so its result shows whether the
            // transaction had already ended on the server when the step ran.
            TJEXTransaction::afterEnd(m_db, [&, name] { seen << name + QLatin1Char(':') + committed(); });
        };
        {
            TJEXTransaction outer(m_db);
            write(m_db, 1);
            leaveStep(QStringLiteral("first"));
            if (nested) {
                TJEXTransaction inner(m_db);
                leaveStep(QStringLiteral("second"));
                inner.commit();
            } else {
                leaveStep(QStringLiteral("second"));
            }
            // Nothing has run yet, even after inner.commit() in the nested rows.
            QVERIFY(seen.isEmpty());
            if (commits)
                outer.commit();
        }
        // Each step ran exactly once, in the order it was registered, after the outer guard ended
        // by commit or by destruction.
        QCOMPARE(seen, QStringList({QStringLiteral("first:") + seenByTheSteps, QStringLiteral("second:") + seenByTheSteps}));
        // Without a transaction a step runs at once.
        TJEXTransaction::afterEnd(m_db, [&] { seen << QStringLiteral("now"); });
        // With no guard open, the step ran inside afterEnd itself and added a third entry.
        QCOMPARE(seen.size(), 3);
    }

    // A step left for the commit runs only when the outermost guard commits,
    // after the steps waiting for the end; a rollback anywhere drops it.
    void commitStepsRunOnlyAfterACommit_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<QStringList>("expected");
        // The end step runs before the commit step, and the commit step already sees row 1
        // committed.
        const QStringList both{QStringLiteral("end"), QStringLiteral("commit:1")};
        const QStringList endOnly{QStringLiteral("end")};
        QTest::newRow("commit") << false << true << true << both;
        // A rollback drops the commit step, while the end step still runs.
        QTest::newRow("rollback") << false << true << false << endOnly;
        QTest::newRow("inner commits, outer commits") << true << true << true << both;
        // The inner rollback makes the outer commit throw; the commit step is dropped as after any
        // rollback.
        QTest::newRow("inner rolls back, outer commit fails") << true << false << true << endOnly;
        QTest::newRow("inner commits, outer rolls back") << true << true << false << endOnly;
    }

    void commitStepsRunOnlyAfterACommit()
    {
        QFETCH(bool, nested);
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerCommits);
        QFETCH(QStringList, expected);
        QStringList seen;
        {
            TJEXTransaction outer(m_db);
            write(m_db, 1);
            // The commit step is registered first, yet the expected lists put "end" first, so the
            // order depends on the kind of step, not on registration order.
            const auto leaveSteps = [&] {
                TJEXTransaction::afterCommit(m_db, [&] { seen << QStringLiteral("commit:") + committed(); });
                TJEXTransaction::afterEnd(m_db, [&] { seen << QStringLiteral("end"); });
            };
            if (nested) {
                TJEXTransaction inner(m_db);
                leaveSteps();
                if (innerCommits)
                    inner.commit();
            } else {
                leaveSteps();
            }
            QVERIFY(seen.isEmpty());
            if (outerCommits) {
                // The error from the inner-rollback row is swallowed here so the steps can be
                // checked afterwards.
                try {
                    outer.commit();
                } catch (const EDatabaseError&) {
                }
            }
        }
        QCOMPARE(seen, expected);
        // Without a transaction a step runs at once.
        TJEXTransaction::afterCommit(m_db, [&] { seen << QStringLiteral("now"); });
        // With no guard open, afterCommit also runs its step immediately.
        QCOMPARE(seen.size(), expected.size() + 1);
    }

    // A failing step neither stops the others nor hides a failed commit.
    void failingStepLeavesTheOthersAndTheCommitError()
    {
        // Counts runs of the second step, which must still happen after the first one throws.
        int ran = 0;
        bool commitReported = false;
        {
            TJEXTransaction outer(m_db);
            {
                TJEXTransaction inner(m_db);
                // This step throws during the end; the step after it must still run, and its error
                // must not hide the error from the failed commit.
                TJEXTransaction::afterEnd(m_db, [] { throw EDatabaseError(QStringLiteral("lost")); });
                TJEXTransaction::afterEnd(m_db, [&] { ++ran; });
            }  // rolled back: the outer commit undoes everything and reports it
            try {
                outer.commit();
            } catch (const EDatabaseError&) {
                commitReported = true;
            }
        }
        QVERIFY(commitReported);
        QCOMPARE(ran, 1);
    }

    void beginOnAClosedConnectionThrows()
    {
        QSqlDatabase closed = m_test.connect(QStringLiteral("closed"));
        closed.close();
        // The braces build a temporary guard inside the macro; the constructor must throw for a
        // closed connection.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, TJEXTransaction{closed});
        // A begin that failed leaves no level counted.
        QCOMPARE(TJEXTransaction::depth(closed), 0);
        closed = QSqlDatabase();
        DbConnection::remove(QStringLiteral("closed"));
    }
};

QTEST_GUILESS_MAIN(TstTransaction)
#include "tst_transaction.moc"
