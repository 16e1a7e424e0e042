/*
 * Runs broken, extreme and randomly mutated RTF through RtfReader into a QTextDocument and checks
 * that reading always ends in sensible text. The table-driven rows compare the plain text
 * RtfPlainText extracts and cap the first block's tab stops at RtfReader::kMaxTabStops. One test
 * nests 200000 groups. Another edits fixture files at random and bounds the resulting document by
 * the input's size.
 */
#include "platform/RtfPlainText.h"
#include "platform/RtfReader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {
// Takes the caller's document so that its block formats can still be inspected after the text has
// been compared.
QString readText(const QByteArray& rtf, QTextDocument& doc)
{
    RtfReader::read(rtf, &doc);
    return RtfPlainText::fromDocument(&doc);
}
}  // namespace

class TestRtfRobustness : public QObject {
    Q_OBJECT

private slots:
    void malformedInputGivesText_data();
    void malformedInputGivesText();
    void deepNestingIsBounded();
    void mutatedSamplesNeverGrowBeyondInput();
};

void TestRtfRobustness::malformedInputGivesText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Per the expected texts, text read before an error stays: unclosed groups keep their text,
    // stray closing braces add nothing, invalid hex shows as letters, and numbers beyond int range
    // leave the text alone.
    QTest::newRow("missing closing braces") << QByteArray(R"({\rtf1 {\b a{\i b)") << "ab";
    QTest::newRow("extra closing braces") << QByteArray(R"({\rtf1 a}}}})") << "a";
    QTest::newRow("truncated hex") << QByteArray(R"({\rtf1 a\'e)") << "ae";
    QTest::newRow("broken hex") << QByteArray(R"({\rtf1 a\'zzb})") << "azzb";
    QTest::newRow("lone backslash at end") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("huge numbers") << QByteArray(R"({\rtf1\fs99999999999999999999\li-99999999999\uc99999999 a\u99999999999b})")
                                  << "a";
    QTest::newRow("huge binary length") << QByteArray(R"({\rtf1 a\bin2147483647 xyz})") << "a";
    QTest::newRow("negative binary length") << QByteArray(R"({\rtf1 a\bin-5 b})") << "ab";
    QTest::newRow("huge colour index") << QByteArray(R"({\rtf1{\colortbl;\red1;}\cf2147483647\highlight-3 a})") << "a";
    QTest::newRow("unknown font") << QByteArray(R"({\rtf1{\fonttbl{\f0 A;}}\f77 a})") << "a";
    QTest::newRow("unterminated font table") << QByteArray(R"({\rtf1{\fonttbl{\f0 Tahoma)") << "";
    QTest::newRow("long control word") << QByteArray("{\\rtf1 ") + QByteArray(5000, 'x').prepend('\\') + " a}" << "a";
    QTest::newRow("unpaired surrogate") << QByteArray(R"({\rtf1 \u-10179?x})") << QString::fromUtf8("\uFFFDx");
    // The explicit size 12 keeps the NUL byte: "{\rtf1 a" is 8 bytes, then NUL, \x01 and "b}".
    // Without it the constructor would stop at the NUL.
    QTest::newRow("nul and controls") << QByteArray("{\\rtf1 a\0\x01" "b}", 12) << "ab";
    QTest::newRow("only opening brace") << QByteArray("{") << "";
    QTest::newRow("tab stops without end")
        << QByteArray("{\\rtf1") + QByteArray("\\tx100").repeated(10000) + " a}" << "a";
}

void TestRtfRobustness::malformedInputGivesText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    QCOMPARE(readText(rtf, doc), text);
    QVERIFY(doc.firstBlock().blockFormat().tabPositions().size() <= RtfReader::kMaxTabStops);
}

void TestRtfRobustness::deepNestingIsBounded()
{
    const int depth = 200000;
    // The "d" after the brace that closes the \rtf1 group lies outside the document and must not
    // appear.
    QByteArray rtf = "{\\rtf1 a" + QByteArray(depth, '{') + "\\b b" + QByteArray(depth, '}') + "c}d";
    QTextDocument doc;
    QCOMPARE(readText(rtf, doc), QString("abc"));
    // Unbalanced the other way: the text before the missing braces survives.
    QCOMPARE(readText("{\\rtf1 a" + QByteArray(depth, '{') + "b", doc), QString("ab"));
}

void TestRtfRobustness::mutatedSamplesNeverGrowBeyondInput()
{
    QList<QByteArray> seeds;
    for (const char* name : {"wordpad.rtf", "textblock.rtf"}) {
        // A missing fixture fails the test before any mutation.
        QFile file(qEnvironmentVariable("TEMPALO_FIXTURES") + "/rtf/" + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        seeds << file.readAll();
    }
    QRandomGenerator random(4711);  // fixed seed: the same cases on every run
    static const char alphabet[] = "{}\\';0123456789-? abuc\x80\xff";
    for (int round = 0; round < 3000; ++round) {
        QByteArray data = seeds[round % seeds.size()];
        const int edits = 1 + random.bounded(8);
        for (int e = 0; e < edits && !data.isEmpty(); ++e) {
            const int pos = random.bounded(int(data.size()));
            // Each edit does one of three things: replaces one byte from the alphabet, removes up
            // to 20 bytes, or inserts a copy of up to 40 bytes from elsewhere.
            switch (random.bounded(3)) {
            case 0: data[pos] = alphabet[random.bounded(int(sizeof(alphabet) - 1))]; break;
            case 1: data.remove(pos, 1 + random.bounded(20)); break;
            default: data.insert(pos, data.mid(random.bounded(int(data.size())), random.bounded(40))); break;
            }
        }
        QTextDocument doc;
        RtfReader::read(data, &doc);
        // characterCount includes the final paragraph separator, hence the +1. The mutated bytes
        // are printed so that a failing case can be repeated.
        QVERIFY2(doc.characterCount() <= data.size() + 1, data.constData());
    }
}

QTEST_MAIN(TestRtfRobustness)
#include "tst_rtfrobustness.moc"
