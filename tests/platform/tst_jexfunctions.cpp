/*
 * Tests the free helper functions: rounding half away from zero, rounding to a number of decimals,
 * the translation hook, writing a double with a dot, version texts built from TJEXVersionInfo, the
 * window caption, special folder lookup and reading environment values. The slots do not depend on
 * each other's results. initTestCase puts QStandardPaths into test mode first, so folder lookups
 * avoid the user's real folders. The translation, locale and folder tests undo their global
 * changes before they end.
 */
#include "platform/BuildInfo.h"
#include "platform/JexFunctions.h"
#include "platform/ProgramSettings.h"
#include "signin/TranslateText.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

class TestJexFunctions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void roundHalfAway_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("2.5") << 2.5 << qint64(3);
        QTest::newRow("-2.5") << -2.5 << qint64(-3);
        // These two rows pin the tolerance. 2.4999999995 is close enough to 2.5 to round up, and
        // 2.4999999 is not, so it rounds down.
        QTest::newRow("inside bias") << 2.4999999995 << qint64(3);
        QTest::newRow("outside bias") << 2.4999999 << qint64(2);
        // -0.2 rounds to 0, and the result is an integer, so there is no negative zero.
        QTest::newRow("-0.2") << -0.2 << qint64(0);
        QTest::newRow("zero") << 0.0 << qint64(0);
        // Input outside the range saturates: NaN gives 0, while huge values and infinity give the
        // qint64 limits.
        QTest::newRow("NaN") << std::nan("") << qint64(0);
        QTest::newRow("huge") << 1e30 << std::numeric_limits<qint64>::max();
        QTest::newRow("-huge") << -1e30 << std::numeric_limits<qint64>::min();
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::max();
    }
    void roundHalfAway()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(RoundHalfAway(value), expected);
    }

    void roundToDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // As a double, 1.005 lies slightly below 1.005, so plain scaling and rounding would give
        // 1.00. The expected 1.01 shows that the same tolerance applies here.
        QTest::newRow("1.005") << 1.005 << 2 << 1.01;
        QTest::newRow("-1.005") << -1.005 << 2 << -1.01;
        QTest::newRow("0.125") << 0.125 << 2 << 0.13;
        // A negative decimal count acts as 0, so 2.5 rounds to 3.
        QTest::newRow("negative n counts as 0") << 2.5 << -3 << 3.0;
        QTest::newRow("n = 0") << -2.5 << 0 << -3.0;
        QTest::newRow("money sum") << 0.1 + 0.2 << 2 << 0.3;
        // The decimal count is capped at 9, so asking for 12 gives the result with 9 decimals.
        QTest::newRow("n above 9 clamped") << 1.23456789012 << 12 << 1.234567890;
    }
    void roundToDecimals()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(RoundToDecimals(value, decimals), expected);
    }

    void translateTextWithoutTranslation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // With no lookup installed, the default text comes back with "<br>" and "<BR>" each turned
        // into "\n\r" in that order. Other spellings are left as they are.
        QTest::newRow("lower") << "Eins<br>Zwei" << QString("Eins\n\rZwei");
        QTest::newRow("both cases") << "a<br>b<BR>c" << QString("a\n\rb\n\rc");
        QTest::newRow("mixed case stays") << "a<Br>b" << QString("a<Br>b");
        QTest::newRow("plain") << "Kennwort falsch!" << QString("Kennwort falsch!");
    }
    void translateTextWithoutTranslation()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Slots run in declaration order, so no lookup has been installed yet. The next slot
        // clears its own lookup again.
        QVERIFY(!HasTranslationLookup());
        QCOMPARE(TranslateText("ID", text), expected);
    }

    void translateTextUsesInstalledLookup()
    {
        // The lookup gets the id and the default text. Answering with the id plus "!" proves that
        // the lookup was used.
        SetTranslationLookup([](const QString& id, const QString&) { return id + "!"; });
        QCOMPARE(TranslateText("USER_LOGIN", "Anmelden"), QString("USER_LOGIN!"));
        // An empty function removes the lookup, and the default text is returned again.
        SetTranslationLookup({});
        QCOMPARE(TranslateText("USER_LOGIN", "Anmelden"), QString("Anmelden"));
    }

    void floatToDotStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1.5") << 1.5 << "1.5";
        QTest::newRow("3") << 3.0 << "3";
        QTest::newRow("negative") << -0.25 << "-0.25";
        QTest::newRow("19 percent") << 19.0 << "19";
        // 15 significant digits, as the platform's general format writes them.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("1/3") << 1.0 / 3.0 << "0.333333333333333";
        QTest::newRow("2/3 rounds") << 2.0 / 3.0 << "0.666666666666667";
        QTest::newRow("price") << 1234.56 << "1234.56";
        QTest::newRow("15 integer digits") << 123456789012345.0 << "123456789012345";
        // Sixteen integer digits exceed the 15 significant digits, so the number switches to
        // exponent form with a plain "E" and no "+" or leading zeros.
        QTest::newRow("16 integer digits") << 1234567890123456.0 << "1.23456789012346E15";
        // 1E15 has sixteen integer digits and takes the exponent form, while the 15-digit value
        // above stays fixed.
        QTest::newRow("1E15") << 1e15 << "1E15";
        QTest::newRow("0.00001 fixed") << 0.00001 << "0.00001";
        // Values below 0.00001 use the exponent form, and 0.00001 itself stays fixed.
        QTest::newRow("below 0.00001") << 0.0000012 << "1.2E-6";
        QTest::newRow("negative small") << -0.000123 << "-0.000123";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void floatToDotStr()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        const QLocale saved;
        // A German default locale writes a decimal comma, so the dots in every expected text show
        // that FloatToDotStr does not follow it.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(FloatToDotStr(value), expected);
        QLocale::setDefault(saved);
    }

    void versionTexts_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<bool>("isShort");
        QTest::addColumn<bool>("withBuild");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << 0u << true << false << "1.5.2";
        // The short form leaves out the build even when withBuild asks for it.
        QTest::newRow("short ignores build") << 0u << true << true << "1.5.2";
        QTest::newRow("with build") << 0u << false << true << "1.5.2 Build 17";
        // Without the build word, the long form adds the build as a fourth number.
        QTest::newRow("four parts") << 0u << false << false << "1.5.2.17";
        QTest::newRow("debug") << BuildInfo::flagDebug << false << false << "1.5.2.17 DEBUG";
        // The flag words follow the version in a fixed order, and the special-build flag gives
        // BETA.
        QTest::newRow("all flags in order") << (BuildInfo::flagDebug | BuildInfo::flagPrivateBuild | BuildInfo::flagSpecialBuild)
                                            << true << false << "1.5.2 DEBUG PRIVATE BETA";
        // The pre-release flag adds no word.
        QTest::newRow("pre-release has no word") << BuildInfo::flagPreRelease << false << false << "1.5.2.17";
    }
    void versionTexts()
    {
        QFETCH(unsigned, flags);
        QFETCH(bool, isShort);
        QFETCH(bool, withBuild);
        QFETCH(QString, expected);
        TJEXVersionInfo info{1, 5, 2, 17, flags, true};
        QCOMPARE(GetVersionText(info, isShort, withBuild), expected);
    }

    void unreadableVersionGivesQuestionMarks()
    {
        TJEXVersionInfo info;
        QCOMPARE(GetVersionText(info, true, false), QString("??"));
        QCOMPARE(GetFullVersionText(info), QString("??"));
    }

    void fullVersionTextUsesLowerCaseFlags()
    {
        TJEXVersionInfo info{1, 5, 2, 17, BuildInfo::flagDebug | BuildInfo::flagSpecialBuild, true};
        // The full text always has four numbers, and its flag words are in lower case.
        QCOMPARE(GetFullVersionText(info), QString("1.5.2.17 debug beta"));
    }

    void captionNamesTitleBitnessAndVersion()
    {
        const QString caption = FormCaption("Benutzer anmelden");
        // Written out from the build's own numbers and flags: "1.5.0 Build 1", flag words after it.
        QString version = QString("%1.%2.%3 Build %4")
                              .arg(BuildInfo::versionMajor)
                              .arg(BuildInfo::versionMinor)
                              .arg(BuildInfo::versionPatch)
                              .arg(BuildInfo::versionBuild);
        if (BuildInfo::isDebugBuild)
            version += " DEBUG";
        if (BuildInfo::isPrivateBuild)
            version += " PRIVATE";
        if (BuildInfo::isSpecialBuild)
            version += " BETA";
        // The caption is the product, the pointer width in bits, the version with its build and
        // flag words, then " | " and the form's title.
        const QString expected = QString("JEX-Tempalo (%1 Bit) %2 | Benutzer anmelden")
                                     .arg(sizeof(void*) == 8 ? 64 : 32)
                                     .arg(version);
        QCOMPARE(caption, expected);
    }

    void specialFolders()
    {
        // Test mode puts the per-user data folder under ~/.qttest.
        QCOMPARE(GetSpecialFolder(CSIDL_LOCAL_APPDATA), QDir::homePath() + "/.qttest/share/");
        QTemporaryDir shared;
        // The setting is tried with a trailing slash and then without one. Both times the folder
        // comes back ending in exactly one "/".
        ProgramSettings::setValue("Paths/CommonDocuments", shared.path() + "/");
        QCOMPARE(GetSpecialFolder(CSIDL_COMMON_DOCUMENTS), shared.path() + "/");
        ProgramSettings::setValue("Paths/CommonDocuments", shared.path());
        QCOMPARE(GetSpecialFolder(CSIDL_COMMON_DOCUMENTS), shared.path() + "/");
        // Removes the setting from the program's settings store, so later runs start without it.
        QSettings("Orbeka", "Tempalo").remove("Paths/CommonDocuments");
        // An unknown folder id gives an empty string.
        QCOMPARE(GetSpecialFolder(12345), QString());
    }

    void longEnvironmentValueIsReadInFull()
    {
        const QByteArray value(300, 'x');
        qputenv("TEMPALO_LONG_VALUE", value);
        // The whole 300 characters must come back, and a variable that is not set gives an empty
        // string.
        QCOMPARE(GetEnvironmentValue("TEMPALO_LONG_VALUE").size(), 300);
        QCOMPARE(GetEnvironmentValue("TEMPALO_NOT_SET_AT_ALL"), QString());
    }
};

QTEST_GUILESS_MAIN(TestJexFunctions)
#include "tst_jexfunctions.moc"
