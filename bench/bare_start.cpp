// The reference for the start-up benchmark: a bare Qt program that opens one
// database connection (Qt's own MySQL driver) and shows one dialog, then
// reports "shown" on its error output. Arguments: host port user password database.
// The dialog carries what any log-in dialog carries (labels, fields, a list,
// buttons): an empty one would skip loading the fonts, which no real dialog skips.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QSqlDatabase>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"));
    db.setHostName(args.value(1));
    db.setPort(args.value(2).toInt());
    db.setUserName(args.value(3));
    db.setPassword(args.value(4));
    db.setDatabaseName(args.value(5));
    if (!db.open())
        return 1;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare start"));
    auto* form = new QFormLayout(&dialog);
    auto* client = new QComboBox(&dialog);
    client->addItem(QStringLiteral("Demo"));
    form->addRow(QStringLiteral("Mandant"), client);
    form->addRow(QStringLiteral("Benutzer"), new QLineEdit(QStringLiteral("demo"), &dialog));
    auto* password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Passwort"), password);
    form->addRow(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog));
    dialog.resize(400, 300);
    dialog.show();
    QCoreApplication::processEvents();
    QFile err;
    if (err.open(stderr, QIODevice::WriteOnly)) {
        err.write("shown\n");
        err.flush();
    }
    // Under a display the window stays up until the benchmark ends the process.
    if (!qEnvironmentVariableIsEmpty("BARE_START_STAY"))
        return app.exec();
    return 0;
}
