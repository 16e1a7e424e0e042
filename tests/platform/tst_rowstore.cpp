/*
 * Checks TJEXDataSet and TJEXRowStore against the test database. Each column type must come back
 * with the expected field kind, QVariant type and value. Many rows and one very large row must
 * read, sort and locate correctly. A server error must surface as an EDatabaseError with its code
 * and text, and TJEXRowStore::load must turn down a SQLite connection while the data set still
 * reads it the ordinary way. All tests share the one connection opened in initTestCase, and each
 * test drops and recreates its own table so reruns start from the same state.
 */
#include "TestDatabase.h"

#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXRowStore.h"
#include "platform/TJEXWallClock.h"

#include <QTemporaryDir>
#include <QtTest>

// Results kept as the server's texts and converted when a cell is used: every
// column type reads as it did through Qt's driver, NULLs stay NULL.
class TstRowStore : public QObject {
    Q_OBJECT

private:
    // Holds the database that initTestCase creates; m_db below is the connection every test uses.
    TestDatabase m_test;
    QSqlDatabase m_db;

private slots:
    void initTestCase()
    {
        m_test = TestDatabase::create(QStringLiteral("rowstore"), TestDatabase::SchemaOnly);
        m_db = m_test.connect(QStringLiteral("rowstore"));
    }

