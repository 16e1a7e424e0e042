/*
 * Qt Test cases that run BillingEngine against a MariaDB test database created once and reset
 * before each test. m_dm is the signed-in session the engine works through. m_check is a second
 * connection that seeds rows, reads results back, takes or checks named locks and kills the
 * engine's session. init() empties the stamp, task, project, document, position and article tables
 * and reseeds order AU-1 with an imported position, project 1 on that order and three tasks;
 * stamp() and stamps() then add time stamps per test. Results are checked through Run's outcome,
 * the engine's lists and message, column values read back, and table checksums from snapshot()
 * that must not change when a run is refused or fails.
 */
#include "SqlStatementLog.h"
#include "TestDatabase.h"

#include "billing/BillingEngine.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXGlobalSettings.h"
#include "workspace/times/core/TTimeListController.h"

#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

// Billing runs on the private MariaDB: which stamps become which positions,
// the money columns written, refusals, and that a failed run leaves nothing.
class TstBillingEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void moneyVectorOfOneProjectStamp();
    void grouping_data();
    void grouping();
    void textsFollowTheTransferSettings();
    void secondRunBillsNothingTwice();
    void timeListShowsTheRunBilled();
    void refusals_data();
    void refusals();
    void lockHeldElsewhere();
    void statementsDoNotGrowWithTheStamps_data();
    void statementsDoNotGrowWithTheStamps();
    void billedStampsAreHeldToTheEndOfTheRun_data();
    void billedStampsAreHeldToTheEndOfTheRun();
    void lostConnectionLeavesNothing_data();
    void lostConnectionLeavesNothing();
    void serverErrorGivesTheLockBack();
    void tablesWithoutTransactionsAreRefused();
    void unsavedSettingsStayInEffect();
    void moneyColumns_data();
    void moneyColumns();
    void refusedRuns_data();
    void refusedRuns();
    void stampOfThirtyOneDaysIsBilled();
    void tickedProjectStampsOnAPositionAreNamed();
    void connectionLostAfterTheCommit();
    void billingArticleWarning_data();
    void billingArticleWarning();

private:
    // Both helpers run on m_check and not on the engine's connection, so seeding and verifying
    // stay outside the engine's transaction and locks.
    int exec(const QString& sql, const QVariantMap& params = {}) { return SqlQuery::execute(m_check, sql, params); }
    QVariant scalar(const QString& sql, const QVariantMap& params = {}) { return SqlQuery::scalar(m_check, sql, params); }
    // id, TYP, ZA_ID, POS_ID, minutes, ticked; running / deleted by flags.
    // flags: r running, d deleted, b billed before.
    void stamp(int id, const QString& typ, int task, int position, qint64 minutes, bool ticked, const QString& flags = {});
    void stamps(const QStringList& rows);
    QString columns(const QString& table, qint64 id, const QStringList& names);
    QString snapshot();
    void signIn(const QString& user);
    // A run over count ticked stamps of one kind, stamp 2 open in an editor elsewhere: its statements.
    int statementsOfARun(const QString& kind, int count);

    // Handle on the database created in initTestCase; its connect() opens named sessions,
    // including the reconnects after a KILL.
    TestDatabase m_test;
    // The data module every BillingEngine here works through; it supplies Connection(), LockName()
    // and the signed-in Clients with their settings.
    std::unique_ptr<TDM1> m_dm;
    QSqlDatabase m_check;  // a second session: verifies, holds locks, kills
};

void TstBillingEngine::initTestCase()
{
    // Test mode keeps QStandardPaths away from the user's real data and settings locations.
    QStandardPaths::setTestModeEnabled(true);
    // The data module and the first session share the name "billingengine", which is the name
    // reopened after each KILL; the check session gets a name of its own.
    m_test = TestDatabase::create(QStringLiteral("billingengine"));
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("billingengine"));
    m_test.connect(QStringLiteral("billingengine"));
    m_check = m_test.connect(QStringLiteral("billingengine_check"));
    // ERP settings such as the VAT rates can only be read once the connection exists.
    m_dm->Clients->LoadErpSettings();
    // A member of a group without any right on the projects module.
    exec("INSERT INTO MITARBEITER (MA_ID, LOGIN_NAME, ANZEIGE_NAME, USER_PASSWORD, MAX_POSRABATT) "
         "VALUES (50, 'ohne', 'Otto Ohne', MD5('ohne'), 0)");
    // User 50 ("ohne") gets RECHTE 0 in group 9, which the "no right to edit projects" row relies
    // on; as with demo, the password is the login name.
    exec("INSERT INTO BENUTZERRECHTE (GRUPPEN_ID, USER_ID, MODUL_ID, SUBMODUL_ID, RECHTE) VALUES (9, 50, 0, 0, 0)");
    // m_dm stays signed in as demo, except while a refusals row runs.
    signIn("demo");
}

void TstBillingEngine::signIn(const QString& user)
{
    // Both seeded users use their name as their password.
    QVERIFY(m_dm->Clients->Login(user, user, false));
}

