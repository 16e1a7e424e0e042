/*
 * Exercises the controller and dialog that list a customer's ERP documents with their positions,
 * let the user tick positions, and turn the ticked ones into tasks of a project, all against a
 * test MariaDB. initTestCase seeds the shared rows once through a separate checking connection.
 * init restores the tasks and ticks that tests change, builds a fresh data module, UI context and
 * login, and fixes the clock; cleanup removes per-test settings and the trigger. opened() builds
 * and activates a controller for project 5, and tasks() counts task rows through the checking
 * connection, apart from the controller's own.
 */
#include "TestDatabase.h"

#include "billing/TJEXSelectProcessController.h"
#include "billing/TfrmSelectProcess.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXTableInfo.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXGridHelper.h"
#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXToolbutton.h"
#include "ui/TJEXUiContext.h"

#include <QLabel>
#include <QStandardPaths>
#include <QtTest>

// The ERP document selection and its task import on the private MariaDB.
//
// Fixture: customer 3; order 1 (positions 11 'L' 1.5 h two-line text, 12 'L'
// 0.125 h, 13 'F', 14 'N', 15 'S', 16 'L' with two tasks, 17 'L' billed from
// project 5's stamps), invoice 2, an invoice of sub-kind 2 (never listed) and
// order 4 of customer 0.
class TstSelectProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void minutesRoundHalfToEvenWithinTheColumn_data();
    void minutesRoundHalfToEvenWithinTheColumn();
    void subjectRules_data();
    void subjectRules();
    void documentsByKindCustomerAndDocument_data();
    void documentsByKindCustomerAndDocument();
    void positionsAreListedOnceAndImportedOnesAreLocked();
    void tickingStoresOnlyTheFlagAndRefusesBilledPositions();
    void importTurnsMarkedPositionsIntoTasks_data();
    void importTurnsMarkedPositionsIntoTasks();
    void secondRunAddsNothing();
    void failingInsertLeavesNoTask();
    void lockedPositionsFailTheImportWholeAndRerunSkips();
    void emptyListReturnsTheDocumentAlone();
    void dialogFixesTheKindAndKeepsTheColumnChooser();

private:
    // The condition is pasted into the SQL as it stands; callers pass fixed literals, and the
    // default counts every task.
    int tasks(const QString& where = QStringLiteral("1=1"));
    // A journalId of -1 leaves the document unrestricted, so the list follows the customer filter
    // alone.
    std::unique_ptr<TJEXSelectProcessController> opened(int addrId, int journalId = -1);

    // Handle to the test database; it opens both the checking connection and the named connection
    // the data module uses.
    TestDatabase m_db;
    // Separate connection for seeding and for reading results, so checks see committed database
    // state rather than the controller's cached rows.
    QSqlDatabase m_conn;
    // Rebuilt in every init and dropped in cleanup, so no dataset state leaks between tests.
    std::unique_ptr<TDM1> m_dm;
    // Replaced right after m_dm in init, so it always refers to the current data module's clients.
    std::unique_ptr<TJEXUiContext> m_ui;  // the window services, as the program makes them
    // Records the messages the code under test would show; tests read its count and texts.
    TGUXScriptedPresenter m_script;
    // Installed once in initTestCase, so every message in every test goes to m_script instead of a
    // real window.
    std::unique_ptr<TGUXPresenterGuard> m_guard;
};

