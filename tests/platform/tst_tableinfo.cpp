/*
 * Checks what TJEXTableInfo::Column derives from a MySQL-style column type text. integerRange()
 * reports whether the type is an integer type and fills in its bounds, clamped() pulls a value
 * into those bounds, and characterLength() reads the declared length of character types. Each case
 * sets only columnType on a default Column.
 */
#include "platform/TJEXTableInfo.h"

#include <QtTest>

// What a column's type says about the values it holds.
class TstTableInfo : public QObject {
    Q_OBJECT

private slots:
    void integerRangeFromType_data();
    void integerRangeFromType();
    void characterLengthFromType_data();
    void characterLengthFromType();
};

void TstTableInfo::integerRangeFromType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("clamped");
    // The bounds come from the type word, not the number in parentheses: smallint(6) still spans
    // the 16-bit range, so 36000 clamps to 32767.
    QTest::newRow("smallint") << "smallint(6)" << true << qint64(-32768) << qint64(32767) << qint64(36000) << qint64(32767);
    // "unsigned" moves the range to 0..65535, so -5 clamps to 0.
    QTest::newRow("smallint unsigned") << "smallint(5) unsigned" << true << qint64(0) << qint64(65535) << qint64(-5)
                                       << qint64(0);
    QTest::newRow("tinyint flag") << "tinyint(1)" << true << qint64(-128) << qint64(127) << qint64(1) << qint64(1);
    // Upper-case type words are recognised as well; -9000000 clamps to the 24-bit minimum.
    QTest::newRow("mediumint") << "MEDIUMINT(9)" << true << qint64(-8388608) << qint64(8388607) << qint64(-9000000)
                               << qint64(-8388608);
    QTest::newRow("int without width") << "int" << true << qint64(-2147483648LL) << qint64(2147483647) << qint64(7)
                                       << qint64(7);
    // bigint covers the whole qint64 range, so clamping cannot change any value.
    QTest::newRow("bigint") << "bigint(20)" << true << std::numeric_limits<qint64>::min()
                            << std::numeric_limits<qint64>::max() << qint64(1) << qint64(1);
    // For a non-integer type, integerRange() returns false, the bounds are not compared, and
    // clamped() returns the value unchanged (99999 stays 99999).
    QTest::newRow("not an integer") << "double" << false << qint64(0) << qint64(0) << qint64(99999) << qint64(99999);
    // A type that only begins with the letters "int" must not be taken for an integer type.
    QTest::newRow("interval is no int") << "internal(3)" << false << qint64(0) << qint64(0) << qint64(5) << qint64(5);
}

void TstTableInfo::integerRangeFromType()
{
    QFETCH(QString, type);
    QFETCH(bool, isInteger);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(qint64, value);
    QFETCH(qint64, clamped);
    TJEXTableInfo::Column column;
    column.columnType = type;
    qint64 low = 0;
    qint64 high = 0;
    // low and high are out-parameters preset to 0; they are compared only when the type is an
    // integer type.
    QCOMPARE(column.integerRange(low, high), isInteger);
    if (isInteger) {
        QCOMPARE(low, minimum);
        QCOMPARE(high, maximum);
    }
    QCOMPARE(column.clamped(value), clamped);
}

void TstTableInfo::characterLengthFromType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("length");
    QTest::newRow("varchar") << "varchar(150)" << 150;
    QTest::newRow("char") << "char(1)" << 1;
    QTest::newRow("upper case") << "VARCHAR(20)" << 20;
    // Character types without a declared length, and non-character types even with a number in
    // parentheses, both give -1.
    QTest::newRow("text") << "text" << -1;
    QTest::newRow("int") << "int(11)" << -1;
}

void TstTableInfo::characterLengthFromType()
{
    QFETCH(QString, type);
    QFETCH(int, length);
    TJEXTableInfo::Column column;
    column.columnType = type;
    QCOMPARE(column.characterLength(), length);
}

QTEST_APPLESS_MAIN(TstTableInfo)
#include "tst_tableinfo.moc"
