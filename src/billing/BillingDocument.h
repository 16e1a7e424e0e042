#pragma once

#include "billing/TotalsCalc.h"
#include "platform/Decimal.h"

#include <QSqlDatabase>
#include <QString>
#include <array>

class TJEXTax;

// The pricing and tax settings of an ERP document (JOURNAL row) that a
// position is written with.
struct DocumentHeader {
    Decimal globalDiscount;           // GLOBRABATT, percent
    int priceLevel = 5;               // PR_EBENE
    QString grossEnum = QStringLiteral("N");  // BRUTTO_FLAG
    bool noTax = false;               // MWST_FREI_FLAG = "Y"
    std::array<Decimal, 4> tax;       // MWST_0..MWST_3, percent

    bool gross() const { return grossEnum == QLatin1String("Y"); }
};

// Reads the document header before positions are written and recalculates
// every header total from the positions afterwards. Database errors travel
// to the caller.
class BillingDocument {
public:
    // Defaults when the row is missing: level 5, net, no discount, the client's VAT table.
    static DocumentHeader LoadDocumentHeader(const QSqlDatabase& db, int documentId,
                                             const std::array<Decimal, 4>& clientVat);
    // Sums the top-level positions, computes the totals (TotalsCalc) and
    // writes them into the header; returns what was written.
    static TotalsResult UpdateDocumentTotals(const QSqlDatabase& db, int documentId, TJEXTax& tax, int roundUnit);
    static const QString TotalsSelectSql;
    static const QString TotalsUpdateSql;
};
