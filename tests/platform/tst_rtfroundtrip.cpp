// Round trips of ERP-written rich text: what is read, written and read again
// is the same text with the same pictures, tables, links and kept parts; a
// second save changes nothing; a key typed in the editor changes nothing but
// that character, and every part the editor cannot show stays byte for byte.
#include "platform/RtfKeptPart.h"
#include "platform/RtfPicture.h"
#include "platform/RtfPlainText.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TJEXRichEdit.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {
// Font 0 is Arial and font 1 is Symbol with \fcharset2. The first colour entry is empty, so \cf1
// picks red 200. Bodies start at 10 pt, since \fs20 counts half points.
const QByteArray kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
                         "{\\colortbl ;\\red200\\green0\\blue0;}\\pard\\f0\\fs20 ";
// A metafile picture that the reader keeps as its source bytes; several rows look for this exact
// group in the written output.
const QByteArray kMetafile = "{\\pict\\wmetafile8\\picw100\\pich100\\picwgoal300\\pichgoal300 0100090000036e00}";

// Every body ends in a paragraph of the document, closed by \par}.
QByteArray document(const QByteArray& body) { return kHead + body + "\\par}"; }

// Builds a 4x3 PNG at run time and returns it as hex, the form a \pngblip group carries. Rows
// compare what is read with what is written, so the exact bytes never matter.
QByteArray pngHex()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 240));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}

QString describeFrame(const QTextFrame* frame);

// A table as its grid, every cell with its place, spans, border lines and text.
QString describeTable(const QTextTable* table)
{
    // Starts with the grid size, plus " lined" when the table has a border: a one-row, two-cell
    // table without borders begins "T1x2[".
    QString out = QStringLiteral("T%1x%2%3[").arg(table->rows()).arg(table->columns())
                      .arg(table->format().border() > 0 ? QStringLiteral(" lined") : QString());
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns a spanning cell at every position it covers. Only its top-left
            // position is described, so a cell merged across two columns shows once, as
            // "(0,0,1,2{a|})".
            if (cell.row() != r || cell.column() != c)
                continue;
            // Positions that a shorter row leaves empty are marked by RtfReader and written
            // "(row,column none)".
            if (RtfReader::isMissingCell(cell)) {
                out += QStringLiteral("(%1,%2 none)").arg(r).arg(c);
                continue;
            }
            const QTextTableCellFormat format = cell.format().toTableCellFormat();
            // A cell counts as lined if any one of its four sides has a border.
            const bool lined = format.topBorder() > 0 || format.bottomBorder() > 0 || format.leftBorder() > 0
                || format.rightBorder() > 0;
            out += QStringLiteral("(%1,%2,%3,%4%5{").arg(r).arg(c).arg(cell.rowSpan()).arg(cell.columnSpan())
                       .arg(lined ? QStringLiteral(" lined") : QString());
            // Nested tables are described in place by recursion. The filler blocks RtfReader adds
            // are skipped, and every other block's text ends in '|'.
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (const auto* inner = qobject_cast<const QTextTable*>(it.currentFrame()))
                    out += describeTable(inner);
                else if (!RtfReader::isTableFiller(it.currentBlock()))
                    out += it.currentBlock().text() + u'|';
            }
            out += QStringLiteral("})");
        }
    }
    return out + u']';
}

// Only tables directly in the frame are described; text between them adds nothing, since the plain
// text is compared separately.
QString describeFrame(const QTextFrame* frame)
{
    QString out;
    for (auto it = frame->begin(); !it.atEnd(); ++it)
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame()))
            out += describeTable(table);
    return out;
}

// What a round trip must keep: the text, the pictures as they are written
// (their bytes), the tables, the link targets, the fonts, and the parts kept
// as they were read.
struct Snapshot {
    QString text;
    // Each picture as RtfPicture writes it, so any change in its bytes shows as a difference.
    QList<QByteArray> pictures;
    QString tables;
    // One entry per change of link target, with an empty string for runs outside a link: "siehe
    // Beispiel dort" gives empty, the target, then empty.
    QStringList links;
    QStringList fonts;
    // The document's kept header always comes first, then the source of each kept run in document
    // order.
    QList<QByteArray> kept;
    QStringList toolTips;
    // The defaulted comparison compares every field and every list in order, so pictures, links
    // and kept parts must also keep their order.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const QTextDocument& document)
{
    Snapshot shot;
    shot.text = RtfPlainText::fromDocument(&document);
    shot.tables = describeFrame(document.rootFrame());
    shot.kept.append(RtfKeptPart::headerOf(&document));
    // Visits every block, those within table cells included, fragment by fragment.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                shot.pictures.append(RtfPicture::rtfOf(format.toImageFormat(), &document));
            if (RtfKeptPart::isKept(format))
                shot.kept.append(RtfKeptPart::of(format).source);
            if (!format.toolTip().isEmpty())
                shot.toolTips.append(format.toolTip());
            const QString link = format.isAnchor() ? format.anchorHref() : QString();
            // Consecutive fragments with the same target add one entry, so a link split into
            // several runs by its formats counts once.
            if (shot.links.isEmpty() || shot.links.last() != link)
                shot.links.append(link);
            const QString family = format.fontFamilies().toStringList().value(0);
            // Only the first family of each run is recorded, each family once, in the order first
            // seen.
            if (!family.isEmpty() && !shot.fonts.contains(family))
                shot.fonts.append(family);
        }
    }
    return shot;
}

// Builds the failure message: pictures are only counted, and kept parts are shown as Latin-1
// joined with " | ".
QString describe(const Snapshot& shot)
{
    QStringList kept;
    for (const QByteArray& part : shot.kept)
        kept.append(QString::fromLatin1(part));
    return QStringLiteral("text=%1\ntables=%2\nlinks=%3\nfonts=%4\npictures=%5\nkept=%6\ntips=%7")
        .arg(shot.text, shot.tables, shot.links.join(u','), shot.fonts.join(u','))
        .arg(shot.pictures.size())
        .arg(kept.join(QStringLiteral(" | ")), shot.toolTips.join(u','));
}

