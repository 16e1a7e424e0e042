#pragma once

#include "platform/DbConnectParams.h"

#include <QSqlDatabase>
#include <QString>

// Opens the program's database connections. Automatic reconnect is never
// switched on: a silent reconnect would drop the session's advisory locks, so
// a lost connection surfaces as an error (native codes 2006/2013).
struct st_mysql;
struct DbSessionState;

class DbConnection {
public:
    // The name of the program's MariaDB driver (registered on first use).
    static QString mySqlDriverName();
    // Adds a named, not yet opened MariaDB connection.
    static QSqlDatabase addMySql(const QString& connectionName);
    // The client library's handle of an open MariaDB connection (null otherwise).
    static st_mysql* nativeMySql(const QSqlDatabase& db);
    // Opens (or re-opens) the named MariaDB connection; the character set and
    // the database travel with the log-in. Throws EDatabaseError.
    static QSqlDatabase openMySql(const QString& connectionName, const DbConnectParams& params);
    // Puts right what the session's variables (read with the server checks)
    // show the program cannot work with: a mode that is not strict, a
    // character set other than the driver's; and tells the driver the largest
    // statement the server takes. At most one statement, none when all is
    // well. Throws EDatabaseError (and closes the connection) when refused.
    static void settleSession(QSqlDatabase& db, const DbSessionState& state);
    // The full version text a MariaDB/MySQL server announced at log-in, as
    // VERSION() gives it ("10.11.6-MariaDB-..."; the client library drops
    // MariaDB's "5.5.5-" prefix); empty when not open.
    static QString serverVersion(const QSqlDatabase& db);
    // Opens the named QSQLITE connection on a file; throws EDatabaseError.
    static QSqlDatabase openSqlite(const QString& connectionName, const QString& file, int busyTimeoutMs = 5000);
    // Closes and forgets a named connection (safe when it does not exist).
    static void remove(const QString& connectionName);
};
