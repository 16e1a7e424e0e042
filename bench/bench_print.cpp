// The default time-stamp list of 1,000 stamps (in memory, comments of one to
// three lines) written to PDF by the report engine, against QTextDocument
// printing the same rows and columns as an HTML table to a QPdfWriter with
// the same page set-up. Median of 5 runs each; prints times, pages and the
// ratio engine / QTextDocument (target: 1 or less).
//   scripts/build.sh && cmake -S . -B build -DTEMPALO_BUILD_BENCH=ON && cmake --build build --target bench_print
//   QT_QPA_PLATFORM=offscreen build/bench/bench_print [stamps]
#include "print/ReportDefaultLayouts.h"
#include "print/engine/ReportMemoryData.h"
#include "print/engine/ReportPainter.h"
#include "print/engine/ReportPaginator.h"
#include "print/engine/ReportValueFormat.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

// One row of the benchmark, shared by both writers; minutes is stored beside begin and end so
// neither side has to compute the duration.
struct Stamp {
    QDateTime begin, end;
    QString comment;
    int minutes;
};

// Builds count stamps, each starting five hours after the one before, so none overlap because the
// longest lasts 194 minutes; a count of zero or less gives an empty list.
QList<Stamp> makeStamps(int count)
{
    QList<Stamp> stamps;
    const QStringList lines{"Server aufgebaut und Betriebssystem installiert", "Freigaben und Berechtigungen geprüft",
                            "Abstimmung mit dem Kunden über die nächsten Schritte"};
    QDateTime begin(QDate(2026, 1, 5), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        // Durations run from 15 to 194 minutes: i = 1 gives 15 + 37 = 52, and i = 5 gives 15 + 185
        // % 180 = 20.
        const int minutes = 15 + (i * 37) % 180;
        QStringList comment;
        // Each stamp gets i % 3 + 1 comment lines, starting at text i % 3 and rotating; i = 2
        // gives texts 2, 0 and 1, each ending in " (3)".
        for (int l = 0; l <= i % 3; ++l) comment << lines[(i + l) % 3] + QStringLiteral(" (%1)").arg(i + 1);
        stamps.append({begin, begin.addSecs(minutes * 60), comment.join('\n'), minutes});
        begin = begin.addSecs(3600 * 5);
    }
    return stamps;
}

// Fills the pipelines the time-list layout reads; each field is mapped to a column of the same
// name, and Projekt and Firma get a single row each.
ReportMemoryData engineData(const QList<Stamp>& stamps)
{
    ReportMemoryData data;
    data.setPipeline("Projekt", {{"PROJEKTNUMMER", "PROJEKTNUMMER"}, {"NAME", "NAME"}, {"KUN_NAME1", "KUN_NAME1"}});
    data.appendRow("Projekt", {"000001", "Serverumstellung Müller", "Müller GmbH"});
    data.setPipeline("Firma", {{"NAME1", "NAME1"}});
    data.appendRow("Firma", {"Muster Systemhaus GmbH"});
    data.setPipeline("Zeitstempel", {{"BEGINN", "BEGINN"}, {"ENDE", "ENDE"}, {"KOMMENTAR", "KOMMENTAR"}, {"ZEIT_MIN", "ZEIT_MIN"}});
    // The values follow the field order given to setPipeline just above: begin, end, comment,
    // minutes.
    for (const Stamp& s : stamps) data.appendRow("Zeitstempel", {s.begin, s.end, s.comment, s.minutes});
    return data;
}

// Builds the same four columns as one HTML table; the duration goes through
// ReportValueFormat::minutesText so both outputs show the same text.
QString html(const QList<Stamp>& stamps)
{
    QString h = "<h2>Zeitstempelliste</h2><p>000001 Serverumstellung Müller</p>"
                "<table width='100%' cellspacing='0' cellpadding='2'><thead><tr><th align='left'>Beginn</th>"
                "<th align='left'>Ende</th><th align='left'>Kommentar</th><th align='right'>Dauer</th></tr></thead>";
    // Escaping comes before the newline replacement, because escaping afterwards would turn the
    // inserted <br> tags into literal text.
    for (const Stamp& s : stamps)
        h += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td align='right'>%4</td></tr>")
                 .arg(s.begin.toString("dd.MM.yyyy HH:mm"), s.end.toString("HH:mm"),
                      s.comment.toHtmlEscaped().replace('\n', "<br>"), ReportValueFormat::minutesText(s.minutes));
    return h + "</table>";
}

// Pages of a written PDF, counted in the file (the writer is gone by then).
int pdfPages(const QString& file)
{
    // If the file cannot be opened, readAll returns nothing and the count is 0.
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    // The newline in the pattern keeps a "/Type /Pages" entry from being counted, since there the
    // letter s follows "/Page".
    return int(f.readAll().count("/Type /Page\n"));
}

// Times runs calls of once and returns the middle of the sorted times, index 2 for 5 runs; with an
// even count it takes the upper of the two middle values. pages keeps the value of the last call.
double medianMs(int runs, const std::function<int()>& once, int& pages)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        pages = once();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[runs / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // A non-numeric argument becomes 0 through toInt.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const QList<Stamp> stamps = makeStamps(count);
    const ReportLayout layout = ReportDefaultLayouts::forKind(tpTimeList);
    QTemporaryDir dir;

    int enginePages = 0;
    // Each timed run builds the data, paginates and writes the PDF, so all three steps count
    // toward the engine's time.
    const double engine = medianMs(5, [&] {
        ReportMemoryData data = engineData(stamps);
        const ReportDocument document = ReportPaginator(layout, data, QDate(2026, 3, 1)).run();
        // The writer is destroyed at the end of the lambda, which finishes engine.pdf; each run
        // overwrites the file of the one before.
        QPdfWriter writer(dir.filePath("engine.pdf"));
        ReportPainter::print(document, writer);
        return int(document.pages.size());
    }, enginePages);

    int textPages = 0;
    const double text = medianMs(5, [&] {
        QPdfWriter writer(dir.filePath("textdocument.pdf"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
        QTextDocument document;
        QFont font("DejaVu Sans");
        font.setPointSizeF(9);
        document.setDefaultFont(font);
        document.setHtml(html(stamps));
        document.print(&writer);
        // QTextDocument::print gives no page count, so -1 is returned here, and the file is
        // counted below.
        return -1;
    }, textPages);
    // The writers have finished their files: count the pages there.

    enginePages = pdfPages(dir.filePath("engine.pdf"));
    // Both counts are taken from the finished files, so the engine's in-memory count is replaced
    // and both sides are counted the same way.
    textPages = pdfPages(dir.filePath("textdocument.pdf"));
    out << "stamps: " << count << "\n";
    out << "engine:        " << QString::number(engine, 'f', 1) << " ms, " << enginePages << " pages\n";
    out << "QTextDocument: " << QString::number(text, 'f', 1) << " ms, " << textPages << " pages\n";
    // Below 1 means the engine was faster.
    out << "ratio engine / QTextDocument: " << QString::number(engine / text, 'f', 2) << "\n";
    return 0;
}
