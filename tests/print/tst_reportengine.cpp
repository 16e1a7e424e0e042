// The report engine without a database: layout codec, pagination into the
// page list, value formats and painting to PDF.
#include "print/engine/ReportDocument.h"
#include "print/engine/ReportLayoutCodec.h"
#include "print/engine/ReportMemoryData.h"
#include "print/engine/ReportPainter.h"
#include "print/engine/ReportPaginator.h"
#include "print/engine/ReportValueFormat.h"

#include "ReportFixture.h"

#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

namespace {

using ReportFixture::addCompany;
using ReportFixture::column;

// Returns the fixture's stamp layout with four columns. The first column prints as date and time,
// and the third column (ZEIT_MIN) is summed.
ReportLayout stampLayout()
{
    ReportLayout layout = ReportFixture::stampLayout({column("BEGINN", "Beginn", 30, ReportFormat::DateTime),
                                                      column("KOMMENTAR", "Kommentar"),
                                                      column("ZEIT_MIN", "Minuten", 20, {}, ReportAggregate::Sum),
                                                      column("ZEIT_STD", "Dauer", 20)});
    // Index 2 is ZEIT_MIN in the list above, so reordering the columns moves the right alignment
    // to another column. The code also requires that the fixture's layout has at least one
    // section.
    layout.sections[0].columns[2].alignment = ReportAlignment::Right;
    return layout;
}

// Every row is the same except its comment, which is numbered from 1: the default gives
// "Kommentar1" up to "KommentarN". The tests find rows by that prefix. With zero rows, only the
// company and an empty pipeline exist.
ReportMemoryData stampData(int rows, const QString& comment = QStringLiteral("Kommentar"))
{
    ReportMemoryData data;
    addCompany(data);
    // The field order here must match the order of the values in each appended row.
    data.setPipeline("Zeitstempel",
                     {{"BEGINN", "Beginn"}, {"KOMMENTAR", "Kommentar"}, {"ZEIT_MIN", "Minuten"}, {"ZEIT_STD", "Std"}});
    for (int i = 0; i < rows; ++i)
        data.appendRow("Zeitstempel", {QDateTime(QDate(2026, 3, 2), QTime(8, 0)), comment + QString::number(i + 1),
                                       30, QStringLiteral("00:30")});
    return data;
}

// Counts exact matches among the page's texts, not substrings, so the table header "Kommentar" is
// counted apart from the row "Kommentar1".
int countText(const ReportDocument& doc, int page, const QString& text)
{
    return int(doc.pageTexts(page).count(text));
}

// Returns an empty string if the program cannot start or does not finish within 30 s. The checks
// that follow then fail and print the empty output. Only standard output is read.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Each private slot is a Qt Test case. A slot ending in _data supplies rows that QFETCH hands to
// the slot of the same name, which runs once per row.
class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void codecRoundTripIsAscii();
    void codecRejects_data();
    void codecRejects();
    void valueFormats_data();
    void valueFormats();
    void everyPageHasHeaderTitleAndFooter();
    void emptyPipelineStillPrintsTitleAndHeaders();
    void longRichTextRowContinuesOnNextPage();
    void nestedSectionsFollowTheirRow();
    void sumsAreExact();
    void pdfHoldsThePages();
};

// Every property is set away from its default, and a nested section is added, so a value the codec
// drops or misreads shows up as inequality after the round trip.
void TestReportEngine::codecRoundTripIsAscii()
{
    ReportLayout layout = stampLayout();
    layout.title = QStringLiteral("Zeitstempel für Müller – 5 €");
    layout.page.size = ReportPageSize::Letter;
    layout.page.orientation = ReportOrientation::Landscape;
    layout.page.margins = {10, 12.5, 8, 20};
    layout.fontSize = 11;
    layout.footer = false;
    ReportSection nested;
    nested.type = ReportSectionType::Fields;
    nested.pipeline = "Projekt";
    nested.caption = "Größe";
    nested.visible = false;
    nested.columns = {column("INFO_1", "INFO (1)", 0, ReportFormat::Decimal2, ReportAggregate::Count)};
    layout.sections[0].sections.append(nested);

    const QByteArray text = ReportLayoutCodec::write(layout);
    // Every byte must be below 0x80, so each non-ASCII character of the title and caption has to
    // be escaped.
    for (char c : text) QVERIFY2(uchar(c) < 0x80, "layout text must be ASCII");
    // The "ü" of "für" and "Müller" is U+00FC, so its escape must appear literally.
    QVERIFY(text.contains("\\u00fc"));
    const auto result = ReportLayoutCodec::read(text);
    QVERIFY2(result.layout.has_value(), qPrintable(result.error));
    QVERIFY(*result.layout == layout);
}