// What a user sees of a text's formats, and what it carries to write back:
// per paragraph its line height, ground, page break, tab stops and carried
// words; per run its font, size, weight, capitals, spacing, scaling, lines,
// offset, link and carried words; per table cell its ground and alignment.
QString describeFormats(const QTextDocument& document)
{
    QStringList out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat block = b.blockFormat();
        // lineHeightType prints Qt's number for the kind of height, so "150/1" is 150 percent
        // proportional and "20/2" is a fixed 20.
        QString line = QStringLiteral("P lh=%1/%2 bg=%3 pb=%4 tabs=")
                           .arg(block.lineHeight()).arg(block.lineHeightType())
                           .arg(block.hasProperty(QTextFormat::BackgroundBrush) ? block.background().color().name() : QString())
                           .arg(int(block.pageBreakPolicy()));
        for (const QTextOption::Tab& tab : block.tabPositions())
            line += QString::number(tab.position) + u'/' + QString::number(tab.type) + u',';
        // Properties holding byte arrays or lists are what the reader carries for writing back.
        // Each adds its Latin-1 text and its list size, so a lost or changed value changes the
        // line.
        for (const QVariant& value : block.properties())
            if (value.typeId() == QMetaType::QByteArray || value.typeId() == QMetaType::QVariantList)
                line += u' ' + QString::fromLatin1(value.toByteArray()) + QString::number(value.toList().size());
        // Blocks within a table add their cell's place, ground and vertical alignment, RtfReader's
        // left offset for the table, and the table's alignment as a number. For example, "rows=4"
        // is Qt::AlignHCenter, read from \trqc.
        if (QTextTable* table = QTextCursor(b).currentTable()) {
            const QTextTableCell cell = table->cellAt(b.position());
            const QTextTableCellFormat format = cell.format().toTableCellFormat();
            line += QStringLiteral(" cell(%1,%2) bg=%3 va=%4 left=%5 rows=%6")
                        .arg(cell.row()).arg(cell.column())
                        .arg(format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color().name() : QString())
                        .arg(int(format.verticalAlignment())).arg(RtfReader::tableLeft(table))
                        .arg(int(table->format().alignment()));
        }
        out.append(line);
        // One indented "R" line per fragment follows its paragraph's "P" line.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Enums print as numbers: caps1 is all capitals and caps3 small capitals. For
            // underlines, u1 is single, u2 dashes, u3 dots and u6 a wave.
            QString run = QStringLiteral("  R %1 %2pt w%3 i%4 u%5 s%6 caps%7 ls%8 st%9")
                              .arg(f.fontFamilies().toStringList().value(0)).arg(f.fontPointSize())
                              .arg(f.fontWeight()).arg(f.fontItalic()).arg(int(f.underlineStyle()))
                              .arg(f.fontStrikeOut()).arg(int(f.fontCapitalization()))
                              .arg(f.fontLetterSpacing()).arg(f.fontStretch());
            run += QStringLiteral(" off%1 va%2 href=%3 tip=%4 fg=%5")
                       .arg(f.baselineOffset()).arg(int(f.verticalAlignment())).arg(f.anchorHref(), f.toolTip())
                       .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString());
            if (RtfKeptPart::isKept(f))
                run += QStringLiteral(" kept=") + QString::fromLatin1(RtfKeptPart::of(f).source);
            if (f.isImageFormat())
                run += QStringLiteral(" picture");
            out.append(run);
        }
    }
    return out.join(u'\n');
}

// The save tests require stored text to be seven-bit, so everything beyond ASCII must reach it as
// RTF escapes.
bool isSevenBit(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}
}  // namespace

class TestRtfRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void readWriteReadKeepsEverything_data();
    void readWriteReadKeepsEverything();
    // Reuses the round-trip rows; that test fetches only rtf and kept from them.
    void oneKeyPressChangesOnlyThatCharacter_data() { readWriteReadKeepsEverything_data(); }
    void oneKeyPressChangesOnlyThatCharacter();
    void keptPartsShowWhatTheyCan_data();
    void keptPartsShowWhatTheyCan();
    void keyTypedAtTheEndKeepsEveryFormat_data();
    void keyTypedAtTheEndKeepsEveryFormat();
    void keyTypedAfterASectionBreakIsWrittenAfterIt();
};

