// Opens the print dialog on a database without signing in, for a look at a
// report (preview, PDF, designer) while developing:
//
//   printdialog --port 3306 --database orbeka_demo --kind AUFGABENLISTE --id 1 [--login demo]
//   printdialog ... --kind AUFGABENLISTE --id 1 --pdf /tmp/out     (writes the PDF and quits)
//   printdialog ... --open preview|designer                        (opens that window first)
//
// The signed-in user is the --login (default "demo"); every right is granted.
#include "print/ReportKinds.h"
#include "print/TfrmPrint.h"
#include "signin/TJEXClients.h"
#include "platform/TJEXLocale.h"
#include "ui/TGUXDialog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TJEXLocale::install();  // German numbers, dates and Qt texts, as in the program
    QCommandLineParser parser;
    parser.addHelpOption();
    auto option = [&parser](const char* name, const char* fallback) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(name), QStringLiteral("value"),
                             QString::fromLatin1(fallback));
        parser.addOption(o);
        return o;
    };
    const auto host = option("host", "127.0.0.1"), port = option("port", "3306"), user = option("user", "tempalo"),
               password = option("password", "tempalo"), database = option("database", "orbeka_demo"),
               kind = option("kind", "AUFGABENLISTE"), id = option("id", "1"), login = option("login", "demo"),
               pdf = option("pdf", ""), open = option("open", "");
    parser.process(app);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("tempalo"));
    db.setHostName(parser.value(host));
    db.setPort(parser.value(port).toInt());
    db.setUserName(parser.value(user));
    db.setPassword(parser.value(password));
    db.setDatabaseName(parser.value(database));
    if (!db.open()) {
        std::fprintf(stderr, "printdialog: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    TJEXClients clients;
    clients.SetConnection(QStringLiteral("tempalo"));
    clients.Settings.ActiveUser = parser.value(login);
    clients.Settings.ActiveUserName = parser.value(login);
    clients.Settings.ActiveUserId = 1;

    JEXTimePrintType chosen = tpTodoList;
    for (JEXTimePrintType k : ReportKinds::all)
        if (ReportKinds::word(k) == parser.value(kind).toUpper()) chosen = k;
    const int value = parser.value(id).toInt();
    ReportRequest request = ReportRequest::forProject(chosen, value);
    request.stampId = request.todoId = request.userId = value;

    TGUXDialog messages;
    TfrmPrint dialog(clients, messages);
    dialog.controller().setRightCheck([](int) { return true; });
    if (!dialog.prepare(request)) return 1;
    if (!parser.value(pdf).isEmpty()) {
        dialog.controller().activate();
        dialog.controller().setPdfFolder(parser.value(pdf));
        const QString file = dialog.controller().savePdf();
        std::printf("%s\n", qPrintable(file));
        return file.isEmpty() ? 1 : 0;
    }
    if (parser.value(open) == QLatin1String("preview"))
        QMetaObject::invokeMethod(&dialog, &TfrmPrint::btnPreviewClick, Qt::QueuedConnection);
    if (parser.value(open) == QLatin1String("designer"))
        QMetaObject::invokeMethod(&dialog, &TfrmPrint::btnEditClick, Qt::QueuedConnection);
    dialog.exec();
    return 0;
}
