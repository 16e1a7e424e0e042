/*
 * Checks the password scrambler of the client list against fixed vectors and in round trips. Each
 * plain character is added to the key character at the same position, with the key repeating, and
 * each sum is written as upper-case hex. The key comes from an explicit argument, else from the
 * program setting, else from the built-in default.
 */
#include "platform/ProgramSettings.h"
#include "signin/TJEXClients.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// The additive scrambler of the client list passwords.
class TestScrambler : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Clears any stored key so that calls without a key use the built-in default.
        QSettings(QStringLiteral("Orbeka"), QStringLiteral("Tempalo")).remove(QStringLiteral("Security/ScrambleKey"));
    }

    void vectors_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("one char, default key") << "a" << QString() << "B8";
        QTest::newRow("default key") << "geheim" << QString() << "BEC79DD0BAE7";
        QTest::newRow("explicit default key") << "tempalo" << "Wb5kQz7pLm2xRt8vN" << "CBC7A2DBB2E6A6";
        // 'A'+'A' gives 82 and 'A'+'B' gives 83, and the two-character key repeats, so the pair
        // appears twice.
        QTest::newRow("own key wraps") << "AAAA" << "AB" << "82838283";
        QTest::newRow("upper-case digits") << "Orbeka#2024!" << QString() << "A6D497D0BCDB5AA27C9F6699";
    }

    void vectors()
    {
        QFETCH(QString, plain);
        QFETCH(QString, key);
        QFETCH(QString, scrambled);
        QCOMPARE(TJEXClients::EncodeString(plain, key), scrambled);
        QCOMPARE(TJEXClients::DecodeString(scrambled, key), plain);
    }

    void roundTripOfPrintableAsciiLongerThanKey()
    {
        QString text;
        for (char c = ' '; c <= '~'; ++c)
            text += QLatin1Char(c);
        const QString scrambled = TJEXClients::EncodeString(text);
        // Printable ASCII plus any key character stays at most 0xFF, so each character gives
        // exactly two digits.
        QCOMPARE(scrambled.size(), 2 * text.size());
        QCOMPARE(TJEXClients::DecodeString(scrambled), text);
        QCOMPARE(TJEXClients::DecodeString(scrambled, QStringLiteral("Wb5kQz7pLm2xRt8vN")), text);
    }

    void trailingSingleDigitIsIgnored()
    {
        // B8, C4 and 98 decode to "abc", and the lone trailing "1" is dropped.
        QCOMPARE(TJEXClients::DecodeString(QStringLiteral("B8C4981")), QStringLiteral("abc"));
    }

    void sumAbove0xFFTakesThreeDigitsAndDoesNotDecodeBack()
    {
        const QString text = QStringLiteral("\u00FF");
        QCOMPARE(TJEXClients::EncodeString(text), QStringLiteral("156"));  // 0xFF + 'W'
        // Decoding reads pairs of digits, so the three-digit "156" splits wrongly.
        QVERIFY(TJEXClients::DecodeString(TJEXClients::EncodeString(text)) != text);
    }

    void keyComesFromProgramSetting()
    {
        ProgramSettings::setValue(QStringLiteral("Security/ScrambleKey"), QStringLiteral("AB"));
        QCOMPARE(TJEXClients::EncodeString(QStringLiteral("AAAA")), QStringLiteral("82838283"));
        // Removing the setting brings back the default key, which gives "a" the scrambled form B8.
        QSettings(QStringLiteral("Orbeka"), QStringLiteral("Tempalo")).remove(QStringLiteral("Security/ScrambleKey"));
        QCOMPARE(TJEXClients::EncodeString(QStringLiteral("a")), QStringLiteral("B8"));
        // An empty setting is no key: the built-in default applies.
        ProgramSettings::setValue(QStringLiteral("Security/ScrambleKey"), QString());
        QCOMPARE(TJEXClients::EncodeString(QStringLiteral("geheim")), QStringLiteral("BEC79DD0BAE7"));
        QCOMPARE(TJEXClients::DecodeString(QStringLiteral("BEC79DD0BAE7")), QStringLiteral("geheim"));
        QSettings(QStringLiteral("Orbeka"), QStringLiteral("Tempalo")).remove(QStringLiteral("Security/ScrambleKey"));
    }
};

QTEST_MAIN(TestScrambler)
#include "tst_scrambler.moc"
