#pragma once

#include "platform/Decimal.h"

#include <array>

// The document header totals computed from the summed positions, exact to the
// cent with the ERP's commercial rounding. Pure: UpdateDocumentTotals reads
// the sums and writes the result.
struct TotalsInput {
    bool hasPositions = false;            // the sum query returned its one row
    bool gross = false;                   // BRUTTO_FLAG other than "N"
    bool taxFree = false;                 // MWST_FREI_FLAG "Y"
    std::array<Decimal, 4> rates;         // MWST_0..MWST_3, percent
    std::array<Decimal, 4> codeSums;      // ZSUMME_0..ZSUMME_3: GPREIS per tax code
    Decimal goods, labour, costs;         // WARE, LOHN, TKOST
    Decimal margin;                       // RGW: sum of G_RGEWINN
    Decimal weight;                       // sum of GEWICHT * MENGE
    Decimal exchangeSum, exchangeTaxSum;  // exchange-part sums of the tax object
    int roundUnitCents = 1;
};

struct TotalsResult {
    std::array<Decimal, 4> net, tax, gross;  // N_k, M_k, B_k
    Decimal netSum, taxSum, grossSum;        // NSUMME, MSUMME, BSUMME
    Decimal goods, labour, costs, margin, weight;
    bool taxFree = false;                    // the document counts as tax-free
};

class TotalsCalc {
public:
    static TotalsResult calculate(const TotalsInput& input);
};
