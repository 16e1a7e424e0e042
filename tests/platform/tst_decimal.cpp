/*
 * Checks the six-place fixed-point Decimal and its exact-fraction companion DecimalRatio through
 * Qt Test. Data-driven rows pass an operation name, two operand strings, a place count and a
 * rounding mode to a local helper. The helper parses the operands, runs the operation, and turns
 * each exception type into a word, so the expected column compares results and failures the same
 * way. Separate slots check conversion from doubles, and check that DecimalRatio chains keep the
 * exact value until a single round call, including at the raw 64-bit limits.
 */
#include "platform/Decimal.h"

#include <QtTest>
#include <limits>

// One table for the fixed-point type: parsing, text, the three rounding modes
// on products and quotients, negative values, overflow, and the ERP's
// commercial rounding examples written as decimals.
class TstDecimal : public QObject {
    Q_OBJECT
private slots:
    void cases_data();
    void cases();
    void doubleColumnsEnterByShortestText_data();
    void doubleColumnsEnterByShortestText();
    void ratioRoundsOnceAtTheEnd();
    void ratiosNearTheLimitsRound();
};

namespace {

// Parses a before looking at op, so a bad first operand gives "invalid" for every operation. An
// unknown op returns "?op", so a misspelt row fails its comparison instead of passing.
QString run(const QString& op, const QString& a, const QString& b, int places, Decimal::Rounding mode)
{
    try {
        const Decimal x = Decimal::parse(a);
        if (op == QLatin1String("parse"))
            return x.toString();
        if (op == QLatin1String("fixed"))
            return x.toString(places);
        if (op == QLatin1String("round"))
            return x.round(places, mode).toString();
        // b is parsed only after the unary operations have returned, so their empty b never
        // reaches parse, which would reject it as the "parse empty" row shows.
        const Decimal y = Decimal::parse(b);
        if (op == QLatin1String("add"))
            return (x + y).toString();
        if (op == QLatin1String("sub"))
            return (x - y).toString();
        // Only mul, div and round use places and mode; add and sub ignore them, and their rows
        // pass 0.
        if (op == QLatin1String("mul"))
            return x.mul(y, places, mode).toString();
        if (op == QLatin1String("div"))
            return x.div(y, places, mode).toString();
        return QStringLiteral("?op");
    } catch (const EDecimalOverflow&) {
        return QStringLiteral("overflow");
    } catch (const std::invalid_argument&) {
        return QStringLiteral("invalid");
    } catch (const std::domain_error&) {
        return QStringLiteral("div0");
    }
}

}  // namespace

