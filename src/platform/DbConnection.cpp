#include "platform/DbConnection.h"

#include "platform/EDatabaseError.h"

#include <QSqlError>

namespace {
QSqlDatabase connectionFor(const QString& driver, const QString& name)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driverName() == driver) {
            db.close();
            return db;
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    return QSqlDatabase::addDatabase(driver, name);
}
}  // namespace

QSqlDatabase DbConnection::openMySql(const QString& connectionName, const DbConnectParams& params)
{
    QSqlDatabase db = connectionFor(QStringLiteral("QMYSQL"), connectionName);
    db.setHostName(params.host);
    db.setPort(params.port);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setDatabaseName(params.database);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(params.connectTimeoutSeconds);
    if (params.useSsl)
        options += QStringLiteral(";CLIENT_SSL=1");
    db.setConnectOptions(options);
    if (!db.open())
        throw EDatabaseError::fromSqlError(db.lastError());
    return db;
}

QSqlDatabase DbConnection::openSqlite(const QString& connectionName, const QString& file, int busyTimeoutMs)
{
    QSqlDatabase db = connectionFor(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open())
        throw EDatabaseError::fromSqlError(db.lastError());
    return db;
}

void DbConnection::remove(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}
