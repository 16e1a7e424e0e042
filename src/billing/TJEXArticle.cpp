/*
 * Looks up an article's price for a customer, price level and quantity by the ERP's rules: the
 * article's price rows are searched for the customer's own row, otherwise the list or purchase
 * price is taken; a valid, lower special price replaces a price, graduated tiers apply to sales
 * levels, and a matching discount group recalculates a price not from the customer's own row last.
 * Every read goes through readRows, whose cache answers a repeated statement and value without a
 * new query. Gross prices come from net ones through the VAT table and rounding unit taken at
 * construction; FActionPrice tells whether a special price was used.
 */
#include "billing/TJEXArticle.h"

#include "billing/PriceRules.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "signin/TJEXClients.h"

#include <QSqlField>

namespace {

Decimal dec(const QSqlRecord& row, const char* name)
{
    return Decimal::fromVariant(row.value(QLatin1String(name)));
}

std::optional<QDate> dateOf(const QSqlRecord& row, const char* name)
{
    const QVariant v = row.value(QLatin1String(name));
    // A NULL column gives no date, which specialPriceValid reads as no start, or for the end date
    // as never valid.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toDate();
}

}  // namespace

// Joins the article with its category, price rows, two ARTIKEL_BDATEN sums and unit; grouped by
// article, price type and address, it yields one row per price type and address, or one with NULL
// price columns when the article has none.
const QString TJEXArticle::PriceQuerySql = QStringLiteral(
    "select W.NAME AS KATEGORIE_NAME, A.REC_ID,A.EK_PREIS,A.VK1,A.VK2,A.VK3,A.VK4,A.VK5,A.VK1B,A.VK2B,A.VK3B,A.VK4B,"
    "A.VK5B, AP.PREIS,AP.MENGE2,AP.PREIS2,AP.MENGE3,AP.PREIS3,AP.MENGE4,AP.PREIS4, AP.MENGE5,AP.PREIS5,A.MENGE_AKT,"
    "AB_EKBEST.SUM_MENGE as MENGE_BESTELLT, A.RABGRP_ID,AB_VKRE_EDI.SUM_MENGE as  MENGE_RESERVIERT, A.ALTTEIL_FLAG,"
    "A.NO_RABATT_FLAG,A.NO_PROVISION_FLAG,A.NO_BEZEDIT_FLAG,A.NO_VK_FLAG,A.NO_EK_FLAG,A.SN_FLAG,A.PROVIS_PROZ,"
    "A.STEUER_CODE,A.ERLOES_KTO,A.AUFW_KTO, A.FSK18_FLAG,A.ARTNUM,A.ERSATZ_ARTNUM,A.MATCHCODE,A.WARENGRUPPE,A.BARCODE,"
    "A.ARTIKELTYP,A.KAS_NAME,ME.BEZEICHNUNG as ME_EINHEIT,ME.ME_CODE,A.PR_EINHEIT,A.VPE,A.LAENGE,A.BREITE,A.HOEHE,"
    "A.GROESSE,A.DIMENSION,A.GEWICHT,A.INFO,A.KURZNAME,A.LANGNAME,A.FREITEXT,AP.PREIS_TYP,AP.ADRESS_ID,AP.BESTNUM ,"
    "0.00 as MENGE_LIEF, 0.00 as MENGE_SOLL, A.REC_ID as JID, W.NAME AS WARENGRUPPENNAME from ARTIKEL A left outer "
    "join WARENGRUPPEN W on A.WARENGRUPPE = W.ID left outer join ARTIKEL_PREIS AP on AP.ARTIKEL_ID=A.REC_ID left "
    "outer join ARTIKEL_BDATEN AB_EKBEST on AB_EKBEST.ARTIKEL_ID=A.REC_ID and AB_EKBEST.QUELLE=16 left outer join "
    "ARTIKEL_BDATEN AB_VKRE_EDI on AB_VKRE_EDI.ARTIKEL_ID=A.REC_ID and AB_VKRE_EDI.QUELLE=13 left outer JOIN "
    "MENGENEINHEIT ME on ME.REC_ID=A.ME_ID where A.REC_ID=:ARTICLE_ID group by A.REC_ID, AP.PREIS_TYP, AP.ADRESS_ID");