void TstDecimal::cases_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("places");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    // The mode column holds plain ints; cases casts each back with Decimal::Rounding(mode).
    const int C = Decimal::Commercial, E = Decimal::HalfEven, T = Decimal::Truncate;

    QTest::newRow("parse plain") << "parse" << "149.630" << "" << 0 << C << "149.63";
    QTest::newRow("parse negative") << "parse" << "-0.50" << "" << 0 << C << "-0.5";
    QTest::newRow("parse integer") << "parse" << "+3" << "" << 0 << C << "3";
    QTest::newRow("parse exponent") << "parse" << "1.5e-3" << "" << 0 << C << "0.0015";
    // parse takes no mode and rounds the seventh place half-even: 0.0000005 goes down to 0 and
    // 0.0000015 goes up to 0.000002.
    QTest::newRow("parse 7th place half-even down") << "parse" << "0.0000005" << "" << 0 << C << "0";
    QTest::newRow("parse 7th place half-even up") << "parse" << "0.0000015" << "" << 0 << C << "0.000002";
    QTest::newRow("parse garbage") << "parse" << "12,5" << "" << 0 << C << "invalid";
    QTest::newRow("parse empty") << "parse" << "" << "" << 0 << C << "invalid";
    // The integer part may reach 9223372036854, so 9300000000000 is out of range.
    QTest::newRow("parse too large") << "parse" << "9300000000000" << "" << 0 << C << "overflow";
    // Exponents at the ends of the integer range, many digits, zeros.
    QTest::newRow("parse 1e2147483647") << "parse" << "1e2147483647" << "" << 0 << C << "overflow";
    QTest::newRow("parse 1e2147483642") << "parse" << "1e2147483642" << "" << 0 << C << "overflow";
    QTest::newRow("parse 12.5e2147483647") << "parse" << "12.5e2147483647" << "" << 0 << C << "overflow";
    QTest::newRow("parse 1e99999999999999999999") << "parse" << "1e99999999999999999999" << "" << 0 << C << "overflow";
    // A negative value that rounds to nothing prints as "0", not "-0".
    QTest::newRow("parse 0.000001e-2147483648") << "parse" << "0.000001e-2147483648" << "" << 0 << C << "0";
    QTest::newRow("parse -5e-2147483648") << "parse" << "-5e-2147483648" << "" << 0 << C << "0";
    // Zero with any exponent, even one past the int range, is 0 and not an overflow.
    QTest::newRow("parse 0e100") << "parse" << "0e100" << "" << 0 << C << "0";
    QTest::newRow("parse 0e99999999999999999999") << "parse" << "0e99999999999999999999" << "" << 0 << C << "0";
    QTest::newRow("parse 0.1 in 43 digits") << "parse" << "0.100000000000000000000000000000000000000000" << ""
                                            << 0 << C << "0.1";
    // Only whether the digits past the sixth place are below, at or above half decides the result,
    // however many digits follow.
    QTest::newRow("parse 44 digits below half") << "parse" << "0.1234564999999999999999999999999999999999999" << ""
                                                << 0 << C << "0.123456";
    QTest::newRow("parse 44 digits above half") << "parse" << "0.1234565000000000000000000000000000000000001" << ""
                                                << 0 << C << "0.123457";
    // Exact ties go to the even last digit: 0.123456|5 keeps 6, while 0.123457|5 rounds up to 8.
    QTest::newRow("parse half-even to even down") << "parse" << "0.1234565" << "" << 0 << C << "0.123456";
    QTest::newRow("parse half-even to even up") << "parse" << "0.1234575" << "" << 0 << C << "0.123458";
    QTest::newRow("parse half of the last place") << "parse" << "5e-7" << "" << 0 << C << "0";
    QTest::newRow("parse 1.5e-6") << "parse" << "1.5e-6" << "" << 0 << C << "0.000002";
    QTest::newRow("parse 1000 zeros then 1") << "parse" << QStringLiteral("0.") + QString(1000, u'0') + u'1'
                                             << "" << 0 << C << "0";
    QTest::newRow("parse 30 leading zeros") << "parse" << QString(30, u'0') + QStringLiteral("42.5") << "" << 0 << C
                                            << "42.5";
    // These are the int64 limits read with six decimal places, the same values fromRaw builds in
    // the last test.
    QTest::newRow("parse largest") << "parse" << "9223372036854.775807" << "" << 0 << C << "9223372036854.775807";
    QTest::newRow("parse smallest") << "parse" << "-9223372036854.775808" << "" << 0 << C << "-9223372036854.775808";
    QTest::newRow("parse past largest") << "parse" << "9223372036854.775808" << "" << 0 << C << "overflow";
    // The tie rounds the odd 7 up to 8, giving ...775808, which is one raw unit past the largest
    // value.
    QTest::newRow("parse rounds past largest") << "parse" << "9223372036854.7758075" << "" << 0 << C << "overflow";
    QTest::newRow("parse 1e12") << "parse" << "1e12" << "" << 0 << C << "1000000000000";
    QTest::newRow("parse 1e13") << "parse" << "1e13" << "" << 0 << C << "overflow";
    QTest::newRow("parse 1e+3") << "parse" << "1E+3" << "" << 0 << C << "1000";
    QTest::newRow("parse 1e") << "parse" << "1e" << "" << 0 << C << "invalid";
    QTest::newRow("parse 1e+") << "parse" << "1e+" << "" << 0 << C << "invalid";
    QTest::newRow("parse e5") << "parse" << "e5" << "" << 0 << C << "invalid";
    QTest::newRow("parse 1.2.3") << "parse" << "1.2.3" << "" << 0 << C << "invalid";
    QTest::newRow("parse 1e5x") << "parse" << "1e5x" << "" << 0 << C << "invalid";
    // The int64 range is one unit longer on the negative side, so the smallest value has no
    // positive counterpart.
    QTest::newRow("negate smallest") << "sub" << "0" << "-9223372036854.775808" << 0 << C << "overflow";
    QTest::newRow("round smallest") << "round" << "-9223372036854.775808" << "" << 6 << C << "-9223372036854.775808";
    // Rounding .775807 up to a whole number gives 9223372036855, which is out of range.
    QTest::newRow("round largest to whole") << "round" << "9223372036854.775807" << "" << 0 << C << "overflow";
    // toString() without places drops trailing zeros, as 149.630 printing as 149.63 shows; with
    // places it pads.
    QTest::newRow("fixed pads") << "fixed" << "2.5" << "" << 2 << C << "2.50";
    QTest::newRow("fixed negative") << "fixed" << "-0.05" << "" << 2 << C << "-0.05";

    // The ERP's commercial rounding (half away from zero), as decimals.
    QTest::newRow("2.5 -> 3") << "round" << "2.5" << "" << 0 << C << "3";
    QTest::newRow("-2.5 -> -3") << "round" << "-2.5" << "" << 0 << C << "-3";
    QTest::newRow("2.499999 -> 2") << "round" << "2.499999" << "" << 0 << C << "2";
    QTest::newRow("-0.2 -> 0") << "round" << "-0.2" << "" << 0 << C << "0";
    // As a decimal, 1.005 is an exact tie and rounds away to 1.01. As a double it lies just below
    // 1.005.
    QTest::newRow("1.005 -> 1.01") << "round" << "1.005" << "" << 2 << C << "1.01";
    QTest::newRow("-1.005 -> -1.01") << "round" << "-1.005" << "" << 2 << C << "-1.01";
    QTest::newRow("0.125 -> 0.13") << "round" << "0.125" << "" << 2 << C << "0.13";
    // Half-even keeps the even digit: 0.125 becomes 0.12, but 0.135 becomes 0.14.
    QTest::newRow("half-even 0.125") << "round" << "0.125" << "" << 2 << E << "0.12";
    QTest::newRow("half-even 0.135") << "round" << "0.135" << "" << 2 << E << "0.14";
    // Truncate cuts toward zero, giving -1.99 and not -2.00.
    QTest::newRow("truncate -1.999") << "round" << "-1.999" << "" << 2 << T << "-1.99";

    QTest::newRow("add exact") << "add" << "0.1" << "0.2" << 0 << C << "0.3";
    QTest::newRow("sub to negative") << "sub" << "100.05" << "100.06" << 0 << C << "-0.01";
    QTest::newRow("add overflow") << "add" << "9000000000000" << "9000000000000" << 0 << C << "overflow";

    QTest::newRow("mul money") << "mul" << "95" << "1.75" << 2 << C << "166.25";
    // The product is exactly 0.0105. Commercial gives 0.011; half-even keeps the even 0, giving
    // 0.010, printed "0.01".
    QTest::newRow("mul commercial") << "mul" << "0.105" << "0.1" << 3 << C << "0.011";
    QTest::newRow("mul half-even") << "mul" << "0.105" << "0.1" << 3 << E << "0.01";
    QTest::newRow("mul truncate") << "mul" << "0.109" << "0.1" << 3 << T << "0.01";
    QTest::newRow("mul negative commercial") << "mul" << "-0.105" << "0.1" << 3 << C << "-0.011";
    // 0.000001 * 0.5 = 0.0000005 needs a seventh place. Commercial rounding turns it into 0.000001
    // only because the unrounded product is kept.
    QTest::newRow("mul keeps 12 places inside") << "mul" << "0.000001" << "0.5" << 6 << C << "0.000001";
    // 8.1e19 is far past the largest value.
    QTest::newRow("mul overflow") << "mul" << "9000000000" << "9000000000" << 2 << C << "overflow";

    QTest::newRow("div 10 min to hours") << "div" << "10" << "60" << 2 << C << "0.17";
    // 62.13 / 1.75 = 35.502857..., rounded to 35.50 and printed "35.5".
    QTest::newRow("div 62.13 / 1.75") << "div" << "62.13" << "1.75" << 2 << C << "35.5";
    QTest::newRow("div negative") << "div" << "-1" << "3" << 2 << C << "-0.33";
    // 1 / -8 = -0.125 is a tie; half-even keeps the even 2, giving -0.12.
    QTest::newRow("div by negative") << "div" << "1" << "-8" << 2 << E << "-0.12";
    QTest::newRow("div truncate") << "div" << "2" << "3" << 2 << T << "0.66";
    // Division by zero throws std::domain_error, which run reports as "div0".
    QTest::newRow("div zero") << "div" << "1" << "0" << 2 << C << "div0";
    // A remainder of 0.4999999995 of the last place rounds away (the bias).
    QTest::newRow("div inside the bias") << "div" << "999.999999" << "2000" << 0 << C << "1";
    // The same quotient, 0.4999999995, rounds to 0 under half-even.
    QTest::newRow("div inside the bias, half-even") << "div" << "999.999999" << "2000" << 0 << E << "0";
    // 999.999997 / 2000 = 0.4999999985 lies below the bias, so commercial rounding gives 0 as
    // well.
    QTest::newRow("div below the bias") << "div" << "999.999997" << "2000" << 0 << C << "0";
}