void TstSelectProcess::initTestCase()
{
    // Qt's test mode sends standard paths to test locations, keeping settings written by the code
    // away from the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    m_db = TestDatabase::create(QStringLiteral("selectprocess"));
    m_conn = m_db.connect(QStringLiteral("selectprocess_check"));
    // Article 1 is the only article; its short name becomes the task subject when subjects come
    // from the article.
    SqlQuery::execute(m_conn, "INSERT INTO ARTIKEL (REC_ID, ARTIKELTYP, ARTNUM, KURZNAME) VALUES "
                              "(1, 'L', 'DL-STD', 'Arbeitszeit Techniker')");
    // QUELLE 18 is an order and 13 an invoice. Journal 3 has sub-kind 2 and never appears; journal
    // 4 belongs to customer 0; journal 1's TERMIN becomes the controller's DueDate.
    SqlQuery::execute(m_conn,
                      "INSERT INTO JOURNAL (REC_ID, QUELLE, QUELLE_SUB, ADDR_ID, VRENUM, PROJEKT, TERMIN, KUN_NAME1, "
                      "KUN_NAME2) VALUES "
                      "(1, 18, 1, 3, 'AU-1', 'Backstube', '2026-04-30', 'Bäckerei Krause', 'Inh. Anna Krause'), "
                      "(2, 13, 1, 3, 'RE-2', 'Rechnung', NULL, 'Bäckerei Krause', NULL), "
                      "(3, 13, 2, 3, 'RE-3', 'Storno', NULL, 'Bäckerei Krause', NULL), "
                      "(4, 18, 1, 0, 'AU-4', 'Ohne Kunde', NULL, 'Laufkunde', NULL)");
    // PROJEKT_ARTIKEL here is overwritten by init. Position 11's description has a CR LF for the
    // first-line subject rule; 14 'N' and 15 'S' are never listed; 21 is invoice 2's only
    // position.
    SqlQuery::execute(m_conn,
                      "INSERT INTO JOURNALPOS (REC_ID, QUELLE, JOURNAL_ID, ARTIKELTYP, ARTIKEL_ID, POSITION, MENGE, "
                      "PROJEKT_ARTIKEL, BEZEICHNUNG) VALUES "
                      "(11, 18, 1, 'L', 1, 1, 1.5, 1, CONCAT('Ofen warten', CHAR(13), CHAR(10), 'Dichtungen prüfen')), "
                      "(12, 18, 1, 'L', 1, 2, 0.125, 1, 'Kurze Abstimmung'), "
                      "(13, 18, 1, 'F', -1, 3, 0, 0, 'Termin nach Absprache'), "
                      "(14, 18, 1, 'N', -1, 4, 2, 1, 'Ware'), "
                      "(15, 18, 1, 'S', -1, 5, 1, 1, 'Stückliste'), "
                      "(16, 18, 1, 'L', 1, 6, 3, 1, 'Schon übernommen'), "
                      "(17, 18, 1, 'L', 1, 7, 2, 0, 'Abgerechnete Zeit'), "
                      "(21, 13, 2, 'L', 1, 1, 1, 0, 'Rechnungsposition')");
    // A stamp of project 5 on position 17: ticking 17 is refused for project 5 and allowed for any
    // other project.
    SqlQuery::execute(m_conn, "INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ERSTELLT) VALUES "
                              "(5, 1, 17, 'P', '2026-03-01 08:00:00', '2026-03-01 10:00:00', '2026-03-01 08:00:00')");
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
}

void TstSelectProcess::init()
{
    // Tests add tasks, so every test starts with only the two tasks of position 16, one on project
    // 5 and one on project 6.
    SqlQuery::execute(m_conn, "DELETE FROM ZEITEN_AUFGABEN");
    SqlQuery::execute(m_conn, "INSERT INTO ZEITEN_AUFGABEN (ZP_ID, POS_ID, BETREFF) VALUES (5, 16, 'a'), (6, 16, 'b')");
    // The comparison yields 1 or 0, so 11, 12, 14, 15 and 16 are ticked and 13, 17 and 21
    // unticked, undoing ticks from earlier tests.
    SqlQuery::execute(m_conn, "UPDATE JOURNALPOS SET PROJEKT_ARTIKEL = (REC_ID IN (11, 12, 14, 15, 16))");
    m_db.connect(QStringLiteral("selectprocess"));
    // The data module gets the same connection name that was just opened.
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("selectprocess"));
    m_ui = std::make_unique<TJEXUiContext>(m_dm->Clients.get());
    // Tasks record the logged-in user as their author.
    QVERIFY(m_dm->Clients->Login(QStringLiteral("demo"), QStringLiteral("demo"), false));
    // ERSTELLT is this instant, and FAELLIG counts its days from this date: 10 March plus 7 days
    // gives 17 March.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 10), QTime(14, 30)));
    // Each test counts messages from zero.
    m_script.clear();
}

