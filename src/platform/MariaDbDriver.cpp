/*
 * Connects to MariaDB through the C client library and runs statements as plain text for Qt's SQL
 * layer. open parses the option string, sets options on a fresh handle, then logs in with
 * character set and database in one call. The handle m_mysql is shared with the MariaDbResult
 * objects that createResult binds to this driver; they reach it through mysql(). Transactions are
 * literal commands sent by runCommand. Library errors are wrapped by lastServerError, and
 * oversizeError lets a result refuse a statement above the limit given to setMaxAllowedPacket,
 * which close resets to unknown.
 */
#include "platform/MariaDbDriver.h"

#include "platform/DatabaseErrorTexts.h"
#include "platform/MariaDbResult.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <mutex>
#include <mysql.h>

const char* const MariaDbDriver::Name = "TEMPALO_MARIADB";

namespace {
// Settings gathered from the option string before the handle is configured; ssl turns on as soon
// as either SSL option appears.
struct ConnectOptions {
    unsigned int timeoutSeconds = 0;
    unsigned long clientFlags = 0;
    QByteArray sslCipher;
    QByteArray sslCa;
    bool ssl = false;
};

ConnectOptions parseOptions(const QString& text)
{
    ConnectOptions options;
    // Empty parts are skipped and a later duplicate overwrites an earlier one. A name without '='
    // gets an empty value.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString option = part.trimmed();
        const int eq = option.indexOf(QLatin1Char('='));
        const QString name = (eq < 0 ? option : option.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : option.mid(eq + 1).trimmed();
        if (name == QLatin1String("MYSQL_OPT_CONNECT_TIMEOUT"))
            options.timeoutSeconds = value.toUInt();
        else if (name == QLatin1String("CLIENT_FOUND_ROWS"))
            options.clientFlags |= CLIENT_FOUND_ROWS;
        else if (name == QLatin1String("SSL_CIPHER")) {
            options.sslCipher = value.toUtf8();
            options.ssl = true;
        } else if (name == QLatin1String("SSL_CA")) {
            // The CA is a file path, so it is passed in the local 8-bit encoding.
            options.sslCa = value.toLocal8Bit();
            options.ssl = true;
        } else
            qWarning("MariaDbDriver: unknown connect option %s", qPrintable(name));
    }
    return options;
}

// Empty texts become null so the client library uses its own default instead of an empty name.
const char* orNull(const QByteArray& text)
{
    return text.isEmpty() ? nullptr : text.constData();
}
}  // namespace

MariaDbDriver::MariaDbDriver(QObject* parent) : QSqlDriver(parent) {}

MariaDbDriver::~MariaDbDriver()
{
    close();
}

bool MariaDbDriver::hasFeature(DriverFeature feature) const
{
    // PreparedQueries is not claimed, so Qt substitutes bound values into the statement text
    // itself, using formatValue.
    switch (feature) {
    case Transactions:
    case QuerySize:
    case BLOB:
    case LastInsertId:
    case Unicode:
    case LowPrecisionNumbers:
        return true;
    default:
        return false;
    }
}

