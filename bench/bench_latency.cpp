// Round trips and times over a slow network: the program's classes talk to the
// test server through a relay on 127.0.0.1 that delays every byte by a chosen
// time each way and counts the round trips (LatencyRelay.h). Two flows:
//   - sign-in: from the click on the sign-in button to the main window painted;
//   - opening a project with tasks and stamps: its row selected in the project
//     list and its page opened, until the window painted again.
// Each at 0 ms and 20 ms per round trip (10 ms each way), medians of 3 after
// a discarded first. Run it under a running test server, e.g.
//   cd build && ctest -R mariadb_start && TEMPALO_TEST_DB_DIR=$PWD/testdb bench/bench_latency; ctest -R mariadb_stop
// With -v it lists the statements of each flow.
#include "DemoClientList.h"
#include "LatencyRelay.h"
#include "SqlStatementLog.h"
#include "TestDatabase.h"

#include "BenchSupport.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXButton.h"
#include "platform/ProgramSettings.h"
#include "platform/SqlQuery.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

namespace {
constexpr int kRuns = 3;
constexpr int kSignInTarget = 10;
constexpr int kOpenProjectTarget = 5;

// Notes the first paint of the main window (or any of its children) once armed.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    void arm()
    {
        m_armed = true;
        m_painted = false;
    }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_armed && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == m_window) {
                m_painted = true;
                m_armed = false;
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_armed = false;
    bool m_painted = false;
};

struct Flow {
    double ms = 0;
    int roundTrips = 0;
    int lateRoundTrips = 0;  // after the paint, while the window settled
    int connections = 0;
    QStringList statements;
};