void TstSelectProcess::cleanup()
{
    // The data module goes first, before the settings it may have read are deleted.
    m_dm.reset();
    TJEXClock::reset();
    // Removes the task settings written by the import test and any stored user settings, so later
    // tests see defaults.
    SqlQuery::execute(m_conn, "DELETE FROM REGISTRY WHERE MAINKEY = 'ZEITEN_STEMPEL' OR MAINKEY LIKE 'USERSETTINGS%'");
    // QtTest calls cleanup even after a failed check, so the failing-insert trigger never outlives
    // its test.
    SqlQuery::execute(m_conn, "DROP TRIGGER IF EXISTS FAIL_ON_POS_12");
}

int TstSelectProcess::tasks(const QString& where)
{
    return SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE " + where).toInt();
}

std::unique_ptr<TJEXSelectProcessController> TstSelectProcess::opened(int addrId, int journalId)
{
    // Project 5 matches the stamp on position 17 and the existing task of position 16.
    auto c = std::make_unique<TJEXSelectProcessController>(*m_dm, *m_ui);
    c->ProjectId = 5;
    c->AddrId = addrId;
    c->JournalId = journalId;
    // Activate runs last, since it opens the queries with the filters set above.
    c->Activate();
    return c;
}

void TstSelectProcess::minutesRoundHalfToEvenWithinTheColumn_data()
{
    QTest::addColumn<double>("hours");
    QTest::addColumn<int>("minutes");
    QTest::newRow("1.5 h") << 1.5 << 90;
    // 0.125 × 60 = 7.5, a tie that goes to the even 8.
    QTest::newRow("0.125 h: 7.5 to the even 8") << 0.125 << 8;
    // 0.375 × 60 = 22.5, a tie that goes to the even 22 instead of up to 23.
    QTest::newRow("0.375 h: 22.5 to the even 22") << 0.375 << 22;
    // 600 × 60 = 36000 exceeds the column's maximum and is clamped to 32767.
    QTest::newRow("600 h beyond the column") << 600.0 << 32767;
    QTest::newRow("-1.5 h") << -1.5 << -90;
    // -600 × 60 = -36000 falls below the minimum and is clamped to -32768.
    QTest::newRow("-600 h") << -600.0 << -32768;
}

void TstSelectProcess::minutesRoundHalfToEvenWithinTheColumn()
{
    QFETCH(double, hours);
    QFETCH(int, minutes);
    // The range comes from the task table's column (SMALLINT).
    const TJEXTableInfo::Column* column =
        TJEXTableInfo::of(m_dm->Connection(), "ZEITEN_AUFGABEN").column("GESCHAETZT_ZEIT");
    QVERIFY(column);
    qint64 minimum = 0;
    qint64 maximum = 0;
    // integerRange fills both bounds and fails for a column without an integer range.
    QVERIFY(column->integerRange(minimum, maximum));
    QCOMPARE(TJEXSelectProcessController::EstimatedMinutes(hours, minimum, maximum), minutes);
    // The subject column's length of 150 is the limit subjectRules passes to TaskSubject.
    QCOMPARE(TJEXTableInfo::of(m_dm->Connection(), "ZEITEN_AUFGABEN").column("BETREFF")->characterLength(), 150);
}

void TstSelectProcess::subjectRules_data()
{
    QTest::addColumn<bool>("fromArticle");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("subject");
    // The subject is the description's text before the first line break, whether CR LF or LF.
    QTest::newRow("first line, CR LF") << false << "Kurz" << "Erste Zeile\r\nZweite" << "Erste Zeile";
    QTest::newRow("first line, LF") << false << "Kurz" << "Oben\nUnten" << "Oben";
    // A short name is ignored when fromArticle is false, so an empty one changes nothing here.
    QTest::newRow("200 characters cut to 150") << false << "" << QString(200, 'x') << QString(150, 'x');
    // With the description as source, an empty description gives an empty subject even when a
    // short name exists.
    QTest::newRow("empty description") << false << "Kurz" << "" << "";
    // With fromArticle the short name is used as a whole and the description is ignored.
    QTest::newRow("article's short text") << true << "Arbeitszeit" << "Erste Zeile\r\nZweite" << "Arbeitszeit";
}

void TstSelectProcess::subjectRules()
{
    QFETCH(bool, fromArticle);
    QFETCH(QString, shortName);
    QFETCH(QString, description);
    QFETCH(QString, subject);
    QCOMPARE(TJEXSelectProcessController::TaskSubject(fromArticle, shortName, description, 150), subject);
    // 28 December 2026 plus 7 days crosses the year end to 4 January 2027.
    QCOMPARE(TJEXSelectProcessController::TaskDueDate(QDate(2026, 12, 28), 7), QDate(2027, 1, 4));
}