TJEXArticle::TJEXArticle(TJEXClients& clients, int articleId) : FClients(clients), FArticleId(articleId)
{
    // A gross rounding of 0 or below counts as one cent; the four VAT rates are turned from
    // doubles into Decimals once here.
    FRoundUnit = clients.Settings.GrossRounding > 0 ? clients.Settings.GrossRounding : 1;
    for (int code = 0; code < 4; ++code)
        FVatTable[code] = Decimal::fromDouble(clients.Settings.VatTable[code]);
}

QString TJEXArticle::SQL() const
{
    // With FSQL empty only the article row is read, bound to the same ARTICLE_ID parameter.
    return FSQL.isEmpty() ? QStringLiteral("SELECT * FROM ARTIKEL WHERE REC_ID = :ARTICLE_ID") : FSQL;
}

std::vector<QSqlRecord> TJEXArticle::readRows(const QString& sql, const QString& param, const QVariant& value) const
{
    // Statement, parameter name and value text form the key, so another article id or group type
    // is read anew; an empty result is cached as well.
    const QString key = sql + u'\x1f' + param + u'=' + value.toString();
    const auto cached = FRowCache.constFind(key);
    if (cached != FRowCache.cend())
        return *cached;
    const auto query = FClients.GetQuery();
    query->setSql(sql);
    query->bind(param, value);
    query->open();
    std::vector<QSqlRecord> rows;
    for (bool row = !query->eof(); row; row = query->next())
        rows.push_back(query->record());
    query->close();
    FRowCache.insert(key, rows);
    return rows;
}

Decimal TJEXArticle::GetGrossPrice(int VatCode, const Decimal& Price) const
{
    // Codes 1 to 3 take their own rate; 0 and any other code take the rate of code 0.
    const Decimal rate = (VatCode >= 1 && VatCode <= 3) ? FVatTable[VatCode] : FVatTable[0];
    return PriceRules::grossPrice(Price, rate, FRoundUnit);
}

void TJEXArticle::SetSpecialItemText(const QString& dateText)
{
    const QString tmpl =
        FClients.GetRegValue(QStringLiteral("MAIN\\BELEGE"), QStringLiteral("AKTIONS_POS_TEXT"), "- Aktionspreis -");
    // replace() works in place, so the template is copied for each of the two texts.
    FSpecialItemText = QString(tmpl).replace(QStringLiteral("%DATUM%"), dateText);
    // The search text is the template's fixed part, for finding such lines again.
    FSpecialItemSearchText = QString(tmpl).replace(QStringLiteral("%DATUM%"), QStringLiteral("%"));
}

bool TJEXArticle::GetSpecialPrice(int PriceLevel, Decimal& Price, Decimal& Discount)
{
    const auto rows = readRows(
        QStringLiteral("SELECT * FROM ARTIKEL_PREIS WHERE ARTIKEL_ID= :ARTICLE_ID AND PREIS_TYP=6 AND ADRESS_ID=-99"),
        QStringLiteral("ARTICLE_ID"), FArticleId);
    // No row or several rows both count as no special price, and both outputs are zeroed.
    if (rows.size() != 1 ||
        !PriceRules::specialPriceValid(dateOf(rows[0], "GUELTIG_VON"), dateOf(rows[0], "GUELTIG_BIS"),
                                       TJEXClock::today())) {
        Price = Decimal();
        Discount = Decimal();
        return false;
    }
    const QSqlRecord& row = rows[0];
    // The end date is present and valid here, since specialPriceValid returns false without one.
    SetSpecialItemText(dateOf(row, "GUELTIG_BIS")->toString(QStringLiteral("dd.MM.yyyy")));
    Discount = dec(row, "RABATT");
    // Levels 1 to 4 read PREIS, PREIS2, PREIS3 and PREIS4; level 0 and any other level read
    // PREIS5.
    static const char* const levelColumns[] = {"PREIS5", "PREIS", "PREIS2", "PREIS3", "PREIS4"};
    Price = dec(row, (PriceLevel >= 1 && PriceLevel <= 4) ? levelColumns[PriceLevel] : levelColumns[0]);
    return true;
}

