/*
 * Reads a document's pricing and tax settings from its JOURNAL row and rewrites the row's totals
 * from its positions. UpdateDocumentTotals sums the document's top-level positions with
 * TotalsSelectSql and lets the TJEXTax object compute the exchange figures. It passes everything
 * to TotalsCalc::calculate and stores the result with TotalsUpdateSql. Each placeholder in both
 * statements is bound by name, so the names in the SQL and in the bind calls must match exactly.
 */
#include "billing/BillingDocument.h"

#include "billing/TJEXTax.h"
#include "platform/SqlQuery.h"

namespace {

// The net value of a position for WARE, LOHN, TKOST, by article kinds.
QString netByKind(const QString& kinds, const QString& alias)
{
    // The %1 is pasted directly after JP.ARTIKELTYP, so kinds must be a complete comparison such
    // as "='L'" or " IN (...)". On a document whose BRUTTO_FLAG is not 'N', GPREIS is divided by
    // one plus the rate of the position's tax code. For example, GPREIS 119 with code 1 and MWST_1
    // = 19 gives 119 / 1.19 = 100.00. Each position is rounded to two places before the sum.
    return QStringLiteral("SUM(IF(JP.ARTIKELTYP%1 AND TOP_POS_ID=-1,ROUND(IF (J.BRUTTO_FLAG='N', JP.GPREIS, GPREIS/ CASE "
                          "WHEN JP.STEUER_CODE=0 THEN 1+J.MWST_0/100 WHEN JP.STEUER_CODE=1 THEN 1+J.MWST_1/100 WHEN "
                          "JP.STEUER_CODE=2 THEN 1+J.MWST_2/100 WHEN JP.STEUER_CODE=3 THEN 1+J.MWST_3/100 END),2),0)) AS %2")
        .arg(kinds, alias);
}

// Reads a named column of the current row as a Decimal; a conversion error propagates to the
// caller.
Decimal dec(const SqlQuery& q, const QString& name) { return Decimal::fromVariant(q.value(name)); }

}  // namespace

// The query is filtered on one document id and grouped by it, so it yields one row when the
// document has top-level positions and none otherwise. ZSUMME_0..3 add GPREIS per tax code as
// stored, net or gross, while WARE, LOHN and TKOST are always net. GEWICHT is the sum of each
// position's weight times its quantity.
const QString BillingDocument::TotalsSelectSql =
    QStringLiteral("SELECT JP.JOURNAL_ID,J.BRUTTO_FLAG,J.MWST_FREI_FLAG, J.MWST_0,J.MWST_1,J.MWST_2,J.MWST_3, "
                   "SUM(JP.GEWICHT*JP.MENGE) AS GEWICHT, SUM(JP.G_RGEWINN) AS RGW, SUM(JP.PROVIS_WERT) AS PROVIS_WERT,\t"
                   "SUM(IF(JP.STEUER_CODE=0,GPREIS,0)) AS ZSUMME_0, SUM(IF(JP.STEUER_CODE=1,GPREIS,0)) AS ZSUMME_1, "
                   "SUM(IF(JP.STEUER_CODE=2,GPREIS,0)) AS ZSUMME_2, SUM(IF(JP.STEUER_CODE=3,GPREIS,0)) AS ZSUMME_3, ") +
    netByKind(QStringLiteral(" IN ('N','S','V','F','P')"), QStringLiteral("WARE")) + QStringLiteral(", ") +
    netByKind(QStringLiteral("='L'"), QStringLiteral("LOHN")) + QStringLiteral(", ") +
    netByKind(QStringLiteral("='K'"), QStringLiteral("TKOST")) +
    QStringLiteral(" FROM JOURNALPOS JP INNER JOIN JOURNAL J ON J.REC_ID=JP.JOURNAL_ID WHERE JP.JOURNAL_ID=:ID AND "
                   "JP.TOP_POS_ID=-1 GROUP BY JP.JOURNAL_ID");

// UpdateDocumentTotals binds every placeholder here on each call, including the four per-code
// columns of NSUMME, MSUMME and BSUMME.
const QString BillingDocument::TotalsUpdateSql = QStringLiteral(
    "UPDATE JOURNAL SET ATSUMME=:ATSUMME, ATMSUMME=:ATMSUMME, AT_MWST=:AT_MWST,\n"
    "NSUMME=:NSUMME, NSUMME_0=:NSUMME_0, NSUMME_1=:NSUMME_1, NSUMME_2=:NSUMME_2, NSUMME_3=:NSUMME_3,\n"
    "MSUMME=:MSUMME, MSUMME_0=:MSUMME_0, MSUMME_1=:MSUMME_1, MSUMME_2=:MSUMME_2, MSUMME_3=:MSUMME_3,\n"
    "BSUMME=:BSUMME, BSUMME_0=:BSUMME_0, BSUMME_1=:BSUMME_1, BSUMME_2=:BSUMME_2, BSUMME_3=:BSUMME_3,\n"
    "WARE=:WARE, LOHN=:LOHN, TKOST=:TKOST, ROHGEWINN=:ROHGEWINN, GEWICHT=:GEWICHT\n"
    "WHERE REC_ID=:REC_ID");

