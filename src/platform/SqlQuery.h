#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// A query on one connection: SQL text with named parameters (":ID"), run with
// exec()/open(); every failure throws EDatabaseError. Typed reads treat NULL
// as 0 / empty text unless the caller asks with isNull() or value().
class SqlQuery {
public:
    explicit SqlQuery(const QSqlDatabase& db = QSqlDatabase::database());

    void setSql(const QString& sql);
    QString sql() const { return m_sql; }

    // Parameter names are written without the colon: bind("ID", 5) for ":ID".
    void bind(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_params.value(name); }
    void clearParams() { m_params.clear(); }

    // Runs the statement. A SELECT is positioned on its first row (if any).
    void exec();
    void open() { exec(); }
    void exec(const QString& sql) { setSql(sql); exec(); }
    // Runs the statement with exactly these parameters (earlier ones are dropped).
    void exec(const QString& sql, const QVariantMap& params);
    void close();

    bool isActive() const { return m_query.isActive(); }
    bool isEmpty() const { return !m_hasRow; }
    bool eof() const { return !m_hasRow; }
    bool next();
    bool first();
    int rowCount();  // number of rows of the result (counts by walking when the driver can't tell)
    int rowsAffected() const { return m_query.numRowsAffected(); }
    qint64 lastInsertId() const;

    QSqlRecord record() const { return m_query.record(); }
    bool hasField(const QString& name) const { return m_query.record().indexOf(name) >= 0; }
    QVariant value(const QString& name) const;
    QVariant value(int column) const { return m_query.value(column); }
    bool isNull(const QString& name) const;

    QString asString(const QString& name) const;
    int asInt(const QString& name) const;
    qint64 asInt64(const QString& name) const;
    double asDouble(const QString& name) const;
    bool asBool(const QString& name) const;
    QDateTime asDateTime(const QString& name) const;
    QByteArray asBytes(const QString& name) const;

    QSqlDatabase database() const { return m_db; }

    // Runs one statement without a result; returns the affected rows.
    static int execute(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});
    // Runs one query and returns the first column of the first row (invalid when no row).
    static QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

private:
    int fieldIndex(const QString& name) const;

    QSqlDatabase m_db;
    QSqlQuery m_query;
    QString m_sql;
    QVariantMap m_params;
    bool m_hasRow = false;
};
