/*
 * Table-driven checks of SqlParameters. names() must list each :NAME placeholder once, in order of
 * first use, and skip anything inside quotes, backticks or comments. literal() must turn plain
 * QVariant types into SQL text with a null driver. substitute() must throw EDatabaseError when a
 * placeholder has no value.
 */
#include "platform/EDatabaseError.h"
#include "platform/SqlParameters.h"

#include <QtTest>

class TestSqlParameters : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a statement with the names expected. The rows cover all three quote kinds,
    // both escape styles inside single quotes, both comment styles, and colons that sit in := or
    // inside time values.
    void findsParametersOutsideLiteralsAndComments_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("simple") << "SELECT * FROM T WHERE ID = :ID AND X=:X_2" << QStringList{"ID", "X_2"};
        QTest::newRow("once each") << "WHERE A = :ID OR B = :ID" << QStringList{"ID"};
        QTest::newRow("in single quotes") << "WHERE A = ':NOPE' AND B = :YES" << QStringList{"YES"};
        QTest::newRow("doubled quote") << "WHERE A = 'it''s :NOPE' AND B = :YES" << QStringList{"YES"};
        QTest::newRow("backslash quote") << "WHERE A = 'x\\' :NOPE' AND B = :YES" << QStringList{"YES"};
        QTest::newRow("double quotes") << "WHERE A = \":NOPE\" AND B = :YES" << QStringList{"YES"};
        QTest::newRow("backticks") << "SELECT `a:NOPE` FROM T WHERE B = :YES" << QStringList{"YES"};
        QTest::newRow("line comment") << "SELECT 1 -- :NOPE\nFROM T WHERE B = :YES" << QStringList{"YES"};
        QTest::newRow("block comment") << "SELECT /* :NOPE */ :YES" << QStringList{"YES"};
        // In ":= 1" the colon is followed by "=", and in "10:30" and "12:00:01" by a digit, so
        // none of them may start a name; only :YES counts.
        QTest::newRow("assignment and casts") << "SELECT @x := 1, '10:30', TIME('12:00:01') + :YES" << QStringList{"YES"};
        QTest::newRow("time literal digits") << "SELECT 10:30" << QStringList{};
        // A quote that is never closed takes in the rest of the text, so the colon after it is not
        // reported.
        QTest::newRow("unterminated literal") << "SELECT ':NOPE" << QStringList{};
    }
    void findsParametersOutsideLiteralsAndComments()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QCOMPARE(SqlParameters::names(sql), expected);
    }

    // Each row gives a value and the exact SQL text expected while the driver is null, so these
    // types must be formatted without any driver.
    void literalsOfPlainTypesNeedNoDriver_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << QVariant() << "NULL";
        QTest::newRow("int") << QVariant(-42) << "-42";
        QTest::newRow("int64") << QVariant(qint64(1) << 40) << "1099511627776";
        QTest::newRow("bool") << QVariant(true) << "1";
        // 0.1 must come out in its shortest round-trip form, not with the trailing digits of its
        // binary value. NaN has no SQL literal and becomes NULL.
        QTest::newRow("double shortest") << QVariant(0.1) << "0.1";
        QTest::newRow("double large") << QVariant(1234567.25) << "1234567.25";
        QTest::newRow("nan is null") << QVariant(std::nan("")) << "NULL";
        QTest::newRow("date") << QVariant(QDate(2026, 3, 1)) << "'2026-03-01'";
        // Bytes holding a quote and a backslash are written as a hex literal, so nothing needs
        // escaping. An empty array gives an empty string literal, not an empty hex literal.
        QTest::newRow("bytes as hex") << QVariant(QByteArray("\x00\xff'\\", 4)) << "X'00ff275c'";
        QTest::newRow("no bytes") << QVariant(QByteArray()) << "''";
        // The 999 milliseconds are dropped, not rounded, so the seconds stay at 09.
        QTest::newRow("date-time whole seconds") << QVariant(QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9, 999))) << "'2026-03-01 08:05:09'";
    }
    void literalsOfPlainTypesNeedNoDriver()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(SqlParameters::literal(value, nullptr), expected);
    }

    void missingParameterIsAnError()
    {
        // Only A has a value, so the missing B must throw. The second call shows that names are
        // matched without regard to case: :a finds key A.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, SqlParameters::substitute("SELECT :A, :B", {{"A", 1}}, nullptr));
        QCOMPARE(SqlParameters::substitute("SELECT :a", {{"A", 1}}, nullptr), QString("SELECT 1"));
    }
};

QTEST_GUILESS_MAIN(TestSqlParameters)
#include "tst_sqlparameters.moc"
