/*
 * Holds the ERP's price arithmetic as functions on exact values, with no database access.
 */
#include "billing/PriceRules.h"

namespace PriceRules {

Decimal grossPrice(const Decimal& net, const Decimal& ratePercent, int roundUnitCents)
{
    const int unit = roundUnitCents > 0 ? roundUnitCents : 1;
    // Net times (100 + rate) is already in cents: 9.99 at 19 % gives 1188.81, rounded to 1189;
    // with a rounding unit of 5 that is 237.8 units, rounded to 238, so 1190 cents or 11.90.
    const Decimal cents = net.mul(Decimal::fromInt(100) + ratePercent, 0, Decimal::Commercial);
    const Decimal units = cents.div(Decimal::fromInt(unit), 0, Decimal::Commercial);
    return (units * unit).div(Decimal::fromInt(100), 2, Decimal::Truncate);
}

std::optional<Decimal> graduatedPrice(const Decimal& quantity, const Decimal& salesPrice,
                                      const std::array<GraduatedTier, 4>& tiers)
{
    if (quantity.isZero())
        return std::nullopt;
    // Tiers are tried from the highest down, so the first one reached wins; a zero quantity never
    // gets a tier.
    for (int n = 3; n >= 0; --n) {
        const GraduatedTier& tier = tiers[n];
        if (quantity >= tier.threshold && tier.threshold > Decimal() && tier.discountPercent > Decimal()) {
            const DecimalRatio price(salesPrice);
            return (price - price * tier.discountPercent / 100).round(2, Decimal::Commercial);
        }
    }
    return std::nullopt;
}

Decimal discountCascade(const Decimal& price, const std::array<Decimal, 3>& discountsPercent, int priceLevel)
{
    DecimalRatio value(price);
    // Each discount applies to the already reduced value: 100 with 10 % and 5 % gives 90, then
    // 85.5.
    for (const Decimal& discount : discountsPercent)
        value = value - value * discount / 100;
    return value.round(priceLevel == 0 ? 3 : 2, Decimal::Commercial);
}

bool specialPriceValid(const std::optional<QDate>& validFrom, const std::optional<QDate>& validTo, const QDate& today)
{
    if (!validTo || !validTo->isValid() || *validTo < today)
        return false;
    return !validFrom || !validFrom->isValid() || *validFrom <= today;
}

}  // namespace PriceRules
