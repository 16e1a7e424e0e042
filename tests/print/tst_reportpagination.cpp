// Pagination ends for every layout and every data: lines taller than the room
// under the title and the table header, headers taller than a page, margins
// that leave no room. Layouts whose page cannot hold their title, a header row
// and one line of a row are refused by the codec with a message naming the
// value; a report past the page limit stops with a message.
#include "print/engine/ReportLayoutCodec.h"
#include "print/engine/ReportMemoryData.h"
#include "print/engine/ReportPaginator.h"
#include "print/engine/ReportTextBox.h"

#include "ReportFixture.h"
#include "platform/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

using ReportFixture::column;

ReportLayout stampLayout()
{
    return ReportFixture::stampLayout(
        {column("BEGINN", "Beginn", 30), column("KOMMENTAR", "Kommentar"), column("ZEIT_MIN", "Minuten", 20)});
}

ReportMemoryData stampData(const QList<QString>& comments)
{
    ReportMemoryData data;
    ReportFixture::addCompany(data);
    data.setPipeline("Zeitstempel", {{"BEGINN", "Beginn"}, {"KOMMENTAR", "Kommentar"}, {"ZEIT_MIN", "Minuten"}});
    for (const QString& comment : comments) data.appendRow("Zeitstempel", {"02.03.2026", comment, 30});
    return data;
}

QString giantRtf()
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs1600 Riesig\\par}");
}

// Marks of where a line may or may not break, which print nothing.
const QRegularExpression kInvisible(QStringLiteral("[\\x{200B}\\x{2060}]"));

// The text of every line of a document whose top lies in [from, to) (pixels), as printed.
QStringList lineTexts(const QTextDocument& doc, double from = 0, double to = 1e12)
{
    QStringList texts;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const double blockTop = doc.documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            if (blockTop + line.y() >= from - 0.5 && blockTop + line.y() < to - 0.5)
                texts.append(block.text().mid(line.textStart(), line.textLength()).remove(kInvisible));
        }
    }
    return texts;
}

int occurrences(const ReportDocument& doc, const QString& text)
{
    int n = 0;
    for (int page = 0; page < doc.pages.size(); ++page) n += int(doc.pageTexts(page).count(text));
    return n;
}

}  // namespace

Q_DECLARE_METATYPE(ReportLayout)

class TestReportPagination : public QObject {
    Q_OBJECT

private slots:
    void runawayLayoutsEnd_data();
    void runawayLayoutsEnd();
    void stopsPastThePageLimit();
    void usualLayoutsAreAccepted();
    void longTitlesAreRefused();
    void richCellKeepsEveryRunsSizeAndWeight();
    void richCellPrintsPicturesAtTheirSizeAndTablesByRow();
    void longParagraphPrintsEveryLineOnce_data();
    void longParagraphPrintsEveryLineOnce();
};

// The four layouts that once paginated until memory ran out. Each now ends
// with every row printed; those whose page cannot hold their start are
// refused by the codec, with the value at fault in the message.
void TestReportPagination::runawayLayoutsEnd_data()
{
    QTest::addColumn<ReportLayout>("layout");
    QTest::addColumn<QStringList>("comments");
    QTest::addColumn<QString>("refusal");  // a part of the codec's message; empty: accepted

    ReportLayout a5Large = stampLayout();
    a5Large.page.size = ReportPageSize::A5;
    a5Large.page.orientation = ReportOrientation::Landscape;
    a5Large.fontSize = 72;
    a5Large.page.margins.bottom = 90;
    QTest::newRow("A5 landscape, 72 pt, bottom margin 90")
        << a5Large << QStringList{"eins", "zwei", "drei"} << "Rand (90,0 mm)";

    QTest::newRow("default page, RTF cell at 800 pt")
        << stampLayout() << QStringList{"davor", giantRtf(), "danach"} << QString();

    ReportLayout tallHeader = stampLayout();
    QStringList words;
    for (int i = 1; i <= 75; ++i) words << QStringLiteral("Kopfwort%1").arg(i);
    tallHeader.sections[0].columns[0].width = 18;
    tallHeader.sections[0].columns[0].header = words.join(' ');
    QTest::newRow("column header wrapping to 75 lines")
        << tallHeader << QStringList{"eins", "zwei", "drei"} << "Kopfzeile und eine Zeile von \"Zeitstempel\"";

    ReportLayout noRoom = stampLayout();
    noRoom.page.size = ReportPageSize::A5;
    noRoom.page.orientation = ReportOrientation::Landscape;
    noRoom.page.margins = {100, 100, 100, 100};
    QTest::newRow("A5 landscape, all margins 100 mm") << noRoom << QStringList{"eins", "zwei"} << "(100,0 mm)";
}

