/*
 * Tests RtfReader, which turns RTF bytes or stored text into a QTextDocument. It compares block
 * texts, character and block formats, tables, pictures and link targets with what the RTF asks
 * for. Input comes from fixture files or from inline RTF as Windows editors write it. Helpers list
 * the block texts, find the format at the first occurrence of a text, encode small test images and
 * collect picture formats. Lengths are checked in pixels at 15 twips per pixel, and font sizes in
 * points, where \fs counts half-points.
 */
#include "platform/RtfPlainText.h"
#include "platform/RtfReader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

namespace {
QByteArray fixture(const QString& name)
{
    // Fixtures are found under the directory named by the TEMPALO_FIXTURES environment variable. A
    // missing file stops the whole run through qFatal instead of failing one test.
    QFile file(qEnvironmentVariable("TEMPALO_FIXTURES") + "/rtf/" + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QStringList blockTexts(const QTextDocument& document)
{
    QStringList texts;
    // Table cells are blocks of their own, so a table contributes its cell texts in order among
    // the paragraphs.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts;
}

// The character format at the first occurrence of a text.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    // When no fragment matches, a warning and a default format are returned, so the format checks
    // fail on wrong values instead of crashing.
    qWarning() << "no fragment with" << text;
    return {};
}

// Returns the first listed font family, or an empty string when the format names none.
QString family(const QTextCharFormat& format) { return format.fontFamilies().toStringList().value(0); }

QByteArray imageBytes(const char* type)
{
    // A 30 x 10 image filled with (0, 128, 255) lets readsPictures tell a decoded picture by its
    // size and blue channel.
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, type);
    return bytes;
}

// The picture formats of a document, in order.
QList<QTextImageFormat> pictures(const QTextDocument& document)
{
    QList<QTextImageFormat> list;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                list.append(it.fragment().charFormat().toImageFormat());
    return list;
}
}  // namespace

class TestRtfReader : public QObject {
    Q_OBJECT

private slots:
    void readsWordPadSample();
    void readsTextBlockWithTablesAndCharsets();
    void readsWhatWindowsEditorsWrite();
    void readsTextAndSpecialCharacters_data();
    void readsTextAndSpecialCharacters();
    void plainTextTwinLeavesOutHiddenText();
    void nestedGroupsRestoreFormats();
    void pageBreakStartsParagraphOnNewPage();
    void storedValueKeepsCharactersBeyondAscii();
    void storedPlainTextBecomesParagraphs();
    void longParagraphOfAlternatingRunsKeepsEveryFormat();
    void readsPictures_data();
    void readsPictures();
    void readsHyperlinkTargets_data();
    void readsHyperlinkTargets();
    void bulletTextStartsAtTheIndent();
};

