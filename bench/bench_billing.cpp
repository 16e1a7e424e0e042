// Bills a project of N finished stamps on N tasks (1,000 unless the first
// argument says otherwise) with the billing engine (copy A, lock to release)
// and replays the writes the run must make with the mariadb client in one
// transaction (copy B), computed here in integer cents (the graduated tier
// from one hour on). Prints both times, their ratio, the statements of the
// engine's run and "exact" when every position and header column of A equals
// B and the figures computed here. A second argument runs the engine through
// a relay with that many milliseconds per round trip (a branch office, a VPN);
// the replay stays local. Run it under a running test server, e.g.
//   cd build && ctest -R mariadb_start && TEMPALO_TEST_DB_DIR=$PWD/testdb bench/bench_billing 10000; ctest -R mariadb_stop
//   ... bench/bench_billing 1000 20
#include "LatencyRelay.h"
#include "TestDatabase.h"

#include "billing/BillingEngine.h"
#include "data/TDM1.h"
#include "platform/DbConnection.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <cstdlib>

namespace {

// Default stamp count; main replaces it with the first argument, clamped to at least 1, before
// generate and compute read it, so the fixture and the expected figures always agree on N.
int Stamps = 1000;
// These prices, the purchase price, the discount and the rate restate values generate inserts (VK1
// 95.00, EK_PREIS 50, RABATT/GLOBRABATT 10, MWST_1 19); changing one side alone makes the run "NOT
// exact".
constexpr qint64 ListPrice = 9500;  // cents
constexpr qint64 TierPrice = 8550;  // from 1 hour on: 95.00 less the graduated 10 %
constexpr qint64 Purchase = 5000;
constexpr qint64 Discount = 10;  // percent
constexpr qint64 Rate = 19;

// num / den rounded half away from zero (den > 0).
qint64 roundDiv(qint64 num, qint64 den)
{
    // C++ division truncates toward zero and r takes the sign of num, so comparing |r| rounds
    // symmetrically: 150/100 gives q=1, r=50 and returns 2; -150/100 gives q=-1, r=-50 and returns
    // -2; 250/60 gives q=4, r=10 and stays 4.
    const qint64 q = num / den, r = num % den;
    if (2 * std::llabs(r) >= den)
        return num < 0 ? q - 1 : q + 1;
    return q;
}

// Fixed-point integer to SQL text with `places` decimals; the sign is written separately because
// -5/100 is 0. Example: cents(-5) gives scale 100 and "-0.05"; cents(190000, 5) gives "1.90000".
QString cents(qint64 value, int places = 2)
{
    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    return QStringLiteral("%1%2.%3")
        .arg(value < 0 ? "-" : "")
        .arg(std::llabs(value) / scale)
        .arg(std::llabs(value) % scale, places, 10, QLatin1Char('0'));
}

// The same figure as the program's exact decimal text ("0.1", "85.5").
QString num(qint64 value, int places = 2)
{
    return Decimal::parse(cents(value, places)).toString();
}

// Backslashes must be doubled first; done after the quote step, the backslashes added for quotes,
// CR and LF would be doubled too. CR and LF become \r and \n so each statement stays on one line
// of the script.
QString sqlText(const QString& text)
{
    QString s = text;
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    s.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return u'\'' + s + u'\'';
}

// Seeds the identical fixture into one copy: one article, one order, one project, and Stamps tasks
// and stamps (stamp i on task i, 5 + i MOD 170 minutes long) built from the server's seq_1_to_N
// sequence table.
void generate(const QSqlDatabase& db)
{
    const QStringList sql{
        "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_INT, VAL_TYP) VALUES "
        "('ZEITEN_STEMPEL', 'DEFAULT_ARTNUM', 'STD', NULL, 1), ('ZEITEN_STEMPEL', 'SET_DATETIME', NULL, 4, 3), "
        "('ZEITEN_STEMPEL', 'SET_PROJECTNAME', NULL, 1, 3)",
        "INSERT INTO ARTIKEL (REC_ID, ARTNUM, MATCHCODE, ARTIKELTYP, VK1, EK_PREIS, PR_EINHEIT, STEUER_CODE, "
        "NO_RABATT_FLAG, ERLOES_KTO, WARENGRUPPE) VALUES (10, 'STD', 'ARBEITSZEIT', 'L', 95.00, 50, 1, 1, 'N', 8400, 3)",
        "INSERT INTO ARTIKEL_PREIS (ARTIKEL_ID, PREIS_TYP, ADRESS_ID, MENGE2, PREIS2) VALUES (10, 3, -99, 1, 10)",
        "INSERT INTO JOURNAL (REC_ID, QUELLE, ADDR_ID, VRENUM, PR_EBENE, BRUTTO_FLAG, GLOBRABATT, MWST_1, MWST_2) "
        "VALUES (1, 18, 7, 'AU-1', 1, 'N', 10, 19, 7)",
        "INSERT INTO ZEITEN_PROJEKT (ZP_ID, MA_ID, NAME, QUELLE, VORGANG_ID, ADDR_ID, STATUS) VALUES "
        "(1, 1, 'Bench', 18, 1, 7, 2)",
        QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, BETREFF) SELECT seq, 1, CONCAT('Aufgabe ', seq) FROM "
                       "seq_1_to_%1").arg(Stamps),
        QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZS_ID, ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, KOMMENTAR, "
                       "ABRECHNEN, ERSTELLT) SELECT seq, 1, seq, 1, -1, 'A', '2026-05-04 08:00:00', "
                       "'2026-05-04 08:00:00' + INTERVAL (5 + seq MOD 170) MINUTE, CONCAT('Arbeit ', seq), 1, NOW() "
                       "FROM seq_1_to_%1").arg(Stamps)};
    // Executed in list order, one statement at a time.
    for (const QString& s : sql)
        SqlQuery::execute(db, s);
}

