/*
 * Reads the column descriptions of one table from information_schema.COLUMNS and caches them in a
 * static hash, so each key is queried only once until forgetAll() empties the cache. The Column
 * helpers derive limits from the stored COLUMN_TYPE and CHARACTER_SET_NAME texts: integer ranges,
 * CHAR/VARCHAR lengths, TEXT byte sizes, which code points a character set takes and how many
 * bytes a text needs.
 */
#include "platform/TJEXTableInfo.h"

#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TextCharacters.h"
#include "platform/Windows1252.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {
QHash<QString, TJEXTableInfo>& cache()
{
    // References returned by of() point at entries of this hash; forgetAll() removes those
    // entries.
    static QHash<QString, TJEXTableInfo> tables;
    return tables;
}
}  // namespace

const TJEXTableInfo& TJEXTableInfo::of(const QSqlDatabase& db, const QString& table)
{
    // The table name is upper-cased, so "orders" and "ORDERS" share an entry, while a different
    // connection name reads the table again.
    const QString key = db.connectionName() + QLatin1Char('/') + db.hostName() + QLatin1Char(':')
                        + QString::number(db.port()) + QLatin1Char('/') + db.databaseName() + QLatin1Char('/')
                        + table.toUpper();
    auto it = cache().find(key);
    if (it != cache().end())
        return *it;

    TJEXTableInfo info;
    info.m_table = table;
    SqlQuery q(db);
    // DATABASE() limits the query to the connection's current database, and ORDINAL_POSITION keeps
    // the columns in table order.
    q.setSql(QStringLiteral(
        "SELECT COLUMN_NAME, COLUMN_DEFAULT, IS_NULLABLE, COLUMN_KEY, EXTRA, COLUMN_TYPE, CHARACTER_SET_NAME "
        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :T "
        "ORDER BY ORDINAL_POSITION"));
    q.bind(QStringLiteral("T"), table);
    q.exec();
    // An unknown table yields no rows, and that empty result is cached as well.
    while (!q.eof()) {
        Column c;
        c.name = q.asString(QStringLiteral("COLUMN_NAME"));
        c.defaultValue = parseDefault(q.value(QStringLiteral("COLUMN_DEFAULT")));
        c.nullable = q.asString(QStringLiteral("IS_NULLABLE")) == QLatin1String("YES");
        c.primaryKey = q.asString(QStringLiteral("COLUMN_KEY")) == QLatin1String("PRI");
        c.autoIncrement = q.asString(QStringLiteral("EXTRA")).contains(QLatin1String("auto_increment"), Qt::CaseInsensitive);
        c.columnType = q.asString(QStringLiteral("COLUMN_TYPE"));
        c.characterSet = q.asString(QStringLiteral("CHARACTER_SET_NAME")).toLower();
        if (c.characterSet == QLatin1String("utf8"))
            c.characterSet = QStringLiteral("utf8mb3");  // the name servers before 10.6 report
        // The upper-cased name maps to the position the column is about to take, so column() finds
        // it in any letter case.
        info.m_index.insert(c.name.toUpper(), int(info.m_columns.size()));
        info.m_columns << c;
        q.next();
    }
    return *cache().insert(key, info);
}

void TJEXTableInfo::forgetAll()
{
    cache().clear();
}

const TJEXTableInfo::Column* TJEXTableInfo::column(const QString& name) const
{
    const auto it = m_index.constFind(name.toUpper());
    return it == m_index.cend() ? nullptr : &m_columns.at(*it);
}

QStringList TJEXTableInfo::primaryKey() const
{
    QStringList keys;
    for (const Column& c : m_columns)
        if (c.primaryKey)
            keys << c.name;
    return keys;
}

QString TJEXTableInfo::autoIncrementColumn() const
{
    for (const Column& c : m_columns)
        if (c.autoIncrement)
            return c.name;
    return {};
}

QVariant TJEXTableInfo::parseDefault(const QVariant& columnDefault)
{
    // Both SQL NULL and the text NULL mean there is no constant default.
    if (columnDefault.isNull())
        return {};
    const QString text = columnDefault.toString();
    if (text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    // A quoted literal loses its outer quotes, and doubled quotes and doubled backslashes
    // collapse: "'it''s'" gives "it's".
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\''))) {
        QString body = text.mid(1, text.size() - 2);
        body.replace(QLatin1String("''"), QLatin1String("'"));
        body.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        return body;
    }
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?([eE][-+]?\\d+)?$"));
    // A number becomes a qlonglong when it fits, else a double: "42" gives 42, while "-1.5" and
    // "99999999999999999999" give doubles.
    if (number.match(text).hasMatch()) {
        bool ok = false;
        const qlonglong whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        return text.toDouble();
    }
    return {};  // an expression such as current_timestamp(): the server fills it in
}

