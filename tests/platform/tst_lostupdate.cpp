/*
 * Tests how TJEXDataSet guards a save against changes made on another connection. Two connections
 * stand for two users who open row 1 of LU_ITEM, edit it and post. init() recreates the table
 * before every slot, filling the row with values whose text form is not exact: a 17-digit double,
 * a float, 18 decimal digits, milliseconds and a long latin1 text. A post that meets a field
 * another user changed, or a row that is gone, must throw ERecordChanged and leave the dataset in
 * Edit. Changes to different fields, and fields set back to the value they were read with, must go
 * through.
 */
#include "TestDatabase.h"

#include "platform/DbConnection.h"
#include "platform/ERecordChanged.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXWallClock.h"

#include <QtTest>

// Two users edit the same row on two sessions: the second save must not
// silently overwrite or vanish.
class TstLostUpdate : public QObject {
    Q_OBJECT

private:
    // Holds the test database for the whole run, and both connections come from it.
    TestDatabase m_test;
    QSqlDatabase m_first;   // user A
    QSqlDatabase m_second;  // user B

    // Each call gives a new dataset on the given connection, opened on row 1 with all eleven
    // columns and writing back to LU_ITEM.
    std::unique_ptr<TJEXDataSet> openItem(const QSqlDatabase& db)
    {
        auto ds = std::make_unique<TJEXDataSet>(db);
        ds->setSql(QStringLiteral("SELECT ID, NAME, NOTIZ, MENGE, PREIS, BETRAG, TERMIN, MESSUNG, FLIESS, GENAU, LANG "
                                  "FROM LU_ITEM WHERE ID = 1"));
        ds->setUpdatingTable(QStringLiteral("LU_ITEM"));
        ds->open();
        return ds;
    }
    // Values as text; date-times by their wall-clock fields, whatever their label.
    static QString text(const QVariant& v)
    {
        return v.typeId() == QMetaType::QDateTime ? TJEXWallClock::toText(v.toDateTime()) : v.toString();
    }
    QVariant stored(const QString& column)
    {
        // Reads one column of row 1 on the server through the first connection, apart from either
        // dataset's own values.
        return SqlQuery::scalar(m_first, QStringLiteral("SELECT %1 FROM LU_ITEM WHERE ID = 1").arg(column));
    }

private slots:
    void initTestCase()
    {
        // SchemaOnly gives a database without data, and init() creates the one table the slots
        // use.
        m_test = TestDatabase::create(QStringLiteral("lostupdate"), TestDatabase::SchemaOnly);
        // Two connection names give the two users separate sessions, and cleanupTestCase removes
        // the connections by these names.
        m_first = m_test.connect(QStringLiteral("first"));
        m_second = m_test.connect(QStringLiteral("second"));
    }

    void init()
    {
        // init runs before every slot, so each slot starts from the original row whatever the last
        // one saved or deleted.
        SqlQuery::execute(m_first, QStringLiteral("DROP TABLE IF EXISTS LU_ITEM"));
        SqlQuery::execute(m_first, QStringLiteral(
            "CREATE TABLE LU_ITEM (ID INT PRIMARY KEY, NAME VARCHAR(80) NOT NULL, NOTIZ TEXT NULL, MENGE INT NULL, "
            "PREIS DOUBLE NULL, BETRAG DECIMAL(12,2) NULL, TERMIN DATETIME NULL, MESSUNG DATETIME(3) NULL, "
            "FLIESS FLOAT NULL, GENAU DECIMAL(18,6) NULL, LANG LONGTEXT CHARACTER SET latin1 NULL)"));
        // Values whose text a client's number or date type does not give back
        // exactly: a double needing 17 digits, a float, 18 decimal digits, milliseconds.
        SqlQuery::execute(m_first, QStringLiteral(
            "INSERT INTO LU_ITEM VALUES (1, 'Grünewald', NULL, 3, 0.1e0 + 0.2e0, 12.34, '2025-03-30 02:30:00', "
            "'2025-01-02 03:04:05.678', 0.3, 123456789012.123456, REPEAT('Rich text ä ', 300))"));
    }

