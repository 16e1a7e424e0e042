/*
 * Checks TGUX_sha1 against published digests and against itself: the one-shot digestOf must agree
 * with Init, several Update calls and Final, with stream input and with Unicode strings. Final
 * leaves the object uninitialised, so each new digest needs Init first, and Final or an update on
 * an uninitialised hash throws EDCP_hash.
 */
#include "crypto/GUXCrypt.h"

#include <QBuffer>
#include <QtTest>

// SHA-1 against the FIPS 180 examples and the hash helpers.
class tst_sha1 : public QObject {
    Q_OBJECT

private slots:
    void publishedDigests_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("A9993E364706816ABA3E25717850C26C9CD0D89D");
        QTest::newRow("448 bits") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                  << QByteArray("84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
        QTest::newRow("million a") << QByteArray(1000000, 'a')
                                   << QByteArray("34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
        QTest::newRow("empty") << QByteArray() << QByteArray("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
        // 55 bytes plus the 0x80 marker and the 8-byte length fill one 64-byte block exactly; 56
        // bytes reach 65 and spill into a second block.
        QTest::newRow("55 bytes, padding in one block") << QByteArray(55, 'a')
                                                        << QByteArray("C1C8BBDC22796E28C0E15163D20899B65621D65A");
        QTest::newRow("56 bytes, padding needs a second block") << QByteArray(56, 'a')
                                                               << QByteArray("C2DB330F6083854C99D4B5BFB6E8F29F201BE699");
        // A message of a full 64-byte block needs a whole extra block for its padding.
        QTest::newRow("64 bytes") << QByteArray(64, 'a') << QByteArray("0098BA824B5C16427BD7A1122A5A442A25EC644D");
    }

    void publishedDigests()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, digest);
        // digestOf returns the 20 raw bytes, and toHex gives lower case, so the hex is upper-cased
        // to match the table.
        QCOMPARE(TGUX_sha1::digestOf(message).toHex().toUpper(), digest);
    }

    // Splitting the message over several updates gives the same digest.
    void updatesInPieces()
    {
        const QByteArray message = QByteArray(1000, 'x') + "tail";
        TGUX_sha1 hash;
        hash.Init();
        for (int i = 0; i < message.size(); i += 37)
            hash.Update(message.constData() + i, quint32(qMin(37, int(message.size()) - i)));
        QByteArray digest(20, '\0');
        hash.Final(digest.data());
        QCOMPARE(digest, TGUX_sha1::digestOf(message));
        QVERIFY(!hash.Initialized());
    }

    void streamAndUnicodeUpdates()
    {
        QByteArray data(20000, '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i * 7);
        QBuffer stream(&data);
        stream.open(QIODevice::ReadOnly);
        TGUX_sha1 hash;
        hash.Init();
        hash.UpdateStream(&stream, 20000);
        QByteArray digest(20, '\0');
        hash.Final(digest.data());
        QCOMPARE(digest, TGUX_sha1::digestOf(data));

        // Size beyond the stream hashes only what was read.
        stream.seek(0);
        // The first UpdateStream left the buffer at its end, hence the seek; Init is needed again
        // because Final ended the previous hash.
        hash.Init();
        hash.UpdateStream(&stream, 30000);
        hash.Final(digest.data());
        QCOMPARE(digest, TGUX_sha1::digestOf(data));

        hash.Init();
        hash.UpdateUnicodeStr(QStringLiteral("Aß"));
        hash.Final(digest.data());
        QCOMPARE(digest, TGUX_sha1::digestOf(QByteArray::fromHex("4100DF00")));
    }

    void uninitialisedHashRaises()
    {
        TGUX_sha1 hash;
        QByteArray digest(20, '\0');
        hash.Init();
        hash.Final(digest.data());
        try {
            hash.Final(digest.data());
            QFAIL("no exception");
        } catch (const EDCP_hash& e) {
            QCOMPARE(e.message(), QStringLiteral("Hash not initialized"));
        }
        // An update on an uninitialised hash throws the same exception type.
        QVERIFY_THROWS_EXCEPTION(EDCP_hash, hash.UpdateStr("x"));
    }

    void classFacts()
    {
        TGUX_sha1 hash;
        QVERIFY(hash.SelfTest());
        QCOMPARE(hash.GetId(), 2);
        QCOMPARE(hash.GetAlgorithm(), QStringLiteral("SHA1"));
        QCOMPARE(hash.GetHashSize(), 160);
        // The base class reports no hash size and its self-test fails.
        TGUX_hash base;
        QCOMPARE(base.GetHashSize(), -1);
        QVERIFY(!base.SelfTest());
    }
};

QTEST_MAIN(tst_sha1)
#include "tst_sha1.moc"
