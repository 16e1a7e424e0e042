// Reading an INI text of many sections (a client list or settings file that
// grew over years): IniFile::parse of 10,000, 20,000 and 40,000 sections of
// three keys each, then one look-up per section. Then one section of many
// keys, as the client list keeps its entries: 999, 2,000 and 4,000 entries of
// ten keys each, read with the ten look-ups per entry the client manager makes.
// Median of 3 runs each; a reader linear in the number of sections or keys
// doubles its time with the count. Last, the client list "jex15.cfg" read by
// the client manager as at start-up, with 10 MB of junk of one kind before
// its [MANDANTEN] section (wanted: well under a second each).
//   cmake -S . -B build -DTEMPALO_BUILD_BENCH=ON && cmake --build build --target bench_inifile
//   build/bench/bench_inifile [sections]
#include "BenchSupport.h"

#include "platform/IniFile.h"
#include "signin/TJEXClients.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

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

// One [MANDANTEN] section of entries M001.. with ten keys each.
QByteArray clientListText(int entries)
{
    static const char* const suffixes[] = {"",     "_SERVER", "_USER", "_PASS_C",   "_DB",
                                           "_PORT", "_SSL",    "_TEST", "_PROVIDER", "_INFO"};
    QByteArray text = "[MANDANTEN]\r\n";
    for (int i = 1; i <= entries; ++i) {
        const QByteArray m = "M" + QByteArray::number(i).rightJustified(3, '0');
        for (const char* suffix : suffixes)
            text += m + suffix + "=Wert " + QByteArray::number(i) + "\r\n";
    }
    return text;
}

int readClientList(const IniFile& ini, int entries)
{
    static const QStringList suffixes{"",     "_SERVER", "_USER", "_PASS_C",   "_DB",
                                      "_PORT", "_SSL",    "_TEST", "_PROVIDER", "_INFO"};
    int found = 0;
    for (int i = 1; i <= entries; ++i) {
        const QString m = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        for (const QString& suffix : suffixes)
            found += ini.hasKey(QStringLiteral("mandanten"), m + suffix);
    }
    return found;
}

int readSections(const IniFile& ini, int sections)
{
    int found = 0;
    for (int i = 0; i < sections; ++i)
        found += ini.readInteger(QStringLiteral("section_%1").arg(i), QStringLiteral("PORT"), 0) > 0;
    return found;
}

// Parses the text and runs the look-ups three times; one line of medians. False
// when the look-ups found fewer than expected.
bool measure(int count, const QByteArray& text, int expected, const std::function<int(const IniFile&)>& lookUp)
{
    std::vector<double> parseMs, lookupMs;
    for (int run = 0; run < 3; ++run) {
        IniFile ini;
        QElapsedTimer timer;
        timer.start();
        ini.parse(text);
        parseMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        const int found = lookUp(ini);
        lookupMs.push_back(timer.nsecsElapsed() / 1e6);
        if (found != expected) {
            std::fprintf(stderr, "only %d of %d found\n", found, expected);
            return false;
        }
    }
    std::printf("%10d %12.1f %12.1f\n", count, median(parseMs), median(lookupMs));
    return true;
}

// 10 MB of one kind of junk: what a damaged or misused file may hold before its entries.
QList<QPair<const char*, QByteArray>> junkKinds()
{
    constexpr qsizetype size = 10 * 1024 * 1024;
    const auto repeated = [](const std::function<QByteArray(int)>& line) {
        QByteArray text;
        text.reserve(size + 64);
        for (int i = 0; text.size() < size; ++i)
            text += line(i);
        return text;
    };
    QByteArray random(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : random)
        c = char(generator.generate());
    return {
        {"empty lines", QByteArray(size, '\n')},
        {"one long line", QByteArray(size, 'x') + "\r\n"},
        {"keys without section", repeated([](int i) { return "K" + QByteArray::number(i) + "=Wert\r\n"; })},
        {"section heads", repeated([](int i) { return "[S" + QByteArray::number(i) + "]\r\nK=1\r\n"; })},
        {"heads without ]", repeated([](int) { return QByteArray("[kaputt\r\n"); })},
        {"repeated [UPDATE]", repeated([](int) { return QByteArray("[UPDATE]\r\nPROXY_PORT=1\r\n"); })},
        {"random bytes", random + "\r\n"},
    };
}

QByteArray clientEntries()
{
    QByteArray text = "\r\n[MANDANTEN]\r\n";
    for (int i = 1; i <= 3; ++i) {
        const QByteArray m = "M00" + QByteArray::number(i);
        text += m + "=Mandant " + QByteArray::number(i) + "\r\n" + m + "_SERVER=db.local\r\n" + m + "_USER=orbeka\r\n"
                + m + "_PASS_C=" + TJEXClients::EncodeString(QStringLiteral("geheim")).toLatin1() + "\r\n" + m
                + "_DB=orbeka\r\n" + m + "_PORT=3306\r\n";
    }
    return text;
}

// The client manager reads the list from its folder; false when the entries were not found.
bool measureClientList(const char* kind, const QByteArray& junk)
{
    QTemporaryDir folder;
    QFile list(folder.filePath(QStringLiteral("jex15.cfg")));
    if (!list.open(QIODevice::WriteOnly) || list.write(junk + clientEntries()) < 0)
        return false;
    list.close();
    std::vector<double> readMs;
    for (int run = 0; run < 3; ++run) {
        TJEXClients clients;
        QElapsedTimer timer;
        timer.start();
        clients.ReadClients(QStringLiteral("jex15.cfg"), folder.path());
        readMs.push_back(timer.nsecsElapsed() / 1e6);
        if (clients.ClientNames().size() != 3) {
            std::fprintf(stderr, "%s: %lld clients read\n", kind, qlonglong(clients.ClientNames().size()));
            return false;
        }
    }
    std::printf("%-22s %12.1f\n", kind, median(readMs));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the client manager makes its public folder
    const int largest = argc > 1 ? QByteArray(argv[1]).toInt() : 40000;
    std::printf("%10s %12s %12s\n", "sections", "parse ms", "lookup ms");
    for (int sections : {largest / 4, largest / 2, largest})
        if (!measure(sections, iniText(sections), sections,
                     [sections](const IniFile& ini) { return readSections(ini, sections); }))
            return 1;

    std::printf("\n%10s %12s %12s\n", "entries", "parse ms", "lookup ms");
    for (int entries : {999, 2000, 4000})
        if (!measure(entries, clientListText(entries), entries * 10,
                     [entries](const IniFile& ini) { return readClientList(ini, entries); }))
            return 1;

    std::printf("\n%-22s %12s\n", "10 MB junk, then list", "read ms");
    for (const auto& [kind, junk] : junkKinds())
        if (!measureClientList(kind, junk))
            return 1;
    return 0;
}
