/*
 * Checks the Base64 helpers against RFC 4648 examples, in both directions and for wide text.
 * Decoding reads only complete four-character groups, and the buffer variants return the number of
 * bytes written.
 */
#include "crypto/GUXBase64.h"

#include <QtTest>

// Base64 (RFC 4648 examples) and the Part-specific decoding of whole groups.
class tst_base64 : public QObject {
    Q_OBJECT

private slots:
    void rfcExamples_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
        QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
        QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
        QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
        QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
        QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
        // The encoded form uses both non-alphanumeric alphabet characters, '+' and '/'.
        QTest::newRow("high bytes") << QByteArray::fromHex("FBFF00") << QByteArray("+/8A");
    }

    void rfcExamples()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, encoded);
        QCOMPARE(Base64EncodeAnsi(plain), encoded);
        QCOMPARE(Base64DecodeAnsi(encoded), plain);
    }

    void decodeReadsWholeGroupsOnly()
    {
        // Three characters make no whole group, so nothing is decoded.
        QCOMPARE(Base64DecodeAnsi("Zm9"), QByteArray());
        // Only the first group "Zm9v" is decoded; the trailing "Yg" is dropped.
        QCOMPARE(Base64DecodeAnsi("Zm9vYg"), QByteArray("foo"));
        QByteArray out(3, '\0');
        // Padding counts in the input length but not in the result: four characters give one byte.
        QCOMPARE(Base64DecodeBuf("Zg==", out.data(), 4), quint32(1));
        // A length of zero writes nothing.
        QCOMPARE(Base64EncodeBuf("abcd", out.data(), 0), quint32(0));
    }

    void wideTextUsesUtf16LeBytes()
    {
        const QString text = QStringLiteral("Aä€");
        const QString encoded = Base64EncodeWide(text);
        // Wide text is encoded from its UTF-16LE bytes, so it matches the byte encoding of that
        // sequence.
        QCOMPARE(encoded, QString::fromLatin1(Base64EncodeAnsi(QByteArray::fromHex("4100E400AC20"))));
        QCOMPARE(Base64DecodeWide(encoded), text);
    }
};

QTEST_MAIN(tst_base64)
#include "tst_base64.moc"
