#include "TestDatabase.h"

#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXServerLock.h"
#include "signin/TJEXServerLockSet.h"

#include <QStandardPaths>
#include <QtTest>

#include <optional>
#include <stdexcept>

// Exits of a scope that took a lock: each must leave it free.
enum class Exit { ScopeEnd, Exception, EarlyReturn, MemberOfEndedHolder, MovedOver, Released };
Q_DECLARE_METATYPE(Exit)

// Ways a lock is given back while a transaction is open on its connection.
enum class GiveBack { Release, ByName, ScopeEnd };
Q_DECLARE_METATYPE(GiveBack)

// The advisory lock class: who gets a lock, what another session sees, and
// that every way out of a holder's scope gives the lock back.
class TstServerLock : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QSqlDatabase m_mine;   // this program's session
    QSqlDatabase m_other;  // another program on the same database

    const QString kName = QStringLiteral("t_serverlock_MOD_12010_RECID_15");

    // What another session sees: 1 free, 0 held.
    int freeSeenByOther(const QString& name) const
    {
        return SqlQuery::scalar(m_other, QStringLiteral("SELECT IS_FREE_LOCK(:N)"), {{QStringLiteral("N"), name}})
            .toInt();
    }

    bool leaveScope(Exit exit)
    {
        struct Holder {
            TJEXServerLock lock;
        };
        std::optional<Holder> holder;
        TJEXServerLock lock = TJEXServerLock::tryTake(m_mine, kName);
        if (!lock || freeSeenByOther(kName) != 0)
            return false;
        switch (exit) {
        case Exit::ScopeEnd:
            break;
        case Exit::Exception:
            throw std::runtime_error("write failed");
        case Exit::EarlyReturn:
            return true;
        case Exit::MemberOfEndedHolder:
            holder.emplace(Holder{std::move(lock)});
            if (lock.isHeld() || !holder->lock.isHeld() || freeSeenByOther(kName) != 0)
                return false;  // the move hands the lock over without a gap
            holder.reset();
            return freeSeenByOther(kName) == 1;
        case Exit::MovedOver:
            lock = TJEXServerLock();
            return !lock.isHeld() && freeSeenByOther(kName) == 1;
        case Exit::Released:
            return lock.release() && !lock.isHeld() && freeSeenByOther(kName) == 1;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_db = TestDatabase::create(QStringLiteral("serverlock"), TestDatabase::SchemaOnly);
        m_mine = m_db.connect(QStringLiteral("serverlock_mine"));
        m_other = m_db.connect(QStringLiteral("serverlock_other"));
        SqlQuery::execute(m_mine, QStringLiteral("CREATE TABLE LOCKED_ROW (V INT NOT NULL) ENGINE=InnoDB"));
    }

    void cleanup()
    {
        // Nothing a failed test left behind disturbs the next one.
        SqlQuery::execute(m_mine, QStringLiteral("SELECT RELEASE_ALL_LOCKS()"));
        SqlQuery::execute(m_other, QStringLiteral("SELECT RELEASE_ALL_LOCKS()"));
        SqlQuery::execute(m_other, QStringLiteral("DELETE FROM LOCKED_ROW"));
    }

    void everyExitReleases_data()
    {
        QTest::addColumn<Exit>("exit");
        QTest::newRow("scope end") << Exit::ScopeEnd;
        QTest::newRow("exception") << Exit::Exception;
        QTest::newRow("early return") << Exit::EarlyReturn;
        QTest::newRow("member of an ended holder") << Exit::MemberOfEndedHolder;
        QTest::newRow("moved over by an empty lock") << Exit::MovedOver;
        QTest::newRow("released early") << Exit::Released;
    }

    void everyExitReleases()
    {
        QFETCH(Exit, exit);
        bool ok = false;
        try {
            ok = leaveScope(exit);
        } catch (const std::runtime_error&) {
            ok = exit == Exit::Exception;
        }
        QVERIFY(ok);
        QCOMPARE(freeSeenByOther(kName), 1);
        // Nothing stays counted in this session either: the other one gets it at once.
        TJEXServerLock other = TJEXServerLock::tryTake(m_other, kName);
        QVERIFY(other.isHeld());
    }

    // A lock given back inside a transaction stays held until the outermost
    // guard ends: whoever gets it next reads what was committed, or the rows
    // as they were after a rollback.
    void givenBackInsideATransactionWaitsForItsEnd_data()
    {
        QTest::addColumn<GiveBack>("way");
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("commits");
        QTest::newRow("released, commit") << GiveBack::Release << false << true;
        QTest::newRow("released, rollback") << GiveBack::Release << false << false;
        QTest::newRow("released in an inner guard, outer commits") << GiveBack::Release << true << true;
        QTest::newRow("by its name, commit") << GiveBack::ByName << false << true;
        QTest::newRow("holder's scope ends in an inner guard, outer rolls back") << GiveBack::ScopeEnd << true << false;
    }

    void givenBackInsideATransactionWaitsForItsEnd()
    {
        QFETCH(GiveBack, way);
        QFETCH(bool, nested);
        QFETCH(bool, commits);
        {
            TJEXTransaction outer(m_mine);
            std::optional<TJEXTransaction> inner;
            if (nested)
                inner.emplace(m_mine);
            std::optional<TJEXServerLock> lock;
            if (way == GiveBack::ByName)  // taken by its name, as older code does
                QCOMPARE(SqlQuery::scalar(m_mine, QStringLiteral("SELECT GET_LOCK(:N,0)"), {{QStringLiteral("N"), kName}})
                             .toInt(),
                         1);
            else
                lock = TJEXServerLock::tryTake(m_mine, kName);
            QCOMPARE(freeSeenByOther(kName), 0);
            SqlQuery::execute(m_mine, QStringLiteral("INSERT INTO LOCKED_ROW (V) VALUES (1)"));
            switch (way) {
            case GiveBack::Release:
                QVERIFY(lock->release());
                QVERIFY(!lock->isHeld());
                break;
            case GiveBack::ByName:
                QVERIFY(TJEXServerLock::releaseByName(m_mine, kName));
                break;
            case GiveBack::ScopeEnd:
                lock.reset();
                break;
            }
            if (inner)
                inner->commit();
            QCOMPARE(freeSeenByOther(kName), 0);
            QVERIFY(!TJEXServerLock::tryTake(m_other, kName));
            if (commits)
                outer.commit();
        }
        const TJEXServerLock next = TJEXServerLock::tryTake(m_other, kName);
        QVERIFY(next.isHeld());
        QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM LOCKED_ROW")).toInt(), commits ? 1 : 0);
    }

    // Given back and taken again inside one transaction: the new holder keeps
    // it past the transaction's end, until it gives it back itself.
    void takenAgainInsideTheTransactionStaysHeld()
    {
        TJEXServerLock again;
        {
            TJEXTransaction transaction(m_mine);
            TJEXServerLock first = TJEXServerLock::tryTake(m_mine, kName);
            QVERIFY(first.release());
            again = TJEXServerLock::tryTake(m_mine, kName);
            QVERIFY(again.isHeld());
            transaction.commit();
        }
        QVERIFY(again.isHeldOnServer());
        QCOMPARE(freeSeenByOther(kName), 0);
        QVERIFY(again.release());
        QCOMPARE(freeSeenByOther(kName), 1);
    }

    void secondSessionIsRefusedWithoutWaiting()
    {
        const TJEXServerLock mine = TJEXServerLock::tryTake(m_mine, kName);
        QVERIFY(mine.isHeld());
        QCOMPARE(mine.name(), kName);
        TJEXServerLock refused = TJEXServerLock::tryTake(m_other, kName);
        QVERIFY(!refused.isHeld());
        QVERIFY(!refused);
        QVERIFY(!refused.release());  // nothing to give back, and the holder keeps it
        QCOMPARE(freeSeenByOther(kName), 0);
        QVERIFY(mine.isHeldOnServer());
        QVERIFY(TJEXServerLock::tryTake(m_other, QStringLiteral("t_serverlock_MOD_12020_RECID_15")).isHeld());
    }

    // The attempt that also reads the server's clock: the UTC time of its
    // answer in whole seconds, whether or not the lock came.
    void attemptWithTheServersTime()
    {
        const auto utcNow = [this] {
            const QDateTime read = QDateTime::fromString(
                SqlQuery::scalar(m_other, QStringLiteral("SELECT CAST(UTC_TIMESTAMP() AS CHAR)")).toString(),
                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return QDateTime(read.date(), read.time(), Qt::UTC);
        };
        const QDateTime before = utcNow();
        QDateTime at;
        const TJEXServerLock mine = TJEXServerLock::tryTake(m_mine, kName, at);
        QVERIFY(mine.isHeld());
        QVERIFY(mine.isHeldOnServer());
        QVERIFY2(at >= before && at <= utcNow(), qPrintable(at.toString(Qt::ISODate)));
        QCOMPARE(at.time().msec(), 0);
        QDateTime refusedAt;
        const TJEXServerLock refused = TJEXServerLock::tryTake(m_other, kName, refusedAt);
        QVERIFY(!refused);
        QVERIFY(refusedAt.isValid());
    }

    void waitingFormThrowsTheBusyText()
    {
        const TJEXServerLock mine(m_mine, QStringLiteral("NUMRANGE_130"), QStringLiteral("unused"));
        // The name is made per database, cut to the server's 64 characters.
        QCOMPARE(mine.name(), QStringLiteral("NUMRANGE_130_t_serverlock"));
        QCOMPARE(freeSeenByOther(QStringLiteral("NUMRANGE_130_t_serverlock")), 0);
        try {
            TJEXServerLock blocked(m_other, QStringLiteral("NUMRANGE_130"), QStringLiteral("Nummernkreis belegt"), 0);
            QFAIL("a lock held elsewhere was granted");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.message(), QStringLiteral("Nummernkreis belegt"));
        }
        const QString longName(70, QLatin1Char('N'));
        const TJEXServerLock cut(m_mine, longName, QStringLiteral("unused"));
        QCOMPARE(cut.name(), QString(64, QLatin1Char('N')));
    }

    void releaseSaysWhatTheServerDid()
    {
        TJEXServerLock mine = TJEXServerLock::tryTake(m_mine, kName);
        QVERIFY(mine.isHeldOnServer());
        // Released by its name behind the object's back (the way older code does it).
        QCOMPARE(SqlQuery::scalar(m_mine, QStringLiteral("SELECT RELEASE_LOCK(:N)"), {{QStringLiteral("N"), kName}})
                     .toInt(),
                 1);
        QVERIFY(!mine.isHeldOnServer());
        const TJEXServerLock otherHolder = TJEXServerLock::tryTake(m_other, kName);
        QVERIFY(otherHolder.isHeld());
        QVERIFY(!mine.release());  // the lock is the other session's now, and stays so
        QCOMPARE(freeSeenByOther(kName), 0);
    }

    void lostConnectionThrowsOnReleaseButNotOnDestruction()
    {
        QSqlDatabase victim = m_db.connect(QStringLiteral("serverlock_victim"));
        const qint64 session = SqlQuery::scalar(victim, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        {
            TJEXServerLock early = TJEXServerLock::tryTake(victim, kName);
            TJEXServerLock late = TJEXServerLock::tryTake(victim, kName + QStringLiteral("_2"));
            QVERIFY(early.isHeld() && late.isHeld());
            SqlQuery::execute(m_other, QStringLiteral("KILL %1").arg(session));
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, early.release());
            QVERIFY(!early.isHeld());
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, (void)TJEXServerLock::tryTake(victim, kName));
        }  // "late" ends quietly on the dead connection
        QTRY_COMPARE_WITH_TIMEOUT(freeSeenByOther(kName), 1, 10000);
    }

    // Many record locks at once, more than one statement takes: the free ones
    // are taken, one another session holds is not, and only the set's own are
    // given back (one this session held before stays held, once).
    void lockSetTakesTheFreeOnesAndGivesBackItsOwn()
    {
        const int count = TJEXServerLockSet::NamesPerStatement * 2 + 7;
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("t_serverlock_MOD_12030_RECID_%1").arg(i);
        const QString freeOnes = QStringLiteral("SELECT SUM(IS_FREE_LOCK(CONCAT('t_serverlock_MOD_12030_RECID_', seq))) "
                                                "FROM seq_1_to_%1").arg(count);
        const TJEXServerLock before = TJEXServerLock::tryTake(m_mine, names.at(3));
        const TJEXServerLock elsewhere = TJEXServerLock::tryTake(m_other, names.at(700));
        QVERIFY(before.isHeld() && elsewhere.isHeld());
        {
            TJEXServerLockSet set = TJEXServerLockSet::tryTake(m_mine, names);
            QCOMPARE(set.size(), count - 1);
            QVERIFY(set.took(0) && set.took(3) && set.took(count - 1));
            QVERIFY(!set.took(700));
            QCOMPARE(SqlQuery::scalar(m_other, freeOnes).toInt(), 0);
            const TJEXServerLockSet holder = std::move(set);  // handed over without a gap
            QVERIFY(set.isEmpty());
            QCOMPARE(SqlQuery::scalar(m_other, freeOnes).toInt(), 0);
        }
        QCOMPARE(SqlQuery::scalar(m_other, freeOnes).toInt(), count - 2);
        QVERIFY(before.isHeldOnServer());
        QVERIFY(!TJEXServerLock::tryTake(m_other, names.at(3)));
    }

    // Given back inside a transaction, the set's locks stay held until the
    // transaction has ended, either way.
    void lockSetGivenBackInsideATransactionWaitsForItsEnd_data()
    {
        QTest::addColumn<bool>("commits");
        QTest::newRow("commit") << true;
        QTest::newRow("rollback") << false;
    }

    void lockSetGivenBackInsideATransactionWaitsForItsEnd()
    {
        QFETCH(bool, commits);
        const QStringList names{kName, kName + QStringLiteral("_2")};
        {
            TJEXTransaction transaction(m_mine);
            TJEXServerLockSet set = TJEXServerLockSet::tryTake(m_mine, names);
            QCOMPARE(set.size(), 2);
            SqlQuery::execute(m_mine, QStringLiteral("INSERT INTO LOCKED_ROW (V) VALUES (1)"));
            set.release();
            QVERIFY(set.isEmpty());
            QCOMPARE(freeSeenByOther(names.at(0)) + freeSeenByOther(names.at(1)), 0);
            if (commits)
                transaction.commit();
        }
        QCOMPARE(freeSeenByOther(names.at(0)) + freeSeenByOther(names.at(1)), 2);
        QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM LOCKED_ROW")).toInt(), commits ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TstServerLock)
#include "tst_serverlock.moc"