void TstSelectProcess::documentsByKindCustomerAndDocument_data()
{
    QTest::addColumn<int>("addrId");
    QTest::addColumn<int>("journalId");
    // When source is 0, SetSource is not called and the controller reports kind 18, the order
    // kind.
    QTest::addColumn<int>("source");  // 0: the order button as at start
    QTest::addColumn<QList<int>>("documents");
    QTest::newRow("orders of customer 3") << 3 << -1 << 0 << QList<int>{1};
    // Journal 3 is an invoice of customer 3 as well, but its sub-kind 2 keeps it out.
    QTest::newRow("invoices of customer 3, sub-kind 2 left out") << 3 << -1 << 13 << QList<int>{2};
    // Customer 0 is a real filter: it finds journal 4 and not the customer-3 order.
    QTest::newRow("customer 0 means customer 0") << 0 << -1 << 0 << QList<int>{4};
    // With addrId -1 every order is listed, journals 1 and 4.
    QTest::newRow("-1: every customer") << -1 << -1 << 0 << QList<int>{1, 4};
    QTest::newRow("refresh of one invoice") << -1 << 2 << 13 << QList<int>{2};
    // The document filter also keeps the kind: order 1 asked for as an invoice gives an empty
    // list.
    QTest::newRow("refresh of an order as invoice finds none") << -1 << 1 << 13 << QList<int>{};
}

void TstSelectProcess::documentsByKindCustomerAndDocument()
{
    QFETCH(int, addrId);
    QFETCH(int, journalId);
    QFETCH(int, source);
    QFETCH(QList<int>, documents);
    TJEXSelectProcessController c(*m_dm, *m_ui);
    c.AddrId = addrId;
    c.JournalId = journalId;
    if (source)
        c.SetSource(source);
    c.Activate();
    QList<int> found;
    // The dataset is walked from first to eof; the result is sorted because only the set of ids is
    // checked.
    for (c.qryOrder.first(); !c.qryOrder.eof(); c.qryOrder.next())
        found << c.qryOrder.field("REC_ID").asInteger();
    std::sort(found.begin(), found.end());
    QCOMPARE(found, documents);
    if (!documents.isEmpty()) {
        c.qryOrder.first();
        // ForeignKey follows the first listed document.
        QCOMPARE(c.ForeignKey, c.qryOrder.field("REC_ID").asInteger());
        QCOMPARE(c.SourceId, source == 13 ? 13 : 18);
    }
}

void TstSelectProcess::positionsAreListedOnceAndImportedOnesAreLocked()
{
    auto c = opened(3);
    QCOMPARE(c->ForeignKey, 1);
    // The due date comes from journal 1's TERMIN.
    QCOMPARE(c->DueDate, QDate(2026, 4, 30));
    // KUN_NAME joins both name fields with one space.
    QCOMPARE(c->qryOrder.field("KUN_NAME").asString(), QStringLiteral("Bäckerei Krause Inh. Anna Krause"));
    QList<int> listed;
    for (c->qryOrderPos.first(); !c->qryOrderPos.eof(); c->qryOrderPos.next())
        listed << c->qryOrderPos.field("REC_ID").asInteger();
    // Types 'N' and 'S' (14, 15) are left out; 16 is still listed but locked, and 21 belongs to
    // another document.
    QCOMPARE(listed, (QList<int>{11, 12, 13, 16, 17}));
    const int imported = 3;  // position 16 has two tasks
    QVERIFY(c->IsImported(imported));
    QVERIFY(!c->CanEditCell(imported, "PROJEKT_ARTIKEL"));
    QCOMPARE(c->Hint(imported), QStringLiteral("Dieser Artikel wurde bereits übernommen"));
    QVERIFY(!c->IsImported(0));
    QVERIFY(c->CanEditCell(0, "PROJEKT_ARTIKEL"));
    // Only the tick column is editable, even on a row that has not been imported.
    QVERIFY(!c->CanEditCell(0, "MENGE"));
    QVERIFY(c->Hint(0).isEmpty());
    // Unticking a position that already has a task is refused, and the database keeps its tick of
    // 1.
    QVERIFY(!c->SetMarked(imported, false));
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT PROJEKT_ARTIKEL FROM JOURNALPOS WHERE REC_ID = 16").toInt(), 1);
}

