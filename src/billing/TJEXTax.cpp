/*
 * Keeps a client's VAT rates and works out which rates a document uses. LoadTaxSettings reads the
 * REGISTRY rows under MAIN\MWST: the rates for codes 0 to 3, two further rates and the default
 * code. Built-in values fill in where those rows are missing or zero, and FCustomTax starts as a
 * copy of the loaded rates. SetTax and GetCountryTax replace FCustomTax with a country's rates
 * when an address record carries the country flag. CalculateExchangeTax builds a summing query for
 * one document kind and stores its two sums.
 */
#include "billing/TJEXTax.h"

#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"

#include <stdexcept>

namespace {

const QString TaxKey = QStringLiteral("MAIN\\MWST");

// One tax-code branch per rate for the net and the gross document.
QString netTaxCase(const QString& factor)
{
    // Codes 1 to 3 each get a WHEN with the document's own rate; any other code has no branch, so
    // it yields NULL, which SUM leaves out. On the net side the tax is GPREIS times rate/100, so
    // 100 at 19 gives 19.
    QString text = QStringLiteral("\tCASE");
    for (int code = 1; code <= 3; ++code)
        text += QStringLiteral("\tWHEN JP.STEUER_CODE=%1 THEN (JP.GPREIS*(J.MWST_%1/100))%2").arg(code).arg(factor);
    return text;
}

QString grossTaxCase(const QString& factor)
{
    QString text = QStringLiteral("\tCASE");
    // On the gross side the tax share inside GPREIS is GPREIS minus GPREIS/(1+rate/100), so 119 at
    // 19 gives 119 - 100 = 19.
    for (int code = 1; code <= 3; ++code)
        text += QStringLiteral("\tWHEN JP.STEUER_CODE=%1 THEN (JP.GPREIS-(JP.GPREIS/((J.MWST_%1/100)+1)))%2")
                    .arg(code)
                    .arg(factor);
    return text;
}

QString exchangeSum(const QString& factor, const QString& alias)
{
    // Only the listed article types add to the sum, each row rounded to 2 places first.
    // BRUTTO_FLAG 'N' picks the net branch and any other value the gross branch. The factor
    // multiplies each branch result; *(JP.ALTTEIL_PROZ/100) with 50 halves it.
    return QStringLiteral("SUM(IF(JP.ARTIKELTYP in ('N','S','V','F','P'),   ROUND(IF(J.BRUTTO_FLAG='N',") +
           netTaxCase(factor) + QStringLiteral("\tEND,") + grossTaxCase(factor) +
           QStringLiteral("\tEND),2),0)) AS ") + alias;
}

}  // namespace

TJEXTax::TJEXTax(TJEXClients& clients) : FClients(clients)
{
    // Built-in rates, kept until LoadTaxSettings finds registry rows; entries 0 and 3 start at
    // zero.
    FDefaultTax = {Decimal(), Decimal::fromInt(19), Decimal::fromInt(7), Decimal()};
    FCustomTax = FDefaultTax;
    FExchangeTax = Decimal::fromInt(10);
    FAgentTax = Decimal::fromInt(19);
    LoadTaxSettings();
}

void TJEXTax::LoadTaxSettings()
{
    const auto query = FClients.GetQuery();
    query->setSql(QStringLiteral("SELECT\n  NAME,VAL_DOUBLE\nFROM\n  REGISTRY\nWHERE\n  MAINKEY=:MAINKEY\nAND\n"
                                 "  NAME IN('0','1','2','3','4','5')"));
    query->bind(QStringLiteral("MAINKEY"), TaxKey);
    query->open();
    for (bool row = !query->eof(); row; row = query->next()) {
        // NAME is text in the registry, and the query asks only for '0' to '5'.
        const int name = query->asString(QStringLiteral("NAME")).toInt();
        const Decimal rate = Decimal::fromVariant(query->value(QStringLiteral("VAL_DOUBLE")));
        if (name == 4)
            FExchangeTax = rate;
        else if (name == 5)
            FAgentTax = rate;
        else if (inRange(name))
            FDefaultTax[name] = rate;
    }
    // Resetting to the loaded defaults drops any country rates set before.
    FCustomTax = FDefaultTax;

    query->close();
    query->setSql(QStringLiteral("SELECT\n  VAL_INT\nFROM\n  REGISTRY\nWHERE\n  MAINKEY=:MAINKEY\nAND\n  NAME = 'DEFAULT'"));
    query->bind(QStringLiteral("MAINKEY"), TaxKey);
    query->open();
    // Anything other than exactly one DEFAULT row, or a code that inRange refuses, gives code 2.
    FDefaultTaxCode = query->rowCount() == 1 ? query->asInt(QStringLiteral("VAL_INT")) : 2;
    if (!inRange(FDefaultTaxCode))
        FDefaultTaxCode = 2;
    query->close();

    // A stored zero falls back to the built-in 10 and 19.
    if (FExchangeTax.isZero())
        FExchangeTax = Decimal::fromInt(10);
    if (FAgentTax.isZero())
        FAgentTax = Decimal::fromInt(19);
}

