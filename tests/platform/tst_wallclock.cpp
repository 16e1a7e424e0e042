/*
 * Checks that date-times keep the server's wall-clock values under a zone with daylight saving,
 * which main sets before the application starts. Rows 1 and 2 of WC_ITEM hold a time in the
 * skipped spring hour and one in the repeated autumn hour. The tests read them through TJEXDataSet
 * and SqlQuery, show them, and write them back, then compare the stored text the server formats
 * itself. minutesBetween is checked against TIMESTAMPDIFF run on the server with the same inputs,
 * and textForms fixes which text forms fromText accepts.
 */
#include "TestDatabase.h"

#include "platform/DbConnection.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXWallClock.h"

#include <QtTest>
#include <ctime>

// Date-times are the server's wall-clock values: under a zone with daylight
// saving time, the skipped and the repeated hour survive reading, showing,
// comparing and writing back.
class TstWallClock : public QObject {
    Q_OBJECT

private:
    TestDatabase m_test;
    QSqlDatabase m_db;

    // DATE_FORMAT runs on the server, so the result is the stored value with no client-side
    // conversion in between.
    QString storedText(int id)
    {
        return SqlQuery::scalar(m_db, QStringLiteral("SELECT DATE_FORMAT(ZEIT, '%Y-%m-%d %H:%i:%s') FROM WC_ITEM "
                                                     "WHERE ID = :ID"),
                                {{QStringLiteral("ID"), id}})
            .toString();
    }

private slots:
    void initTestCase()
    {
        // Under the zone set in main this local time does not exist; if the zone were not applied,
        // the gap cases below would test nothing.
        QCOMPARE(QDateTime(QDate(2025, 3, 30), QTime(2, 30)).isValid(), false);  // the zone really skips it
        m_test = TestDatabase::create(QStringLiteral("wallclock"), TestDatabase::SchemaOnly);
        m_db = m_test.connect(QStringLiteral("wallclock"));
    }

    void init()
    {
        // Rebuilt before every test, so a value written by one test never reaches the next.
        SqlQuery::execute(m_db, QStringLiteral("DROP TABLE IF EXISTS WC_ITEM"));
        SqlQuery::execute(m_db, QStringLiteral("CREATE TABLE WC_ITEM (ID INT PRIMARY KEY, ZEIT DATETIME NULL, "
                                               "NAME VARCHAR(20) NULL)"));
        // Row 3 starts with a NULL time for the test that sets one.
        SqlQuery::execute(m_db, QStringLiteral("INSERT INTO WC_ITEM VALUES (1, '2025-03-30 02:30:00', 'Lücke'), "
                                               "(2, '2025-10-26 02:30:00', 'doppelt'), (3, NULL, 'leer')"));
    }

    // Undoes setNow, so a fixed clock never carries over into later tests.
    void cleanup() { TJEXClock::reset(); }

