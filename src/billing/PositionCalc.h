#pragma once

#include "platform/Decimal.h"

#include <array>

// The money columns of one billing position, exact to the cent with the ERP's
// commercial rounding: R2 for amounts, R5 for the calculation factor.
struct PositionInput {
    Decimal price;          // P: EPREIS (net or gross as the document)
    Decimal quantity;       // Q: MENGE, hours
    Decimal discount;       // d: the discount written into RABATT, percent
    bool gross = false;     // the document is gross
    Decimal rate;           // VAT rate of the tax code, percent (0 outside 0..3)
    Decimal purchasePrice;  // EK: EK_PREIS
    Decimal priceUnit;      // PE: PR_EINHEIT; 0 or below counts as 1
};

struct PositionValues {
    Decimal lineTotal;       // GPREIS
    Decimal margin;          // G_RGEWINN
    Decimal unitMargin;      // E_RGEWINN
    Decimal discountAmount;  // G_RABATT_BETRAG
    Decimal unitDiscount;    // E_RABATT_BETRAG
    Decimal calcFactor;      // CALC_FAKTOR
};

class PositionCalc {
public:
    static PositionValues calculate(const PositionInput& input);
    // RABATT of a new position: the document's discount unless the article
    // refuses discounts (NO_RABATT_FLAG other than "N").
    static Decimal writtenDiscount(const Decimal& documentDiscount, const QString& noDiscountFlag);
    // A tax code indexes the document's four rates; any other code has rate 0.
    static Decimal rateOf(int taxCode, const std::array<Decimal, 4>& rates);
};
