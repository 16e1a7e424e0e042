#pragma once

#include "platform/Decimal.h"

#include <QDate>
#include <array>
#include <optional>

// The ERP's price rules as plain functions on exact values; TJEXArticle
// reads the rows and applies them. Every rounding here is the ERP's
// commercial rounding (half away from zero).
namespace PriceRules {

// Net price to gross with a VAT rate in percent: first to whole cents, then to
// a multiple of the gross rounding unit (in cents, at least 1).
Decimal grossPrice(const Decimal& net, const Decimal& ratePercent, int roundUnitCents);

// A graduated tier: from quantity `threshold` on, `discountPercent` off the sales price.
struct GraduatedTier {
    Decimal threshold;
    Decimal discountPercent;
};
// Tiers MENGE2/PREIS2 .. MENGE5/PREIS5 in that order. The highest tier the
// quantity reaches (with both values above 0) gives the price, to cents.
std::optional<Decimal> graduatedPrice(const Decimal& quantity, const Decimal& salesPrice,
                                      const std::array<GraduatedTier, 4>& tiers);

// A discount group's three discounts applied one after the other; to three
// decimals for the purchase level 0, else to cents.
Decimal discountCascade(const Decimal& price, const std::array<Decimal, 3>& discountsPercent, int priceLevel);

// A special price is valid from its start date (none: no start) through its
// end date; one without an end date never is. Dates only, no time of day.
bool specialPriceValid(const std::optional<QDate>& validFrom, const std::optional<QDate>& validTo, const QDate& today);

// A special price s wins over a price p when it is above 0 and below p.
inline bool specialWins(const Decimal& special, const Decimal& price)
{
    return special > Decimal() && special < price;
}

}  // namespace PriceRules
