#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <stdexcept>

// Money, quantities, prices, rates and discounts: a fixed-point number with six
// decimals over a 64-bit integer. Sums are exact; products and quotients are
// formed exactly in 128 bits and rounded only where the caller says so, each
// time naming the rounding mode. Nothing here goes through double, except the
// entry of a DOUBLE database column (fromDouble) and the display helper.
//
//   Decimal p = Decimal::parse("95.00"), q = Decimal::parse("1.75");
//   Decimal total = p.mul(q, 2, Decimal::Commercial);      // 166.25
//   DecimalRatio(total) * Decimal::fromInt(19) / 100       // exact, then .round(2, Commercial)
//
// Any result outside the 64-bit range throws EDecimalOverflow.
class EDecimalOverflow : public std::overflow_error {
public:
    explicit EDecimalOverflow(const char* what) : std::overflow_error(what) {}
};

class Decimal {
public:
    // Commercial: half away from zero, as the ERP rounds; a remainder of at least
    // 0.499999999 of the last kept place already rounds away (the ERP's bias of
    // 0.500000001, applied to the exact value). HalfEven: banker's rounding.
    // Truncate: toward zero.
    enum Rounding { Commercial, HalfEven, Truncate };

    static constexpr int Places = 6;
    static constexpr std::int64_t Scale = 1000000;

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(std::int64_t raw) { Decimal d; d.m_raw = raw; return d; }
    static Decimal fromInt(std::int64_t value);
    // Decimal text with "." ("-12.5", "3", "1e-3"); more than six decimals are
    // rounded half-even. Throws std::invalid_argument on anything else.
    static Decimal parse(QStringView text);
    // A DOUBLE column's value: its shortest round-trip text, rounded half-even
    // to six decimals (so 100.05000000000001 is 100.05).
    static Decimal fromDouble(double value);
    // NULL and invalid give 0; numbers and decimal texts as above.
    static Decimal fromVariant(const QVariant& value);

    std::int64_t raw() const { return m_raw; }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }

    // Exact text without trailing zeros ("149.63", "-0.5", "0"), or with a
    // fixed number of decimals (rounded half-even when fewer than held).
    QString toString() const;
    QString toString(int decimals) const;
    // For widgets and charts only; never for money that is stored.
    double toDouble() const { return double(m_raw) / double(Scale); }
    // The exact decimal text as a bind value (DOUBLE and DECIMAL columns take it as is).
    QVariant toVariant() const { return toString(); }

    Decimal round(int places, Rounding mode) const;
    Decimal mul(const Decimal& other, int places, Rounding mode) const;
    Decimal div(const Decimal& other, int places, Rounding mode) const;

    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    // Multiplying by an integer is exact.
    Decimal operator*(std::int64_t factor) const;

    friend constexpr bool operator==(const Decimal&, const Decimal&) = default;
    friend constexpr std::strong_ordering operator<=>(const Decimal&, const Decimal&) = default;

private:
    std::int64_t m_raw = 0;
};

// An exact intermediate value num/den of a formula (products, quotients,
// differences), rounded once at the end. Both parts are 128-bit; a formula that
// leaves that range throws EDecimalOverflow.
class DecimalRatio {
public:
    DecimalRatio(const Decimal& value);  // NOLINT: a decimal is a ratio
    static DecimalRatio fromInt(std::int64_t value) { return DecimalRatio(Decimal::fromInt(value)); }

    DecimalRatio operator*(const DecimalRatio& other) const;
    DecimalRatio operator/(const DecimalRatio& other) const;
    DecimalRatio operator+(const DecimalRatio& other) const;
    DecimalRatio operator-(const DecimalRatio& other) const;
    DecimalRatio operator*(std::int64_t factor) const { return *this * fromInt(factor); }
    DecimalRatio operator/(std::int64_t divisor) const { return *this / fromInt(divisor); }

    Decimal round(int places, Decimal::Rounding mode) const;

private:
    DecimalRatio(__int128 num, __int128 den);
    __int128 m_num;
    __int128 m_den;  // always > 0
};

QDebug operator<<(QDebug debug, const Decimal& value);