// rtf: the document as the ERP stored it. text: its plain text as the
// editor shows it (empty: not checked). expect: a piece of the tables'
// description that must be there ("!" before it: must not). kept: bytes the
// written text must hold as they were read.
void TestRtfRoundTrip::readWriteReadKeepsEverything_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expect");
    QTest::addColumn<QList<QByteArray>>("kept");
    const QByteArray png = pngHex();
    const QByteArray pngGroup = "{\\pict\\pngblip\\picw4\\pich3 " + png + "}";

    QTest::newRow("plain text, formats and a \\u escape")
        << document("Gr\\'fc\\'dfe {\\b fett} \\u8364? und {\\cf1 rot}") << QString::fromUtf8("Grüße fett € und rot")
        << QString() << QList<QByteArray>{};
    // The \pntext group's text shows: \'b7 in the Symbol font reads as a bullet, followed by its
    // tab. The \*\pn group adds no text.
    QTest::newRow("bullets") << document("{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\fi-360\\li720 "
                                         "eins\\par{\\pntext\\f1\\'b7\\tab}zwei")
                             << QString::fromUtf8("•\teins\r\n•\tzwei") << QString() << QList<QByteArray>{};
    // \ansicpg1251 makes the \' bytes decode as Cyrillic.
    QTest::newRow("code page of the text")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil Arial;}}\\f0 \\'cf\\'f0\\'e8\\'ec\\'e5\\'f0\\par}")
        << QString::fromUtf8("Пример") << QString() << QList<QByteArray>{};
    // A shown picture adds no text, so the blanks on both sides of it remain and "vor  nach" has
    // two.
    QTest::newRow("picture, hex") << document("vor " + pngGroup + " nach") << QStringLiteral("vor  nach") << QString()
                                  << QList<QByteArray>{};
    QTest::newRow("kept picture") << document("vor " + kMetafile + " nach") << QStringLiteral("vor  nach")
                                  << QString() << QList<QByteArray>{kMetafile};
    // Text in the group before \pict stays shown text. Only the picture is kept, and it is written
    // back as a group of its own.
    QTest::newRow("text before the picture in its group")
        << document("{ab\\pict\\wmetafile8\\picw10\\pich10 0102}c") << QStringLiteral("abc") << QString()
        << QList<QByteArray>{"{\\pict\\wmetafile8\\picw10\\pich10 0102}"};
    QTest::newRow("a blank and a paragraph before the picture in its group")
        << document("{ \\par\\pict\\wmetafile8\\picw10\\pich10 0102}c") << QStringLiteral(" \r\nc") << QString()
        << QList<QByteArray>{"{\\pict\\wmetafile8\\picw10\\pich10 0102}"};
    QTest::newRow("picture outside a group of its own")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ab\\pict\\wmetafile8\\picw10\\pich10 0102}") << QStringLiteral("ab") << QString()
        << QList<QByteArray>{"{\\pict\\wmetafile8\\picw10\\pich10 0102}"};
    // The outer picture is kept whole, so its kept bytes hold the start of the inner PNG group.
    QTest::newRow("picture within a picture")
        << document("a{\\pict\\wmetafile8\\picw10\\pich10 0102" + pngGroup + "0304}b") << QStringLiteral("ab")
        << QString() << QList<QByteArray>{"{\\pict\\wmetafile8\\picw10\\pich10 0102{\\pict\\pngblip"};
    // \bin6 takes six raw bytes as data, braces and a backslash among them. The written form
    // carries them as hex, c8ff807b7d5c.
    QTest::newRow("picture with binary data")
        << document("vor {\\pict\\wmetafile8\\picw10\\pich10\\bin6 " + QByteArray("\xc8\xff\x80{}\\", 6) + "} nach")
        << QStringLiteral("vor  nach") << QString() << QList<QByteArray>{"c8ff807b7d5c}"};
    // A \* not followed by a control word leaves its text shown ("B7" and the tab), while a \*
    // group of an unknown word is kept.
    QTest::newRow("text between \\* and its word")
        << document("a{\\*B7\\tab}{\\*\\unknown c}d") << QStringLiteral("aB7\td") << QString() << QList<QByteArray>{"{\\*\\unknown c}"};
    QTest::newRow("a symbol beyond ASCII within a kept field")
        << document("a{\\field{\\*\\fldinst {PAGE}}{\\fldrslt{\\ul\\" + QByteArray("\xa7") + "b2 c}}}") << QStringLiteral("ab2 c")
        << QString() << QList<QByteArray>{};
    QTest::newRow("a section break within a cell")
        << document("\\trowd\\cellx2000 \\pard\\intbl a\\sect b\\cell\\row\\pard nach") << QStringLiteral("a b\r\nnach")
        << QString() << QList<QByteArray>{};
    QTest::newRow("kept field read with another \\uc")
        << document("\\uc0 a{\\field{\\*\\fldinst {PAGE}}{\\fldrslt{\\u8364 x}}}") << QString::fromUtf8("a€x")
        << QString() << QList<QByteArray>{"{\\uc0 \\field"};
    // The three bytes \bin3 takes include a closing brace, so the group ends only at the brace
    // after them, and b stays outside the kept part.
    QTest::newRow("binary data within a kept part, not a picture")
        << document("a{\\*\\unknown x\\bin3 " + QByteArray("\xff;}", 3) + "}b") << QStringLiteral("ab")
        << QString() << QList<QByteArray>{"{\\*\\unknown x{}}"};
    // The font table inside the kept picture must not replace the document's own: \'c8 after it
    // still decodes through code page 1252, to È.
    QTest::newRow("font table within a kept picture")
        << document("a{\\pict\\wmetafile8\\picw10\\pich10{\\fonttbl{\\f0\\fcharset238 Arial;}}0102}\\'c8")
        << QString::fromUtf8("aÈ") << QString() << QList<QByteArray>{"{\\fonttbl{\\f0\\fcharset238 Arial;}}0102}"};
    QTest::newRow("code page within a kept group")
        << document("a{\\ansicpg1250 b\\pict\\wmetafile8\\picw10\\pich10 0102}\\'c8")
        << QString() << QString() << QList<QByteArray>{"{\\pict\\wmetafile8\\picw10\\pich10 0102}"};
    QTest::newRow("link") << document("siehe {\\field{\\*\\fldinst{HYPERLINK \"https://example.com/a?b=1\"}}"
                                      "{\\fldrslt{\\ul Beispiel}}} dort")
                          << QStringLiteral("siehe Beispiel dort") << QString() << QList<QByteArray>{};
    QTest::newRow("link target with a quote")
        << document("siehe {\\field{\\*\\fldinst{HYPERLINK https://example.com/a\"b}}{\\fldrslt{Ziel}}} dort")
        << QStringLiteral("siehe Ziel dort") << QString() << QList<QByteArray>{};
    QTest::newRow("link target with control characters and a backslash")
        << document("siehe {\\field{\\*\\fldinst{HYPERLINK \"file:\\\\\\\\server\\\\\\\\a\\'09b\"}}{\\fldrslt{Ziel}}}")
        << QStringLiteral("siehe Ziel") << QString() << QList<QByteArray>{};
    // The font name is encoded for \fcharset128; the row checks only that it survives reading,
    // writing and reading again.
    QTest::newRow("font name beyond Windows-1252")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82l\\'82r \\'96\\'be\\'92\\'a9;}}"
                      "\\f0 Text\\par}")
        << QStringLiteral("Text") << QString() << QList<QByteArray>{};
    // In the plain text, cells are joined by tabs and rows end in \r\n.
    QTest::newRow("table") << document("\\trowd\\cellx2000\\cellx4000 a\\cell b\\cell\\row\\pard nach")
                           << QStringLiteral("a\tb\r\nnach") << QStringLiteral("T1x2[") << QList<QByteArray>{};
    QTest::newRow("table without borders stays without")
        << document("\\trowd\\cellx2000\\cellx4000 a\\cell b\\cell\\row\\pard nach") << QString()
        << QStringLiteral("!lined") << QList<QByteArray>{};
    // Only the first cell has borders (top and bottom), so only it is "lined", and its border
    // words must be written back.
    QTest::newRow("cell borders")
        << document("\\trowd\\clbrdrt\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\cellx2000\\cellx4000 a\\cell b\\cell"
                    "\\row\\pard nach")
        << QString() << QStringLiteral("(0,0,1,1 lined{a|})(0,1,1,1{b|})") << QList<QByteArray>{"\\clbrdrt\\brdrs"};
    QTest::newRow("cells merged across")
        << document("\\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\cellx6000 a\\cell\\cell c\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\cellx6000 d\\cell e\\cell f\\cell\\row\\pard nach")
        << QStringLiteral("a\t\tc\r\nd\te\tf\r\nnach") << QStringLiteral("(0,0,1,2{a|})") << QList<QByteArray>{};
    QTest::newRow("cells merged down")
        << document("\\trowd\\clvmgf\\cellx2000\\cellx4000 a\\cell b\\cell\\row"
                    "\\trowd\\clvmrg\\cellx2000\\cellx4000 \\cell d\\cell\\row\\pard nach")
        << QString() << QStringLiteral("(0,0,2,1{a|})") << QList<QByteArray>{};
    // Column edges from both rows merge: 2000, 3000, 4000 and 6000 make four columns. So b spans
    // two of them (hence the extra tab in "a\tb\t\tc"), d spans columns 0 and 1, and columns 2 and
    // 3 of row 1 are missing.
    QTest::newRow("rows of different cells")
        << document("\\trowd\\cellx2000\\cellx4000\\cellx6000 a\\cell b\\cell c\\cell\\row"
                    "\\trowd\\cellx3000 d\\cell\\row\\pard nach")
        << QStringLiteral("a\tb\t\tc\r\nd\t\t\t\r\nnach") << QStringLiteral("(1,0,1,2{d|})(1,2 none)(1,3 none)")
        << QList<QByteArray>{};
    // Row 0 defines one cell but ends three, and the third still gets its place at (0,2). The edge
    // at 40000 is written back as read.
    QTest::newRow("cells beyond their definitions and the page")
        << document("\\trowd\\cellx2000 a\\cell b\\cell c\\cell\\row\\trowd\\cellx40000 d\\cell\\row\\pard nach")
        << QString() << QStringLiteral("(0,2,1,1{c|})") << QList<QByteArray>{"\\cellx40000"};
    // The inner table written with \itap2 and \nestcell is read as a 1x2 table within the outer
    // cell, after "aussen". The \nonesttables group adds no text.
    QTest::newRow("table within a cell")
        << document("\\trowd\\cellx4000\\cellx8000 \\pard\\intbl aussen\\par"
                    "\\pard\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
                    "{\\nonesttables\\par}\\pard\\intbl\\itap1 \\cell zwei\\cell\\row\\pard nach")
        << QString() << QStringLiteral("T1x2[(0,0,1,1{aussen|T1x2[(0,0,1,1{x|})(0,1,1,1{y|})]")
        << QList<QByteArray>{};
    // A section break shows as a paragraph break, and its section words are kept.
    QTest::newRow("section break")
        << document("eins\\sect\\sectd\\sbknone\\linex0 zwei") << QStringLiteral("eins\r\nzwei") << QString()
        << QList<QByteArray>{"\\sect\\sectd\\sbknone\\linex0 "};
    // The object is kept whole, its \result picture included, and shows no text.
    QTest::newRow("object with its picture")
        << document("vor {\\object\\objemb{\\*\\objclass Paint.Picture}\\objw100\\objh100{\\*\\objdata 0102ff}"
                    "{\\result" + kMetafile + "}} nach")
        << QStringLiteral("vor  nach") << QString()
        << QList<QByteArray>{"{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw100\\objh100{\\*\\objdata 0102ff}"
                             "{\\result" + kMetafile + "}}"};
    // Here the object's \result is text, which shows, while the object is still kept whole.
    QTest::newRow("object with text")
        << document("vor {\\object\\objemb{\\*\\objdata 0102}{\\result{\\b Tabelle 1}}} nach")
        << QStringLiteral("vor Tabelle 1 nach") << QString()
        << QList<QByteArray>{"{\\object\\objemb{\\*\\objdata 0102}{\\result{\\b Tabelle 1}}}"};
    // The footnote mark \chftn shows as "1"; the footnote's own text is kept but not shown.
    QTest::newRow("footnote")
        << document("Text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Die Fu\\'dfnote.} weiter")
        << QStringLiteral("Text1 weiter") << QString()
        << QList<QByteArray>{"\\chftn", "{\\footnote\\pard\\plain{\\super\\chftn} Die Fu\\'dfnote.}"};
    // The annotation and its marks are kept; only the annotated text shows.
    QTest::newRow("comment")
        << document("{\\*\\atrfstart 1}Text{\\*\\atrfend 1}{\\*\\atnid DD}{\\*\\atnauthor Dora Demo}\\chatn "
                    "{\\*\\annotation{\\*\\atnref 1}\\pard\\plain Bitte pr\\'fcfen.} weiter")
        << QStringLiteral("Text weiter") << QString()
        << QList<QByteArray>{"{\\*\\atrfstart 1}", "{\\*\\atrfend 1}{\\*\\atnid DD}{\\*\\atnauthor Dora Demo}\\chatn "
                             "{\\*\\annotation{\\*\\atnref 1}\\pard\\plain Bitte pr\\'fcfen.}"};
    QTest::newRow("bookmark") << document("eins {\\*\\bkmkstart Ziel}zwei{\\*\\bkmkend Ziel} drei")
                              << QStringLiteral("eins zwei drei") << QString()
                              << QList<QByteArray>{"{\\*\\bkmkstart Ziel}", "{\\*\\bkmkend Ziel}"};
    // Fields other than links show their result text and are kept whole, \fldlock included.
    QTest::newRow("field other than a link")
        << document("Seite {\\field{\\*\\fldinst { PAGE }}{\\fldrslt{3}}} von {\\field\\fldlock{\\*\\fldinst "
                    "{MERGEFIELD Kunde}}{\\fldrslt{Muster GmbH}}}")
        << QStringLiteral("Seite 3 von Muster GmbH") << QString()
        << QList<QByteArray>{"{\\field{\\*\\fldinst { PAGE }}{\\fldrslt{3}}}",
                             "{\\field\\fldlock{\\*\\fldinst {MERGEFIELD Kunde}}{\\fldrslt{Muster GmbH}}}"};
    // Font 1 has \fcharset238, so \'c8 and \'fd decode through code page 1250 to Č and ý, within
    // the kept field as well.
    QTest::newRow("field in a font of another code page")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}\\f1 \\'c8 "
                      "{\\field{\\*\\fldinst {MERGEFIELD Ort}}{\\fldrslt{\\'c8esk\\'fd Krumlov}}}\\par}")
        << QString::fromUtf8("Č Český Krumlov") << QString() << QList<QByteArray>{"{\\fldrslt{\\'c8esk\\'fd Krumlov}}}"};
    // The kept part uses font 5 and colour 1, so the written tables must still define both. The
    // font entry is expected with \fnil added.
    QTest::newRow("kept part naming a font and a colour")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f5\\fcharset238 Arial CE;}}{\\colortbl;\\red0\\green128\\blue0;}"
                      "\\f0 a{\\object\\objemb{\\*\\objdata 01}{\\result{\\f5\\cf1 \\'c8}}}\\par}")
        << QString::fromUtf8("aČ") << QString() << QList<QByteArray>{"{\\f5\\fnil\\fcharset238 Arial CE;}", "\\red0\\green128\\blue0;"};
    // Style sheet, information group and page settings are expected back as one unbroken run of
    // bytes.
    QTest::newRow("style sheet and document information")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}{\\info{\\title Angebot}}"
                      "\\paperw11906\\margl1417 \\pard Text\\par}")
        << QStringLiteral("Text") << QString()
        << QList<QByteArray>{"{\\stylesheet{\\s0 Normal;}}{\\info{\\title Angebot}}\\paperw11906\\margl1417 "};

    QTest::newRow("font names in their code page")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil\\fcharset204 Caf\\u233?;}"
                      "{\\f2\\fnil\\fcharset0 Times\\'a0Neu;}}\\f1 a\\f2 b\\par}")
        << QStringLiteral("ab") << QString() << QList<QByteArray>{};
    // The control bytes \'01 and \'02 add no text before the bookmark.
    QTest::newRow("control characters before a bookmark at the start")
        << document("\\'01\\'02{\\*\\bkmkstart Anfang}{\\*\\bkmkend Anfang}Text") << QStringLiteral("Text")
        << QString() << QList<QByteArray>{"{\\*\\bkmkstart Anfang}"};
    // Row 1 has no second cell; the \clvmrg of row 2 is written back as read, and f still shows.
    QTest::newRow("vertical merge across a row without a cell there")
        << document("\\trowd\\cellx1000\\clvmgf\\cellx2000 a\\cell b\\cell\\row\\trowd\\cellx1000 c\\cell\\row"
                    "\\trowd\\cellx1000\\clvmrg\\cellx2000 e\\cell f\\cell\\row\\pard nach")
        << QStringLiteral("a\tb\r\nc\t\r\ne\tf\r\nnach") << QString()
        << QList<QByteArray>{"\\clvmrg\\cellx2000"};
    // With \bin4, the four bytes "AB{D" are data, not a group, and are written as hex 41427b44.
    QTest::newRow("binary picture data of ASCII bytes")
        << document("vor {\\pict\\wmetafile8\\picw10\\pich10\\bin4 AB{D} nach") << QStringLiteral("vor  nach")
        << QString() << QList<QByteArray>{"\\picw10\\pich10 41427b44}"};
    // \bin3 inside a nested group takes "A}B", so the brace after the data closes that group. The
    // data is written as hex 417d42.
    QTest::newRow("binary picture data in a group within the picture")
        << document("vor {\\pict\\wmetafile8\\picw10\\pich10{\\bin3 A}B}0102} nach") << QStringLiteral("vor  nach")
        << QString() << QList<QByteArray>{"\\picw10\\pich10{ 417d42}0102}"};

    // A row of 70 cells with an edge every 100 twips; its text is the cells joined by tabs, "z1",
    // tab, "z2" and so on.
    QByteArray wideRow = "\\trowd";
    QString wideText;
    for (int c = 1; c <= 70; ++c)
        wideRow += "\\cellx" + QByteArray::number(c * 100);
    for (int c = 1; c <= 70; ++c) {
        wideRow += "z" + QByteArray::number(c) + "\\cell ";
        wideText += (c > 1 ? QStringLiteral("\t") : QString()) + QStringLiteral("z%1").arg(c);
    }
    QTest::newRow("a row of 70 cells") << document(wideRow + "\\row\\pard nach") << wideText + QStringLiteral("\r\nnach")
                                       << QString() << QList<QByteArray>{};
    QByteArray longTable;
    // 4100 one-cell rows; the last one is described at row index 4099.
    for (int r = 1; r <= 4100; ++r)
        longTable += "\\trowd\\cellx2000 r" + QByteArray::number(r) + "\\cell\\row";
    QTest::newRow("a table of 4100 rows") << document(longTable + "\\pard nach") << QString()
                                          << QStringLiteral("(4099,0,1,1{r4100|})") << QList<QByteArray>{};
}

