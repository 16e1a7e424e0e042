// Opens 100,000 project-like rows (9 fields, one join, a DATETIME column,
// texts with umlauts) into a data set and compares it with the command-line
// client reading the same SELECT: medians of 5 runs after a discarded first,
// wall time and peak memory. Run it under a running test server, e.g.
//   cd build && ctest -R mariadb_start && TEMPALO_TEST_DB_DIR=$PWD/testdb bench/bench_dataset; ctest -R mariadb_stop
#include "BenchSupport.h"
#include "TestDatabase.h"

#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// main runs kRuns + 1 rounds and discards the first.
constexpr int kRuns = 5;

// The client and the data set both read this text, so they fetch the same result.
const char* kSelect =
    "SELECT P.ZP_ID, P.PROJEKTNUMMER, P.NAME, K.KUN_NAME, P.STATUS, P.FORTSCHRITT, P.ERSTELLT, P.ERSTELLT_VON, "
    "P.INFO_1 FROM BENCH_PROJEKT P LEFT JOIN BENCH_KUNDE K ON K.KUN_ID = P.KUN_ID";

// Wall time, and peak resident memory in kB: the client's whole peak or the data set's addition.
struct Run {
    double ms = 0;
    double peakKb = 0;
};

// The client reading the same result the way a script would, over TCP as the
// program does. GNU time reports the client's own peak (a child forked from
// this big process would count this process's pages).
Run runClient(const TestDatabase& test)
{
    const QByteArray host = "--host=" + test.host().toUtf8();
    const QByteArray port = "--port=" + QByteArray::number(test.port());
    const QByteArray user = "--user=" + test.user().toUtf8();
    const QByteArray password = "--password=" + test.password().toUtf8();
    const QByteArray database = test.databaseName().toUtf8();
    // GNU time writes the client's maximum resident size in kB (%M) into this file, which is read
    // back once the child exits.
    const QByteArray peakFile = QDir::temp().filePath(QStringLiteral("bench_dataset_client_peak")).toLocal8Bit();
    QElapsedTimer timer;
    // Started before fork, so the time includes starting the client process.
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        // The client's batch output goes to /dev/null; only its reading and formatting are timed.
        dup2(devnull, 1);
        execl("/usr/bin/time", "time", "-f", "%M", "-o", peakFile.constData(), "mariadb", "--no-defaults",
              "--protocol=TCP", host.constData(), port.constData(), user.constData(), password.constData(), "--batch",
              "-e", kSelect, database.constData(), nullptr);
        // Reached only when execl fails; _exit leaves the child without running the parent's exit
        // handlers.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QFile peak(QString::fromLocal8Bit(peakFile));
    // A missing file yields 0.
    const double kb = peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().toDouble() : 0;
    return {ms, kb};
}