DocumentHeader BillingDocument::LoadDocumentHeader(const QSqlDatabase& db, int documentId,
                                                   const std::array<Decimal, 4>& clientVat)
{
    DocumentHeader header;
    // Starts from the client's VAT table, which is replaced by the document's rates only when
    // exactly one row is found.
    header.tax = clientVat;
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT PR_EBENE, BRUTTO_FLAG, MWST_FREI_FLAG, GLOBRABATT, MWST_0,MWST_1,MWST_2,MWST_3 "
                            "FROM JOURNAL WHERE REC_ID = :ID"));
    q.bind(QStringLiteral("ID"), documentId);
    q.open();
    if (q.rowCount() == 1) {
        q.first();
        header.globalDiscount = dec(q, QStringLiteral("GLOBRABATT"));
        header.priceLevel = q.asInt(QStringLiteral("PR_EBENE"));
        // Kept as the stored text; DocumentHeader::gross() counts only "Y" as gross.
        header.grossEnum = q.asString(QStringLiteral("BRUTTO_FLAG"));
        header.noTax = q.asString(QStringLiteral("MWST_FREI_FLAG")) == QLatin1String("Y");
        for (int k = 0; k < 4; ++k)
            header.tax[k] = dec(q, QStringLiteral("MWST_%1").arg(k));
    }
    return header;
}

TotalsResult BillingDocument::UpdateDocumentTotals(const QSqlDatabase& db, int documentId, TJEXTax& tax, int roundUnit)
{
    TotalsInput in;
    in.roundUnitCents = roundUnit;
    SqlQuery q(db);
    q.setSql(TotalsSelectSql);
    q.bind(QStringLiteral("ID"), documentId);
    q.open();
    // Without positions the input keeps its defaults, yet the totals are still calculated and
    // written, so the header totals are rewritten even for a document with no top-level positions.
    in.hasPositions = q.rowCount() == 1;
    if (in.hasPositions) {
        q.first();
        // Any flag other than "N" counts as gross here, which matches the division in netByKind.
        in.gross = q.asString(QStringLiteral("BRUTTO_FLAG")) != QLatin1String("N");
        in.taxFree = q.asString(QStringLiteral("MWST_FREI_FLAG")) == QLatin1String("Y");
        for (int k = 0; k < 4; ++k) {
            in.rates[k] = dec(q, QStringLiteral("MWST_%1").arg(k));
            in.codeSums[k] = dec(q, QStringLiteral("ZSUMME_%1").arg(k));
        }
        in.goods = dec(q, QStringLiteral("WARE"));
        in.labour = dec(q, QStringLiteral("LOHN"));
        in.costs = dec(q, QStringLiteral("TKOST"));
        in.margin = dec(q, QStringLiteral("RGW"));
        in.weight = dec(q, QStringLiteral("GEWICHT"));
        // The exchange figures are computed only when positions exist. The sums are copied into
        // the input here and bound again below from the same object.
        tax.CalculateExchangeTax(documentId, 3, in.taxFree);
        in.exchangeSum = tax.ExchangeSum();
        in.exchangeTaxSum = tax.ExchangeTaxSum();
    }
    // The select's result is released before the update runs on the same connection.
    q.close();
    const TotalsResult r = TotalsCalc::calculate(in);

    SqlQuery update(db);
    update.setSql(TotalsUpdateSql);
    update.bind(QStringLiteral("ATSUMME"), tax.ExchangeSum().toVariant());
    update.bind(QStringLiteral("ATMSUMME"), tax.ExchangeTaxSum().toVariant());
    update.bind(QStringLiteral("AT_MWST"), tax.ExchangeTax().toVariant());
    for (int k = 0; k < 4; ++k) {
        update.bind(QStringLiteral("NSUMME_%1").arg(k), r.net[k].toVariant());
        update.bind(QStringLiteral("MSUMME_%1").arg(k), r.tax[k].toVariant());
        update.bind(QStringLiteral("BSUMME_%1").arg(k), r.gross[k].toVariant());
    }
    update.bind(QStringLiteral("NSUMME"), r.netSum.toVariant());
    update.bind(QStringLiteral("MSUMME"), r.taxSum.toVariant());
    update.bind(QStringLiteral("BSUMME"), r.grossSum.toVariant());
    update.bind(QStringLiteral("WARE"), r.goods.toVariant());
    update.bind(QStringLiteral("LOHN"), r.labour.toVariant());
    update.bind(QStringLiteral("TKOST"), r.costs.toVariant());
    update.bind(QStringLiteral("ROHGEWINN"), r.margin.toVariant());
    update.bind(QStringLiteral("GEWICHT"), r.weight.toVariant());
    update.bind(QStringLiteral("REC_ID"), documentId);
    update.exec();
    return r;
}