void TestRtfReader::readsWordPadSample()
{
    QTextDocument doc;
    RtfReader::read(fixture("wordpad.rtf"), &doc);
    QCOMPARE(blockTexts(doc), (QStringList{QString::fromUtf8("Straße fett und kursiv,"), "rot unterstrichen",
                                           QString::fromUtf8("Preis:\t12 €\talt"), QString::fromUtf8("•\tPunkt"),
                                           QString::fromUtf8("Bild: \uFFFC Ende")}));

    const QTextCharFormat plain = formatOf(doc, "Stra");
    QCOMPARE(family(plain), QString("Tahoma"));
    // The fixture's body text must come out at 8 points in Tahoma and not bold.
    QCOMPARE(plain.fontPointSize(), 8.0);
    QVERIFY(plain.fontWeight() < QFont::DemiBold);
    QCOMPARE(formatOf(doc, "fett").fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(doc, "kursiv").fontItalic());
    QVERIFY(formatOf(doc, "kursiv").fontWeight() < QFont::DemiBold);

    const QTextCharFormat red = formatOf(doc, "rot");
    QCOMPARE(red.foreground().color(), QColor(255, 0, 0));
    QVERIFY(red.fontUnderline());
    QCOMPARE(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const QTextBlockFormat indented = doc.findBlockByNumber(2).blockFormat();
    // 48 px is 720 twips. With textIndent -24 the first line hangs, starting at 24 px (360 twips).
    QCOMPARE(indented.leftMargin(), 48.0);
    QCOMPARE(indented.rightMargin(), 24.0);
    QCOMPARE(indented.textIndent(), -24.0);
    QCOMPARE(indented.tabPositions().size(), 3);
    // From where the first line starts (360 twips): the hanging indent's own stop, then \tx1440.
    QCOMPARE(indented.tabPositions().at(0).position, 24.0);
    // \tx1440 lies at 1440 / 15 = 96 px, which is 96 - 24 = 72 px from the first line's start.
    QCOMPARE(indented.tabPositions().at(1).position, 72.0);
    QCOMPARE(indented.tabPositions().at(2).type, QTextOption::RightTab);
    QCOMPARE(family(formatOf(doc, "Preis")), QString("Segoe UI"));
    QCOMPARE(formatOf(doc, "Preis").fontPointSize(), 10.0);
    QVERIFY(formatOf(doc, "alt").fontStrikeOut());

    QCOMPARE(formatOf(doc, "Punkt").background().color(), QColor(255, 255, 0));
    // The yellow background belongs to the "Punkt" run only and must not carry over to the later
    // paragraph.
    QVERIFY(formatOf(doc, "Ende").background().style() == Qt::NoBrush);
}

void TestRtfReader::readsTextBlockWithTablesAndCharsets()
{
    QTextDocument doc;
    RtfReader::read(fixture("textblock.rtf"), &doc);
    QCOMPARE(blockTexts(doc),
             (QStringList{"Datum: [DATUM] Bearbeiter: [BENUTZER]",
                          QString::fromUtf8("Mit freundlichen Grüßen ą"),  // the font is Central European
                          "A1", "B1", "C1", "D1", "Link"}));
    // Block 2 is "A1", the first cell, so its cursor lies inside the table.
    const QTextTable* table = QTextCursor(doc.findBlockByNumber(2)).currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    // Cell (1, 0) holds "C1", so the cells fill the table row by row.
    QCOMPARE(table->cellAt(1, 0).firstCursorPosition().block().text(), QString("C1"));
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    // Each column is 2000 twips, which is 2000 / 15, about 133.3 px.
    QCOMPARE(widths[0].rawValue(), 2000 / 15.0);
    QCOMPARE(widths[1].rawValue(), 2000 / 15.0);
    // The "Link" paragraph comes after the table and lies outside it.
    QVERIFY(!QTextCursor(doc.findBlockByNumber(6)).currentTable());
    QCOMPARE(formatOf(doc, "Link").anchorHref(), QString("https://example.com"));
    QCOMPARE(formatOf(doc, "Bearbeiter").fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(doc, "Datum").fontWeight() < QFont::DemiBold);
    QCOMPARE(family(formatOf(doc, "Mit")), QString("Arial CE"));
    QCOMPARE(formatOf(doc, "Link").foreground().color(), QColor(128, 0, 0));
    QVERIFY(formatOf(doc, "Link").fontUnderline());
}

void TestRtfReader::readsWhatWindowsEditorsWrite()
{
    // A comment as the VCL rich edit (RichEdit 4.1) saves it, with the trailing empty line.
    QTextDocument richEdit;
    RtfReader::read(QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\r\n"
                               "{\\colortbl ;\\red0\\green0\\blue128;}\r\n"
                               "\\viewkind4\\uc1\\pard\\plain\\lang1031\\f0\\fs17\\cf1 Gr\\'fc\\'dfe an M\\u252?ller\\par\r\n"
                               "\\pard\\plain\\f0\\fs17\\par\r\n}\r\n"),
                    &richEdit);
    QCOMPARE(blockTexts(richEdit), (QStringList{QString::fromUtf8("Grüße an Müller"), QString()}));
    const QTextCharFormat comment = formatOf(richEdit, "Gr");
    QCOMPARE(family(comment), QString("Tahoma"));
    // \fs17 counts half-points, so 8.5 pt.
    QCOMPARE(comment.fontPointSize(), 8.5);
    // The colour table starts with an empty entry, so \cf1 picks the first listed colour, (0, 0,
    // 128).
    QCOMPARE(comment.foreground().color(), QColor(0, 0, 128));

    // A description as the rich-text view saves it: style sheet, page set-up, \pard\plain per paragraph.
    QTextDocument richView;
    RtfReader::read(QByteArray("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1031"
                               "{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil\\fcharset0 Segoe UI;}}\r\n"
                               "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
                               "{\\stylesheet{\\snext0 Normal;}{\\s1\\qc\\snext1 Centered;}}\r\n"
                               "\\paperw11906\\paperh16838\\margl1440\\margr1440\r\n"
                               "\\pard\\plain\\s1\\qc \\f1\\fs20\\b\\cf2 Titel\\par\r\n"
                               "\\pard\\plain \\f0\\fs16\\cf1 Zeile mit \\'e4\\tab Tab\\par\r\n}"),
                    &richView);
    QCOMPARE(blockTexts(richView), (QStringList{"Titel", QString::fromUtf8("Zeile mit ä\tTab")}));
    // \s1\qc centres the title paragraph.
    QCOMPARE(richView.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat title = formatOf(richView, "Titel");
    QCOMPARE(family(title), QString("Segoe UI"));
    QCOMPARE(title.fontPointSize(), 10.0);
    QCOMPARE(title.fontWeight(), int(QFont::Bold));
    QCOMPARE(title.foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat line = formatOf(richView, "Zeile");
    // \plain at the second paragraph ends the title's bold and its font, giving Tahoma from \f0.
    QVERIFY(line.fontWeight() < QFont::DemiBold);
    QCOMPARE(family(line), QString("Tahoma"));
    // \pard resets paragraph formats, so the centring of the title does not reach the second
    // paragraph.
    QCOMPARE(richView.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

void TestRtfReader::readsTextAndSpecialCharacters_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("hex byte") << QByteArray(R"({\rtf1\ansi K\'e4se})") << QString::fromUtf8("Käse");
    // Without \ansicpg the bytes decode as code page 1252, giving € and „.
    QTest::newRow("default code page is 1252") << QByteArray(R"({\rtf1 \'80\'84})") << QString::fromUtf8("€„");
    QTest::newRow("ansicpg 1250") << QByteArray(R"({\rtf1\ansi\ansicpg1250 \'b9})") << QString::fromUtf8("ą");
    QTest::newRow("unicode with fallback") << QByteArray(R"({\rtf1\uc1 12\u8364? netto})") << QString::fromUtf8("12€ netto");
    // Negative values count from 65536: -3913 + 65536 = 61623, which is 0xF0B7.
    QTest::newRow("negative unicode") << QByteArray(R"({\rtf1 \u-3913?})") << QString(QChar(0xF0B7));
    QTest::newRow("uc2 skips hex fallback") << QByteArray(R"({\rtf1\uc2 \u321\'4c\'4cx})") << QString::fromUtf8("Łx");
    QTest::newRow("uc0 skips nothing") << QByteArray(R"({\rtf1\uc0 \u228 a})") << QString::fromUtf8("äa");
    // The group end stops the three-character skip early, so "b" survives.
    QTest::newRow("fallback ends at group") << QByteArray(R"({\rtf1\uc3 {\u228}b})") << QString::fromUtf8("äb");
    // -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00 form a high and a low surrogate, which
    // must join into one character.
    QTest::newRow("surrogate pair") << QByteArray(R"({\rtf1\uc1 \u-10179?\u-8704?})") << QString::fromUtf8("😀");
    QTest::newRow("escaped braces") << QByteArray(R"({\rtf1 a\{b\}c\\d})") << QString("a{b}c\\d");
    QTest::newRow("special symbols") << QByteArray(R"({\rtf1 a\~b\-c\_d})")
                                     << QString::fromUtf8("a\u00A0b\u00ADc\u2011d");
    QTest::newRow("dashes and quotes")
        << QByteArray(R"({\rtf1 \emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet})")
        << QString::fromUtf8("—–‘’“”•");
    // \line stays inside the paragraph as the line separator U+2028, not a new block.
    QTest::newRow("line break") << QByteArray(R"({\rtf1 a\line b})") << QString("a\u2028b");
    QTest::newRow("tab") << QByteArray(R"({\rtf1 a\tab b})") << QString("a\tb");
    // Parts the editor cannot show stand in the text as one object each.
    QTest::newRow("starred destination kept") << QByteArray(R"({\rtf1 a{\*\unknown hidden}b})") << QString("a\uFFFCb");
    // Unknown control words are dropped together with their numeric parameter, and the text around
    // them is kept.
    QTest::newRow("unknown word keeps text") << QByteArray(R"({\rtf1 \foo a\bar5 b})") << QString("ab");
    // \bin4 takes the next four bytes raw, so those braces close no group. "b" is still inside the
    // picture group, the next brace closes it, and "c" follows.
    QTest::newRow("binary data") << QByteArray("{\\rtf1 a{\\pict\\bin4 }}}}b}c}") << QString("ac");
    // Raw CR and LF in the RTF source are not text.
    QTest::newRow("line breaks in source ignored") << QByteArray("{\\rtf1 a\r\nb\nc}") << QString("abc");
    QTest::newRow("field result kept")
        << QByteArray(R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt Seite}}})") << QString("Seite");
    // The \* before \fldrslt must not hide the field's result.
    QTest::newRow("starred field result kept")
        << QByteArray(R"({\rtf1 a {\field{\*\fldinst HYPERLINK "x"}{\*\fldrslt b}} c\par})") << QString("a b c");
    QTest::newRow("bookmark kept")
        << QByteArray(R"({\rtf1 a{\*\bkmkstart mark}b})") << QString("a\uFFFCb");
    // Hidden text stays in the document as one object character, whereas the plain-text twin
    // leaves it out.
    QTest::newRow("hidden text kept out of sight") << QByteArray(R"({\rtf1 a {\v b}c\par})") << QString("a \uFFFCc");
    QTest::newRow("hidden switched off") << QByteArray(R"({\rtf1 a\v b\v0 c})") << QString("a\uFFFCc");
    QTest::newRow("plain ends hidden") << QByteArray(R"({\rtf1 \v x\plain y})") << QString("\uFFFCy");
    QTest::newRow("tracked deletion kept out of sight")
        << QByteArray(R"({\rtf1 a {\deleted b}c {\deleted\revauthdel1 d}\deleted0 e})") << QString("a \uFFFCc \uFFFCe");
    QTest::newRow("header before the text and footnote kept")
        << QByteArray(R"({\rtf1 {\header Kopf}a{\footnote Fuss}b})") << QString("a\uFFFCb");
    // Only the outermost group is read, so text after its closing brace is ignored.
    QTest::newRow("text after document ignored") << QByteArray(R"({\rtf1 a}b)") << QString("a");
    QTest::newRow("empty document") << QByteArray(R"({\rtf1})") << QString();
}

