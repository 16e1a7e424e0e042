/*
 * Wraps QSqlQuery with stored SQL text and named parameters that are applied at exec(): SQLite
 * gets positional bindings, other drivers get literal substitution. exec() builds a new query and
 * moves to the first row of a SELECT, and m_hasRow then records whether a current row exists,
 * which next() and first() keep updated. Typed getters look fields up by name, throw when the
 * field is absent, and map NULL to zero or an empty value. execute() and scalar() each run one
 * statement on a fresh query.
 */
#include "platform/SqlQuery.h"

#include "platform/EDatabaseError.h"
#include "platform/SqlParameters.h"
#include "platform/SqlTrace.h"
#include "platform/TJEXWallClock.h"


SqlQuery::SqlQuery(const QSqlDatabase& db) : m_db(db), m_query(db)
{
}

void SqlQuery::setSql(const QString& sql)
{
    // Closing drops the previous result; bound parameters stay and apply to the new text.
    close();
    m_sql = sql;
}

void SqlQuery::bind(const QString& name, const QVariant& value)
{
    // A leading colon is dropped, so ":ID" and "ID" bind the same parameter.
    m_params.insert(name.startsWith(':') ? name.mid(1) : name, value);
}

void SqlQuery::close()
{
    m_query.finish();
    m_hasRow = false;
}

void SqlQuery::exec(const QString& sql, const QVariantMap& params)
{
    setSql(sql);
    m_params = params;
    exec();
}

void SqlQuery::exec()
{
    if (!m_db.isOpen())
        throw EDatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"), 2006);
    qCDebug(lcSql).noquote() << m_sql;
    m_query = QSqlQuery(m_db);
    bool ok = false;
    if (!m_params.isEmpty() && m_db.driverName() == QLatin1String("QSQLITE")) {
        // SQLite binds for real: a literal would end at a U+0000 in a text.
        QVariantList values;
        ok = m_query.prepare(SqlParameters::positional(m_sql, m_params, values));
        for (const QVariant& value : std::as_const(values))
            m_query.addBindValue(value);
        ok = ok && m_query.exec();
    } else {
        // Parameters go in as literals escaped by the connection's driver.
        ok = m_query.exec(m_params.isEmpty() ? m_sql : SqlParameters::substitute(m_sql, m_params, m_db.driver()));
    }
    if (!ok)
        throw EDatabaseError::fromSqlError(m_query.lastError());
    // Statements other than SELECT, and empty results, leave m_hasRow false.
    m_hasRow = m_query.isSelect() && m_query.first();
}

bool SqlQuery::next()
{
    m_hasRow = m_query.next();
    return m_hasRow;
}

bool SqlQuery::first()
{
    m_hasRow = m_query.first();
    return m_hasRow;
}

int SqlQuery::rowCount()
{
    // size() returns -1 when the driver cannot report a count; the rows are then walked and the
    // position restored, or the query ends on the first row if it stood before it.
    const int size = m_query.size();
    if (size >= 0)
        return size;
    int count = 0;
    const int at = m_query.at();
    if (m_query.first()) {
        do
            ++count;
        while (m_query.next());
    }
    if (at >= 0)
        m_query.seek(at);
    else
        m_hasRow = m_query.first();
    return count;
}

qint64 SqlQuery::lastInsertId() const
{
    return m_query.lastInsertId().toLongLong();
}

int SqlQuery::fieldIndex(const QString& name) const
{
    const int index = m_query.record().indexOf(name);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
    return index;
}

QVariant SqlQuery::value(const QString& name) const
{
    return m_query.value(fieldIndex(name));
}

bool SqlQuery::isNull(const QString& name) const
{
    return m_query.isNull(fieldIndex(name));
}

QString SqlQuery::asString(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

int SqlQuery::asInt(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? 0 : v.toInt();
}

qint64 SqlQuery::asInt64(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? 0 : v.toLongLong();
}

double SqlQuery::asDouble(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool SqlQuery::asBool(const QString& name) const
{
    const QVariant v = value(name);
    // NULL is false; any non-zero number is true.
    return !v.isNull() && v.toLongLong() != 0;
}

QDateTime SqlQuery::asDateTime(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QDateTime() : TJEXWallClock::fromFields(v.toDateTime());
}

QByteArray SqlQuery::asBytes(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QByteArray() : v.toByteArray();
}

int SqlQuery::execute(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    SqlQuery query(db);
    query.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bind(it.key(), it.value());
    query.exec();
    return query.rowsAffected();
}

QVariant SqlQuery::scalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    SqlQuery query(db);
    query.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bind(it.key(), it.value());
    query.exec();
    return query.eof() ? QVariant() : query.value(0);
}