void TstBillingEngine::init()
{
    // Runs before each test and empties these tables, so row ids and the next POSITION number
    // start the same in every test.
    for (const char* table : {"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_PROJEKT", "JOURNAL", "JOURNALPOS", "ARTIKEL",
                              "ARTIKEL_PREIS"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The stamp settings are deleted and reinserted below, so a value one test changed does not
    // carry into the next.
    exec("DELETE FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL'");
    // The client's VAT rates as seeded, whatever a test before wrote.
    exec("DELETE FROM REGISTRY WHERE MAINKEY='MAIN\\\\MWST' AND NAME IN ('4', '5')");
    // ELT picks by NAME + 1, so codes 0 to 3 get 0, 19, 7 and 0 %. Rows 4 and 5 are removed first
    // because a test may add row 4.
    exec("UPDATE REGISTRY SET VAL_DOUBLE = ELT(NAME + 1, 0, 19, 7, 0) WHERE MAINKEY='MAIN\\\\MWST' AND NAME IN "
         "('0','1','2','3')");
    // Reloads, so the session holds the reset rates before the test begins.
    m_dm->Clients->LoadErpSettings();
    // DEFAULT_ARTNUM names the billing article STD; SET_DATETIME 4 and SET_PROJECTNAME 1 produce
    // the "Von … bis … Zeit" line and the project header that textsFollowTheTransferSettings
    // expects.
    exec("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_INT, VAL_TYP) VALUES "
         "('ZEITEN_STEMPEL', 'DEFAULT_ARTNUM', 'STD', NULL, 1), ('ZEITEN_STEMPEL', 'SET_DATETIME', NULL, 4, 3), "
         "('ZEITEN_STEMPEL', 'SET_PROJECTNAME', NULL, 1, 3)");
    // Read as at a sign-in: the run takes the settings the session holds.
    m_dm->Clients->GlobalSettings().invalidate();
    // Article 10 is the billing article STD: price 95, purchase price 50, tax code 1, and revenue
    // account 8400, which new positions carry as GEGENKTO.
    exec("INSERT INTO ARTIKEL (REC_ID, ARTNUM, MATCHCODE, ARTIKELTYP, VK1, EK_PREIS, PR_EINHEIT, STEUER_CODE, "
         "NO_RABATT_FLAG, ERLOES_KTO, WARENGRUPPE) VALUES (10, 'STD', 'ARBEITSZEIT STUNDENSATZ LANG', 'L', 95.00, 50, 1, 1, "
         "'N', 8400, 3)");
    // Order 1 (AU-1, address 7) has GLOBRABATT 10, matching the RABATT 10 on new positions; order
    // 2 serves as the other document in the grouping rows.
    exec("INSERT INTO JOURNAL (REC_ID, QUELLE, ADDR_ID, VRENUM, PR_EBENE, BRUTTO_FLAG, GLOBRABATT, MWST_1, MWST_2) VALUES "
         "(1, 18, 7, 'AU-1', 1, 'N', 10, 19, 7), (2, 18, 8, 'AU-2', 1, 'N', 0, 19, 7)");
    // Position 1 of order 1 was imported as task 1; position 2 belongs to another order.
    exec("INSERT INTO JOURNALPOS (REC_ID, QUELLE, JOURNAL_ID, POSITION, ARTIKELTYP, ARTIKEL_ID, MENGE, EPREIS, RABATT, "
         "EK_PREIS, PR_EINHEIT, STEUER_CODE, GPREIS, BEZEICHNUNG) VALUES "
         "(1, 18, 1, 1, 'L', 10, 8, 95, 0, 50, 1, 1, 760, 'Einrichtung'), "
         "(2, 18, 2, 1, 'L', 10, 1, 95, 0, 50, 1, 1, 95, 'Fremd')");
    // Project 1 points at document 1, the one every Run(1) writes into.
    exec("INSERT INTO ZEITEN_PROJEKT (ZP_ID, MA_ID, NAME, QUELLE, VORGANG_ID, ADDR_ID, STATUS) VALUES "
         "(1, 1, 'Mail', 18, 1, 7, 2)");
    // Task 1 sits on imported position 1, while tasks 2 and 3 have no position (-1).
    exec("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, POS_ID, VORGANG_ID, BETREFF) VALUES "
         "(1, 1, 1, 1, 'Einrichtung'), (2, 1, -1, -1, 'Migration'), (3, 1, -1, -1, 'Backup')");
}

void TstBillingEngine::cleanupTestCase()
{
    // Releases the check handle and the data module explicitly while m_test is still alive.
    m_check = QSqlDatabase();
    m_dm.reset();
}

void TstBillingEngine::stamp(int id, const QString& typ, int task, int position, qint64 minutes, bool ticked,
                             const QString& flags)
{
    // BEGINN is fixed at 2026-05-04 09:00, and ENDE is BEGINN plus the minutes, or NULL for a
    // running stamp. KOMMENTAR "Stempel <id>" is what the position texts later quote; the flags
    // set DEL_FLAG and ABGERECHNET, and ABRECHNEN is the tick.
    exec("INSERT INTO ZEITEN_STEMPEL (ZS_ID, ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, KOMMENTAR, ABRECHNEN, "
         "DEL_FLAG, ABGERECHNET, ERSTELLT) VALUES (:ID, 1, :ZA, 1, :POS, :TYP, '2026-05-04 09:00:00', "
         "IF(:RUNNING, NULL, '2026-05-04 09:00:00' + INTERVAL :MIN MINUTE), :KOMMENTAR, :TICK, :DEL, :BILLED, NOW())",
         {{"ID", id},
          {"ZA", task},
          {"POS", position},
          {"TYP", typ},
          {"RUNNING", flags.contains(u'r') ? 1 : 0},
          {"MIN", minutes},
          {"KOMMENTAR", QStringLiteral("Stempel %1").arg(id)},
          {"TICK", ticked ? 1 : 0},
          {"DEL", flags.contains(u'd') ? 1 : 0},
          {"BILLED", flags.contains(u'b') ? 1 : 0}});
}

void TstBillingEngine::stamps(const QStringList& rows)
{
    for (const QString& s : rows) {
        // Fields are separated by single spaces: "id TYP ZA_ID POS_ID minutes ticked [flags]".
        // value(6) gives an empty flag string when there is no seventh field.
        const QStringList f = s.split(u' ');
        stamp(f[0].toInt(), f[1], f[2].toInt(), f[3].toInt(), f[4].toLongLong(), f[5] == u'1', f.value(6));
    }
}

// "NAME=value" of the columns, money as exact decimals.
QString TstBillingEngine::columns(const QString& table, qint64 id, const QStringList& names)
{
    // Reads one row by REC_ID on the check session and returns "no row <id>" when it is missing,
    // so the comparison fails with a readable text.
    SqlQuery q(m_check);
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE REC_ID=:ID").arg(table));
    q.bind("ID", id);
    q.open();
    if (q.eof())
        return QStringLiteral("no row %1").arg(id);
    QStringList values;
    for (const QString& name : names) {
        const QVariant v = q.value(name);
        // Double columns go through Decimal so that, for example, 149.63 prints exactly; other
        // types use QVariant::toString.
        values << name + u'=' + (v.typeId() == QMetaType::Double ? Decimal::fromVariant(v).toString() : v.toString());
    }
    return values.join(u' ');
}

QString TstBillingEngine::snapshot()
{
    QStringList sums;
    // CHECKSUM TABLE returns the table name and a checksum; column 1 is the checksum, and tests
    // compare the four joined values before and after a run.
    for (const char* table : {"JOURNAL", "JOURNALPOS", "ZEITEN_STEMPEL", "ZEITEN_AUFGABEN"}) {
        SqlQuery q(m_check);
        q.exec(QStringLiteral("CHECKSUM TABLE %1").arg(QLatin1String(table)));
        sums << q.value(1).toString();
    }
    return sums.join(u'/');
}

void TstBillingEngine::moneyVectorOfOneProjectStamp()
{
    // 105 minutes make 1.75 hours on a single new position.
    stamp(1, "P", -1, -1, 105, true);
    BillingEngine engine(*m_dm);
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    QCOMPARE(engine.writtenPositions().size(), 1);
    SqlQuery q(m_check);
    q.setSql("SELECT * FROM JOURNALPOS WHERE REC_ID=:ID");
    q.bind("ID", engine.writtenPositions().first());
    q.open();
    const QStringList columns{"POSITION", "MENGE", "EPREIS", "RABATT", "GPREIS", "G_RABATT_BETRAG", "E_RABATT_BETRAG",
                              "G_RGEWINN", "E_RGEWINN", "CALC_FAKTOR", "EK_PREIS", "ARTIKELTYP", "ARTIKEL_ID",
                              "MATCHCODE", "GEGENKTO", "QUELLE", "VRENUM", "ADDR_ID", "STEUER_CODE", "GEBUCHT"};
    QStringList actual;
    for (const QString& c : columns) {
        const QVariant v = q.value(c);
        actual << (v.typeId() == QMetaType::Double ? Decimal::fromVariant(v).toString() : v.toString());
    }
    // The new position is number 2, after the imported one. MATCHCODE keeps the article's first 20
    // characters, GEGENKTO is the article's 8400, and GEBUCHT is N.
    QCOMPARE(actual, (QStringList{"2", "1.75", "95", "10", "149.63", "16.62", "9.5", "62.13", "35.5", "1.9", "50", "L",
                                  "10", "ARBEITSZEIT STUNDENS", "8400", "18", "AU-1", "7", "1", "N"}));
    // Header: 760 (imported position, no discount) + 149.63 on code 1 at 19 %.
    q.exec("SELECT NSUMME_1, MSUMME_1, BSUMME, LOHN, ROHGEWINN FROM JOURNAL WHERE REC_ID=1");
    QStringList header;
    for (int i = 0; i < 5; ++i)
        header << Decimal::fromVariant(q.value(i)).toString();
    // The net is 760 + 149.63 = 909.63, and 909.63 × 19 % = 172.83 gives 1082.46. LOHN equals that
    // net, and ROHGEWINN is the new position's margin 62.13.
    QCOMPARE(header, (QStringList{"909.63", "172.83", "1082.46", "909.63", "62.13"}));
    // The stamp ends billed (1), unticked (0) and pointing at the new position.
    QCOMPARE(scalar("SELECT CONCAT(ABGERECHNET, ABRECHNEN, POS_ID) FROM ZEITEN_STEMPEL WHERE ZS_ID=1").toString(),
             QStringLiteral("10%1").arg(engine.writtenPositions().first()));
}

void TstBillingEngine::grouping_data()
{
    // Stamps: "id TYP ZA_ID POS_ID minutes ticked [flags]" (flags r running, d deleted).
    QTest::addColumn<QStringList>("stamps");
    // Written positions in order: "new POSITION MENGE" or "upd REC_ID MENGE".
    QTest::addColumn<QStringList>("positions");
    QTest::addColumn<QString>("billed");  // stamp ids marked billed
    QTest::newRow("project stamps make one position")
        << QStringList{"1 P -1 -1 60 1", "2 P -1 -1 30 1"} << QStringList{"new 2 1.5"} << "1,2";
    // Project stamps come first, then task stamps grouped by ZA_ID. Task 2 holds 30 + 10 minutes,
    // 0.5 + 0.17 = 0.67, and task 3 holds 45 minutes, 0.75.
    QTest::newRow("project first, then tasks by ZA_ID")
        << QStringList{"1 A 3 -1 45 1", "2 A 2 -1 30 1", "3 P -1 -1 15 1", "4 A 2 -1 10 1"}
        << QStringList{"new 2 0.25", "new 3 0.67", "new 4 0.75"} << "1,2,3,4";
    QTest::newRow("three 10-minute stamps") << QStringList{"1 P -1 -1 10 1", "2 P -1 -1 10 1", "3 P -1 -1 10 1"}
                                            << QStringList{"new 2 0.51"} << "1,2,3";
    // The stamp of task 1 on imported position 1 overwrites that position's MENGE of 8 with 1.5.
    QTest::newRow("imported position is updated") << QStringList{"1 A 1 1 90 1"} << QStringList{"upd 1 1.5"} << "1";
    // Task 1 updates its imported position, while task 2's stamp that also names position 1 gets
    // new position 2.
    QTest::newRow("two tasks on one imported position: first updates, second is new")
        << QStringList{"1 A 1 1 90 1", "2 A 2 1 30 1"} << QStringList{"upd 1 1.5", "new 2 0.5"} << "1,2";
    // Position 2 belongs to order 2, so the stamp gets a new position in order 1 instead.
    QTest::newRow("position of another document is written anew")
        << QStringList{"1 A 1 2 60 1"} << QStringList{"new 2 1"} << "1";
    // POS_ID 77 names no existing position, so a new one is written.
    QTest::newRow("vanished position is written anew") << QStringList{"1 A 1 77 60 1"} << QStringList{"new 2 1"} << "1";
    QTest::newRow("POS_ID 0 and -2 count as -1") << QStringList{"1 P -1 0 60 1", "2 P -1 -2 60 1"}
                                                 << QStringList{"new 2 2"} << "1,2";
    // Only stamp 3, finished and not deleted, is billed: 30 minutes, 0.5.
    QTest::newRow("running and deleted ticked stamps are never billed")
        << QStringList{"1 P -1 -1 60 1 r", "2 P -1 -1 60 1 d", "3 P -1 -1 30 1"} << QStringList{"new 2 0.5"} << "3";
    // Project stamp 1 already points at position 1, so it is neither billed nor moved; only stamp
    // 2's 30 minutes are written.
    QTest::newRow("ticked project stamp on a position stays unbilled")
        << QStringList{"1 P -1 1 60 1", "2 P -1 -1 30 1"} << QStringList{"new 2 0.5"} << "2";
    QTest::newRow("unticked stamps stay") << QStringList{"1 P -1 -1 60 0"} << QStringList{} << "";
    // Task 1 already has billed stamp 9 on position 1, so ticked stamp 1 of that task gets a new
    // position instead of updating position 1. Stamp 9 appears in the billed list because it was
    // billed before the run.
    QTest::newRow("project with a billed task stamp: imported task time goes to a new position")
        << QStringList{"9 A 1 1 60 0 b", "1 A 1 1 90 1"} << QStringList{"new 2 1.5"} << "1,9";
}

void TstBillingEngine::grouping()
{
    QFETCH(QStringList, stamps);
    QFETCH(QStringList, positions);
    QFETCH(QString, billed);
    this->stamps(stamps);
    BillingEngine engine(*m_dm);
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    QStringList written;
    for (qint64 id : engine.writtenPositions()) {
        SqlQuery q(m_check);
        q.setSql("SELECT POSITION, MENGE, JOURNAL_ID FROM JOURNALPOS WHERE REC_ID=:ID");
        q.bind("ID", id);
        q.open();
        // Each written position must belong to order 1, the project's document.
        QCOMPARE(q.asInt("JOURNAL_ID"), 1);
        const QString menge = Decimal::fromVariant(q.value("MENGE")).toString();
        // Rows 1 and 2 are the seeded positions, so an id up to 2 means an update; higher ids are
        // new rows, named by their POSITION.
        written << (id <= 2 ? QStringLiteral("upd %1 %2").arg(id).arg(menge)
                            : QStringLiteral("new %1 %2").arg(q.asInt("POSITION")).arg(menge));
        // Every stamp of a written position points at it.
        QVERIFY(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE POS_ID=:ID AND ABGERECHNET=1", {{"ID", id}}).toInt() > 0);
    }
    QCOMPARE(written, positions);
    // IFNULL gives "" when no stamp is billed, matching the expected empty string of the unticked
    // row.
    QCOMPARE(scalar("SELECT IFNULL(GROUP_CONCAT(ZS_ID ORDER BY ZS_ID), '') FROM ZEITEN_STEMPEL WHERE ABGERECHNET=1").toString(),
             billed);
    // A billed stamp must also have lost its tick.
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ABGERECHNET=1 AND ABRECHNEN=1").toInt(), 0);
}

void TstBillingEngine::textsFollowTheTransferSettings()
{
    // Task 2 ("Migration") gets 90 minutes, and the project gets a 30-minute stamp.
    stamp(1, "A", 2, -1, 90, true);
    stamp(2, "P", -1, -1, 30, true);
    BillingEngine engine(*m_dm);
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    const auto text = [&](int index) {
        return scalar("SELECT BEZEICHNUNG FROM JOURNALPOS WHERE REC_ID=:ID", {{"ID", engine.writtenPositions()[index]}})
            .toString();
    };
    // The project position comes first: the "Projekt: Mail" header, the range-and-minutes line,
    // then the stamp's comment.
    QCOMPARE(text(0), QStringLiteral("Projekt: Mail\r\nVon 04.05.2026 bis 04.05.2026 Zeit 30 min.\r\nStempel 2\r\n"));
    // The task position starts with the task's subject and two CRs, followed by the same kind of
    // lines.
    QCOMPARE(text(1),
             QStringLiteral("Migration\r\rProjekt: Mail\r\nVon 04.05.2026 bis 04.05.2026 Zeit 90 min.\r\nStempel 1\r\n"));
    // The task now refers to the new position like an imported one.
    QCOMPARE(scalar("SELECT CONCAT(POS_ID, '/', VORGANG_ID) FROM ZEITEN_AUFGABEN WHERE ZA_ID=2").toString(),
             QStringLiteral("%1/1").arg(engine.writtenPositions()[1]));
}

void TstBillingEngine::secondRunBillsNothingTwice()
{
    stamp(1, "P", -1, -1, 60, true);
    BillingEngine first(*m_dm);
    QCOMPARE(first.Run(1), BillingEngine::Outcome::Billed);
    const QString after = snapshot();
    // The first run cleared ABRECHNEN, so setting it again presents the second run with a ticked
    // stamp that is already billed.
    exec("UPDATE ZEITEN_STEMPEL SET ABRECHNEN=1");  // a stale tick on a billed stamp
    BillingEngine second(*m_dm);
    QCOMPARE(second.Run(1), BillingEngine::Outcome::Billed);
    // The second run writes no position, and the order keeps two rows: the imported one and the
    // first run's.
    QVERIFY(second.writtenPositions().isEmpty());
    QCOMPARE(scalar("SELECT COUNT(*) FROM JOURNALPOS WHERE JOURNAL_ID=1").toInt(), 2);
    // Clearing the tick restores the state after the first run, so equal checksums show that the
    // second run changed nothing else.
    exec("UPDATE ZEITEN_STEMPEL SET ABRECHNEN=0");
    QCOMPARE(snapshot(), after);
}

// The window's time list follows the notices of written stamps: after a run
// the billed stamps leave a view without billed ones, and its sum is empty.
void TstBillingEngine::timeListShowsTheRunBilled()
{
    stamps({"1 P -1 -1 60 1", "2 P -1 -1 30 1"});
    TTimeListController list(*m_dm);
    // The list learns of written stamps only through this connection. The scope guard drops the
    // connection at the end, so later runs do not reach the destroyed list.
    const QMetaObject::Connection following = connect(&m_dm->Changes, &TJEXDataChanges::stampChanged, this,
            [&list](int stamp, int project) { list.stampWritten(stamp, project); });
    const auto done = qScopeGuard([following] { disconnect(following); });
    list.SetProjectId(1);
    list.SetOptions({1, true, false, 0});
    // Before the run both stamps are listed, 60 + 30 = 90 minutes.
    list.UpdateTimeQuery();
    QCOMPARE(list.qryTime().rowCount(), 2);
    QCOMPARE(list.SumPanelText(), QStringLiteral("Gesamtzeit: 90 min. (01:30 Std.)"));

    BillingEngine engine(*m_dm);
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    QCOMPARE(list.qryTime().rowCount(), 0);
    QCOMPARE(list.SumPanelText(), QStringLiteral("Gesamtzeit: 0 min. (00:00 Std.)"));
}

void TstBillingEngine::refusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("project");  // SET clause for ZEITEN_PROJEKT
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    // "ohne" lacks the right, while QUELLE 3 and the missing document 99 are both refused as the
    // wrong document.
    QTest::newRow("no right to edit projects") << "ohne" << "" << int(BillingEngine::Outcome::NoRight)
                                               << "Sie haben keine Berechtigung, Zeitstempel abzurechnen.";
    QTest::newRow("neither order nor invoice") << "demo" << "QUELLE=3" << int(BillingEngine::Outcome::WrongDocument)
                                               << "Der Vorgang ist entweder nicht mehr verfügbar oder weder Auftrag noch "
                                                  "Rechnung.\nAbrechnen nicht möglich!";
    QTest::newRow("document gone") << "demo" << "VORGANG_ID=99" << int(BillingEngine::Outcome::WrongDocument)
                                   << "Der Vorgang ist entweder nicht mehr verfügbar oder weder Auftrag noch "
                                      "Rechnung.\nAbrechnen nicht möglich!";
    // A document id of 0 is answered with Locked and the lock message.
    QTest::newRow("no document id") << "demo" << "VORGANG_ID=0" << int(BillingEngine::Outcome::Locked)
                                    << "Der Vorgang ist zur Zeit von einem anderen Benutzer gesperrt.\nAbrechnen nicht "
                                       "möglich!";
}

void TstBillingEngine::refusals()
{
    QFETCH(QString, user);
    QFETCH(QString, project);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    stamp(1, "P", -1, -1, 60, true);
    if (!project.isEmpty())
        exec("UPDATE ZEITEN_PROJEKT SET " + project);
    signIn(user);
    const QString before = snapshot();
    BillingEngine engine(*m_dm);
    const auto result = engine.Run(1);
    // Signing back in as demo before any comparison matters, because a failing QCOMPARE returns at
    // once and would otherwise leave m_dm signed in as "ohne".
    signIn("demo");
    QCOMPARE(int(result), outcome);
    QCOMPARE(engine.message(), message);
    // The refusal must come before anything is written.
    QCOMPARE(snapshot(), before);
}

void TstBillingEngine::lockHeldElsewhere()
{
    stamp(1, "P", -1, -1, 60, true);
    // The check session takes the document lock with timeout 0 and must get it at once (1).
    const QString name = m_dm->LockName(2020, 1);
    QCOMPARE(scalar("SELECT GET_LOCK(:N, 0)", {{"N", name}}).toInt(), 1);
    const QString before = snapshot();
    BillingEngine engine(*m_dm);
    // The engine answers Locked instead of waiting, and writes nothing.
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Locked);
    QCOMPARE(snapshot(), before);
    // RELEASE_LOCK returns 1 only to the owning session, so the engine neither took nor freed the
    // check session's lock.
    QCOMPARE(scalar("SELECT RELEASE_LOCK(:N)", {{"N", name}}).toInt(), 1);  // still ours
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    // After a successful run the engine has given its own lock back.
    QCOMPARE(scalar("SELECT IS_FREE_LOCK(:N)", {{"N", name}}).toInt(), 1);  // released after the run
}

void TstBillingEngine::statementsDoNotGrowWithTheStamps_data()
{
    QTest::addColumn<QString>("kind");
    // 449 new positions against 2, written 250 to a statement: one more
    // INSERT, and one more statement each pointing stamps and tasks at them.
    QTest::addColumn<int>("morePositionStatements");
    // With project stamps, all of them land on one position, so 450 stamps must cost as many
    // statements as 3.
    QTest::newRow("project stamps, one position") << "P" << 0;
    QTest::newRow("task stamps, a position each") << "A" << 3;
}

// Over a slow line every statement costs a round trip: the stamps' locks and
// marks take a few statements whatever the number of stamps; only the new
// positions add theirs.
void TstBillingEngine::statementsDoNotGrowWithTheStamps()
{
    QFETCH(QString, kind);
    QFETCH(int, morePositionStatements);
    // This first run's count is discarded, so the once-per-session table check falls outside both
    // measured runs.
    statementsOfARun(kind, 3);  // the first run of a session checks the tables once
    const int few = statementsOfARun(kind, 3);
    const int many = statementsOfARun(kind, 450);
    // Any statement per stamp would make many exceed few by hundreds.
    QCOMPARE(many, few + morePositionStatements);
}

int TstBillingEngine::statementsOfARun(const QString& kind, int count)
{
    // Resets tables and settings, so each measured run starts from the same rows.
    init();
    const QVariantMap n{{"N", count}};
    // Task stamps need tasks 101 to 100 + count, one per stamp. seq_1_to_1000 is MariaDB's
    // sequence table, which caps count at 1000.
    if (kind == QLatin1String("A"))
        exec("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, POS_ID, VORGANG_ID, BETREFF) SELECT 100 + seq, 1, -1, -1, "
             "CONCAT('Aufgabe ', seq) FROM seq_1_to_1000 WHERE seq <= :N",
             n);
    // Each stamp runs 30 minutes, ticked and unbilled. Stamp n is on task 100 + n for kind A, and
    // on the project (-1) for kind P.
    exec("INSERT INTO ZEITEN_STEMPEL (ZS_ID, ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, KOMMENTAR, ABRECHNEN, "
         "DEL_FLAG, ABGERECHNET, ERSTELLT) SELECT seq, 1, IF(:KIND = 'A', 100 + seq, -1), 1, -1, :KIND, "
         "'2026-05-04 09:00:00', '2026-05-04 09:30:00', CONCAT('Stempel ', seq), 1, 0, 0, NOW() FROM seq_1_to_1000 "
         "WHERE seq <= :N",
         {{"N", count}, {"KIND", kind}});
    // The check session holds stamp 2's lock during the run, so the engine must bill around it.
    const QVariantMap edited{{"N", m_dm->LockName(12030, 2)}};
    // QCOMPARE returns on failure, so it sits in an immediately called lambda; this function
    // itself has to return an int.
    [&] { QCOMPARE(scalar("SELECT GET_LOCK(:N, 0)", edited).toInt(), 1); }();
    BillingEngine engine(*m_dm);
    // Preset to Refused, so a run that throws cannot pass as Billed.
    BillingEngine::Outcome outcome = BillingEngine::Outcome::Refused;
    // Only statements issued while Run executes are counted.
    const int statements = SqlStatementLog::countDuring([&] { outcome = engine.Run(1); });
    // Released before the checks, so a failing check cannot leave stamp 2 locked.
    scalar("SELECT RELEASE_LOCK(:N)", edited);
    [&] {
        QCOMPARE(outcome, BillingEngine::Outcome::Billed);
        // Only stamp 2, whose lock was held, stays unbilled.
        QCOMPARE(scalar("SELECT GROUP_CONCAT(ZS_ID) FROM ZEITEN_STEMPEL WHERE ABGERECHNET = 0").toString(), "2");
        QCOMPARE(engine.billedStamps().size(), count - 1);
        // leftStampsText names the skipped stamp with its start and end.
        QVERIFY(engine.leftStampsText().endsWith("\nZeitstempel 2 (04.05.2026 09:00 bis 04.05.2026 09:30)"));
        // Every lock the run took is free again.
        QCOMPARE(scalar("SELECT SUM(IS_FREE_LOCK(CONCAT(DATABASE(), '_MOD_12030_RECID_', ZS_ID))) FROM ZEITEN_STEMPEL")
                     .toInt(),
                 count);
    }();
    return statements;
}

void TstBillingEngine::billedStampsAreHeldToTheEndOfTheRun_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("committed") << false;
    QTest::newRow("rolled back") << true;
}