    // Each row names the type of column V, the SQL literal stored in row 1, the expected field
    // kind as an int and the expected value. Row 2 of the table is always NULL.
    void columnTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("expected");
        using K = TJEXFieldKind;
        QTest::newRow("boolean") << "TINYINT(1)" << "1" << int(K::Boolean) << QVariant(true);
        QTest::newRow("tinyint") << "TINYINT" << "-7" << int(K::Integer) << QVariant(-7);
        QTest::newRow("smallint") << "SMALLINT" << "-32768" << int(K::Integer) << QVariant(-32768);
        QTest::newRow("int") << "INT" << "2147483647" << int(K::Integer) << QVariant(2147483647);
        // 4294967295 is above the int maximum 2147483647, so an unsigned INT must be LargeInt and
        // read as qint64.
        QTest::newRow("int unsigned") << "INT UNSIGNED" << "4294967295" << int(K::LargeInt) << QVariant(qint64(4294967295));
        // The magnitude 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the
        // qint64 comparison fails if the value passes through floating point.
        QTest::newRow("bigint") << "BIGINT" << "-9007199254740993" << int(K::LargeInt) << QVariant(qint64(-9007199254740993));
        // DECIMAL reads as Float: the server text "-1234.50" must become the double -1234.5.
        QTest::newRow("decimal") << "DECIMAL(12,2)" << "-1234.50" << int(K::Float) << QVariant(-1234.5);
        QTest::newRow("double") << "DOUBLE" << "0.1" << int(K::Float) << QVariant(0.1);
        QTest::newRow("date") << "DATE" << "'2024-02-29'" << int(K::Date) << QVariant(QDate(2024, 2, 29));
        // The zero date can only be inserted because columnTypes clears sql_mode first. It reads
        // back as NULL, yet the field kind stays Date.
        QTest::newRow("zero date is NULL") << "DATE" << "'0000-00-00'" << int(K::Date) << QVariant();
        QTest::newRow("time") << "TIME" << "'23:59:58'" << int(K::Time) << QVariant(QTime(23, 59, 58));
        QTest::newRow("datetime") << "DATETIME" << "'2025-03-30 02:30:15'" << int(K::DateTime)
                                  << QVariant(TJEXWallClock::fromFields(QDate(2025, 3, 30), QTime(2, 30, 15)));
        QTest::newRow("datetime(3)") << "DATETIME(3)" << "'2025-01-02 03:04:05.678'" << int(K::DateTime)
                                     << QVariant(TJEXWallClock::fromFields(QDate(2025, 1, 2), QTime(3, 4, 5, 678)));
        // NULL in the type lets row 2 keep the NULL that the last check of columnTypes expects.
        QTest::newRow("timestamp") << "TIMESTAMP NULL" << "'2025-10-26 02:30:00'" << int(K::DateTime)
                                   << QVariant(TJEXWallClock::fromFields(QDate(2025, 10, 26), QTime(2, 30)));
        QTest::newRow("varchar with umlauts") << "VARCHAR(40)" << "'Grüße, Öl & Spaß €'" << int(K::String)
                                              << QVariant(QStringLiteral("Grüße, Öl & Spaß €"));
        // The empty string must come back as a non-null empty QString, so v.isNull() is false
        // here.
        QTest::newRow("empty text is not NULL") << "VARCHAR(5)" << "''" << int(K::String) << QVariant(QString(""));
        QTest::newRow("char(1)") << "CHAR(1)" << "'Y'" << int(K::String) << QVariant(QStringLiteral("Y"));
        // The SQL literal holds a backslash and n, which the server stores as a newline.
        QTest::newRow("text") << "TEXT" << "'zwei\\nZeilen'" << int(K::String) << QVariant(QStringLiteral("zwei\nZeilen"));
        // The hex literal contains zero bytes, so the blob must keep all 4 bytes and not stop at
        // the first zero.
        QTest::newRow("blob with zero bytes") << "BLOB" << "X'00FF0041'" << int(K::Blob)
                                              << QVariant(QByteArray("\x00\xff\x00\x41", 4));
        // Row 1 is NULL as well, so only the null checks run for this row.
        QTest::newRow("NULL") << "INT" << "NULL" << int(K::Integer) << QVariant();
    }

    void columnTypes()
    {
        QFETCH(QString, type);
        QFETCH(QString, literal);
        QFETCH(int, kind);
        QFETCH(QVariant, expected);
        SqlQuery::execute(m_db, QStringLiteral("SET SESSION sql_mode = ''"));  // allows the zero date
        SqlQuery::execute(m_db, QStringLiteral("DROP TABLE IF EXISTS RS_TYPE"));
        SqlQuery::execute(m_db, QStringLiteral("CREATE TABLE RS_TYPE (ID INT PRIMARY KEY, V %1)").arg(type));
        SqlQuery::execute(m_db, QStringLiteral("INSERT INTO RS_TYPE VALUES (1, %1), (2, NULL)").arg(literal));
        SqlQuery::execute(m_db, QStringLiteral("SET SESSION sql_mode = DEFAULT"));
        TJEXDataSet ds(m_db);
        ds.setSql(QStringLiteral("SELECT ID, V FROM RS_TYPE ORDER BY ID"));
        ds.open();
        // Field 1 is V. Its kind is decided by the column type, even when the cell is NULL, as in
        // the zero-date row.
        QCOMPARE(int(ds.fieldAt(1).kind), kind);
        const QVariant v = ds.value(0, 1);
        QCOMPARE(v.isNull(), expected.isNull());
        if (!expected.isNull()) {
            // Comparing type ids as well as values catches, for example, an int cell read as
            // qint64, which could still compare equal as a number.
            QCOMPARE(v.typeId(), expected.typeId());
            QCOMPARE(v, expected);
        }
        QVERIFY(ds.value(1, 1).isNull());
    }

    void rowsLargerThanABlockAndManyRows()
    {
        SqlQuery::execute(m_db, QStringLiteral("DROP TABLE IF EXISTS RS_MANY"));
        SqlQuery::execute(m_db, QStringLiteral("CREATE TABLE RS_MANY (ID INT PRIMARY KEY, T LONGTEXT)"));
        // seq_1_to_20000 is a MariaDB sequence table yielding 1 to 20000, so IDs and texts run
        // from "Zeile 1" to "Zeile 20000".
        SqlQuery::execute(m_db, QStringLiteral("INSERT INTO RS_MANY SELECT seq, CONCAT('Zeile ', seq) FROM seq_1_to_20000"));
        // Row index 9999 (ID 10000) gets a 1,500,000-character text. Its neighbours are checked
        // below to show the large row does not spill into them.
        SqlQuery::execute(m_db, QStringLiteral("UPDATE RS_MANY SET T = REPEAT('ä', 1500000) WHERE ID = 10000"));
        TJEXDataSet ds(m_db);
        ds.setSql(QStringLiteral("SELECT ID, T FROM RS_MANY ORDER BY ID"));
        ds.open();
        QCOMPARE(ds.rowCount(), 20000);
        QCOMPARE(ds.value(0, 1).toString(), QStringLiteral("Zeile 1"));
        QCOMPARE(ds.value(9999, 1).toString().size(), 1500000);
        QCOMPARE(ds.value(10000, 1).toString(), QStringLiteral("Zeile 10001"));
        QCOMPARE(ds.value(19999, 1).toString(), QStringLiteral("Zeile 20000"));
        // Sorting and locating work on the compact rows.
        ds.setIndexFieldNames(QStringLiteral("ID DESC"));
        // After sorting by ID DESC, row 0 holds the largest ID, 20000.
        QCOMPARE(ds.value(0, 0).toInt(), 20000);
        // locate makes the row with ID 5 current, and field() then reads from that row.
        QVERIFY(ds.locate(QStringLiteral("ID"), 5));
        QCOMPARE(ds.field(QStringLiteral("T")).asString(), QStringLiteral("Zeile 5"));
    }

    void serverErrorsKeepTheirTextAndCode()
    {
        TJEXDataSet ds(m_db);
        ds.setSql(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
        try {
            ds.open();
            QFAIL("no error");
        } catch (const EDatabaseError& e) {
            // 1146 is the server's native code for a table that does not exist.
            QCOMPARE(e.nativeCode(), 1146);
            QVERIFY2(e.message().contains(QStringLiteral("NO_SUCH_TABLE")), qPrintable(e.message()));
        }
        // A failed open leaves the data set closed rather than half open.
        QVERIFY(!ds.isOpen());
        // The connection is fine afterwards.
        QCOMPARE(SqlQuery::scalar(m_db, QStringLiteral("SELECT 1")).toInt(), 1);
    }

    void onlyMariaDbConnectionsAreReadNatively()
    {
        TJEXRowStore store;
        // load returns true only when it reads the result itself. Column B checks that a NULL
        // literal stays NULL.
        QVERIFY(store.load(m_db, QStringLiteral("SELECT 'x' AS A, NULL AS B")));
        QCOMPARE(store.rowCount(), 1);
        QCOMPARE(store.columns().at(0).name, QStringLiteral("A"));
        QVERIFY(store.isNull(0, 1));

        // Other drivers go the ordinary way, with the same results.
        QTemporaryDir dir;
        QSqlDatabase lite = DbConnection::openSqlite(QStringLiteral("rowstore_lite"), dir.filePath("t.db"));
        // For the SQLite connection load returns false, leaving reading to the ordinary path used
        // below.
        QVERIFY(!store.load(lite, QStringLiteral("SELECT 1")));
        SqlQuery::execute(lite, QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, N TEXT)"));
        SqlQuery::execute(lite, QStringLiteral("INSERT INTO T VALUES (1, 'Köln')"));
        {
            TJEXDataSet ds(lite);
            ds.setSql(QStringLiteral("SELECT ID, N FROM T"));
            ds.open();
            QCOMPARE(ds.field(QStringLiteral("N")).asString(), QStringLiteral("Köln"));
        }
        // The data set has already gone out of scope and the local handle is reset here, so no
        // copy of the connection is still held when it is removed.
        lite = QSqlDatabase();
        DbConnection::remove(QStringLiteral("rowstore_lite"));
    }
};

QTEST_GUILESS_MAIN(TstRowStore)
#include "tst_rowstore.moc"
