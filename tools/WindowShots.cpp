#include "WindowShots.h"

#include "StyleShot.h"

#include "GUX/TDBJEXGrid.h"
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
#include "workspace/address/TfrmAddress.h"
#include "workspace/project/TfrmAssignProject.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "ui/TJEXUiContext.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

// The window services of the shots, as the program makes them at start-up.
TJEXUiContext* shotUi = nullptr;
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

template <typename T>
T* named(const TfrmProject& window, const char* name)
{
    return window.findChild<T*>(QString::fromLatin1(name));
}

void click(const TfrmProject& window, const char* name)
{
    named<QAbstractButton>(window, name)->click();
}

void showPage(TfrmProject& window, TWorkspacePage page, const QString& name, const StyleShot& shot)
{
    window.showPage(page);
    settle();
    shot.grab(&window, name);
}

// The editors refuse deleted rows: they open on the first undeleted one.
void firstUndeleted(const TfrmProject& window, const char* grid)
{
    named<TDBJEXGrid>(window, grid)->DataSet()->locate(QStringLiteral("DEL_FLAG"), 0);
}

void shootProjectDialogs(TfrmProject& window, const StyleShot& shot)
{
    firstUndeleted(window, "grdTime");
    shot.saveModal(QStringLiteral("time"), [&] { click(window, "btnEditTime"); });
    firstUndeleted(window, "grdTodo");
    shot.saveModal(QStringLiteral("todo"), [&] { click(window, "btnEditTodo"); });
    shot.saveModal(QStringLiteral("customerinfo"), [&] { click(window, "btnInfo"); });
    TfrmAssignProject picker(*DM1, *shotUi, &window);
    picker.SetProjectId(ActiveProject);
    shot.saveModal(QStringLiteral("assignproject"), [&] { picker.exec(); });
    TfrmPrint print(*DM1->Clients, shotUi->Dialog(), &window);
    shot.saveModal(QStringLiteral("print"), [&] { print.printProject(ActiveProject); });
}

void shootErpDialogs(TfrmProject& window, const StyleShot& shot)
{
    TfrmFinish finish(*DM1, *shotUi, &window);
    finish.SetProjectId(BillableProject);
    shot.saveModal(QStringLiteral("finish"), [&] { finish.ShowModal(); });
    TfrmAddress address(*DM1, *shotUi, &window);
    shot.saveModal(QStringLiteral("address"), [&] { address.exec(); });
    TfrmSelectProcess process(*DM1, *shotUi, &window);
    process.SetProjectId(OrderProject);
    process.SetAddrId(OrderCustomer);
    process.SetJournalId(-1);
    shot.saveModal(QStringLiteral("selectprocess"), [&] { process.exec(); });
    // The connections come from the stand-in service scripts/demo.sh starts.
    TfrmTeamviewer remote(*DM1, *shotUi, &window);
    shot.saveModal(QStringLiteral("teamviewer"), [&] { remote.exec(); }, [&](QWidget*) {
        remote.btnReadTVClick();
        settle();
    });
}

// The project's row made current in the window's list.
void chooseProject(TfrmProject& window, int projectId)
{
    window.findChild<TJEXProjectController*>(QString(), Qt::FindDirectChildrenOnly)->Locate(projectId);
}

void shootMainWindow(TfrmProject& window, const StyleShot& shot)
{
    // Deleted rows show (red, struck out) on every page.
    if (auto* deleted = named<QAction>(window, "miShowDeleteProjects"); !deleted->isChecked())
        deleted->trigger();
    showPage(window, TWorkspacePage::List, QStringLiteral("main_list"), shot);
    shot.saveModal(QStringLiteral("tododue"), [&] { click(window, "btnTodoDue"); });
    chooseProject(window, ActiveProject);
    showPage(window, TWorkspacePage::Project, QStringLiteral("main_project"), shot);
    shootProjectDialogs(window, shot);
    chooseProject(window, ArchivedProject);
    showPage(window, TWorkspacePage::Project, QStringLiteral("main_archive"), shot);
    // A project in status "Abrechnen" opens on the archive page too, with billing enabled.
    chooseProject(window, BillableProject);
    showPage(window, TWorkspacePage::Project, QStringLiteral("main_archive_billing"), shot);
    if (named<QWidget>(window, "btnCalendar")->isVisible()) {
        showPage(window, TWorkspacePage::Calendar, QStringLiteral("main_calendar"), shot);
        // The time line: one row per employee.
        click(window, "btnPlanner");
        settle();
        shot.grab(&window, QStringLiteral("main_calendar_timeline"));
    } else
        std::fprintf(stderr, "styleshots: the calendar page is off (Workspace/ShowCalendar)\n");
    shootErpDialogs(window, shot);
}
}  // namespace

bool shootSignedInWindows(const StyleShot& shot, QSize windowSize)
{
    TGUXScriptedPresenter answers;  // messages are answered with their default button and listed
    answers.setOnPresent([](const TGUXDialogRequest& request) {
        std::fprintf(stderr, "styleshots: message \"%s\"\n", qPrintable(request.content));
    });
    TGUXPresenterGuard guard(&answers);
    DM1 = new TDM1;  // reads the client list beside this program
    TJEXUiContext ui(DM1->Clients.get());
    shotUi = &ui;
    rememberDemoSignIn(*DM1->Clients);
    bool signedIn = false;
    {
        // The print dialog is there as in the program, so the print buttons show as a user sees them.
        TfrmPrint printDialog(*DM1->Clients, ui.Dialog());
        IJEXPrintDialog::setInstance(&printDialog);
        TfrmProject window(*DM1, ui);
        window.show();
        const auto listed = [&] {
            return window.hasPages() && named<TDBJEXGrid>(window, "grdProjects")->HasOpenDataSet();
        };
        signedIn = waitFor([&] { return listed() || window.loggedOut(); }) && !window.loggedOut();
        if (signedIn) {
            // The size asked for, whatever the demo's stored placement or the screen's first start gave.
            window.showNormal();
            window.setGeometry(QRect(QPoint(0, 0), windowSize));
            settle();
            shootMainWindow(window, shot);
        }
        IJEXPrintDialog::setInstance(nullptr);
    }
    shotUi = nullptr;
    delete DM1;
    DM1 = nullptr;
    return signedIn;
}
