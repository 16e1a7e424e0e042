// A second program on the test's database: the real main window (offscreen)
// signs in silently as the given user, opens the project as the task list's
// jump does (the page manager counts it in ZAEHLER), tells the test and
// waits to be killed while it shows the project.
// Arguments: the test database's short name, the application name the test
// program's rows in the local store carry, the user and password, the
// project id; a sixth argument "reset" has it print "SIGNED IN" once signed
// in and, after a line on its standard input, choose "Extras → Nutzersperre
// löschen" (answered OK) before it opens the project. Output: "COUNTED <id>"
// once the project is counted.

#include "DemoClientList.h"
#include "TestDatabase.h"

#include "app/ProgramModules.h"
#include "app/TStartBox.h"
#include "app/TStartupSequence.h"
#include "data/TDM1.h"
#include "platform/JexFunctions.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXLocalConfig.h"
#include "signin/TJEXLocalRegistry.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/project/core/TJEXProjectController.h"

#include <QAbstractButton>
#include <QAction>

#include <QApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <cstdio>

namespace {
// The sign-in the window finds in the local store for this program's folder.
void rememberSignIn(const QString& user, const QString& password)
{
    TJEXSettings settings;
    settings.RegClient = QStringLiteral("Demo");
    settings.RegUser = user;
    settings.RegPassword = password;
    settings.RegAutoLogin = true;
    settings.Theme = QStringLiteral("Windows");
    TJEXLocalConfig::Write(settings, TJEXLocalConfig::Identity::Current(QCoreApplication::applicationName()),
                           TJEXLocalRegistry::DefaultFile());
}
// Told it is signed in, it waits for the go, then resets every open count
// as the user does it from the menu.
bool resetAll()
{
    std::printf("SIGNED IN\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return false;
    auto* reset = frmProject->findChild<QAction*>(QStringLiteral("miDeleteUserLocks"));
    if (!reset)
        return false;
    reset->trigger();
    return true;
}
}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 6)
        return 2;
    // The test program's folders and names: the same local store and the same rows in it.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setApplicationName(QString::fromLocal8Bit(argv[2]));
    const TestDatabase db = TestDatabase::existing(QString::fromLocal8Bit(argv[1]));
    const int project = QString::fromLocal8Bit(argv[5]).toInt();
    if (!writeDemoClientList(db, QCoreApplication::applicationDirPath()))
        return 3;
    rememberSignIn(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));

    // Every message is a fault here: the test reads it from the output.
    TGUXScriptedPresenter messages;
    messages.setOnPresent([](const TGUXDialogRequest& request) {
        std::fprintf(stderr, "MESSAGE %s\n", qPrintable(request.content));
        std::fflush(stderr);
    });
    const bool reset = argc > 6 && qstrcmp(argv[6], "reset") == 0;
    if (reset)
        messages.answer(TGUXButtonId::OK);  // the reset's warning
    TGUXPresenterGuard guard(&messages);
    auto* startBox = new TStartBox;  // hidden; the window frees it when first shown
    TStartupSequence sequence(startBox, false);
    ProgramModules::addCreationSteps(sequence, startBox);
    if (!sequence.run())
        return 4;
    frmProject->show();

    QDeadlineTimer deadline(30000);
    bool jumped = false;
    // Counted once the local store notes it (right after its +1 is written).
    while (!DM1->Clients->CountedProjects().projects().contains(project)) {
        if (deadline.hasExpired() || frmProject->loggedOut())
            return 5;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Signed in, the list read: the project's row, then its page.
        if (!jumped && frmProject->hasPages() && frmProject->CurrentProjectId() > 0) {
            if (reset && !resetAll())
                return 6;
            deadline.setRemainingTime(30000);
            auto* projects = frmProject->findChild<TJEXProjectController*>(QString(), Qt::FindDirectChildrenOnly);
            if (projects && projects->Locate(project))
                frmProject->findChild<QAbstractButton*>(QStringLiteral("btnProjectDetails"))->click();
            jumped = true;
        }
    }
    std::printf("COUNTED %d\n", project);
    std::fflush(stdout);
    return app.exec();
}
