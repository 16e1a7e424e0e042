// Opens the billing dialog for one project of a database, signed in as a
// staff member, without going through the main window (a quick look, screenshots).
//
//   finishdialog --port 3306 --database orbeka_demo --project "Fernwartung Mailserver" [--bill]
//
// With --bill it first runs "alles Abrechnen" and then shows what is left.
#include "billing/TfrmFinish.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "platform/TJEXLocale.h"
#include "ui/TJEXUiContext.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TJEXLocale::install();  // German numbers, dates and Qt texts, as in the program
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Opens the billing dialog of one project."));
    parser.addHelpOption();
    // Every option except the --bill flag has a default, so the tool runs against the local demo
    // database without arguments.
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Server host."), QStringLiteral("host"),
                                  QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("port"),
                                  QStringLiteral("3306"));
    const QCommandLineOption dbUser(QStringLiteral("dbuser"), QStringLiteral("Database user."), QStringLiteral("user"),
                                    QStringLiteral("tempalo"));
    const QCommandLineOption dbPassword(QStringLiteral("dbpassword"), QStringLiteral("Database password."),
                                        QStringLiteral("password"), QStringLiteral("tempalo"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Database name."),
                                      QStringLiteral("database"), QStringLiteral("orbeka_demo"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Staff login."), QStringLiteral("login"),
                                  QStringLiteral("demo"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Staff password."),
                                      QStringLiteral("password"), QStringLiteral("demo"));
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("Project name."), QStringLiteral("name"),
                                     QStringLiteral("Fernwartung Mailserver"));
    const QCommandLineOption bill(QStringLiteral("bill"), QStringLiteral("Run \"alles Abrechnen\" first."));
    parser.addOptions({host, port, dbUser, dbPassword, database, user, password, project, bill});
    parser.process(app);

    QTextStream err(stderr);
    // The forms read the globals DM1 and dmImages, so both exist before the connection is opened
    // and are deleted only after the form is gone.
    DM1 = new TDM1;
    TJEXUiContext ui(DM1->Clients.get());
    dmImages = new TdmImages;
    // Stays 1 unless the billing dialog was shown: a refused login, an unknown project name or an
    // EDatabaseError thrown anywhere in the try block all end with exit code 1.
    int result = 1;
    try {
        DbConnectParams params;
        params.host = parser.value(host);
        params.port = parser.value(port).toInt();
        params.user = parser.value(dbUser);
        params.password = parser.value(dbPassword);
        params.database = parser.value(database);
        // The connection is registered under TDM1's default connection name, the same name the
        // data module is built around.
        DbConnection::openMySql(QLatin1String(TDM1::DefaultConnectionName), params);
        // The ERP settings are read over the newly opened connection before the staff login.
        DM1->Clients->LoadErpSettings();
        if (!DM1->Clients->Login(parser.value(user), parser.value(password), false)) {
            err << DM1->Clients->LastError() << "\n";
        } else {
            // The project is found by its exact name, bound as the parameter :N. No matching row
            // gives an invalid QVariant, which the next check turns into "no such project".
            const QVariant id = SqlQuery::scalar(DM1->Connection(),
                                                 QStringLiteral("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE NAME=:N"),
                                                 {{QStringLiteral("N"), parser.value(project)}});
            if (!id.isValid()) {
                err << "no such project\n";
            } else {
                TfrmFinish form(*DM1, ui);
                form.SetProjectId(id.toInt());
                // With --bill, the form's show, activate and close handlers are called by hand
                // around the billing click, so the form loads as if opened, bills everything and
                // closes. ShowModal then opens it again with what is left.
                if (parser.isSet(bill)) {
                    form.FormShow();
                    form.FormActivate();
                    form.btnAllesBerechnenClick();
                    form.FormClose();
                }
                // Blocks until the dialog is closed; only then is the exit code set to 0.
                form.ShowModal();
                result = 0;
            }
        }
    } catch (const EDatabaseError& e) {
        err << e.message() << "\n";
    }
    // The globals are not reset to nullptr because main returns right after.
    delete dmImages;
    delete DM1;
    return result;
}