// While the run writes, no stamp editor can open a stamp being billed: each
// stamp's lock is this session's until the transaction has ended, either way.
void TstBillingEngine::billedStampsAreHeldToTheEndOfTheRun()
{
    QFETCH(bool, fails);
    stamp(1, "P", -1, -1, 60, true);
    stamp(2, "A", 2, -1, 30, true);
    // The engine's own connection id; IS_USED_LOCK reports this id for a lock that session holds.
    const qint64 session = SqlQuery::scalar(m_dm->Connection(), "SELECT CONNECTION_ID()").toLongLong();
    // Gives one character per stamp, 1 when its lock belongs to the engine's session; IFNULL turns
    // a free lock into 0.
    const QString held = QStringLiteral("SELECT CONCAT(IFNULL(IS_USED_LOCK(:A), 0) = :C, IFNULL(IS_USED_LOCK(:B), 0) = :C)");
    const QVariantMap locks{{"A", m_dm->LockName(12030, 1)}, {"B", m_dm->LockName(12030, 2)}, {"C", session}};
    QString atCommit;
    BillingEngine engine(*m_dm);
    // Only BeforeCommit matters here. At that point the lock state is read and, in the failing
    // row, an error with code 1205 is thrown to force a rollback.
    engine.checkpointHook = [&](BillingEngine::Checkpoint point) {
        if (point != BillingEngine::Checkpoint::BeforeCommit)
            return;
        atCommit = scalar(held, locks).toString();
        if (fails)
            throw EDatabaseError(QStringLiteral("Lock wait timeout exceeded; try restarting transaction"), 1205);
    };
    if (fails)
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, engine.Run(1));
    else
        QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    // Both stamps' locks belong to the run at its commit point.
    QCOMPARE(atCommit, QStringLiteral("11"));
    // Both locks are free after the run, whether it committed or rolled back.
    QCOMPARE(scalar(held, locks).toString(), QStringLiteral("00"));
    // A rolled-back run leaves both stamps unbilled.
    QCOMPARE(scalar("SELECT SUM(ABGERECHNET) FROM ZEITEN_STEMPEL").toInt(), fails ? 0 : 2);
}