// The figures and the replay script, derived without the engine.
struct Expected {
    QStringList positionRows;  // per position: POSITION|MENGE|EPREIS|RABATT|GPREIS|G_RABATT|E_RABATT|G_RGEWINN|E_RGEWINN|CALC
    QStringList header;        // NSUMME_1|MSUMME_1|BSUMME|LOHN|ROHGEWINN
    QString script;
};

// Works in integers: q in hundredths of an hour, prices in cents, P×Q in 1e-4. Stamp 1: 6 minutes,
// q=10, price 9500, total4=95000, lineTotal=855 (8.55), rgw=roundDiv(85500-50000,100)=355,
// eRgw=3550, rab=95, eRab=950, factor=190000 (1.90000).
Expected compute()
{
    Expected e;
    QTextStream s(&e.script);
    s << "START TRANSACTION;\n";
    qint64 net = 0, margin = 0;
    QStringList ids;
    for (int i = 1; i <= Stamps; ++i) {
        const int minutes = 5 + i % 170;
        const qint64 q = roundDiv(minutes * 100, 60);                   // hours in hundredths
        // The tier starts at q=100: 59 minutes round to 98 and keep 9500, while 60 minutes give
        // exactly 100 and take 8550.
        const qint64 price = q >= 100 ? TierPrice : ListPrice;
        const qint64 factor = roundDiv(price * 100000, Purchase);       // CALC_FAKTOR, 5 places
        const qint64 total4 = price * q;                                // P x Q in 1e-4
        const qint64 lineTotal = roundDiv(total4 * (100 - Discount), 100 * 100);
        // lineTotal*100 lifts cents to 1e-4 so the purchase cost Purchase*q subtracts in the same
        // unit before rounding back to cents.
        const qint64 rgw = roundDiv(lineTotal * 100 - Purchase * q, 100);
        const qint64 eRgw = q > 0 ? roundDiv(rgw * 100, q) : 0;
        const qint64 rab = roundDiv(total4 - lineTotal * 100, 100);
        const qint64 eRab = q > 0 ? roundDiv(rab * 100, q) : 0;
        net += lineTotal;
        margin += rgw;
        const int position = i;  // order has no positions yet
        e.positionRows << QStringList{QString::number(position), num(q), num(price), "10", num(lineTotal),
                                      num(rab), num(eRab), num(rgw), num(eRgw), num(factor, 5)}
                              .join(u'|');
        const QString date = QStringLiteral("04.05.2026");
        // BEZEICHNUNG is compared byte for byte between the copies, so this text, with its CR CR
        // and CR LF breaks and the stamps' start day, has to match the engine's text exactly.
        const QString text = QStringLiteral("Aufgabe %1\r\rProjekt: Bench\r\nVon %2 bis %2 Zeit %3 min.\r\nArbeit %1\r\n")
                                 .arg(i).arg(date).arg(minutes);
        // One INSERT per stamp sets every column the engine writes, in the units positions()
        // compares.
        s << "INSERT INTO JOURNALPOS SET QUELLE=18, JOURNAL_ID=1, ARTIKELTYP='L', ARTIKEL_ID=10, ADDR_ID=7, "
             "VRENUM='AU-1', POSITION="
          << position << ", MENGE=" << cents(q) << ", BEZEICHNUNG=" << sqlText(text)
          << ", BRUTTO_FLAG='N', GEBUCHT='N', MATCHCODE='ARBEITSZEIT', ARTNUM='STD', BARCODE='', LAENGE='', "
             "BREITE='', HOEHE='', GROESSE='', DIMENSION='', GEWICHT=0, ME_EINHEIT='', PR_EINHEIT=1, VPE=1, "
             "WARENGRUPPE=3, NO_RABATT_FLAG='N', RABATT=10, EPREIS="
          << cents(price) << ", EK_PREIS=50, STEUER_CODE=1, GEGENKTO=8400, G_RGEWINN=" << cents(rgw)
          << ", E_RGEWINN=" << cents(eRgw) << ", GPREIS=" << cents(lineTotal) << ", G_RABATT_BETRAG=" << cents(rab)
          << ", E_RABATT_BETRAG=" << cents(eRab) << ", CALC_FAKTOR=" << cents(factor, 5) << ";\n";
        // LAST_INSERT_ID() is the id of the position just inserted, so both UPDATEs must follow
        // their INSERT directly; links() checks these pointers against copy A.
        s << "UPDATE ZEITEN_STEMPEL SET POS_ID=LAST_INSERT_ID() WHERE ZS_ID IN(" << i << ");\n";
        s << "UPDATE ZEITEN_AUFGABEN SET POS_ID=LAST_INSERT_ID(), VORGANG_ID=1 WHERE ZA_ID=" << i << ";\n";
        ids << QString::number(i);
    }
    // VAT is taken once on the summed net, not per line: a net of 100000 cents gives 19000.
    const qint64 vat = roundDiv(net * Rate, 100);
    // Same order as the header SELECT in main; the script books the whole net as LOHN and none as
    // WARE.
    e.header = QStringList{num(net), num(vat), num(net + vat), num(net), num(margin)};
    s << "UPDATE JOURNAL SET ATSUMME=0, ATMSUMME=0, AT_MWST=10, NSUMME=" << cents(net) << ", NSUMME_0=0, NSUMME_1="
      << cents(net) << ", NSUMME_2=0, NSUMME_3=0, MSUMME=" << cents(vat) << ", MSUMME_0=0, MSUMME_1=" << cents(vat)
      << ", MSUMME_2=0, MSUMME_3=0, BSUMME=" << cents(net + vat) << ", BSUMME_0=0, BSUMME_1=" << cents(net + vat)
      << ", BSUMME_2=0, BSUMME_3=0, WARE=0, LOHN=" << cents(net) << ", TKOST=0, ROHGEWINN=" << cents(margin)
      << ", GEWICHT=0 WHERE REC_ID=1;\n";
    // One statement marks all stamps billed; the ABGERECHNET=0 condition leaves already billed
    // stamps alone.
    s << "UPDATE ZEITEN_STEMPEL SET ABRECHNEN=0, ABGERECHNET=1 WHERE ZS_ID IN (" << ids.join(u',')
      << ") AND ABGERECHNET=0;\n";
    // The whole replay runs in one transaction, the standard the engine is timed against.
    s << "COMMIT;\n";
    return e;
}