void TstDecimal::cases()
{
    QFETCH(QString, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, places);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(run(op, a, b, places, Decimal::Rounding(mode)), expected);
}

void TstDecimal::doubleColumnsEnterByShortestText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Each double is compared after conversion as text. The double 0.1+0.2 is 0.30000000000000004,
    // which rounds at the seventh place to 0.3.
    QTest::newRow("sum noise") << (100.0 + 0.05) << "100.05";
    QTest::newRow("0.1+0.2") << (0.1 + 0.2) << "0.3";
    QTest::newRow("1.005") << 1.005 << "1.005";
    QTest::newRow("negative") << -149.63 << "-149.63";
    // 1e-12 is far below half of the last place, so it becomes 0.
    QTest::newRow("tiny") << 1e-12 << "0";
    // 2.4999999 has seven places, and its seventh digit 9 rounds up to 2.500000.
    QTest::newRow("seventh place") << 2.4999999 << "2.5";
}

void TstDecimal::doubleColumnsEnterByShortestText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Decimal::fromDouble(value).toString(), expected);
    QCOMPARE(Decimal::fromVariant(QVariant(value)).toString(), expected);
    // An empty QVariant yields a default Decimal. The last test compares a quotient that rounds to
    // zero equal to Decimal().
    QCOMPARE(Decimal::fromVariant(QVariant()), Decimal());
}

