/*
 * Qt data-driven tests for tax rates, country VAT lookup, address gross and tax-free flags,
 * exchange tax, article price lookup and document totals, all run against a private test database.
 * initTestCase builds that database and the TDM1 data module, loads the ERP settings and pins the
 * clock, so price validity windows are checked against one fixed day. init runs before every case:
 * it empties the article, price, discount-group, document and position tables and removes the
 * registry, country and address rows that cases insert. It also restores the client's four tax
 * rates, so no case depends on what an earlier one wrote. Each case then inserts only the rows it
 * needs, builds a fresh TJEXTax or TJEXArticle over clients(), and compares the computed values or
 * the rows written back.
 */
#include "TestDatabase.h"

#include "billing/BillingDocument.h"
#include "billing/TJEXArticle.h"
#include "billing/TJEXTax.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "signin/TJEXClients.h"

#include <QStandardPaths>
#include <QtTest>

// The ERP's tax settings, article prices and document totals on the private
// MariaDB: the registry rows, price rows and positions each case needs.
class TstBillingPrices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void defaultTaxCode_data();
    void defaultTaxCode();
    void registryRatesThatDifferFromTheDefaults();
    void defaultCodeAndRateSetters();
    void countryTax_data();
    void countryTax();
    void countryTaxOfACountry();
    void addressTaxAndGrossFlags_data();
    void addressTaxAndGrossFlags();
    void exchangeTax_data();
    void exchangeTax();
    void articlePrice_data();
    void articlePrice();
    void grossSpecialPriceIsConvertedBeforeItCompetes();
    void documentTotalsWritten_data();
    void documentTotalsWritten();

private:
    // Returns what SqlQuery::execute reports; every caller here ignores it, so a failing statement
    // only shows up as a wrong later comparison.
    int exec(const QString& sql) { return SqlQuery::execute(m_db, sql); }
    // Dereferences the data module's client object, so it is usable only between initTestCase and
    // cleanupTestCase.
    TJEXClients& clients() { return *m_dm->Clients; }

    TestDatabase m_test;
    std::unique_ptr<TDM1> m_dm;
    // Copy of the data module's connection handle; cleared in cleanupTestCase before the module
    // itself is destroyed.
    QSqlDatabase m_db;
};

// The ERP settings are loaded once here, before any TJEXTax is built. Every case reads rates from
// the clients() object through TJEXTax.
void TstBillingPrices::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_test = TestDatabase::create(QStringLiteral("billingprices"));
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("billingprices"));
    m_test.connect(QStringLiteral("billingprices"));
    m_db = m_dm->Connection();
    QVERIFY(m_db.isOpen());
    clients().LoadErpSettings();
    // All GUELTIG_VON/GUELTIG_BIS cases in articlePrice_data are named relative to this pinned day
    // ("yesterday", "from tomorrow").
    TJEXClock::setNow(QDateTime(QDate(2026, 5, 10), QTime(9, 0)));
}