bool MariaDbDriver::open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
                         const QString& optionText)
{
    // Reopening drops the previous handle first.
    if (isOpen())
        close();
    // The client library's global set-up (TLS included), once per process, at
    // the first connect rather than at start-up where the connection is only named.
    static std::once_flag initialised;
    std::call_once(initialised, [] { mysql_library_init(0, nullptr, nullptr); });
    // A fresh handle for each open; options must be set on it before mysql_real_connect.
    m_mysql = mysql_init(nullptr);
    if (!m_mysql) {
        setLastError(QSqlError(QStringLiteral("Unable to allocate a MYSQL object"), QString(), QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    const ConnectOptions options = parseOptions(optionText);
    // A reconnect behind the program's back would drop the session's locks.
    my_bool reconnect = 0;
    mysql_optionsv(m_mysql, MYSQL_OPT_RECONNECT, &reconnect);
    // The character set goes with the log-in: no SET NAMES afterwards.
    mysql_optionsv(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // A zero timeout sets no option, leaving the library default.
    if (options.timeoutSeconds > 0)
        mysql_optionsv(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &options.timeoutSeconds);
    if (options.ssl)
        mysql_ssl_set(m_mysql, nullptr, nullptr, orNull(options.sslCa), nullptr, orNull(options.sslCipher));

    const QByteArray hostBytes = host.toUtf8();
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    // Port 0 and a null host or database leave the choice to the library's defaults.
    const QByteArray database = db.toUtf8();
    // The database is named in the log-in too: no separate selection.
    if (!mysql_real_connect(m_mysql, orNull(hostBytes), userBytes.constData(), passwordBytes.constData(),
                            orNull(database), port > 0 ? unsigned(port) : 0, nullptr, options.clientFlags)) {
        // lastServerError reads m_mysql, so the error is captured before the handle is closed and
        // forgotten; close() and mysql() then never see the dead handle.
        setLastError(lastServerError(QStringLiteral("Unable to connect"), QSqlError::ConnectionError));
        mysql_close(m_mysql);
        m_mysql = nullptr;
        setOpenError(true);
        return false;
    }
    // Servers before 5.5.3 know no utf8mb4 and fall back to their own
    // character set at log-in; they get utf8 asked for (one round trip, only there).
    if (mysql_get_server_version(m_mysql) < 50503 && mysql_set_character_set(m_mysql, "utf8") != 0) {
        // Same clean-up as a failed log-in: the connection counts as not opened.
        setLastError(lastServerError(QStringLiteral("Unable to set the character set"), QSqlError::ConnectionError));
        mysql_close(m_mysql);
        m_mysql = nullptr;
        setOpenError(true);
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

void MariaDbDriver::close()
{
    m_maxAllowedPacket = 0;  // the next server has a limit of its own
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    // The open state is changed only when set, so close on a closed driver touches nothing but the
    // handle and the limit.
    if (isOpen()) {
        setOpen(false);
        setOpenError(false);
    }
}

QSqlResult* MariaDbDriver::createResult() const
{
    // Each result is bound to this driver and reaches the connection through mysql().
    return new MariaDbResult(this);
}

QVariant MariaDbDriver::handle() const
{
    return QVariant::fromValue(m_mysql);
}

QSqlError MariaDbDriver::lastServerError(const QString& what, QSqlError::ErrorType type) const
{
    // Without a handle only the caller's text is left. Otherwise the library's message and its
    // error number, as the native code, are added.
    if (!m_mysql)
        return QSqlError(what, QString(), type);
    return QSqlError(what, QString::fromUtf8(mysql_error(m_mysql)), type, QString::number(mysql_errno(m_mysql)));
}

QSqlError MariaDbDriver::oversizeError(qsizetype statementBytes) const
{
    // The packet holds the command byte and the statement; the server takes
    // only a packet shorter than its max_allowed_packet (one of exactly that
    // size ends the session).
    const qint64 packet = qint64(statementBytes) + 1;
    // Example: max_allowed_packet 1024 gives largest 1023. A 1022-byte statement makes a 1023-byte
    // packet and passes, while a 1023-byte one is refused. An unknown limit (0 or less) refuses
    // nothing.
    const qint64 largest = m_maxAllowedPacket - 1;
    if (m_maxAllowedPacket <= 0 || packet <= largest)
        return {};
    return QSqlError(QStringLiteral("Statement not sent"),
                     DatabaseErrorTexts::packetTooLargeServerText(packet, largest),
                     QSqlError::StatementError, QString::number(DatabaseErrorTexts::PacketTooLarge));
}

bool MariaDbDriver::runCommand(const char* sql)
{
    // Used only by the transaction methods, so failures are reported as TransactionError with the
    // command itself as the text.
    if (!isOpen() || !m_mysql) {
        setLastError(QSqlError(QStringLiteral("No open connection"), QString(), QSqlError::TransactionError));
        return false;
    }
    // The command is a null-terminated literal, so its length is measured here.
    if (mysql_real_query(m_mysql, sql, (unsigned long)qstrlen(sql)) != 0) {
        setLastError(lastServerError(QString::fromLatin1(sql), QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool MariaDbDriver::beginTransaction()
{
    return runCommand("START TRANSACTION");
}

bool MariaDbDriver::commitTransaction()
{
    return runCommand("COMMIT");
}

bool MariaDbDriver::rollbackTransaction()
{
    return runCommand("ROLLBACK");
}

QSqlRecord MariaDbDriver::record(const QString& tableName) const
{
    QSqlRecord info;
    // No connection or an empty name yields an empty record; a failing query also just returns the
    // empty record.
    if (!isOpen() || !m_mysql || tableName.isEmpty())
        return info;
    // LIMIT 0 returns the column metadata with no rows. The name goes through escapeIdentifier, so
    // "db.table" becomes `db`.`table`.
    const QByteArray sql =
        QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(escapeIdentifier(tableName, TableName)).toUtf8();
    if (mysql_real_query(m_mysql, sql.constData(), (unsigned long)sql.size()) != 0)
        return info;
    if (MYSQL_RES* result = mysql_store_result(m_mysql)) {
        const unsigned int columns = mysql_num_fields(result);
        for (unsigned int c = 0; c < columns; ++c)
            info.append(MariaDbResult::fieldOf(*mysql_fetch_field_direct(result, c)));
        mysql_free_result(result);
    }
    return info;
}

QString MariaDbDriver::formatValue(const QSqlField& field, bool trimStrings) const
{
    // Only non-null strings are escaped here; nulls, numbers, dates and all other types use Qt's
    // base formatting.
    if (field.isNull() || field.metaType().id() != QMetaType::QString || !m_mysql)
        return QSqlDriver::formatValue(field, trimStrings);
    QByteArray text = field.value().toString().toUtf8();
    if (trimStrings)
        text = text.trimmed();
    // The connection's own escaping knows its character set and SQL mode.
    QByteArray escaped(text.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long length = mysql_real_escape_string(m_mysql, escaped.data(), text.constData(), (unsigned long)text.size());
    escaped.truncate(int(length));
    return QLatin1Char('\'') + QString::fromUtf8(escaped) + QLatin1Char('\'');
}

QString MariaDbDriver::escapeIdentifier(const QString& identifier, IdentifierType) const
{
    if (identifier.isEmpty() || isIdentifierEscaped(identifier, TableName))
        return identifier;
    QString escaped = identifier;
    // Backticks are doubled first, then each '.' splits the name into separately quoted parts:
    // a`b.c becomes `a``b`.`c`.
    escaped.replace(QLatin1Char('`'), QLatin1String("``"));
    escaped.replace(QLatin1Char('.'), QLatin1String("`.`"));
    return QLatin1Char('`') + escaped + QLatin1Char('`');
}

bool MariaDbDriver::isIdentifierEscaped(const QString& identifier, IdentifierType) const
{
    // The name must be longer than two characters, so "``" alone counts as not escaped and gets
    // quoted.
    return identifier.size() > 2 && identifier.startsWith(QLatin1Char('`')) && identifier.endsWith(QLatin1Char('`'));
}
