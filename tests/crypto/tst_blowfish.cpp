/*
 * Checks the Blowfish cipher against published ECB, variable-key and mode vectors, and then the
 * behaviour of its own block modes. These cover trailing partial blocks, CTR counters, the default
 * initial vector, key hashing for string keys, Base64 string operations and streams. keyed() gives
 * every test the same keying path: the key length in bits and an optional IV. Most tests encrypt,
 * call Reset to return the chaining value to the IV, then decrypt and expect the input back. Error
 * tests check the exception type, its message, and that the cipher stays uninitialised.
 */
#include "crypto/GUXCrypt.h"

#include <QBuffer>
#include <QtTest>

// Blowfish and the 64-bit block modes against the published test sets
// (Eric Young's ECB, variable-key and mode vectors).
class tst_blowfish : public QObject {
    Q_OBJECT

private:
    // Test data is written as hex text.
    static QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

    static void keyed(TGUX_blowfish& bf, const QByteArray& key, const QByteArray& iv = {})
    {
        // Key size is in bits, bytes × 8; an empty IV passes null so the cipher picks its default
        // initial vector.
        bf.Init(key.constData(), quint32(key.size() * 8), iv.isEmpty() ? nullptr : iv.constData());
    }

private slots:
    void ecbVectors_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        const char* rows[][3] = {
            {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
            {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
            {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
            {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
            {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
            {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
            {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
            {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
            {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
            {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
            {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
            {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
            {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
            {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
            {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
            {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
            {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
            {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
            {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
            {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
            {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
            {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
            {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
            {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
            {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
            {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
            {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
            {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
            {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
            {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
            {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
            {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
            {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
        };
        for (const auto& r : rows)
            QTest::newRow(r[0] + QByteArray("/") + r[1]) << hex(r[0]) << hex(r[1]) << hex(r[2]);
    }

    void ecbVectors()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        TGUX_blowfish bf;
        keyed(bf, key);
        QByteArray out(8, '\0');
        bf.EncryptECB(plain.constData(), out.data());
        // Uppercase hex makes a mismatch readable in the failure output.
        QCOMPARE(out.toHex().toUpper(), cipher.toHex().toUpper());
        // Decrypting in place turns the block back into the plaintext.
        bf.DecryptECB(out.constData(), out.data());
        QCOMPARE(out, plain);
    }

    void variableKeyLength_data()
    {
        QTest::addColumn<int>("keyBytes");
        QTest::addColumn<QByteArray>("cipher");
        const char* expected[] = {
            "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
            "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
            "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
            "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
            "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
            "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
        };
        for (int i = 0; i < 24; ++i)
            QTest::newRow(QByteArray::number(i + 1) + " bytes") << i + 1 << hex(expected[i]);
    }

    void variableKeyLength()
    {
        QFETCH(int, keyBytes);
        QFETCH(QByteArray, cipher);
        // Each row keys with the first 1 to 24 bytes of one fixed key and encrypts one fixed
        // block.
        const QByteArray key = hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677").left(keyBytes);
        TGUX_blowfish bf;
        keyed(bf, key);
        QByteArray out(8, '\0');
        bf.EncryptECB(hex("FEDCBA9876543210").constData(), out.data());
        QCOMPARE(out.toHex().toUpper(), cipher.toHex().toUpper());
    }

    void publishedModeVectors_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        // 28 characters plus a NUL give 29 bytes; CFB and OFB work on that length directly.
        const QByteArray text = QByteArray("7654321 Now is the time for ") + '\0';  // 29 bytes
        QByteArray padded = text;
        // CBC works on whole blocks here, so the text is padded with zeros to 32 bytes, four
        // blocks.
        padded.append(QByteArray(32 - text.size(), '\0'));
        QTest::newRow("CBC") << int(cmCBC) << padded
                             << hex("6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC");
        QTest::newRow("CFB64") << int(cmCFBblock) << text
                               << hex("E73214A2822139CAF26ECF6D2EB9E76E3DA3DE04D1517200519D57A6C3");
        QTest::newRow("OFB64") << int(cmOFB) << text
                               << hex("E73214A2822139CA62B343CC5B65587310DD908D0C241B2263C2CF80DA");
    }

    void publishedModeVectors()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        TGUX_blowfish bf;
        keyed(bf, hex("0123456789ABCDEFF0E1D2C3B4A59687"), hex("FEDCBA9876543210"));
        bf.setCipherMode(TGUX_ciphermode(mode));
        QByteArray out(plain.size(), '\0');
        bf.Encrypt(plain.constData(), out.data(), quint32(plain.size()));
        QCOMPARE(out.toHex().toUpper(), cipher.toHex().toUpper());
        // Reset returns the chaining value to the IV so decryption starts where encryption did.
        bf.Reset();
        bf.Decrypt(out.constData(), out.data(), quint32(out.size()));
        QCOMPARE(out, plain);
    }

    void selfTest()
    {
        TGUX_blowfish bf;
        QVERIFY(bf.SelfTest());
        QCOMPARE(bf.GetId(), 5);
        QCOMPARE(bf.GetAlgorithm(), QStringLiteral("Blowfish"));
        QCOMPARE(bf.GetMaxKeySize(), 448);
        QCOMPARE(bf.GetBlockSize(), 64);
        // Without setCipherMode the cipher works in CBC.
        QCOMPARE(bf.CipherMode(), cmCBC);
    }

    // Without an initial vector the chaining starts at E(zero block).
    void defaultInitialVectorIsEncryptedZeroBlock()
    {
        TGUX_blowfish bf;
        // A zero key without an IV; the default IV then equals the first ECB vector's ciphertext
        // for zero key and zero block.
        keyed(bf, QByteArray(8, '\0'));
        QByteArray iv(8, '\0');
        bf.GetIV(iv.data());
        QCOMPARE(iv, hex("4EF997456198DD78"));
    }

    // CFB-8: each byte is XORed with the first byte of E(CV); CV takes the ciphertext byte.
    void cfb8FollowsTheBlockFunction()
    {
        TGUX_blowfish bf;
        const QByteArray zero(8, '\0');
        keyed(bf, zero, zero);
        const QByteArray plain = hex("0011");
        QByteArray out(2, '\0');
        bf.EncryptCFB8bit(plain.constData(), out.data(), 2);
        // With CV all zero, E(CV) is that first ECB vector, whose first byte is 0x4E.
        QCOMPARE(quint8(out[0]), quint8(0x00 ^ 0x4E));

        TGUX_blowfish ecb;
        keyed(ecb, zero);
        // After one byte, CV drops its first byte and takes the ciphertext byte at the end.
        QByteArray cv = zero.mid(1) + out.left(1);
        QByteArray t(8, '\0');
        ecb.EncryptECB(cv.constData(), t.data());
        QCOMPARE(quint8(out[1]), quint8(0x11 ^ quint8(t[0])));

        QByteArray chaining(8, '\0');
        bf.GetIV(chaining.data());
        // After two bytes, CV holds six zero bytes and then both ciphertext bytes.
        QCOMPARE(chaining, zero.mid(2) + out);
    }

    // 13 bytes: one block by the block rule, five by the trailing rule.
    void modesRoundTripWithTrailingBytes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("CBC") << int(cmCBC);
        QTest::newRow("CFB8") << int(cmCFB8bit);
        QTest::newRow("CFBblock") << int(cmCFBblock);
        QTest::newRow("OFB") << int(cmOFB);
        QTest::newRow("CTR") << int(cmCTR);
    }

    // 13 bytes are one full block of 8 and a trailing 5; encryption runs in place.
    void modesRoundTripWithTrailingBytes()
    {
        QFETCH(int, mode);
        const QByteArray plain("Hello, world!");
        QCOMPARE(plain.size(), 13);
        TGUX_blowfish bf;
        keyed(bf, QByteArray("sixteen byte key"), hex("0102030405060708"));
        bf.setCipherMode(TGUX_ciphermode(mode));
        QByteArray out = plain;
        bf.Encrypt(out.constData(), out.data(), quint32(out.size()));  // in place
        QVERIFY(out != plain);
        QCOMPARE(out.size(), 13);
        bf.Reset();
        bf.Decrypt(out.constData(), out.data(), quint32(out.size()));
        QCOMPARE(out, plain);
    }

    // In CBC the trailing bytes are not padded: C1 = E(P1 XOR IV), and the five extra bytes are
    // XORed with the first five bytes of E(C1).
    void cbcTrailingBytesUseEncryptedChainingValue()
    {
        const QByteArray key("0123456789abcdef");
        const QByteArray iv = hex("1122334455667788");
        const QByteArray plain("ABCDEFGHijklm");
        TGUX_blowfish bf;
        keyed(bf, key, iv);
        QByteArray out(13, '\0');
        bf.EncryptCBC(plain.constData(), out.data(), 13);

        TGUX_blowfish ecb;
        keyed(ecb, key);
        QByteArray block(8, '\0');
        for (int i = 0; i < 8; ++i)
            block[i] = char(plain[i] ^ iv[i]);
        QByteArray c1(8, '\0');
        ecb.EncryptECB(block.constData(), c1.data());
        QCOMPARE(out.left(8), c1);
        QByteArray stream(8, '\0');
        ecb.EncryptECB(c1.constData(), stream.data());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(quint8(out[8 + i]), quint8(plain[8 + i] ^ stream[i]));
    }

    // The counter ends in FE; two blocks use FE and FF, and it then advances to 100 with a carry
    // into the next byte.
    void ctrAdvancesCounterPerBlockWithCarry()
    {
        TGUX_blowfish bf;
        keyed(bf, QByteArray("counter key"), hex("00000000000000FE"));
        QByteArray data(16, 'x');
        bf.EncryptCTR(data.constData(), data.data(), 16);
        QByteArray cv(8, '\0');
        bf.GetIV(cv.data());
        QCOMPARE(cv, hex("0000000000000100"));

        TGUX_blowfish ecb;
        keyed(ecb, QByteArray("counter key"));
        QByteArray t(8, '\0');
        // The second block is keyed with counter FF, the value after one increment.
        ecb.EncryptECB(hex("00000000000000FF").constData(), t.data());
        for (int i = 0; i < 8; ++i)
            QCOMPARE(quint8(data[8 + i]), quint8('x' ^ t[i]));

        TGUX_blowfish all;
        // Three bytes are a partial block yet still advance the counter, and the carry runs
        // through every FF byte.
        keyed(all, QByteArray("counter key"), hex("00FFFFFFFFFFFFFF"));
        all.EncryptCTR(data.constData(), data.data(), 3);
        all.GetIV(cv.data());
        QCOMPARE(cv, hex("0100000000000000"));
    }

    // Key sizes must be above zero, at most 448 bits and a multiple of 4, with at least one whole
    // byte.
    void invalidKeySizes_data()
    {
        QTest::addColumn<int>("bits");
        QTest::newRow("zero") << 0;
        QTest::newRow("four bits: no whole key byte") << 4;
        QTest::newRow("not a multiple of 4") << 66;
        QTest::newRow("above 448") << 452;
    }

    void invalidKeySizes()
    {
        QFETCH(int, bits);
        const QByteArray key(64, 'k');
        TGUX_blowfish bf;
        try {
            bf.Init(key.constData(), quint32(bits), nullptr);
            QFAIL("no exception");
        } catch (const EDCP_cipher& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid key size"));
        }
        // A failed Init leaves the cipher unkeyed.
        QVERIFY(!bf.Initialized());
    }

    // Every operation before Init, including Reset and GetIV, throws EDCP_blockcipher.
    void unkeyedCipherRaises()
    {
        TGUX_blowfish bf;
        QByteArray buf(8, '\0');
        QVERIFY_THROWS_EXCEPTION(EDCP_blockcipher, bf.EncryptECB(buf.constData(), buf.data()));
        QVERIFY_THROWS_EXCEPTION(EDCP_blockcipher, bf.Encrypt(buf.constData(), buf.data(), 8));
        QVERIFY_THROWS_EXCEPTION(EDCP_blockcipher, bf.Reset());
        QVERIFY_THROWS_EXCEPTION(EDCP_blockcipher, bf.GetIV(buf.data()));
        QVERIFY_THROWS_EXCEPTION(EDCP_blockcipher, bf.EncryptString("abc"));

        keyed(bf, QByteArray("some key"));
        // Burn clears the key, so later operations fail as if the cipher had never been keyed.
        bf.Burn();
        QVERIFY(!bf.Initialized());
        try {
            bf.DecryptECB(buf.constData(), buf.data());
            QFAIL("no exception");
        } catch (const EDCP_blockcipher& e) {
            QCOMPARE(e.message(), QStringLiteral("Cipher not initialized"));
        }
    }

    // InitStr keys with the SHA-1 digest of the key text; keying directly with that digest gives
    // the same ciphertext.
    void initStrUsesSha1DigestAsKey()
    {
        const QByteArray keyText("7E1B0F93-4A6D-4C28-9E51-B0D3A8F26C47");
        TGUX_blowfish a;
        a.InitStr(keyText, TGUX_hashclass::of<TGUX_sha1>());
        TGUX_blowfish b;
        const QByteArray digest = TGUX_sha1::digestOf(keyText);
        keyed(b, digest);
        const QByteArray text("V1|130|-1|000042|2024-01-02 03:04:05|demo|$$");
        QCOMPARE(a.EncryptString(text), b.EncryptString(text));
    }

    void stringOperationsUseCfb8AndBase64()
    {
        const QByteArray key("chain key");
        TGUX_blowfish one;
        one.InitStr(key, TGUX_hashclass::of<TGUX_sha1>());
        // String operations always use CFB-8, so this mode change has no effect on them.
        one.setCipherMode(cmOFB);  // ignored by the string operations
        TGUX_blowfish two;
        two.InitStr(key, TGUX_hashclass::of<TGUX_sha1>());

        const QByteArray encrypted = one.EncryptString("hello");
        // Five bytes in CFB-8 stay five bytes, and Base64 turns them into two groups: 8 characters
        // ending in padding.
        QCOMPARE(encrypted.size(), 8);
        QVERIFY(encrypted.endsWith('='));
        QCOMPARE(two.EncryptString("hello"), encrypted);

        TGUX_blowfish raw;
        raw.InitStr(key, TGUX_hashclass::of<TGUX_sha1>());
        QByteArray bytes("hello");
        raw.EncryptCFB8bit(bytes.constData(), bytes.data(), 5);
        QCOMPARE(Base64EncodeAnsi(bytes), encrypted);

        TGUX_blowfish fresh;
        fresh.InitStr(key, TGUX_hashclass::of<TGUX_sha1>());
        QCOMPARE(fresh.DecryptString(encrypted), QByteArray("hello"));

        // The chaining value moves on: the same text encrypts differently the second time.
        QVERIFY(one.EncryptString("hello") != encrypted);
        one.Reset();
        QCOMPARE(one.EncryptString("hello"), encrypted);
    }

    void unicodeStringsRoundTrip()
    {
        const QString text = QStringLiteral("Grüße € ✓");
        TGUX_blowfish a;
        a.InitUnicodeStr(QStringLiteral("Schlüssel"), TGUX_hashclass::of<TGUX_sha1>());
        const QString encrypted = a.EncryptUnicodeString(text);
        // The 9 UTF-16 units are 18 bytes, and Base64 makes 4 × 6 = 24 characters of them.
        QCOMPARE(encrypted.size(), 4 * ((text.size() * 2 + 2) / 3));
        TGUX_blowfish b;
        b.InitUnicodeStr(QStringLiteral("Schlüssel"), TGUX_hashclass::of<TGUX_sha1>());
        QCOMPARE(b.DecryptUnicodeString(encrypted), text);

        // The key text is hashed as UTF-16LE bytes.
        TGUX_blowfish c;
        const QByteArray digest = TGUX_sha1::digestOf(Utf16LeBytes(QStringLiteral("Schlüssel")));
        keyed(c, digest);
        QCOMPARE(c.EncryptUnicodeString(text), encrypted);
    }

    void initStrWithoutUsableHashRaises()
    {
        TGUX_blowfish bf;
        try {
            // The hash base class has no digest, so InitStr throws and leaves the cipher unkeyed.
            bf.InitStr("key", TGUX_hashclass::of<TGUX_hash>());  // base class: no digest
            QFAIL("no exception");
        } catch (const EDCP_cipher& e) {
            QCOMPARE(e.message(), QStringLiteral("Unable to allocate sufficient memory for hash digest"));
        }
        QVERIFY(!bf.Initialized());
    }

    void streams()
    {
        TGUX_blowfish enc;
        keyed(enc, QByteArray("stream key"));
        enc.setCipherMode(cmCFBblock);
        const QByteArray plain("0123456789");
        QBuffer in;
        in.setData(plain);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // CFB in whole-block mode adds no padding: 10 bytes in, 10 out.
        QCOMPARE(enc.EncryptStream(&in, &out, 10), quint32(10));
        QCOMPARE(out.data().size(), 10);

        TGUX_blowfish dec;
        keyed(dec, QByteArray("stream key"));
        dec.setCipherMode(cmCFBblock);
        QBuffer in2;
        in2.setData(out.data());
        in2.open(QIODevice::ReadOnly);
        QBuffer back;
        back.open(QIODevice::WriteOnly);
        QCOMPARE(dec.DecryptStream(&in2, &back, 10), quint32(10));
        QCOMPARE(back.data(), plain);

        // A size beyond the data processes what is there; a size of 0 does nothing.
        in.seek(0);
        QBuffer out2;
        out2.open(QIODevice::WriteOnly);
        // After the seek, 100 requested reads only the 10 bytes present; the stream is then at its
        // end, and a request of 0 returns 0.
        QCOMPARE(enc.EncryptStream(&in, &out2, 100), quint32(10));
        QCOMPARE(enc.EncryptStream(&in, &out2, 0), quint32(0));
    }

    void partialStreamsAreClampedToTheData()
    {
        TGUX_blowfish enc;
        keyed(enc, QByteArray("partial key"));
        QByteArray data(20000, 'a');
        QBuffer buffer(&data);
        // Encryption runs in place through the buffer: of 30000 requested on 20000 bytes, 16384
        // are processed and the rest is untouched.
        QCOMPARE(enc.PartialEncryptStream(&buffer, 30000), quint32(16384));
        QVERIFY(data.left(16384) != QByteArray(16384, 'a'));
        QCOMPARE(data.mid(16384), QByteArray(20000 - 16384, 'a'));

        QByteArray small("short");
        QBuffer smallBuffer(&small);
        // A request larger than a short buffer processes its five bytes.
        QCOMPARE(enc.PartialEncryptStream(&smallBuffer, 100), quint32(5));

        TGUX_blowfish dec;
        keyed(dec, QByteArray("partial key"));
        // A freshly keyed cipher decrypting the same 16384 bytes restores the whole buffer.
        QCOMPARE(dec.PartialDecryptStream(&buffer, 16384), quint32(16384));
        QCOMPARE(data, QByteArray(20000, 'a'));
    }
};

QTEST_MAIN(tst_blowfish)
#include "tst_blowfish.moc"