// Each row is a text the codec must refuse with a non-empty message. Besides malformed text, this
// includes well-formed JSON with a foreign signature, a newer version, unknown members or a wrong
// value type.
void TestReportEngine::codecRejects_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray good = ReportLayoutCodec::write(stampLayout());
    QTest::newRow("another report tool's template")
        << QByteArray("object ppReport: TppReport\r\n  AutoStop = False\r\n  DataPipeline = plProject\r\nend\r\n");
    QTest::newRow("JSON without signature") << QByteArray(R"({"version": 1, "title": "x"})");
    QTest::newRow("other signature") << QByteArray(R"({"format": "other-report", "version": 1})");
    QTest::newRow("newer version") << QByteArray(R"({"format": "tempalo-report", "version": 99})");
    QTest::newRow("unknown member") << QByteArray(R"({"format": "tempalo-report", "version": 1, "script": "x"})");
    QTest::newRow("unknown column member")
        << QByteArray(R"({"format": "tempalo-report", "version": 1, "sections": [{"pipeline": "Aufgaben",)"
                      R"( "columns": [{"field": "BETREFF", "expression": "1+1"}]}]})");
    QTest::newRow("unknown format") << QByteArray(R"({"format": "tempalo-report", "version": 1, "sections": [)"
                                                  R"({"pipeline": "Aufgaben", "columns": [{"field": "A", "format": "#"}]}]})");
    QTest::newRow("wrong type") << QByteArray(R"({"format": "tempalo-report", "version": 1, "header": "yes"})");
    // Half of a valid layout is JSON cut off in the middle.
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("empty") << QByteArray();
}

void TestReportEngine::codecRejects()
{
    QFETCH(QByteArray, text);
    const auto result = ReportLayoutCodec::read(text);
    QVERIFY(!result.layout.has_value());
    QVERIFY(!result.error.isEmpty());
}

void TestReportEngine::valueFormats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("running stamp 0 minutes") << QVariant(0) << ReportFormat::Minutes << "00:00";
    QTest::newRow("61 minutes") << QVariant(61) << ReportFormat::Minutes << "01:01";
    QTest::newRow("over 99 hours") << QVariant(6001) << ReportFormat::Minutes << "100:01";
    QTest::newRow("DOUBLE minutes round") << QVariant(90.6) << ReportFormat::Minutes << "01:31";
    QTest::newRow("DECIMAL text minutes") << QVariant("-90.0000") << ReportFormat::Minutes << "-01:30";
    // -9223372036854775808 divided by 60 is 153722867280912930 with remainder 8, so even the
    // extreme BIGINT converts without overflow.
    QTest::newRow("smallest BIGINT") << QVariant(std::numeric_limits<qint64>::min()) << ReportFormat::Minutes
                                     << "-153722867280912930:08";
    // Doubles too large for whole minutes, as well as NaN, infinity and non-numeric text, print
    // "#Fehler".
    QTest::newRow("DOUBLE 1e30 is an error") << QVariant(1e30) << ReportFormat::Minutes << "#Fehler";
    QTest::newRow("DOUBLE -1e30 is an error") << QVariant(-1e30) << ReportFormat::Minutes << "#Fehler";
    QTest::newRow("NaN is an error") << QVariant(std::numeric_limits<double>::quiet_NaN()) << ReportFormat::Minutes
                                     << "#Fehler";
    QTest::newRow("inf is an error") << QVariant(std::numeric_limits<double>::infinity()) << ReportFormat::Minutes
                                     << "#Fehler";
    QTest::newRow("text is an error") << QVariant("abc") << ReportFormat::Minutes << "#Fehler";
    QTest::newRow("decimal text") << QVariant("1234.5") << ReportFormat::Decimal2 << "1.234,50";
    QTest::newRow("decimal rounds half up") << QVariant("0.005") << ReportFormat::Decimal2 << "0,01";
    QTest::newRow("negative decimal") << QVariant("-1234567.891") << ReportFormat::Decimal2 << "-1.234.567,89";
    QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 3, 1), QTime(10, 0))) << ReportFormat::Date
                          << "01.03.2026";
    QTest::newRow("stored wall-clock text") << QVariant("2026-03-01 10:05:00") << ReportFormat::DateTime
                                            << "01.03.2026 10:05";
    QTest::newRow("time") << QVariant(QDateTime(QDate(2026, 3, 1), QTime(9, 7))) << ReportFormat::Time << "09:07";
    // A null Int prints nothing rather than "00:00".
    QTest::newRow("null prints nothing") << QVariant(QMetaType(QMetaType::Int)) << ReportFormat::Minutes << "";
    // An empty format passes the text through unchanged.
    QTest::newRow("plain text") << QVariant("Müller") << QString() << "Müller";
}

