/*
 * Turns named parameters in SQL text into either literals escaped by the driver or "?"
 * placeholders with bindable values. replaceEach is the single scanner: it copies quoted sections
 * and comments unchanged and hands each ":name" to a callback, which substitute, positional and
 * names fill in differently. literal and bindable give one value the same meaning in two forms, so
 * a statement behaves alike whether the driver gets text or bound values. Lookup tries the exact
 * key first, then a case-insensitive match, and throws when neither exists.
 */
#include "platform/SqlParameters.h"

#include "platform/EDatabaseError.h"
#include "platform/TJEXWallClock.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlField>
#include <QTime>
#include <cmath>
#include <functional>

namespace {
// Any letter or digit that QChar accepts, plus underscore, can be part of a parameter name.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}
}  // namespace

QString SqlParameters::replaceEach(const QString& sql, const std::function<QString(const QString&)>& replacement)
{
    QString out;
    out.reserve(sql.size() + 32);
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // Inside quotes a backslash skips the next character (not in backtick identifiers) and a
        // doubled quote stays inside, so 'it''s :x' is copied whole and its ":x" is left alone.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const int start = i++;
            while (i < n) {
                if (sql.at(i) == QLatin1Char('\\') && c != QLatin1Char('`')) {
                    i += 2;
                    continue;
                }
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {  // doubled quote
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // An unterminated quote runs to the end of the text; min(i, n) is needed because a
            // backslash in the last position moves i to n + 1.
            out += QStringView(sql).mid(start, std::min(i, n) - start);
            continue;
        }
        // A line comment is copied up to its newline; the newline itself is then copied by the
        // plain-character path.
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            // An unclosed block comment is copied to the end of the text.
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        // A colon starts a name only when a name character follows and no colon or name character
        // precedes it: "a::int" and "x:y" stay text, while "(:ID)" passes ID to the callback.
        if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))
            && (i == 0 || (sql.at(i - 1) != QLatin1Char(':') && !isNameChar(sql.at(i - 1))))) {
            int end = i + 1;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            out += replacement(sql.mid(i + 1, end - i - 1));
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString SqlParameters::literal(const QVariant& value, const QSqlDriver* driver)
{
    // Invalid and null values both become the unquoted keyword NULL.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // ULongLong takes its own case so values beyond the signed 64-bit range keep their digits.
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // NaN and infinities have no SQL literal and become NULL; other numbers use the C locale
        // with the shortest round-trip digits, so 0.1 is written "0.1" with a dot whatever the
        // user's locale.
        if (!std::isfinite(d))
            return QStringLiteral("NULL");
        return QLocale::c().toString(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        return quoted(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QTime:
        return quoted(value.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QDateTime:
        // The wall-clock fields as they are (also a local time the zone
        // skips); whole seconds: DATETIME columns would round a fraction up.
        return quoted(TJEXWallClock::toText(value.toDateTime()));
    default:
        break;
    }
    if (value.typeId() == QMetaType::QByteArray) {
        // Bytes travel as a hex literal: no escaping, no text conversion.
        const QByteArray bytes = value.toByteArray();
        // Empty bytes give ''; bytes 0x01 0xAB give X'01ab', since toHex writes lower-case digits.
        return bytes.isEmpty() ? QStringLiteral("''") : QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
    }
    // Anything else goes through its text, and the driver adds the quotes and escapes it as a
    // string field; only this path needs a driver.
    QSqlField field(QStringLiteral("p"), QMetaType(QMetaType::QString));
    field.setValue(value.toString());
    if (!driver)
        throw EDatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"), 2006);
    return driver->formatValue(field);
}

namespace {
// Names are case-insensitive as in the ERP's data access layer.
const QVariant& valueOf(const QVariantMap& params, const QString& name)
{
    // An exact key wins; otherwise the first case-insensitive match in map order is used.
    const auto it = params.constFind(name);
    if (it != params.cend())
        return it.value();
    for (auto p = params.cbegin(); p != params.cend(); ++p)
        if (p.key().compare(name, Qt::CaseInsensitive) == 0)
            return p.value();
    throw EDatabaseError(QStringLiteral("Parameter '%1' nicht gesetzt").arg(name));
}
}  // namespace

QString SqlParameters::substitute(const QString& sql, const QVariantMap& params, const QSqlDriver* driver)
{
    // Each occurrence is formatted separately, so a name used twice puts its literal in twice.
    return replaceEach(sql, [&](const QString& name) { return literal(valueOf(params, name), driver); });
}

QString SqlParameters::positional(const QString& sql, const QVariantMap& params, QVariantList& values)
{
    // Clearing first keeps the values exactly in step with the "?" marks of this statement.
    values.clear();
    return replaceEach(sql, [&](const QString& name) {
        values.append(bindable(valueOf(params, name)));
        return QStringLiteral("?");
    });
}

QVariant SqlParameters::bindable(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Booleans bind as 1 or 0, as literal writes them.
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Double:
    case QMetaType::Float:
        // Non-finite numbers bind as a null QVariant, matching literal's NULL.
        return std::isfinite(value.toDouble()) ? QVariant(value.toDouble()) : QVariant();
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: {
        // Passing no driver is enough here because date and time types return before literal
        // reaches the driver; stripping the first and last character removes the quotes.
        const QString text = literal(value, nullptr);  // quoted, as the literal would be
        return text.mid(1, text.size() - 2);
    }
    default: {
        // A null text is the empty text, as in a literal; the driver would bind NULL.
        const QString text = value.toString();
        return text.isNull() ? QStringLiteral("") : text;
    }
    }
}

QStringList SqlParameters::names(const QString& sql)
{
    QStringList found;
    // Duplicates are compared case-insensitively, so the first spelling is kept; the callback's
    // returned text is discarded.
    replaceEach(sql, [&](const QString& name) {
        if (!found.contains(name, Qt::CaseInsensitive))
            found.append(name);
        return QString();
    });
    return found;
}