void TstBillingEngine::lostConnectionLeavesNothing_data()
{
    QTest::addColumn<int>("checkpoint");
    QTest::newRow("first statement after the lock") << int(BillingEngine::Checkpoint::AfterLock);
    QTest::newRow("after the first position") << int(BillingEngine::Checkpoint::AfterFirstPosition);
    QTest::newRow("after the last position") << int(BillingEngine::Checkpoint::AfterLastPosition);
    QTest::newRow("before the final update") << int(BillingEngine::Checkpoint::BeforeFinalUpdate);
    QTest::newRow("before commit") << int(BillingEngine::Checkpoint::BeforeCommit);
}

void TstBillingEngine::lostConnectionLeavesNothing()
{
    QFETCH(int, checkpoint);
    // One project stamp and two task stamps make three positions, so the first-position and
    // last-position checkpoints fall at different points.
    stamp(1, "P", -1, -1, 60, true);
    stamp(2, "A", 2, -1, 30, true);
    stamp(3, "A", 3, -1, 30, true);
    const QString before = snapshot();
    const QString lockName = m_dm->LockName(2020, 1);
    // The engine's session id, which the check session kills at the chosen checkpoint.
    const qint64 session = SqlQuery::scalar(m_dm->Connection(), "SELECT CONNECTION_ID()").toLongLong();

    BillingEngine engine(*m_dm);
    engine.checkpointHook = [&](BillingEngine::Checkpoint point) {
        if (int(point) == checkpoint)
            exec(QStringLiteral("KILL %1").arg(session));
    };
    bool failed = false;
    try {
        engine.Run(1);
    } catch (const EDatabaseError& e) {
        failed = true;
        // The error must report a lost connection, not a plain server error.
        QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
    }
    QVERIFY(failed);
    // The server frees the lock when the killed session ends, which can take a moment, so
    // QTRY_COMPARE polls.
    QTRY_COMPARE(scalar("SELECT IS_FREE_LOCK(:N)", {{"N", lockName}}).toInt(), 1);
    // Nothing the killed transaction wrote survives.
    QCOMPARE(snapshot(), before);
    // Nothing reconnected behind our back.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, SqlQuery::scalar(m_dm->Connection(), "SELECT 1"));
    // Reopens the engine's named connection for the tests that follow.
    m_test.connect(QStringLiteral("billingengine"));
}

