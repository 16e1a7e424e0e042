/*
 * Checks how TJEXNumberPicture::Format places a number into a picture, one data row per rule. A 0
 * always prints a digit, and a # prints one only after a significant digit or an earlier 0 has
 * appeared. Quoted text and other characters are copied as they are, and digits that do not fit go
 * in front of the first placeholder.
 */
#include "signin/TJEXNumberPicture.h"

#include <QtTest>

// The ERP's numeric pictures for issued numbers.
class TestNumberPicture : public QObject {
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zeros keep leading zeros") << qint64(42) << "000000" << "000042";
        QTest::newRow("first number") << qint64(1) << "000000" << "000001";
        QTest::newRow("more digits than placeholders") << qint64(1234567) << "000000" << "1234567";
        QTest::newRow("hashes drop leading zeros") << qint64(42) << "######" << "42";
        QTest::newRow("hash prints nothing for zero") << qint64(0) << "#" << "";
        QTest::newRow("zero placeholder prints zero") << qint64(0) << "0" << "0";
        // The three hashes print nothing until the zeros start, so 5 becomes 005.
        QTest::newRow("hashes then zeros") << qint64(5) << "###000" << "005";
        QTest::newRow("zero makes later hashes print") << qint64(5) << "0###" << "0005";
        QTest::newRow("double-quoted prefix") << qint64(42) << "\"P-\"0000" << "P-0042";
        QTest::newRow("single-quoted prefix") << qint64(42) << "'PRJ'0000" << "PRJ0042";
        QTest::newRow("quoted digits are text") << qint64(7) << "'2024-'000" << "2024-007";
        QTest::newRow("quoted suffix") << qint64(7) << "000'/A'" << "007/A";
        QTest::newRow("text between placeholders") << qint64(123456) << "000-000" << "123-456";
        // 1234567 into 000-000: 567 fills the right group and 234 the left, and the leftover 1 is
        // put in front of the first placeholder, giving 1234-567.
        QTest::newRow("overflow goes to the first placeholder") << qint64(1234567) << "000-000" << "1234-567";
        QTest::newRow("plain literal characters") << qint64(42) << "P00000" << "P00042";
        QTest::newRow("empty picture is plain decimal") << qint64(1000000) << "" << "1000000";
        // An open quote copies the rest as text: 3 into 00'X gives 03 followed by X.
        QTest::newRow("unterminated quote runs to the end") << qint64(3) << "00'X" << "03X";
        // The minus sign goes before the zero-padded digits.
        QTest::newRow("negative") << qint64(-42) << "0000" << "-0042";
    }

    void format()
    {
        QFETCH(qint64, value);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        QCOMPARE(TJEXNumberPicture::Format(value, picture), expected);
    }
};

QTEST_MAIN(TestNumberPicture)
#include "tst_numberpicture.moc"
