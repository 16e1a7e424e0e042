/*
 * Qt Test cases that write documents with RtfWriter, read the bytes back with RtfReader and
 * compare the two documents or the raw RTF. buildSample fills a document with block layouts,
 * character formats, a link, a picture held only as a document resource and a table. spans
 * flattens a document into text and format runs with a "<par>" marker after each block, so two
 * documents can be compared index by index. Each test builds its own documents, so no state passes
 * between them.
 */
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QTextDocument>
#include <QTextFragment>
#include <QtTest>

namespace {
// One fragment's text and character format, or a paragraph marker with an empty format.
struct Span {
    QString text;
    QTextCharFormat format;
};

// Walks blocks in document order, table cells included, and appends a marker after every block,
// even an empty one, so a lost or extra paragraph shifts every later index and fails the
// comparison.
QList<Span> spans(const QTextDocument& document)
{
    QList<Span> list;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            list.append({it.fragment().text(), it.fragment().charFormat()});
        list.append({QStringLiteral("<par>"), {}});
    }
    return list;
}

// Sets only family and point size, so any other property compared later keeps its default.
QTextCharFormat charFormat(const QString& family, double size)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(size);
    return f;
}

// A document with every format the writer supports.
void buildSample(QTextDocument& doc)
{
    // writtenTwiceIsStable gives the copy this same default font, so both writes start from equal
    // defaults.
    doc.setDefaultFont(QFont(QStringLiteral("Tahoma"), 8));
    QTextCursor c(&doc);
    QTextBlockFormat first;
    first.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(first);
    c.insertText(QStringLiteral("Titel "), charFormat("Tahoma", 8));
    QTextCharFormat bold = charFormat("Tahoma", 12);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("fett"), bold);

    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignJustify);
    indented.setLeftMargin(48);
    indented.setRightMargin(12);
    // A negative indent makes a hanging indent; the round trip expects it back with an extra left
    // tab at 24 ahead of the ones at 96 and 300.
    indented.setTextIndent(-24);
    indented.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab),
                              QTextOption::Tab(300, QTextOption::RightTab)});
    c.insertBlock(indented);
    QTextCharFormat colored = charFormat("Segoe UI", 9.5);
    colored.setForeground(QColor(200, 10, 20));
    colored.setBackground(QColor(255, 255, 0));
    colored.setFontItalic(true);
    colored.setFontUnderline(true);
    // Mixes Windows-1252 letters, characters outside that code page, an emoji stored as a
    // surrogate pair, a tab and the RTF control characters "{", "\" and "}".
    c.insertText(QString::fromUtf8("Käse\t€ 3,50 – Łódź 😀 {a\\b}"), colored);
    QTextCharFormat struck = charFormat("Segoe UI", 9.5);
    struck.setFontStrikeOut(true);
    struck.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    // U+2028 and a non-breaking space sit inside one fragment and must come back as the same
    // characters.
    c.insertText(QString::fromUtf8("alt\u2028neu\u00A0x"), struck);

    QTextBlockFormat right;
    // AlignAbsolute is masked off when block formats are compared, so only the right alignment has
    // to survive.
    right.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    c.insertBlock(right);  // an empty paragraph in the middle
    QTextBlockFormat paged;
    paged.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(paged);
    c.insertText(QStringLiteral("Seite 2 "), charFormat("Tahoma", 8));
    QTextCharFormat link = charFormat("Tahoma", 8);
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.com/hilfe?a=1"));
    c.insertText(QStringLiteral("Hilfe"), link);
    c.insertText(QStringLiteral(" "), charFormat("Tahoma", 8));

    // A pasted picture: only the document holds its image.
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 10));
    // No file backs this image, so the copy can only show it if its pixels are written into the
    // RTF.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted:1")), image);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pasted:1"));
    // The display size of 16x8 differs from the 8x4 pixel size, so format size and resource size
    // are checked separately.
    picture.setWidth(16);
    picture.setHeight(8);
    c.insertImage(picture);

    QTextTableFormat tableFormat;
    tableFormat.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 150)});
    QTextTable* table = c.insertTable(2, 2, tableFormat);
    for (int cell = 0; cell < 4; ++cell) {
        // Row is cell / 2 and column is cell % 2, so cell 3 gives (1,1) and the letter 'd'.
        QTextCursor inCell = table->cellAt(cell / 2, cell % 2).firstCursorPosition();
        inCell.insertText(QString(QChar(u'a' + cell)), charFormat("Tahoma", 8));
    }
    // Gives cell (1,1) a second, empty block, so a cell holding more than one paragraph is covered
    // too.
    QTextCursor(table->cellAt(1, 1).lastCursorPosition()).insertBlock();
}
}  // namespace

