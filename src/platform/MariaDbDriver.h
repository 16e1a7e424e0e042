#pragma once

#include <QSqlDriver>
#include <QSqlError>

struct st_mysql;

// The program's own MariaDB driver over the client library. It sets the
// session up inside the log-in itself: character set and database travel with
// the connect, and nothing is probed afterwards, so opening a connection costs
// the log-in and nothing more (Qt's driver adds three round trips: SET NAMES,
// the database selection and a prepare probe). Statements run as text; their
// values come back as Qt's MySQL driver gives them. Never reconnects on its own.
class MariaDbDriver : public QSqlDriver {
    Q_OBJECT
public:
    // The name the driver is registered under (see DbConnection::addMySql).
    static const char* const Name;

    explicit MariaDbDriver(QObject* parent = nullptr);
    ~MariaDbDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    // Options, ';'-separated: MYSQL_OPT_CONNECT_TIMEOUT=<s>, CLIENT_FOUND_ROWS,
    // SSL_CIPHER=<list>, SSL_CA=<file>.
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;
    QVariant handle() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    // The columns of a table (from an empty result of it).
    QSqlRecord record(const QString& tableName) const override;

    QString formatValue(const QSqlField& field, bool trimStrings = false) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    bool isIdentifierEscaped(const QString& identifier, IdentifierType type) const override;

    st_mysql* mysql() const { return m_mysql; }

    // The largest statement the server takes (its max_allowed_packet; 0 not
    // known). A larger one would make the server drop the session, and with
    // it every record lock, so the driver refuses it before sending.
    void setMaxAllowedPacket(qint64 bytes) { m_maxAllowedPacket = bytes; }
    qint64 maxAllowedPacket() const { return m_maxAllowedPacket; }
    // The refusal of a statement of this many bytes; no error when it fits.
    QSqlError oversizeError(qsizetype statementBytes) const;
    // The client library's text of the connection's last failure as a QSqlError.
    QSqlError lastServerError(const QString& what, QSqlError::ErrorType type) const;

private:
    bool runCommand(const char* sql);

    st_mysql* m_mysql = nullptr;
    qint64 m_maxAllowedPacket = 0;
};
