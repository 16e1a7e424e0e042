#pragma once

#include "platform/Decimal.h"

#include <QString>
#include <array>

class TJEXClients;

// The ERP's VAT settings: the client's rates per tax code 0..3 and the default
// code from the registry key "MAIN\MWST", the exchange-part (used-parts) tax
// and the agent tax, and the exchange-part tax sums of a document. Billing
// creates one per showing of its dialog, so the rates are read anew each time.
// Database errors travel to the caller.
class TJEXTax {
public:
    static constexpr int ExchangeTaxCode = 4;
    static constexpr int AgentTaxCode = 5;

    explicit TJEXTax(TJEXClients& clients);

    void LoadTaxSettings();
    // ExchangeSum and ExchangeTaxSum of a document (kinds 2/12, 3/13, 6/16).
    void CalculateExchangeTax(int iId, int iSource, bool IsNoTax);

    Decimal TaxValue(int code) const { return inRange(code) ? FCustomTax[code] : Decimal(); }
    // Rate 0..3; any other index throws std::out_of_range with the ERP's text.
    Decimal GetDefaultTaxValue(int index) const;
    int DefaultTaxCode() const { return FDefaultTaxCode; }
    Decimal ExchangeTax() const { return FExchangeTax; }
    Decimal AgentTax() const { return FAgentTax; }
    Decimal ExchangeSum() const { return FExchangeSum; }
    Decimal ExchangeTaxSum() const { return FExchangeTaxSum; }

    // The exchange-part query of a document kind; "other" kinds keep the
    // previous position table and get no tail.
    QString BuildExchangeTaxSql(int kind);
    QString PositionTableName() const { return FPositionTableName; }

private:
    static bool inRange(int code) { return code >= 0 && code <= 3; }

    TJEXClients& FClients;
    std::array<Decimal, 4> FCustomTax;
    std::array<Decimal, 4> FDefaultTax;
    Decimal FExchangeTax;
    Decimal FExchangeTaxSum;
    Decimal FExchangeSum;
    Decimal FAgentTax;
    int FDefaultTaxCode = 2;
    QString FPositionTableName;
    QString FExchangeSql;
};
