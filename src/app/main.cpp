#include "app/StartupMessages.h"
#include "app/StartupSwitches.h"
#include "app/TStartBox.h"
#include "app/TStartupSequence.h"
#include "platform/SingleInstanceGuard.h"
#include "platform/SystemInfo.h"
#include "signin/JexFunctions.h"
#include "signin/TJEXClients.h"
#include "signin/TfrmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <memory>

namespace {
// The long-lived objects created at start-up.
TStartBox* StartBox = nullptr;
std::unique_ptr<TJEXClients> Clients;  // stands in for the data module until it exists

// The data module's part of the start: the client list is read once.
void CreateDataModule()
{
    Clients = std::make_unique<TJEXClients>();
    Clients->SetConnection(QStringLiteral("tempalo"));
    Clients->SetJEXVersion(15);
    if (StartupMessages::autoConfirm())
        Clients->SetServerNoticeHook([](TJEXClients::ServerNotice, const QString& text) { qWarning().noquote() << text; });
    if (!Clients->ReadClientsFromConfig()) {
        Clients->SetLastError(QStringLiteral("Keine Mandanten vorhanden!"));
        Clients->SetLastErrorCode(QStringLiteral("NO_CLIENTS"));
    }
}

// ---- Sign-in (until the main window takes it over) --------------------------
// The sign-in form with the remembered user and client. Returns true when the
// user signed in; false means the program ends (closed, Esc, deprecated
// database, client not selectable).
bool SignInWithForm()
{
    Clients->ReadUserConfigRegistry();
    TfrmLogin form(*Clients);
    form.edUserName->setText(Clients->Settings.RegUser);
    form.cbSave->setChecked(Clients->Settings.RegAutoLogin);
    const int remembered = form.cboClient->findText(Clients->Settings.RegClient);
    if (remembered >= 0)
        form.cboClient->setCurrentIndex(remembered);
    const int modalResult = form.exec();
    return modalResult == TfrmLogin::mrOk && !form.TerminateRequested();
}
// ---- end of sign-in ------------------------------------------------------------
}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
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
        StartBox->repaint();
    }

    // Before the data module: the client manager keeps the title as the name
    // of this program's rows in the local store. No display name: it would be
    // appended to every window caption.
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));

    // The creation table. Forms join it in this order as they are built:
    // 2 TfrmProject (the main window), 3 TdmMenu, 4 TfrmAddress, 5 TfrmTime,
    // 6 TfrmTodo, 7 TfrmPrint, 8 TfrmTeamviewer, 9 TfrmFinish, 10 TfrmSettings,
    // 11 TfrmAssignProject, 12 TfrmCustomerInfo, 13 TfrmTodoDueDate,
    // 14 TfrmUserSettings; the image module (no step) comes right after TDM1.
    TStartupSequence sequence(StartBox, showStartBox);
    sequence.add(1, QStringLiteral("TDM1"), CreateDataModule);
    sequence.run();

    QApplication::restoreOverrideCursor();

    // The main window closes and frees the start box when it is first shown
    // and signs the user in; until it exists the start ends here.
    delete StartBox;
    StartBox = nullptr;
    // Sign-in form; the main window follows here once it exists.
    int result = 0;
    if (Clients->ClientCount() == 0) {
        StartupMessages::error(Clients->LastError());
        result = 1;
    } else if (SignInWithForm()) {
        StartupMessages::info(QStringLiteral("Angemeldet als %1 (%2) bei Mandant \"%3\".")
                                  .arg(Clients->Settings.ActiveUserName, Clients->Settings.ActiveUser,
                                       Clients->ActiveClient().sName));
    }
    Clients.reset();
    return result;
}
