// Opens the project list of the signed-in main window (offscreen) on 100,000
// projects up to the first painted rows of grdProjects and compares it with
// the command-line client reading the same SELECT, alternating in one run:
// medians of 5 after a discarded first, with result bytes, RSS growth and peak.
// Run it under a running test server, e.g.
//   cd build && ctest -R mariadb_start && TEMPALO_TEST_DB_DIR=$PWD/testdb bench/bench_project_list; ctest -R mariadb_stop
#include "BenchSupport.h"
#include "TestDatabase.h"

#include "GUX/TDBJEXGrid.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXUiContext.h"
#include "workspace/frame/TfrmProject.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <algorithm>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// Timed runs; the loop in main makes kRuns + 1 passes and discards the first.
constexpr int kRuns = 5;

// Milliseconds to the first paint; peakKb is VmHWM and grownKb is VmRSS, both measured above the
// RSS taken just before the list opened.
struct Run {
    double ms = 0;
    double peakKb = 0;
    double grownKb = 0;
};

// The generator: 20,000 customers, 100,000 projects with RTF descriptions of
// 0.2 to 2 KB (umlauts as RTF escapes) and their plain twins, INFO lines,
// documents for a fifth, private projects of another user and deleted rows.
void fill(const QSqlDatabase& db, int projects)
{
    // One customer per five projects, but at least one, so the MOD by customers below never
    // divides by zero: 100,000 projects give 20,000 customers, 3 projects give 1.
    const int customers = std::max(1, projects / 5);
    SqlQuery::execute(db, QStringLiteral(
        "INSERT INTO ADRESSEN (REC_ID, MATCHCODE, KUNNUM1, ANREDE, NAME1, NAME2, STRASSE, LAND, PLZ, ORT) "
        "SELECT seq, CONCAT('KUNDE ', seq), 10000 + seq, 'Firma', CONCAT('Müller & Söhne Großhandel ', seq), "
        "IF(seq MOD 3 = 0, 'Abteilung Einkauf', NULL), CONCAT('Hauptstraße ', seq MOD 200), 'DE', "
        "LPAD(seq MOD 99999, 5, '0'), ELT(seq MOD 4 + 1, 'München', 'Köln', 'Nürnberg', 'Düsseldorf') "
        "FROM seq_1_to_%1").arg(customers));
    // Journal rows, one per fifth project (%1 is projects / 5, %2 the customers); a project whose
    // seq is a multiple of 5 later gets VORGANG_ID seq DIV 5, so seq 10 points to journal row 2.
    SqlQuery::execute(db, QStringLiteral(
        "INSERT INTO JOURNAL (REC_ID, QUELLE, ADDR_ID, VRENUM, PROJEKT, RDATUM, GEAEND, GEAEND_NAME) "
        "SELECT seq, ELT(seq MOD 4 + 1, 18, 13, 8, 3), seq MOD %2 + 1, CONCAT('AU-', 100000 + seq), "
        "CONCAT('Projekt Nr. ', seq), '2025-01-01' + INTERVAL seq MOD 700 DAY, "
        "'2025-02-01' + INTERVAL seq MOD 600 DAY, 'Jürgen Weiß' FROM seq_1_to_%1")
                              .arg(projects / 5).arg(customers));
    // Descriptions: a paragraph of 200 bytes repeated 1 to 10 times.
    const QString paragraph = QStringLiteral(
        "Pr\\'fcfung der Anlage beim Kunden, Austausch defekter Ger\\'e4te, Gespr\\'e4ch mit Herrn "
        "M\\'fcller \\'fcber die n\\'e4chsten Schritte und Dokumentation im System.\\par ");
    // The UTF-8 twin of the RTF paragraph for BESCHREIBUNG_PLAINTEXT, repeated the same number of
    // times as the RTF paragraph.
    const QString plain = QStringLiteral(
        "Prüfung der Anlage beim Kunden, Austausch defekter Geräte, Gespräch mit Herrn Müller über die nächsten "
        "Schritte und Dokumentation im System.\n");
    // The %1 and %2 numbers are written into the text, while HEAD, PARAGRAPH and PLAIN are bound
    // by name. Every 50th project belongs to user 2, every 40th is deleted and every 25th is
    // private; seq 9 repeats the paragraph 10 times, which gives about 2 KB.
    SqlQuery::execute(db, QStringLiteral(
        "INSERT INTO ZEITEN_PROJEKT (MA_ID, ADDR_ID, AUFTRAG_ID, PROJEKTTYP, VORGANG_ID, QUELLE, FORTSCHRITT, STATUS, "
        "PRIORITAET, DEL_FLAG, PRIVAT, NAME, PROJEKTNUMMER, BESCHREIBUNG, BESCHREIBUNG_PLAINTEXT, KUN_NUM, KUN_ANREDE, "
        "KUN_NAME1, KUN_NAME2, KUN_NAME3, KUN_STRASSE, KUN_LAND, KUN_PLZ, KUN_ORT, PLAN_START, PLAN_ENDE, IST_START, "
        "ERSTELLT, ERSTELLT_VON, GEAENDERT, GEAENDERT_VON, INFO_1, INFO_2) "
        "SELECT IF(seq MOD 50 = 0, 2, 1), seq MOD %2 + 1, -1, 0, IF(seq MOD 5 = 0, seq DIV 5, -1), "
        "IF(seq MOD 5 = 0, 18, 0), seq MOD 101, seq MOD 4, seq MOD 3, IF(seq MOD 40 = 0, 1, 0), "
        "IF(seq MOD 25 = 0, 1, 0), CONCAT('Wartung Kühlanlage Filiale Münster ', seq), LPAD(seq, 6, '0'), "
        "CONCAT(:HEAD, REPEAT(:PARAGRAPH, seq MOD 10 + 1), '}'), REPEAT(:PLAIN, seq MOD 10 + 1), "
        "10000 + seq MOD %2 + 1, 'Firma', CONCAT('Müller & Söhne Großhandel ', seq MOD %2 + 1), "
        "IF(seq MOD 3 = 0, 'Abteilung Einkauf', NULL), NULL, 'Hauptstraße 5', 'DE', '80331', 'München', "
        "'2025-03-01' + INTERVAL seq MOD 500 DAY, '2025-04-01' + INTERVAL seq MOD 500 DAY, "
        "'2025-03-02 08:00:00' + INTERVAL seq MOD 500 DAY, '2025-01-01 08:00:00' + INTERVAL seq * 7 MINUTE, "
        "ELT(seq MOD 3 + 1, 'Dora Demo', 'Theo Test', 'Zoë Ößlinger'), '2025-06-01 10:00:00' + INTERVAL seq MOD 400 DAY, "
        "'Dora Demo', IF(seq MOD 4 = 0, CONCAT('Rückruf erbeten, Ansprechpartner Hr. Groß ', seq MOD 97), NULL), "
        "IF(seq MOD 7 = 0, 'Schlüssel beim Hausmeister', NULL) FROM seq_1_to_%1")
                              .arg(projects)
                              .arg(customers),
                      {{"HEAD", QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Segoe UI;}}\\f0\\fs18 ")},
                       {"PARAGRAPH", paragraph},
                       {"PLAIN", plain}});
}

