#include "print/engine/ReportValueFormat.h"
#include "print/engine/ReportLayout.h"

#include <QDateTime>
#include <cmath>

namespace {

QDateTime asDateTime(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    // Wall-clock text as the database gives it ("2026-03-01 10:00:00").
    QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt;
}

// A value as a decimal; values that are no number count as 0.
Decimal asDecimal(const QVariant& value)
{
    try {
        return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
                   ? Decimal::fromDouble(value.toDouble())
                   : Decimal::fromVariant(value);
    } catch (const std::exception&) {
        return Decimal();
    }
}

QString groupThousands(const QString& digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

}  // namespace

// Whole minutes of a column value: integers as they are, other numbers
// (DOUBLE, DECIMAL text) rounded; nothing for a value that is no finite number
// within the 64-bit range (1e30, NaN, inf, "abc").
std::optional<qint64> ReportValueFormat::minutesOf(const QVariant& value)
{
    bool ok = false;
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float) {
        const qint64 whole = value.toLongLong(&ok);
        if (ok)
            return whole;
    }
    const double number = value.toDouble(&ok);
    // 2^63 is exact as a double: anything strictly inside converts without overflow.
    constexpr double limit = 9223372036854775808.0;
    if (!ok || !std::isfinite(number) || number >= limit || number <= -limit)
        return std::nullopt;
    return qint64(std::llround(number));
}

QString ReportValueFormat::minutesText(qint64 minutes)
{
    const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    // Unsigned, so the smallest value has its magnitude too.
    const quint64 m = minutes < 0 ? quint64(0) - quint64(minutes) : quint64(minutes);
    return sign + QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString ReportValueFormat::decimal2Text(const Decimal& number)
{
    const QString text = number.round(2, Decimal::Commercial).toString(2);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString digits = negative ? text.mid(1) : text;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + groupThousands(digits.left(dot)) + QLatin1Char(',') +
           digits.mid(dot + 1);
}

QString ReportValueFormat::text(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull()) return {};
    if (format == ReportFormat::Minutes) {
        const std::optional<qint64> minutes = minutesOf(value);
        return minutes ? minutesText(*minutes) : QString::fromUtf8(InvalidMinutesText);
    }
    if (format == ReportFormat::Decimal2) return decimal2Text(asDecimal(value));
    if (format == ReportFormat::Date || format == ReportFormat::DateTime || format == ReportFormat::Time) {
        const QDateTime dt = asDateTime(value);
        if (!dt.isValid()) return value.toString();
        if (format == ReportFormat::Date) return dt.toString(QStringLiteral("dd.MM.yyyy"));
        if (format == ReportFormat::Time) return dt.toString(QStringLiteral("HH:mm"));
        return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QByteArray: return {};  // pictures and other binary columns print nothing as text
    default: return value.toString();
    }
}

void ReportTotal::add(const QVariant& value)
{
    ++m_count;
    if (value.isValid() && !value.isNull()) m_sum += asDecimal(value);
}
