// From the sign-in button to the main window shown, on the demo data: the
// statements the program sends (counted in the server's general log) and its
// time against one `mariadb --batch` process replaying the same statements.
// Then the start of the real program to its sign-in form shown against a bare
// Qt program that connects once and shows one dialog (this bench started with
// --bare). Medians of 5 after a discarded first. Run it under a running test
// server, e.g.
//   cd build && ctest -R mariadb_start && TEMPALO_TEST_DB_DIR=$PWD/testdb bench/bench_signin; ctest -R mariadb_stop
#include "DemoClientList.h"
#include "TestDatabase.h"

#include "data/TDM1.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TdmImages.h"
#include "platform/SqlQuery.h"
#include "signin/forms/TfrmLogin.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/TfrmProject.h"
#include "workspace/TfrmSettings.h"
#include "workspace/TfrmUserSettings.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {
constexpr int kRuns = 5;
const QString kMonitor = QStringLiteral("bench_monitor");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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

    DM1 = new TDM1(nullptr, QStringLiteral("bench_signin"));
    DM1->Clients->ReadClients(QStringLiteral("jex15.cfg"), clientFolder);
    dmImages = new TdmImages;
    frmProject = new TfrmProject(*DM1);
    frmSettings = new TfrmSettings(frmProject);
    frmSettings->setClients(DM1->Clients.get());
    frmUserSettings = new TfrmUserSettings(frmProject);
    frmUserSettings->setClients(DM1->Clients.get());

    QElapsedTimer timer;
    QVariant from;  // the server's clock at the click and when the window is shown
    QTimer signer;
    QObject::connect(&signer, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        if (!form)
            return;
        signer.stop();
        form->edUserName->setText(QStringLiteral("demo"));
        form->edPassWord->setText(QStringLiteral("demo"));
        from = SqlQuery::scalar(monitor, QStringLiteral("SELECT CAST(NOW(6) AS CHAR)"));
        timer.start();
        form->btnLogin->click();
    });
    signer.start(5);
    frmProject->show();
    QCoreApplication::processEvents();
    SignIn result;
    result.ms = double(timer.nsecsElapsed()) / 1e6;
    const QVariant to = SqlQuery::scalar(monitor, QStringLiteral("SELECT CAST(NOW(6) AS CHAR)"));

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

    frmProject->close();
    delete frmProject;
    frmProject = nullptr;
    frmSettings = nullptr;
    frmUserSettings = nullptr;
    delete dmImages;
    dmImages = nullptr;
    delete DM1;
    DM1 = nullptr;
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
// The comparison program: Qt up, one connection, one dialog shown.
int runBare(const QStringList& args)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"));
    db.setHostName(args.value(2));
    db.setPort(args.value(3).toInt());
    db.setUserName(args.value(4));
    db.setPassword(args.value(5));
    db.setDatabaseName(args.value(6));
    if (!db.open())
        return 1;
    QDialog dialog;
    dialog.resize(400, 300);
    dialog.show();
    QCoreApplication::processEvents();
    QFile err;
    if (err.open(stderr, QIODevice::WriteOnly)) {
        err.write("shown\n");
        err.flush();
    }
    return 0;
}

// Milliseconds from starting the process until its error output shows the text.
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

// The real program without a client list: its sign-in form opens with the
// message "Keine Mandanten vorhanden!", which its log shows at once.
void startupRatio(const TestDatabase& db, const QString& homePath, QTextStream& out)
{
    const QString bin = QDir(homePath).filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString program = QDir(bin).filePath(QStringLiteral("tempalo"));
    QFile::remove(program);
    QFile::copy(QStringLiteral(TEMPALO_EXE), program);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TEMPALO_AUTO_CONFIRM"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), homePath);
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(homePath).filePath(QStringLiteral("startdata")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(homePath).filePath(QStringLiteral("startconfig")));
    const QStringList bareArgs{QStringLiteral("--bare"), db.host(),     QString::number(db.port()),
                               db.user(),                db.password(), db.databaseName()};
    std::vector<double> programMs, bareMs;
    for (int run = 0; run <= kRuns; ++run) {
        const double started = timeUntil(program, {}, env, QStringLiteral("Keine Mandanten vorhanden!"));
        const double bare = timeUntil(QCoreApplication::applicationFilePath(), bareArgs, env, QStringLiteral("shown"));
        if (run == 0)
            continue;
        programMs.push_back(started);
        bareMs.push_back(bare);
    }
    const double started = median(programMs), bare = median(bareMs);
    out << "Start to the sign-in form shown, medians of " << kRuns << ":\n";
    out << QStringLiteral("  program %1 ms   bare Qt program (one connection, one dialog) %2 ms   ratio %3 (target <= 1.5)\n")
               .arg(started, 0, 'f', 1)
               .arg(bare, 0, 'f', 1)
               .arg(started / bare, 0, 'f', 2);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--bare") {
        QApplication app(argc, argv);
        return runBare(QCoreApplication::arguments());
    }
    // A home of its own: the local store and settings of the developer stay untouched.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    out << QStringLiteral("  statements %1 (target <= 15), connections opened %2\n")
               .arg(measured.statements.size())
               .arg(measured.connects);
    out << QStringLiteral("  program %1 ms   mariadb --batch replay %2 ms   ratio %3 (target <= 2)\n")
               .arg(program, 0, 'f', 1)
               .arg(replayed, 0, 'f', 1)
               .arg(program / replayed, 0, 'f', 2);
    startupRatio(db, home.path(), out);
    if (argc > 1 && QByteArray(argv[1]) == "-v") {
        for (const QString& statement : measured.statements)
            out << "    " << statement.simplified().left(60) << " ... " << statement.simplified().right(70) << "\n";
    }
    return 0;
}