void TJEXTax::CalculateExchangeTax(int iId, int iSource, bool IsNoTax)
{
    // Both sums are reset first, so they stay zero when IsNoTax is set, when USE_EXTAX is off, or
    // when the document has no rows.
    FExchangeSum = Decimal();
    FExchangeTaxSum = Decimal();
    if (IsNoTax || !FClients.GetRegValue(QStringLiteral("MAIN"), QStringLiteral("USE_EXTAX"), false))
        return;
    const auto query = FClients.GetQuery();
    query->setSql(BuildExchangeTaxSql(iSource));
    query->bind(QStringLiteral("JOURNAL_ID"), iId);
    query->open();
    // The GROUP BY on the one document id gives at most one row.
    if (!query->eof()) {
        FExchangeSum = Decimal::fromVariant(query->value(QStringLiteral("ATSUMME")));
        FExchangeTaxSum = Decimal::fromVariant(query->value(QStringLiteral("ATMSUMME")));
    }
    query->close();
}

QString TJEXTax::BuildExchangeTaxSql(int kind)
{
    QString tail;
    // The document kind picks the position table and the join to its head; kinds 2 and 12, 3 and
    // 13, and 6 and 16 each share a branch.
    switch (kind) {
    case 2:
    case 12:
        FPositionTableName = QStringLiteral("LIEFERSCHEIN_POS");
        tail = QStringLiteral(" INNER JOIN LIEFERSCHEIN J ON J.REC_ID=JP.LIEFERSCHEIN_ID WHERE JP.ALTTEIL_FLAG='Y' AND "
                              "JP.TOP_POS_ID=-1 AND JP.LIEFERSCHEIN_ID=:JOURNAL_ID GROUP BY JP.LIEFERSCHEIN_ID");
        break;
    case 3:
    case 13:
        FPositionTableName = QStringLiteral("JOURNALPOS");
        tail = QStringLiteral(" INNER JOIN JOURNAL J ON J.REC_ID=JP.JOURNAL_ID WHERE JP.ALTTEIL_FLAG='Y' AND "
                              "JP.TOP_POS_ID=-1 AND JP.JOURNAL_ID=:JOURNAL_ID GROUP BY JP.JOURNAL_ID");
        break;
    case 6:
    case 16:
        FPositionTableName = QStringLiteral("EKBESTELL_POS");
        tail = QStringLiteral(" INNER JOIN EKBESTELL J ON J.REC_ID=JP.EKBESTELL_ID WHERE JP.ALTTEIL_FLAG='Y' AND "
                              "JP.EKBESTELL_ID=:JOURNAL_ID GROUP BY JP.EKBESTELL_ID");
        break;
    default:
        break;
    }
    // The aliases carry the glue text: the first adds ", " before the second sum, and the second
    // adds "FROM " before the table. ATSUMME sums the tax, and ATMSUMME sums the same tax times
    // ALTTEIL_PROZ/100.
    FExchangeSql = QStringLiteral(" SELECT ") + exchangeSum(QString(), QStringLiteral("ATSUMME, ")) +
                   exchangeSum(QStringLiteral("*(JP.ALTTEIL_PROZ/100)"), QStringLiteral("ATMSUMME FROM ")) +
                   FPositionTableName + QStringLiteral(" JP ") + tail;
    return FExchangeSql;
}

Decimal TJEXTax::GetDefaultTaxValue(int index) const
{
    // An index that inRange refuses throws std::out_of_range with a message naming the index.
    if (!inRange(index))
        throw std::out_of_range(
            QStringLiteral("Fehler: Ungültiger Index (%1), MwSt-Satz auslesen!").arg(index).toStdString());
    return FDefaultTax[index];
}