void TestRtfRoundTrip::readWriteReadKeepsEverything()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, expect);
    QFETCH(QList<QByteArray>, kept);

    QTextDocument first;
    RtfReader::read(rtf, &first);
    const Snapshot read = snapshot(first);
    if (!text.isEmpty())
        QCOMPARE(read.text, text);
    if (expect.startsWith(u'!'))
        QVERIFY2(!read.tables.contains(expect.mid(1)), qPrintable(read.tables));
    else if (!expect.isEmpty())
        QVERIFY2(read.tables.contains(expect), qPrintable(read.tables));

    // Kept parts are looked for in the written bytes, before any second read.
    const QByteArray written = RtfWriter::write(&first);
    for (const QByteArray& part : kept)
        QVERIFY2(written.contains(part), written.constData());
    QTextDocument second;
    RtfReader::read(written, &second);
    const Snapshot again = snapshot(second);
    // The second read must give the same snapshot as the first; on failure both are printed.
    QVERIFY2(again == read, qPrintable(describe(read) + "\n--- after a round trip:\n" + describe(again)));
    // Writing the second document must give the same bytes, so a second save changes nothing.
    QCOMPARE(RtfWriter::write(&second), written);
}

// The memo column's way: stored as text, loaded into the editor, a key
// typed at the text's start, saved as text, read again.
void TestRtfRoundTrip::oneKeyPressChangesOnlyThatCharacter()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QList<QByteArray>, kept);
    QTextDocument original;
    RtfReader::read(rtf, &original);
    const Snapshot before = snapshot(original);

    TJEXRichEdit editor;
    // loadStoredText takes a QString, so the stored bytes are turned into characters as Latin-1,
    // one per byte.
    editor.loadStoredText(QString::fromLatin1(rtf));
    editor.moveCursor(QTextCursor::Start);
    // Key_Q without a modifier types a lowercase q.
    QTest::keyClick(&editor, Qt::Key_Q);
    const QString stored = editor.rtfText();
    QVERIFY(isSevenBit(stored));
    for (const QByteArray& part : kept)
        QVERIFY2(stored.toLatin1().contains(part), qPrintable(stored));

    QTextDocument saved;
    RtfReader::readStoredText(stored, &saved);
    Snapshot after = snapshot(saved);
    // When the document starts with a filler block before a table, the typed q is expected in a
    // paragraph of its own, so the text gains "q\r\n"; otherwise it gains just "q".
    const bool typedBeforeTable = RtfReader::isTableFiller(original.begin());
    QString expected = (typedBeforeTable ? QStringLiteral("q\r\n") : QStringLiteral("q")) + before.text;
    QCOMPARE(after.text, expected);
    // The text was checked above. Links lose their empty entries on both sides, since the q can
    // add an unlinked run at the start, as in a text beginning with a link.
    after.text = before.text;
    after.links.removeAll(QString());
    after.fonts = before.fonts;  // the typed key takes the format at the caret
    Snapshot expectedShot = before;
    expectedShot.links.removeAll(QString());
    QVERIFY2(after == expectedShot, qPrintable(describe(expectedShot) + "\n--- after a key press:\n" + describe(after)));
}

