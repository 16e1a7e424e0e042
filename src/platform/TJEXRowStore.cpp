/*
 * Runs a statement over the native MariaDB handle, streams the result and copies each row's bytes
 * once into large memory blocks. For each row it keeps a start pointer; for each cell it keeps a
 * cumulative end offset and a null flag. Values are parsed from these bytes only when asked for,
 * using the field kind derived from the server's column metadata. load clears the previous rows
 * first, and a failure while rows are streaming clears everything and throws.
 */
#include "platform/TJEXRowStore.h"

#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/MariaDbDriver.h"
#include "platform/TJEXWallClock.h"

#include <QSqlDriver>
#include <charconv>
#include <cstring>
#include <mysql.h>

namespace {
// Blocks are 1 MiB; a larger row gets a block of exactly its own size.
constexpr size_t kBlockBytes = 1 << 20;

MYSQL* nativeHandle(const QSqlDatabase& db)
{
    // A closed connection gives null, and then load returns false before clearing, so the previous
    // rows stay.
    return db.isOpen() ? DbConnection::nativeMySql(db) : nullptr;
}

EDatabaseError serverError(MYSQL* mysql)
{
    return EDatabaseError(QString::fromUtf8(mysql_error(mysql)), int(mysql_errno(mysql)),
                          QString::fromLatin1(mysql_sqlstate(mysql)));
}

// The kinds Qt's driver gives the same columns (see the data set's field kinds).
TJEXFieldKind kindOf(const MYSQL_FIELD& f)
{
    // Character set number 63 is the server's binary set, so text-typed columns carrying it become
    // Blob.
    const bool binary = f.charsetnr == 63;
    switch (f.type) {
    case MYSQL_TYPE_TINY:
        // A TINYINT of display length 1 is read as a Boolean.
        return f.length == 1 ? TJEXFieldKind::Boolean : TJEXFieldKind::Integer;
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return TJEXFieldKind::Integer;
    case MYSQL_TYPE_LONG:
        // Unsigned INT values can exceed the range of int, so they become LargeInt.
        return (f.flags & UNSIGNED_FLAG) ? TJEXFieldKind::LargeInt : TJEXFieldKind::Integer;
    case MYSQL_TYPE_LONGLONG:
        return TJEXFieldKind::LargeInt;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return TJEXFieldKind::Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return TJEXFieldKind::Date;
    case MYSQL_TYPE_TIME:
        return TJEXFieldKind::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return TJEXFieldKind::DateTime;
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY:
        return TJEXFieldKind::Blob;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
        return binary ? TJEXFieldKind::Blob : TJEXFieldKind::String;
    default:
        return TJEXFieldKind::String;
    }
}

// The whole text must be consumed: "12a" and an empty text both fail.
template <typename T>
bool parseNumber(QByteArrayView text, T& out)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// "HH:MM:SS[.ffffff]" from position `at`.
QTime parseTime(QByteArrayView t, qsizetype at)
{
    int h = 0, m = 0, s = 0;
    // Example: "13:05:09" gives 13, 5 and 9; shorter text or missing colons give an invalid QTime.
    if (t.size() < at + 8 || t[at + 2] != ':' || t[at + 5] != ':' || !parseNumber(t.sliced(at, 2), h)
        || !parseNumber(t.sliced(at + 3, 2), m) || !parseNumber(t.sliced(at + 6, 2), s))
        return {};
    int ms = 0;
    // At least one digit must follow the dot. The first three digits are scaled to milliseconds:
    // ".5" gives 500, and ".123456" gives 123.
    if (t.size() > at + 9 && t[at + 8] == '.') {
        QByteArrayView fraction = t.sliced(at + 9);
        int digits = 0;
        for (char c : fraction.first(std::min<qsizetype>(fraction.size(), 3))) {
            ms = ms * 10 + (c - '0');
            ++digits;
        }
        for (; digits < 3; ++digits)
            ms *= 10;
    }
    return QTime(h, m, s, ms);
}

QDate parseDate(QByteArrayView t)
{
    int y = 0, mo = 0, d = 0;
    // Expects YYYY-MM-DD at the start; any time part after position 10 is ignored here.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-' || !parseNumber(t.first(4), y) || !parseNumber(t.sliced(5, 2), mo)
        || !parseNumber(t.sliced(8, 2), d))
        return {};
    return QDate(y, mo, d);  // invalid for the server's zero date
}
}  // namespace

TJEXRowStore::TJEXRowStore() = default;
TJEXRowStore::~TJEXRowStore() = default;

void TJEXRowStore::clear()
{
    m_columns.clear();
    m_blocks.clear();
    m_blockUsed = m_blockSize = 0;
    m_rowStarts.clear();
    m_cellEnds.clear();
    m_nulls.clear();
}

char* TJEXRowStore::reserve(size_t bytes)
{
    // A new block is opened when none exists or the row doesn't fit, and the rest of the old block
    // is left unused. Existing blocks never move, so earlier row pointers stay valid.
    if (m_blocks.empty() || m_blockUsed + bytes > m_blockSize) {
        m_blockSize = std::max(kBlockBytes, bytes);
        // The bytes are left uninitialised; only the bytes memcpy fills are ever read.
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_blockSize));
        m_blockUsed = 0;
    }
    char* at = m_blocks.back().get() + m_blockUsed;
    m_blockUsed += bytes;
    return at;
}

