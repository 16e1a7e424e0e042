/*
 * Tests the customer information form against a test database seeded once per run. The checks
 * cover the customer's address line and contacts, the project's documents, when those documents
 * are read again, and which mail targets reach the document opener. initTestCase writes one
 * customer, two contacts, one project and the journal rows through a separate check connection.
 * init rebuilds the data module and window services on a fresh named connection for each test.
 * cleanup restores the two values some tests change, so every test starts from the same rows.
 */
#include "TestDatabase.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXUiContext.h"
#include "workspace/project/core/IJEXDocumentOpener.h"
#include "workspace/project/core/TJEXCustomerInfo.h"
#include "workspace/project/TfrmCustomerInfo.h"

#include <QLabel>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QtTest>

// The customer information dialog: the customer's address line and contacts,
// the project's documents (linked or billed, once each, newest first), when
// the documents are read, and which mail addresses reach the mail program.
class TstCustomerInfo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void customerAndContacts();
    void unknownCustomerShowsNothing();
    void documentsOfTheProject();
    void documentsAreReadOnlyComingFromTheCustomerPage();
    void mailTarget_data();
    void mailTarget();
    void mailButtonsAndContactDoubleClick();

private:
    // Owns the test database; connect opens a named connection to it.
    TestDatabase m_db;
    // Separate check connection used to seed rows and to change data behind an open form's back.
    QSqlDatabase m_conn;
    // Built from the data module's Clients, so it must be reset before m_dm in init.
    std::unique_ptr<TJEXUiContext> m_ui;  // the window services, as the program makes them
    std::unique_ptr<TDM1> m_dm;
    // Collects every message the form presents; count() == 0 asserts that a test showed no
    // message.
    TGUXScriptedPresenter m_script;
    // Created once in initTestCase and held for the whole run, so each form's messages go to
    // m_script.
    std::unique_ptr<TGUXPresenterGuard> m_guard;
    // ZP_ID of the single seeded project, read back after insertion.
    int m_project = 0;
};

void TstCustomerInfo::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Test mode keeps QStandardPaths away from the user's real folders before the database is
    // created.
    m_db = TestDatabase::create(QStringLiteral("customerinfo"));
    m_conn = m_db.connect(QStringLiteral("customerinfo_check"));
    SqlQuery::execute(m_conn, QStringLiteral(
        "INSERT INTO ADRESSEN (REC_ID, MATCHCODE, NAME1, NAME2, STRASSE, LAND, PLZ, ORT, TELE1, TELE2, FAX, FUNK, "
        "EMAIL, EMAIL2) VALUES (701, 'MUSTER', 'Muster', 'GmbH', 'Hauptstr. 1', 'DE', '12345', 'Berlin', '030 1', "
        "'030 2', '030 9', '0170 1', 'info@muster.example', 'MAILTO:buch@muster.example')"));
    // The second contact has an empty street, zip and town and a NULL country and mail, so the
    // tests can check that an empty contact address stays empty.
    SqlQuery::execute(m_conn, QStringLiteral(
        "INSERT INTO ADRESSEN_ASP (ADDR_ID, ANREDE, VORNAME, NAME, STRASSE, LAND, PLZ, ORT, FUNKTION, EMAIL) VALUES "
        "(701, 'Frau', 'Eva', 'Muster', 'Nebenweg 2', 'AT', '5020', 'Salzburg', 'Chefin', 'eva@muster.example'), "
        "(701, 'Herr', 'Max', 'Leer', '', NULL, '', '', 'Technik', NULL)"));
    SqlQuery::execute(m_conn, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, ADDR_ID, VORGANG_ID) "
                                             "VALUES (1, 'Info', 'INF-1', 701, 9003)"));
    // MAX works only because this test inserts exactly one project row; the generated id then
    // feeds the :P parameter below.
    m_project = SqlQuery::scalar(m_conn, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
    // 9001: an older invoice holding two billed stamps; 9002: newer, not the project's;
    // 9003: the linked order without positions; 9004: linked and billed, listed once.
    SqlQuery::execute(m_conn, QStringLiteral(
        "INSERT INTO JOURNAL (REC_ID, QUELLE, VRENUM, RDATUM, KUN_NAME1, ERSTELLT, ERST_NAME) VALUES "
        "(9001, 13, 'RE-1', '2026-01-10', 'Muster', '2026-01-10', 'demo'), "
        "(9002, 3, 'RE-2', '2026-02-10', 'Andere', '2026-02-10', 'demo'), "
        "(9003, 18, 'AU-3', '2026-03-10', 'Muster', '2026-03-10', 'demo')"));
    // Two positions point at 9001 and one at 9002; only 9001's positions get stamps below, so 9002
    // has positions but none of them belongs to the project.
    SqlQuery::execute(m_conn, QStringLiteral(
        "INSERT INTO JOURNALPOS (REC_ID, QUELLE, JOURNAL_ID) VALUES (9101, 13, 9001), (9102, 13, 9001), (9201, 3, 9002)"));
    // Three stamps of the project point at two positions of the same invoice. The invoice must
    // still appear as a single document row.
    SqlQuery::execute(m_conn, QStringLiteral(
        "INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ENDE, POS_ID, ERSTELLT) VALUES "
        "(:P, 1, 'P', '2026-01-02 08:00', '2026-01-02 09:00', 9101, NOW()), "
        "(:P, 1, 'P', '2026-01-03 08:00', '2026-01-03 09:00', 9101, NOW()), "
        "(:P, 1, 'P', '2026-01-04 08:00', '2026-01-04 09:00', 9102, NOW())"),
                      {{QStringLiteral("P"), m_project}});
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
}