// Wall time of one client process and the size of what it wrote.
struct ClientRun {
    double ms = 0;
    qint64 bytes = 0;
};

// All arguments are built before fork, so the child only opens the file, redirects and execs. The
// timer covers the fork, the client's connection, the query and its output.
ClientRun runClient(const TestDatabase& test, const QByteArray& select, const QString& outFile)
{
    const QByteArray host = "--host=" + test.host().toUtf8();
    const QByteArray port = "--port=" + QByteArray::number(test.port());
    const QByteArray user = "--user=" + test.user().toUtf8();
    const QByteArray password = "--password=" + test.password().toUtf8();
    const QByteArray database = test.databaseName().toUtf8();
    const QByteArray out = outFile.toLocal8Bit();
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        // Standard output goes to outFile, so its size afterwards is the result's byte count;
        // /dev/null reports 0.
        const int target = open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(target, 1);
        // --no-defaults keeps option files from adding settings, --protocol=TCP stops a localhost
        // host from going over the socket, and --batch prints tab-separated rows.
        execlp("mariadb", "mariadb", "--no-defaults", "--protocol=TCP", host.constData(), port.constData(),
               user.constData(), password.constData(), "--batch", "-e", select.constData(), database.constData(),
               nullptr);
        // Reached only if exec fails; _exit leaves the child without running the parent's exit
        // handlers.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Only run 0 writes a real file, so only its size is used.
    return {ms, QFileInfo(outFile).size()};
}