// Brings server decimals to the same text num() yields, so a column read back as 85.50 compares
// equal to the expected 85.5.
QString dec(const QVariant& v)
{
    return Decimal::fromVariant(v).toString();
}

// Column 0 as read, columns 1–9 (amounts and quantities) as normalized decimals, columns 10–24 as
// text; each row is pipe-joined in POSITION order. The query stands on its first row after exec,
// so the loop reads before it advances.
QStringList positions(const QSqlDatabase& db)
{
    QStringList rows;
    SqlQuery q(db);
    q.exec(QStringLiteral("SELECT POSITION, MENGE, EPREIS, RABATT, GPREIS, G_RABATT_BETRAG, E_RABATT_BETRAG, G_RGEWINN, "
                          "E_RGEWINN, CALC_FAKTOR, BEZEICHNUNG, ARTNUM, MATCHCODE, STEUER_CODE, GEGENKTO, QUELLE, VRENUM, "
                          "ADDR_ID, ARTIKEL_ID, ARTIKELTYP, BRUTTO_FLAG, EK_PREIS, PR_EINHEIT, WARENGRUPPE, GEBUCHT "
                          "FROM JOURNALPOS WHERE JOURNAL_ID=1 ORDER BY POSITION"));
    for (bool row = !q.eof(); row; row = q.next()) {
        QStringList cols{q.value(0).toString()};
        for (int c = 1; c < 10; ++c)
            cols << dec(q.value(c));
        for (int c = 10; c < 25; ++c)
            cols << q.value(c).toString();
        rows << cols.join(u'|');
    }
    return rows;
}

