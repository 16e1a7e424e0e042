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
    void exchangeTax_data();
    void exchangeTax();
    void articlePrice_data();
    void articlePrice();
    void grossSpecialPriceIsConvertedBeforeItCompetes();
    void documentTotalsWritten_data();
    void documentTotalsWritten();

private:
    int exec(const QString& sql) { return SqlQuery::execute(m_db, sql); }
    TJEXClients& clients() { return *m_dm->Clients; }

    TestDatabase m_test;
    std::unique_ptr<TDM1> m_dm;
    QSqlDatabase m_db;
};

void TstBillingPrices::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_test = TestDatabase::create(QStringLiteral("billingprices"));
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("billingprices"));
    m_test.connect(QStringLiteral("billingprices"));
    m_db = m_dm->Connection();
    QVERIFY(m_db.isOpen());
    clients().LoadErpSettings();
    TJEXClock::setNow(QDateTime(QDate(2026, 5, 10), QTime(9, 0)));
}

void TstBillingPrices::init()
{
    for (const char* table : {"ARTIKEL", "ARTIKEL_PREIS", "RABATTGRUPPEN", "JOURNAL", "JOURNALPOS"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    exec(QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY='MAIN' AND NAME='USE_EXTAX'"));
    exec(QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY='MAIN\\\\MWST' AND NAME IN ('DEFAULT','4','5')"));
}

void TstBillingPrices::cleanupTestCase()
{
    TJEXClock::reset();
    m_db = QSqlDatabase();
    m_dm.reset();
}

void TstBillingPrices::defaultTaxCode_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("code");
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
    QCOMPARE(tax.ExchangeTax(), Decimal::fromInt(10));  // no row: 10 %
    QCOMPARE(tax.AgentTax(), Decimal::fromInt(19));
    QCOMPARE(tax.GetDefaultTaxValue(2), Decimal::fromInt(7));
    try {
        tax.GetDefaultTaxValue(4);
        QFAIL("index 4 accepted");
    } catch (const std::out_of_range& e) {
        QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Fehler: Ungültiger Index (4), MwSt-Satz auslesen!"));
    }
}

void TstBillingPrices::exchangeTax_data()
{
    QTest::addColumn<bool>("useExtax");
    QTest::addColumn<bool>("noTax");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("taxSum");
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
    exec(QStringLiteral("INSERT INTO JOURNALPOS (JOURNAL_ID, ARTIKELTYP, ALTTEIL_FLAG, TOP_POS_ID, GPREIS, STEUER_CODE, "
                        "ALTTEIL_PROZ) VALUES (1, 'N', 'Y', -1, 100.00, 1, 50), (1, 'N', 'N', -1, 500, 1, 50)"));
    TJEXTax tax(clients());
    tax.CalculateExchangeTax(1, 3, noTax);
    QCOMPARE(tax.ExchangeSum().toString(), sum);
    QCOMPARE(tax.ExchangeTaxSum().toString(), taxSum);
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
    const QString special = QStringLiteral("6, -99, 80, 0, 0, '2026-05-01', '2026-05-31'");
    QTest::newRow("list price, no price rows") << QStringList{} << "-" << 1 << "1.75" << "95" << false;
    QTest::newRow("graduated") << QStringList{graduated} << "-" << 1 << "1.75" << "85.5" << false;
    QTest::newRow("graduated below its threshold") << QStringList{graduated} << "-" << 1 << "0.75" << "95" << false;
    QTest::newRow("valid special beats graduated") << QStringList{graduated, special} << "-" << 1 << "1.75" << "80" << true;
    QTest::newRow("special expired yesterday")
        << QStringList{graduated, "6, -99, 80, 0, 0, NULL, '2026-05-09'"} << "-" << 1 << "1.75" << "85.5" << false;
    QTest::newRow("special without end date")
        << QStringList{"6, -99, 80, 0, 0, NULL, NULL"} << "-" << 1 << "1.75" << "95" << false;
    QTest::newRow("special from tomorrow")
        << QStringList{"6, -99, 80, 0, 0, '2026-05-11', '2026-05-31'"} << "-" << 1 << "1.75" << "95" << false;
    QTest::newRow("customer price") << QStringList{"3, 7, 70, 0, 0, NULL, NULL"} << "RG1" << 1 << "1.75" << "70" << false;
    QTest::newRow("customer row with price 0: list price, no group")
        << QStringList{"3, 7, 0, 0, 0, NULL, NULL"} << "RG1" << 1 << "1.75" << "95" << false;
    // 95.00 less 10 % less 5 % = 81.225, to cents 81.23 (half away from zero).
    QTest::newRow("discount group 10 then 5") << QStringList{} << "RG1" << 1 << "1" << "81.23" << false;
    QTest::newRow("discount group case must match") << QStringList{} << "rg1" << 1 << "1" << "95" << false;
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
    exec(QStringLiteral("INSERT INTO ARTIKEL (REC_ID, ARTNUM, ARTIKELTYP, VK1, VK5, EK_PREIS, STEUER_CODE, RABGRP_ID) "
                        "VALUES (10, 'STD', 'L', 95.00, 120, 50, 1, '%1')").arg(rabgrp));
    for (const QString& row : priceRows)
        exec(QStringLiteral("INSERT INTO ARTIKEL_PREIS (ARTIKEL_ID, PREIS_TYP, ADRESS_ID, PREIS, MENGE2, PREIS2, "
                            "GUELTIG_VON, GUELTIG_BIS) VALUES (10, %1)").arg(row));
    exec(QStringLiteral("INSERT INTO RABATTGRUPPEN (RABGRP_ID, RABGRP_TYP, LIEF_RABGRP, RABATT1, RABATT2, RABATT3) "
                        "VALUES ('RG1', 6, 1, 10, 5, 0), ('RG1', 6, 2, 50, 0, 0)"));
    TJEXArticle article(clients(), 10);
    article.SetSQL(TJEXArticle::PriceQuerySql);
    Decimal found;
    QVERIFY(article.GetPrice(7, level, false, Decimal::parse(quantity), found));
    QCOMPARE(found.toString(), price);
    QCOMPARE(article.IsActionPrice(), action);
}

void TstBillingPrices::grossSpecialPriceIsConvertedBeforeItCompetes()
{
    exec(QStringLiteral("INSERT INTO ARTIKEL (REC_ID, ARTNUM, VK1B, STEUER_CODE) VALUES (11, 'G', 10.00, 1)"));
    exec(QStringLiteral("INSERT INTO ARTIKEL_PREIS (ARTIKEL_ID, PREIS_TYP, ADRESS_ID, PREIS, GUELTIG_BIS) "
                        "VALUES (11, 6, -99, 7.00, '2026-06-30')"));
    TJEXArticle article(clients(), 11);
    article.SetSQL(TJEXArticle::PriceQuerySql);
    Decimal found;
    QVERIFY(article.GetPrice(7, 1, true, Decimal::fromInt(1), found));
    QCOMPARE(found.toString(), QStringLiteral("8.33"));
    QVERIFY(article.IsActionPrice());
    TJEXArticle none(clients(), -1);
    QVERIFY(!none.GetPrice(7, 1, true, Decimal::fromInt(1), found));
}

void TstBillingPrices::documentTotalsWritten_data()
{
    QTest::addColumn<QString>("grossFlag");
    QTest::addColumn<QStringList>("positions");  // GPREIS, STEUER_CODE, ARTIKELTYP, GEWICHT, MENGE, G_RGEWINN
    // BSUMME_1, MSUMME_1, NSUMME_1, BSUMME, LOHN, WARE, ROHGEWINN, GEWICHT
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("gross 178.05 on code 1") << "Y" << QStringList{"178.05, 1, 'L', 0, 1, 10"}
                                            << QStringList{"178.05", "28.43", "149.62", "178.05", "149.62", "0", "10", "0"};
    QTest::newRow("net 100 + 0.05 on code 1")
        << "N" << QStringList{"100.00, 1, 'N', 1.23456, 1, 0.005", "0.05, 1, 'N', 0, 1, 0"}
        << QStringList{"119.06", "19.01", "100.05", "119.06", "0", "100.05", "0.01", "1.235"};
    QTest::newRow("no positions") << "N" << QStringList{}
                                  << QStringList{"0", "0", "0", "0", "0", "0", "0", "0"};
}

void TstBillingPrices::documentTotalsWritten()
{
    QFETCH(QString, grossFlag);
    QFETCH(QStringList, positions);
    QFETCH(QStringList, expected);
    exec(QStringLiteral("INSERT INTO JOURNAL (REC_ID, QUELLE, BRUTTO_FLAG, MWST_1, MWST_2, NSUMME, BSUMME, WARE) "
                        "VALUES (5, 13, '%1', 19, 7, 999, 999, 999)").arg(grossFlag));
    for (const QString& p : positions)
        exec(QStringLiteral("INSERT INTO JOURNALPOS (JOURNAL_ID, GPREIS, STEUER_CODE, ARTIKELTYP, GEWICHT, MENGE, "
                            "G_RGEWINN) VALUES (5, %1)").arg(p));
    TJEXTax tax(clients());
    BillingDocument::UpdateDocumentTotals(m_db, 5, tax, 1);
    SqlQuery q(m_db);
    q.exec(QStringLiteral("SELECT BSUMME_1, MSUMME_1, NSUMME_1, BSUMME, LOHN, WARE, ROHGEWINN, GEWICHT, AT_MWST "
                          "FROM JOURNAL WHERE REC_ID=5"));
    QStringList actual;
    for (int i = 0; i < 8; ++i)
        actual << Decimal::fromVariant(q.value(i)).toString();
    QCOMPARE(actual, expected);
    QCOMPARE(Decimal::fromVariant(q.value(8)).toString(), QStringLiteral("10"));

    const DocumentHeader header = BillingDocument::LoadDocumentHeader(m_db, 5, {});
    QCOMPARE(header.gross(), grossFlag == QLatin1String("Y"));
    QCOMPARE(header.tax[2], Decimal::fromInt(7));
    const DocumentHeader missing = BillingDocument::LoadDocumentHeader(m_db, 404, {Decimal(), Decimal::fromInt(19)});
    QCOMPARE(missing.priceLevel, 5);
    QCOMPARE(missing.tax[1], Decimal::fromInt(19));
}

QTEST_MAIN(TstBillingPrices)
#include "tst_billingprices.moc"