class TestRtfWriter : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsTextAndFormats();
    void writesSevenBitWithCodePageAndUnicode();
    void writtenTwiceIsStable();
    void emptyDocumentRoundTrips();
    void trailingEmptyParagraphsRoundTrip();
    void fontNamesWithTableCharactersRoundTrip();
};

void TestRtfWriter::roundTripKeepsTextAndFormats()
{
    QTextDocument original;
    buildSample(original);
    QTextDocument copy;
    RtfReader::read(RtfWriter::write(&original), &copy);

    QCOMPARE(copy.blockCount(), original.blockCount());
    const QList<Span> expected = spans(original);
    const QList<Span> actual = spans(copy);
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QTextCharFormat& e = expected[i].format;
        const QTextCharFormat& a = actual[i].format;
        QCOMPARE(actual[i].text, expected[i].text);
        // Markers carry an empty format, so only their text is compared.
        if (expected[i].text == "<par>")
            continue;
        QCOMPARE(a.isImageFormat(), e.isImageFormat());
        // A picture read back stands in the format around it (text typed after it takes that).
        if (!e.isImageFormat()) {
            QCOMPARE(a.fontFamilies().toStringList(), e.fontFamilies().toStringList());
            QCOMPARE(a.fontPointSize(), e.fontPointSize());
        }
        // Weight is compared only as bold or not bold, so an exact weight value need not survive.
        QCOMPARE(a.fontWeight() >= QFont::DemiBold, e.fontWeight() >= QFont::DemiBold);
        QCOMPARE(a.fontItalic(), e.fontItalic());
        QCOMPARE(a.fontUnderline(), e.fontUnderline());
        QCOMPARE(a.fontStrikeOut(), e.fontStrikeOut());
        QCOMPARE(a.verticalAlignment(), e.verticalAlignment());
        // An unset foreground has to stay unset rather than turn into an explicit color.
        QCOMPARE(a.foreground().style() == Qt::NoBrush, e.foreground().style() == Qt::NoBrush);
        QCOMPARE(a.foreground().color(), e.foreground().color());
        QCOMPARE(a.background().color(), e.background().color());
        QCOMPARE(a.anchorHref(), e.anchorHref());
        QCOMPARE(a.isImageFormat(), e.isImageFormat());
        QCOMPARE(a.toImageFormat().width(), e.toImageFormat().width());
        QCOMPARE(a.toImageFormat().height(), e.toImageFormat().height());
    }
    // The block just before the document's last one lies in the last table cell, so the table is
    // found through it.
    const QTextTable* table = QTextCursor(copy.lastBlock().previous()).currentTable();
    QVERIFY(table);
    // value(1) is the second column, written with a fixed width of 150.
    QCOMPARE(table->format().columnWidthConstraints().value(1).rawValue(), 150.0);
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QString("d"));
    QTextImageFormat picture;
    // The last image span wins; the sample holds one picture.
    for (const Span& span : spans(copy))
        if (span.format.isImageFormat())
            picture = span.format.toImageFormat();
    const QImage image = copy.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
    QCOMPARE(image.size(), QSize(8, 4));
    QCOMPARE(image.pixelColor(1, 1), QColor(10, 200, 10));
    for (int i = 0; i < original.blockCount(); ++i) {
        const QTextBlockFormat e = original.findBlockByNumber(i).blockFormat();
        const QTextBlockFormat a = copy.findBlockByNumber(i).blockFormat();
        // AlignRight | AlignAbsolute and plain AlignRight therefore compare equal.
        QCOMPARE(a.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute,
                 e.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
        QCOMPARE(a.leftMargin(), e.leftMargin());
        QCOMPARE(a.rightMargin(), e.rightMargin());
        QCOMPARE(a.textIndent(), e.textIndent());
        // In RTF a hanging indent is a tab stop as well.
        QList<QTextOption::Tab> tabs = e.tabPositions();
        // With an indent of -24, the expected stops become left 24, left 96 and right 300.
        if (e.textIndent() < 0)
            tabs.prepend(QTextOption::Tab(-e.textIndent(), QTextOption::LeftTab));
        QCOMPARE(a.tabPositions().size(), tabs.size());
        for (int t = 0; t < tabs.size(); ++t) {
            QCOMPARE(a.tabPositions()[t].position, tabs[t].position);
            QCOMPARE(a.tabPositions()[t].type, tabs[t].type);
        }
        // Only the AlwaysBefore bit is compared; other page break flags are ignored.
        QCOMPARE(bool(a.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore),
                 bool(e.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
    }
}

void TestRtfWriter::writesSevenBitWithCodePageAndUnicode()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QString::fromUtf8("ä€Ł{}\\"));
    const QByteArray rtf = RtfWriter::write(&doc);
    for (const char c : rtf)
        QVERIFY2(uchar(c) < 0x80, rtf.constData());
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(rtf.contains("\\'e4\\'80\\u321?\\{\\}\\\\"));
    QVERIFY(rtf.endsWith("}"));
    // U+1F600 becomes the surrogates 0xD83D and 0xDE00, written as signed 16-bit values: 55357 -
    // 65536 = -10179 and 56832 - 65536 = -8704.
    QCOMPARE(RtfWriter::escapeText(QString::fromUtf8("😀")), QByteArray("\\u-10179?\\u-8704?"));
}

