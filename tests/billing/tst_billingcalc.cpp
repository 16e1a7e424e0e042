/*
 * Qt Test cases for the billing arithmetic that needs no database: BillingText's stamp lines,
 * project texts and stamp hours, PositionCalc's money columns for one position, TotalsCalc's
 * per-tax-code and summed document totals, and PriceRules' gross, graduated, cascaded and special
 * prices. Most checks are data-driven: a *_data slot declares columns and rows, and the slot of
 * the same name fetches one row, fills an input struct and runs the calculation. Several results
 * are compared as one QStringList of Decimal::toString values, so a failure prints every column at
 * once. The expected texts show that toString drops trailing zeros, as in "1.9" or "95".
 */
#include "billing/BillingText.h"
#include "billing/PositionCalc.h"
#include "billing/PriceRules.h"
#include "billing/TotalsCalc.h"

#include <QtTest>

// The pure rules of billing: position texts and hours, the money columns of a
// position, the document totals and the ERP's price rules.
class TstBillingCalc : public QObject {
    Q_OBJECT
private slots:
    void stampLines_data();
    void stampLines();
    void projectTexts_data();
    void projectTexts();
    void threeTenMinuteStampsMakeFiftyOneHundredths();
    void positionValues_data();
    void positionValues();
    void totals_data();
    void totals();
    void taxCodesZeroAndThree_data();
    void taxCodesZeroAndThree();
    void priceRules();
};

namespace {
// Builds a Decimal from a literal through Decimal::parse, so expected values are exact decimals
// and never pass through a double.
Decimal d(const char* text) { return Decimal::parse(QString::fromLatin1(text)); }
}

void TstBillingCalc::stampLines_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("line");
    // Each row passes a 90-minute stamp on 03.02.2025 and a mode. Mode 0 gives no line; the others
    // add the end date, the range or the minutes as "Zeit 90 min.", and each line ends with CR LF.
    QTest::newRow("0 none") << 0 << "";
    QTest::newRow("1 end date") << 1 << "03.02.2025\r\n";
    QTest::newRow("2 end date and time") << 2 << "03.02.2025 Zeit 90 min.\r\n";
    QTest::newRow("3 range") << 3 << "Von 03.02.2025 bis 03.02.2025\r\n";
    QTest::newRow("4 range and time") << 4 << "Von 03.02.2025 bis 03.02.2025 Zeit 90 min.\r\n";
    // A mode outside the listed ones, here 7, gives an empty line just like mode 0.
    QTest::newRow("7 no selection") << 7 << "";
}

void TstBillingCalc::stampLines()
{
    QFETCH(int, mode);
    QFETCH(QString, line);
    QCOMPARE(BillingText::stampLine(90, mode, QStringLiteral("03.02.2025"), QStringLiteral("03.02.2025")), line);
}

void TstBillingCalc::projectTexts_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("subject");
    // The setting decides where "Projekt: <name>" goes. 1 puts it only in the header line, 2 and 3
    // put it only in front of the subject, and 0 leaves both texts bare.
    QTest::newRow("0 nowhere") << 0 << "" << "Backup";
    QTest::newRow("1 in times") << 1 << "Projekt: Mail\r\n" << "Backup";
    QTest::newRow("2 in tasks") << 2 << "" << "Projekt: Mail\r\nBackup";
    QTest::newRow("3 in both") << 3 << "" << "Projekt: Mail\r\nBackup";
}

void TstBillingCalc::projectTexts()
{
    QFETCH(int, setting);
    QFETCH(QString, header);
    QFETCH(QString, subject);
    QCOMPARE(BillingText::projectHeader(QStringLiteral("Mail"), setting), header);
    QCOMPARE(BillingText::projectSubject(QStringLiteral("Backup"), QStringLiteral("Mail"), setting), subject);
    // For type "A" the description is the subject and the text joined by two bare CRs; for "P"
    // only the text remains.
    QCOMPARE(BillingText::description(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("T")), QStringLiteral("S\r\rT"));
    QCOMPARE(BillingText::description(QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("T")), QStringLiteral("T"));
}