void TestRtfReader::readsTextAndSpecialCharacters()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    RtfReader::read(rtf, &doc);
    QCOMPARE(blockTexts(doc).join(u'\n'), text);  // toPlainText() would turn \~ into a blank
}

// The plain-text twin leaves out what the document does not show.
void TestRtfReader::plainTextTwinLeavesOutHiddenText()
{
    QCOMPARE(RtfPlainText::fromStoredText(QStringLiteral(R"({\rtf1 a {\v b}c\par})")), QStringLiteral("a c"));
    QCOMPARE(RtfPlainText::fromStoredText(QStringLiteral(R"({\rtf1 x{\deleted y}z})")), QStringLiteral("xz"));
}

void TestRtfReader::nestedGroupsRestoreFormats()
{
    QTextDocument doc;
    RtfReader::read(QByteArray(R"({\rtf1 a{\b b{\i c}d}e\par})"), &doc);
    QCOMPARE(doc.toPlainText(), QString("abcde"));
    QVERIFY(formatOf(doc, "a").fontWeight() < QFont::DemiBold);
    QCOMPARE(formatOf(doc, "b").fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(doc, "c").fontItalic());
    QCOMPARE(formatOf(doc, "c").fontWeight(), int(QFont::Bold));
    QVERIFY(!formatOf(doc, "d").fontItalic());
    QVERIFY(formatOf(doc, "e").fontWeight() < QFont::DemiBold);
    QCOMPARE(doc.blockCount(), 1);  // the closing \par adds no empty paragraph
}