    // Both change a field; A saves first. B's save must fail when the two
    // changes touch the same field, and succeed when they touch different ones.
    void concurrentChanges_data()
    {
        QTest::addColumn<QString>("fieldOfA");
        QTest::addColumn<QVariant>("valueOfA");
        QTest::addColumn<QString>("fieldOfB");
        QTest::addColumn<QVariant>("valueOfB");
        QTest::addColumn<bool>("conflict");
        QTest::newRow("same text field") << "NAME" << QVariant("Alpha") << "NAME" << QVariant("Beta") << true;
        // A's save makes the NULL field non-NULL, so the NULL that B read no longer matches.
        QTest::newRow("same NULL field") << "NOTIZ" << QVariant("von A") << "NOTIZ" << QVariant("von B") << true;
        QTest::newRow("same decimal") << "BETRAG" << QVariant(99.5) << "BETRAG" << QVariant(1.25) << true;
        QTest::newRow("same integer") << "MENGE" << QVariant(4) << "MENGE" << QVariant(5) << true;
        QTest::newRow("different fields") << "NAME" << QVariant("Alpha") << "MENGE" << QVariant(9) << false;
        // A changes only the letter case, and this must still count as a change of the field.
        QTest::newRow("same text, only its letter case changed")
            << "NAME" << QVariant("GRÜNEWALD") << "NAME" << QVariant("Beta") << true;
        QTest::newRow("same double") << "PREIS" << QVariant(0.7) << "PREIS" << QVariant(0.3) << true;
        QTest::newRow("same float") << "FLIESS" << QVariant(0.5) << "FLIESS" << QVariant(0.25) << true;
        QTest::newRow("same decimal of 18 digits") << "GENAU" << QVariant(1.5) << "GENAU" << QVariant(2.5) << true;
        QTest::newRow("same long text") << "LANG" << QVariant("von A") << "LANG" << QVariant("von B") << true;
        // Different fields of awkward types: B's save must not fail over the float or the long
        // text that B did not touch.
        QTest::newRow("float and long text") << "FLIESS" << QVariant(0.5) << "LANG" << QVariant("von B") << false;
        QTest::newRow("same date-time") << "TERMIN" << QVariant(QDateTime(QDate(2025, 4, 1), QTime(8, 0)))
                                        << "TERMIN" << QVariant(QDateTime(QDate(2025, 4, 2), QTime(9, 0))) << true;
        QTest::newRow("same date-time with fractions")
            << "MESSUNG" << QVariant(QDateTime(QDate(2025, 4, 1), QTime(8, 0))) << "MESSUNG"
            << QVariant(QDateTime(QDate(2025, 4, 2), QTime(9, 0))) << true;
    }

    void concurrentChanges()
    {
        QFETCH(QString, fieldOfA);
        QFETCH(QVariant, valueOfA);
        QFETCH(QString, fieldOfB);
        QFETCH(QVariant, valueOfB);
        QFETCH(bool, conflict);
        // Both datasets are opened before either edits, so B holds the row as it was before A's
        // save.
        auto a = openItem(m_first);
        auto b = openItem(m_second);
        a->edit();
        a->setValue(fieldOfA, valueOfA);
        b->edit();
        b->setValue(fieldOfB, valueOfB);
        QVERIFY(a->post());
        if (conflict) {
            try {
                // post must throw here. Reaching QFAIL means B's save replaced A's value.
                b->post();
                QFAIL("the second save overwrote the first");
            } catch (const ERecordChanged& e) {
                // The exception carries the fixed message text and the table named by
                // setUpdatingTable.
                QCOMPARE(e.message(), ERecordChanged::text());
                QCOMPARE(e.table(), QStringLiteral("LU_ITEM"));
            }
            // B's row stays in edit with B's value, nothing reported saved.
            QCOMPARE(b->state(), TJEXDataSetState::Edit);
            QVERIFY(b->isModified());
            QCOMPARE(text(b->value(fieldOfB)), text(valueOfB));
            // The server still holds A's value.
            QCOMPARE(text(stored(fieldOfA)), text(valueOfA));
        } else {
            QVERIFY(b->post());
            QCOMPARE(text(stored(fieldOfB)), text(valueOfB));
            // When the fields differ, both users' changes must be in the row.
            if (fieldOfA != fieldOfB)
                QCOMPARE(text(stored(fieldOfA)), text(valueOfA));
        }
    }

