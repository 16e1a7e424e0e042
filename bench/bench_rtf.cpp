// Reading long rich-text descriptions: one paragraph of alternating bold and
// plain words (as pasted from a mail or typed with much emphasis) of 18 KB,
// 36 KB, 72 KB and 144 KB. Times RtfReader::read into a QTextDocument (what every
// editor and list does) and the report engine's ReportTextBox of the same
// text in a 150 mm column (what printing does), once with blanks between the
// words and once without. Median of 3 runs each; a reader and a layout linear
// in the number of format runs grow with the size, not its square. Then a
// table of 250 to 2000 rows of three bordered cells, read and written again
// (RtfWriter::write, what every save does).
//   cmake -S . -B build -DTEMPALO_BUILD_BENCH=ON && cmake --build build --target bench_rtf
//   QT_QPA_PLATFORM=offscreen build/bench/bench_rtf
#include "BenchSupport.h"

#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "print/engine/ReportDocument.h"
#include "print/engine/ReportTextBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <cstdio>

namespace {

// About `bytes` of RTF: one paragraph, words alternating bold and plain,
// separated by `separator`: blanks, or nothing (one long word of runs, as a
// pasted list of part numbers or links can be).
QByteArray alternatingBold(int bytes, const QByteArray& separator = " ")
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
    for (int i = 0; rtf.size() < bytes; ++i)
        rtf += i % 2 ? "normal" + QByteArray::number(i) + separator
                     : "{\\b fett" + QByteArray::number(i) + "}" + separator;
    rtf += "\\par}";
    return rtf;
}

// A table of `rows` rows of three cells with borders, as Word writes it.
QByteArray borderedTable(int rows)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
    const QByteArray cell = "\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 "
                            "\\clbrdrr\\brdrs\\brdrw10 ";
    for (int r = 0; r < rows; ++r)
        rtf += "\\trowd\\trgaph108" + cell + "\\cellx2000" + cell + "\\cellx4000" + cell + "\\cellx6000\\pard\\intbl "
            + "Zeile " + QByteArray::number(r) + "\\cell zwei\\cell drei\\cell\\row ";
    return rtf + "\\pard\\par}";
}

template <typename F>
double medianMs(F&& f)
{
    std::vector<double> ms;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        f();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("%8s %8s %14s %16s %20s\n", "KB", "runs", "RtfReader ms", "ReportTextBox ms", "... without blanks ms");
    for (int kb : {18, 36, 72, 144}) {
        const QByteArray rtf = alternatingBold(kb * 1024);
        const int runs = int(rtf.count("{\\b ")) * 2;
        const double readMs = medianMs([&] {
            QTextDocument doc;
            RtfReader::read(rtf, &doc);
        });
        const QString text = QString::fromLatin1(rtf);
        const QFont font = ReportUnits::font(QStringLiteral("DejaVu Sans"), 9);
        const double printMs = medianMs([&] { ReportTextBox box(text, font, 150, ReportAlignment::Left); });
        const QString unbroken = QString::fromLatin1(alternatingBold(kb * 1024, QByteArray()));
        const double unbrokenMs = medianMs([&] { ReportTextBox box(unbroken, font, 150, ReportAlignment::Left); });
        std::printf("%8d %8d %14.1f %16.1f %20.1f\n", kb, runs, readMs, printMs, unbrokenMs);
    }
    std::printf("\n%8s %14s %14s\n", "rows", "RtfReader ms", "RtfWriter ms");
    for (int rows : {250, 500, 1000, 2000}) {
        const QByteArray rtf = borderedTable(rows);
        const double readMs = medianMs([&] {
            QTextDocument doc;
            RtfReader::read(rtf, &doc);
        });
        QTextDocument doc;
        RtfReader::read(rtf, &doc);
        const double writeMs = medianMs([&] { RtfWriter::write(&doc); });
        std::printf("%8d %14.1f %14.1f\n", rows, readMs, writeMs);
    }
    return 0;
}