void TestReportEngine::valueFormats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(ReportValueFormat::text(value, format), text);
}

void TestReportEngine::everyPageHasHeaderTitleAndFooter()
{
    ReportMemoryData data = stampData(150);
    // The date passed to the paginator is what prints as "05.03.2026" on every page.
    const ReportDocument doc = ReportPaginator(stampLayout(), data, QDate(2026, 3, 5)).run();
    // 150 rows of this layout fill exactly three pages. The footer check below relies on that
    // total.
    QCOMPARE(doc.pages.size(), 3);
    for (int page = 0; page < doc.pages.size(); ++page) {
        QCOMPARE(countText(doc, page, "Muster GmbH"), 1);
        QCOMPARE(countText(doc, page, "Zeitstempelliste"), 1);
        // Row texts are "Kommentar1" and so on, so the exact text "Kommentar" is only the header
        // repeated on each page.
        QCOMPARE(countText(doc, page, "Kommentar"), 1);  // the repeated table header
        QCOMPARE(countText(doc, page, "05.03.2026"), 1);
        QCOMPARE(countText(doc, page, QStringLiteral("Seite %1 von 3").arg(page + 1)), 1);
    }
    // Every row printed once, in order.
    QStringList rows;
    for (int page = 0; page < doc.pages.size(); ++page)
        for (const QString& t : doc.pageTexts(page))
            if (t.startsWith("Kommentar") && t != "Kommentar") rows.append(t);
    QCOMPARE(rows.size(), 150);
    QCOMPARE(rows.first(), "Kommentar1");
    // The last collected text must be "Kommentar150": no row is dropped or repeated across page
    // breaks.
    QCOMPARE(rows.last(), "Kommentar150");
    // Nothing is painted into the bottom margin.
    for (const ReportPage& page : doc.pages)
        for (const ReportItem& item : page.items) QVERIFY(item.rect.bottom() <= doc.heightMm - 6.35 + 0.01);
}

// With no rows, the report still prints one page with the title, the column headers and "Seite 1
// von 1", and it flags the main pipeline as empty.
void TestReportEngine::emptyPipelineStillPrintsTitleAndHeaders()
{
    ReportMemoryData data = stampData(0);
    const ReportDocument doc = ReportPaginator(stampLayout(), data, QDate(2026, 3, 5)).run();
    QVERIFY(doc.mainPipelineEmpty);
    QCOMPARE(doc.pages.size(), 1);
    const QStringList texts = doc.pageTexts(0);
    QVERIFY(texts.contains("Zeitstempelliste"));
    QVERIFY(texts.contains("Beginn"));
    QVERIFY(texts.contains("Seite 1 von 1"));
}

// The 120 paragraphs at \fs20, which is 10 pt, are too tall for one page, so the single row must
// be split across pages.
void TestReportEngine::longRichTextRowContinuesOnNextPage()
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 ");
    for (int i = 1; i <= 120; ++i) rtf += QStringLiteral("Absatz %1\\par ").arg(i);
    rtf += "}";
    ReportMemoryData data = stampData(3);
    // Replaces the three rows from stampData. Only the middle row carries the long RTF comment.
    data.setRows("Zeitstempel", {{QDateTime(QDate(2026, 3, 2), QTime(8, 0)), "kurz", 5, "00:05"},
                                 {QDateTime(QDate(2026, 3, 2), QTime(9, 0)), rtf, 61, "01:01"},
                                 {QDateTime(QDate(2026, 3, 2), QTime(10, 0)), "danach", 5, "00:05"}});
    const ReportDocument doc = ReportPaginator(stampLayout(), data, QDate(2026, 3, 5)).run();
    QVERIFY(doc.pages.size() >= 2);
    QStringList paragraphs;
    int pagesWithRichText = 0;
    for (int page = 0; page < doc.pages.size(); ++page) {
        bool rich = false;
        // A page counts once if any of its items is rich text.
        for (const ReportItem& item : doc.pages[page].items) rich |= item.kind == ReportItem::Kind::Rich;
        pagesWithRichText += rich;
        for (const QString& t : doc.pageTexts(page))
            if (t.startsWith("Absatz")) paragraphs.append(t);
        // Each continuation page repeats the table header exactly once.
        if (page > 0) QCOMPARE(countText(doc, page, "Kommentar"), 1);
    }
    QVERIFY(pagesWithRichText >= 2);
    QCOMPARE(paragraphs.size(), 120);  // none lost or doubled at the break
    QCOMPARE(paragraphs.first(), "Absatz 1");
    QCOMPARE(paragraphs.last(), "Absatz 120");
    // The first row stays on the first page, above the start of the long one.
    QCOMPARE(countText(doc, 0, "kurz"), 1);
}

