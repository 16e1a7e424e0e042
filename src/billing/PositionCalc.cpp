/*
 * Computes the money columns of one position on exact ratios, rounding commercially only where a
 * column value is taken.
 */
#include "billing/PositionCalc.h"

#include <QString>

namespace {

constexpr auto R = Decimal::Commercial;

DecimalRatio lessDiscount(const DecimalRatio& value, const Decimal& discount)
{
    return value - value * discount / 100;
}

}  // namespace

PositionValues PositionCalc::calculate(const PositionInput& in)
{
    PositionValues out;
    const Decimal hundred = Decimal::fromInt(100);
    const Decimal unit = in.priceUnit > Decimal() ? in.priceUnit : Decimal::fromInt(1);
    const DecimalRatio total = DecimalRatio(in.price) * in.quantity;  // P x Q, undivided

    // Margin: from the undivided P x Q, net of discount and (gross) of VAT.
    const Decimal discounted = lessDiscount(total, in.discount).round(2, R);
    Decimal net = discounted;
    // A gross document holds VAT in the price, so its rounded share is taken out: 119.00 at 19 %
    // gives 19 x 119.00 / 119 = 19.00 VAT, net 100.00.
    if (in.gross)
        net = discounted - (DecimalRatio(in.rate) * discounted / (hundred + in.rate)).round(2, R);
    out.margin = (DecimalRatio(net) - DecimalRatio(in.purchasePrice) * in.quantity).round(2, R);
    out.unitMargin = in.quantity > Decimal() ? out.margin.div(in.quantity, 2, R) : Decimal();

    // Line total: P x Q per price unit, less discount.
    out.lineTotal = lessDiscount(total / unit, in.discount).round(2, R);
    out.discountAmount = (total - out.lineTotal).round(2, R);
    out.unitDiscount = in.quantity > Decimal() ? out.discountAmount.div(in.quantity, 2, R) : Decimal();

    // A zero purchase price leaves the factor at its default; a gross price is made net first, so
    // 119 at 19 % against a purchase price of 80 gives 1.25000.
    if (!in.purchasePrice.isZero()) {
        const DecimalRatio unitPrice = in.gross ? DecimalRatio(in.price) / (hundred + in.rate) * 100 : DecimalRatio(in.price);
        out.calcFactor = (unitPrice / in.purchasePrice).round(5, R);
    }
    return out;
}

Decimal PositionCalc::writtenDiscount(const Decimal& documentDiscount, const QString& noDiscountFlag)
{
    return noDiscountFlag == QLatin1String("N") ? documentDiscount : Decimal();
}

Decimal PositionCalc::rateOf(int taxCode, const std::array<Decimal, 4>& rates)
{
    return (taxCode >= 0 && taxCode <= 3) ? rates[taxCode] : Decimal();
}