void TstSelectProcess::tickingStoresOnlyTheFlagAndRefusesBilledPositions()
{
    auto c = opened(3);
    // The description changes in the database after the list was opened; the tick must not write
    // the stale text back.
    SqlQuery::execute(m_conn, "UPDATE JOURNALPOS SET BEZEICHNUNG = 'von Orbeka geändert' WHERE REC_ID = 13");
    // Row 2 of the list is position 13.
    QVERIFY(c->SetMarked(2, true));  // position 13
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT PROJEKT_ARTIKEL FROM JOURNALPOS WHERE REC_ID = 13").toInt(), 1);
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT BEZEICHNUNG FROM JOURNALPOS WHERE REC_ID = 13").toString(),
             QStringLiteral("von Orbeka geändert"));
    QVERIFY(c->SetMarked(2, false));
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT PROJEKT_ARTIKEL FROM JOURNALPOS WHERE REC_ID = 13").toInt(), 0);
    // Allowed ticks show no message.
    QCOMPARE(m_script.count(), 0);

    // Position 17 was billed from this project's stamps: the tick goes back.
    QVERIFY(!c->SetMarked(4, true));
    QCOMPARE(m_script.contents(),
             QStringList{"Die Position kann nicht übernommen werden, da diese über eine Zeitstempelung berechnet wurde!"});
    // The refused edit is cancelled: the dataset is back in Browse and its cached tick is 0 again.
    QCOMPARE(c->qryOrderPos.state(), TJEXDataSetState::Browse);
    QCOMPARE(c->qryOrderPos.value(4, c->qryOrderPos.fieldIndex("PROJEKT_ARTIKEL")).toInt(), 0);
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT PROJEKT_ARTIKEL FROM JOURNALPOS WHERE REC_ID = 17").toInt(), 0);
    // The shared query used for the stamp check is closed afterwards.
    QVERIFY(!m_dm->Query->isActive());

    // For another project the same position may be ticked.
    c->ProjectId = 6;
    QVERIFY(c->SetMarked(4, true));
}

void TstSelectProcess::importTurnsMarkedPositionsIntoTasks_data()
{
    QTest::addColumn<bool>("subjectFromArticle");
    QTest::addColumn<QString>("subject11");
    QTest::newRow("subject from the first line") << false << "Ofen warten";
    QTest::newRow("subject from the article") << true << "Arbeitszeit Techniker";
}

void TstSelectProcess::importTurnsMarkedPositionsIntoTasks()
{
    QFETCH(bool, subjectFromArticle);
    QFETCH(QString, subject11);
    m_dm->Clients->setRegValue("ZEITEN_STEMPEL", "TODO_SUBJECT", subjectFromArticle);
    m_dm->Clients->setRegValue("ZEITEN_STEMPEL", "TODO_DUEDAYS", 7);
    // Settings are reloaded before the controller opens so it sees the new subject source and due
    // days.
    m_dm->Clients->GlobalSettings().reload();
    auto c = opened(3);
    QVERIFY(c->TakeOver());
    QCOMPARE(c->ArticleAdded, 2);  // 11 and 12; 13 and 17 unmarked, 14/15 not listed, 16 a task already
    QVERIFY(!c->ProjectOnly);
    QCOMPARE(c->AddrId, 3);
    QCOMPARE(c->Project, QStringLiteral("Backstube"));
    // Among 14 to 17 only the old task of 16 exists on project 5: 14 and 15 are ticked but not
    // listed, 16 is skipped, and 13 and 17 are unticked.
    QCOMPARE(tasks("ZP_ID = 5 AND POS_ID IN (14, 15, 16, 17)"), 1);  // the old one of 16

    SqlQuery q(m_conn);
    q.exec("SELECT * FROM ZEITEN_AUFGABEN WHERE POS_ID = 11");
    QCOMPARE(q.rowCount(), 1);
    q.first();
    QCOMPARE(q.asInt("ZP_ID"), 5);
    QCOMPARE(q.asInt("MA_ID"), 1);
    // VORGANG_ID is the document the position belongs to, journal 1.
    QCOMPARE(q.asInt("VORGANG_ID"), 1);
    // 1.5 h × 60 = 90 minutes.
    QCOMPARE(q.asInt("GESCHAETZT_ZEIT"), 90);
    QCOMPARE(q.asString("BETREFF"), subject11);
    // The full description, line break included, goes into the description; only the subject is
    // cut.
    QCOMPARE(q.asString("BESCHREIBUNG"), QStringLiteral("Ofen warten\r\nDichtungen prüfen"));
    QVERIFY(q.isNull("BESCHREIBUNG_PLAINTEXT"));
    QCOMPARE(q.asString("ERSTELLT_VON"), QStringLiteral("Dora Demo"));
    QCOMPARE(q.asDateTime("ERSTELLT"), QDateTime(QDate(2026, 3, 10), QTime(14, 30)));
    QCOMPARE(q.asDateTime("FAELLIG"), QDateTime(QDate(2026, 3, 17), QTime(0, 0)));
    QCOMPARE(q.asInt("STATUS"), 0);
    // 0.125 h gives 7.5 minutes, rounded to the even 8.
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT GESCHAETZT_ZEIT FROM ZEITEN_AUFGABEN WHERE POS_ID = 12").toInt(), 8);
}

