#include "app/StartupMessages.h"
#include "app/StartupSwitches.h"
#include "app/TStartBox.h"
#include "app/TStartupSequence.h"
#include "platform/SingleInstanceGuard.h"
#include "platform/SystemInfo.h"
#include "signin/JexFunctions.h"
#include "signin/TJEXClients.h"

#include <QApplication>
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

// Until the sign-in form exists: connect to the remembered client, else the
// first one, and say how that went.
int ConnectFirstClient()
{
    if (Clients->ClientCount() == 0) {
        StartupMessages::error(Clients->LastError());
        return 1;
    }
    QString name = Clients->Settings.RegClient;
    if (name.isEmpty() || !Clients->SetConnect(name))
        name = Clients->ClientNames().first();
    if (!Clients->SetConnect(name)) {
        StartupMessages::error(QStringLiteral("Datenbankparamter nicht zuweisbar, oder kein Mandant vorhanden!"));
        return 1;
    }
    if (!Clients->Connect()) {
        StartupMessages::error(QStringLiteral("Verbindung zu Mandant \"%1\" fehlgeschlagen:\n%2")
                                   .arg(name, Clients->LastError()));
        return 1;
    }
    if (Clients->DBDeprecated())
        return 1;
    StartupMessages::info(QStringLiteral("Verbindung zu Mandant \"%1\" hergestellt (Datenbank %2, Datenbankversion %3).")
                              .arg(name, Clients->ActiveClient().sDatabase, Clients->Settings.DBVersion));
    return 0;
}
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
    const int result = ConnectFirstClient();
    Clients.reset();
    return result;
}