void TstDecimal::ratioRoundsOnceAtTheEnd()
{
    // Gross VAT of 178.05 at 19 %: 178.05 / 119 * 19 = 28.4281..., to cents 28.43.
    const Decimal gross = Decimal::parse(u"178.05");
    // Rounding early would change the answer: 178.05 / 119 = 1.4962... becomes 1.50 at cents, and
    // 1.50 * 19 = 28.50 instead of 28.43.
    QCOMPARE((DecimalRatio(gross) / Decimal::fromInt(119) * 19).round(2, Decimal::Commercial).toString(),
             QStringLiteral("28.43"));
    // 166.25 - 166.25 * 10 / 100 = 149.625 exactly: commercial 149.63, half-even 149.62.
    const DecimalRatio total(Decimal::parse(u"166.25"));
    // total * 10 / 100 is 16.625, so net is exactly 149.625, a true tie at cents.
    const DecimalRatio net = total - total * 10 / 100;
    QCOMPARE(net.round(2, Decimal::Commercial).toString(), QStringLiteral("149.63"));
    QCOMPARE(net.round(2, Decimal::HalfEven).toString(), QStringLiteral("149.62"));
    // The product 81000000000000 exceeds 9223372036854, so the expression must throw.
    QVERIFY_THROWS_EXCEPTION(EDecimalOverflow,
                             (DecimalRatio(Decimal::fromInt(9000000)) * Decimal::fromInt(9000000)).round(0, Decimal::Truncate));
}