void TstSelectProcess::secondRunAddsNothing()
{
    auto first = opened(3);
    QVERIFY(first->TakeOver());
    QCOMPARE(first->ArticleAdded, 2);
    // The same list pressed again: every marked position now has its task.
    QVERIFY(first->TakeOver());
    QCOMPARE(first->ArticleAdded, 0);
    QVERIFY(!first->ProjectOnly);
    // Opened anew, the imported positions are struck out: the document alone.
    auto again = opened(3);
    QVERIFY(again->TakeOver());
    QCOMPARE(again->ArticleAdded, 0);
    QVERIFY(again->ProjectOnly);
    // No duplicates: one task each for 11 and 12.
    QCOMPARE(tasks("POS_ID IN (11, 12)"), 2);
}

void TstSelectProcess::failingInsertLeavesNoTask()
{
    // The trigger aborts only the insert for position 12.
    SqlQuery::execute(m_conn, "CREATE TRIGGER FAIL_ON_POS_12 BEFORE INSERT ON ZEITEN_AUFGABEN FOR EACH ROW "
                              "BEGIN IF NEW.POS_ID = 12 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Testfehler'; "
                              "END IF; END");
    auto c = opened(3);
    // Position 11 is listed before 12, so no task for 11 shows that the inserts are undone
    // together.
    QVERIFY(!c->TakeOver());
    QCOMPARE(c->ArticleAdded, 0);
    QCOMPARE(tasks("POS_ID IN (11, 12)"), 0);
    QCOMPARE(m_script.count(), 1);
    // The one message carries the database's own error text.
    QVERIFY2(m_script.last().content.contains(QStringLiteral("Testfehler")), qPrintable(m_script.last().content));
}

void TstSelectProcess::lockedPositionsFailTheImportWholeAndRerunSkips()
{
    QSqlDatabase other = m_db.connect(QStringLiteral("selectprocess_other"));
    // A one-second lock wait on the data module's session makes the blocked import fail quickly
    // instead of waiting out the default timeout.
    SqlQuery::execute(m_dm->Connection(), "SET SESSION innodb_lock_wait_timeout = 1");
    auto c = opened(3);
    {
        TJEXTransaction held(other);
        // FOR UPDATE holds row locks on all of journal 1's positions until the transaction ends.
        SqlQuery::execute(other, "SELECT REC_ID FROM JOURNALPOS WHERE JOURNAL_ID = 1 FOR UPDATE");
        QVERIFY(!c->TakeOver());
        QCOMPARE(c->ArticleAdded, 0);
        QCOMPARE(m_script.count(), 1);
        QCOMPARE(tasks("POS_ID IN (11, 12)"), 0);
        // The other session imports position 11 itself, then lets go.
        SqlQuery::execute(other, "INSERT INTO ZEITEN_AUFGABEN (ZP_ID, POS_ID, BETREFF) VALUES (5, 11, 'anderswo')");
        // Committing ends the transaction and releases the locks.
        held.commit();
    }
    // The same controller checks again at import time: 11 now has a task from the other session
    // and is skipped, so only 12 is added.
    QVERIFY(c->TakeOver());
    QCOMPARE(c->ArticleAdded, 1);
    QCOMPARE(tasks("POS_ID = 11"), 1);
    QCOMPARE(tasks("POS_ID = 12"), 1);
}