// A statement the server refuses mid-run (the session lives on): the run is
// rolled back and the document lock is free again at once, for any session.
void TstBillingEngine::serverErrorGivesTheLockBack()
{
    stamp(1, "P", -1, -1, 60, true);
    const QString before = snapshot();
    // The trigger fails each insert into JOURNALPOS with SQLSTATE 45000 and "Beleg gesperrt", so
    // the run fails mid-way while its session stays connected. The DDL goes through m_test.runSql.
    m_test.runSql(QStringLiteral("CREATE TRIGGER `%1`.fail_position BEFORE INSERT ON `%1`.JOURNALPOS FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Beleg gesperrt';")
                      .arg(m_test.databaseName()));
    BillingEngine engine(*m_dm);
    bool failed = false;
    try {
        engine.Run(1);
    } catch (const EDatabaseError& e) {
        failed = true;
        QVERIFY2(!e.isConnectionLost(), qPrintable(e.message()));
        QVERIFY2(e.message().contains("Beleg gesperrt"), qPrintable(e.message()));
    }
    // The trigger is dropped before any check can return, so a failure here cannot break later
    // tests.
    m_test.runSql(QStringLiteral("DROP TRIGGER `%1`.fail_position;").arg(m_test.databaseName()));
    QVERIFY(failed);
    QCOMPARE(snapshot(), before);
    const QString name = m_dm->LockName(2020, 1);
    QCOMPARE(scalar("SELECT IS_FREE_LOCK(:N)", {{"N", name}}).toInt(), 1);
    // Not counted twice in the run's session either: one later run takes and frees it.
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    // MariaDB counts nested GET_LOCK calls per session, so a lock taken twice and freed once would
    // still show as used here.
    QCOMPARE(scalar("SELECT IS_FREE_LOCK(:N)", {{"N", name}}).toInt(), 1);
}

