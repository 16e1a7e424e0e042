// The ERP-link dialogs on their own, until the main window calls them: signs
// in as demo with the client list beside this program (scripts/demo.sh writes
// it) and opens the address picker or the document selection, showing what
// each hands back.
//
//   DEMO_DIALOGS=1 scripts/demo.sh                 (builds, starts the demo database and this tool)
//   dialogs [--open address|process] [--project 5] [--customer 3]
#include "billing/TfrmSelectProcess.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "workspace/address/TfrmAddress.h"
#include "platform/TJEXLocale.h"
#include "ui/TJEXUiContext.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {
// Counts only QDialog::Accepted as a choice and then reports the CustomerId the form still holds
// after closing; any other exec() result, Rejected included, is reported as a cancel.
QString addressResult(const TfrmAddress& form, int result)
{
    return result == QDialog::Accepted ? QStringLiteral("Adresse übernommen: CustomerId = %1").arg(form.CustomerId())
                                       : QStringLiteral("Adresse: abgebrochen");
}

// A rejected dialog gives only the cancel text and reads none of the form's getters; an accepted
// one puts every value the selection hands back into one line.
QString processResult(const TfrmSelectProcess& form, int result)
{
    if (result != QDialog::Accepted)
        return QStringLiteral("Vorgang: abgebrochen");
    // %4 and %5 are filled by one two-argument arg() call, which substitutes both in a single
    // pass, so a project name that itself contains a percent sign and a digit is not read as a
    // later placeholder. The due date is shown as two-digit day and month with a four-digit year.
    return QStringLiteral("Vorgang übernommen: ForeignKey = %1, SourceId = %2, AddrId = %3, Project = \"%4\", "
                          "DueDate = %5, ArticleAdded = %6, ProjectOnly = %7")
        .arg(form.ForeignKey())
        .arg(form.SourceId())
        .arg(form.AddrId())
        .arg(form.Project(), form.DueDate().toString(QStringLiteral("dd.MM.yyyy")))
        .arg(form.ArticleAdded())
        .arg(form.ProjectOnly() ? QStringLiteral("ja") : QStringLiteral("nein"));
}
}  // namespace

int main(int argc, char* argv[])
{
    // QApplication must exist before any widget or form is built, and the locale is installed
    // before anything formats a number or date.
    QApplication app(argc, argv);
    TJEXLocale::install();  // German numbers, dates and Qt texts, as in the program
    QApplication::setApplicationName(QStringLiteral("JEX-Tempalo"));
    QCommandLineParser parser;
    parser.addHelpOption();
    // --open has no default, so its value is empty unless given, and then neither dialog opens by
    // itself.
    const QCommandLineOption open(QStringLiteral("open"), QStringLiteral("address or process"), QStringLiteral("dialog"));
    // --project and --customer default to 5 and 3. A value that is not a number becomes 0 through
    // toInt() when the spin boxes are set.
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("project id"), QStringLiteral("id"),
                                     QStringLiteral("5"));
    const QCommandLineOption customer(QStringLiteral("customer"), QStringLiteral("customer id"), QStringLiteral("id"),
                                      QStringLiteral("3"));
    parser.addOptions({open, project, customer});
    parser.process(app);

    // DM1 and dmImages are globals that the forms read, so they are created before any form and
    // deleted at the end in the order frmAddress, dmImages, DM1.
    DM1 = new TDM1;  // reads the client list beside this program
    TJEXUiContext ui(DM1->Clients.get());
    dmImages = new TdmImages;
    TJEXClients& clients = *DM1->Clients;
    const QStringList names = clients.ClientNames();
    // The chain stops at the first failure: an empty client list, no connection set for the first
    // client name, a failed connect, or the demo login refused. Each of these exits with 1 and the
    // client list's last error.
    if (names.isEmpty() || !clients.SetConnect(names.first()) || !clients.Connect()
        || !clients.Login(QStringLiteral("demo"), QStringLiteral("demo"), false)) {
        std::fprintf(stderr, "Anmeldung fehlgeschlagen: %s\n", qPrintable(clients.LastError()));
        return 1;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tempalo – ERP-Dialoge (Entwickler)"));
    auto* projectId = new QSpinBox(&window);
    // -1 is allowed next to ids up to 999999. A command-line value outside that range is clamped
    // by QSpinBox.
    projectId->setRange(-1, 999999);
    projectId->setValue(parser.value(project).toInt());
    auto* customerId = new QSpinBox(&window);
    customerId->setRange(-1, 999999);
    customerId->setValue(parser.value(customer).toInt());
    auto* btnAddress = new QPushButton(QStringLiteral("Adresse auswählen …"), &window);
    auto* btnProcess = new QPushButton(QStringLiteral("Vorgang auswählen …"), &window);
    auto* results = new QPlainTextEdit(&window);
    results->setReadOnly(true);
    auto* inputs = new QHBoxLayout;
    inputs->addWidget(new QLabel(QStringLiteral("Projekt"), &window));
    inputs->addWidget(projectId);
    inputs->addWidget(new QLabel(QStringLiteral("Kunde"), &window));
    inputs->addWidget(customerId);
    inputs->addWidget(btnAddress);
    inputs->addWidget(btnProcess);
    auto* layout = new QVBoxLayout(&window);
    layout->addLayout(inputs);
    // Stretch 1 gives the result list all the spare height below the input row.
    layout->addWidget(results, 1);
    window.resize(900, 300);

    // The global frmAddress is created once and reused for every click, so what it shows carries
    // over between openings. It is deleted by hand after the event loop, while window and DM1
    // still exist.
    frmAddress = new TfrmAddress(*DM1, ui, &window);
    // The lambdas capture locals by reference. This holds because window and the widgets live
    // until main returns, and each connection ends with window.
    QObject::connect(btnAddress, &QPushButton::clicked, &window, [&] {
        const int result = frmAddress->exec();
        // An accepted address is written into the customer box, so the next document selection is
        // opened for that customer.
        if (result == QDialog::Accepted)
            customerId->setValue(frmAddress->CustomerId());
        results->appendPlainText(addressResult(*frmAddress, result));
    });
    QObject::connect(btnProcess, &QPushButton::clicked, &window, [&] {
        // A new dialog is made on the stack for each click and destroyed when the lambda returns,
        // so nothing carries over between openings, unlike the address picker.
        TfrmSelectProcess form(*DM1, ui, &window);  // per use, owned by the calling window
        form.SetProjectId(projectId->value());
        form.SetAddrId(customerId->value());
        form.SetJournalId(-1);
        const int result = form.exec();
        results->appendPlainText(processResult(form, result));
    });
    window.show();
    // The zero-delay single shot clicks the button only once app.exec() runs, so the dialog opens
    // over the shown window inside the event loop.
    if (parser.value(open) == QLatin1String("address"))
        QTimer::singleShot(0, btnAddress, &QPushButton::click);
    else if (parser.value(open) == QLatin1String("process"))
        QTimer::singleShot(0, btnProcess, &QPushButton::click);
    const int code = app.exec();
    delete frmAddress;  // stores the list values while the connection is open
    // Each global is reset after deletion so no dangling pointer is left behind it.
    frmAddress = nullptr;
    delete dmImages;
    dmImages = nullptr;
    delete DM1;
    DM1 = nullptr;
    return code;
}