void TstCustomerInfo::init()
{
    m_ui.reset();
    // The old dialog services go first because they were built from the old module's Clients.
    m_dm.reset();  // closes its connection: the new one comes after
    m_db.connect(QStringLiteral("customerinfo"));
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("customerinfo"));
    m_ui = std::make_unique<TJEXUiContext>(m_dm->Clients.get());
    // Empties the presenter so each test's message count starts at zero.
    m_script.clear();
}

// The project's link and the order's kind are shared by every test: put them
// back even when a test stopped half-way.
void TstCustomerInfo::cleanup()
{
    SqlQuery::execute(m_conn, QStringLiteral("UPDATE ZEITEN_PROJEKT SET VORGANG_ID=9003 WHERE ZP_ID=:P"),
                      {{QStringLiteral("P"), m_project}});
    SqlQuery::execute(m_conn, QStringLiteral("UPDATE JOURNAL SET QUELLE=18 WHERE REC_ID=9003"));
}

void TstCustomerInfo::customerAndContacts()
{
    TfrmCustomerInfo info(*m_dm, *m_ui, nullptr);
    info.SetCustomerId(701);
    info.SetProjectId(m_project);
    info.FormShow();
    // FormShow opens on the customer page.
    QCOMPARE(info.pMain->currentWidget(), info.pageCustomer);
    // NAME1 and NAME2 joined by one blank.
    QCOMPARE(info.lblName->text(), QStringLiteral("Muster GmbH"));
    // The stored country 'DE' appears as 'D' in the customer line. Street and place are separated
    // by " - ".
    QCOMPARE(info.lblAddress->text(), QStringLiteral("Hauptstr. 1 - D 12345 Berlin"));
    // Only TELE1 and TELE2 are shown, joined by " / "; FAX and FUNK stay out of the phone label.
    QCOMPARE(info.lblPhone->text(), QStringLiteral("030 1 / 030 2"));
    TJEXDataSet& contacts = info.Info()->qryContact();
    QCOMPARE(contacts.rowCount(), 2);
    QVERIFY(contacts.locate(QStringLiteral("FUNKTION"), QStringLiteral("Chefin")));
    QCOMPARE(contacts.value(QStringLiteral("KONTAKTNAME")).toString(), QStringLiteral("Frau Eva Muster"));
    // The contact keeps its own country code 'AT' unchanged.
    QCOMPARE(contacts.value(QStringLiteral("KONTAKTADRESSE")).toString(), QStringLiteral("Nebenweg 2 - AT 5020 Salzburg"));
    QVERIFY(contacts.locate(QStringLiteral("FUNKTION"), QStringLiteral("Technik")));
    // Empty and NULL parts give an empty address, not a bare " - ".
    QCOMPARE(contacts.value(QStringLiteral("KONTAKTADRESSE")).toString(), QString());
    QCOMPARE(m_script.count(), 0);
}