// Every JOURNAL column as NAME=value, so A and B also differ on columns compute knows nothing of.
QStringList header(const QSqlDatabase& db)
{
    SqlQuery q(db);
    q.exec(QStringLiteral("SELECT * FROM JOURNAL WHERE REC_ID=1"));
    QStringList cols;
    for (int c = 0; c < q.record().count(); ++c)
        cols << q.record().fieldName(c) + u'=' + q.value(c).toString();
    return cols;
}

// Inner joins: a stamp whose position or whose task's position is missing drops out of the list,
// which then no longer matches the other copy's.
QStringList links(const QSqlDatabase& db)
{
    SqlQuery q(db);
    q.exec(QStringLiteral("SELECT S.ZS_ID, JP.POSITION, S.ABGERECHNET, S.ABRECHNEN, A.VORGANG_ID, AP.POSITION "
                          "FROM ZEITEN_STEMPEL S JOIN JOURNALPOS JP ON JP.REC_ID=S.POS_ID JOIN ZEITEN_AUFGABEN A ON "
                          "A.ZA_ID=S.ZA_ID JOIN JOURNALPOS AP ON AP.REC_ID=A.POS_ID ORDER BY S.ZS_ID"));
    QStringList rows;
    for (bool row = !q.eof(); row; row = q.next())
        rows << QStringLiteral("%1/%2/%3/%4/%5/%6")
                    .arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt())
                    .arg(q.value(3).toInt()).arg(q.value(4).toInt()).arg(q.value(5).toInt());
    return rows;
}

// The statements the session has sent so far (the server's count, this one included).
qint64 statementsSent(const QSqlDatabase& db)
{
    SqlQuery q(db);
    q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
    return q.value(1).toLongLong();
}