void TstBillingEngine::tablesWithoutTransactionsAreRefused()
{
    // A separate database where ZEITEN_AUFGABEN is switched to MyISAM. It holds only the document
    // and project rows the run needs to reach its table check.
    const TestDatabase other = TestDatabase::create(QStringLiteral("billingengine_myisam"));
    TDM1 dm(nullptr, QStringLiteral("billingengine_myisam"));
    QSqlDatabase db = other.connect(QStringLiteral("billingengine_myisam"));
    QVERIFY(dm.Clients->Login("demo", "demo", false));
    SqlQuery::execute(db, "ALTER TABLE ZEITEN_AUFGABEN ENGINE=MyISAM");
    SqlQuery::execute(db, "INSERT INTO JOURNAL (REC_ID, QUELLE) VALUES (1, 18)");
    SqlQuery::execute(db, "INSERT INTO ZEITEN_PROJEKT (ZP_ID, NAME, QUELLE, VORGANG_ID) VALUES (1, 'X', 18, 1)");
    BillingEngine engine(dm);
    // The run refuses before writing and names the offending table.
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::NotTransactional);
    QCOMPARE(engine.message(),
             QStringLiteral("Abrechnen nicht möglich: Die Tabelle ZEITEN_AUFGABEN unterstützt keine Transaktionen."));
}

// A billing run takes the settings the session holds: values changed in the
// settings form and not saved stay in effect after it (here soft delete of
// stamps ticked over a stored hard delete).
void TstBillingEngine::unsavedSettingsStayInEffect()
{
    // The stored DELETE_TIME is 0, so after invalidate() the session reads false.
    exec("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_INT, VAL_TYP) VALUES "
         "('ZEITEN_STEMPEL', 'DELETE_TIME', NULL, 0, 3)");
    TJEXGlobalSettings& settings = m_dm->Clients->GlobalSettings();
    settings.invalidate();
    QVERIFY(!settings.values().deleteTime);
    // edit() changes the session's value without storing it in the registry.
    settings.edit().deleteTime = true;
    stamp(1, "P", -1, -1, 60, true);
    BillingEngine engine(*m_dm);
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    QCOMPARE(engine.writtenPositions().size(), 1);
    // The run leaves the edited value in the session and writes nothing to the registry.
    QVERIFY(settings.values().deleteTime);
    QCOMPARE(scalar("SELECT VAL_INT FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME='DELETE_TIME'").toInt(), 0);
}

void TstBillingEngine::moneyColumns_data()
{
    QTest::addColumn<QStringList>("setup");     // statements after the common rows
    QTest::addColumn<QStringList>("stamps");
    QTest::addColumn<QString>("position");      // the written or updated position
    QTest::addColumn<QString>("header");        // JOURNAL 1 afterwards
    // A single 105-minute project stamp, 1.75 hours.
    const QStringList stampOf105{"1 P -1 -1 105 1"};
    const QString money = "MENGE EPREIS RABATT GPREIS G_RABATT_BETRAG E_RABATT_BETRAG G_RGEWINN E_RGEWINN CALC_FAKTOR";
    // The position keeps its RABATT of 5. 90 minutes give 1.5 × 95 = 142.5, and less 5 % that is
    // 135.38; the margin is 135.38 − 75 = 60.38. The header then holds only this position: 135.38
    // net with 25.72 tax.
    QTest::newRow("update path keeps the position's own discount")
        << QStringList{"UPDATE JOURNALPOS SET RABATT=5 WHERE REC_ID=1"} << QStringList{"1 A 1 1 90 1"}
        << "MENGE=1.5 EPREIS=95 RABATT=5 GPREIS=135.38 G_RABATT_BETRAG=7.12 E_RABATT_BETRAG=4.75 G_RGEWINN=60.38 "
           "E_RGEWINN=40.25 CALC_FAKTOR=1.9"
        << "NSUMME=135.38 MSUMME=25.72 BSUMME=161.1 AT_MWST=10";
    // Undiscounted, 1.75 × 95 = 166.25. The header adds that to the imported 760, giving 926.25
    // net and 175.99 tax.
    QTest::newRow("article refusing discounts is not discounted")
        << QStringList{"UPDATE ARTIKEL SET NO_RABATT_FLAG='Y'"} << stampOf105
        << "MENGE=1.75 EPREIS=95 RABATT=0 GPREIS=166.25 G_RABATT_BETRAG=0 E_RABATT_BETRAG=0 G_RGEWINN=78.75 "
           "E_RGEWINN=45 CALC_FAKTOR=1.9"
        << "NSUMME=926.25 MSUMME=175.99 BSUMME=1102.24 AT_MWST=10";
    // VK1B 113.05 becomes the price: 1.75 × 113.05 less 10 % gives 178.05. The margin is net,
    // 178.05 / 1.19 − 87.5 = 62.12. The header's 938.05 counts as gross, so its net is 788.28.
    QTest::newRow("gross document")
        << QStringList{"UPDATE JOURNAL SET BRUTTO_FLAG='Y' WHERE REC_ID=1", "UPDATE ARTIKEL SET VK1B=113.05"} << stampOf105
        << "MENGE=1.75 EPREIS=113.05 RABATT=10 GPREIS=178.05 G_RABATT_BETRAG=19.79 E_RABATT_BETRAG=11.31 "
           "G_RGEWINN=62.12 E_RGEWINN=35.5 CALC_FAKTOR=1.9"
        << "NSUMME=788.28 MSUMME=149.77 BSUMME=938.05 AT_MWST=10";
    QTest::newRow("tax-free gross document: net equals gross, no VAT")
        << QStringList{"UPDATE JOURNAL SET BRUTTO_FLAG='Y', MWST_FREI_FLAG='Y' WHERE REC_ID=1",
                       "UPDATE ARTIKEL SET VK1B=113.05"}
        << stampOf105
        << "MENGE=1.75 EPREIS=113.05 RABATT=10 GPREIS=178.05 G_RABATT_BETRAG=19.79 E_RABATT_BETRAG=11.31 "
           "G_RGEWINN=62.12 E_RGEWINN=35.5 CALC_FAKTOR=1.9"
        << "NSUMME=938.05 MSUMME=0 BSUMME=938.05 AT_MWST=10";
    // Customer price 100 net made gross with the client's rate for code 1 (16 %, not the built-in 19 %);
    // the exchange-part rate 12 % (not 10 %) goes into the header.
    QTest::newRow("registry rates that differ from the built-in ones")
        << QStringList{"UPDATE JOURNAL SET BRUTTO_FLAG='Y' WHERE REC_ID=1",
                       "INSERT INTO ARTIKEL_PREIS (ARTIKEL_ID, PREIS_TYP, ADRESS_ID, PREIS) VALUES (10, 3, 7, 100)",
                       "UPDATE REGISTRY SET VAL_DOUBLE=16 WHERE MAINKEY='MAIN\\\\MWST' AND NAME='1'",
                       "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_DOUBLE) VALUES ('MAIN\\\\MWST', '4', 12)"}
        << stampOf105
        << "MENGE=1.75 EPREIS=116 RABATT=10 GPREIS=182.7 G_RABATT_BETRAG=20.3 E_RABATT_BETRAG=11.6 G_RGEWINN=66.03 "
           "E_RGEWINN=37.73 CALC_FAKTOR=1.94958"
        << "NSUMME=792.18 MSUMME=150.52 BSUMME=942.7 AT_MWST=12";
    // Free text keeps the time as MENGE 1.75 on a position of type F, with ARTIKEL_ID -99, no
    // article number and every money column 0.
    const QString freeText = "MENGE=1.75 EPREIS=0 RABATT=0 GPREIS=0 G_RABATT_BETRAG=0 E_RABATT_BETRAG=0 G_RGEWINN=0 "
                             "E_RGEWINN=0 CALC_FAKTOR=0 ARTIKELTYP=F ARTIKEL_ID=-99 ARTNUM=";
    // With a zero-value position the header holds only the imported 760 and its 19 % tax, 144.4.
    const QString freeTextHeader = "NSUMME=760 MSUMME=144.4 BSUMME=904.4 AT_MWST=10";
    // Each of the four rows reaches free text a different way: no article number, an unknown
    // number, a part list (type S), or an article with serial numbers.
    QTest::newRow("free text: no billing article set")
        << QStringList{"UPDATE REGISTRY SET VAL_CHAR='' WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME='DEFAULT_ARTNUM'"}
        << stampOf105 << freeText << freeTextHeader;
    QTest::newRow("free text: article number not found")
        << QStringList{"UPDATE REGISTRY SET VAL_CHAR='STDX' WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME='DEFAULT_ARTNUM'"}
        << stampOf105 << freeText << freeTextHeader;
    QTest::newRow("free text: part list") << QStringList{"UPDATE ARTIKEL SET ARTIKELTYP='S'"} << stampOf105 << freeText
                                          << freeTextHeader;
    QTest::newRow("free text: serial-number article") << QStringList{"UPDATE ARTIKEL SET SN_FLAG='Y'"} << stampOf105
                                                      << freeText << freeTextHeader;
}

