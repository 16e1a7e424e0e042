#include "app/StartupMessages.h"
#include "app/StartupSwitches.h"
#include "app/TStartBox.h"
#include "app/TStartupSequence.h"
#include "app/TJEXApplication.h"
#include "app/TLoggingPresenter.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/SingleInstanceGuard.h"
#include "platform/SystemInfo.h"
#include "platform/TJEXRichEditStyle.h"
#include "platform/JexFunctions.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXLocalRegistry.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXQtPresenter.h"
#include "GUX/GUXColor.h"
#include "workspace/frame/TdmMenu.h"
#include "workspace/TfrmAddress.h"
#include "print/TfrmPrint.h"
#include "remote/TfrmTeamviewer.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/TfrmSettings.h"
#include "workspace/TfrmTime.h"
#include "workspace/TfrmTodo.h"
#include "workspace/TfrmUserSettings.h"

#include <QApplication>
#include <QProgressBar>

namespace {
TStartBox* StartBox = nullptr;

void CreateDataModule()
{
    DM1 = new TDM1;  // reads the client list; installs the dialog and grid services
    DM1->Clients->SetJEXVersion(15);
    if (StartupMessages::autoConfirm())
        DM1->Clients->SetServerNoticeHook(
            [](TJEXClients::ServerNotice, const QString& text) { qWarning().noquote() << text; });
}

void CreateImageModule()
{
    dmImages = new TdmImages;  // the forms' image lists refer to its collections
}

void CreateMainWindow()
{
    frmProject = new TfrmProject(*DM1);
    // The main window frees the start box when it is first shown.
    frmProject->FreeStartBox = [] {
        delete StartBox;
        StartBox = nullptr;
    };
}

void CreateMenuModule()
{
    dmMenu = new TdmMenu(*DM1, *frmProject);  // the grids' context menus; owned by the window
}

void CreateAddressForm()
{
    frmAddress = new TfrmAddress(*DM1, frmProject);
}

void CreateTimeForm()
{
    frmTime = new TfrmTime(*DM1, frmProject);  // reused for every stamp the user edits
}

void CreateTodoForm()
{
    frmTodo = new TfrmTodo(*DM1, frmProject);  // reused for every task the user edits
}

void CreatePrintForm()
{
    frmPrint = new TfrmPrint(*DM1->Clients, frmProject);  // reused for every print
    IJEXPrintDialog::setInstance(frmPrint);
}

void CreateTeamviewerForm()
{
    frmTeamviewer = new TfrmTeamviewer(*DM1, frmProject);  // keeps its rows between showings
}

void CreateSettingsForm()
{
    frmSettings = new TfrmSettings(frmProject);
    frmSettings->setClients(DM1->Clients.get());
}

void CreateUserSettingsForm()
{
    frmUserSettings = new TfrmUserSettings(frmProject);
    frmUserSettings->setClients(DM1->Clients.get());
    // The rich-text default font of the user applies to every editor of the program.
    frmUserSettings->OnRichTextDefaults = [](const QString& font, int size, TColor color) {
        DM1->RichTextFont = font;
        DM1->RichTextSize = size;
        // Read like the stored value at start-up: the window-text colour stays the palette's.
        DM1->RichTextColor = TJEXRichEditStyle::colorFromStored(color);
    };
}

void DestroyModules()
{
    delete frmAddress;  // stores the user's list values while the connection is open
    frmAddress = nullptr;
    delete frmProject;  // owns the settings forms
    frmProject = nullptr;
    frmSettings = nullptr;
    frmUserSettings = nullptr;
    frmTime = nullptr;
    frmTodo = nullptr;
    frmPrint = nullptr;
    dmMenu = nullptr;
    delete dmImages;
    dmImages = nullptr;
    delete DM1;
    DM1 = nullptr;
}
}  // namespace

int main(int argc, char* argv[])
{
    TJEXApplication app(argc, argv);  // reports what escapes a handler; the loop goes on
    TGUXQtPresenter shownDialogs;
    TLoggingPresenter dialogs(&shownDialogs);
    TGUXDialog::setDefaultPresenter(&dialogs);
    TJEXLocalRegistry::setBrokenStoreNotice([](const QString& text) { TGUXDialog::instance().Warning(text); });
    const QStringList arguments = QCoreApplication::arguments();

    // Single-instance guard: not under a debugger, not with NOMUTEX.
    SingleInstanceGuard guard(QStringLiteral("JEX_PROJEKT_15"));
    const bool armed = !SystemInfo::isDebuggerPresent() && !HasStartupSwitch(arguments, QStringLiteral("NOMUTEX"));
    if (armed && !guard.acquire()) {
        StartupMessages::plainInfo(QStringLiteral("Es läuft bereits eine Instanz der JEX-Projektverwaltung"));
        return 0;
    }

    const bool showStartBox = !HasStartupSwitch(arguments, QStringLiteral("NOSPLASH"));
    QApplication::setOverrideCursor(Qt::WaitCursor);

    StartBox = new TStartBox;
    StartBox->Modal = true;
    StartBox->setAppText(QStringLiteral("TEMPALO"));
    StartBox->setZusatzText(QString());
    if (showStartBox) {
        StartBox->PBar->setMaximum(TStartupSequence::ProgressMaximum);
        StartBox->PBar->setValue(0);
        StartBox->PBar->setVisible(true);
        StartBox->show();
        StartBox->PaintNow();
    }

    // Before the data module: the client manager keeps the title as the name
    // of this program's rows in the local store. No display name: it would be
    // appended to every window caption.
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));

    // The creation table: data module first, then the main window, then the
    // forms that refer to it. The billing dialog (9), the project picker (11),
    // the customer information (12) and the due-task list (13) are made per
    // use by the page that opens them; a spare one at start-up would never be
    // shown, so none is made.
    TStartupSequence sequence(StartBox, showStartBox);
    sequence.add(1, QStringLiteral("TDM1"), CreateDataModule);
    sequence.add(TStartupSequence::NoProgress, QStringLiteral("TdmImages"), CreateImageModule);
    sequence.add(2, QStringLiteral("TfrmProject"), CreateMainWindow);
    sequence.add(3, QStringLiteral("TdmMenu"), CreateMenuModule);
    sequence.add(4, QStringLiteral("TfrmAddress"), CreateAddressForm);
    sequence.add(5, QStringLiteral("TfrmTime"), CreateTimeForm);
    sequence.add(6, QStringLiteral("TfrmTodo"), CreateTodoForm);
    sequence.add(7, QStringLiteral("TfrmPrint"), CreatePrintForm);
    sequence.add(8, QStringLiteral("TfrmTeamviewer"), CreateTeamviewerForm);
    sequence.add(10, QStringLiteral("TfrmSettings"), CreateSettingsForm);
    sequence.add(14, QStringLiteral("TfrmUserSettings"), CreateUserSettingsForm);
    if (!sequence.run()) {
        // Reported; without its modules and forms the program cannot go on.
        TGUXDialog::setDefaultPresenter(nullptr);
        return 1;
    }

    QApplication::restoreOverrideCursor();

    // Showing the main window signs the user in; it closes when the user
    // leaves or has no right to the projects module.
    frmProject->show();
    const int result = frmProject->Logout() ? 0 : app.exec();
    DestroyModules();
    delete StartBox;
    TGUXDialog::setDefaultPresenter(nullptr);
    return result;
}
