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

    // Country VAT of a delivery address, else a contact, else an address
    // (the first whose row asks for its country's VAT): true and GetTaxInfo()
    // when the country has rates; otherwise the client's rates stay current.
    bool SetTax(int iAddrId, int iContactId, int iDeliveryId);
    // The rates of a country (LAND.ID) become current; false (client's rates) when it has none.
    bool GetCountryTax(const QString& CountryId);
    // TaxFlag and GrossFlag of an address (both false when it is not found).
    void GetAddrTaxGrossValues(int iAddrId);
    bool TaxFlag() const { return FNoTax; }
    bool GrossFlag() const { return FCalcGross; }
    QString GetTaxInfo() const { return FTaxInfo; }
    QString CountryId() const { return FCountryId; }

    // The default code (outside 0..3: 2) is kept and stored under "MAIN\MWST".
    void SetDefaultTaxCode(int code);
    // The client's rate of the default code.
    Decimal GetDefaultTax() const { return FDefaultTax[FDefaultTaxCode]; }
    // Stores the client's rate of a code under "MAIN\MWST" and reads the settings again.
    void SetDefaultTaxValue(const Decimal& TaxValue, int TaxCode);

    // The exchange-part query of a document kind; "other" kinds keep the
    // previous position table and get no tail.
    QString BuildExchangeTaxSql(int kind);
    QString PositionTableName() const { return FPositionTableName; }

private:
    static bool inRange(int code) { return code >= 0 && code <= 3; }
    bool ReadCountryTax();
    bool ReadAddressCountry(const QString& table, int recordId);

    TJEXClients& FClients;
    std::array<Decimal, 4> FCustomTax;
    std::array<Decimal, 4> FDefaultTax;
    Decimal FExchangeTax;
    Decimal FExchangeTaxSum;
    Decimal FExchangeSum;
    Decimal FAgentTax;
    int FDefaultTaxCode = 2;
    QString FCountryId;
    QString FTaxInfo;
    bool FNoTax = false;
    bool FCalcGross = false;
    QString FPositionTableName;
    QString FExchangeSql;
};
