// The reference for the start-up benchmark: a bare Qt program that opens one
// database connection (Qt's own MySQL driver) and shows one dialog, then
// reports "shown" on its error output. Arguments: host port user password database.
#include <QApplication>
#include <QDialog>
#include <QFile>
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
