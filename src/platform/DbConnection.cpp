#include "platform/DbConnection.h"

#include "platform/DbSessionState.h"
#include "platform/EDatabaseError.h"
#include "platform/MariaDbDriver.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <mysql.h>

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

MYSQL* nativeHandle(const QSqlDatabase& db)
{
    return DbConnection::nativeMySql(db);
}

// The server names NO_BACKSLASH_ESCAPES in the status of every reply, the
// log-in's included; only then does the session need its mode changed, which
// spares every other server a round trip.
bool takesBackslashesLiterally(const QSqlDatabase& db)
{
    MYSQL* mysql = nativeHandle(db);
    unsigned int status = 0;
    if (!mysql || mariadb_get_infov(mysql, MARIADB_CONNECTION_SERVER_STATUS, &status) != 0)
        return true;  // not known: change the mode to be sure
    return (status & SERVER_STATUS_NO_BACKSLASH_ESCAPES) != 0;
}

// The session's SQL mode as the program needs it, from whatever the server
// gave: strict, so a value too long for its column or with characters the
// column cannot hold is refused instead of cut or turned into "?"; and without
// NO_BACKSLASH_ESCAPES, as the driver escapes string literals with
// backslashes (a server taking them literally would store them doubled and
// miss every key that has one, "MAIN\\MWST"). All other modes stay.
const char* const kSessionSqlMode =
    "sql_mode = TRIM(BOTH ',' FROM CONCAT(REPLACE(CONCAT(',', @@SESSION.sql_mode, ','), ',NO_BACKSLASH_ESCAPES,', ','), "
    "'STRICT_TRANS_TABLES'))";

void runSessionStatement(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery q(db);
    if (!q.exec(statement)) {
        const QSqlError error = q.lastError();
        db.close();
        throw EDatabaseError::fromSqlError(error);
    }
}

// Only a server with NO_BACKSLASH_ESCAPES needs its mode changed before the
// first statement with a bound value; the others are checked with the server
// checks, which spares them a round trip.
void keepBackslashEscapes(QSqlDatabase& db)
{
    if (takesBackslashesLiterally(db))
        runSessionStatement(db, QStringLiteral("SET SESSION ") + QLatin1String(kSessionSqlMode));
}

bool isStrict(const QString& sqlMode)
{
    const QStringList modes = sqlMode.toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
    return modes.contains(QLatin1String("STRICT_TRANS_TABLES")) || modes.contains(QLatin1String("STRICT_ALL_TABLES"));
}

// A character set the session reports that is not the one the driver escapes
// for (an init_connect with SET NAMES does that to the accounts it applies to).
bool speaksOtherCharacterSet(const DbSessionState& state, const QString& clientSet)
{
    for (const QString& set : {state.characterSetClient, state.characterSetConnection, state.characterSetResults}) {
        if (!set.isEmpty() && set.compare(clientSet, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

// The client library knows the session's cipher; asking the server would
// cost a round trip.
bool isEncrypted(const QSqlDatabase& db)
{
    if (MYSQL* mysql = nativeHandle(db)) {
        const char* cipher = mysql_get_ssl_cipher(mysql);
        return cipher && *cipher;
    }
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) && q.next() && !q.value(1).toString().isEmpty();
}
}  // namespace

QString DbConnection::mySqlDriverName()
{
    static const bool registered = [] {
        QSqlDatabase::registerSqlDriver(QLatin1String(MariaDbDriver::Name), new QSqlDriverCreator<MariaDbDriver>);
        return true;
    }();
    Q_UNUSED(registered);
    return QLatin1String(MariaDbDriver::Name);
}

QSqlDatabase DbConnection::addMySql(const QString& connectionName)
{
    return QSqlDatabase::addDatabase(mySqlDriverName(), connectionName);
}

st_mysql* DbConnection::nativeMySql(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    if (auto* driver = qobject_cast<MariaDbDriver*>(db.driver()))
        return driver->mysql();
    if (db.driverName() != QLatin1String("QMYSQL"))
        return nullptr;
    // Qt's driver hands out its MYSQL* (registered as "MYSQL*" or as "st_mysql*").
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

QSqlDatabase DbConnection::openMySql(const QString& connectionName, const DbConnectParams& params)
{
    QSqlDatabase db = connectionFor(mySqlDriverName(), connectionName);
    // The driver keeps only the low 16 bits of a port: 97346 would reach 31810.
    if (params.port < 1 || params.port > 65535)
        throw EDatabaseError(QStringLiteral("Der Port %1 liegt nicht zwischen 1 und 65535.").arg(params.port));
    db.setHostName(params.host);
    db.setPort(params.port);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setDatabaseName(params.database);
    // Found rows, not changed rows: an UPDATE that writes the values already
    // stored still counts its row, so "no row touched" means "row not there".
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;CLIENT_FOUND_ROWS").arg(params.connectTimeoutSeconds);
    // Any SSL_* option makes the driver negotiate TLS (CLIENT_SSL alone does
    // not); the client library quietly falls back to plain text when the
    // server offers none, so the session is checked after opening.
    if (params.useSsl) {
        options += QStringLiteral(";SSL_CIPHER=DEFAULT");
        // The client library then refuses a certificate this CA did not sign.
        if (!params.sslCaFile.isEmpty()) {
            if (params.sslCaFile.contains(QLatin1Char(';')))
                throw EDatabaseError(
                    QStringLiteral("Der Pfad der CA-Datei darf kein \";\" enthalten: %1").arg(params.sslCaFile));
            options += QStringLiteral(";SSL_CA=") + params.sslCaFile;
        }
    }
    db.setConnectOptions(options);
    if (!db.open())
        throw EDatabaseError::fromSqlError(db.lastError());
    if (params.useSsl && !isEncrypted(db)) {
        db.close();
        throw EDatabaseError(QStringLiteral("Der Server %1 bietet keine verschlüsselte Verbindung an.").arg(params.host));
    }
    keepBackslashEscapes(db);
    return db;
}

void DbConnection::settleSession(QSqlDatabase& db, const DbSessionState& state)
{
    if (!state.known || !db.isOpen())
        return;
    if (auto* driver = qobject_cast<MariaDbDriver*>(db.driver()))
        driver->setMaxAllowedPacket(state.maxAllowedPacket);
    QStringList settings;
    MYSQL* mysql = nativeHandle(db);
    const QString clientSet = mysql ? QString::fromLatin1(mysql_character_set_name(mysql)) : QStringLiteral("utf8mb4");
    if (speaksOtherCharacterSet(state, clientSet))
        settings << QStringLiteral("NAMES ") + clientSet;
    if (!isStrict(state.sqlMode))
        settings << QStringLiteral("SESSION ") + QLatin1String(kSessionSqlMode);
    // A statement outside a transaction is committed when it ends: without
    // this an edit would stay open after its lock is given back (and be lost
    // with the session), and every read would keep seeing one old snapshot.
    // Switching it on also ends the transaction the reads so far opened.
    if (!state.autocommit)
        settings << QStringLiteral("SESSION autocommit = 1");
    // One statement for all, and none on a server that needs nothing.
    if (!settings.isEmpty())
        runSessionStatement(db, QStringLiteral("SET ") + settings.join(QStringLiteral(", ")));
}

QString DbConnection::serverVersion(const QSqlDatabase& db)
{
    MYSQL* mysql = nativeHandle(db);
    if (!mysql || !db.isOpen())
        return {};
    const char* version = mysql_get_server_info(mysql);
    return version ? QString::fromUtf8(version) : QString();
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