void TstBillingEngine::moneyColumns()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, stamps);
    QFETCH(QString, position);
    QFETCH(QString, header);
    for (const QString& sql : setup)
        exec(sql);
    // Reloads the ERP settings and the session's stamp settings, so rates and article numbers
    // changed by the setup take effect.
    m_dm->Clients->LoadErpSettings();
    m_dm->Clients->GlobalSettings().reload();
    this->stamps(stamps);
    BillingEngine engine(*m_dm);
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    QCOMPARE(engine.writtenPositions().size(), 1);
    // The column names come from the expected "NAME=value" pairs, so each row chooses which
    // columns it checks.
    QStringList names = position.split(u' ');
    for (QString& n : names)
        n = n.section(u'=', 0, 0);
    QCOMPARE(columns("JOURNALPOS", engine.writtenPositions().first(), names), position);
    QCOMPARE(columns("JOURNAL", 1, {"NSUMME", "MSUMME", "BSUMME", "AT_MWST"}), header);
    // Each stamp of the row ends billed and unticked.
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ABGERECHNET=1 AND ABRECHNEN=0").toInt(), stamps.size());
}

void TstBillingEngine::refusedRuns_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("stamps");
    QTest::addColumn<QString>("message");
    const QString notPossible = "\nAbrechnen nicht möglich!";
    // Tax codes outside 0 to 3 on the billing article refuse the whole run, project and task
    // stamps alike.
    QTest::newRow("billing article with tax code 7")
        << QStringList{"UPDATE ARTIKEL SET STEUER_CODE=7"} << QStringList{"1 P -1 -1 60 1", "2 A 2 -1 30 1"}
        << "Der Abrechnungsartikel STD hat den Steuercode 7; gültig sind die Steuercodes 0 bis 3." + notPossible;
    QTest::newRow("billing article with tax code -1")
        << QStringList{"UPDATE ARTIKEL SET STEUER_CODE=-1"} << QStringList{"1 P -1 -1 60 1"}
        << "Der Abrechnungsartikel STD hat den Steuercode -1; gültig sind die Steuercodes 0 bis 3." + notPossible;
    // The imported position's tax code matters because task 1's stamp bills onto that position.
    QTest::newRow("imported position with tax code 4")
        << QStringList{"UPDATE JOURNALPOS SET STEUER_CODE=4, ARTNUM='STD' WHERE REC_ID=1"}
        << QStringList{"2 P -1 -1 30 1", "1 A 1 1 90 1"}
        << "Die Position 1 (Artikel STD) des Belegs AU-1 hat den Steuercode 4; gültig sind die Steuercodes 0 bis 3." +
               notPossible;
    // A stamp ending 31.12.9999 23:59 runs 4193740259 minutes, and the message names it with both
    // its times.
    QTest::newRow("stamp ending 31.12.9999")
        << QStringList{} << QStringList{"1 P -1 -1 60 1", "2 P -1 -1 4193740259 1"}
        << "Der Zeitstempel 2 (04.05.2026 09:00 bis 31.12.9999 23:59) ist länger als 31 Tage (4193740259 Minuten). "
           "Bitte korrigieren Sie ihn im Zeitstempel-Editor." + notPossible;
    // 31 days are 44640 minutes, so 44641 is one over the limit; stampOfThirtyOneDaysIsBilled
    // shows that 44640 passes.
    QTest::newRow("stamp one minute longer than 31 days")
        << QStringList{} << QStringList{"3 P -1 -1 44641 1"}
        << "Der Zeitstempel 3 (04.05.2026 09:00 bis 04.06.2026 09:01) ist länger als 31 Tage (44641 Minuten). "
           "Bitte korrigieren Sie ihn im Zeitstempel-Editor." + notPossible;
    // Out-of-range values are refused, with the value shown in German number format.
    QTest::newRow("list price beyond the decimal range")
        << QStringList{"UPDATE ARTIKEL SET VK1=1e13"} << QStringList{"1 P -1 -1 60 1"}
        << "Beim Abrechnungsartikel STD liegt ein Wert außerhalb des Zahlenbereichs: VK1 = 10.000.000.000.000,00." +
               notPossible;
    QTest::newRow("customer price beyond the decimal range")
        << QStringList{"INSERT INTO ARTIKEL_PREIS (REC_ID, ARTIKEL_ID, PREIS_TYP, ADRESS_ID, PREIS) VALUES (41, 10, 3, 7, 2e13)"}
        << QStringList{"1 P -1 -1 60 1"}
        << "Beim Abrechnungsartikel STD liegt ein Wert außerhalb des Zahlenbereichs: Preiszeile 41, PREIS = "
           "20.000.000.000.000,00." + notPossible;
    // A price of 9000000000000 passes on its own, but 2 hours times that price does not.
    QTest::newRow("hours times price beyond the decimal range")
        << QStringList{"UPDATE ARTIKEL SET VK1=9000000000000"} << QStringList{"1 P -1 -1 120 1"}
        << "Beim Abrechnungsartikel STD liegt ein Preis oder Betrag für 2 Stunden außerhalb des Zahlenbereichs." +
               notPossible;
    QTest::newRow("imported position's price beyond the decimal range")
        << QStringList{"UPDATE JOURNALPOS SET EPREIS=1e13, ARTNUM='STD' WHERE REC_ID=1"} << QStringList{"1 A 1 1 90 1"}
        << "Bei der Position 1 (Artikel STD) liegt der Wert EPREIS = 10.000.000.000.000,00 außerhalb des Zahlenbereichs." +
               notPossible;
}