    // Nobody else changed the row: a change of any column is saved, also a
    // second time on the row as saved.
    void savedWhateverTheColumnType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("double of 17 digits") << "PREIS" << QVariant(0.75);
        QTest::newRow("float") << "FLIESS" << QVariant(0.75);
        QTest::newRow("decimal of 18 digits") << "GENAU" << QVariant(7.5);
        QTest::newRow("date-time with fractions") << "MESSUNG" << QVariant(QDateTime(QDate(2025, 5, 6), QTime(7, 8)));
        QTest::newRow("long text") << "LANG" << QVariant("kurz");
        QTest::newRow("NULL text") << "NOTIZ" << QVariant("neu");
    }

    void savedWhateverTheColumnType()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        auto a = openItem(m_first);
        // In the second round the field is given the same value again, so it equals what round one
        // stored. Only MENGE (10, then 11) changes, and the post must judge it against the row as
        // saved.
        for (int round = 0; round < 2; ++round) {
            a->edit();
            a->setValue(field, value);
            a->setValue(QStringLiteral("MENGE"), 10 + round);
            QVERIFY(a->post());
            QCOMPARE(text(stored(field)), text(value));
            QCOMPARE(stored(QStringLiteral("MENGE")).toInt(), 10 + round);
        }
    }

    // A field set to the value it was read with is no change: another user's
    // change of it stays, and saving the rest works.
    void unchangedFieldsAreNotWritten()
    {
        auto a = openItem(m_first);
        auto b = openItem(m_second);
        a->edit();
        a->setValue(QStringLiteral("MENGE"), 4);
        QVERIFY(a->post());
        b->edit();
        // B read 3, so MENGE counts as unchanged and A's 4 survives.
        b->setValue(QStringLiteral("MENGE"), 3);  // as B read it
        b->setValue(QStringLiteral("NOTIZ"), QStringLiteral("von B"));
        QVERIFY(b->post());
        QCOMPARE(stored(QStringLiteral("MENGE")).toInt(), 4);
        QCOMPARE(stored(QStringLiteral("NOTIZ")).toString(), QStringLiteral("von B"));
    }

    // Nothing changed: no statement, so no error either (even for a row gone meanwhile).
    void nothingChangedWritesNothing()
    {
        auto a = openItem(m_first);
        // The second connection deletes the row before the edit, so any statement sent would find
        // no row.
        SqlQuery::execute(m_second, QStringLiteral("DELETE FROM LU_ITEM WHERE ID = 1"));
        a->edit();
        // NAME and MESSUNG, milliseconds included, are set to what was read. The post has nothing
        // to write and returns to Browse.
        a->setValue(QStringLiteral("NAME"), QStringLiteral("Grünewald"));
        a->setValue(QStringLiteral("MESSUNG"), a->value(QStringLiteral("MESSUNG")));
        QVERIFY(a->post());
        QCOMPARE(a->state(), TJEXDataSetState::Browse);
    }

    void writingEqualValuesSucceeds()
    {
        auto a = openItem(m_first);
        a->edit();
        a->setValue(QStringLiteral("NAME"), QStringLiteral("Grünewald"));
        // TERMIN gets back its own read value, which must compare equal and not be taken as a
        // change.
        a->setValue(QStringLiteral("TERMIN"), a->value(QStringLiteral("TERMIN")));
        QVERIFY(a->post());
        QCOMPARE(a->state(), TJEXDataSetState::Browse);
    }

    // Deleted by B meanwhile: A's generated and own statements report it.
    void rowDeletedMeanwhile_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("generated UPDATE") << "update";
        QTest::newRow("own full-row UPDATE") << "own update";
        QTest::newRow("generated DELETE") << "delete";
        QTest::newRow("own DELETE") << "own delete";
    }

    void rowDeletedMeanwhile()
    {
        QFETCH(QString, action);
        auto a = openItem(m_first);
        // The "own" rows install hand-written statements that find the row by key alone through
        // :Old_ID.
        if (action.startsWith(QLatin1String("own"))) {
            a->setSqlUpdate(QStringLiteral("UPDATE LU_ITEM SET NAME = :NAME, NOTIZ = :NOTIZ, MENGE = :MENGE "
                                           "WHERE ID = :Old_ID"));
            a->setSqlDelete(QStringLiteral("DELETE FROM LU_ITEM WHERE ID = :Old_ID"));
        }
        SqlQuery::execute(m_second, QStringLiteral("DELETE FROM LU_ITEM WHERE ID = 1"));
        if (action.endsWith(QLatin1String("update"))) {
            a->edit();
            a->setValue(QStringLiteral("NAME"), QStringLiteral("neu"));
            // Even with a key-only WHERE no row is affected, and that alone makes post throw.
            QVERIFY_THROWS_EXCEPTION(ERecordChanged, a->post());
            QCOMPARE(a->state(), TJEXDataSetState::Edit);
        } else {
            QVERIFY_THROWS_EXCEPTION(ERecordChanged, a->remove());
            // The failed delete leaves the row in the dataset.
            QCOMPARE(a->rowCount(), 1);
        }
        // In every case the row is gone from the server, and A's failed action did not bring it
        // back.
        QCOMPARE(SqlQuery::scalar(m_first, QStringLiteral("SELECT COUNT(*) FROM LU_ITEM")).toInt(), 0);
    }

    // An own full-row statement keeps its SQL: it writes every field, so it
    // finds its row by key alone even after another field changed.
    void ownFullRowUpdateKeepsItsStatement()
    {
        auto a = openItem(m_first);
        a->setSqlUpdate(QStringLiteral("UPDATE LU_ITEM SET NAME = :NAME, MENGE = :MENGE WHERE ID = :Old_ID"));
        // B changes NOTIZ, a column that A's statement does not set.
        SqlQuery::execute(m_second, QStringLiteral("UPDATE LU_ITEM SET NOTIZ = 'von B' WHERE ID = 1"));
        a->edit();
        a->setValue(QStringLiteral("MENGE"), 8);
        QVERIFY(a->post());
        QCOMPARE(stored(QStringLiteral("MENGE")).toInt(), 8);
        // NOTIZ keeps B's text because A's own statement writes only NAME and MENGE.
        QCOMPARE(stored(QStringLiteral("NOTIZ")).toString(), QStringLiteral("von B"));
    }

    void cleanupTestCase()
    {
        // The handles are dropped first, so no copy of either connection is still held when it is
        // removed.
        m_first = m_second = QSqlDatabase();
        DbConnection::remove(QStringLiteral("first"));
        DbConnection::remove(QStringLiteral("second"));
    }
};

QTEST_GUILESS_MAIN(TstLostUpdate)
#include "tst_lostupdate.moc"