void TstBillingCalc::threeTenMinuteStampsMakeFiftyOneHundredths()
{
    Decimal quantity;
    QString ids;
    for (int id = 1; id <= 3; ++id) {
        // stampHours rounds each stamp's minutes to hundredths on its own: 10 / 60 = 0.1667 gives
        // 0.17, so three stamps sum to 0.51 and not 0.5.
        quantity += BillingText::stampHours(10);
        // addStampId appends to a comma-separated list, and the expected "1,2,3" shows that the
        // first id gets no leading comma.
        BillingText::addStampId(ids, id);
    }
    QCOMPARE(quantity, d("0.51"));
    QCOMPARE(ids, QStringLiteral("1,2,3"));
    // A negative minute count still gives positive hours: -105 becomes 1.75.
    QCOMPARE(BillingText::stampHours(-105), d("1.75"));
}

void TstBillingCalc::positionValues_data()
{
    // Worked first row: 95 × 1.75 = 166.25, and less 10 % that is 149.625, stored as 149.63. The
    // discount amount is 166.25 − 149.63 = 16.62 and the margin is 149.63 − 50 × 1.75 = 62.13. Per
    // unit the margin is 95 × 0.9 − 50 = 35.5, and the factor is 95 / 50 = 1.9.
    QTest::addColumn<bool>("gross");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("ek");
    QTest::addColumn<QString>("pe");
    QTest::addColumn<QString>("quantity");
    // GPREIS, G_RGEWINN, E_RGEWINN, G_RABATT_BETRAG, E_RABATT_BETRAG, CALC_FAKTOR
    QTest::addColumn<QStringList>("expected");
    // P is 95.00 throughout; rate 19 % for the gross rows.
    QTest::newRow("net d10 ek50 pe1 q1.75") << false << "10" << "50" << "1" << "1.75"
                                            << QStringList{"149.63", "62.13", "35.5", "16.62", "9.5", "1.9"};
    // Without a purchase price the calculation factor is 0, and the margins equal the sales values
    // 166.25 and 95.
    QTest::newRow("net d0 ek0 pe1 q1.75") << false << "0" << "0" << "1" << "1.75"
                                          << QStringList{"166.25", "166.25", "95", "0", "0", "0"};
    // A price unit of 100 divides the line total: 149.63 / 100 gives 1.5, so the discount amount
    // becomes 166.25 − 1.5 = 164.75. The unit discount is 95 − 0.86, where 0.86 is 95 × 0.9 / 100
    // rounded, giving 94.14. Both margins keep the values of the first row.
    QTest::newRow("net d10 ek50 pe100 q1.75") << false << "10" << "50" << "100" << "1.75"
                                              << QStringList{"1.5", "62.13", "35.5", "164.75", "94.14", "1.9"};
    // A price unit of 0 is treated as 1, so the line total stays 166.25 and the margin is 166.25 −
    // 87.5 = 78.75.
    QTest::newRow("net pe0 counts as 1") << false << "0" << "50" << "0" << "1.75"
                                         << QStringList{"166.25", "78.75", "45", "0", "0", "1.9"};
    // A zero quantity zeroes all five amount columns; only the calculation factor 95 / 50 remains.
    QTest::newRow("net q0") << false << "10" << "50" << "1" << "0" << QStringList{"0", "0", "0", "0", "0", "1.9"};
    // In a gross row the margins come from net values at 19 %. 149.63 / 1.19 = 125.74, less 87.5,
    // gives 38.24, and 85.5 / 1.19 − 50 gives 21.85. The factor is (95 / 1.19) / 50 = 1.59664.
    QTest::newRow("gross d10 ek50 pe1 q1.75") << true << "10" << "50" << "1" << "1.75"
                                              << QStringList{"149.63", "38.24", "21.85", "16.62", "9.5", "1.59664"};
    // With nothing bought in, the margins are just the net values: 166.25 / 1.19 = 139.71 and 95 /
    // 1.19 = 79.83.
    QTest::newRow("gross d0 ek0 q1.75") << true << "0" << "0" << "1" << "1.75"
                                        << QStringList{"166.25", "139.71", "79.83", "0", "0", "0"};
    QTest::newRow("gross d0 ek50 pe100 q0") << true << "0" << "50" << "100" << "0"
                                            << QStringList{"0", "0", "0", "0", "0", "1.59664"};
}

