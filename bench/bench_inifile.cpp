// Reading an INI text of many sections (a client list or settings file that
// grew over years): IniFile::parse of 10,000, 20,000 and 40,000 sections of
// three keys each, then one look-up per section. Median of 3 runs each; a
// reader linear in the number of sections doubles its time with the count.
//   cmake -S . -B build -DTEMPALO_BUILD_BENCH=ON && cmake --build build --target bench_inifile
//   build/bench/bench_inifile [sections]
#include "BenchSupport.h"

#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

QByteArray iniText(int sections)
{
    QByteArray text;
    text.reserve(sections * 48);
    for (int i = 0; i < sections; ++i) {
        text += "[SECTION_" + QByteArray::number(i) + "]\r\n";
        text += "NAME=Abschnitt " + QByteArray::number(i) + "\r\n";
        text += "PORT=" + QByteArray::number(3306 + i % 100) + "\r\nSSL=0\r\n";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int largest = argc > 1 ? QByteArray(argv[1]).toInt() : 40000;
    std::printf("%10s %12s %12s\n", "sections", "parse ms", "lookup ms");
    for (int sections : {largest / 4, largest / 2, largest}) {
        const QByteArray text = iniText(sections);
        std::vector<double> parseMs, lookupMs;
        for (int run = 0; run < 3; ++run) {
            IniFile ini;
            QElapsedTimer timer;
            timer.start();
            ini.parse(text);
            parseMs.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            int found = 0;
            for (int i = 0; i < sections; ++i)
                found += ini.readInteger(QStringLiteral("section_%1").arg(i), QStringLiteral("PORT"), 0) > 0;
            lookupMs.push_back(timer.nsecsElapsed() / 1e6);
            if (found != sections) {
                std::fprintf(stderr, "only %d of %d sections found\n", found, sections);
                return 1;
            }
        }
        std::printf("%10d %12.1f %12.1f\n", sections, median(parseMs), median(lookupMs));
    }
    return 0;
}