void TestRtfWriter::writtenTwiceIsStable()
{
    QTextDocument original;
    buildSample(original);
    const QByteArray first = RtfWriter::write(&original);
    QTextDocument copy;
    copy.setDefaultFont(original.defaultFont());
    RtfReader::read(first, &copy);
    // The second output must match the first byte for byte, so anything the reader adds or drops
    // shows up here.
    const QByteArray second = RtfWriter::write(&copy);
    QCOMPARE(second, first);
}

void TestRtfWriter::emptyDocumentRoundTrips()
{
    QTextDocument doc;
    QTextDocument copy;
    RtfReader::read(RtfWriter::write(&doc), &copy);
    // Even an empty document keeps one empty block.
    QVERIFY(copy.isEmpty());
    QCOMPARE(copy.blockCount(), 1);
}

void TestRtfWriter::trailingEmptyParagraphsRoundTrip()
{
    // Each trailing newline adds an empty final block: "a\n" has two blocks, "a\n\n" three, "\n"
    // two and "a" one.
    for (const QString& text : {QStringLiteral("a\n"), QStringLiteral("a\n\n"), QStringLiteral("\n"), QStringLiteral("a")}) {
        QTextDocument doc;
        doc.setPlainText(text);
        QTextDocument copy;
        RtfReader::read(RtfWriter::write(&doc), &copy);
        QCOMPARE(copy.blockCount(), doc.blockCount());
        QCOMPARE(copy.toPlainText(), text);
    }
}

// A ";" or brace in a font name must not end or break the font table.
void TestRtfWriter::fontNamesWithTableCharactersRoundTrip()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Tahoma"), 8));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("eins "), charFormat(QStringLiteral("Semi;Colon"), 10));
    c.insertText(QStringLiteral("zwei "), charFormat(QStringLiteral("Brace{d}"), 10));
    c.insertText(QStringLiteral("drei"), charFormat(QStringLiteral("Arial"), 10));
    const QByteArray rtf = RtfWriter::write(&doc);
    // A ";" in the name is written as the hex escape \'3b, so it cannot end the font table entry
    // early.
    QVERIFY2(rtf.contains("Semi\\'3bColon;"), rtf.constData());
    QTextDocument copy;
    RtfReader::read(rtf, &copy);
    QStringList families;
    for (const Span& span : spans(copy))
        if (span.text != QLatin1String("<par>"))
            families << span.format.fontFamilies().toStringList().value(0);
    QCOMPARE(families, (QStringList{"Semi;Colon", "Brace{d}", "Arial"}));
    QCOMPARE(copy.toPlainText(), QStringLiteral("eins zwei drei"));
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