void TstBillingCalc::positionValues()
{
    QFETCH(bool, gross);
    QFETCH(QString, discount);
    QFETCH(QString, ek);
    QFETCH(QString, pe);
    QFETCH(QString, quantity);
    QFETCH(QStringList, expected);
    PositionInput in;
    in.price = d("95.00");
    in.quantity = Decimal::parse(quantity);
    in.discount = Decimal::parse(discount);
    in.gross = gross;
    in.rate = d("19");
    in.purchasePrice = Decimal::parse(ek);
    in.priceUnit = Decimal::parse(pe);
    const PositionValues v = PositionCalc::calculate(in);
    const QStringList actual{v.lineTotal.toString(),      v.margin.toString(),       v.unitMargin.toString(),
                             v.discountAmount.toString(), v.unitDiscount.toString(), v.calcFactor.toString()};
    QCOMPARE(actual, expected);
}

void TstBillingCalc::totals_data()
{
    QTest::addColumn<bool>("gross");
    QTest::addColumn<bool>("taxFree");
    QTest::addColumn<QString>("code1Sum");
    QTest::addColumn<QString>("exchangeTax");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("hasPositions");
    // NSUMME_1, MSUMME_1, BSUMME_1, NSUMME, MSUMME, BSUMME
    QTest::addColumn<QStringList>("expected");
    // Net: 100.05 × 19 % = 19.0095, rounded to 19.01, so the gross is 119.06. With only code 1 in
    // use, the sums equal the code-1 columns.
    QTest::newRow("net") << false << false << "100.05" << "0" << 1 << true
                         << QStringList{"100.05", "19.01", "119.06", "100.05", "19.01", "119.06"};
    // Gross: the code sum is the gross amount, so the net is 178.05 / 1.19 = 149.622, shown as
    // 149.62, and the tax is the remaining 28.43.
    QTest::newRow("gross") << true << false << "178.05" << "0" << 1 << true
                           << QStringList{"149.62", "28.43", "178.05", "149.62", "28.43", "178.05"};
    QTest::newRow("gross 119") << true << false << "119" << "0" << 1 << true
                               << QStringList{"100", "19", "119", "100", "19", "119"};
    QTest::newRow("net tax-free") << false << true << "100.05" << "0" << 1 << true
                                  << QStringList{"100.05", "0", "100.05", "100.05", "0", "100.05"};
    QTest::newRow("gross tax-free") << true << true << "100.05" << "0" << 1 << true
                                    << QStringList{"100.05", "0", "100.05", "100.05", "0", "100.05"};
    // The exchange-part tax of 9.5 goes only into the document sums, giving 19 + 9.5 = 28.5 and
    // 128.5, while the code-1 columns stay at 19 and 119.
    QTest::newRow("net exchange part") << false << false << "100" << "9.5" << 1 << true
                                       << QStringList{"100", "19", "119", "100", "28.5", "128.5"};
    // A tax-free document carries no exchange-part tax either.
    QTest::newRow("net tax-free exchange part") << false << true << "100" << "9.5" << 1 << true
                                                << QStringList{"100", "0", "100", "100", "0", "100"};
    QTest::newRow("gross tax-free exchange part") << true << true << "100" << "9.5" << 1 << true
                                                  << QStringList{"100", "0", "100", "100", "0", "100"};
    // A rounding unit of 5 cents applies only to the grand gross sum. Here 119.07 goes down to
    // 119.05, and in the next row 119.08 goes up to 119.1, while the code-1 gross keeps its cent.
    QTest::newRow("unit 5 down") << false << false << "100.06" << "0" << 5 << true
                                 << QStringList{"100.06", "19.01", "119.07", "100.06", "19.01", "119.05"};
    QTest::newRow("unit 5 up") << false << false << "100.07" << "0" << 5 << true
                               << QStringList{"100.07", "19.01", "119.08", "100.07", "19.01", "119.1"};
    // Without positions every total is zero, even though a code sum was passed in, and the weight
    // is zero too.
    QTest::newRow("empty document") << false << false << "100" << "0" << 1 << false
                                    << QStringList{"0", "0", "0", "0", "0", "0"};
}