bool TJEXTax::ReadAddressCountry(const QString& table, int recordId)
{
    // Ids below 1 are not looked up; FCountryId changes only when the record is found with its
    // flag set.
    if (recordId < 1)
        return false;
    const auto query = FClients.GetQuery();
    // The table is one of three fixed names, never outside input.
    query->setSql(QStringLiteral("SELECT\n  MWST_LAND_FLAG, LAND\nFROM\n") + table +
                  QStringLiteral("\nWHERE\n  REC_ID = :REC_ID"));
    query->bind(QStringLiteral("REC_ID"), recordId);
    query->open();
    const bool flagged = query->rowCount() == 1 && query->value(QStringLiteral("MWST_LAND_FLAG")).toInt() != 0;
    if (flagged)
        FCountryId = query->asString(QStringLiteral("LAND"));
    query->close();
    return flagged;
}

bool TJEXTax::ReadCountryTax()
{
    const auto query = FClients.GetQuery();
    query->setSql(QStringLiteral("SELECT\n  MWST_1,MWST_2,MWST_3\nFROM\n  LAND\nWHERE\n  ID = :ID"));
    query->bind(QStringLiteral("ID"), FCountryId.toUpper());
    query->open();
    const bool found = query->rowCount() == 1;
    // Resetting first means a country that is not found leaves the client's rates in place.
    FCustomTax = FDefaultTax;
    if (found) {
        // A country without a rate of its own for a code keeps the client's rate.
        for (int code = 1; code <= 3; ++code) {
            const Decimal rate = Decimal::fromVariant(query->value(QStringLiteral("MWST_%1").arg(code)));
            if (!rate.isZero())
                FCustomTax[code] = rate;
        }
    }
    query->close();
    return found;
}

bool TJEXTax::GetCountryTax(const QString& CountryId)
{
    FCountryId = CountryId;
    return ReadCountryTax();
}

bool TJEXTax::SetTax(int iAddrId, int iContactId, int iDeliveryId)
{
    FTaxInfo.clear();
    // Delivery address first, then contact, then the address; the first record found with a
    // country flag decides.
    const std::pair<const char*, int> sources[] = {
        {"ADRESSEN_LIEF", iDeliveryId}, {"ADRESSEN_ASP", iContactId}, {"ADRESSEN", iAddrId}};
    const char* const notes[] = {"Hinweis: Abweichende MwSt aus Lieferadresse ",
                                 "Hinweis: Abweichende MwSt aus Ansprechpartner ",
                                 "Hinweis: Abweichende MwSt aus Adresse "};
    for (int i = 0; i < 3; ++i) {
        if (!ReadAddressCountry(QLatin1String(sources[i].first), sources[i].second))
            continue;
        if (!ReadCountryTax())
            return false;  // the client's rates are current again; later tables are not tried
        FTaxInfo = QString::fromUtf8(notes[i]) +
                   QStringLiteral("(S1: %1% / S2: %2% / S3: %3%)")
                       .arg(FCustomTax[1].toString(2), FCustomTax[2].toString(2), FCustomTax[3].toString(2));
        return true;
    }
    // With no flagged record the client's rates apply and FTaxInfo stays empty.
    FCustomTax = FDefaultTax;
    return false;
}

void TJEXTax::GetAddrTaxGrossValues(int iAddrId)
{
    // Both flags start false, so an address that is not found leaves them false.
    FNoTax = false;
    FCalcGross = false;
    const auto query = FClients.GetQuery();
    query->setSql(QStringLiteral("SELECT\n  BRUTTO_FLAG,MWST_FREI_FLAG\nFROM\nADRESSEN\nWHERE\n  REC_ID = :REC_ID"));
    query->bind(QStringLiteral("REC_ID"), iAddrId);
    query->open();
    if (query->rowCount() == 1) {
        // Only the value "Y" sets a flag.
        FNoTax = query->asString(QStringLiteral("MWST_FREI_FLAG")) == QLatin1String("Y");
        FCalcGross = query->asString(QStringLiteral("BRUTTO_FLAG")) == QLatin1String("Y");
    }
    query->close();
}

void TJEXTax::SetDefaultTaxCode(int code)
{
    // A code that inRange refuses is stored as 2.
    FDefaultTaxCode = inRange(code) ? code : 2;
    FClients.setRegValue(TaxKey, QStringLiteral("DEFAULT"), FDefaultTaxCode);
}

void TJEXTax::SetDefaultTaxValue(const Decimal& TaxValue, int TaxCode)
{
    // The registry holds rates as DOUBLE; the decimal text of the rate is exact there.
    FClients.setRegValue(TaxKey, QString::number(TaxCode), TaxValue.toString().toDouble());
    // The rate is stored under the name equal to its code, so code 1 goes to NAME '1'. The reload
    // also resets FCustomTax to the client's rates.
    LoadTaxSettings();
}