void TstCustomerInfo::unknownCustomerShowsNothing()
{
    TfrmCustomerInfo info(*m_dm, *m_ui, nullptr);
    info.SetCustomerId(-1);
    info.FormShow();
    // On failure the message lists every text the presenter received, joined by '|'.
    QVERIFY2(m_script.count() == 0, qPrintable(m_script.contents().join(QLatin1Char('|'))));
    QVERIFY(info.lblName->text().isEmpty());
    QCOMPARE(info.Info()->qryContact().rowCount(), 0);
    // With no customer row there is no mail address, so the mail button stays disabled.
    QVERIFY(!info.btnEmail->isEnabled());
    QCOMPARE(m_script.count(), 0);
}

void TstCustomerInfo::documentsOfTheProject()
{
    TfrmCustomerInfo info(*m_dm, *m_ui, nullptr);
    info.SetCustomerId(701);
    info.SetProjectId(m_project);
    info.FormShow();
    // Switching to the document page triggers the first read of the records.
    info.btnProcess->click();
    QCOMPARE(info.pMain->currentWidget(), info.pageProcess);
    TJEXDataSet& records = info.Info()->qryRecords();
    QStringList listed;
    for (int row = 0; row < records.rowCount(); ++row)
        listed << records.value(row, records.fieldIndex(QStringLiteral("VRENUM"))).toString() + QLatin1Char(' ')
                      + records.value(row, records.fieldIndex(QStringLiteral("BELEGART"))).toString();
    // 9002 is left out because none of its positions carries the project's stamps. AU-3, the newer
    // document, is listed before RE-1.
    QCOMPARE(listed, QStringList({QStringLiteral("AU-3 Auftrag offen"), QStringLiteral("RE-1 Rechnung offen")}));
    // Linked as well as billed: still once.
    SqlQuery::execute(m_conn, QStringLiteral("UPDATE ZEITEN_PROJEKT SET VORGANG_ID=9001 WHERE ZP_ID=:P"),
                      {{QStringLiteral("P"), m_project}});
    // Reread directly: 9003 is no longer linked and has no positions, so it drops out; 9001 is now
    // both linked and billed.
    info.Info()->OpenRecords(m_project);
    QCOMPARE(records.rowCount(), 1);
    QCOMPARE(records.value(QStringLiteral("VRENUM")).toString(), QStringLiteral("RE-1"));
}

void TstCustomerInfo::documentsAreReadOnlyComingFromTheCustomerPage()
{
    TfrmCustomerInfo info(*m_dm, *m_ui, nullptr);
    info.SetCustomerId(701);
    info.SetProjectId(m_project);
    info.FormShow();
    info.btnProcess->click();
    TJEXDataSet& records = info.Info()->qryRecords();
    QCOMPARE(records.rowCount(), 2);
    // Changes the order's kind behind the open form to see when the form reads again.
    SqlQuery::execute(m_conn, QStringLiteral("UPDATE JOURNAL SET QUELLE=8 WHERE REC_ID=9003"));
    info.btnProcess->click();  // already there: not read again
    QCOMPARE(records.value(0, records.fieldIndex(QStringLiteral("BELEGART"))).toString(), QStringLiteral("Auftrag offen"));
    info.btnCustomer->click();
    QCOMPARE(info.pMain->currentWidget(), info.pageCustomer);
    info.btnProcess->click();
    // Leaving the page and coming back rereads, so the changed kind now shows.
    QCOMPARE(records.value(0, records.fieldIndex(QStringLiteral("BELEGART"))).toString(),
             QStringLiteral("Auftrag abgeschlossen"));
    // A project id of 0 reads nothing.
    TfrmCustomerInfo none(*m_dm, *m_ui, nullptr);
    none.SetProjectId(0);
    none.FormShow();
    none.btnProcess->click();
    // With project id 0 the query is never opened at all, rather than opened empty.
    QVERIFY(!none.Info()->qryRecords().isOpen());
}