bool TJEXArticle::GetGraduatedPrice(const Decimal& Quantity, const Decimal& SalesPrice, Decimal& Price)
{
    if (Quantity.isZero())
        return false;
    const auto rows = readRows(
        QStringLiteral("SELECT * FROM ARTIKEL_PREIS WHERE ARTIKEL_ID= :ARTICLE_ID AND PREIS_TYP=3 AND ADRESS_ID=-99"),
        QStringLiteral("ARTICLE_ID"), FArticleId);
    if (rows.size() != 1)
        return false;
    const QSqlRecord& row = rows[0];
    const std::array<PriceRules::GraduatedTier, 4> tiers{{{dec(row, "MENGE2"), dec(row, "PREIS2")},
                                                          {dec(row, "MENGE3"), dec(row, "PREIS3")},
                                                          {dec(row, "MENGE4"), dec(row, "PREIS4")},
                                                          {dec(row, "MENGE5"), dec(row, "PREIS5")}}};
    const auto price = PriceRules::graduatedPrice(Quantity, SalesPrice, tiers);
    // On false, Price keeps the value it came with.
    if (!price)
        return false;
    Price = *price;
    return true;
}

bool TJEXArticle::GetDiscountGroupPrice(const QString& GroupId, int PriceLevel, Decimal& Price)
{
    if (GroupId == QLatin1String("-") || GroupId.isEmpty() || PriceLevel < 0 || PriceLevel > 4)
        return false;
    // A zero price needs no discount, so it counts as found unchanged.
    if (Price.isZero())
        return true;
    // Level 0 searches groups of type 5 with any LIEF_RABGRP; levels 1 to 4 search type 6 groups
    // whose LIEF_RABGRP equals the level.
    const auto rows = readRows(QStringLiteral("SELECT * FROM RABATTGRUPPEN where RABGRP_TYP= :TYP ORDER BY RABGRP_ID"),
                               QStringLiteral("TYP"), PriceLevel == 0 ? 5 : 6);
    const QSqlRecord* found = nullptr;
    for (const QSqlRecord& row : rows) {
        const QString id = row.value(QStringLiteral("RABGRP_ID")).toString();
        const bool levelMatches = PriceLevel == 0 || row.value(QStringLiteral("LIEF_RABGRP")).toInt() == PriceLevel;
        if (id.compare(GroupId, Qt::CaseInsensitive) == 0 && levelMatches) {
            found = &row;
            break;
        }
    }
    // The search is case-insensitive, the match must be exact.
    if (!found || found->value(QStringLiteral("RABGRP_ID")).toString() != GroupId)
        return false;
    Price = PriceRules::discountCascade(Price, {dec(*found, "RABATT1"), dec(*found, "RABATT2"), dec(*found, "RABATT3")},
                                        PriceLevel);
    return true;
}

Decimal TJEXArticle::listPrice(const QSqlRecord& row, int level, bool gross)
{
    static const char* const net[] = {"VK5", "VK1", "VK2", "VK3", "VK4"};
    static const char* const grossColumns[] = {"VK5B", "VK1B", "VK2B", "VK3B", "VK4B"};
    // Levels 1 to 4 map to VK1..VK4 (VK1B..VK4B for gross); 0 and any other level to VK5 or VK5B.
    const int index = (level >= 1 && level <= 4) ? level : 0;
    return dec(row, gross ? grossColumns[index] : net[index]);
}

bool TJEXArticle::specialReplaces(int level, const Decimal& p, Decimal& s)
{
    Decimal discount;
    // The special price is compared with p as given; the callers turn the winner gross afterwards
    // where the document is gross.
    if (!GetSpecialPrice(level, s, discount) || !PriceRules::specialWins(s, p))
        return false;
    FActionPrice = true;
    return true;
}