void TstBillingCalc::totals()
{
    QFETCH(bool, gross);
    QFETCH(bool, taxFree);
    QFETCH(QString, code1Sum);
    QFETCH(QString, exchangeTax);
    QFETCH(int, unit);
    QFETCH(bool, hasPositions);
    QFETCH(QStringList, expected);
    TotalsInput in;
    in.hasPositions = hasPositions;
    in.gross = gross;
    in.taxFree = taxFree;
    in.rates = {d("7"), d("19"), d("7"), d("0")};  // code 0 never carries VAT
    in.codeSums[0] = d("0");
    in.codeSums[1] = Decimal::parse(code1Sum);
    in.exchangeTaxSum = Decimal::parse(exchangeTax);
    in.roundUnitCents = unit;
    // The weight is expected at three places (1.23456 becomes 1.235) and the margin at two, with
    // 10.005 rounding up to 10.01.
    in.weight = d("1.23456");
    in.margin = d("10.005");
    const TotalsResult r = TotalsCalc::calculate(in);
    const QStringList actual{r.net[1].toString(), r.tax[1].toString(), r.gross[1].toString(),
                             r.netSum.toString(), r.taxSum.toString(), r.grossSum.toString()};
    QCOMPARE(actual, expected);
    QCOMPARE(r.tax[0], Decimal());
    if (hasPositions) {
        QCOMPARE(r.weight, d("1.235"));
        QCOMPARE(r.margin, d("10.01"));
    } else {
        QCOMPARE(r.weight, Decimal());
    }
}

// Code 0 never carries VAT whatever its rate; code 3 is taxed at its own rate.
void TstBillingCalc::taxCodesZeroAndThree_data()
{
    QTest::addColumn<bool>("gross");
    QTest::addColumn<QString>("code0Sum");
    QTest::addColumn<QString>("code3Sum");
    // NSUMME_0, MSUMME_0, BSUMME_0, NSUMME_3, MSUMME_3, BSUMME_3, NSUMME, MSUMME, BSUMME
    QTest::addColumn<QStringList>("expected");
    // Code 3 at 10 % turns 100 net into 10 tax and 110 gross. Code 0's 50 passes untaxed, so the
    // sums are 150, 10 and 160. In the gross row, 110 / 1.1 gives back the net 100.
    QTest::newRow("net") << false << "50" << "100"
                         << QStringList{"50", "0", "50", "100", "10", "110", "150", "10", "160"};
    QTest::newRow("gross") << true << "50" << "110"
                           << QStringList{"50", "0", "50", "100", "10", "110", "150", "10", "160"};
}