void TstCustomerInfo::mailTarget_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("target");
    // A bare address gets the lower-case prefix added.
    QTest::newRow("bare address") << QStringLiteral("a@b.example") << QStringLiteral("mailto:a@b.example");
    // An existing prefix in any letter case is kept exactly as written.
    QTest::newRow("prefix any case") << QStringLiteral("MailTo:a@b.example") << QStringLiteral("MailTo:a@b.example");
    // Anything not starting with the prefix, or containing blanks or control characters, yields an
    // empty target, so nothing is handed to the opener.
    QTest::newRow("prefix not at the start") << QStringLiteral("C:\\x.exe mailto:") << QString();
    QTest::newRow("file link with prefix") << QStringLiteral("file:///x mailto:") << QString();
    QTest::newRow("blank") << QStringLiteral("a b@c.example") << QString();
    QTest::newRow("control character") << QStringLiteral("a@b.example\n") << QString();
    QTest::newRow("empty") << QString() << QString();
    // A prefix with no address after it is also rejected.
    QTest::newRow("prefix alone") << QStringLiteral("mailto:") << QString();
}

void TstCustomerInfo::mailTarget()
{
    QFETCH(QString, address);
    QFETCH(QString, target);
    QCOMPARE(TJEXCustomerInfo::MailTarget(address), target);
}

void TstCustomerInfo::mailButtonsAndContactDoubleClick()
{
    // Records what would open; no mail program: ignored.
    struct RecordingOpener : IJEXDocumentOpener {
        QStringList opened;
        bool open(const QString& target) override
        {
            opened << target;
            // Returning false simulates a failed open. The final count check asserts that this
            // failure shows no message.
            return false;
        }
    } opener;
    // The recording opener replaces the opener the form would otherwise use, so nothing is really
    // launched.
    TfrmCustomerInfo info(*m_dm, *m_ui, nullptr, &opener);
    info.SetCustomerId(701);
    info.FormShow();
    // EMAIL is stored bare and EMAIL2 with an upper-case prefix; both buttons pass on what
    // MailTarget makes of them.
    info.btnEmail->click();
    info.btnEmail2->click();
    TJEXDataSet& contacts = info.Info()->qryContact();
    // Grid rows are one above data rows because row 0 is the header; a failed locate gives -1.
    const int eva = contacts.locate(QStringLiteral("FUNKTION"), QStringLiteral("Chefin")) ? contacts.currentRow() + 1 : -1;
    const int max = contacts.locate(QStringLiteral("FUNKTION"), QStringLiteral("Technik")) ? contacts.currentRow() + 1 : -1;
    // These three clicks must open nothing, which is why only three targets appear below.
    info.grdContactDblClickCell(0, 1);    // header row
    info.grdContactDblClickCell(eva, 0);  // fixed column
    info.grdContactDblClickCell(max, 2);  // no address
    // Column 2 of the 'Chefin' row hands that contact's mail address to the opener.
    info.grdContactDblClickCell(eva, 2);
    QCOMPARE(opener.opened, QStringList({QStringLiteral("mailto:info@muster.example"),
                                         QStringLiteral("MAILTO:buch@muster.example"),
                                         QStringLiteral("mailto:eva@muster.example")}));
    QCOMPARE(m_script.count(), 0);
}

QTEST_MAIN(TstCustomerInfo)
#include "tst_customerinfo.moc"
