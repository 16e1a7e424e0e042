// Pictures of the program's forms in both visual styles, for checking that
// every control is readable in each: no database, no sign-in.
//
//   xvfb-run -a build/tools/styleshots OUTDIR   (writes <form>_Windows.png and <form>_JEX_Dark.png)
#include "GUX/TGUXBase.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/Paths.h"
#include "signin/TJEXClients.h"
#include "signin/forms/TfrmLogin.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TGUXTaskDialog.h"
#include "ui/TfrmDbGridLayoutDialog.h"
#include "workspace/TJEXVisualStyle.h"
#include "workspace/TfrmAbout.h"
#include "workspace/TfrmProject.h"
#include "workspace/TfrmSettings.h"
#include "workspace/TfrmUserSettings.h"
#include "GalleryWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <functional>

namespace {
void save(QWidget* widget, const QString& folder, const QString& name, const QString& style)
{
    widget->show();
    QApplication::processEvents();
    QString file = name + QLatin1Char('_') + style + QStringLiteral(".png");
    file.replace(QLatin1Char(' '), QLatin1Char('_'));
    widget->grab().save(QDir(folder).filePath(file));
    widget->hide();
}

void shoot(const QString& folder, const QString& style)
{
    TJEXClients clients;
    TGUXScriptedPresenter quiet;  // the empty client list's message
    TGUXPresenterGuard guard(&quiet);
    TfrmLogin login(clients);
    login.cboClient->addItem(QStringLiteral("Muster Systemhaus"));
    login.cboClient->setCurrentIndex(0);
    login.edUserName->setText(QStringLiteral("demo"));
    save(&login, folder, QStringLiteral("login"), style);

    TfrmSettings settings;
    save(&settings, folder, QStringLiteral("settings"), style);
    TfrmUserSettings userSettings;
    save(&userSettings, folder, QStringLiteral("usersettings"), style);
    TfrmAbout about;
    save(&about, folder, QStringLiteral("about"), style);
    TfrmDbGridLayoutDialog chooser;
    save(&chooser, folder, QStringLiteral("columnchooser"), style);

    TGUXDialogRequest request;
    request.icon = TGUXDialogIcon::Error;
    request.heading = QStringLiteral("Fehler");
    request.content = QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen.");
    request.commonButtons = cbOK;
    TGUXTaskDialog message(request);
    save(&message, folder, QStringLiteral("message"), style);

    GalleryWindow gallery;
    save(&gallery, folder, QStringLiteral("gallery"), style);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    shoot(folder, QString::fromLatin1(TJEXVisualStyle::DefaultName));
    TJEXVisualStyle style;
    if (!style.Load(QStringLiteral(TEMPALO_STYLE_FOLDER)))
        return 1;
    style.ActivateDark();
    shoot(folder, QString::fromLatin1(TJEXVisualStyle::DarkName));
    return 0;
}
