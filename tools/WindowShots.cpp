#include "WindowShots.h"

#include "StyleShot.h"

#include "GUX/TGUXButton.h"
#include "GUX/TGUXToolbutton.h"
#include "billing/TfrmFinish.h"
#include "billing/TfrmSelectProcess.h"
#include "data/TDM1.h"
#include "platform/TJEXDataSet.h"
#include "print/TfrmPrint.h"
#include "remote/TfrmTeamviewer.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/TfrmAddress.h"
#include "workspace/TfrmAssignProject.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/calendar/TCalendarPage.h"
#include "workspace/times/TTimeList.h"
#include "workspace/todos/TTodoList.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {
// Demo projects: 1 active with stamps and tasks (a deleted one of each),
// 2 ready to bill, 4 billed (archive page), 5 with an open order of its customer 3.
constexpr int ActiveProject = 1;
constexpr int BillableProject = 2;
constexpr int ArchivedProject = 4;
constexpr int OrderProject = 5;
constexpr int OrderCustomer = 3;

bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 15000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return done();
}

void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// The main window signs in silently with these remembered values.
void rememberDemoSignIn(TJEXClients& clients)
{
    clients.Settings.RegClient = clients.ClientNames().value(0);
    clients.Settings.RegUser = QStringLiteral("demo");
    clients.Settings.RegPassword = QStringLiteral("demo");
    clients.Settings.RegAutoLogin = true;
    clients.WriteUserConfigRegistry();
}

void showPage(TfrmProject& window, QObject* button, const QString& name, const StyleShot& shot)
{
    window.ChangePage(button);
    settle();
    shot.grab(&window, name);
}

void shootProjectDialogs(TfrmProject& window, const StyleShot& shot)
{
    // The editors refuse deleted rows: they open on the first undeleted one.
    window.Times->qryTime().locate(QStringLiteral("DEL_FLAG"), 0);
    shot.saveModal(QStringLiteral("time"), [&] { window.Times->EditTime(); });
    window.Todos->qryTodo().locate(QStringLiteral("DEL_FLAG"), 0);
    shot.saveModal(QStringLiteral("todo"), [&] { window.Todos->EditTodo(); });
    shot.saveModal(QStringLiteral("customerinfo"), [&] { window.btnInfoClick(); });
    TfrmAssignProject picker(*DM1, &window);
    picker.SetProjectId(ActiveProject);
    shot.saveModal(QStringLiteral("assignproject"), [&] { picker.exec(); });
    TfrmPrint print(*DM1->Clients, &window);
    shot.saveModal(QStringLiteral("print"), [&] { print.printProject(ActiveProject); });
}

void shootErpDialogs(TfrmProject& window, const StyleShot& shot)
{
    TfrmFinish finish(*DM1, &window);
    finish.SetProjectId(BillableProject);
    shot.saveModal(QStringLiteral("finish"), [&] { finish.ShowModal(); });
    TfrmAddress address(*DM1, &window);
    shot.saveModal(QStringLiteral("address"), [&] { address.exec(); });
    TfrmSelectProcess process(*DM1, &window);
    process.SetProjectId(OrderProject);
    process.SetAddrId(OrderCustomer);
    process.SetJournalId(-1);
    shot.saveModal(QStringLiteral("selectprocess"), [&] { process.exec(); });
    // The connections come from the stand-in service scripts/demo.sh starts.
    TfrmTeamviewer remote(*DM1, &window);
    shot.saveModal(QStringLiteral("teamviewer"), [&] { remote.exec(); }, [&](QWidget*) {
        remote.btnReadTVClick();
        settle();
    });
}

void shootMainWindow(TfrmProject& window, const StyleShot& shot)
{
    // Deleted rows show (red, struck out) on every page.
    if (!window.miShowDeleteProjects->isChecked())
        window.miShowDeleteProjects->trigger();
    showPage(window, window.btnProjectList, QStringLiteral("main_list"), shot);
    shot.saveModal(QStringLiteral("tododue"), [&] { window.btnTodoDueClick(); });
    window.SetCurrentProject(ActiveProject);
    showPage(window, window.btnProjectDetails, QStringLiteral("main_project"), shot);
    shootProjectDialogs(window, shot);
    window.SetCurrentProject(ArchivedProject);
    showPage(window, window.btnProjectDetails, QStringLiteral("main_archive"), shot);
    if (window.btnCalendar->isVisible()) {
        showPage(window, window.btnCalendar, QStringLiteral("main_calendar"), shot);
        // The time line: one row per employee.
        window.pCalendar->ChangeCalendar(window.findChild<TGUXToolbutton*>(QStringLiteral("btnPlanner")));
        settle();
        shot.grab(&window, QStringLiteral("main_calendar_timeline"));
    } else
        std::fprintf(stderr, "styleshots: the calendar page is off (Workspace/ShowCalendar)\n");
    shootErpDialogs(window, shot);
}
}  // namespace

bool shootSignedInWindows(const StyleShot& shot)
{
    TGUXScriptedPresenter answers;  // messages are answered with their default button and listed
    answers.setOnPresent([](const TGUXDialogRequest& request) {
        std::fprintf(stderr, "styleshots: message \"%s\"\n", qPrintable(request.content));
    });
    TGUXPresenterGuard guard(&answers);
    DM1 = new TDM1;  // reads the client list beside this program
    rememberDemoSignIn(*DM1->Clients);
    bool signedIn = false;
    {
        TfrmProject window(*DM1);
        window.resize(1280, 800);  // the window's default size, where a user first sees it
        window.show();
        signedIn = waitFor([&] { return window.qryProjects->isOpen() || window.Logout(); }) && !window.Logout();
        if (signedIn)
            shootMainWindow(window, shot);
    }
    delete DM1;
    DM1 = nullptr;
    return signedIn;
}
