// Starts and stops a project stamp N times in the signed-in main window and
// counts each start's and stop's statements in the server's general log; the
// stop's editor is closed unchanged. One start's and one stop's statements are
// then replayed through one mariadb --batch process each. The same starts and
// stops then run on a project with many stamps (100,000 unless a second
// argument says otherwise), to show that their time does not grow with the
// list. Run it under a running test server, e.g.
//   cd build-bench && ctest -R mariadb_start && TEMPALO_TEST_DB_DIR=$PWD/testdb bench/bench_timer 20 100000; ctest -R mariadb_stop
#include "TestDatabase.h"

#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXUiContext.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/times/TfrmTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

namespace {

// The window's project list with its current row (a project is chosen there as a row is clicked).
TJEXProjectController& currentProjectOf(TfrmProject& window)
{
    return *window.findChild<TJEXProjectController*>(QString(), Qt::FindDirectChildrenOnly);
}

struct Action {
    QStringList statements;  // of the program's session, in order
    double ms = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

class GeneralLog {
public:
    GeneralLog(QSqlDatabase admin, qint64 thread) : m_admin(admin), m_thread(thread)
    {
        SqlQuery::execute(m_admin, QStringLiteral("SET GLOBAL log_output='TABLE'"));
        SqlQuery::execute(m_admin, QStringLiteral("SET GLOBAL general_log=1"));
    }
    ~GeneralLog() { SqlQuery::execute(m_admin, QStringLiteral("SET GLOBAL general_log=0")); }
    void clear() { SqlQuery::execute(m_admin, QStringLiteral("TRUNCATE TABLE mysql.general_log")); }
    QStringList statements()
    {
        SqlQuery q(m_admin);
        q.setSql(QStringLiteral("SELECT CONVERT(argument USING utf8mb4) AS A FROM mysql.general_log WHERE thread_id=:T "
                                "AND command_type IN ('Query','Execute') ORDER BY event_time"));
        q.bind(QStringLiteral("T"), m_thread);
        q.exec();
        QStringList all;
        for (bool row = q.first(); row; row = q.next())
            all << q.asString(QStringLiteral("A"));
        return all;
    }

private:
    QSqlDatabase m_admin;
    qint64 m_thread;
};

// The statements up to and including the one that ends the stamp: the stop
// itself; what follows opens the editor.
QStringList untilEnded(const QStringList& all)
{
    QStringList stop;
    for (const QString& s : all) {
        stop << s;
        if (s.startsWith(QLatin1String("UPDATE ZEITEN_STEMPEL SET ENDE")))
            break;
    }
    return stop;
}

double replay(const TestDatabase& db, const QStringList& statements)
{
    QByteArray script = "START TRANSACTION;\n";
    for (const QString& s : statements)
        script += s.toUtf8() + ";\n";
    script += "ROLLBACK;\n";
    QElapsedTimer timer;
    timer.start();
    QProcess client;
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("-h127.0.0.1"), QStringLiteral("-P%1").arg(db.port()),
                  QStringLiteral("-u") + db.user(), QStringLiteral("-p") + db.password(), QStringLiteral("--batch"),
                  db.databaseName()});
    client.waitForStarted();
    client.write(script);
    client.closeWriteChannel();
    client.waitForFinished();
    if (client.exitCode() != 0)
        qWarning("replay failed: %s", client.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the bench's local store is not the user's
    QTextStream out(stdout);
    if (!TestDatabase::serverAvailable()) {
        out << "No test server: set TEMPALO_TEST_DB_DIR to a folder started with scripts/testdb.sh start\n";
        return 1;
    }
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
    const int bigStamps = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    TGUXScriptedPresenter dialogs;
    TGUXPresenterGuard guard(&dialogs);
    const TestDatabase db = TestDatabase::create(QStringLiteral("bench_timer"));
    QSqlDatabase admin = db.connect(QStringLiteral("bench_admin"));
    // 2,000 projects with 20 stamps each; the bench works on the first one.
    SqlQuery::execute(admin, QStringLiteral(
        "INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, STATUS, IST_START) SELECT 1, CONCAT('Projekt ', seq), "
        "LPAD(seq, 6, '0'), seq MOD 3, NOW() - INTERVAL seq DAY FROM seq_1_to_2000"));
    SqlQuery::execute(admin, QStringLiteral(
        "INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ENDE, KOMMENTAR_PLAINTEXT, ERSTELLT, ERSTELLT_VON) "
        "SELECT P.ZP_ID, 1 + S.seq MOD 2, 'P', NOW() - INTERVAL S.seq HOUR, NOW() - INTERVAL S.seq HOUR + INTERVAL 40 MINUTE, "
        "'Arbeit', NOW(), 'Dora Demo' FROM ZEITEN_PROJEKT P JOIN seq_1_to_20 S"));
    const int project = SqlQuery::scalar(admin, QStringLiteral("SELECT MIN(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
    SqlQuery::execute(admin, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, STATUS) "
                                            "VALUES (1, 'Ohne Start', 'NEU-1', 0)"));
    const int fresh = SqlQuery::scalar(admin, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
    // One project with many stamps of both users, a tenth of them on tasks.
    SqlQuery::execute(admin, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, STATUS, IST_START) "
                                            "VALUES (1, 'Viele Stempel', 'GROSS-1', 0, NOW())"));
    const int big = SqlQuery::scalar(admin, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
    SqlQuery::execute(admin, QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, BETREFF) VALUES (%1, 'Aufgabe')").arg(big));
    const int bigTodo = SqlQuery::scalar(admin, QStringLiteral("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN")).toInt();
    SqlQuery::execute(admin, QStringLiteral(
        "INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, KOMMENTAR_PLAINTEXT, ERSTELLT, ERSTELLT_VON) "
        "SELECT %1, IF(seq MOD 10 = 0, %2, -1), 1 + seq MOD 2, IF(seq MOD 10 = 0, 'A', 'P'), "
        "NOW() - INTERVAL seq HOUR, NOW() - INTERVAL seq HOUR + INTERVAL 40 MINUTE, CONCAT('Arbeit ', seq), NOW(), "
        "'Dora Demo' FROM seq_1_to_%3").arg(big).arg(bigTodo).arg(bigStamps));

    QTemporaryDir dir;
    QFile list(dir.filePath(QStringLiteral("jex15.cfg")));
    list.open(QIODevice::WriteOnly);
    list.write(QStringLiteral("[MANDANTEN]\r\nM001=Bench\r\nM001_SERVER=%1\r\nM001_USER=%2\r\nM001_PASS_C=%3\r\n"
                              "M001_DB=%4\r\nM001_PORT=%5\r\n")
                   .arg(db.host(), db.user(), TJEXClients::EncodeString(db.password()), db.databaseName())
                   .arg(db.port())
                   .toLatin1());
    list.close();
    TDM1 dm(nullptr, QStringLiteral("bench_timer"));
    dm.Clients->ReadClients(QStringLiteral("jex15.cfg"), dir.path());
    dm.Clients->Settings.RegClient = QStringLiteral("Bench");
    dm.Clients->Settings.RegUser = QStringLiteral("demo");
    dm.Clients->Settings.RegPassword = QStringLiteral("demo");
    dm.Clients->Settings.RegAutoLogin = true;
    dm.Clients->WriteUserConfigRegistry();  // the window reads the remembered sign-in from the local store
    TJEXUiContext ui(dm.Clients.get());
    TfrmProject window(dm, ui);
    window.show();
    if (!QTest::qWaitFor([&] { return window.findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text() == QStringLiteral("Dora Demo"); }, 20000)) {
        out << "sign-in failed\n";
        return 1;
    }
    const qint64 thread = SqlQuery::scalar(dm.Connection(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    GeneralLog log(admin, thread);

    // Closes the stop's editor unchanged and notes when it was up.
    QElapsedTimer clock;
    double editorUpMs = -1;
    double editorClosedMs = -1;
    QStringList beforeEditorClosed;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* editor = qobject_cast<TfrmTime*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        editorUpMs = clock.nsecsElapsed() / 1e6;
        editor->reject();
        editorClosedMs = clock.nsecsElapsed() / 1e6;
    });
    closer.start(0);

    const auto start = [&](int projectId) {
        currentProjectOf(window).Locate(projectId);
        log.clear();
        clock.start();
        window.findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))->click();
        return Action{log.statements(), clock.nsecsElapsed() / 1e6};
    };
    double afterEditorMs = 0;  // of the last stop: from the editor's close to the end of the click
    const auto stop = [&] {
        log.clear();
        editorUpMs = -1;
        clock.start();
        window.findChild<TGUXToolbutton*>(QStringLiteral("btnStartTime"))->click();
        afterEditorMs = clock.nsecsElapsed() / 1e6 - editorClosedMs;
        const QStringList all = log.statements();
        return std::make_pair(Action{untilEnded(all), editorUpMs}, all);
    };

    std::vector<double> startMs, stopMs, replayStartMs, replayStopMs, afterEditor20;
    Action oneStart, oneStop;
    QStringList editorStatements;
    int maxStart = 0, maxStop = 0;
    for (int i = 0; i < runs; ++i) {
        oneStart = start(project);
        auto [stopped, all] = stop();
        afterEditor20.push_back(afterEditorMs);
        oneStop = stopped;
        editorStatements = all.mid(stopped.statements.size());
        startMs.push_back(oneStart.ms);
        stopMs.push_back(oneStop.ms);
        maxStart = std::max(maxStart, int(oneStart.statements.size()));
        maxStop = std::max(maxStop, int(oneStop.statements.size()));
        if (!window.findChild<QLabel*>(QStringLiteral("StatusPanel3"))->text().isEmpty() || !dialogs.contents().isEmpty()) {
            out << "unexpected state after run " << i << ": " << dialogs.contents().join(QLatin1Char('|')) << "\n";
            return 1;
        }
    }
    // The replay of the stop includes the editor's opening, as the program's time does.
    QStringList stopAndEditor = oneStop.statements;
    for (const QString& s : editorStatements) {
        if (s.contains(QLatin1String("RELEASE_LOCK")))
            break;
        stopAndEditor << s;
    }
    for (int i = 0; i < runs; ++i) {
        replayStartMs.push_back(replay(db, oneStart.statements));
        replayStopMs.push_back(replay(db, stopAndEditor));
    }
    const Action first = start(fresh);
    stop();

    // The same on the project with many stamps (its list is read once when it is selected).
    std::vector<double> bigStartMs, bigStopMs, bigAfterEditorMs;
    QStringList bigStartStatements;
    QElapsedTimer selectBig;
    selectBig.start();
    currentProjectOf(window).Locate(big);
    const double selectBigMs = selectBig.nsecsElapsed() / 1e6;
    for (int i = 0; i < runs; ++i) {
        const Action bigStart = start(big);
        bigStartMs.push_back(bigStart.ms);
        bigStartStatements = bigStart.statements;
        bigStopMs.push_back(stop().first.ms);
        bigAfterEditorMs.push_back(afterEditorMs);
        if (!window.findChild<QLabel*>(QStringLiteral("StatusPanel3"))->text().isEmpty() || !dialogs.contents().isEmpty()) {
            out << "unexpected state after run " << i << " on the big project: "
                << dialogs.contents().join(QLatin1Char('|')) << "\n";
            return 1;
        }
    }

    const auto print = [&](const char* name, const QStringList& statements) {
        out << name << " (" << statements.size() << " statements):\n";
        for (const QString& s : statements)
            out << "    " << s.simplified().left(150) << "\n";
    };
    out << runs << " starts and stops of a project stamp on project " << project << " (2,000 projects, 40,000 stamps)\n";
    print("start", oneStart.statements);
    print("stop, up to the editor", oneStop.statements);
    print("editor and the lists after it", editorStatements);
    print("first start on a project without IST_START", first.statements);
    out << QStringLiteral("statements: start max %1, stop max %2 (target <= 8)\n").arg(maxStart).arg(maxStop);
    out << QStringLiteral("median ms: start %1 (replay %2), stop until the editor is up %3 (replay %4); "
                          "target program <= 2 x replay\n")
               .arg(median(startMs), 0, 'f', 2)
               .arg(median(replayStartMs), 0, 'f', 2)
               .arg(median(stopMs), 0, 'f', 2)
               .arg(median(replayStopMs), 0, 'f', 2);
    const auto times = [&](const QString& name, double startValue, double stopValue, double afterValue) {
        out << QStringLiteral("  %1: start %2, stop %3 (until the editor is up %4 + after it closes %5)\n")
                   .arg(name, -22)
                   .arg(startValue, 7, 'f', 2)
                   .arg(stopValue + afterValue, 7, 'f', 2)
                   .arg(stopValue, 7, 'f', 2)
                   .arg(afterValue, 7, 'f', 2);
    };
    // The change check before each start and stop compares the current row and
    // looks for stamps newer than the newest listed one through the index on
    // ZP_ID; its time must not grow with the project's stamps.
    std::vector<double> checkMs;
    for (const QString& statement : std::as_const(bigStartStatements)) {
        if (!statement.contains(QLatin1String("COUNT(ZS_ID)")))
            continue;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            SqlQuery::scalar(admin, statement);
            checkMs.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    out << "median ms by list size (target: start and stop under 10 ms at any size):\n";
    times(QStringLiteral("20 stamps"), median(startMs), median(stopMs), median(afterEditor20));
    times(QStringLiteral("%1 stamps").arg(bigStamps), median(bigStartMs), median(bigStopMs), median(bigAfterEditorMs));
    out << QStringLiteral("  of which the change check's statement alone at %1 stamps: %2 (the same before start and stop)\n")
               .arg(bigStamps)
               .arg(median(checkMs), 0, 'f', 2);
    out << QStringLiteral("  (selecting the project with %1 stamps, its full read: %2 ms)\n")
               .arg(bigStamps)
               .arg(selectBigMs, 0, 'f', 1);
    window.close();
    return 0;
}