void TstBillingPrices::init()
{
    // Clears these tables completely, so every document and article id a case uses (1, 5, 10, 11)
    // starts free.
    for (const char* table : {"ARTIKEL", "ARTIKEL_PREIS", "RABATTGRUPPEN", "JOURNAL", "JOURNALPOS"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Removes the flag, so each exchangeTax row sets it itself through setRegValue.
    exec(QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY='MAIN' AND NAME='USE_EXTAX'"));
    // The C++ literal yields two backslashes in the SQL, which MariaDB's default string escaping
    // reads as one, giving the key MAIN\MWST.
    exec(QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY='MAIN\\\\MWST' AND NAME IN ('DEFAULT','4','5')"));
    // The client's rates as seeded, whatever a test before wrote.
    exec(QStringLiteral("UPDATE REGISTRY SET VAL_DOUBLE = ELT(NAME + 1, 0, 19, 7, 0) WHERE MAINKEY='MAIN\\\\MWST' "
                        "AND NAME IN ('0','1','2','3')"));
    exec(QStringLiteral("DELETE FROM LAND WHERE ID IN ('ZA', 'ZB')"));
    // Only ids from 90000 up belong to these tests; lower address rows are left as seeded.
    for (const char* table : {"ADRESSEN", "ADRESSEN_ASP", "ADRESSEN_LIEF"})
        exec(QStringLiteral("DELETE FROM %1 WHERE REC_ID >= 90000").arg(QLatin1String(table)));
}

void TstBillingPrices::cleanupTestCase()
{
    // Clears m_db before resetting m_dm, so no handle to the connection outlives the module that
    // owns it.
    TJEXClock::reset();
    m_db = QSqlDatabase();
    m_dm.reset();
}

void TstBillingPrices::defaultTaxCode_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("code");
    // An empty row means no DEFAULT registry row is inserted; both this and an out-of-range value
    // fall back to code 2.
    QTest::newRow("no DEFAULT row") << "" << 2;
    QTest::newRow("DEFAULT 1") << "1" << 1;
    QTest::newRow("DEFAULT 7 outside 0..3") << "7" << 2;
}

void TstBillingPrices::defaultTaxCode()
{
    QFETCH(QString, row);
    QFETCH(int, code);
    if (!row.isEmpty())
        exec(QStringLiteral("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_INT) VALUES ('MAIN\\\\MWST', 'DEFAULT', %1)").arg(row));
    TJEXTax tax(clients());
    QCOMPARE(tax.DefaultTaxCode(), code);
    QCOMPARE(tax.TaxValue(1), Decimal::fromInt(19));
    // init deleted registry rows '4' and '5', so the exchange tax uses 10 and the agent tax uses
    // 19 here.
    QCOMPARE(tax.ExchangeTax(), Decimal::fromInt(10));  // no row: 10 %
    QCOMPARE(tax.AgentTax(), Decimal::fromInt(19));
    QCOMPARE(tax.GetDefaultTaxValue(2), Decimal::fromInt(7));
    // Only index 4 is probed. The exact German message text is part of what is compared.
    try {
        tax.GetDefaultTaxValue(4);
        QFAIL("index 4 accepted");
    } catch (const std::out_of_range& e) {
        QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Fehler: Ungültiger Index (4), MwSt-Satz auslesen!"));
    }
}

void TstBillingPrices::registryRatesThatDifferFromTheDefaults()
{
    // Every rate differs from the built-in 0 / 19 / 7 / 0, 10 and 19.
    exec(QStringLiteral("UPDATE REGISTRY SET VAL_DOUBLE = ELT(NAME + 1, 1.5, 16, 5, 2.5) WHERE MAINKEY='MAIN\\\\MWST' "
                        "AND NAME IN ('0','1','2','3')"));
    // Row '4' feeds ExchangeTax and row '5' feeds AgentTax, as the expectations below show. The
    // DEFAULT row stores its code in VAL_INT, not VAL_DOUBLE.
    exec(QStringLiteral("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_DOUBLE, VAL_INT) VALUES ('MAIN\\\\MWST', '4', 12, NULL), "
                        "('MAIN\\\\MWST', '5', 20, NULL), ('MAIN\\\\MWST', 'DEFAULT', NULL, 1)"));
    TJEXTax tax(clients());
    QStringList rates;
    for (int code = 0; code < 4; ++code)
        rates << tax.TaxValue(code).toString() + u'/' + tax.GetDefaultTaxValue(code).toString();
    QCOMPARE(rates, (QStringList{"1.5/1.5", "16/16", "5/5", "2.5/2.5"}));
    QCOMPARE(tax.ExchangeTax().toString(), QStringLiteral("12"));
    QCOMPARE(tax.AgentTax().toString(), QStringLiteral("20"));
    QCOMPARE(tax.DefaultTaxCode(), 1);
    // GetDefaultTax is the rate of the default code: code 1 gives 16 here.
    QCOMPARE(tax.GetDefaultTax().toString(), QStringLiteral("16"));
}

void TstBillingPrices::defaultCodeAndRateSetters()
{
    TJEXTax tax(clients());
    QCOMPARE(tax.GetDefaultTax().toString(), QStringLiteral("7"));  // code 2 without a DEFAULT row
    // Reads one column of a MAIN\MWST registry row, binding the row name to :N.
    const auto stored = [&](const QString& name, const char* column) {
        return SqlQuery::scalar(m_db, QStringLiteral("SELECT %1 FROM REGISTRY WHERE MAINKEY='MAIN\\\\MWST' AND NAME=:N")
                                          .arg(QLatin1String(column)),
                                {{QStringLiteral("N"), name}});
    };
    tax.SetDefaultTaxCode(1);
    QCOMPARE(tax.DefaultTaxCode(), 1);
    QCOMPARE(stored(QStringLiteral("DEFAULT"), "VAL_INT").toInt(), 1);
    QCOMPARE(tax.GetDefaultTax().toString(), QStringLiteral("19"));
    // An out-of-range code is stored as 2 both in the object and in the registry row.
    tax.SetDefaultTaxCode(9);  // outside 0..3
    QCOMPARE(tax.DefaultTaxCode(), 2);
    QCOMPARE(stored(QStringLiteral("DEFAULT"), "VAL_INT").toInt(), 2);

    // Arguments are value, then code; the value is written to VAL_DOUBLE of registry row '2'.
    tax.SetDefaultTaxValue(Decimal::parse(u"7.7"), 2);
    QCOMPARE(Decimal::fromVariant(stored(QStringLiteral("2"), "VAL_DOUBLE")).toString(), QStringLiteral("7.7"));
    // Read again: the current rates, the default rate and a new object all have it.
    QCOMPARE(tax.TaxValue(2).toString(), QStringLiteral("7.7"));
    QCOMPARE(tax.GetDefaultTax().toString(), QStringLiteral("7.7"));
    // Fresh objects read the registry again, which proves the setters persisted and did not only
    // change memory.
    QCOMPARE(TJEXTax(clients()).GetDefaultTaxValue(2).toString(), QStringLiteral("7.7"));
    QCOMPARE(TJEXTax(clients()).DefaultTaxCode(), 2);
}

void TstBillingPrices::countryTax_data()
{
    // Which of delivery address 90001, contact 90002 and address 90003 ask for their country's VAT.
    QTest::addColumn<QString>("flags");      // "LAP": delivery, contact, address flag set
    QTest::addColumn<QString>("countries");  // their LAND, in the same order
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("rates");      // current rates 0..3 afterwards
    // The flagged delivery address in ZA wins. ZA's MWST_2 is 0, so code 2 keeps the client's 7
    // while codes 1 and 3 take 20 and 5.5. Code 0 stays 0.
    QTest::newRow("delivery address first") << "LAP" << "za/zb/zb" << true
                                            << "Hinweis: Abweichende MwSt aus Lieferadresse (S1: 20.00% / S2: 7.00% / "
                                               "S3: 5.50%)"
                                            << "0 20 7 5.5";
    // The delivery address is not flagged, so the flagged contact decides, and all three ZB rates
    // apply.
    QTest::newRow("contact when the delivery address does not ask") << "-AP" << "za/zb/za" << true
                                            << "Hinweis: Abweichende MwSt aus Ansprechpartner (S1: 8.10% / S2: 2.60% / "
                                               "S3: 3.80%)"
                                            << "0 8.1 2.6 3.8";
    QTest::newRow("address last") << "--A" << "zb/zb/za" << true
                                  << "Hinweis: Abweichende MwSt aus Adresse (S1: 20.00% / S2: 7.00% / S3: 5.50%)"
                                  << "0 20 7 5.5";
    QTest::newRow("none asks") << "---" << "za/za/za" << false << "" << "0 19 7 0";
    // The flagged delivery address points at a country with no LAND row, so SetTax fails. The
    // flagged address in ZA is not consulted afterwards.
    QTest::newRow("flagged country without rates: later tables not tried") << "L-A" << "xx/za/za" << false << ""
                                                                            << "0 19 7 0";
}

void TstBillingPrices::countryTax()
{
    QFETCH(QString, flags);
    QFETCH(QString, countries);
    QFETCH(bool, result);
    QFETCH(QString, info);
    QFETCH(QString, rates);
    // ZA keeps the client's rate for code 2 (its MWST_2 is 0).
    exec(QStringLiteral("INSERT INTO LAND (ID, NAME, MWST_1, MWST_2, MWST_3) VALUES ('ZA', 'A-Land', 20, 0, 5.5), "
                        "('ZB', 'B-Land', 8.1, 2.6, 3.8)"));
    const QStringList land = countries.split(u'/');
    // '-' maps to 0 and any other character to 1; the letters only make the data rows readable.
    const auto flag = [&](int i) { return flags.at(i) == u'-' ? 0 : 1; };
    exec(QStringLiteral("INSERT INTO ADRESSEN_LIEF (REC_ID, ADDR_ID, LAND, MWST_LAND_FLAG) VALUES (90001, 90003, '%1', %2)")
             .arg(land[0]).arg(flag(0)));
    exec(QStringLiteral("INSERT INTO ADRESSEN_ASP (REC_ID, ADDR_ID, LAND, MWST_LAND_FLAG) VALUES (90002, 90003, '%1', %2)")
             .arg(land[1]).arg(flag(1)));
    exec(QStringLiteral("INSERT INTO ADRESSEN (REC_ID, MATCHCODE, LAND, MWST_LAND_FLAG) VALUES (90003, 'LAND', '%1', %2)")
             .arg(land[2]).arg(flag(2)));
    TJEXTax tax(clients());
    // Argument order is address, contact, delivery address, matching ids 90003, 90002 and 90001
    // inserted above.
    QCOMPARE(tax.SetTax(90003, 90002, 90001), result);
    QCOMPARE(tax.GetTaxInfo(), info);
    QStringList current;
    for (int code = 0; code < 4; ++code)
        current << tax.TaxValue(code).toString();
    QCOMPARE(current.join(u' '), rates);
    // Only the current rates change; the client's default rates are untouched.
    QCOMPARE(tax.GetDefaultTaxValue(1).toString(), QStringLiteral("19"));  // the client's rates stay
    // Ids below 1 are never read.
    QVERIFY(!tax.SetTax(0, -1, 0));
    QCOMPARE(tax.TaxValue(1).toString(), QStringLiteral("19"));
}

void TstBillingPrices::countryTaxOfACountry()
{
    exec(QStringLiteral("INSERT INTO LAND (ID, NAME, MWST_1, MWST_2, MWST_3) VALUES ('ZA', 'A-Land', 20, 0, 5.5)"));
    TJEXTax tax(clients());
    // The country id is passed in lower case against the upper-case LAND id; CountryId returns it
    // exactly as given.
    QVERIFY(tax.GetCountryTax(QStringLiteral("za")));  // looked up in upper case
    QCOMPARE(tax.CountryId(), QStringLiteral("za"));
    // Code 2 shows the client's 7 because ZA's MWST_2 is 0.
    QCOMPARE(tax.TaxValue(1).toString() + u' ' + tax.TaxValue(2).toString() + u' ' + tax.TaxValue(3).toString(),
             QStringLiteral("20 7 5.5"));
    // A failed lookup returns false and restores the client's rates, 19 and 0, even after the
    // earlier success.
    QVERIFY(!tax.GetCountryTax(QStringLiteral("QQ")));
    QCOMPARE(tax.TaxValue(1).toString() + u' ' + tax.TaxValue(3).toString(), QStringLiteral("19 0"));
}

void TstBillingPrices::addressTaxAndGrossFlags_data()
{
    // The SQL fragment is pasted into the VALUES list as the last two columns.
    QTest::addColumn<QString>("values");  // BRUTTO_FLAG, MWST_FREI_FLAG; empty: no address
    QTest::addColumn<bool>("taxFree");
    QTest::addColumn<bool>("gross");
    QTest::newRow("gross customer") << "'Y', 'N'" << false << true;
    QTest::newRow("tax-free customer") << "'N', 'Y'" << true << false;
    QTest::newRow("both") << "'Y', 'Y'" << true << true;
    QTest::newRow("no such address") << "" << false << false;
}

void TstBillingPrices::addressTaxAndGrossFlags()
{
    QFETCH(QString, values);
    QFETCH(bool, taxFree);
    QFETCH(bool, gross);
    // Address 90004 sets both flags, so both are true before the second call in every row.
    exec(QStringLiteral("INSERT INTO ADRESSEN (REC_ID, MATCHCODE, BRUTTO_FLAG, MWST_FREI_FLAG) VALUES (90004, 'X', 'Y', 'Y')"));
    if (!values.isEmpty())
        exec(QStringLiteral("INSERT INTO ADRESSEN (REC_ID, MATCHCODE, BRUTTO_FLAG, MWST_FREI_FLAG) VALUES (90005, 'F', %1)")
                 .arg(values));
    TJEXTax tax(clients());
    tax.GetAddrTaxGrossValues(90004);  // set first, so a missing address must reset them
    tax.GetAddrTaxGrossValues(90005);
    QCOMPARE(tax.TaxFlag(), taxFree);
    QCOMPARE(tax.GrossFlag(), gross);
}

void TstBillingPrices::exchangeTax_data()
{
    QTest::addColumn<bool>("useExtax");
    QTest::addColumn<bool>("noTax");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("taxSum");
    // Document 1 is tax-free only in the third row; there, and with USE_EXTAX off, both sums stay
    // 0.
    QTest::newRow("used") << true << false << "19" << "9.5";
    QTest::newRow("not used") << false << false << "0" << "0";
    QTest::newRow("tax-free document") << true << true << "0" << "0";
}

void TstBillingPrices::exchangeTax()
{
    QFETCH(bool, useExtax);
    QFETCH(bool, noTax);
    QFETCH(QString, sum);
    QFETCH(QString, taxSum);
    QVERIFY(clients().setRegValue(QStringLiteral("MAIN"), QStringLiteral("USE_EXTAX"), useExtax));
    exec(QStringLiteral("INSERT INTO JOURNAL (REC_ID, QUELLE, MWST_1) VALUES (1, 18, 19)"));
    // Two positions with the same price-level fields except ALTTEIL_FLAG ('Y' on 100.00, 'N' on
    // 500), both with ALTTEIL_PROZ 50 and tax code 1.
    exec(QStringLiteral("INSERT INTO JOURNALPOS (JOURNAL_ID, ARTIKELTYP, ALTTEIL_FLAG, TOP_POS_ID, GPREIS, STEUER_CODE, "
                        "ALTTEIL_PROZ) VALUES (1, 'N', 'Y', -1, 100.00, 1, 50), (1, 'N', 'N', -1, 500, 1, 50)"));
    TJEXTax tax(clients());
    tax.CalculateExchangeTax(1, 3, noTax);
    QCOMPARE(tax.ExchangeSum().toString(), sum);
    QCOMPARE(tax.ExchangeTaxSum().toString(), taxSum);
    // The position table name is checked only in the row where the calculation actually ran.
    if (useExtax && !noTax)
        QCOMPARE(tax.PositionTableName(), QStringLiteral("JOURNALPOS"));
}

void TstBillingPrices::articlePrice_data()
{
    QTest::addColumn<QStringList>("priceRows");  // ARTIKEL_PREIS value lists
    QTest::addColumn<QString>("rabgrp");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("action");
    // Columns of a price row: PREIS_TYP, ADRESS_ID, PREIS, MENGE2, PREIS2, GUELTIG_VON, GUELTIG_BIS
    const QString graduated = QStringLiteral("3, -99, 0, 1, 10, NULL, NULL");
    // Special price 80 (PREIS_TYP 6, valid for anyone via -99), with a window that contains the
    // pinned day.
    const QString special = QStringLiteral("6, -99, 80, 0, 0, '2026-05-01', '2026-05-31'");
    QTest::newRow("list price, no price rows") << QStringList{} << "-" << 1 << "1.75" << "95" << false;
    QTest::newRow("graduated") << QStringList{graduated} << "-" << 1 << "1.75" << "85.5" << false;
    QTest::newRow("graduated below its threshold") << QStringList{graduated} << "-" << 1 << "0.75" << "95" << false;
    // 80 is below the graduated 85.5, so the special wins and the result is flagged as an action
    // price.
    QTest::newRow("valid special beats graduated") << QStringList{graduated, special} << "-" << 1 << "1.75" << "80" << true;
    QTest::newRow("special expired yesterday")
        << QStringList{graduated, "6, -99, 80, 0, 0, NULL, '2026-05-09'"} << "-" << 1 << "1.75" << "85.5" << false;
    // A special with no GUELTIG_BIS is not used; the list price 95 stands.
    QTest::newRow("special without end date")
        << QStringList{"6, -99, 80, 0, 0, NULL, NULL"} << "-" << 1 << "1.75" << "95" << false;
    QTest::newRow("special from tomorrow")
        << QStringList{"6, -99, 80, 0, 0, '2026-05-11', '2026-05-31'"} << "-" << 1 << "1.75" << "95" << false;
    // ADRESS_ID 7 matches the address passed to GetPrice, so the customer price 70 replaces the
    // list price and the discount group is not applied.
    QTest::newRow("customer price") << QStringList{"3, 7, 70, 0, 0, NULL, NULL"} << "RG1" << 1 << "1.75" << "70" << false;
    // A zero customer price is ignored, and the RG1 discount is not applied either: 95 rather than
    // 81.23.
    QTest::newRow("customer row with price 0: list price, no group")
        << QStringList{"3, 7, 0, 0, 0, NULL, NULL"} << "RG1" << 1 << "1.75" << "95" << false;
    // 95.00 less 10 % less 5 % = 81.225, to cents 81.23 (half away from zero).
    QTest::newRow("discount group 10 then 5") << QStringList{} << "RG1" << 1 << "1" << "81.23" << false;
    // The article's 'rg1' does not match the group id 'RG1', so no discount is taken.
    QTest::newRow("discount group case must match") << QStringList{} << "rg1" << 1 << "1" << "95" << false;
    // Level 0 returns EK_PREIS 50 instead of VK1.
    QTest::newRow("purchase level uses EK") << QStringList{} << "-" << 0 << "1" << "50" << false;
}

void TstBillingPrices::articlePrice()
{
    QFETCH(QStringList, priceRows);
    QFETCH(QString, rabgrp);
    QFETCH(int, level);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, action);
    // The list price for level 1 is VK1 95.00. The rows without a group use '-', which has no
    // RABATTGRUPPEN row.
    exec(QStringLiteral("INSERT INTO ARTIKEL (REC_ID, ARTNUM, ARTIKELTYP, VK1, VK5, EK_PREIS, STEUER_CODE, RABGRP_ID) "
                        "VALUES (10, 'STD', 'L', 95.00, 120, 50, 1, '%1')").arg(rabgrp));
    for (const QString& row : priceRows)
        exec(QStringLiteral("INSERT INTO ARTIKEL_PREIS (ARTIKEL_ID, PREIS_TYP, ADRESS_ID, PREIS, MENGE2, PREIS2, "
                            "GUELTIG_VON, GUELTIG_BIS) VALUES (10, %1)").arg(row));
    // Two RG1 rows differ in LIEF_RABGRP. The 81.23 expectation matches the first row's 10 and 5,
    // not the second row's 50.
    exec(QStringLiteral("INSERT INTO RABATTGRUPPEN (RABGRP_ID, RABGRP_TYP, LIEF_RABGRP, RABATT1, RABATT2, RABATT3) "
                        "VALUES ('RG1', 6, 1, 10, 5, 0), ('RG1', 6, 2, 50, 0, 0)"));
    TJEXArticle article(clients(), 10);
    // The price query must be set before GetPrice is called.
    article.SetSQL(TJEXArticle::PriceQuerySql);
    Decimal found;
    // Arguments are the address id, the price level, the gross switch, the quantity, and the
    // output price.
    QVERIFY(article.GetPrice(7, level, false, Decimal::parse(quantity), found));
    QCOMPARE(found.toString(), price);
    QCOMPARE(article.IsActionPrice(), action);
}

void TstBillingPrices::grossSpecialPriceIsConvertedBeforeItCompetes()
{
    // The article has only a gross list price, 10.00, with tax code 1 at 19 %.
    exec(QStringLiteral("INSERT INTO ARTIKEL (REC_ID, ARTNUM, VK1B, STEUER_CODE) VALUES (11, 'G', 10.00, 1)"));
    exec(QStringLiteral("INSERT INTO ARTIKEL_PREIS (ARTIKEL_ID, PREIS_TYP, ADRESS_ID, PREIS, GUELTIG_BIS) "
                        "VALUES (11, 6, -99, 7.00, '2026-06-30')"));
    TJEXArticle article(clients(), 11);
    article.SetSQL(TJEXArticle::PriceQuerySql);
    Decimal found;
    QVERIFY(article.GetPrice(7, 1, true, Decimal::fromInt(1), found));
    // The special 7.00 is converted first: 7.00 × 1.19 = 8.33. That is below the gross list price
    // 10.00, so the special wins.
    QCOMPARE(found.toString(), QStringLiteral("8.33"));
    QVERIFY(article.IsActionPrice());
    // Id -1 is an article that cannot exist, so GetPrice returns false.
    TJEXArticle none(clients(), -1);
    QVERIFY(!none.GetPrice(7, 1, true, Decimal::fromInt(1), found));
}

void TstBillingPrices::documentTotalsWritten_data()
{
    QTest::addColumn<QString>("grossFlag");
    QTest::addColumn<QStringList>("positions");  // GPREIS, STEUER_CODE, ARTIKELTYP, GEWICHT, MENGE, G_RGEWINN
    // BSUMME_1, MSUMME_1, NSUMME_1, BSUMME, LOHN, WARE, ROHGEWINN, GEWICHT
    QTest::addColumn<QStringList>("expected");
    // Gross 178.05 / 1.19 gives a net of 149.62, and the tax is the difference, 28.43. ARTIKELTYP
    // 'L' puts the net into LOHN; G_RGEWINN 10 becomes ROHGEWINN.
    QTest::newRow("gross 178.05 on code 1") << "Y" << QStringList{"178.05, 1, 'L', 0, 1, 10"}
                                            << QStringList{"178.05", "28.43", "149.62", "178.05", "149.62", "0", "10", "0"};
    // Net 100.05 at 19 % gives 19.0095, so the tax is 19.01 and the gross 119.06. 'N' positions
    // fill WARE. The profit 0.005 rounds to 0.01 and the weight 1.23456 to 1.235.
    QTest::newRow("net 100 + 0.05 on code 1")
        << "N" << QStringList{"100.00, 1, 'N', 1.23456, 1, 0.005", "0.05, 1, 'N', 0, 1, 0"}
        << QStringList{"119.06", "19.01", "100.05", "119.06", "0", "100.05", "0.01", "1.235"};
    // With no positions, the preset 999 values must still be overwritten with 0.
    QTest::newRow("no positions") << "N" << QStringList{}
                                  << QStringList{"0", "0", "0", "0", "0", "0", "0", "0"};
}

void TstBillingPrices::documentTotalsWritten()
{
    QFETCH(QString, grossFlag);
    QFETCH(QStringList, positions);
    QFETCH(QStringList, expected);
    // NSUMME, BSUMME and WARE start at 999, so every expected value proves the column was
    // recalculated rather than left alone.
    exec(QStringLiteral("INSERT INTO JOURNAL (REC_ID, QUELLE, BRUTTO_FLAG, MWST_1, MWST_2, NSUMME, BSUMME, WARE) "
                        "VALUES (5, 13, '%1', 19, 7, 999, 999, 999)").arg(grossFlag));
    for (const QString& p : positions)
        exec(QStringLiteral("INSERT INTO JOURNALPOS (JOURNAL_ID, GPREIS, STEUER_CODE, ARTIKELTYP, GEWICHT, MENGE, "
                            "G_RGEWINN) VALUES (5, %1)").arg(p));
    TJEXTax tax(clients());
    BillingDocument::UpdateDocumentTotals(m_db, 5, tax, 1);
    SqlQuery q(m_db);
    // AT_MWST is read as the ninth column and is checked on its own, against 10 in every row.
    q.exec(QStringLiteral("SELECT BSUMME_1, MSUMME_1, NSUMME_1, BSUMME, LOHN, WARE, ROHGEWINN, GEWICHT, AT_MWST "
                          "FROM JOURNAL WHERE REC_ID=5"));
    QStringList actual;
    for (int i = 0; i < 8; ++i)
        actual << Decimal::fromVariant(q.value(i)).toString();
    QCOMPARE(actual, expected);
    QCOMPARE(Decimal::fromVariant(q.value(8)).toString(), QStringLiteral("10"));

    // With an empty default list, the header's gross flag comes from BRUTTO_FLAG and tax[2] from
    // MWST_2 of the stored document.
    const DocumentHeader header = BillingDocument::LoadDocumentHeader(m_db, 5, {});
    QCOMPARE(header.gross(), grossFlag == QLatin1String("Y"));
    QCOMPARE(header.tax[2], Decimal::fromInt(7));
    // For a document id that does not exist, the header falls back to price level 5 and takes its
    // tax rates from the list passed in, so tax[1] is 19.
    const DocumentHeader missing = BillingDocument::LoadDocumentHeader(m_db, 404, {Decimal(), Decimal::fromInt(19)});
    QCOMPARE(missing.priceLevel, 5);
    QCOMPARE(missing.tax[1], Decimal::fromInt(19));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstBillingPrices)
#include "tst_billingprices.moc"
