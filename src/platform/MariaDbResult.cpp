/*
 * Turns text statements on a MariaDbDriver connection into a QSqlResult. reset sends the statement
 * on the driver's handle, stores the complete result on the client side and caches each column's
 * QMetaType in m_types. The fetch methods move m_row and m_lengths over the stored rows, and data
 * converts the current row's cell text to the cached type on every read. clear frees the stored
 * result before each new statement, since m_row and m_lengths point into it. fieldOf and typeOf
 * also describe columns for MariaDbDriver::record.
 */
#include "platform/MariaDbResult.h"

#include "platform/MariaDbDriver.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>
#include <mysql.h>

namespace {
// The Qt types of the columns, as Qt's MySQL driver names them.
QMetaType typeOf(const MYSQL_FIELD& field)
{
    // Decimal types become Double, so their value depends on data()'s precision policy; YEAR is
    // Int whatever its sign flag.
    const bool isUnsigned = (field.flags & UNSIGNED_FLAG) != 0;
    switch (field.type) {
    case MYSQL_TYPE_TINY:
        return QMetaType(isUnsigned ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT:
        return QMetaType(isUnsigned ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return QMetaType(isUnsigned ? QMetaType::UInt : QMetaType::Int);
    case MYSQL_TYPE_YEAR:
        return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_LONGLONG:
        return QMetaType(isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON:
        // BLOB-family columns with the binary flag come back as bytes, the others as text.
        return QMetaType((field.flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    default:
        // Character types and any other unlisted type are read as text.
        return QMetaType(QMetaType::QString);
    }
}

QDateTime dateTimeFrom(QString text)
{
    // Empty text gives an invalid QDateTime.
    if (text.isEmpty())
        return {};
    // A TIMESTAMP may come as yyyyMMddhhmmss.
    if (text.size() == 14)
        text.insert(4, QLatin1Char('-')).insert(7, QLatin1Char('-')).insert(10, QLatin1Char('T')).insert(13, QLatin1Char(':')).insert(16, QLatin1Char(':'));
    // The inserts above count positions after the earlier inserts, so yyyyMMddhhmmss becomes
    // yyyy-MM-ddThh:mm:ss. The usual yyyy-MM-dd hh:mm:ss form has its space at index 10 replaced
    // by the 'T' that Qt::ISODate needs.
    if (text.size() > 10 && text.at(10).isSpace())
        text[10] = QLatin1Char('T');
    return QDateTime::fromString(text, Qt::ISODate);
}

}  // namespace

QSqlField MariaDbResult::fieldOf(const MYSQL_FIELD& field)
{
    // Length and precision come straight from the column's length and decimals; required means NOT
    // NULL, and auto value means AUTO_INCREMENT.
    QSqlField f(QString::fromUtf8(field.name), typeOf(field), QString::fromUtf8(field.table));
    f.setRequired((field.flags & NOT_NULL_FLAG) != 0);
    f.setLength(int(field.length));
    f.setPrecision(int(field.decimals));
    f.setAutoValue((field.flags & AUTO_INCREMENT_FLAG) != 0);
    return f;
}

MariaDbResult::MariaDbResult(const MariaDbDriver* driver) : QSqlResult(driver) {}

MariaDbResult::~MariaDbResult()
{
    clear();
}

const MariaDbDriver* MariaDbResult::mariaDb() const
{
    // The cast relies on the driver passed to the constructor, which is typed MariaDbDriver.
    return static_cast<const MariaDbDriver*>(driver());
}

void MariaDbResult::clear()
{
    // m_row and m_lengths point into the stored result, so they are cleared together with it.
    if (m_result)
        mysql_free_result(m_result);
    m_result = nullptr;
    m_row = nullptr;
    m_lengths = nullptr;
    m_types.clear();
    // -1 means no count until a statement has run.
    m_rowsAffected = -1;
    m_insertId = 0;
    setAt(QSql::BeforeFirstRow);
    setActive(false);
}

QVariant MariaDbResult::handle() const
{
    return QVariant::fromValue(m_result);
}

bool MariaDbResult::reset(const QString& query)
{
    const MariaDbDriver* connection = mariaDb();
    // A closed or failed connection makes the statement fail without setting an error.
    if (!connection || !connection->isOpen() || connection->isOpenError() || !connection->mysql())
        return false;
    // The previous result is dropped first, even when the new statement is then refused.
    clear();
    MYSQL* mysql = connection->mysql();
    const QByteArray text = query.toUtf8();
    // The check uses the UTF-8 bytes, the same bytes that are sent.
    if (const QSqlError oversize = connection->oversizeError(text.size()); oversize.isValid()) {
        setLastError(oversize);
        return false;
    }
    if (mysql_real_query(mysql, text.constData(), (unsigned long)text.size()) != 0) {
        setLastError(connection->lastServerError(QStringLiteral("Unable to execute query"), QSqlError::StatementError));
        return false;
    }
    // A null result is normal for a statement without columns. Only when the statement has columns
    // does it mean the rows could not be stored.
    m_result = mysql_store_result(mysql);
    const unsigned int columns = mysql_field_count(mysql);
    if (!m_result && columns > 0) {
        setLastError(connection->lastServerError(QStringLiteral("Unable to store result"), QSqlError::StatementError));
        return false;
    }
    setSelect(columns != 0);
    m_rowsAffected = qint64(mysql_affected_rows(mysql));
    m_insertId = mysql_insert_id(mysql);
    if (isSelect()) {
        // Types are cached once per statement, so data() need not reread field metadata for each
        // cell.
        m_types.resize(int(columns));
        for (unsigned int c = 0; c < columns; ++c)
            m_types[int(c)] = typeOf(*mysql_fetch_field_direct(m_result, c));
        setAt(QSql::BeforeFirstRow);
    }
    setActive(true);
    return true;
}

bool MariaDbResult::fetch(int row)
{
    if (!m_result || row < 0)
        return false;
    // A forward-only result can only step ahead, so asking for the current or an earlier row
    // fails. Example: at row 2 asking for 5, the loop steps to 4 and the last fetchNext reaches 5.
    if (isForwardOnly()) {
        if (at() >= row)
            return false;
        while (at() < row - 1 && fetchNext()) {
        }
        return fetchNext();
    }
    // Random access: the current row is kept without refetching; any other row is reached by
    // seeking in the stored rows.
    if (at() == row)
        return true;
    if (quint64(row) >= mysql_num_rows(m_result))
        return false;
    mysql_data_seek(m_result, quint64(row));
    m_row = mysql_fetch_row(m_result);
    if (!m_row)
        return false;
    // Lengths are needed because cells may hold zero bytes and cannot be read as C strings.
    m_lengths = mysql_fetch_lengths(m_result);
    setAt(row);
    return true;
}

bool MariaDbResult::fetchNext()
{
    if (!m_result)
        return false;
    // Fails once the stored rows are used up.
    m_row = mysql_fetch_row(m_result);
    if (!m_row)
        return false;
    m_lengths = mysql_fetch_lengths(m_result);
    setAt(at() + 1);
    return true;
}

bool MariaDbResult::fetchFirst()
{
    if (at() == 0)
        return true;
    // A forward-only result can reach row 0 only from before the first row.
    if (isForwardOnly())
        return at() == QSql::BeforeFirstRow ? fetchNext() : false;
    return fetch(0);
}

bool MariaDbResult::fetchLast()
{
    if (!m_result)
        return false;
    if (isForwardOnly()) {
        // Walks to the end of the rows; the result is true only when there was at least one row to
        // step onto.
        const bool moved = fetchNext();
        while (fetchNext()) {
        }
        return moved;
    }
    const quint64 rows = mysql_num_rows(m_result);
    // An empty result has no last row.
    if (rows == 0)
        return false;
    return fetch(int(rows - 1));
}

bool MariaDbResult::isNull(int column)
{
    // No current row or an out-of-range column counts as null.
    return !m_row || column < 0 || column >= m_types.size() || m_row[column] == nullptr;
}

QVariant MariaDbResult::data(int column)
{
    if (!isSelect() || !m_row || column < 0 || column >= m_types.size())
        return {};
    const QMetaType type = m_types.at(column);
    // A SQL NULL comes back as a null QVariant of the column's type, not an invalid one.
    if (!m_row[column])
        return QVariant(type);
    const char* cell = m_row[column];
    const int length = int(m_lengths[column]);
    if (type.id() == QMetaType::QByteArray)
        return QByteArray(cell, length);
    // All other types arrive as text and are parsed from it.
    QString text = QString::fromUtf8(cell, length);
    switch (type.id()) {
    case QMetaType::LongLong:
        return text.toLongLong();
    case QMetaType::ULongLong:
        return text.toULongLong();
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int:
        return text.toInt();
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return text.toUInt();
    case QMetaType::Double: {
        // Decimals follow the query's precision policy. The default high precision keeps the
        // server's text, so no digits are lost to a double.
        switch (numericalPrecisionPolicy()) {
        case QSql::LowPrecisionInt32:
            return QVariant(text.toDouble()).toInt();
        case QSql::LowPrecisionInt64:
            return QVariant(text.toDouble()).toLongLong();
        case QSql::LowPrecisionDouble:
            return text.toDouble();
        default:
            return text;
        }
    }
    case QMetaType::QDate:
        // An empty cell gives a null date or time.
        return text.isEmpty() ? QDate() : QDate::fromString(text, Qt::ISODate);
    case QMetaType::QTime:
        return text.isEmpty() ? QTime() : QTime::fromString(text, Qt::ISODate);
    case QMetaType::QDateTime:
        return dateTimeFrom(text);
    default:
        return text;
    }
}

int MariaDbResult::size()
{
    // -1 for statements without a result set.
    return isSelect() && m_result ? int(mysql_num_rows(m_result)) : -1;
}

int MariaDbResult::numRowsAffected()
{
    // The count is narrowed to int for Qt's interface.
    return int(m_rowsAffected);
}

QSqlRecord MariaDbResult::record() const
{
    QSqlRecord info;
    if (!isActive() || !isSelect() || !m_result)
        return info;
    const unsigned int columns = mysql_num_fields(m_result);
    for (unsigned int c = 0; c < columns; ++c)
        info.append(fieldOf(*mysql_fetch_field_direct(m_result, c)));
    return info;
}

QVariant MariaDbResult::lastInsertId() const
{
    // An id of 0 means the statement produced none, which is reported as an invalid QVariant.
    if (!isActive() || m_insertId == 0)
        return {};
    return QVariant(m_insertId);
}