void TstBillingCalc::taxCodesZeroAndThree()
{
    QFETCH(bool, gross);
    QFETCH(QString, code0Sum);
    QFETCH(QString, code3Sum);
    QFETCH(QStringList, expected);
    const std::array<Decimal, 4> rates{d("7"), d("19"), d("7"), d("10")};
    TotalsInput in;
    in.hasPositions = true;
    in.gross = gross;
    in.rates = rates;
    in.codeSums[0] = Decimal::parse(code0Sum);
    in.codeSums[3] = Decimal::parse(code3Sum);
    const TotalsResult r = TotalsCalc::calculate(in);
    const QStringList actual{r.net[0].toString(), r.tax[0].toString(), r.gross[0].toString(),
                             r.net[3].toString(), r.tax[3].toString(), r.gross[3].toString(),
                             r.netSum.toString(), r.taxSum.toString(), r.grossSum.toString()};
    QCOMPARE(actual, expected);

    // A position on code 3 is billed at the document's rate for code 3.
    QCOMPARE(PositionCalc::rateOf(3, rates), d("10"));
    // rateOf reads the array by code. Code 0 yields its listed 7 even though the totals tax it at
    // 0, and code 4, past the four rates, yields a zero Decimal.
    QCOMPARE(PositionCalc::rateOf(0, rates), d("7"));
    QCOMPARE(PositionCalc::rateOf(4, rates), Decimal());
}

void TstBillingCalc::priceRules()
{
    using namespace PriceRules;
    // grossPrice applies the rate and then rounds to the given unit in cents. 10.00 × 1.19 = 11.90
    // is already a multiple of 5 cents, and 7.00 × 1.19 = 8.33 only needs rounding to the cent.
    QCOMPARE(grossPrice(d("10.00"), d("19"), 5), d("11.90"));
    QCOMPARE(grossPrice(d("10.05"), d("19"), 5), d("11.95"));  // 11.9595 -> 11.96 -> 11.95
    QCOMPARE(grossPrice(d("7.00"), d("19"), 1), d("8.33"));

    // The results fit tiers of {minimum quantity, percent off}: from 10 pieces 5 % off, and from
    // 50 pieces 10 % off. So 20 becomes 19 at quantity 10 and 18 at quantity 60.
    const std::array<GraduatedTier, 4> tiers{{{d("10"), d("5")}, {d("50"), d("10")}, {}, {}}};
    // Below the first tier the optional is empty, so no graduated price applies; a quantity of 0
    // behaves the same.
    QVERIFY(!graduatedPrice(d("9"), d("20"), tiers));
    QCOMPARE(*graduatedPrice(d("10"), d("20"), tiers), d("19"));
    QCOMPARE(*graduatedPrice(d("60"), d("20"), tiers), d("18"));
    QVERIFY(!graduatedPrice(d("0"), d("20"), tiers));

    // The discounts apply one after the other: 100 less 10 % is 90, less 5 % is 85.5, and the 0 %
    // level changes nothing.
    QCOMPARE(discountCascade(d("100"), {d("10"), d("5"), d("0")}, 1), d("85.5"));
    QCOMPARE(discountCascade(d("1.111"), {d("10"), d("0"), d("0")}, 0), d("1"));  // 0.9999 to 3 places
    // Level 0 keeps the third place, the other levels round to cents.
    QCOMPARE(discountCascade(d("1.115"), {d("10"), d("0"), d("0")}, 0), d("1.004"));
    QCOMPARE(discountCascade(d("1.115"), {d("10"), d("0"), d("0")}, 1), d("1"));

    // A fixed date keeps the validity checks independent of the day the test runs.
    const QDate today(2026, 5, 10);
    // The results fit the argument order from, to, today. An open start with an end today is
    // valid, an end yesterday is not, no dates at all is not, and a start tomorrow is not yet
    // valid.
    QVERIFY(specialPriceValid(std::nullopt, today, today));
    QVERIFY(specialPriceValid(today, today.addDays(3), today));
    QVERIFY(!specialPriceValid(std::nullopt, today.addDays(-1), today));
    QVERIFY(!specialPriceValid(std::nullopt, std::nullopt, today));
    QVERIFY(!specialPriceValid(today.addDays(1), today.addDays(3), today));
    // A special price wins only when it is above zero and below the regular price, here 85.5.
    QVERIFY(specialWins(d("80"), d("85.5")));
    QVERIFY(!specialWins(d("0"), d("85.5")));
    QVERIFY(!specialWins(d("90"), d("85.5")));
}

QTEST_GUILESS_MAIN(TstBillingCalc)
#include "tst_billingcalc.moc"