void TestReportPagination::runawayLayoutsEnd()
{
    QFETCH(ReportLayout, layout);
    QFETCH(QStringList, comments);
    QFETCH(QString, refusal);

    const ReportLayoutCodec::Result read = ReportLayoutCodec::read(ReportLayoutCodec::write(layout));
    if (refusal.isEmpty()) {
        QVERIFY2(read.layout.has_value(), qPrintable(read.error));
    } else {
        QVERIFY(!read.layout);
        QVERIFY(read.doesNotFit);
        QVERIFY2(read.error.contains(refusal), qPrintable(read.error));
        QCOMPARE(read.error, ReportPaginator::layoutProblem(layout));
    }

    ReportMemoryData data = stampData(comments);
    const ReportDocument doc = ReportPaginator(layout, data, QDate(2026, 3, 5)).run();
    QVERIFY2(doc.abortReason.isEmpty(), qPrintable(doc.abortReason));
    QVERIFY(!doc.pages.isEmpty());
    QVERIFY2(doc.pages.size() < 2000, qPrintable(QString::number(doc.pages.size())));
    // Each page holds something besides its footer.
    for (const ReportPage& page : doc.pages) QVERIFY(page.items.size() > 3);
    if (layout.page.margins.left < 100) {  // with room for words, every row once
        for (const QString& comment : comments)
            QCOMPARE(occurrences(doc, comment == giantRtf() ? QStringLiteral("Riesig") : comment), 1);
    }
}

void TestReportPagination::stopsPastThePageLimit()
{
    QStringList comments;
    for (int i = 1; i <= 400; ++i) comments << QStringLiteral("Zeile %1").arg(i);
    ReportMemoryData data = stampData(comments);
    const ReportDocument doc = ReportPaginator(stampLayout(), data, QDate(2026, 3, 5), 3).run();
    QVERIFY(doc.pages.isEmpty());
    QCOMPARE(doc.abortReason, QStringLiteral("Der Bericht würde mehr als 3 Seiten umfassen und wird nicht ausgegeben. "
                                             "Bitte die Auswahl einschränken oder das Formular prüfen."));
    // The same data within the limit prints completely.
    const ReportDocument whole = ReportPaginator(stampLayout(), data, QDate(2026, 3, 5), 20).run();
    QVERIFY(whole.abortReason.isEmpty());
    QVERIFY(whole.pages.size() > 3);
    QCOMPARE(occurrences(whole, "Zeile 400"), 1);
    QCOMPARE(ReportPaginator::kMaxPages, 10000);
}

void TestReportPagination::usualLayoutsAreAccepted()
{
    ReportLayout layout = stampLayout();
    QVERIFY(ReportPaginator::layoutProblem(layout).isEmpty());
    layout.page.size = ReportPageSize::A5;
    layout.page.orientation = ReportOrientation::Landscape;
    layout.fontSize = 12;
    layout.page.margins = {20, 20, 20, 20};
    QVERIFY2(ReportPaginator::layoutProblem(layout).isEmpty(), qPrintable(ReportPaginator::layoutProblem(layout)));
    // Too narrow between the side margins: the message names both.
    layout.page.margins.left = 95;
    layout.page.margins.right = 90;
    QCOMPARE(ReportPaginator::layoutProblem(layout),
             QStringLiteral("Das Formular passt nicht auf die Seite: Zwischen dem linken Rand (95,0 mm) und dem "
                            "rechten Rand (90,0 mm) bleiben auf der 210,0 mm breiten Seite 25,0 mm, nötig sind "
                            "mindestens 30,0 mm."));
}