// Waits until the condition holds, serving events (at most 30 s).
template <typename Condition>
bool serveUntil(Condition done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void settle(LatencyRelay& relay, Flow& flow)
{
    const int atPaint = relay.roundTrips();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    flow.lateRoundTrips = relay.roundTrips() - atPaint;
}

class Session {
public:
    explicit Session(const QString& clientFolder) : m_modules(QStringLiteral("bench_latency"), clientFolder) {}

    // The sign-in form filled and its button clicked, until the main window painted.
    Flow signIn(LatencyRelay& relay)
    {
        Flow flow;
        PaintWatch paint(frmProject);
        QElapsedTimer timer;
        BenchSignInClicker signer([&] {
            relay.resetCounts();
            paint.arm();
            timer.start();
        });
        flow.statements = SqlStatementLog::during([&] {
            signer.start();
            frmProject->show();
            serveUntil([&] { return signer.clicked() && paint.painted() && !QApplication::activeModalWidget(); });
            flow.ms = double(timer.nsecsElapsed()) / 1e6;
            flow.roundTrips = relay.roundTrips();
            flow.connections = relay.connections();
            settle(relay, flow);
        });
        return flow;
    }

    // The project's row selected and its page opened, until painted.
    Flow openProject(LatencyRelay& relay, int projectId)
    {
        Flow flow;
        // Back on the list with another row current, as before a user's choice.
        frmProject->findChild<QAbstractButton*>(QStringLiteral("btnProjectList"))->click();
        currentProjectOf(*frmProject).Locate(firstOtherProject(projectId));
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

        PaintWatch paint(frmProject);
        QElapsedTimer timer;
        flow.statements = SqlStatementLog::during([&] {
            relay.resetCounts();
            paint.arm();
            timer.start();
            currentProjectOf(*frmProject).Locate(projectId);
            frmProject->findChild<QAbstractButton*>(QStringLiteral("btnProjectDetails"))->click();
            serveUntil([&] { return paint.painted(); });
            flow.ms = double(timer.nsecsElapsed()) / 1e6;
            flow.roundTrips = relay.roundTrips();
            settle(relay, flow);
        });
        return flow;
    }

private:
    BenchSignInSession m_modules;

    static int firstOtherProject(int projectId)
    {
        auto* grid = frmProject->findChild<TDBJEXGrid*>(QStringLiteral("grdProjects"));
        for (int row = 1; row <= grid->RecordCount(); ++row) {
            const int id = grid->GetValue("ZP_ID", row, QString()).toInt();
            if (id != projectId)
                return id;
        }
        return projectId;
    }
};

struct Figures {
    std::vector<double> ms;
    Flow last;
};

void print(QTextStream& out, const QString& title, int roundTripMs, const Figures& f, int target)
{
    out << QStringLiteral("  %1 at %2 ms per round trip: round trips %3 (target <= %4)%5, %6 ms (median of %7)")
               .arg(title, -22)
               .arg(roundTripMs, 2)
               .arg(f.last.roundTrips)
               .arg(target)
               .arg(f.last.lateRoundTrips ? QStringLiteral(" + %1 after the paint").arg(f.last.lateRoundTrips)
                                          : QString())
               .arg(median(f.ms), 0, 'f', 1)
               .arg(kRuns);
    if (f.last.connections > 1)
        out << QStringLiteral(", %1 connections").arg(f.last.connections);
    out << "\n";
}
}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    useOwnHome(home);
    QApplication app(argc, argv);
    const bool verbose = argc > 1 && QByteArray(argv[1]) == "-v";
    QTextStream out(stdout);
    if (!TestDatabase::serverAvailable()) {
        out << "No test server: set TEMPALO_TEST_DB_DIR to a folder started with scripts/testdb.sh start\n";
        return 1;
    }
    // The SQL monitor stays on after the sign-in, so every statement is listed.
    ProgramSettings::setValue(QStringLiteral("Diagnostics/SqlMonitor"), true);
    TestDatabase db = TestDatabase::create(QStringLiteral("bench_latency"), TestDatabase::Demo);
    LatencyRelay relay(db.port(), std::chrono::microseconds(0));
    if (!writeDemoClientList(db, home.path(), relay.port()))
        return 1;
    // A project of the demo data with tasks and stamps.
    QSqlDatabase direct = db.connect(QStringLiteral("bench_direct"));
    const int projectId =
        SqlQuery::scalar(direct, QStringLiteral("SELECT P.ZP_ID FROM ZEITEN_PROJEKT P WHERE P.DEL_FLAG = 0 AND P.STATUS < 3 "
                                                "AND EXISTS (SELECT 1 FROM ZEITEN_AUFGABEN A WHERE A.ZP_ID = P.ZP_ID) "
                                                "AND EXISTS (SELECT 1 FROM ZEITEN_STEMPEL S WHERE S.ZP_ID = P.ZP_ID) "
                                                "ORDER BY P.ZP_ID LIMIT 1"))
            .toInt();

    TGUXScriptedPresenter dialogs;  // every message is answered with its default button
    TGUXPresenterGuard guard(&dialogs);

    out << "Round trips and times through a relay that delays each way (demo data, project " << projectId << "):\n";
    for (const int roundTripMs : {0, 20}) {
        relay.setDelay(std::chrono::microseconds(roundTripMs * 500));
        Figures signIn, open;
        for (int run = 0; run <= kRuns; ++run) {
            Session session(home.path());
            const Flow signedIn = session.signIn(relay);
            const Flow opened = session.openProject(relay, projectId);
            if (run == 0)
                continue;  // warms the server's caches
            signIn.ms.push_back(signedIn.ms);
            signIn.last = signedIn;
            open.ms.push_back(opened.ms);
            open.last = opened;
        }
        print(out, QStringLiteral("sign-in to main window"), roundTripMs, signIn, kSignInTarget);
        print(out, QStringLiteral("opening a project"), roundTripMs, open, kOpenProjectTarget);
        if (verbose && roundTripMs == 0) {
            out << "  statements of the sign-in (the connection's own exchanges are not listed):\n";
            for (const QString& statement : signIn.last.statements)
                out << "    " << statement.simplified().left(150) << "\n";
            out << "  statements of opening the project:\n";
            for (const QString& statement : open.last.statements)
                out << "    " << statement.simplified().left(150) << "\n";
        }
        out.flush();
    }
    return 0;
}
