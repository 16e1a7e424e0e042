#include "app/ProgramModules.h"
#include "app/SessionEndSignal.h"
#include "app/StartupMessages.h"
#include "app/StartupSwitches.h"
#include "app/TStartBox.h"
#include "app/TStartupSequence.h"
#include "app/TJEXApplication.h"
#include "app/TLoggingPresenter.h"
#include "platform/SingleInstanceGuard.h"
#include "platform/SystemInfo.h"
#include "platform/JexFunctions.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXQtPresenter.h"
#include "workspace/frame/TfrmProject.h"

#include <QApplication>
#include <QProgressBar>

int main(int argc, char* argv[])
{
    TJEXApplication app(argc, argv);  // reports what escapes a handler; the loop goes on
    SessionEndSignal sessionEnd;  // SIGTERM closes the forms and windows as the user would
    TGUXQtPresenter shownDialogs;
    TLoggingPresenter dialogs(&shownDialogs);
    TGUXDialog::setDefaultPresenter(&dialogs);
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

    TStartBox* StartBox = new TStartBox;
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
    // forms that refer to it.
    TStartupSequence sequence(StartBox, showStartBox);
    ProgramModules::addCreationSteps(sequence, StartBox);
    if (!sequence.run()) {
        // Reported; without its modules and forms the program cannot go on.
        TGUXDialog::setDefaultPresenter(nullptr);
        return 1;
    }

    QApplication::restoreOverrideCursor();

    // Showing the main window signs the user in; it closes when the user
    // leaves or has no right to the projects module.
    frmProject->show();
    const int result = frmProject->loggedOut() ? 0 : app.exec();
    ProgramModules::destroy();
    delete StartBox;
    TGUXDialog::setDefaultPresenter(nullptr);
    return result;
}