void TstSelectProcess::emptyListReturnsTheDocumentAlone()
{
    // Customer 99 has no documents, so the list is empty.
    auto c = opened(99);
    QVERIFY(c->qryOrder.isEmpty());
    // An empty list still succeeds; every output field is empty, zero or invalid, and ProjectOnly
    // is set.
    QVERIFY(c->TakeOver());
    QVERIFY(c->ProjectOnly);
    QCOMPARE(c->AddrId, 0);
    QVERIFY(c->Project.isEmpty());
    QCOMPARE(c->ForeignKey, 0);
    QCOMPARE(c->SourceId, 0);
    QVERIFY(!c->DueDate.isValid());
}

void TstSelectProcess::dialogFixesTheKindAndKeepsTheColumnChooser()
{
    TJEXGridHelper& helper = m_ui->GridHelper();
    QWidget owner;
    owner.setGeometry(100, 100, 1200, 900);
    owner.show();
    // The column chooser belongs to the shared grid helper; its pointer is kept to check that the
    // dialog neither replaces nor destroys it.
    auto* chooser = helper.ColumnChooser();
    {
        TfrmSelectProcess form(*m_dm, *m_ui, &owner);
        QCOMPARE(helper.ColumnChooser(), chooser);
        form.SetProjectId(5);
        form.SetAddrId(-1);
        form.SetJournalId(2);
        form.SetSource(13);
        // With a document given, the kind is fixed: both kind buttons are disabled and the invoice
        // one stays checked.
        QVERIFY(!form.btnOrder->isEnabled() && !form.btnInvoice->isEnabled());
        QVERIFY(form.btnInvoice->isChecked() && !form.btnOrder->isChecked());
        QString label;
        int rows = 0;
        QList<int> ticks;
        // exec blocks, so the clicks are queued to run once its event loop starts.
        QTimer::singleShot(0, &form, [&] {
            label = form.lblProcess->text();
            rows = form.grdOrder->RecordCount();
            // A click on "PA" of the invoice's one position ticks and stores it, a second click
            // unticks it (the grid must read the stored tick back), a third ticks it again.
            const int pa = form.grdOrderPos->ColumnOfField(QStringLiteral("PROJEKT_ARTIKEL"));
            for (int click = 1; click <= 3; ++click) {
                form.grdOrderPos->OnClickCell(1, pa);
                ticks << SqlQuery::scalar(m_conn, "SELECT PROJEKT_ARTIKEL FROM JOURNALPOS WHERE REC_ID = 21").toInt();
            }
            // OK runs the import and accepts the dialog.
            form.btnOk->click();
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QCOMPARE(label, QStringLiteral("  - Rechnung -"));
        QCOMPARE(rows, 1);
        QCOMPARE(ticks, (QList<int>{1, 0, 1}));
        QCOMPARE(form.ArticleAdded(), 1);
        QVERIFY(!form.ProjectOnly());
        // The ticked invoice position becomes one task on project 5 with the invoice as
        // VORGANG_ID.
        QCOMPARE(tasks("POS_ID = 21 AND VORGANG_ID = 2 AND ZP_ID = 5"), 1);
        QCOMPARE(form.ForeignKey(), 2);
        QCOMPARE(form.SourceId(), 13);
        // The customer is taken from the invoice, although the filter was -1.
        QCOMPARE(form.AddrId(), 3);
        // After the dialog closes the order button is enabled again.
        QVERIFY(form.btnOrder->isEnabled());

        // Shown again and closed without "Übernehmen": nothing is handed back as imported.
        QTimer::singleShot(0, &form, [&] { form.reject(); });
        QCOMPARE(form.exec(), int(QDialog::Rejected));
        // A rejected run hands back no imported count and no ProjectOnly, although the first run
        // set them.
        QCOMPARE(form.ArticleAdded(), 0);
        QVERIFY(!form.ProjectOnly());
    }
    // The dialog is gone, and the helper still holds the same chooser.
    QCOMPARE(helper.ColumnChooser(), chooser);
}

QTEST_MAIN(TstSelectProcess)
#include "tst_selectprocess.moc"