void TestRtfRoundTrip::keptPartsShowWhatTheyCan_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("footnote") << document("Text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Die Fu\\'dfnote.}")
                              << QString::fromUtf8("Die Fußnote.");
    QTest::newRow("comment") << document("Text{\\*\\atnauthor Dora Demo}\\chatn{\\*\\annotation Bitte pr\\'fcfen.}")
                             << QString::fromUtf8("Dora Demo\nBitte prüfen.");
    QTest::newRow("field") << document("Seite {\\field{\\*\\fldinst { PAGE }}{\\fldrslt{3}}}") << QStringLiteral("PAGE");
}

// A footnote's or comment's text is its marker's tool tip.
void TestRtfRoundTrip::keptPartsShowWhatTheyCan()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, toolTip);
    QTextDocument document;
    RtfReader::read(rtf, &document);
    // Exactly one tool tip is expected per row.
    QCOMPARE(snapshot(document).toolTips, QStringList{toolTip});
}

// Texts as the ERP's editor and word processors write them. shown: what the
// editor must show of them (pieces of describeFormats); written: what a
// save must write back as read.
void TestRtfRoundTrip::keyTypedAtTheEndKeepsEveryFormat_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<QByteArray>>("written");
    // Tahoma is font 0 and Arial CE with \fcharset238 is font 1. The colour table holds red and a
    // grey, and text starts at 8 pt (\fs16).
    const QByteArray erpHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}"
                               "{\\f1\\fnil\\fcharset238 Arial CE;}}{\\colortbl ;\\red255\\green0\\blue0;"
                               "\\red204\\green204\\blue204;}\r\n\\viewkind4\\uc1\\pard\\lang1031\\f0\\fs16 ";
    // Times New Roman, Arial CE and Symbol as fonts; black, yellow and blue as colours; and a
    // style sheet with heading 2.
    const QByteArray wordHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                                "{\\f1\\fswiss\\fcharset238 Arial CE;}{\\f2\\fnil\\fcharset2 Symbol;}}"
                                "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue0;\\red0\\green0\\blue255;}"
                                "{\\stylesheet{\\s0 Normal;}{\\s2\\keepn heading 2;}}\r\n";
    const QByteArray png = "{\\pict\\pngblip\\picw4\\pich3 " + pngHex() + "}";

    // \sl360\slmult1 is 360/240 = 150 percent. \sl-300 is exactly 300 twips = 15 pt = 20 px at 96
    // dpi, and \sl280 is at least 280 twips = 18.6667 px. \plain returns to Tahoma at 12 pt,
    // written back as \fs24. The hidden text becomes a tool tip.
    QTest::newRow("ERP editor: hidden note, line spacing, no size")
        << erpHead + "Intern: {\\v interne Notiz}sichtbar\\par\\pard\\sl360\\slmult1 anderthalb\\par"
                     "\\pard\\sl-300\\slmult0 genau\\par\\pard\\sl280\\slmult0 mindestens\\par"
                     "\\pard\\plain ohne Gr\\'f6\\'dfe\\par}"
        << QStringList{"lh=150/1", "lh=20/2", "lh=18.6667/3", "Tahoma 12pt", "tip=interne Notiz"}
        << QList<QByteArray>{"{\\v interne Notiz}", "\\sl360\\slmult1", "\\sl-300\\slmult0", "\\sl280\\slmult0",
                             "\\fs24 ohne", "\\lang1031"};
    QTest::newRow("ERP editor: hidden text in a foreign code page")
        << erpHead + "a\\v\\f1 \\'c8esk\\'fd\\v0  b\\par}"
        << QStringList{"tip=" + QString::fromUtf8("Český")} << QList<QByteArray>{"{\\v \\u268?esk\\u253?}"};
    // \cbpat2 is colour 2, yellow. \shading2000 mixes 20 percent of colour 3, blue, into white:
    // 255 − 0.2 × 255 = 204, giving #ccccff.
    QTest::newRow("word processor: paragraph borders and shading")
        << wordHead + "\\pard\\brdrb\\brdrs\\brdrw10\\brsp20 \\cbpat2 Kasten\\par"
                      "\\pard\\box\\brdrdb\\brdrw15\\brdrcf3 \\shading2000\\cfpat3 Rahmen\\par\\pard Ende\\par}"
        << QStringList{"bg=#ffff00", "bg=#ccccff"}
        << QList<QByteArray>{"\\brdrb\\brdrs\\brdrw10\\brsp20\\cbpat2", "\\box\\brdrdb\\brdrw15\\brdrcf3\\shading2000\\cfpat3"};
    QTest::newRow("word processor: character formats")
        << wordHead + "\\pard\\f0\\fs22 {\\caps gross} {\\scaps klein} {\\expndtw20 weit} {\\expnd-4 eng} "
                      "{\\charscalex150 breit} {\\uldb doppelt} {\\ulwave Welle} {\\uld Punkte} {\\uldash Striche} "
                      "{\\ulth dick} {\\striked1 zweifach} {\\strike einfach} {\\up6 hoch} {\\dn4 tief} "
                      "{\\lang1033\\noproof English}\\par}"
        << QStringList{"caps1", "caps3", "ls1.33333", "ls-1.33333", "st150", "u6", "u3", "u2", "u1", "off27.2727",
                       "off-18.1818"}
        << QList<QByteArray>{"\\caps gross", "\\scaps klein", "\\expndtw20 weit", "\\expnd-4 eng", "\\charscalex150 breit",
                             "\\uldb doppelt", "\\ulwave Welle", "\\uld Punkte", "\\uldash Striche", "\\ulth dick",
                             "\\striked1 zweifach", "\\strike einfach", "\\up6 hoch", "\\dn4 tief",
                             "\\lang1033\\noproof English"};
    // \pagebb gives page break policy 1, always before. The tab words are expected back with the
    // leader before the alignment, \tlhyph\tqr.
    QTest::newRow("word processor: tab leaders, page break, keep")
        << wordHead + "\\pard\\tldot\\tx4000\\tqr\\tlhyph\\tx8000\\f0 Artikel\\tab 12,50\\tab x\\par"
                      "\\pard\\pagebb\\keepn\\keep Neue Seite\\par\\pard Ende\\par}"
        << QStringList{"pb=1"}
        << QList<QByteArray>{"\\tldot\\tx4000\\tlhyph\\tqr\\tx8000", "\\pagebb\\keepn\\keep "};
    QTest::newRow("word processor: styles, lists, languages")
        << wordHead + "\\pard\\s2\\keepn\\outlinelevel1\\f0\\fs28 Titel\\par"
                      "\\pard\\s0\\ls1\\ilvl0\\fi-360\\li720{\\listtext\\f2 \\'b7\\tab}\\f0\\fs22\\lang1031 Punkt eins\\par"
                      "\\pard\\s0\\ls1\\ilvl1\\fi-360\\li1440{\\listtext\\f2 \\'b7\\tab}\\f0\\fs22 Punkt zwei\\par}"
        << QStringList{"Times New Roman 14pt"}
        << QList<QByteArray>{"\\s2\\keepn\\outlinelevel1", "\\s0\\ls1\\ilvl0", "\\s0\\ls1\\ilvl1", "\\lang1031",
                             "{\\listtext\\plain\\f2\\fs28 \\u8226?\\tab }"};
    // The \l mark is added to the target after '#', and \o becomes the tool tip; a link with only
    // \l gets just the mark. The field instructions are written back as read.
    QTest::newRow("word processor: links with marks and tips")
        << wordHead + "\\pard\\f0 siehe {\\field{\\*\\fldinst{HYPERLINK \"https://example.com/a\" \\\\l \"Ziel\" "
                      "\\\\o \"Mehr dazu\"}}{\\fldrslt{\\ul Beispiel}}} und {\\field{\\*\\fldinst{HYPERLINK \\\\l \"Anhang\"}}"
                      "{\\fldrslt{dort}}} und {\\field{\\*\\fldinst{HYPERLINK \"\\\\\\\\\\\\\\\\server\\\\\\\\share\"}}"
                      "{\\fldrslt{Ablage}}} Ende\\par}"
        << QStringList{"href=https://example.com/a#Ziel tip=Mehr dazu", "href=#Anhang", "href=\\\\server\\share"}
        << QList<QByteArray>{"HYPERLINK \"https://example.com/a\" \\\\l \"Ziel\" \\\\o \"Mehr dazu\"",
                             "HYPERLINK \\\\l \"Anhang\"", "HYPERLINK \"\\\\\\\\\\\\\\\\server\\\\\\\\share\""};
    // Vertical alignments print Qt's numbers: \clvertalc gives 3 (middle) and \clvertalb 5
    // (bottom). \clshdng2000 with blue gives #ccccff as above, and \trqc gives rows=4.
    QTest::newRow("word processor: table with shading, heights and alignment")
        << wordHead + "\\trowd\\trgaph108\\trrh400\\trqc\\clcbpat2\\clvertalc\\cellx2000\\clshdng2000\\clcfpat3"
                      "\\clvertalb\\cellx4000\\pard\\intbl\\f0 a\\cell b\\cell\\row"
                      "\\trowd\\trgaph108\\trrh-600\\trqc\\cellx2000\\cellx4000\\pard\\intbl c\\cell d\\cell\\row"
                      "\\pard nach der Tabelle\\par}"
        << QStringList{"cell(0,0) bg=#ffff00 va=3", "cell(0,1) bg=#ccccff va=5", "rows=4"}
        << QList<QByteArray>{"\\trrh400\\trqc\\clcbpat2\\clvertalc\\cellx2000\\clshdng2000\\clcfpat3\\clvertalb\\cellx4000",
                             "\\trrh-600\\trqc\\cellx2000"};
    // The second row starts at 2000 twips through \trleft2000, which must be written back as read.
    QTest::newRow("word processor: indented row")
        << wordHead + "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\f0 a\\cell b\\cell\\row"
                      "\\trowd\\trleft2000\\cellx4000\\pard\\intbl c\\cell\\row\\pard nach\\par}"
        << QStringList{} << QList<QByteArray>{"\\trleft2000\\cellx4000"};
    // A field inside a bold italic group in font 1 is expected after the words of that format. The
    // PNG shows as a picture and the metafile stays kept.
    QTest::newRow("ERP editor: fields in the format around them, pictures")
        << erpHead + "Seite {\\field{\\*\\fldinst{PAGE}}{\\fldrslt{1}}} {\\b\\i\\f1 Ort: {\\field{\\*\\fldinst{MERGEFIELD Ort}}"
                     "{\\fldrslt{\\'c8esk\\'fd Krumlov}}}} " + kMetafile + " Bild: {\\fs20\\b " + png + "}}"
        << QStringList{"picture"}
        << QList<QByteArray>{"\\f1\\fs16\\b\\i\\lang1031 {\\field{\\*\\fldinst{MERGEFIELD Ort}}", kMetafile};
}