// Close plus malloc_trim hands freed memory back, lowering the VmRSS baseline; resetPeak sets
// VmHWM to current, so peak minus baseline is the growth of open(): baseline 200,000 kB, peak
// 350,000 kB gives 150,000 kB.
Run openDataSet(TJEXDataSet& ds)
{
    ds.close();
    malloc_trim(0);
    const qint64 before = statusKb("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    ds.open();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return {ms, double(statusKb("VmHWM:") - before)};
}

// KUN_ID = seq MOD 5000 + 1 stays in 1..5000, so each project finds a customer; every fifth INFO_1
// is NULL and ERSTELLT_VON cycles through three names.
void fill(const QSqlDatabase& db, int rows)
{
    SqlQuery::execute(db, QStringLiteral("CREATE TABLE BENCH_KUNDE (KUN_ID INT PRIMARY KEY, KUN_NAME VARCHAR(100))"));
    SqlQuery::execute(db, QStringLiteral(
        "CREATE TABLE BENCH_PROJEKT (ZP_ID INT AUTO_INCREMENT PRIMARY KEY, PROJEKTNUMMER VARCHAR(20), "
        "NAME VARCHAR(100), KUN_ID INT, STATUS TINYINT, FORTSCHRITT TINYINT, ERSTELLT DATETIME, "
        "ERSTELLT_VON VARCHAR(50), INFO_1 VARCHAR(100))"));
    SqlQuery::execute(db, QStringLiteral("INSERT INTO BENCH_KUNDE SELECT seq, CONCAT('Bäckerei Größer & Söhne GmbH ', seq) "
                                         "FROM seq_1_to_5000"));
    SqlQuery::execute(db, QStringLiteral(
        "INSERT INTO BENCH_PROJEKT (PROJEKTNUMMER, NAME, KUN_ID, STATUS, FORTSCHRITT, ERSTELLT, ERSTELLT_VON, INFO_1) "
        "SELECT LPAD(seq, 6, '0'), CONCAT('Wartung Kühlanlage Filiale Münster Nr. ', seq), seq MOD 5000 + 1, "
        "seq MOD 4, seq MOD 101, '2025-01-01 08:00:00' + INTERVAL seq * 7 MINUTE, "
        "ELT(seq MOD 3 + 1, 'Jürgen Weiß', 'Zoë Ößlinger', 'demo'), "
        "IF(seq MOD 5 = 0, NULL, CONCAT('Rückruf erbeten, Ansprechpartner Hr. Groß ', seq MOD 97)) "
        "FROM seq_1_to_%1").arg(rows));
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (!TestDatabase::serverAvailable()) {
        out << "No test server: set TEMPALO_TEST_DB_DIR to a folder started with scripts/testdb.sh start\n";
        return 1;
    }
    // A non-numeric argument parses as 0 rows.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    TestDatabase test = TestDatabase::create(QStringLiteral("bench_dataset"), TestDatabase::SchemaOnly);
    QSqlDatabase db = test.connect(QStringLiteral("bench"));
    fill(db, rows);

    TJEXDataSet ds(db);
    ds.setSql(QString::fromLatin1(kSelect));
    ds.setUpdatingTable(QStringLiteral("BENCH_PROJEKT"));

    std::vector<double> clientMs, clientKb, openMs, openKb, refreshMs;
    // Each round runs the client first, then open, then refresh on the data set just opened.
    for (int run = 0; run <= kRuns; ++run) {
        const Run client = runClient(test);
        const Run opened = openDataSet(ds);
        QElapsedTimer timer;
        timer.start();
        ds.refresh();
        const double refreshed = double(timer.nsecsElapsed()) / 1e6;
        if (run == 0)
            continue;  // warms the server's caches
        clientMs.push_back(client.ms);
        clientKb.push_back(client.peakKb);
        openMs.push_back(opened.ms);
        openKb.push_back(opened.peakKb);
        refreshMs.push_back(refreshed);
    }
    // With five values, median takes the third after sorting.
    const double client = median(clientMs), open = median(openMs), refresh = median(refreshMs);
    const double clientPeak = median(clientKb), openPeak = median(openKb);
    out << rows << " rows x " << ds.fieldCount() << " fields (TZ " << (qEnvironmentVariableIsSet("TZ") ? "set" : "unset")
        << "), medians of " << kRuns << ":\n";
    out << QStringLiteral("  open    %1 ms   mariadb --batch %2 ms   ratio %3 (target <= 0.8)\n")
               .arg(open, 0, 'f', 1).arg(client, 0, 'f', 1).arg(open / client, 0, 'f', 2);
    // kB divided by 1024 gives MB; both ratios compare the data set's added peak to the client's
    // whole peak.
    out << QStringLiteral("  memory  %1 MB added at peak   client peak %2 MB   ratio %3 (target <= 2)\n")
               .arg(openPeak / 1024, 0, 'f', 1).arg(clientPeak / 1024, 0, 'f', 1).arg(openPeak / clientPeak, 0, 'f', 2);
    out << QStringLiteral("  refresh %1 ms   refresh/open %2 (target <= 1.1)\n")
               .arg(refresh, 0, 'f', 1).arg(refresh / open, 0, 'f', 2);
    return 0;
}
