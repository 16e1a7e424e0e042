// Pictures of the program's forms in both visual styles, for checking that
// every control is readable in each. Without a database: the sign-in form,
// settings forms, about box, column chooser, message dialog and control gallery.
// With --demo also the main window's pages and its dialogs on the demo database
// (signed in as demo with the client list beside the program):
//
//   xvfb-run -a build/tools/styleshots OUTDIR   (writes <form>_Windows.png and <form>_JEX_Dark.png)
//   DEMO_SHOTS=OUTDIR scripts/demo.sh           (the demo database, then styleshots --demo OUTDIR)
#include "GUX/TGUXBase.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/Paths.h"
#include "platform/TJEXLocale.h"
#include "signin/TJEXClients.h"
#include "signin/forms/TfrmLogin.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TGUXTaskDialog.h"
#include "ui/TfrmDbGridLayoutDialog.h"
#include "workspace/TJEXVisualStyle.h"
#include "workspace/frame/TfrmAbout.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/settings/TfrmSettings.h"
#include "workspace/settings/TfrmUserSettings.h"
#include "GalleryWindow.h"
#include "StyleShot.h"
#include "WindowShots.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QFile>
#include <cstdio>

namespace {
void shoot(const StyleShot& shot, bool withDemo, QSize windowSize)
{
    TJEXClients clients;
    TGUXScriptedPresenter quiet;  // the empty client list's message
    TGUXPresenterGuard guard(&quiet);
    TGUXDialog dialog;
    TfrmLogin login(clients, dialog);
    login.cboClient->addItem(QStringLiteral("Muster Systemhaus"));
    login.cboClient->setCurrentIndex(0);
    login.edUserName->setText(QStringLiteral("demo"));
    shot.save(&login, QStringLiteral("login"));

    TfrmSettings settings(dialog);
    shot.save(&settings, QStringLiteral("settings"));
    TfrmUserSettings userSettings(dialog);
    shot.save(&userSettings, QStringLiteral("usersettings"));
    TfrmAbout about;
    shot.save(&about, QStringLiteral("about"));
    TfrmDbGridLayoutDialog chooser;
    shot.save(&chooser, QStringLiteral("columnchooser"));

    TGUXDialogRequest request;
    request.icon = TGUXDialogIcon::Error;
    request.heading = QStringLiteral("Fehler");
    request.content = QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen.");
    request.commonButtons = cbOK;
    TGUXTaskDialog message(request);
    shot.save(&message, QStringLiteral("message"));

    GalleryWindow gallery;
    shot.save(&gallery, QStringLiteral("gallery"));

    if (withDemo && !shootSignedInWindows(shot, windowSize))
        std::fprintf(stderr, "styleshots: the sign-in as demo failed; no main window pictures\n");
}
}  // namespace

int main(int argc, char** argv)
{
    // The remembered sign-in of --demo goes to a machine-local store of this run only.
    QTemporaryDir localStore;
    qputenv("XDG_DATA_HOME", QFile::encodeName(localStore.path()));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("JEX-Tempalo"));
    TJEXLocale::install();  // as the program does at start-up
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Also the windows on the demo database."));
    parser.addOption(demo);
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("The main window's size, e.g. 1024x768 (default 1280x800)."),
                       QStringLiteral("WxH"), QStringLiteral("1280x800"));
    parser.addOption(size);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the pictures go."));
    parser.process(app);
    const QString folder = parser.positionalArguments().value(0, QStringLiteral("."));
    QDir().mkpath(folder);
    const bool withDemo = parser.isSet(demo);
    const QStringList sides = parser.value(size).split(QLatin1Char('x'));
    const QSize windowSize(sides.value(0).toInt(), sides.value(1).toInt());
    if (!windowSize.isValid()) {
        std::fprintf(stderr, "styleshots: --size takes WIDTHxHEIGHT\n");
        return 2;
    }
    // The dialogs' header pictures come from the image module, as in the program.
    TdmImages images;
    dmImages = &images;
    shoot(StyleShot(folder, QString::fromLatin1(TJEXVisualStyle::DefaultName)), withDemo, windowSize);
    TJEXVisualStyle style;
    if (!style.Load(QStringLiteral(TEMPALO_STYLE_FOLDER)))
        return 1;
    style.ActivateDark();
    shoot(StyleShot(folder, QString::fromLatin1(TJEXVisualStyle::DarkName)), withDemo, windowSize);
    dmImages = nullptr;
    return 0;
}
