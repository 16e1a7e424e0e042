#include "app/ProgramModules.h"

#include "app/StartupMessages.h"
#include "app/TStartBox.h"
#include "app/TStartupSequence.h"
#include "GUX/TGUXAltLetterFilter.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "print/TfrmPrint.h"
#include "remote/TfrmTeamviewer.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXLocalRegistry.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXUiContext.h"
#include "workspace/frame/TdmMenu.h"
#include "workspace/address/TfrmAddress.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/settings/TfrmSettings.h"
#include "workspace/times/TfrmTime.h"
#include "workspace/settings/TfrmUserSettings.h"

#include <QDebug>

namespace {

// The services of the program's windows, handed to every form made here.
TJEXUiContext* uiContext = nullptr;

void CreateDataModule()
{
    DM1 = new TDM1;  // reads the client list
    uiContext = new TJEXUiContext(DM1->Clients.get());
    TJEXLocalRegistry::setBrokenStoreNotice([](const QString& text) { uiContext->Dialog().Warning(text); });
    TGUXAltLetterFilter::install(DM1);  // an Alt letter is a command in every form, never typed
    DM1->Clients->SetJEXVersion(15);
    uiContext->ShowServerNotices(*DM1->Clients);
    if (StartupMessages::autoConfirm())
        DM1->Clients->SetServerNoticeHook(
            [](TJEXClients::ServerNotice, const QString& text) { qWarning().noquote() << text; });
}

void CreateImageModule()
{
    dmImages = new TdmImages;  // the forms' image lists refer to its collections
}

void CreateMainWindow(TStartBox*& startBox)
{
    frmProject = new TfrmProject(*DM1, *uiContext);
    // The main window frees the start box when it is first shown.
    QObject::connect(
        frmProject, &TfrmProject::firstShown, frmProject,
        [&startBox] {
            delete startBox;
            startBox = nullptr;
        },
        Qt::SingleShotConnection);
}

void CreateMenuModule()
{
    dmMenu = new TdmMenu(*DM1, *uiContext, *frmProject);  // the grids' context menus; owned by the window
}

void CreateAddressForm()
{
    frmAddress = new TfrmAddress(*DM1, *uiContext, frmProject);
}

void CreateTimeForm()
{
    // Reused for every stamp the user edits: made here, its first opening costs no more than the next.
    frmProject->setTimeEditor(new TfrmTime(*DM1, *uiContext, frmProject));
}

void CreatePrintForm()
{
    frmPrint = new TfrmPrint(*DM1->Clients, uiContext->Dialog(), frmProject);  // reused for every print
    IJEXPrintDialog::setInstance(frmPrint);
}

void CreateTeamviewerForm()
{
    frmTeamviewer = new TfrmTeamviewer(*DM1, *uiContext, frmProject);  // keeps its rows between showings
    frmProject->setConnectionList(frmTeamviewer);
}

void CreateSettingsForm()
{
    frmSettings = new TfrmSettings(uiContext->Dialog(), frmProject);
    frmSettings->setClients(DM1->Clients.get());
}

void CreateUserSettingsForm()
{
    frmUserSettings = new TfrmUserSettings(uiContext->Dialog(), frmProject);
    frmUserSettings->setClients(DM1->Clients.get());
    // The rich-text default font of the user applies to every editor of the program.
    QObject::connect(frmUserSettings, &TfrmUserSettings::richTextDefaultsSaved, frmUserSettings,
                     [](const QString& font, int size, quint32 storedColor) {
                         uiContext->SetRichTextDefaults(font, size, storedColor);
                     });
}

}  // namespace

namespace ProgramModules {

void addCreationSteps(TStartupSequence& sequence, TStartBox*& startBox)
{
    // The billing dialog (9), the project picker (11), the customer
    // information (12) and the due-task list (13) are made per use by the
    // page that opens them; a spare one at start-up would never be shown, so
    // none is made. The task editor (6) is made by the task list at its first use.
    sequence.add(1, QStringLiteral("TDM1"), CreateDataModule);
    sequence.add(TStartupSequence::NoProgress, QStringLiteral("TdmImages"), CreateImageModule);
    sequence.add(2, QStringLiteral("TfrmProject"), [&startBox] { CreateMainWindow(startBox); });
    sequence.add(3, QStringLiteral("TdmMenu"), CreateMenuModule);
    sequence.add(4, QStringLiteral("TfrmAddress"), CreateAddressForm);
    sequence.add(5, QStringLiteral("TfrmTime"), CreateTimeForm);
    sequence.add(7, QStringLiteral("TfrmPrint"), CreatePrintForm);
    sequence.add(8, QStringLiteral("TfrmTeamviewer"), CreateTeamviewerForm);
    sequence.add(10, QStringLiteral("TfrmSettings"), CreateSettingsForm);
    sequence.add(14, QStringLiteral("TfrmUserSettings"), CreateUserSettingsForm);
}

void destroy()
{
    delete frmAddress;  // stores the user's list values while the connection is open
    frmAddress = nullptr;
    IJEXPrintDialog::setInstance(nullptr);
    delete frmProject;  // owns the other forms and the menu module
    frmProject = nullptr;
    frmSettings = nullptr;
    frmUserSettings = nullptr;
    frmPrint = nullptr;
    frmTeamviewer = nullptr;
    dmMenu = nullptr;
    delete dmImages;
    dmImages = nullptr;
    TJEXLocalRegistry::setBrokenStoreNotice({});
    delete uiContext;
    uiContext = nullptr;
    delete DM1;
    DM1 = nullptr;
}

}  // namespace ProgramModules
