/*
 * Tests of the program clock TJEXClock, which can follow real time, stay frozen at a set time, or
 * run on from a set start. Each test sets one mode and checks now() and today() against it;
 * cleanup() resets the clock after every test so that a frozen or running clock set in one test
 * cannot carry into the next.
 */
#include "platform/TJEXClock.h"

#include <QtTest>

// The program clock: real by default, frozen or running from a set time in tests.
class TstClock : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TJEXClock::reset(); }

    void followsTheRealClockByDefault()
    {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime now = TJEXClock::now();
        // The clock's reading must lie between two real readings, with one millisecond of slack
        // below the first.
        QVERIFY(now >= before.addMSecs(-1) && now <= QDateTime::currentDateTime());
        QCOMPARE(TJEXClock::today(), QDate::currentDate());
    }

    void frozenTimeStaysAndGivesItsDay()
    {
        const QDateTime fixed(QDate(2025, 12, 31), QTime(23, 59, 59));
        TJEXClock::setNow(fixed);
        // The 20 ms wait shows that a frozen time does not move on.
        QTest::qWait(20);
        QCOMPARE(TJEXClock::now(), fixed);
        QCOMPARE(TJEXClock::today(), QDate(2025, 12, 31));
        TJEXClock::setNow(QDateTime());  // an invalid time returns to the real clock
        QCOMPARE(TJEXClock::today(), QDate::currentDate());
    }

    void runningClockMovesOnFromItsStart()
    {
        const QDateTime start(QDate(2024, 2, 29), QTime(8, 0));
        TJEXClock::setRunningFrom(start);
        const QDateTime first = TJEXClock::now();
        // The 5 s bound allows for the time passing between setting the start and reading it.
        QVERIFY(first >= start && first < start.addSecs(5));
        QTest::qWait(30);
        const QDateTime later = TJEXClock::now();
        QVERIFY(later > first);
        // 2024-02-29 is a leap day, and 08:00 plus some 30 ms stays on it.
        QCOMPARE(TJEXClock::today(), QDate(2024, 2, 29));
        TJEXClock::reset();
        QVERIFY(qAbs(TJEXClock::now().msecsTo(QDateTime::currentDateTime())) < 1000);
    }
};

QTEST_GUILESS_MAIN(TstClock)
#include "tst_clock.moc"