void TstDecimal::ratiosNearTheLimitsRound()
{
    // fromRaw takes the raw int64, so max is 9223372036854.775807 and min is
    // -9223372036854.775808.
    const Decimal max = Decimal::fromRaw(std::numeric_limits<std::int64_t>::max());
    const Decimal min = Decimal::fromRaw(std::numeric_limits<std::int64_t>::min());
    // (max / (max - 1))^2 is 1 plus about 2e-19: numerator and denominator near 2^126.
    const DecimalRatio nearOne = DecimalRatio(max) / DecimalRatio(max - Decimal::fromRaw(1));
    const DecimalRatio squared = nearOne * nearOne;
    // squared lies only about 2e-19 above 1, so every mode, truncation included, lands on exactly
    // 1.
    for (const Decimal::Rounding mode : {Decimal::Commercial, Decimal::HalfEven, Decimal::Truncate}) {
        QCOMPARE(squared.round(6, mode), Decimal::fromInt(1));
        QCOMPARE(squared.round(0, mode), Decimal::fromInt(1));
        // A ratio divided by itself is exactly 1, however large its numerator and denominator.
        QCOMPARE((nearOne / nearOne).round(6, mode), Decimal::fromInt(1));
        // 1 minus about 2e-19: only truncation stays below 1.
        QCOMPARE((DecimalRatio(Decimal::fromInt(1)) / squared).round(6, mode),
                 mode == Decimal::Truncate ? Decimal::parse(u"0.999999") : Decimal::fromInt(1));
    }
    // The range's own ends round to themselves, one past them overflows.
    QCOMPARE(DecimalRatio(max).round(6, Decimal::Commercial), max);
    QCOMPARE(DecimalRatio(min).round(6, Decimal::Commercial), min);
    // Multiplying and then dividing by the same ratio returns exactly min.
    QCOMPARE((DecimalRatio(min) * nearOne / nearOne).round(6, Decimal::HalfEven), min);
    // Negating min is one raw unit past max.
    QVERIFY_THROWS_EXCEPTION(EDecimalOverflow, (DecimalRatio(min) * -1).round(6, Decimal::Commercial));
    // In raw units max is about 9.22e18. Scaling it by about 2e-19 more adds roughly 1.8 raw
    // units, so even truncation ends above max.
    QVERIFY_THROWS_EXCEPTION(EDecimalOverflow, (DecimalRatio(max) * squared).round(6, Decimal::Truncate));
    // -(2^126) / 3 * 2: rounding of a numerator at the edge of the 128-bit range.
    QCOMPARE((DecimalRatio(min) / 3 * 2).round(2, Decimal::Commercial).toString(), QStringLiteral("-6148914691236.52"));
    // One raw unit divided by 3 is 0.000000333..., which rounds to zero at six places.
    QCOMPARE(Decimal::fromRaw(1).div(Decimal::fromInt(3), 6, Decimal::Commercial), Decimal());
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstDecimal)
#include "tst_decimal.moc"