void TestRtfReader::pageBreakStartsParagraphOnNewPage()
{
    QTextDocument doc;
    RtfReader::read(QByteArray(R"({\rtf1 a\page b\par c})"), &doc);
    QCOMPARE(blockTexts(doc), (QStringList{"a", "b", "c"}));
    // \page ends "a" and gives "b" a page break before it. "c" starts after an ordinary \par and
    // must not get one.
    QVERIFY(doc.findBlockByNumber(1).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    QVERIFY(!(doc.findBlockByNumber(2).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
}

void TestRtfReader::storedValueKeepsCharactersBeyondAscii()
{
    // A latin1 column decoded by the driver: raw letters must stay what they are,
    // whatever code page the RTF names.
    QTextDocument doc;
    // The QString overload keeps raw characters such as Ł and the umlauts as they are, whatever
    // \ansicpg says. Only the \'e4 escape is decoded.
    RtfReader::read(QString::fromUtf8("{\\rtf1\\ansi\\ansicpg1250\\uc2 Grüße Ł \\'e4}"), &doc);
    QCOMPARE(doc.toPlainText(), QString::fromUtf8("Grüße Ł ä"));
}

void TestRtfReader::storedPlainTextBecomesParagraphs()
{
    QTextDocument doc;
    // Text without an RTF header becomes one paragraph per CR LF line. The braces and the trailing
    // backslash stay literal.
    RtfReader::readStoredText(QStringLiteral("Teamviewer Verbindung zu (123)\r\n\r\n{Notiz}\\"), &doc);
    QCOMPARE(blockTexts(doc), (QStringList{"Teamviewer Verbindung zu (123)", "", "{Notiz}\\"}));
    // Leading blanks before {\rtf are allowed.
    QVERIFY(RtfReader::isRtf(QStringLiteral("  {\\rtf1 x}")));
    // "{\rt" is not enough to count as RTF.
    QVERIFY(!RtfReader::isRtf(QStringLiteral("{\\rt x}")));
}

// One paragraph of thousands of format runs (a long description with
// alternating bold words) is read with every run's format.
void TestRtfReader::longParagraphOfAlternatingRunsKeepsEveryFormat()
{
    constexpr int runs = 3000;
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    QString expected;
    for (int i = 0; i < runs; ++i) {
        // Even i gives a bold "fett<i>" inside a {\b } group, odd i a plain "normal<i>", and each
        // word is followed by a blank.
        const QByteArray word = (i % 2 ? "normal" : "fett") + QByteArray::number(i);
        rtf += i % 2 ? word + ' ' : "{\\b " + word + "} ";
        expected += QString::fromLatin1(word) + ' ';
    }
    rtf += "\\par}";
    QTextDocument doc;
    RtfReader::read(rtf, &doc);
    QCOMPARE(doc.blockCount(), 1);
    QCOMPARE(doc.begin().text(), expected);
    int boldWords = 0, plainWords = 0;
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool bold = fragment.charFormat().fontWeight() >= QFont::Bold;
        for (const QString& word : fragment.text().split(' ', Qt::SkipEmptyParts)) {
            // Each word's boldness must match its prefix, so no run's format has leaked into a
            // neighbour.
            QCOMPARE(bold, word.startsWith("fett"));
            ++(bold ? boldWords : plainWords);
        }
    }
    // 3000 runs alternate, so exactly 1500 words of each kind.
    QCOMPARE(boldWords, runs / 2);
    QCOMPARE(plainWords, runs / 2);
}

void TestRtfReader::readsPictures_data()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QSizeF>("shownSize");
    QTest::addColumn<bool>("drawn");  // false: a grey box stands for it

    // The image bytes are hex-encoded because \pict data is written as hex text.
    const QByteArray png = imageBytes("PNG").toHex();
    const QByteArray jpeg = imageBytes("JPEG").toHex();
    QTest::newRow("png at its goal size")
        << "{\\pict\\pngblip\\picw30\\pich10\\picwgoal900\\pichgoal300\r\n" + png + "}" << QSizeF(60, 20) << true;
    // 50 % of 30 px is 15, and 200 % of 10 px is 20.
    QTest::newRow("png scaled") << "{\\pict\\picscalex50\\picscaley200\\pngblip " + png + "}" << QSizeF(15, 20)
                                << true;
    // The \shppict picture is used and the \nonshppict metafile is ignored, so one JPEG appears at
    // its own 30 x 10 size.
    QTest::newRow("jpeg in a shape")
        << "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn a}{\\sv 1}}}\\jpegblip " + jpeg
               + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}"
        << QSizeF(30, 10) << true;
    // 2540 and 1270 give 96 and 48 px, matching hundredths of a millimetre at 96 px per inch.
    QTest::newRow("metafile") << QByteArray("{\\pict\\wmetafile8\\picw2540\\pich1270 0100090000}") << QSizeF(96, 48)
                              << false;
    // 1500 / 15 = 100 px and 750 / 15 = 50 px.
    QTest::newRow("enhanced metafile") << QByteArray("{\\pict\\emfblip\\picwgoal1500\\pichgoal750 01000000}")
                                       << QSizeF(100, 50) << false;
    // The data cannot be decoded, so a box stands at the goal size, 150 / 15 = 10 px.
    QTest::newRow("broken png") << QByteArray("{\\pict\\pngblip\\picwgoal150\\pichgoal150 89504e47}") << QSizeF(10, 10)
                                << false;
}

