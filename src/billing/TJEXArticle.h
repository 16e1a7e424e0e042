#pragma once

#include "platform/Decimal.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <array>
#include <vector>

class TJEXClients;

// The ERP's price finder for one article: customer prices, list prices per
// price level, special prices with a validity period, graduated prices by
// quantity and discount groups, for net and gross documents (rules in
// PriceRules). Only reads the ERP's tables, each query once per instance;
// database errors travel to the caller.
class TJEXArticle {
public:
    // The price query billing assigns to SQL: one row per price type and address.
    static const QString PriceQuerySql;

    TJEXArticle(TJEXClients& clients, int articleId);

    int ArticleId() const { return FArticleId; }
    void SetArticleId(int id) { FArticleId = id; }
    QString SQL() const;
    void SetSQL(const QString& sql) { FSQL = sql; }
    bool IsActionPrice() const { return FActionPrice; }
    int RoundUnit() const { return FRoundUnit; }
    QString SpecialItemText() const { return FSpecialItemText; }
    QString SpecialItemSearchText() const { return FSpecialItemSearchText; }

    bool GetPrice(int CustomerId, int PriceLevel, bool Gross, const Decimal& Quantity, Decimal& Price);
    // With the client's VAT table (codes 1..3; any other code takes entry 0).
    Decimal GetGrossPrice(int VatCode, const Decimal& Price) const;
    bool GetDiscountGroupPrice(const QString& GroupId, int PriceLevel, Decimal& Price);
    bool GetSpecialPrice(int PriceLevel, Decimal& Price, Decimal& Discount);
    bool GetGraduatedPrice(const Decimal& Quantity, const Decimal& SalesPrice, Decimal& Price);

private:
    void SetSpecialItemText(const QString& dateText);
    std::vector<QSqlRecord> readRows(const QString& sql, const QString& param, const QVariant& value) const;
    static Decimal listPrice(const QSqlRecord& row, int level, bool gross);
    // The special price s for level L when it is valid and wins over p.
    bool specialReplaces(int level, const Decimal& p, Decimal& s);

    TJEXClients& FClients;
    int FArticleId;
    bool FActionPrice = false;
    int FRoundUnit = 1;
    QString FSQL;
    QString FSpecialItemText;
    QString FSpecialItemSearchText;
    std::array<Decimal, 4> FVatTable;
    // Each price table is read once per instance (a billing run has its own).
    mutable QHash<QString, std::vector<QSqlRecord>> FRowCache;
};