// Checks that a nested section prints directly under its parent row, with its own header and
// count, before the next parent row.
void TestReportEngine::nestedSectionsFollowTheirRow()
{
    ReportMemoryData data;
    data.setPipeline("Aufgaben", {{"ZA_ID", "Id"}, {"BETREFF", "Betreff"}});
    data.setRows("Aufgaben", {{1, "Aufgabe A"}, {2, "Aufgabe B"}});
    data.setPipeline("Zeitstempel", {{"ZA_ID", "Id"}, {"KOMMENTAR", "Kommentar"}});
    // Reload the stamps of the task just reached, like the print dialog's data does.
    data.setMoveHook([&data](const QString& pipeline, int row) {
        // The hook is called on moves in any pipeline, but only moves in Aufgaben reload the
        // stamps.
        if (pipeline != "Aufgaben") return;
        // Row 0 (Aufgabe A) gets two stamps and row 1 gets one, so the counts printed after each
        // group are "2" and "1".
        data.setRows("Zeitstempel", row == 0 ? QList<QVariantList>{{1, "a1"}, {1, "a2"}} : QList<QVariantList>{{2, "b1"}});
    });
    ReportLayout layout;
    layout.companyHeader = false;
    ReportSection tasks;
    tasks.pipeline = "Aufgaben";
    tasks.columns = {column("BETREFF", "Betreff")};
    ReportSection stamps;
    stamps.pipeline = "Zeitstempel";
    // A Count aggregate on KOMMENTAR prints the number of stamps below each nested table.
    stamps.columns = {column("KOMMENTAR", "Kommentar", 0, {}, ReportAggregate::Count)};
    tasks.sections = {stamps};
    layout.sections = {tasks};
    const ReportDocument doc = ReportPaginator(layout, data, QDate(2026, 3, 5)).run();
    QStringList texts = doc.pageTexts(0);
    // The date and the footer are removed so that only the section texts remain, in print order.
    texts.removeAll("05.03.2026");
    texts.removeAll("Seite 1 von 1");
    QCOMPARE(texts, (QStringList{"Betreff", "Aufgabe A", "Kommentar", "a1", "a2", "2", "Aufgabe B", "Kommentar", "b1",
                                 "1"}));
}

// Decimal text must be summed exactly. 0.10 + 0.20 + 1000000.05 gives 1000000.35, which prints as
// "1.000.000,35". As doubles, 0.1 + 0.2 alone is already inexact.
void TestReportEngine::sumsAreExact()
{
    ReportMemoryData data;
    data.setPipeline("P", {{"BETRAG", "Betrag"}, {"MIN", "Minuten"}});
    data.setRows("P", {{"0.10", 59}, {"0.20", 2}, {"1000000.05", 0}});
    ReportLayout layout;
    // Without the company header and the footer, the page texts hold only the table.
    layout.companyHeader = false;
    layout.footer = false;
    ReportSection table;
    table.pipeline = "P";
    table.columns = {column("BETRAG", "Betrag", 0, ReportFormat::Decimal2, ReportAggregate::Sum),
                     column("MIN", "Minuten", 0, ReportFormat::Minutes, ReportAggregate::Sum)};
    layout.sections = {table};
    const QStringList texts = ReportPaginator(layout, data, QDate(2026, 3, 5)).run().pageTexts(0);
    QVERIFY2(texts.contains("1.000.000,35"), qPrintable(texts.join('|')));
    // 59 + 2 + 0 minutes sum to 61, which prints as "01:01".
    QVERIFY(texts.contains("01:01"));
}

void TestReportEngine::pdfHoldsThePages()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("liste.pdf");
    // The non-ASCII comment checks that "ü" survives painting and text extraction.
    ReportMemoryData data = stampData(150, QStringLiteral("Prüfung "));
    const ReportDocument doc = ReportPaginator(stampLayout(), data, QDate(2026, 3, 5)).run();
    {
        // The writer lives in its own scope so its destructor finishes the file before pdfinfo
        // reads it.
        QPdfWriter writer(file);
        writer.setTitle("JEX Zeitstempel");
        QVERIFY(ReportPainter::print(doc, writer));
    }
    // Relies on the Poppler tools pdfinfo and pdftotext being on the PATH.
    const QString info = runTool("pdfinfo", {file});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+3")), qPrintable(info));
    // 595 points is the width of an A4 page in portrait.
    QVERIFY(info.contains(QRegularExpression("Page size:\\s+595")));
    const QString text = runTool("pdftotext", {"-layout", file, "-"});
    QVERIFY(text.contains(QStringLiteral("Prüfung 1")));
    QVERIFY(text.contains(QStringLiteral("Prüfung 150")));
    QVERIFY(text.contains("Seite 3 von 3"));
    QVERIFY(text.contains("Muster GmbH"));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