// Pictures are objects of the text: shown at their size, PNG and JPEG drawn
// from their own bytes; the others stand there as a box.
void TestRtfReader::readsPictures()
{
    QFETCH(QByteArray, group);
    QFETCH(QSizeF, shownSize);
    QFETCH(bool, drawn);
    QTextDocument doc;
    RtfReader::read("{\\rtf1 vor " + group + " nach\\par}", &doc);
    // Each picture appears in the text as one object character.
    QCOMPARE(doc.toPlainText(), QString::fromUtf8("vor \uFFFC nach"));
    const QList<QTextImageFormat> found = pictures(doc);
    QCOMPARE(found.size(), 1);
    QCOMPARE(QSizeF(found[0].width(), found[0].height()), shownSize);
    // The image is looked up among the document's resources by the name in its format.
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(found[0].name())).value<QImage>();
    QVERIFY(!image.isNull());
    QCOMPARE(image.size() == QSize(30, 10), drawn);
    if (drawn)
        QVERIFY(qAbs(image.pixelColor(15, 5).blue() - 255) < 8);
}

void TestRtfReader::readsHyperlinkTargets_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("target");

    QTest::newRow("quoted") << QByteArray(R"({\field{\*\fldinst HYPERLINK "https://a.de/x y"}{\fldrslt Link}})")
                            << "https://a.de/x y";
    // The grouped instruction and the \o tip switch must not disturb the target, which is the
    // quoted address.
    QTest::newRow("grouped with tip")
        << QByteArray(R"({\field{\*\fldinst{\f0 HYPERLINK "mailto:a@b.de" \\o "Tipp"}}{\fldrslt{\ul Link}}})")
        << "mailto:a@b.de";
    // The \l switch turns the target into a bookmark link with a leading "#".
    QTest::newRow("bookmark") << QByteArray(R"({\field{\*\fldinst HYPERLINK \\l "Anker"}{\fldrslt Link}})")
                              << "#Anker";
    // An unquoted target is taken as it stands.
    QTest::newRow("unquoted") << QByteArray(R"({\field{\*\fldinst HYPERLINK http://x.de}{\fldrslt Link}})")
                              << "http://x.de";
}