void TestReportPagination::longTitlesAreRefused()
{
    ReportLayout layout = stampLayout();
    layout.title = QString(ReportLayoutCodec::kMaxTitle, 'T');
    QVERIFY(ReportLayoutCodec::read(ReportLayoutCodec::write(layout)).layout.has_value());
    layout.title += 'T';
    const ReportLayoutCodec::Result read = ReportLayoutCodec::read(ReportLayoutCodec::write(layout));
    QVERIFY(!read.layout);
    QVERIFY(!read.doesNotFit);
}

// A printed description of many alternating runs: every run keeps its
// weight and gets its size in pixels of the engine's reference.
void TestReportPagination::richCellKeepsEveryRunsSizeAndWeight()
{
    constexpr int runs = 1000;
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 ");
    for (int i = 0; i < runs; ++i)
        rtf += i % 2 ? QStringLiteral("klein%1 ").arg(i) : QStringLiteral("{\\b\\fs40 gross%1} ").arg(i);
    rtf += "\\par}";
    const ReportTextBox box(rtf, ReportUnits::font("DejaVu Sans", 9), 150, ReportAlignment::Left);
    QList<ReportItem> items;
    box.emitItems(0, box.heightMm(), 0, 0, items);
    QCOMPARE(items.size(), 1);
    QVERIFY(items[0].document);
    const QTextDocument& doc = *items[0].document;
    int large = 0, small = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& word : it.fragment().text().split(' ', Qt::SkipEmptyParts)) {
                const bool isLarge = word.startsWith("gross");
                QCOMPARE(format.font().pixelSize(), isLarge ? qRound(20 * 1200 / 72.0) : qRound(10 * 1200 / 72.0));
                QCOMPARE(format.fontWeight() >= QFont::Bold, isLarge);
                ++(isLarge ? large : small);
            }
        }
    }
    QCOMPARE(large, runs / 2);
    QCOMPARE(small, runs / 2);
}

// A description with a picture 1.25 inches wide and high and a table of
// two rows, each row with a cell of two paragraphs: the picture prints at
// its size; a page may end between the rows, not within one.
void TestReportPagination::richCellPrintsPicturesAtTheirSizeAndTablesByRow()
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 "
                                       "{\\pict\\pngblip\\picw20\\pich20\\picwgoal1800\\pichgoal1800 %1}\\par "
                                       "\\trowd\\cellx3000\\cellx6000\\pard\\intbl a\\par b\\cell c\\cell\\row "
                                       "\\pard\\intbl d\\cell e\\par f\\cell\\row\\pard Ende\\par}")
                            .arg(QString::fromLatin1(png.toHex()));
    const ReportTextBox box(rtf, ReportUnits::font("DejaVu Sans", 9), 150, ReportAlignment::Left);
    const QList<double> bottoms = box.lineBottoms();
    QCOMPARE(bottoms.size(), 4);  // the picture's line, two rows, "Ende"
    QVERIFY(bottoms[0] >= 31.75 && bottoms[0] < 36);
    const double lineHeight = bottoms[3] - bottoms[2];
    QVERIFY(bottoms[1] - bottoms[0] > 1.8 * lineHeight);  // a row of two lines
    QVERIFY(bottoms[2] - bottoms[1] > 1.8 * lineHeight);
    QList<ReportItem> secondRow;
    box.emitItems(bottoms[1], bottoms[2], 0, 0, secondRow);
    QCOMPARE(secondRow.size(), 1);
    QStringList texts;
    for (QTextBlock block = secondRow[0].document->begin(); block.isValid(); block = block.next()) {
        const double top = secondRow[0].document->documentLayout()->blockBoundingRect(block).top();
        if (top >= secondRow[0].documentTop - 0.5
            && top < secondRow[0].documentTop + ReportUnits::mmToPx(secondRow[0].rect.height()))
            texts << block.text();
    }
    QCOMPARE(texts, (QStringList{"d", "e", "f"}));
}