void TstBillingEngine::refusedRuns()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, stamps);
    QFETCH(QString, message);
    for (const QString& sql : setup)
        exec(sql);
    this->stamps(stamps);
    const QString before = snapshot();
    BillingEngine engine(*m_dm);
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Refused);
    QCOMPARE(engine.message(), message);
    QCOMPARE(snapshot(), before);  // nothing written, no stamp marked
    // A refused run reports no billed stamps.
    QVERIFY(engine.billedStamps().isEmpty());
    // After a refusal the document lock is free again.
    QCOMPARE(scalar("SELECT IS_FREE_LOCK(:N)", {{"N", m_dm->LockName(2020, 1)}}).toInt(), 1);
}

void TstBillingEngine::stampOfThirtyOneDaysIsBilled()
{
    // Exactly 31 days, 44640 minutes, which is the longest stamp that still bills.
    stamp(1, "P", -1, -1, 31 * 24 * 60, true);
    BillingEngine engine(*m_dm);
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    QCOMPARE(columns("JOURNALPOS", engine.writtenPositions().first(), {"MENGE", "GPREIS"}),
             QStringLiteral("MENGE=744 GPREIS=63612"));  // 744 h x 95 less 10 %
}

void TstBillingEngine::tickedProjectStampsOnAPositionAreNamed()
{
    // Stamps 1 and 3 point at position 1; stamp 2 has no position.
    stamps({"1 P -1 1 60 1", "2 P -1 -1 30 1", "3 P -1 1 15 1"});
    BillingEngine engine(*m_dm);
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::Billed);
    // leftStamps lists by id the ticked project stamps that already sit on a position.
    QCOMPARE(engine.leftStamps(), (QVector<qint64>{1, 3}));
    QCOMPARE(engine.leftStampsText(),
             QStringLiteral("Nicht abgerechnet: Diese markierten Projektzeitstempel stehen bereits auf einer "
                            "Belegposition und bleiben markiert:\n"
                            "Zeitstempel 1 (04.05.2026 09:00 bis 04.05.2026 10:00) auf Position 1\n"
                            "Zeitstempel 3 (04.05.2026 09:00 bis 04.05.2026 09:15) auf Position 1"));
    // Each entry is ZS_ID, then ABRECHNEN and ABGERECHNET: stamps 1 and 3 stay ticked and
    // unbilled, and stamp 2 is billed and unticked.
    QCOMPARE(scalar("SELECT GROUP_CONCAT(CONCAT(ZS_ID, ':', ABRECHNEN, ABGERECHNET) ORDER BY ZS_ID) FROM ZEITEN_STEMPEL")
                 .toString(),
             QStringLiteral("1:10,2:01,3:10"));
    // A run while stamps 1 and 3 are still ticked bills the new stamp 4.
    BillingEngine none(*m_dm);
    stamp(4, "P", -1, -1, 30, true);
    QCOMPARE(none.Run(1), BillingEngine::Outcome::Billed);
    // Once the ticks are gone, a further run names no left stamps.
    exec("UPDATE ZEITEN_STEMPEL SET ABRECHNEN=0 WHERE ZS_ID IN (1, 3)");
    BillingEngine clean(*m_dm);
    stamp(5, "P", -1, -1, 30, true);
    QCOMPARE(clean.Run(1), BillingEngine::Outcome::Billed);
    QVERIFY(clean.leftStampsText().isEmpty());
}

void TstBillingEngine::connectionLostAfterTheCommit()
{
    stamp(1, "P", -1, -1, 60, true);
    const qint64 session = SqlQuery::scalar(m_dm->Connection(), "SELECT CONNECTION_ID()").toLongLong();
    BillingEngine engine(*m_dm);
    engine.checkpointHook = [&](BillingEngine::Checkpoint point) {
        // Killing the session after the commit leaves the written data in place.
        if (point == BillingEngine::Checkpoint::AfterCommit)
            exec(QStringLiteral("KILL %1").arg(session));
    };
    // The run counts as billed, and its message says the connection was lost afterwards.
    QCOMPARE(engine.Run(1), BillingEngine::Outcome::BilledConnectionLost);
    QVERIFY2(engine.message().startsWith("Die Abrechnung wurde vollständig geschrieben. Danach ist die Verbindung zum "
                                         "Datenbankserver verloren gegangen"),
             qPrintable(engine.message()));
    // The commit stands: stamp 1 is billed and unticked, and order 1 holds its second position.
    QCOMPARE(engine.billedStamps(), (QVector<qint64>{1}));
    QCOMPARE(scalar("SELECT CONCAT(ABGERECHNET, ABRECHNEN) FROM ZEITEN_STEMPEL WHERE ZS_ID=1").toString(), QStringLiteral("10"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM JOURNALPOS WHERE JOURNAL_ID=1").toInt(), 2);
    // The server frees the lock once the killed session ends, so this polls.
    QTRY_COMPARE(scalar("SELECT IS_FREE_LOCK(:N)", {{"N", m_dm->LockName(2020, 1)}}).toInt(), 1);
    // Reopens the engine's named connection for the tests that follow.
    m_test.connect(QStringLiteral("billingengine"));
}

void TstBillingEngine::billingArticleWarning_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("warning");
    const QString head = "Abrechnungsartikel %1 nicht gefunden: die Zeiten werden als Freitext ohne Preis übernommen.\n";
    const QString ask = "\nTrotzdem abrechnen?";
    // Only a usable article, or an empty number where free text is chosen, gives no warning.
    QTest::newRow("usable article") << "" << "STD" << "";
    QTest::newRow("no article set: free text chosen") << "" << "" << "";
    QTest::newRow("typo") << "" << "SDT" << head.arg("SDT") + "Es gibt keinen Artikel mit dieser Nummer." + ask;
    QTest::newRow("part list") << "UPDATE ARTIKEL SET ARTIKELTYP='S'" << "STD"
                               << head.arg("STD") + "Der Artikel ist eine Stückliste." + ask;
    QTest::newRow("serial numbers") << "UPDATE ARTIKEL SET SN_FLAG='Y'" << "STD"
                                    << head.arg("STD") + "Der Artikel wird mit Seriennummern geführt." + ask;
}

void TstBillingEngine::billingArticleWarning()
{
    QFETCH(QString, setup);
    QFETCH(QString, number);
    QFETCH(QString, warning);
    if (!setup.isEmpty())
        exec(setup);
    // BillingArticleWarning takes the connection and the number directly, without a run.
    QCOMPARE(BillingEngine::BillingArticleWarning(m_dm->Connection(), number), warning);
}

QTEST_MAIN(TstBillingEngine)
#include "tst_billingengine.moc"