bool TJEXArticle::GetPrice(int CustomerId, int PriceLevel, bool Gross, const Decimal& Quantity, Decimal& Price)
{
    if (FArticleId == -1)
        return false;
    FActionPrice = false;
    // The row sought has PREIS_TYP 5 for level 0, 3 for any other level, and the customer's
    // ADRESS_ID.
    const int priceType = PriceLevel == 0 ? 5 : 3;
    const auto rows = readRows(SQL(), QStringLiteral("ARTICLE_ID"), FArticleId);
    if (rows.empty())
        return false;

    const QSqlRecord* row = nullptr;
    for (const QSqlRecord& r : rows) {
        if (r.value(QStringLiteral("REC_ID")).toInt() == FArticleId && !r.value(QStringLiteral("PREIS_TYP")).isNull() &&
            r.value(QStringLiteral("PREIS_TYP")).toInt() == priceType &&
            r.value(QStringLiteral("ADRESS_ID")).toInt() == CustomerId) {
            row = &r;
            break;
        }
    }
    // Without such a row the first row of the article is taken; the !row test keeps that first
    // pick.
    for (const QSqlRecord& r : rows) {
        if (!row && r.value(QStringLiteral("REC_ID")).toInt() == FArticleId)
            row = &r;
    }
    if (!row)
        return false;

    const int taxCode = row->value(QStringLiteral("STEUER_CODE")).toInt();
    // ownRow checks only the address, not the price type of the row taken.
    const bool ownRow = !row->value(QStringLiteral("ADRESS_ID")).isNull() &&
                        row->value(QStringLiteral("ADRESS_ID")).toInt() == CustomerId;
    const Decimal customerPrice = dec(*row, "PREIS");
    Decimal s;
    // A customer row with a non-zero PREIS sets the price; a lower special price replaces it
    // before any gross conversion.
    if (ownRow && !customerPrice.isZero()) {
        Decimal p = customerPrice;
        if (Gross) {
            if (specialReplaces(PriceLevel, p, s))
                p = s;
            Price = GetGrossPrice(taxCode, p);
        } else {
            Price = specialReplaces(PriceLevel, p, s) ? s : p;
        }
    } else {
        // Otherwise level 0 starts from the purchase price and other levels from the list price,
        // gross where the document is.
        const Decimal list = PriceLevel == 0 ? (Gross ? GetGrossPrice(taxCode, dec(*row, "EK_PREIS")) : dec(*row, "EK_PREIS"))
                                             : listPrice(*row, PriceLevel, Gross);
        Decimal p = list;
        auto specialAsDocument = [&](int level, const Decimal& against, Decimal& special) {
            Decimal discount;
            if (!GetSpecialPrice(level, special, discount))
                return false;
            if (Gross)
                special = GetGrossPrice(taxCode, special);
            if (!PriceRules::specialWins(special, against))
                return false;
            FActionPrice = true;
            return true;
        };
        if (specialAsDocument(PriceLevel, p, s))
            p = s;
        Price = p;
        // Graduated tiers start from the list price again and then face the special price: list
        // 100, special 90 and a 20 % tier give 80, since 90 is not below 80.
        if (PriceLevel != 0 && GetGraduatedPrice(Quantity, list, p)) {
            Price = p;
            if (specialAsDocument(PriceLevel, p, s))
                Price = s;
        }
    }

    const QString group = row->value(QStringLiteral("RABGRP_ID")).toString();
    // The discount group starts from the net list price and overrides every price above: VK1 100
    // with 10 % at level 1 gives 90.00, or 107.10 gross at 19 %.
    if (group != QLatin1String("-") && !group.isEmpty() && !ownRow) {
        Decimal p = listPrice(*row, PriceLevel, false);
        if (GetDiscountGroupPrice(group, PriceLevel, p)) {
            if (specialReplaces(PriceLevel, p, s))
                p = s;
            Price = Gross ? GetGrossPrice(taxCode, p) : p;
        }
    }
    // True once a row was found, even when the price found is zero.
    return true;
}