bool TJEXTableInfo::Column::integerRange(qint64& minimum, qint64& maximum) const
{
    static const QRegularExpression kind(QStringLiteral("^(tinyint|smallint|mediumint|int|integer|bigint)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Only the start of the type is matched, so "int(11) unsigned" is an int, and "integer" falls
    // through to 32 bits.
    const QRegularExpressionMatch m = kind.match(columnType.trimmed());
    if (!m.hasMatch())
        return false;
    const QString name = m.captured(1).toLower();
    const int bits = name == QLatin1String("tinyint")     ? 8
                     : name == QLatin1String("smallint")  ? 16
                     : name == QLatin1String("mediumint") ? 24
                     : name == QLatin1String("bigint")    ? 64
                                                           : 32;
    const bool isUnsigned = columnType.contains(QLatin1String("unsigned"), Qt::CaseInsensitive);
    if (bits == 64) {
        minimum = isUnsigned ? 0 : std::numeric_limits<qint64>::min();
        maximum = std::numeric_limits<qint64>::max();  // an unsigned bigint's top half is out of reach anyway
        return true;
    }
    // E.g. for 24 bits: signed runs from -8388608 to 8388607, unsigned from 0 to 16777215.
    minimum = isUnsigned ? 0 : -(qint64(1) << (bits - 1));
    maximum = isUnsigned ? (qint64(1) << bits) - 1 : (qint64(1) << (bits - 1)) - 1;
    return true;
}

int TJEXTableInfo::Column::characterLength() const
{
    static const QRegularExpression kind(QStringLiteral("^(?:var)?char\\((\\d+)\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kind.match(columnType.trimmed());
    // Only a declared length is read: "varchar(100)" gives 100, while "char" without a length
    // gives -1.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

qint64 TJEXTableInfo::Column::clamped(qint64 value) const
{
    qint64 minimum = 0;
    qint64 maximum = 0;
    if (!integerRange(minimum, maximum))
        return value;
    return std::clamp(value, minimum, maximum);
}

qint64 TJEXTableInfo::Column::byteLength() const
{
    static const QRegularExpression kind(QStringLiteral("^(tiny|medium|long)?text\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kind.match(columnType.trimmed());
    if (!m.hasMatch())
        return -1;
    const QString size = m.captured(1).toLower();
    // Each limit is 2^n-1 bytes for n = 8, 16, 24 and 32; the last one exceeds int, hence the LL
    // literal.
    return size == QLatin1String("tiny")     ? 255
           : size == QLatin1String("medium") ? 16777215
           : size == QLatin1String("long")   ? 4294967295LL
                                             : 65535;
}

bool TJEXTableInfo::Column::holdsCharacter(char32_t codePoint) const
{
    if (characterSet == QLatin1String("latin1"))  // the server's latin1 is Windows-1252
        return codePoint <= 0xFFFF && Windows1252::byteFor(QChar(char16_t(codePoint))) >= 0;
    if (characterSet == QLatin1String("ascii"))
        return codePoint < 0x80;
    if (characterSet == QLatin1String("utf8mb3") || characterSet == QLatin1String("ucs2"))
        return codePoint <= 0xFFFF;  // three bytes: no emoji
    // Any other character set, utf8mb4 and utf32 among them, and the empty set of a non-text
    // column accept every code point.
    return true;
}

qint64 TJEXTableInfo::Column::encodedSize(const QString& text) const
{
    if (characterSet == QLatin1String("latin1") || characterSet == QLatin1String("ascii"))
        return TextCharacters::count(text);  // one byte a character
    // Counts UTF-16 units, so a surrogate pair takes four bytes.
    if (characterSet == QLatin1String("ucs2") || characterSet.startsWith(QLatin1String("utf16")))
        return qint64(text.size()) * 2;
    if (characterSet == QLatin1String("utf32"))
        return qint64(TextCharacters::count(text)) * 4;
    // Everything else, utf8mb3 and utf8mb4 included, is measured in UTF-8.
    return text.toUtf8().size();
}
