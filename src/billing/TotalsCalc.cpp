/*
 * Turns a document's summed positions into its header totals per tax code: net documents derive
 * VAT from the net sum, gross documents extract it from the gross sum, and tax code 0 and tax-free
 * documents carry none. The code totals are added up, exchange-part VAT joins gross and tax unless
 * tax-free, and the gross total may be rounded to a cash unit.
 */
#include "billing/TotalsCalc.h"

namespace {

// RH(rate * N) / 100: the VAT of a net sum in cents, rounded once.
Decimal netVat(const Decimal& net, const Decimal& rate)
{
    // Example: net 10.05 at 19 gives 190.95, rounded to 191, then 1.91.
    return net.mul(rate, 0, Decimal::Commercial).div(Decimal::fromInt(100), 2, Decimal::Truncate);
}

// RH(B / (rate + 100) * rate * 100) / 100: the VAT inside a gross sum.
Decimal grossVat(const Decimal& gross, const Decimal& rate)
{
    // Example: gross 11.96 at 19 gives 11.96 / 119 * 19 * 100, about 190.96, rounded to 191, then
    // 1.91; the ratio keeps the division exact until that one rounding.
    const DecimalRatio cents = DecimalRatio(gross) / (rate + Decimal::fromInt(100)) * rate * 100;
    return cents.round(0, Decimal::Commercial).div(Decimal::fromInt(100), 2, Decimal::Truncate);
}

}  // namespace

TotalsResult TotalsCalc::calculate(const TotalsInput& in)
{
    TotalsResult out;
    out.taxFree = in.taxFree;
    if (!in.hasPositions)
        return out;  // every sum 0
    for (int k = 0; k < 4; ++k) {
        if (!in.gross) {
            out.net[k] = in.codeSums[k];
            out.tax[k] = (in.taxFree || k == 0) ? Decimal() : netVat(out.net[k], in.rates[k]);
            out.gross[k] = out.net[k] + out.tax[k];
        } else {
            // A tax-free gross document carries no VAT either.
            out.gross[k] = in.codeSums[k];
            out.tax[k] = (in.taxFree || k == 0) ? Decimal() : grossVat(out.gross[k], in.rates[k]);
            out.net[k] = out.gross[k] - out.tax[k];
        }
        out.netSum += out.net[k];
        out.grossSum += out.gross[k];
        out.taxSum += out.tax[k];
    }
    if (!in.taxFree) {
        out.grossSum += in.exchangeTaxSum;
        out.taxSum += in.exchangeTaxSum;
    }
    out.goods = in.goods;
    out.labour = in.labour;
    out.costs = in.costs;
    out.margin = in.margin.round(2, Decimal::Commercial);
    out.weight = in.weight.round(3, Decimal::Commercial);
    // Only the gross total is rounded to the unit; net and tax stay as summed. Example with unit
    // 5: 12.37 is 1237 cents, 247.4 units, rounded to 247, giving 12.35.
    if (in.roundUnitCents > 1) {
        const Decimal units =
            (DecimalRatio(out.grossSum) * 100 / in.roundUnitCents).round(0, Decimal::Commercial);
        out.grossSum = (units * in.roundUnitCents).div(Decimal::fromInt(100), 2, Decimal::Truncate);
    }
    return out;
}
