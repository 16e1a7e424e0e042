#include "platform/Decimal.h"

#include <QDebug>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

using i128 = __int128;

constexpr int MaxPow10 = 38;

i128 pow10(int n)
{
    if (n < 0 || n > MaxPow10)
        throw EDecimalOverflow("decimal scale out of range");
    i128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

i128 mulChecked(i128 a, i128 b)
{
    i128 r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EDecimalOverflow("decimal product out of range");
    return r;
}

i128 addChecked(i128 a, i128 b)
{
    i128 r;
    if (__builtin_add_overflow(a, b, &r))
        throw EDecimalOverflow("decimal sum out of range");
    return r;
}

i128 absolute(i128 v) { return v < 0 ? -v : v; }

// num / den (den > 0) as a whole number, rounded by mode.
i128 roundedQuotient(i128 num, i128 den, Decimal::Rounding mode)
{
    const i128 q = num / den;
    const i128 r = absolute(num % den);
    if (r == 0 || mode == Decimal::Truncate)
        return q;
    bool away = false;
    if (mode == Decimal::Commercial) {
        // r/den >= 0.499999999: the ERP's 0.500000001 bias on the exact value.
        away = mulChecked(r, 1000000000) >= mulChecked(den, 499999999);
    } else {
        const i128 twice = mulChecked(r, 2);
        away = twice > den || (twice == den && (q % 2) != 0);
    }
    if (!away)
        return q;
    return num < 0 ? q - 1 : q + 1;
}

std::int64_t toRaw(i128 value)
{
    if (value > std::numeric_limits<std::int64_t>::max() || value < std::numeric_limits<std::int64_t>::min())
        throw EDecimalOverflow("decimal value out of range");
    return static_cast<std::int64_t>(value);
}

// A value rounded to `places` decimals, given as num/den in units of 1.
Decimal roundRatio(i128 num, i128 den, int places, Decimal::Rounding mode)
{
    if (places < 0 || places > Decimal::Places)
        throw std::invalid_argument("decimal places must be 0..6");
    const i128 atPlaces = roundedQuotient(mulChecked(num, pow10(places)), den, mode);
    return Decimal::fromRaw(toRaw(mulChecked(atPlaces, pow10(Decimal::Places - places))));
}

i128 gcd128(i128 a, i128 b)
{
    a = absolute(a);
    b = absolute(b);
    while (b != 0) {
        const i128 t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : a;
}

}  // namespace

Decimal Decimal::fromInt(std::int64_t value)
{
    return fromRaw(toRaw(mulChecked(value, Scale)));
}

Decimal Decimal::parse(QStringView text)
{
    const QStringView s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    i128 mantissa = 0;
    int fractionDigits = 0;
    int digits = 0;
    bool inFraction = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() > '9')
            break;
        mantissa = addChecked(mulChecked(mantissa, 10), c.unicode() - '0');
        ++digits;
        if (inFraction)
            ++fractionDigits;
    }
    int exponent = 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        bool ok = false;
        exponent = s.mid(i + 1).toInt(&ok);
        if (!ok)
            throw std::invalid_argument("not a decimal number");
        i = s.size();
    }
    if (digits == 0 || i != s.size())
        throw std::invalid_argument("not a decimal number");
    if (negative)
        mantissa = -mantissa;
    // value = mantissa * 10^(exponent - fractionDigits); raw = value * 10^6
    const int shift = Places + exponent - fractionDigits;
    if (shift >= 0)
        return fromRaw(toRaw(mulChecked(mantissa, pow10(shift))));
    if (-shift > MaxPow10)
        return Decimal();  // far below the last place
    return fromRaw(toRaw(roundedQuotient(mantissa, pow10(-shift), HalfEven)));
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("not a finite number");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return parse(QString::fromLatin1(buffer, result.ptr - buffer));
}

Decimal Decimal::fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return Decimal();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return fromInt(value.toLongLong());
    case QMetaType::Bool:
        return fromInt(value.toBool() ? 1 : 0);
    default:
        return parse(value.toString());
    }
}

QString Decimal::toString() const
{
    QString text = toString(Places);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString Decimal::toString(int decimals) const
{
    const int kept = std::min(std::max(decimals, 0), int(Places));
    const Decimal rounded = round(kept, HalfEven);
    const i128 raw = rounded.m_raw;
    const i128 magnitude = absolute(raw);
    const std::int64_t whole = static_cast<std::int64_t>(magnitude / Scale);
    const std::int64_t fraction = static_cast<std::int64_t>(magnitude % Scale);
    QString text = (raw < 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (decimals > 0) {
        QString digits = QStringLiteral("%1").arg(fraction, Places, 10, QLatin1Char('0')).left(kept);
        digits += QString(decimals - kept, QLatin1Char('0'));
        text += u'.' + digits;
    }
    return text;
}

Decimal Decimal::round(int places, Rounding mode) const
{
    return roundRatio(m_raw, Scale, places, mode);
}

Decimal Decimal::mul(const Decimal& other, int places, Rounding mode) const
{
    return roundRatio(mulChecked(m_raw, other.m_raw), i128(Scale) * Scale, places, mode);
}

Decimal Decimal::div(const Decimal& other, int places, Rounding mode) const
{
    if (other.m_raw == 0)
        throw std::domain_error("decimal division by zero");
    i128 num = m_raw;
    i128 den = other.m_raw;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return roundRatio(num, den, places, mode);
}

Decimal Decimal::operator-() const
{
    return fromRaw(toRaw(-i128(m_raw)));
}

Decimal Decimal::operator+(const Decimal& other) const
{
    return fromRaw(toRaw(i128(m_raw) + other.m_raw));
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return fromRaw(toRaw(i128(m_raw) - other.m_raw));
}

Decimal Decimal::operator*(std::int64_t factor) const
{
    return fromRaw(toRaw(mulChecked(m_raw, factor)));
}

DecimalRatio::DecimalRatio(const Decimal& value) : DecimalRatio(value.raw(), Decimal::Scale) {}

DecimalRatio::DecimalRatio(i128 num, i128 den)
{
    if (den == 0)
        throw std::domain_error("decimal division by zero");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const i128 g = gcd128(num, den);
    m_num = num / g;
    m_den = den / g;
}

DecimalRatio DecimalRatio::operator*(const DecimalRatio& other) const
{
    // Cross-reduce first so the products stay small.
    const i128 g1 = gcd128(m_num, other.m_den);
    const i128 g2 = gcd128(other.m_num, m_den);
    return DecimalRatio(mulChecked(m_num / g1, other.m_num / g2), mulChecked(m_den / g2, other.m_den / g1));
}

DecimalRatio DecimalRatio::operator/(const DecimalRatio& other) const
{
    return *this * DecimalRatio(other.m_den, other.m_num);
}

DecimalRatio DecimalRatio::operator+(const DecimalRatio& other) const
{
    const i128 g = gcd128(m_den, other.m_den);
    const i128 left = mulChecked(m_num, other.m_den / g);
    const i128 right = mulChecked(other.m_num, m_den / g);
    return DecimalRatio(addChecked(left, right), mulChecked(m_den / g, other.m_den));
}

DecimalRatio DecimalRatio::operator-(const DecimalRatio& other) const
{
    return *this + DecimalRatio(-other.m_num, other.m_den);
}

Decimal DecimalRatio::round(int places, Decimal::Rounding mode) const
{
    return roundRatio(m_num, m_den, places, mode);
}

QDebug operator<<(QDebug debug, const Decimal& value)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Decimal(" << value.toString() << ')';
    return debug;
}