void TJEXRowStore::appendRow(char** cells, const unsigned long* lengths)
{
    const int n = columnCount();
    size_t bytes = 0;
    for (int c = 0; c < n; ++c)
        bytes += lengths[c];
    char* start = reserve(bytes);
    m_rowStarts.push_back(start);
    // Offsets are cumulative within the row, and a NULL cell adds nothing. Example: cells "ab",
    // NULL, "xyz" give ends 2, 2, 5.
    quint32 end = 0;
    for (int c = 0; c < n; ++c) {
        if (cells[c]) {
            std::memcpy(start + end, cells[c], lengths[c]);
            end += quint32(lengths[c]);
        }
        m_cellEnds.push_back(end);
        m_nulls.push_back(cells[c] == nullptr);
    }
}

bool TJEXRowStore::load(const QSqlDatabase& db, const QString& statement)
{
    MYSQL* mysql = nativeHandle(db);
    if (!mysql)
        return false;
    // Placed after the handle check, so a closed connection keeps the old contents.
    clear();
    const QByteArray sql = statement.toUtf8();
    if (const auto* driver = qobject_cast<const MariaDbDriver*>(db.driver())) {
        // A statement the driver considers too large is refused before anything is sent.
        if (const QSqlError oversize = driver->oversizeError(sql.size()); oversize.isValid())
            throw EDatabaseError::fromSqlError(oversize);
    }
    if (mysql_real_query(mysql, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        throw serverError(mysql);
    // Streamed: the rows are copied once, into this store, as they arrive.
    MYSQL_RES* result = mysql_use_result(mysql);
    if (!result) {
        // No result with a field count of zero means a statement without a result set, such as an
        // UPDATE; a non-zero count means the query failed.
        if (mysql_field_count(mysql) != 0)
            throw serverError(mysql);
        return true;  // a statement without a result
    }
    const unsigned int fieldCount = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (unsigned int i = 0; i < fieldCount; ++i)
        m_columns.append({QString::fromUtf8(fields[i].name, int(fields[i].name_length)), kindOf(fields[i])});
    // mysql_fetch_row returns null both at the end and on an error, which is why the error number
    // is checked afterwards.
    while (MYSQL_ROW row = mysql_fetch_row(result))
        appendRow(row, mysql_fetch_lengths(result));
    const unsigned int error = mysql_errno(mysql);
    if (error != 0) {
        // The error is read before freeing; the rows already stored are then discarded, so a
        // failed load never leaves a partial table.
        EDatabaseError failure = serverError(mysql);
        mysql_free_result(result);
        clear();
        throw failure;
    }
    mysql_free_result(result);
    return true;
}

QByteArrayView TJEXRowStore::text(int row, int column) const
{
    const size_t cell = cellIndex(row, column);
    // A cell begins where the previous one ends, and the first begins at 0. In the example above,
    // column 2 spans bytes 2 to 5, that is "xyz".
    const quint32 begin = column == 0 ? 0 : m_cellEnds[cell - 1];
    return QByteArrayView(m_rowStarts[size_t(row)] + begin, qsizetype(m_cellEnds[cell] - begin));
}

QVariant TJEXRowStore::value(int row, int column, TJEXFieldKind kind) const
{
    // The null flag decides NULL, so a stored empty string comes back as an empty value, not as
    // NULL.
    if (isNull(row, column))
        return {};
    return fromText(text(row, column), kind);
}

QVariant TJEXRowStore::fromText(QByteArrayView text, TJEXFieldKind kind)
{
    switch (kind) {
    case TJEXFieldKind::String:
        return QString::fromUtf8(text);
    case TJEXFieldKind::Integer: {
        int v = 0;
        // Text that doesn't parse gives a null QVariant instead of 0.
        return parseNumber(text, v) ? QVariant(v) : QVariant();
    }
    case TJEXFieldKind::LargeInt: {
        qint64 v = 0;
        return parseNumber(text, v) ? QVariant(v) : QVariant();
    }
    case TJEXFieldKind::Float: {
        double v = 0;
        return parseNumber(text, v) ? QVariant(v) : QVariant();
    }
    case TJEXFieldKind::Boolean: {
        qint64 v = 0;
        if (parseNumber(text, v))
            return v != 0;
        // Non-numeric text is true only when it reads "true" in any letter case.
        return text.compare("true", Qt::CaseInsensitive) == 0;
    }
    case TJEXFieldKind::DateTime: {
        // A date without a time part is read at midnight; the time starts after the separator at
        // position 10. The server's zero date gives NULL.
        const QDateTime dt = TJEXWallClock::fromFields(parseDate(text), text.size() > 10 ? parseTime(text, 11) : QTime(0, 0));
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TJEXFieldKind::Date: {
        const QDate d = parseDate(text);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TJEXFieldKind::Time: {
        const QTime t = parseTime(text, 0);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case TJEXFieldKind::Blob:
        // Copied out, because the view points into this store's blocks.
        return text.toByteArray();
    }
    return {};
}