// What the user waits for: the list built anew and its first rows painted.
Run openList(TfrmProject& window)
{
    // Closes the list first and trims the heap, so the RSS baseline leaves out memory freed from
    // the previous result.
    TJEXDataSet& list = *window.findChild<TDBJEXGrid*>(QStringLiteral("grdProjects"))->DataSet();
    list.close();
    malloc_trim(0);
    const qint64 before = statusKb("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    list.open();
    // repaint paints at once instead of queueing an update, so the time includes drawing the first
    // rows.
    window.findChild<TDBJEXGrid*>(QStringLiteral("grdProjects"))->viewport()->repaint();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // The order matches Run: ms, then the peak above the start, then the growth.
    return {ms, double(statusKb("VmHWM:") - before), double(statusKb("VmRSS:") - before)};
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is created, which is when the platform plugin is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Standard locations then resolve to test folders, away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QTextStream out(stdout);
    if (!TestDatabase::serverAvailable()) {
        out << "No test server: set TEMPALO_TEST_DB_DIR to a folder started with scripts/testdb.sh start\n";
        return 1;
    }
    // A non-numeric argument gives 0 projects.
    const int projects = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    TestDatabase test = TestDatabase::create(QStringLiteral("bench_project_list"));
    QSqlDatabase db = test.connect(QStringLiteral("bench_fill"));
    QElapsedTimer filling;
    filling.start();
    fill(db, projects);
    out << "generated " << projects << " projects in " << filling.elapsed() / 1000.0 << " s\n";
    out.flush();

    TGUXScriptedPresenter script;
    TGUXPresenterGuard guard(&script);
    QTemporaryDir dir;
    QFile list(dir.filePath(QStringLiteral("jex15.cfg")));
    list.open(QIODevice::WriteOnly);
    // The client list uses CRLF lines, the password is passed through TJEXClients::EncodeString,
    // and the file is written as Latin-1.
    list.write(QStringLiteral("[MANDANTEN]\r\nM001=Demo\r\nM001_SERVER=%1\r\nM001_USER=%2\r\nM001_PASS_C=%3\r\n"
                              "M001_DB=%4\r\nM001_PORT=%5\r\n")
                   .arg(test.host(), test.user(), TJEXClients::EncodeString(test.password()), test.databaseName())
                   .arg(test.port())
                   .toLatin1());
    list.close();
    // The client, user, password and auto-login are set and written before the window is made.
    TDM1 dm(nullptr, QStringLiteral("bench_project_list"));
    dm.Clients->ReadClients(QStringLiteral("jex15.cfg"), dir.path());
    dm.Clients->Settings.RegClient = QStringLiteral("Demo");
    dm.Clients->Settings.RegUser = QStringLiteral("demo");
    dm.Clients->Settings.RegPassword = QStringLiteral("demo");
    dm.Clients->Settings.RegAutoLogin = true;
    dm.Clients->WriteUserConfigRegistry();
    TJEXUiContext ui(dm.Clients.get());
    TfrmProject window(dm, ui);
    window.resize(1400, 900);
    window.show();
    QElapsedTimer signIn;
    signIn.start();
    // Returns the grid's data set only once the window has pages and the grid has an open data
    // set, and nullptr before that; the loop below waits for it for up to 120 s.
    const auto projectList = [&] {
        auto* grid = window.hasPages() ? window.findChild<TDBJEXGrid*>(QStringLiteral("grdProjects")) : nullptr;
        return grid && grid->HasOpenDataSet() ? grid->DataSet() : nullptr;
    };
    while (!projectList() && signIn.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!projectList()) {
        // Lists what the scripted presenter answered, to show why the sign-in stopped.
        out << "the window did not open its list: " << script.contents().join(QLatin1String(" | ")) << "\n";
        return 1;
    }

    // The statement the program ran, with its one value written in.
    QString select = projectList()->sql();
    // Only :MA_ID is replaced, with the signed-in user's id, so the client runs the same statement
    // the window ran.
    select.replace(QStringLiteral(":MA_ID"), QString::number(dm.Clients->Settings.ActiveUserId));
    const QString resultFile = dir.filePath(QStringLiteral("client.out"));

    std::vector<double> clientMs, listMs, peakKb, grownKb;
    qint64 bytes = 0;
    // Client and list take turns in each pass, so both meet the server in a similar state.
    for (int run = 0; run <= kRuns; ++run) {
        // The first, discarded run counts the result's bytes; the timed ones write to /dev/null.
        const ClientRun client = runClient(test, select.toUtf8(), run == 0 ? resultFile : QStringLiteral("/dev/null"));
        const Run opened = openList(window);
        if (run == 0) {
            bytes = client.bytes;
            continue;  // warms the server's caches
        }
        clientMs.push_back(client.ms);
        listMs.push_back(opened.ms);
        peakKb.push_back(opened.peakKb);
        grownKb.push_back(opened.grownKb);
    }
    // Both medians are taken over the kRuns kept runs.
    const double client = median(clientMs), listed = median(listMs);
    out << projectList()->rowCount() << " rows listed of " << projects << " projects, medians of " << kRuns << ":\n";
    // A ratio below 1 means the list was faster than the client.
    out << QStringLiteral("  list to first paint %1 ms   mariadb --batch %2 ms   ratio %3 (target <= 0.8)\n")
               .arg(listed, 0, 'f', 1).arg(client, 0, 'f', 1).arg(listed / client, 0, 'f', 2);
    out << QStringLiteral("  result %1 MB (client's batch output)   RSS growth %2 MB   peak %3 MB above the start\n")
               .arg(double(bytes) / 1048576.0, 0, 'f', 1)
               .arg(median(grownKb) / 1024, 0, 'f', 1)
               .arg(median(peakKb) / 1024, 0, 'f', 1);
    // Closes the window before main returns.
    window.close();
    return 0;
}
