/*
 * Checks that TJEXDataSet::post() refuses text its column cannot hold, judged by the column's
 * character set as well as its length. The table is created once, with one column per case. init()
 * resets it before each test to a single row with 'alt' in every column, so stored() can tell
 * whether a refused post left the database alone. Each refusal must raise an EDatabaseError whose
 * message names the field and the limit or the offending character. After the refusal, the row
 * must keep its edit or insert state and the typed text.
 */
#include "TestDatabase.h"

#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXTableInfo.h"

#include <QtTest>

// A typed text that its column cannot hold is refused at the save with a
// message naming the field and its limit; the row stays in edit with the
// typed text and the database keeps what it had.
class TstTextFit : public QObject {
    Q_OBJECT

private:
    TestDatabase m_test;
    QSqlDatabase m_db;

    // Reads a column of row 1 straight from the database, bypassing the dataset, to see what was
    // really saved.
    QString stored(const QString& column)
    {
        return SqlQuery::scalar(m_db, QStringLiteral("SELECT %1 FROM TF_ITEM WHERE ID = 1").arg(column)).toString();
    }

private slots:
    void initTestCase()
    {
        m_test = TestDatabase::create(QStringLiteral("textfit"), TestDatabase::SchemaOnly);
        m_db = m_test.connect(QStringLiteral("textfit"));
        SqlQuery::execute(m_db, QStringLiteral(
            "CREATE TABLE TF_ITEM (ID INT PRIMARY KEY, "
            "L1 VARCHAR(5) CHARACTER SET latin1 NULL, U3 VARCHAR(5) CHARACTER SET utf8mb3 NULL, "
            "U4 VARCHAR(5) CHARACTER SET utf8mb4 NULL, A1 CHAR(5) CHARACTER SET ascii NULL, "
            "T4 TINYTEXT CHARACTER SET utf8mb4 NULL, TL TINYTEXT CHARACTER SET latin1 NULL, "
            "N4 VARCHAR(5) CHARACTER SET utf8mb4 NULL)"));
    }

    void init()
    {
        // Deleting and then re-inserting makes every test start from the same 'alt' values, even
        // after an earlier test posted a change.
        SqlQuery::execute(m_db, QStringLiteral("DELETE FROM TF_ITEM"));
        SqlQuery::execute(m_db, QStringLiteral(
            "INSERT INTO TF_ITEM VALUES (1, 'alt', 'alt', 'alt', 'alt', 'alt', 'alt', 'alt')"));
    }