// A long description of one paragraph with many runs and some long words:
// sliced into pages, every line is printed once, and the lines break where
// a layout of the whole paragraph at once breaks them, also where a piece
// of the paragraph would break elsewhere on its own (numbers and slashes).
void TestReportPagination::longParagraphPrintsEveryLineOnce_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<int>("halfPoints");
    QTest::addColumn<int>("minimumLength");
    QString words;
    for (int i = 0; i < 2000; ++i) {
        // Now and then a word longer than a line, as a pasted link or a row of part numbers.
        const QString word = i % 50 == 0 ? QStringLiteral("Langwort%1").arg(i).repeated(30) : QStringLiteral("w%1").arg(i);
        words += i % 2 ? word + ' ' : QStringLiteral("{\\b ") + word + QStringLiteral("} ");
    }
    QTest::newRow("column") << words << 150.0 << 20 << 20000;
    QTest::newRow("wide column, small print") << words << 400.0 << 3 << 20000;
    // Numbers between slashes or dashes, alternately bold: where such a
    // word may break depends on what stands before it in the paragraph.
    const QString slashed = QStringLiteral("{\\b 7}/").repeated(1200);
    QTest::newRow("numbers and slashes") << slashed << 150.0 << 20 << 2000;
    QTest::newRow("numbers and slashes, narrow") << slashed << 47.0 << 16 << 2000;
    QTest::newRow("part numbers") << QStringLiteral("{\\b 4711}-0815/").repeated(600) << 90.0 << 20 << 2000;
}

void TestReportPagination::longParagraphPrintsEveryLineOnce()
{
    QFETCH(QString, body);
    QFETCH(double, widthMm);
    QFETCH(int, halfPoints);
    QFETCH(int, minimumLength);
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs%1\\qj\\fi400\\sa200 ").arg(halfPoints)
        + body + QStringLiteral("\\par Schluss\\par}");
    const QFont font = ReportUnits::font("DejaVu Sans", 9);
    const ReportTextBox box(rtf, font, widthMm, ReportAlignment::Left);

    // The reference: the same text at the same sizes, laid out in one piece.
    QTextDocument whole;
    RtfReader::read(rtf, &whole);
    whole.setDefaultFont(font);
    QTextCursor all(&whole);
    all.select(QTextCursor::Document);
    QTextCharFormat sized;
    sized.setProperty(QTextFormat::FontPixelSize, qRound(halfPoints / 2.0 * 1200 / 72.0));
    all.mergeCharFormat(sized);
    whole.setDocumentMargin(0);
    whole.setTextWidth(ReportUnits::mmToPx(widthMm));
    const QStringList expected = lineTexts(whole);
    QVERIFY(expected.join(QString()).size() > minimumLength);

    // Pages of an eighth of the text, cut at line bottoms as the paginator does.
    const double pageHeight = box.heightMm() / 8;
    QStringList printed;
    int pages = 0;
    const QList<double> bottoms = box.lineBottoms();
    for (double from = 0; from < box.heightMm() - 0.001; ++pages) {
        double to = from;
        for (double bottom : bottoms)
            if (bottom > from + 0.001 && (bottom <= from + pageHeight || to == from)) to = bottom;
        QList<ReportItem> items;
        box.emitItems(from, to, 10, 20, items);
        QCOMPARE(items.size(), 1);
        const QTextDocument& doc = *items[0].document;
        const QStringList lines = lineTexts(doc, items[0].documentTop,
                                            items[0].documentTop + ReportUnits::mmToPx(items[0].rect.height()));
        QVERIFY(!lines.isEmpty());
        printed += lines;
        from = to;
    }
    QVERIFY(pages >= 8);
    QCOMPARE(printed, expected);
    QCOMPARE(box.heightMm(), ReportUnits::pxToMm(whole.documentLayout()->documentSize().height()));
}

QTEST_MAIN(TestReportPagination)
#include "tst_reportpagination.moc"