void TestRtfReader::readsHyperlinkTargets()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, target);
    QTextDocument doc;
    RtfReader::read("{\\rtf1 Text " + field + " danach\\par}", &doc);
    QCOMPARE(doc.toPlainText(), QString("Text Link danach"));
    QCOMPARE(formatOf(doc, "Link").anchorHref(), target);
    // Every row has a non-empty target, so the link text must be an anchor.
    QCOMPARE(formatOf(doc, "Link").isAnchor(), !target.isEmpty());
    // The anchor ends with the field and does not run on into the following text.
    QVERIFY(!formatOf(doc, "danach").isAnchor());
}

// A bulleted list item as WordPad writes it: bullet, tab, text. The text
// starts at the paragraph's left indent, not at the next default tab stop.
void TestRtfReader::bulletTextStartsAtTheIndent()
{
    QTextDocument doc;
    // The \pntext group supplies the visible bullet and tab. \fi-360 with \li720 starts the first
    // line at 360 twips, which is 24 px.
    RtfReader::read(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\f0\\fs20\r\n"
                               "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                               "\\fi-360\\li720 Punkt\\par}"),
                    &doc);
    doc.setTextWidth(600);
    doc.size();  // lays the text out
    const QTextBlock block = doc.firstBlock();
    const int text = int(block.text().indexOf("Punkt"));
    // A positive index shows that the bullet and tab come before the text in the block.
    QVERIFY(text > 0);
    QCOMPARE(block.layout()->lineAt(0).cursorToX(text), 48.0);  // 720 twips
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