    void dataSetKeepsStoredValues_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The shown text keeps 02:30 even though local time skips that hour on that day.
        QTest::newRow("spring gap") << 1 << "2025-03-30 02:30:00" << "30.03.2025 02:30";
        QTest::newRow("autumn repeat") << 2 << "2025-10-26 02:30:00" << "26.10.2025 02:30";
    }

    void dataSetKeepsStoredValues()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TJEXDataSet ds(m_db);
        ds.setSql(QStringLiteral("SELECT ID, ZEIT, NAME FROM WC_ITEM WHERE ID = :ID"));
        ds.setParam(QStringLiteral("ID"), id);
        ds.setUpdatingTable(QStringLiteral("WC_ITEM"));
        ds.fieldDef(QStringLiteral("ZEIT")).displayFormat = QStringLiteral("dd.MM.yyyy hh:mm");
        ds.open();
        // The value survived reading although a plain local QDateTime for it is invalid.
        QVERIFY(!ds.field(QStringLiteral("ZEIT")).isNull());
        QCOMPARE(TJEXWallClock::toText(ds.field(QStringLiteral("ZEIT")).asDateTime()), text);
        QCOMPARE(ds.displayText(QStringLiteral("ZEIT")), shown);

        // Saving another field leaves it; writing it back (the old value is
        // compared on the server) keeps it exactly.
        ds.edit();
        ds.setValue(QStringLiteral("NAME"), QStringLiteral("neu"));
        // Writing ZEIT back with its own value makes it part of the update; post must succeed and
        // leave the stored text unchanged.
        ds.setValue(QStringLiteral("ZEIT"), ds.value(QStringLiteral("ZEIT")));
        QVERIFY(ds.post());
        QCOMPARE(storedText(id), text);
    }

    void valuesTheUserSetsAreStoredAsWallClock()
    {
        TJEXDataSet ds(m_db);
        ds.setSql(QStringLiteral("SELECT ID, ZEIT FROM WC_ITEM WHERE ID = 3"));
        ds.setUpdatingTable(QStringLiteral("WC_ITEM"));
        ds.open();
        // now() is fixed to a local time the zone skips.
        TJEXClock::setNow(QDateTime(QDate(2025, 3, 30), QTime(2, 45, 10)));  // a local time the zone skips
        // toText gives the time unchanged, not moved forward by an hour.
        QCOMPARE(TJEXWallClock::toText(TJEXClock::now()), QStringLiteral("2025-03-30 02:45:10"));
        ds.edit();
        ds.setValue(QStringLiteral("ZEIT"), TJEXClock::now());
        QVERIFY(ds.post());
        QCOMPARE(storedText(3), QStringLiteral("2025-03-30 02:45:10"));
        // Compared with the stored values, the clock is zone-free.
        ds.refreshRecord();
        QCOMPARE(ds.field(QStringLiteral("ZEIT")).asDateTime(), TJEXClock::now());
    }

    void queriesReadTheFields()
    {
        SqlQuery q(m_db);
        q.exec(QStringLiteral("SELECT ZEIT FROM WC_ITEM WHERE ID = 1"));
        QCOMPARE(TJEXWallClock::toText(q.asDateTime(QStringLiteral("ZEIT"))), QStringLiteral("2025-03-30 02:30:00"));
        // The query's value is valid even though its local time falls in the gap.
        QVERIFY(q.asDateTime(QStringLiteral("ZEIT")).isValid());
    }

    // Whole minutes as the server's TIMESTAMPDIFF(MINUTE, from, to) counts them.
    void minutesLikeTheServer_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("same") << "2025-01-10 08:00:00" << "2025-01-10 08:00:00";
        // 59 seconds count as 0 whole minutes.
        QTest::newRow("59 seconds") << "2025-01-10 08:00:30" << "2025-01-10 08:01:29";
        // Exactly 60 seconds count as 1.
        QTest::newRow("60 seconds") << "2025-01-10 08:00:30" << "2025-01-10 08:01:30";
        // 59 seconds backwards give 0, not -1, because the count is cut toward zero.
        QTest::newRow("backwards, cut toward zero") << "2025-01-10 08:01:29" << "2025-01-10 08:00:30";
        // 61 seconds backwards give -1.
        QTest::newRow("backwards 61 seconds") << "2025-01-10 08:01:31" << "2025-01-10 08:00:30";
        // In local zone time this span is one hour apart and in the autumn row three hours; the
        // server's count on the wall-clock values is what must match.
        QTest::newRow("across the spring gap") << "2025-03-30 01:30:00" << "2025-03-30 03:30:00";
        QTest::newRow("across the autumn hour") << "2025-10-26 01:30:00" << "2025-10-26 03:30:00";
        // 2024 has 29 February, so 23:59 on the 28th to 00:01 on 1 March is 1 + 1440 + 1 = 1442
        // minutes.
        QTest::newRow("over midnight and a leap day") << "2024-02-28 23:59:00" << "2024-03-01 00:01:00";
    }

    void minutesLikeTheServer()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Both times are bound as text, so the server parses them itself.
        const qint64 server = SqlQuery::scalar(m_db, QStringLiteral("SELECT TIMESTAMPDIFF(MINUTE, :F, :T)"),
                                               {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}})
                                  .toLongLong();
        QCOMPARE(TJEXWallClock::minutesBetween(TJEXWallClock::fromText(from), TJEXWallClock::fromText(to)), server);
    }

    void textForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("back");
        QTest::newRow("server text") << "2025-03-30 02:30:00" << "2025-03-30 02:30:00";
        QTest::newRow("ISO with T") << "2025-03-30T02:30:00" << "2025-03-30 02:30:00";
        // The fraction of a second is dropped.
        QTest::newRow("fraction") << "2025-03-30 02:30:00.250" << "2025-03-30 02:30:00";
        // A date alone reads as midnight.
        QTest::newRow("date alone") << "2025-03-30" << "2025-03-30 00:00:00";
        // A dotted date is not accepted; the invalid result prints as empty text.
        QTest::newRow("no date") << "30.03.2025" << "";
        // Hour 25 is refused, not rolled over into the next day.
        QTest::newRow("bad time") << "2025-03-30 25:00:00" << "";
    }

    void textForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, back);
        QCOMPARE(TJEXWallClock::toText(TJEXWallClock::fromText(text)), back);
    }
};

// Its own main instead of the test macro, so the zone is in place before the application object
// exists.
int main(int argc, char** argv)
{
    // A zone with daylight saving time: its gaps and repeated hours are the point.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library read TZ now, before any time is converted.
    tzset();
    QCoreApplication app(argc, argv);
    TstWallClock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wallclock.moc"
