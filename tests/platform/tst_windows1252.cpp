/*
 * Tests the Windows1252 conversions in both directions: the bytes 0x80 to 0x9F map to their
 * special characters, unassigned bytes in that range keep the same code point, and all 256 bytes
 * survive decode followed by encode. Encoding a character outside the code page writes '?' and
 * clears the ok flag, and canEncode says so in advance.
 */
#include "platform/Windows1252.h"

#include <QtTest>

class TestWindows1252 : public QObject {
    Q_OBJECT

private slots:
    void mapsTheSpecialRange_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("low quote") << 0x84 << 0x201E;
        QTest::newRow("em dash") << 0x97 << 0x2014;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        // Above 0x9F the byte equals its code point.
        QTest::newRow("a umlaut") << 0xE4 << 0x00E4;
        QTest::newRow("sharp s") << 0xDF << 0x00DF;
        // An unassigned byte decodes to the code point of the same number and maps back to that
        // byte, which the full round trip needs.
        QTest::newRow("unassigned 0x81") << 0x81 << 0x0081;
        QTest::newRow("ascii") << 0x41 << 0x41;
    }
    void mapsTheSpecialRange()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        // One byte decodes to a one-character string; its code point is compared, then the same
        // row is checked in reverse.
        QCOMPARE(int(Windows1252::decode(char(byte)).at(0).unicode()), unicode);
        QCOMPARE(Windows1252::byteFor(QChar(char16_t(unicode))), byte);
    }

    void roundTripsEveryByte()
    {
        QByteArray all;
        // Every byte value from 0 to 255, in order.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        bool ok = false;
        // ok starts false, so encode must set it to true when every character fits.
        QCOMPARE(Windows1252::encode(Windows1252::decode(all), &ok), all);
        QVERIFY(ok);
    }

    void reportsCharactersOutsideTheCodePage()
    {
        // ok starts true, so the check sees encode clear it.
        bool ok = true;
        // 'a' stays, the euro sign becomes 0x80, and 'ł' has no byte and becomes '?'.
        QCOMPARE(Windows1252::encode(QString::fromUtf8("a€ł"), &ok), QByteArray("a\x80?"));
        QVERIFY(!ok);
        QVERIFY(!Windows1252::canEncode(QString::fromUtf8("ł")));
        QVERIFY(Windows1252::canEncode(QString::fromUtf8("Grüße €")));
        QCOMPARE(Windows1252::byteFor(QChar(char16_t(0x0080))), -1);  // C1 control whose byte is the euro
    }
};

QTEST_GUILESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
