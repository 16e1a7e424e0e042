#include "print/engine/ReportValueFormat.h"
#include "print/engine/ReportLayout.h"

#include <QDateTime>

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

// Splits decimal text into sign, whole digits and fraction digits; false when it is no number.
bool splitDecimal(QString text, bool& negative, QString& whole, QString& fraction)
{
    text = text.trimmed();
    negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+'))) text.remove(0, 1);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    whole = dot < 0 ? text : text.left(dot);
    fraction = dot < 0 ? QString() : text.mid(dot + 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    for (QChar c : whole + fraction)
        if (!c.isDigit()) return false;
    return true;
}

// The number as an integer scaled by 10^places, rounded half away from zero.
bool scaledDecimal(const QString& text, int places, qint64& result)
{
    bool negative;
    QString whole, fraction;
    if (!splitDecimal(text, negative, whole, fraction) || whole.size() > 14) return false;
    const bool roundUp = fraction.size() > places && fraction[places] >= QLatin1Char('5');
    fraction = fraction.left(places).leftJustified(places, QLatin1Char('0'));
    result = (whole + fraction).toLongLong() + (roundUp ? 1 : 0);
    if (negative) result = -result;
    return true;
}

QString numberText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'f', 6);
    return value.toString();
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

QString ReportValueFormat::minutesText(qint64 minutes)
{
    const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    const qint64 m = qAbs(minutes);
    return sign + QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString ReportValueFormat::decimal2Text(const QString& number)
{
    qint64 cents;
    if (!scaledDecimal(number, 2, cents)) return number;
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    cents = qAbs(cents);
    return sign + groupThousands(QString::number(cents / 100)) + QLatin1Char(',') +
           QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString ReportValueFormat::text(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull()) return {};
    if (format == ReportFormat::Minutes) return minutesText(value.toLongLong());
    if (format == ReportFormat::Decimal2) return decimal2Text(numberText(value));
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
    if (!value.isValid() || value.isNull()) return;
    qint64 scaled;
    if (scaledDecimal(numberText(value), 4, scaled)) {
        m_scaled += scaled;
        if (scaled % 10000 != 0) m_fraction = true;
    }
}

QString ReportTotal::sumText() const
{
    const QString sign = m_scaled < 0 ? QStringLiteral("-") : QString();
    const qint64 v = qAbs(m_scaled);
    if (!m_fraction) return sign + QString::number(v / 10000);
    return sign + QString::number(v / 10000) + QLatin1Char('.') +
           QStringLiteral("%1").arg(v % 10000, 4, 10, QLatin1Char('0'));
}