    void typedTextAgainstItsColumn_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QString>("named");  // what the message must name besides the field
        // The emoji is U+1F600: it lies outside the BMP, so it is a surrogate pair in QString and
        // four bytes in UTF-8.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("latin1: five characters") << "L1" << "12345" << true << "";
        // Six characters against VARCHAR(5): the message must carry the limit 5.
        QTest::newRow("latin1: six characters") << "L1" << "123456" << false << "5";
        QTest::newRow("latin1: euro sign and umlauts (Windows-1252)") << "L1" << QString::fromUtf8("€äöüß") << true << "";
        QTest::newRow("latin1: one of the five unassigned bytes") << "L1" << QString(QChar(0x81)) << true << "";
        // Ł cannot be written in latin1, so the message must name that character itself.
        QTest::newRow("latin1: Latin Extended-A") << "L1" << QString::fromUtf8("Łódź") << false
                                                 << QString::fromUtf8("Ł");
        QTest::newRow("latin1: emoji") << "L1" << emoji << false << "U+1F600";
        QTest::newRow("utf8mb3: any character of the BMP") << "U3" << QString::fromUtf8("ĀЖ中€ß") << true << "";
        // utf8mb3 holds only characters of up to three bytes, so the emoji is refused even though
        // the text is just two characters long; the message names the emoji.
        QTest::newRow("utf8mb3: emoji") << "U3" << QStringLiteral("a") + emoji << false << emoji;
        // Length counts characters, not UTF-16 units: five emoji are ten QChars and still fit
        // VARCHAR(5).
        QTest::newRow("utf8mb4: five emoji are five characters") << "U4" << emoji.repeated(5) << true << "";
        QTest::newRow("utf8mb4: six emoji") << "U4" << emoji.repeated(6) << false << "5";
        // Half of a pair (a paste cut between the two): no character at all, for any column.
        QTest::newRow("utf8mb4: lone high half") << "U4" << QStringLiteral("a") + QChar(0xD83D) << false << "U+D83D";
        QTest::newRow("utf8mb4: lone low half") << "U4" << QString(QChar(0xDE00)) + QStringLiteral("b") << false
                                               << "U+DE00";
        QTest::newRow("utf8mb3: lone high half") << "U3" << QString(QChar(0xD83D)) << false << "U+D83D";
        QTest::newRow("ascii: umlaut") << "A1" << QString::fromUtf8("ä") << false << QString::fromUtf8("ä");
        QTest::newRow("ascii: five letters") << "A1" << "abcde" << true << "";
        // TINYTEXT limits bytes, not characters. 255 ASCII letters are 255 bytes. 128 × "ä" take
        // two bytes each in utf8mb4, which gives 256 bytes, one over, so the message names 255. In
        // latin1 "ä" is a single byte, so 255 of them fit.
        QTest::newRow("tinytext utf8mb4: 255 bytes") << "T4" << QString(255, QLatin1Char('a')) << true << "";
        QTest::newRow("tinytext utf8mb4: 128 umlauts are 256 bytes") << "T4" << QString(128, QChar(0xE4)) << false
                                                                       << "255";
        QTest::newRow("tinytext latin1: 255 umlauts are 255 bytes") << "TL" << QString(255, QChar(0xE4)) << true << "";
    }

    void typedTextAgainstItsColumn()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, fits);
        QFETCH(QString, named);
        TJEXDataSet ds(m_db);
        ds.setSql(QStringLiteral("SELECT * FROM TF_ITEM"));
        ds.setUpdatingTable(QStringLiteral("TF_ITEM"));
        // Only U4 gets a display label, so the expected caption is "Bemerkung" for U4 and the bare
        // column name for every other column. This checks that the message uses the label where
        // one exists.
        ds.fieldDef(QStringLiteral("U4")).displayLabel = QStringLiteral("Bemerkung");
        ds.open();
        ds.edit();
        ds.setValue(column, value);
        const QString caption = column == QLatin1String("U4") ? QStringLiteral("Bemerkung") : column;
        if (fits) {
            QVERIFY(ds.post());
            QCOMPARE(stored(column), value);
            return;
        }
        try {
            ds.post();
            QFAIL("the text was saved");
        } catch (const EDatabaseError& e) {
            QVERIFY2(e.message().contains(caption) && e.message().contains(named), qPrintable(e.message()));
        }
        // After the refusal the row is still in edit, the typed text is still in the buffer, and
        // the database still holds 'alt'.
        QCOMPARE(ds.state(), TJEXDataSetState::Edit);
        QCOMPARE(ds.value(column).toString(), value);
        QCOMPARE(stored(column), QStringLiteral("alt"));
    }

    // A new row is checked the same way; an own insert statement too.
    void newRowIsChecked()
    {
        TJEXDataSet ds(m_db);
        ds.setSql(QStringLiteral("SELECT * FROM TF_ITEM"));
        ds.setUpdatingTable(QStringLiteral("TF_ITEM"));
        // N4 is VARCHAR(5) in utf8mb4, so the seven characters of "zu lang" must be refused before
        // this statement writes anything.
        ds.setSqlInsert(QStringLiteral("INSERT INTO TF_ITEM (ID, N4) VALUES (:ID, :N4)"));
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("ID"), 2);
        ds.setValue(QStringLiteral("N4"), QStringLiteral("zu lang"));
        try {
            ds.post();
            QFAIL("the text was saved");
        } catch (const EDatabaseError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("N4")) && e.message().contains(QStringLiteral("5")),
                     qPrintable(e.message()));
        }
        // The count of 1 proves that nothing was inserted. Because the state stays Insert, the
        // value can be corrected and posted again without another append().
        QCOMPARE(ds.state(), TJEXDataSetState::Insert);
        QCOMPARE(SqlQuery::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM TF_ITEM")).toInt(), 1);
        ds.setValue(QStringLiteral("N4"), QStringLiteral("kurz"));
        QVERIFY(ds.post());
        QCOMPARE(SqlQuery::scalar(m_db, QStringLiteral("SELECT N4 FROM TF_ITEM WHERE ID = 2")).toString(),
                 QStringLiteral("kurz"));
    }

    void cleanupTestCase()
    {
        // Clearing the member first means no copy of the connection handle is still alive when
        // DbConnection::remove drops the named connection.
        m_db = QSqlDatabase();
        DbConnection::remove(QStringLiteral("textfit"));
    }
};

QTEST_GUILESS_MAIN(TstTextFit)
#include "tst_textfit.moc"
