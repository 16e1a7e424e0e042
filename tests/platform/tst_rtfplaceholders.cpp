/*
 * Tests RtfPlaceholders::fill, which puts a date, a time and a user name in place of [DATUM],
 * [ZEIT] and [BENUTZER] in a text block. A fixed moment and the German locale make the expected
 * text exact. Results are checked through RtfPlainText::fromStoredText, and the filled RTF must
 * stay pure ASCII. A plain-text block and a raw byte-stream variant are checked as well.
 */
#include "platform/RtfPlaceholders.h"
#include "platform/RtfPlainText.h"

#include <QtTest>

namespace {
// The seconds are 59, so the expected "09:05" shows that [ZEIT] carries hours and minutes only,
// without rounding.
const QDateTime kNow(QDate(2025, 2, 3), QTime(9, 5, 59));
const QLocale kGerman(QLocale::German, QLocale::Germany);
}  // namespace

class TestRtfPlaceholders : public QObject {
    Q_OBJECT

private slots:
    void fillsEveryOccurrence();
    void matchesCaseSensitively();
    void userNameIsEscaped_data();
    void userNameIsEscaped();
    void plainTextBlockTakesValuesAsTheyAre();
    void byteStreamVariantMatches();
};

void TestRtfPlaceholders::fillsEveryOccurrence()
{
    // [DATUM] appears twice and both are filled. In the plain twin the \par becomes CR LF before
    // "Max".
    const QString filled = RtfPlaceholders::fill(QStringLiteral(R"({\rtf1 [DATUM], [ZEIT] [DATUM]\par [BENUTZER]})"),
                                                 kNow, QStringLiteral("Max"), kGerman);
    QCOMPARE(RtfPlainText::fromStoredText(filled), QString("03.02.2025, 09:05 03.02.2025\r\nMax"));
}

void TestRtfPlaceholders::matchesCaseSensitively()
{
    // No placeholder here matches: two differ in case, and the third is split by the {\b UM]}
    // group, so the output must equal the input.
    const QString rtf = QStringLiteral(R"({\rtf1 [Datum] [zeit] [DAT{\b UM]}})");
    QCOMPARE(RtfPlaceholders::fill(rtf, kNow, "Max", kGerman), rtf);
}

void TestRtfPlaceholders::userNameIsEscaped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("braces and backslash") << QStringLiteral("A}{\\par B");
    QTest::newRow("umlauts") << QString::fromUtf8("Jürgen Müßig");
    QTest::newRow("beyond code page") << QString::fromUtf8("Łukasz 😀");
}

void TestRtfPlaceholders::userNameIsEscaped()
{
    QFETCH(QString, name);
    // The block uses \uc2, which an unescaped \u would upset.
    const QString block = QStringLiteral(R"({\rtf1\uc2 Von [BENUTZER] \u8364\'80\'80 Ende})");
    const QString filled = RtfPlaceholders::fill(block, kNow, name, kGerman);
    QCOMPARE(RtfPlainText::fromStoredText(filled), QString::fromUtf8("Von %1 € Ende").arg(name));
    // Every character below 0x80 shows that braces, the backslash and non-ASCII letters in the
    // name went out as RTF escapes.
    for (const QChar c : filled)
        QVERIFY(c.unicode() < 0x80);
}

void TestRtfPlaceholders::plainTextBlockTakesValuesAsTheyAre()
{
    // The block is not RTF, so the braces and the umlaut go in unchanged.
    QCOMPARE(RtfPlaceholders::fill(QStringLiteral("[BENUTZER] am [DATUM]"), kNow, "{Jürgen}", kGerman),
             QString::fromUtf8("{Jürgen} am 03.02.2025"));
}

void TestRtfPlaceholders::byteStreamVariantMatches()
{
    const QByteArray filled = RtfPlaceholders::fill(QByteArray(R"({\rtf1 [ZEIT] [BENUTZER]})"), kNow,
                                                    QString::fromUtf8("Jö"), kGerman);
    QCOMPARE(filled, QByteArray(R"({\rtf1 09:05 J{\uc0\u246}})"));
}

QTEST_MAIN(TestRtfPlaceholders)
#include "tst_rtfplaceholders.moc"