// The memo column's way: loaded into the editor, one key typed at the end,
// saved, loaded again: the text plus the key, every format as read, and a
// second save the same.
void TestRtfRoundTrip::keyTypedAtTheEndKeepsEveryFormat()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, shown);
    QFETCH(QList<QByteArray>, written);

    TJEXRichEdit editor;
    editor.loadStoredText(QString::fromLatin1(rtf));
    // The editor's document as loaded; after the reload it must describe the same.
    const QString formats = describeFormats(*editor.document());
    for (const QString& piece : shown)
        QVERIFY2(formats.contains(piece), qPrintable(piece + u'\n' + formats));
    const QString text = editor.plainTextTwin();
    QTextCursor last(editor.document());
    last.movePosition(QTextCursor::End);
    // The format at the end before the key; the typed key's format is compared with it after
    // reloading.
    const QTextCharFormat before = last.charFormat();

    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_X);
    const QString stored = editor.rtfText();
    QVERIFY(isSevenBit(stored));
    for (const QByteArray& part : written)
        QVERIFY2(stored.toLatin1().contains(part), qPrintable(QString::fromLatin1(part) + u'\n' + stored));

    TJEXRichEdit reloaded;
    reloaded.loadStoredText(stored);
    QCOMPARE(reloaded.plainTextTwin(), text + u'x');
    // The key takes the format of the character before it.
    QTextCursor key(reloaded.document());
    key.movePosition(QTextCursor::End);
    const QTextCharFormat typed = key.charFormat();
    QCOMPARE(typed.fontFamilies(), before.fontFamilies());
    QCOMPARE(typed.fontPointSize(), before.fontPointSize());
    QCOMPARE(typed.fontWeight(), before.fontWeight());
    QCOMPARE(typed.fontItalic(), before.fontItalic());
    QString again = describeFormats(*reloaded.document());
    // After a picture, the x forms a run of its own, the description's last line, which is dropped
    // before comparing.
    if (before.isImageFormat())
        again = again.left(again.lastIndexOf(u'\n'));  // the key's own run after the picture
    QCOMPARE(again, formats);
    // A second save of the reloaded text must be the same byte for byte.
    QCOMPARE(reloaded.rtfText(), stored);
}

// A section break ends its paragraph: a key typed right after it begins the
// text of the next section.
void TestRtfRoundTrip::keyTypedAfterASectionBreakIsWrittenAfterIt()
{
    TJEXRichEdit editor;
    editor.loadStoredText(QString::fromLatin1(document("eins\\sect\\sectd\\sbknone zwei")));
    // The caret goes to the end of the first paragraph, "eins", where the section break follows.
    QTextCursor cursor(editor.document()->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, Qt::Key_X);
    const QByteArray stored = editor.rtf();
    // The x must come after the section words in the stored text.
    const qsizetype section = stored.indexOf("\\sect\\sectd\\sbknone");
    QVERIFY(section >= 0);
    QVERIFY2(stored.indexOf(" x}") > section, stored.constData());

    TJEXRichEdit reloaded;
    reloaded.loadStoredText(QString::fromLatin1(stored));
    // On reloading, x stands in its own paragraph between "eins" and "zwei", and saving again
    // changes nothing.
    QCOMPARE(reloaded.plainTextTwin(), QStringLiteral("eins\r\nx\r\nzwei"));
    QCOMPARE(reloaded.rtf(), stored);
}

QTEST_MAIN(TestRtfRoundTrip)
#include "tst_rtfroundtrip.moc"
