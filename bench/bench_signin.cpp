// From the sign-in button to the main window shown, on the demo data: the
// statements the program sends (counted in the server's general log) and its
// time against one `mariadb --batch` process replaying the same statements.
// Then the start of the real program to its sign-in form shown against a bare
// Qt program that connects once and shows one dialog (bench/bare_start):
// headless, and under an X display (xvfb-run) until the X server mapped the
// sign-in form. Medians of 5 (process starts: 11) after a discarded first.
// Run it under a running test server, e.g.
//   cd build && ctest -R mariadb_start
//   TEMPALO_TEST_DB_DIR=$PWD/testdb xvfb-run -a -s '-screen 0 1280x800x24' bench/bench_signin
//   ctest -R mariadb_stop
// TEMPALO_BENCH_PROGRAM names another build of the program to start (to compare two builds).
#include "DemoClientList.h"
#include "TestDatabase.h"

#include "BenchSupport.h"
#include "XMapWatch.h"

#include "platform/SqlQuery.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"

#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

namespace {
constexpr int kRuns = 5;
// Process starts vary more on a busy machine: more of them, alternating.
constexpr int kStartRuns = 11;
const QString kMonitor = QStringLiteral("bench_monitor");

struct SignIn {
    double ms = 0;
    QStringList statements;  // as the server logged them, in order
    int connects = 0;
};

// One sign-in as the program does it: modules and the two settings forms
// created, the main window shown, the sign-in form filled and its button clicked.
SignIn signIn(const TestDatabase& db, const QString& clientFolder)
{
    QSqlDatabase monitor = QSqlDatabase::database(kMonitor);
    const qint64 monitorId = SqlQuery::scalar(monitor, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    SqlQuery::execute(monitor, QStringLiteral("TRUNCATE TABLE mysql.general_log"));
    QVariant from;  // the server's clock at the click and when the window is shown

    SignIn result;
    QVariant to;
    {
        BenchSignInSession modules(QStringLiteral("bench_signin"), clientFolder);
        QElapsedTimer timer;
        BenchSignInClicker signer([&] {
            from = SqlQuery::scalar(monitor, QStringLiteral("SELECT CAST(NOW(6) AS CHAR)"));
            timer.start();
        });
        signer.start();
        modules.window().show();
        QCoreApplication::processEvents();
        result.ms = double(timer.nsecsElapsed()) / 1e6;
        to = SqlQuery::scalar(monitor, QStringLiteral("SELECT CAST(NOW(6) AS CHAR)"));
    }

    SqlQuery log(monitor);
    log.setSql(QStringLiteral(
        "SELECT command_type, CONVERT(argument USING utf8mb4) AS statement FROM mysql.general_log "
        "WHERE thread_id <> :MONITOR AND event_time BETWEEN :FROM AND :TO ORDER BY event_time"));
    log.bind(QStringLiteral("MONITOR"), monitorId);
    log.bind(QStringLiteral("FROM"), from);
    log.bind(QStringLiteral("TO"), to);
    log.open();
    for (bool row = !log.eof(); row; row = log.next()) {
        const QString kind = log.asString(QStringLiteral("command_type"));
        if (kind == QLatin1String("Query") || kind == QLatin1String("Execute"))
            result.statements << log.asString(QStringLiteral("statement"));
        else if (kind == QLatin1String("Connect"))
            ++result.connects;
    }

    Q_UNUSED(db);
    return result;
}

// The same statements through one command-line client, connect included.
double replay(const TestDatabase& db, const QStringList& statements, const QString& folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("replay.sql"));
    QFile sql(file);
    if (!sql.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    for (const QString& statement : statements)
        sql.write(statement.toUtf8() + ";\n");
    sql.close();
    QProcess client;
    client.setStandardInputFile(file);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("--host=") + db.host(),
                  QStringLiteral("--port=") + QString::number(db.port()), QStringLiteral("--user=") + db.user(),
                  QStringLiteral("--password=") + db.password(), QStringLiteral("--batch"), QStringLiteral("--force"),
                  db.databaseName()});
    client.waitForFinished(60000);
    return double(timer.nsecsElapsed()) / 1e6;
}
// Milliseconds from starting the process until its output shows the text.
double timeUntil(const QString& program, const QStringList& args, const QProcessEnvironment& env, const QString& text)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QString log;
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    double ms = -1;
    while (p.waitForReadyRead(30000) || p.state() == QProcess::Running) {
        log += QString::fromUtf8(p.readAll());
        if (log.contains(text)) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
        if (timer.elapsed() > 30000)
            break;
    }
    p.kill();
    p.waitForFinished();
    return ms;
}

// Milliseconds from starting the process until the X server mapped its window with the title.
double timeUntilMapped(XMapWatch& watch, const QString& program, const QStringList& args,
                       const QProcessEnvironment& env, const QString& title)
{
    watch.drain();
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    const double ms = watch.waitForMap(title, timer, 30000);
    p.kill();
    p.waitForFinished();
    return ms;
}

struct StartFigures {
    std::vector<double> program;
    std::vector<double> bare;
};

void printRatio(QTextStream& out, const QString& title, const StartFigures& f)
{
    const double program = median(f.program), bare = median(f.bare);
    out << title << ", medians of " << kStartRuns << ":\n";
    out << QStringLiteral("  program %1 ms   bare Qt program (one connection, one dialog) %2 ms   ratio %3 (target <= 1.5)\n")
               .arg(program, 0, 'f', 1)
               .arg(bare, 0, 'f', 1)
               .arg(program / bare, 0, 'f', 2);
}

