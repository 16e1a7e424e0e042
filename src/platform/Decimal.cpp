#include "platform/Decimal.h"

#include <QDebug>
#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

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

i128 negChecked(i128 v)
{
    i128 r;
    if (__builtin_sub_overflow(i128(0), v, &r))
        throw EDecimalOverflow("decimal value out of range");
    return r;
}

i128 absolute(i128 v) { return v < 0 ? negChecked(v) : v; }

// |v| without overflow, also for the smallest value.
u128 magnitude(i128 v) { return v < 0 ? u128(0) - u128(v) : u128(v); }

// The next decimal digit of the fraction r/den (r < den): floor(10r / den),
// leaving r as (10r) mod den. Added up in steps below den, so nothing overflows
// however close den comes to the 128-bit limit.
int nextDigit(u128& r, u128 den)
{
    int digit = 0;
    u128 sum = 0;
    for (int i = 0; i < 10; ++i) {
        if (sum >= den - r) {
            sum -= den - r;
            ++digit;
        } else {
            sum += r;
        }
    }
    r = sum;
    return digit;
}

// Whether the fraction r/den (r < den) of the last kept place rounds away from zero.
bool roundsAway(u128 r, u128 den, bool lastOdd, Decimal::Rounding mode)
{
    if (r == 0 || mode == Decimal::Truncate)
        return false;
    if (mode == Decimal::HalfEven)
        return r > den - r || (r == den - r && lastOdd);
    // r/den >= 0.499999999: the ERP's 0.500000001 bias on the exact value,
    // decided on the first nine digits of the fraction.
    std::int64_t nine = 0;
    for (int i = 0; i < 9; ++i)
        nine = nine * 10 + nextDigit(r, den);
    return nine >= 499999999;
}

// sign * magnitude as a raw value, or EDecimalOverflow.
std::int64_t toRaw(bool negative, u128 value)
{
    constexpr u128 maxPositive = u128(std::numeric_limits<std::int64_t>::max());
    if (value > maxPositive + (negative ? 1 : 0))
        throw EDecimalOverflow("decimal value out of range");
    return negative ? std::int64_t(u128(0) - value) : std::int64_t(value);
}

std::int64_t toRaw(i128 value) { return toRaw(value < 0, magnitude(value)); }

// A value rounded to `places` decimals, given as num/den (den > 0) in units of 1.
// Worked digit by digit on the magnitude, so any num/den the ratio type can
// hold rounds without an intermediate product leaving the range.
Decimal roundRatio(i128 num, i128 den, int places, Decimal::Rounding mode)
{
    if (places < 0 || places > Decimal::Places)
        throw std::invalid_argument("decimal places must be 0..6");
    const u128 d = magnitude(den);
    const u128 limit = u128(std::numeric_limits<std::int64_t>::max()) + 1;
    u128 whole = magnitude(num) / d;
    u128 r = magnitude(num) % d;
    if (whole > limit)
        throw EDecimalOverflow("decimal value out of range");
    for (int i = 0; i < places; ++i)
        whole = whole * 10 + u128(nextDigit(r, d));  // whole stays below 10^26 here
    if (roundsAway(r, d, whole % 2 != 0, mode))
        ++whole;
    for (int i = places; i < Decimal::Places; ++i) {
        whole *= 10;
        if (whole > limit * 10)
            throw EDecimalOverflow("decimal value out of range");
    }
    return Decimal::fromRaw(toRaw(num < 0, whole));
}

i128 gcd128(i128 a, i128 b)
{
    u128 x = magnitude(a);
    u128 y = magnitude(b);
    while (y != 0) {
        const u128 t = x % y;
        x = y;
        y = t;
    }
    // Only a power of two as large as 2^127 does not fit back; halving it keeps a common divisor.
    while (x > u128(std::numeric_limits<i128>::max()))
        x /= 2;
    return x == 0 ? 1 : i128(x);
}

// The exponent of a decimal text: sign and digits, held at a bound far beyond
// any value the type can take so that no count overflows.
std::optional<std::int64_t> parseExponent(QStringView text)
{
    constexpr std::int64_t bound = std::int64_t(1) << 40;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = std::min(value * 10 + (c - u'0'), bound);
    }
    return negative ? -value : value;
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
    // The digits without the point; value = digits * 10^exponent.
    QVarLengthArray<char16_t, 48> digits;  // on the stack for any usual text
    std::int64_t exponent = 0;
    bool inFraction = false;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        digits.append(c);
        if (inFraction)
            --exponent;
    }
    if (digits.isEmpty())
        throw std::invalid_argument("not a decimal number");
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        const std::optional<std::int64_t> written = parseExponent(s.mid(i + 1));
        if (!written)
            throw std::invalid_argument("not a decimal number");
        exponent += *written;
        i = s.size();
    }
    if (i != s.size())
        throw std::invalid_argument("not a decimal number");

    // Only the significant digits count: "0e100" is 0, and a "0.1" written
    // with forty zeros after it is 0.1.
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    qsizetype last = digits.size();
    while (last > first && digits[last - 1] == u'0') {
        --last;
        ++exponent;
    }
    if (first == last)
        return Decimal();
    const char16_t* significant = digits.constData() + first;
    const std::int64_t count = last - first;

    // raw = significant * 10^shift; the digits left of the raw unit are whole,
    // the rest is the part rounded half-even.
    const std::int64_t shift = exponent + Places;
    constexpr std::int64_t rawDigits = 19;  // the raw range holds at most 19 digits
    if (count + shift > rawDigits)
        throw EDecimalOverflow("decimal value out of range");
    const std::int64_t wholeCount = std::max<std::int64_t>(0, count + std::min<std::int64_t>(shift, 0));
    u128 whole = 0;
    for (std::int64_t k = 0; k < wholeCount; ++k)
        whole = whole * 10 + u128(significant[k] - u'0');
    for (std::int64_t k = 0; k < shift; ++k)
        whole *= 10;
    if (wholeCount < count) {
        // The dropped part is exactly half only when it is a single 5 (no trailing zeros are left).
        const std::int64_t dropped = count - wholeCount;
        const bool beyondFirst = -shift > count;  // zeros between the unit and the digits
        const char16_t lead = beyondFirst ? u'0' : significant[wholeCount];
        const bool exactHalf = !beyondFirst && dropped == 1 && lead == u'5';
        if (lead > u'5' || (lead == u'5' && (!exactHalf || whole % 2 != 0)))
            ++whole;
    }
    return fromRaw(toRaw(negative, whole));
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
        num = negChecked(num);
        den = negChecked(den);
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
    return *this + DecimalRatio(negChecked(other.m_num), other.m_den);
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