// Microseconds from start to exit, process start-up included, which main removes by subtracting an
// empty run. Waits without a limit; a non-zero exit aborts the benchmark.
qint64 runClient(const TestDatabase& db, const QByteArray& script)
{
    QElapsedTimer timer;
    timer.start();
    QProcess client;
    client.start(QStringLiteral("mariadb"), {QStringLiteral("--socket=") + db.socketPath(), QStringLiteral("-uroot"),
                                            db.databaseName()});
    client.write(script);
    client.closeWriteChannel();
    client.waitForFinished(-1);
    if (client.exitCode() != 0)
        qFatal("mariadb client failed: %s", client.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1000;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // A non-numeric argument parses as 0 and becomes 1.
    if (argc > 1)
        Stamps = std::max(1, QByteArray(argv[1]).toInt());
    // 0 or no argument connects copy A directly.
    const int roundTripMs = argc > 2 ? QByteArray(argv[2]).toInt() : 0;
    if (!TestDatabase::serverAvailable()) {
        out << "No test server: set TEMPALO_TEST_DB_DIR to a folder started with scripts/testdb.sh start\n";
        return 1;
    }
    const TestDatabase a = TestDatabase::create(QStringLiteral("bench_billing_a"));
    const TestDatabase b = TestDatabase::create(QStringLiteral("bench_billing_b"));
    QSqlDatabase dbB = b.connect(QStringLiteral("bench_b"));
    // The data module and copy A's connection below share the name "bench_a".
    TDM1 dm(nullptr, QStringLiteral("bench_a"));
    std::unique_ptr<LatencyRelay> relay;
    QSqlDatabase dbA;
    if (roundTripMs > 0) {
        // The relay's delay is half the round trip: 20 ms gives 10,000 µs.
        relay = std::make_unique<LatencyRelay>(a.port(), std::chrono::microseconds(roundTripMs * 500));
        DbConnectParams params = a.params();
        // Only the port is swapped, so A's traffic passes through the relay.
        params.port = relay->port();
        dbA = DbConnection::openMySql(QStringLiteral("bench_a"), params);
    } else {
        dbA = a.connect(QStringLiteral("bench_a"));
    }
    generate(dbA);
    generate(dbB);
    dm.Clients->LoadErpSettings();
    if (!dm.Clients->Login(QStringLiteral("demo"), QStringLiteral("demo"), false))
        qFatal("sign-in failed");

    // Computed before the timer starts so it does not count toward the engine's time.
    const Expected expected = compute();

    // Both counters are read just before the run, so statements and round trips cover the engine
    // alone.
    const qint64 sentBefore = statementsSent(dbA);
    if (relay)
        relay->resetCounts();
    QElapsedTimer timer;
    timer.start();
    BillingEngine engine(dm);
    const BillingEngine::Outcome outcome = engine.Run(1);
    // The timed span also includes constructing the engine.
    const qint64 engineUs = timer.nsecsElapsed() / 1000;
    const int roundTrips = relay ? relay->roundTrips() : 0;
    // The second SHOW counts itself, hence the -1; the first one is already in sentBefore.
    const qint64 statements = statementsSent(dbA) - sentBefore - 1;
    if (outcome != BillingEngine::Outcome::Billed)
        qFatal("billing refused: %s", qPrintable(engine.message()));

    // Client start-up alone, subtracted from the replay's time.
    const qint64 emptyUs = runClient(b, "SELECT 1;\n");
    const qint64 clientUs = runClient(b, expected.script.toUtf8()) - emptyUs;

    const QStringList rowsA = positions(dbA), rowsB = positions(dbB);
    QStringList own;
    // Fields 0–9 of each row are the figures compute predicts.
    for (const QString& row : rowsA)
        own << row.section(u'|', 0, 9);
    QStringList headerA = header(dbA), headerB = header(dbB);
    SqlQuery h(dbA);
    h.exec(QStringLiteral("SELECT NSUMME_1, MSUMME_1, BSUMME, LOHN, ROHGEWINN FROM JOURNAL WHERE REC_ID=1"));
    QStringList headerOwn;
    for (int c = 0; c < 5; ++c)
        headerOwn << dec(h.value(c));
    // Exact needs N rows, A equal to B in all 25 columns and in every header column, A equal to
    // the computed figures, and identical stamp links.
    const bool exact = rowsA.size() == Stamps && rowsA == rowsB && own == expected.positionRows &&
                       headerA == headerB && headerOwn == expected.header && links(dbA) == links(dbB);

    out << Stamps << " stamps";
    if (relay)
        out << ", the engine through a relay of " << roundTripMs << " ms per round trip (" << roundTrips
            << " round trips)";
    out << "\nengine (copy A): " << engineUs / 1000.0 << " ms, " << statements << " statements\n"
        << "mariadb client replay (copy B): " << clientUs / 1000.0 << " ms (empty start " << emptyUs / 1000.0
        << " ms subtracted)\n"
        << "ratio: " << QString::number(double(engineUs) / double(clientUs), 'f', 2) << "x (target <= 1x)\n"
        << (exact ? "exact" : "NOT exact") << "\n";
    // Shows only the first differing row of each comparison, but every differing header column;
    // headerB.value yields an empty string past B's end.
    if (!exact) {
        for (int i = 0; i < std::min<qsizetype>(rowsA.size(), rowsB.size()); ++i)
            if (rowsA[i] != rowsB[i]) {
                out << "A: " << rowsA[i] << "\nB: " << rowsB[i] << "\n";
                break;
            }
        for (int i = 0; i < std::min<qsizetype>(own.size(), expected.positionRows.size()); ++i)
            if (own[i] != expected.positionRows[i]) {
                out << "A:    " << own[i] << "\nown:  " << expected.positionRows[i] << "\n";
                break;
            }
        if (headerOwn != expected.header)
            out << "header A " << headerOwn.join(u' ') << " own " << expected.header.join(u' ') << "\n";
        for (int i = 0; i < headerA.size(); ++i)
            if (headerA[i] != headerB.value(i))
                out << "header A " << headerA[i] << " B " << headerB.value(i) << "\n";
    }
    // 0 when exact, 2 when not; 1 was returned earlier without a server.
    return exact ? 0 : 2;
}