// The program started from a folder of its own (its client list is looked
// for there), with a home of its own; messages are confirmed by themselves.
QProcessEnvironment startEnvironment(const QString& homePath, const QString& platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("TEMPALO_AUTO_CONFIRM"), QStringLiteral("1"));
    env.insert(QStringLiteral("BARE_START_STAY"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), homePath);
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(homePath).filePath(QStringLiteral("startdata")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(homePath).filePath(QStringLiteral("startconfig")));
    return env;
}

QString installProgram(const QString& folder)
{
    QDir().mkpath(folder);
    const QString program = QDir(folder).filePath(QStringLiteral("tempalo"));
    QFile::remove(program);
    const QString built = qEnvironmentVariableIsSet("TEMPALO_BENCH_PROGRAM")
                              ? qEnvironmentVariable("TEMPALO_BENCH_PROGRAM")
                              : QStringLiteral(TEMPALO_EXE);
    QFile::copy(built, program);
    return program;
}

// Headless: the program without a client list opens its sign-in form with the
// message "Keine Mandanten vorhanden!", which its log shows at once.
void headlessStart(const TestDatabase& db, const QString& homePath, QTextStream& out)
{
    const QString program = installProgram(QDir(homePath).filePath(QStringLiteral("bin")));
    const QProcessEnvironment env = startEnvironment(homePath, QStringLiteral("offscreen"));
    const QStringList bareArgs{db.host(), QString::number(db.port()), db.user(), db.password(), db.databaseName()};
    StartFigures f;
    for (int run = 0; run <= kStartRuns; ++run) {
        const double started = timeUntil(program, {}, env, QStringLiteral("Keine Mandanten vorhanden!"));
        const double bare = timeUntil(QStringLiteral(BARE_START_EXE), bareArgs, env, QStringLiteral("shown"));
        if (run == 0)
            continue;
        f.program.push_back(started);
        f.bare.push_back(bare);
    }
    printRatio(out, QStringLiteral("Start to the sign-in form shown (headless)"), f);
}

// On the display (run under xvfb-run): the program with the demo client list
// until the X server mapped its sign-in form, the bare program until its dialog
// is mapped.
void realWindowStart(const TestDatabase& db, const QString& homePath, QTextStream& out)
{
    XMapWatch watch;
    if (!watch.ok()) {
        out << "Real-window start: no X display (run the benchmark under xvfb-run)\n";
        return;
    }
    const QString folder = QDir(homePath).filePath(QStringLiteral("xbin"));
    const QString program = installProgram(folder);
    writeDemoClientList(db, folder);
    const QProcessEnvironment env = startEnvironment(homePath, QStringLiteral("xcb"));
    const QStringList bareArgs{db.host(), QString::number(db.port()), db.user(), db.password(), db.databaseName()};
    StartFigures f;
    for (int run = 0; run <= kStartRuns; ++run) {
        const double started = timeUntilMapped(watch, program, {}, env, QStringLiteral("Benutzer anmelden"));
        const double bare = timeUntilMapped(watch, QStringLiteral(BARE_START_EXE), bareArgs, env, QStringLiteral("Bare start"));
        if (run == 0)
            continue;
        f.program.push_back(started);
        f.bare.push_back(bare);
    }
    printRatio(out, QStringLiteral("Start to the sign-in form mapped on the X display"), f);
}
}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    useOwnHome(home);
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (!TestDatabase::serverAvailable()) {
        out << "No test server: set TEMPALO_TEST_DB_DIR to a folder started with scripts/testdb.sh start\n";
        return 1;
    }
    TestDatabase db = TestDatabase::create(QStringLiteral("bench_signin"), TestDatabase::Demo);
    if (!writeDemoClientList(db, home.path()))
        return 1;
    QSqlDatabase monitor = db.connect(kMonitor);
    SqlQuery::execute(monitor, QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
    SqlQuery::execute(monitor, QStringLiteral("SET GLOBAL general_log = 'ON'"));

    TGUXScriptedPresenter dialogs;  // every message is answered with its default button
    TGUXPresenterGuard guard(&dialogs);

    std::vector<double> programMs, replayMs;
    SignIn measured;
    for (int run = 0; run <= kRuns; ++run) {
        const SignIn signedIn = signIn(db, home.path());
        const double replayed = replay(db, signedIn.statements, home.path());
        if (run == 0)
            continue;  // warms the server's caches
        measured = signedIn;
        programMs.push_back(signedIn.ms);
        replayMs.push_back(replayed);
    }
    SqlQuery::execute(monitor, QStringLiteral("SET GLOBAL general_log = 'OFF'"));

    const double program = median(programMs), replayed = median(replayMs);
    out << "Sign-in as demo to the main window shown, medians of " << kRuns << ":\n";
    out << QStringLiteral("  statements %1 (target <= 8), connections opened %2\n")
               .arg(measured.statements.size())
               .arg(measured.connects);
    out << QStringLiteral("  program %1 ms   mariadb --batch replay %2 ms   ratio %3 (target <= 2)\n")
               .arg(program, 0, 'f', 1)
               .arg(replayed, 0, 'f', 1)
               .arg(program / replayed, 0, 'f', 2);
    headlessStart(db, home.path(), out);
    if (qEnvironmentVariableIsSet("DISPLAY"))
        realWindowStart(db, home.path(), out);
    if (argc > 1 && QByteArray(argv[1]) == "-v") {
        for (const QString& statement : measured.statements)
            out << "    " << statement.simplified().left(60) << " ... " << statement.simplified().right(70) << "\n";
    }
    return 0;
}
