/*
 * Runs a Qt Test suite that drives the billing dialog TfrmFinish without a visible user, against a
 * test database. initTestCase builds the data module, the window services and a second connection,
 * m_check, that the test uses for its own SQL. It signs in as demo and installs m_script through
 * TGUXPresenterGuard, so the dialog's messages are recorded and answered from the script. init
 * reseeds one document, one project and five stamps, then builds a fresh form for project 1. Each
 * test calls show() and then checks the listed rows, the messages in m_script and the database as
 * seen through m_check. Some tests inject failures through the controller's checkpointHook, hold
 * named locks from m_check, or start a separate program that keeps a stamp open.
 */
#include "TestDatabase.h"

#include "billing/TfrmFinish.h"
#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXDialogRequest.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXUiContext.h"

#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// The billing dialog driven headless: the list, the ticks, "Alle markieren",
// "Abrechnen" and "alles Abrechnen" with their messages.
class TstFinishDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void listShowsUnbilledStampsAndOnlyFinishedOnesAreTickable();
    void customerNameKeepsItsDistanceToTheNextCaption();
    void selectAllTogglesTwice();
    void staleTickIsReportedAndTheListReloaded();
    void billingEmptiesTheList();
    void lockedDocumentIsReportedAndTheDialogStays();
    void allesAbrechnenClosesAfterAFailureToo();
    void withoutTheRightTheListIsReadOnly();
    void aClickOnTheTickCellTicksFinishedStampsOnly();
    // Supplies the rows for unusableBillingArticleIsAskedFirst, which runs once per row.
    void unusableBillingArticleIsAskedFirst_data();
    void unusableBillingArticleIsAskedFirst();
    void stampsLeftOnAPositionAreNamedAfterTheRun();
    void stampOpenInAnEditorElsewhereIsLeftOutAndKeepsItsSave();
    void refusedRunNamesWhatIsWrong();
    void connectionLostAfterTheCommitIsReportedAsWritten();

private:
    // Both helpers use m_check, a session separate from the form's, so they see only what the form
    // has written to the database and can hold locks against it.
    int exec(const QString& sql) { return SqlQuery::execute(m_check, sql); }
    // Reads the first column of the first row as an int; for example, SELECT ABRECHNEN for a
    // ticked stamp gives 1.
    int count(const QString& sql) { return SqlQuery::scalar(m_check, sql).toInt(); }
    // Lists each row of the form's time query as its ZS_ID, with "x" appended when ABRECHNEN is
    // set, sorted so comparisons do not depend on row order.
    QStringList listedIds();
    void show();
    // Reads one trimmed line of output from the helper program started by the editor test.
    static QByteArray nextLine(QProcess& program);

    TestDatabase m_test;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<TJEXUiContext> m_ui;  // the window services, as the program makes them
    std::unique_ptr<TfrmFinish> m_form;
    // The test's own connection, opened under the name "finishdialog_check".
    QSqlDatabase m_check;
    // Records each message the dialog raises, with its content, icon and buttons, and returns the
    // answer set with answer().
    TGUXScriptedPresenter m_script;
    std::unique_ptr<TGUXPresenterGuard> m_guard;
};

void TstFinishDialog::initTestCase()
{
    // Qt's test mode sends QStandardPaths to test-only locations, so settings written during the
    // run stay out of the user's real directories.
    QStandardPaths::setTestModeEnabled(true);
    m_test = TestDatabase::create(QStringLiteral("finishdialog"));
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("finishdialog"));
    m_ui = std::make_unique<TJEXUiContext>(m_dm->Clients.get());
    m_test.connect(QStringLiteral("finishdialog"));
    m_check = m_test.connect(QStringLiteral("finishdialog_check"));
    m_dm->Clients->LoadErpSettings();
    // Every test depends on this login; withoutTheRightTheListIsReadOnly switches away from it and
    // back.
    QVERIFY(m_dm->Clients->Login("demo", "demo", false));
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
    // User 50, "ohne", gets an MD5 password so Login("ohne", "ohne") works, and a rights row with
    // RECHTE 0, which withoutTheRightTheListIsReadOnly relies on.
    exec("INSERT INTO MITARBEITER (MA_ID, LOGIN_NAME, ANZEIGE_NAME, USER_PASSWORD, MAX_POSRABATT) "
         "VALUES (50, 'ohne', 'Otto Ohne', MD5('ohne'), 0)");
    exec("INSERT INTO BENUTZERRECHTE (GRUPPEN_ID, USER_ID, MODUL_ID, SUBMODUL_ID, RECHTE) VALUES (9, 50, 0, 0, 0)");
}

void TstFinishDialog::init()
{
    // Emptying these tables before every test lets each test start from the same seed, whatever an
    // earlier test billed or inserted.
    for (const char* table : {"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_PROJEKT", "JOURNAL", "JOURNALPOS", "ARTIKEL"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Two tests insert the default billing article setting; removing it here and reloading the
    // global settings keeps that setting out of every other test.
    exec("DELETE FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME='DEFAULT_ARTNUM'");
    m_dm->Clients->GlobalSettings().reload();
    // Document 1, with number RE-1, is the one the project points to through VORGANG_ID 1 and the
    // one that receives the billing positions.
    exec("INSERT INTO JOURNAL (REC_ID, QUELLE, ADDR_ID, VRENUM, PR_EBENE, MWST_1) VALUES (1, 13, 2, 'RE-1', 1, 19)");
    exec("INSERT INTO ZEITEN_PROJEKT (ZP_ID, MA_ID, NAME, PROJEKTNUMMER, KUN_NUM, KUN_NAME1, KUN_NAME2, KUN_STRASSE, "
         "KUN_LAND, KUN_PLZ, KUN_ORT, QUELLE, VORGANG_ID, ADDR_ID, STATUS) VALUES (1, 1, 'Mail', '000002', '10002', "
         "'Schneider & Partner', 'Steuerberatungsgesellschaft', 'Marktplatz 3', 'DE', '80331', 'München', 13, 1, 2, 2)");
    // 1 finished, 2 running (user test), 3 soft-deleted and ticked, 4 finished task stamp, 5 billed.
    exec("INSERT INTO ZEITEN_STEMPEL (ZS_ID, ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ABRECHNEN, ABGERECHNET, "
         "DEL_FLAG, ERSTELLT) VALUES "
         "(1, 1, -1, 1, -1, 'P', '2026-05-04 09:00', '2026-05-04 10:30', 0, 0, 0, NOW()), "
         "(2, 1, -1, 2, -1, 'P', '2026-05-05 09:00', NULL, 0, 0, 0, NOW()), "
         "(3, 1, -1, 1, -1, 'P', '2026-05-05 11:00', '2026-05-05 12:00', 1, 0, 1, NOW()), "
         "(4, 1, -1, 1, -1, 'P', '2026-05-06 08:00', '2026-05-06 08:45', 0, 0, 0, NOW()), "
         "(5, 1, -1, 1, -1, 'P', '2026-05-01 08:00', '2026-05-01 09:00', 0, 1, 0, NOW())");
    // Clears the recorded messages so each test's m_script.count() starts at 0.
    m_script.clear();
    // A fresh form per test keeps result(), the button captions and any installed checkpointHook
    // from carrying over.
    m_form = std::make_unique<TfrmFinish>(*m_dm, *m_ui);
    m_form->SetProjectId(1);
}

// The form is destroyed before the guard and the data module, and the check connection handle is
// dropped before the data module is reset.
void TstFinishDialog::cleanupTestCase()
{
    m_form.reset();
    m_guard.reset();
    m_check = QSqlDatabase();
    m_dm.reset();
}

void TstFinishDialog::show()
{
    // Loads the list the way the dialog does when it opens; only the geometry and click tests also
    // show a real window.
    m_form->FormShow();
    m_form->FormActivate();
}

QStringList TstFinishDialog::listedIds()
{
    QStringList ids;
    TJEXDataSet& q = m_form->Controller().qryTime();
    for (int row = 0; row < q.rowCount(); ++row)
        ids << q.value(row, q.fieldIndex("ZS_ID")).toString() + (q.value(row, q.fieldIndex("ABRECHNEN")).toBool() ? "x" : "");
    ids.sort();
    return ids;
}

void TstFinishDialog::listShowsUnbilledStampsAndOnlyFinishedOnesAreTickable()
{
    show();
    // Stamp 3 (deleted) and stamp 5 (already billed) are not listed; stamp 2, which is still
    // running, is.
    QCOMPARE(listedIds(), (QStringList{"1", "2", "4"}));
    QCOMPARE(m_form->txDocumentNumber->text(), QStringLiteral("RE-1"));
    // The customer as the project page shows him: his number and his whole name.
    QCOMPARE(m_form->findChild<QLabel*>("txCustomerNumber")->text(), QStringLiteral("10002"));
    QCOMPARE(m_form->findChild<QLabel*>("txCustomer")->text(),
             QStringLiteral("Schneider & Partner Steuerberatungsgesellschaft"));
    // The address is built as street, then country, zip code and city.
    QCOMPARE(m_form->txAddress->text(), QStringLiteral("Marktplatz 3, DE 80331 München"));
    TJEXDataSet& q = m_form->Controller().qryTime();
    for (int row = 0; row < q.rowCount(); ++row) {
        const bool running = q.value(row, q.fieldIndex("ZS_ID")).toInt() == 2;
        // Only the running stamp 2 refuses a tick, and BEGINN is never editable.
        QCOMPARE(m_form->Controller().grdTimeCanEditCell(row, "ABRECHNEN"), !running);
        QVERIFY(!m_form->Controller().grdTimeCanEditCell(row, "BEGINN"));
        const int column = q.fieldIndex("SUMME");
        // Finished stamps have positive minutes; for example, stamp 1 runs from 09:00 to 10:30,
        // which gives 90.
        if (!running)
            QVERIFY(q.value(row, column).toInt() > 0);
        // A running stamp shows no minutes (not a misleading 0) and says that it is running.
        QCOMPARE(q.displayText(row, column).isEmpty(), running);
        QCOMPARE(q.displayText(row, q.fieldIndex("CALC_ABRECHNUNG_TYP")) == QStringLiteral("Läuft noch"), running);
    }
    // The btnSimple button stays hidden, and nothing has been billed yet.
    QVERIFY(m_form->btnSimple->isHidden());
    QVERIFY(!m_form->AllesBerechnet());
}

void TstFinishDialog::customerNameKeepsItsDistanceToTheNextCaption()
{
    show();
    m_form->show();
    // Real geometry exists only after the window has been laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    auto* customer = m_form->findChild<QLabel*>("txCustomer");
    QLabel* nextCaption = nullptr;
    for (QLabel* label : m_form->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Projektnummer"))
            nextCaption = label;
    QVERIFY(customer && nextCaption);
    // The name's right edge is the label's left edge plus the width of its text, and the next
    // caption must start at least 12 pixels beyond it.
    const int nameEnds = customer->geometry().left() + customer->fontMetrics().horizontalAdvance(customer->text());
    QVERIFY2(nextCaption->geometry().left() - nameEnds >= 12,
             qPrintable(QStringLiteral("name ends at %1, caption starts at %2").arg(nameEnds).arg(nextCaption->geometry().left())));
    m_form->hide();
}

void TstFinishDialog::selectAllTogglesTwice()
{
    show();
    QCOMPARE(m_form->btnSelect->text(), QStringLiteral("Alle &markieren"));  // Alt+M either way
    m_form->btnSelectClick();
    QCOMPARE(m_form->btnSelect->text(), QStringLiteral("Keine &markieren"));
    QCOMPARE(listedIds(), (QStringList{"1x", "2", "4x"}));  // the running stamp stays unticked
    m_form->btnSelectClick();
    QCOMPARE(m_form->btnSelect->text(), QStringLiteral("Alle &markieren"));  // Alt+M either way
    QCOMPARE(listedIds(), (QStringList{"1", "2", "4"}));
    // Each toggle writes the ticks to the database, so two toggles restore the seed, in which only
    // the deleted stamp 3 has ABRECHNEN=1.
    QCOMPARE(count("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ABRECHNEN=1"), 1);  // only the deleted one
    QCOMPARE(m_script.count(), 0);
}

void TstFinishDialog::staleTickIsReportedAndTheListReloaded()
{
    show();
    exec("UPDATE ZEITEN_STEMPEL SET ABGERECHNET=1 WHERE ZS_ID=1");  // billed elsewhere meanwhile
    TJEXDataSet& q = m_form->Controller().qryTime();
    QVERIFY(q.locate("ZS_ID", 1));
    // The toggle on a stamp billed elsewhere still returns true, but it raises one message
    // containing "inzwischen", reloads the list without stamp 1, and writes no tick.
    QVERIFY(m_form->Controller().ToggleTick(q.currentRow()));
    QCOMPARE(m_script.count(), 1);
    QVERIFY(m_script.last().content.contains("inzwischen"));
    QCOMPARE(listedIds(), (QStringList{"2", "4"}));
    QCOMPARE(count("SELECT ABRECHNEN FROM ZEITEN_STEMPEL WHERE ZS_ID=1"), 0);
    // A fresh tick writes only the tick.
    QVERIFY(q.locate("ZS_ID", 4));
    QVERIFY(m_form->Controller().ToggleTick(q.currentRow()));
    // After the reload, stamp 4 can be ticked normally.
    QCOMPARE(listedIds(), (QStringList{"2", "4x"}));
}

void TstFinishDialog::billingEmptiesTheList()
{
    show();
    // "alles Abrechnen" bills every finished stamp without any ticks and closes the dialog as
    // Accepted.
    m_form->btnAllesBerechnenClick();
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QVERIFY(m_form->AllesBerechnet());
    QVERIFY2(m_script.count() == 0, qPrintable(m_script.contents().join('\n')));
    QCOMPARE(listedIds(), (QStringList{"2"}));  // the running stamp stays
    // Stamps 1 and 4 are billed in this run, and stamp 5 was billed in the seed, giving 3.
    QCOMPARE(count("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ABGERECHNET=1"), 3);  // 1, 4 and the old 5
    // The two billed stamps end up on a single position of document 1.
    QCOMPARE(count("SELECT COUNT(*) FROM JOURNALPOS WHERE JOURNAL_ID=1"), 1);
    // A sum of 1 means DEL_FLAG=1 and ABGERECHNET=0.
    QCOMPARE(count("SELECT DEL_FLAG + ABGERECHNET FROM ZEITEN_STEMPEL WHERE ZS_ID=3"), 1);  // deleted: never billed
}

void TstFinishDialog::lockedDocumentIsReportedAndTheDialogStays()
{
    show();
    // The lock named by LockName(2040, 1) is taken on m_check with a zero timeout; GET_LOCK
    // returns 1 when it is acquired, so the form's own session finds the lock busy.
    QCOMPARE(SqlQuery::scalar(m_check, "SELECT GET_LOCK(:N, 0)", {{"N", m_dm->LockName(2040, 1)}}).toInt(), 1);
    m_form->btnAllesBerechnenClick();
    // The lock is released before the checks, so a failing QCOMPARE cannot leave it held for later
    // tests.
    SqlQuery::scalar(m_check, "SELECT RELEASE_LOCK(:N)", {{"N", m_dm->LockName(2040, 1)}});
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Der Vorgang ist zur Zeit von einem anderen Benutzer gesperrt.\nAbrechnen nicht möglich!"));
    QVERIFY(!m_form->AllesBerechnet());
    // A locked document leaves the dialog open and writes no position.
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    QCOMPARE(count("SELECT COUNT(*) FROM JOURNALPOS"), 0);
}

void TstFinishDialog::allesAbrechnenClosesAfterAFailureToo()
{
    show();
    // Throwing an EDatabaseError with code 1205 just before the final update simulates a lock wait
    // timeout during the run.
    m_form->Controller().checkpointHook = [](BillingEngine::Checkpoint point) {
        if (point == BillingEngine::Checkpoint::BeforeFinalUpdate)
            throw EDatabaseError(QStringLiteral("Lock wait timeout exceeded; try restarting transaction"), 1205);
    };
    m_form->btnAllesBerechnenClick();
    // "alles Abrechnen" closes the dialog as Accepted even after the failure.
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QVERIFY(m_form->AllesBerechnet());
    QCOMPARE(m_script.count(), 1);
    // The server's refusal is told in German.
    QVERIFY2(m_script.last().content.contains(QString::fromUtf8("Wartezeit ist abgelaufen")),
             qPrintable(m_script.last().content));
    // No position is written, only the seeded stamp 5 counts as billed, and the document lock is
    // free again afterwards.
    QCOMPARE(count("SELECT COUNT(*) FROM JOURNALPOS"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ABGERECHNET=1"), 1);
    QCOMPARE(SqlQuery::scalar(m_check, "SELECT IS_FREE_LOCK(:N)", {{"N", m_dm->LockName(2040, 1)}}).toInt(), 1);
}

void TstFinishDialog::withoutTheRightTheListIsReadOnly()
{
    // The states are captured while signed in as "ohne" and checked only after signing back in as
    // demo, so a failing check cannot leave later tests under the rightless user.
    QVERIFY(m_dm->Clients->Login("ohne", "ohne", false));
    show();
    const bool enabled = m_form->btnSave->isEnabled() || m_form->btnAllesBerechnen->isEnabled();
    const bool tickable = m_form->Controller().grdTimeCanEditCell(0, "ABRECHNEN");
    // Saving without the right raises exactly one message and bills nothing.
    m_form->btnSaveClick();
    QVERIFY(m_dm->Clients->Login("demo", "demo", false));
    QVERIFY(!enabled);
    QVERIFY(!tickable);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Sie haben keine Berechtigung, Zeitstempel abzurechnen."));
}

void TstFinishDialog::aClickOnTheTickCellTicksFinishedStampsOnly()
{
    show();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    TDBJEXGrid* grid = m_form->grdTime;
    TJEXDataSet& q = m_form->Controller().qryTime();
    // Finds the stamp's row, maps it to the ABRECHNEN cell of the grid and clicks the centre of
    // that cell, which counts as a real user click.
    const auto click = [&](int stamp) {
        QVERIFY(q.locate("ZS_ID", stamp));
        const QModelIndex cell = grid->model()->index(q.currentRow(), grid->ColumnOfField("ABRECHNEN"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    };
    click(1);
    QCOMPARE(count("SELECT ABRECHNEN FROM ZEITEN_STEMPEL WHERE ZS_ID=1"), 1);
    // A click on the running stamp writes no tick.
    click(2);  // running
    QCOMPARE(count("SELECT ABRECHNEN FROM ZEITEN_STEMPEL WHERE ZS_ID=2"), 0);
    // A second click on stamp 1 clears its tick in the database.
    click(1);
    QCOMPARE(count("SELECT ABRECHNEN FROM ZEITEN_STEMPEL WHERE ZS_ID=1"), 0);
    m_form->hide();
    QCOMPARE(m_script.count(), 0);
}

void TstFinishDialog::unusableBillingArticleIsAskedFirst_data()
{
    // The column holds an SQL fragment that is spliced into the ARTIKEL insert in place of
    // ARTIKELTYP and SN_FLAG.
    QTest::addColumn<QString>("article");  // ARTIKELTYP, SN_FLAG of article STD; empty: none
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("positions");     // free-text positions written
    QTest::newRow("not found, Ja: billed as free text") << "" << int(TGUXButtonId::Yes) << 1;
    QTest::newRow("not found, Nein: nothing billed") << "" << int(TGUXButtonId::No) << 0;
    QTest::newRow("part list, Nein") << "'S', 'N'" << int(TGUXButtonId::No) << 0;
    QTest::newRow("serial numbers, Ja") << "'L', 'Y'" << int(TGUXButtonId::Yes) << 1;
}

void TstFinishDialog::unusableBillingArticleIsAskedFirst()
{
    QFETCH(QString, article);
    QFETCH(int, answer);
    QFETCH(int, positions);
    // For example, "'S', 'N'" gives VALUES (10, 'STD', 'S', 'N', 95, 1).
    if (!article.isEmpty())
        exec("INSERT INTO ARTIKEL (REC_ID, ARTNUM, ARTIKELTYP, SN_FLAG, VK1, STEUER_CODE) VALUES (10, 'STD', " + article +
             ", 95, 1)");
    exec("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_TYP) VALUES ('ZEITEN_STEMPEL', 'DEFAULT_ARTNUM', 'STD', 1)");
    m_dm->Clients->GlobalSettings().reload();
    show();
    m_form->btnSelectClick();
    // The answer is set before the click so that the scripted presenter returns it to the
    // question.
    m_script.answer(answer);
    m_form->btnAllesBerechnenClick();
    QCOMPARE(m_script.count(), 1);
    QVERIFY(m_script.last().content.startsWith(
        QStringLiteral("Abrechnungsartikel STD nicht gefunden: die Zeiten werden als Freitext ohne Preis übernommen.")));
    // The question offers exactly Ja and Nein, in that order.
    QCOMPARE(m_script.last().buttonIds(), (QList<int>{TGUXButtonId::Yes, TGUXButtonId::No}));
    QCOMPARE(count("SELECT COUNT(*) FROM JOURNALPOS WHERE ARTIKELTYP='F' AND ARTIKEL_ID=-99"), positions);
    // Stamp 5 was billed in the seed; Ja also bills stamps 1 and 4, giving 3, while Nein leaves
    // the count at 1.
    QCOMPARE(count("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ABGERECHNET=1"), 1 + 2 * positions);
    // Nein leaves the dialog open with the stamps listed.
    QCOMPARE(m_form->result(), positions ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // After Ja only the running stamp remains listed; after Nein stamps 1, 2 and 4 remain listed.
    QCOMPARE(listedIds().size(), positions ? 1 : 3);
}

void TstFinishDialog::stampsLeftOnAPositionAreNamedAfterTheRun()
{
    // Position 7 on document 1, with stamp 4 pointing at it, makes stamp 4 a stamp that is already
    // on a position.
    exec("INSERT INTO JOURNALPOS (REC_ID, QUELLE, JOURNAL_ID, POSITION, ARTIKELTYP) VALUES (7, 13, 1, 1, 'L')");
    exec("UPDATE ZEITEN_STEMPEL SET POS_ID=7 WHERE ZS_ID=4");
    show();
    m_form->btnSelectClick();
    // Saving bills the ticked stamps, so stamp 1 is billed and leaves the list, while stamp 4 is
    // named in the message and stays ticked.
    m_form->btnSaveClick();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Information);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Nicht abgerechnet: Diese markierten Projektzeitstempel stehen bereits auf einer "
                            "Belegposition und bleiben markiert:\n"
                            "Zeitstempel 4 (06.05.2026 08:00 bis 06.05.2026 08:45) auf Position 7"));
    QCOMPARE(listedIds(), (QStringList{"2", "4x"}));
}

QByteArray TstFinishDialog::nextLine(QProcess& program)
{
    // Waits in steps of up to 20 s until a whole line is buffered; if a wait fails or times out,
    // whatever partial text is buffered is returned instead.
    while (!program.canReadLine() && program.waitForReadyRead(20000)) {
    }
    return program.readLine().trimmed();
}

// Another workstation (a program of its own) has stamp 4 open in the stamp
// editor while this one bills the project: the stamp stays out of the run,
// ticked, the user is told which, and the other editor's save is written.
void TstFinishDialog::stampOpenInAnEditorElsewhereIsLeftOutAndKeepsItsSave()
{
    QProcess holder;
    // The helper opens the stamp and reports "OPEN 1"; the test waits for that line so the stamp
    // is already held when the billing run starts.
    holder.start(QStringLiteral(STAMP_EDITOR_HOLDER), {QStringLiteral("finishdialog"), "1", "4"});
    QVERIFY2(holder.waitForStarted(10000), qPrintable(holder.errorString()));
    QCOMPARE(nextLine(holder), QByteArray("OPEN 1"));

    show();
    m_form->btnSelectClick();
    m_form->btnSaveClick();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Information);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Nicht abgerechnet: Diese markierten Zeitstempel werden zur Zeit von einem anderen "
                            "Benutzer bearbeitet und bleiben markiert:\n"
                            "Zeitstempel 4 (06.05.2026 08:00 bis 06.05.2026 08:45)"));
    // billed and unticked / unbilled, ticked and on no position
    QCOMPARE(SqlQuery::scalar(m_check, "SELECT GROUP_CONCAT(ZS_ID, ':', ABGERECHNET, ABRECHNEN, ' ', POS_ID > 0 "
                                       "ORDER BY ZS_ID) FROM ZEITEN_STEMPEL WHERE ZS_ID IN (1, 4)")
                 .toString(),
             QStringLiteral("1:10 1,4:01 0"));
    QCOMPARE(listedIds(), (QStringList{"2", "4x"}));
    // The billed stamp's lock is given back with the run.
    QCOMPARE(SqlQuery::scalar(m_check, "SELECT IS_FREE_LOCK(:N)", {{"N", m_dm->LockName(12030, 1)}}).toInt(), 1);

    // The helper saves the comment, answers "SAVED 0" and must exit with code 0 without printing
    // anything more.
    holder.write("SAVE Nachgetragen am Nachbarplatz\n");
    QCOMPARE(nextLine(holder), QByteArray("SAVED 0"));
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
    const QByteArray rest = holder.readAllStandardOutput();
    QVERIFY2(rest.isEmpty(), rest.constData());  // no message in the other editor
    QCOMPARE(SqlQuery::scalar(m_check, "SELECT KOMMENTAR FROM ZEITEN_STEMPEL WHERE ZS_ID=4").toString(),
             QStringLiteral("Nachgetragen am Nachbarplatz"));
}

void TstFinishDialog::refusedRunNamesWhatIsWrong()
{
    // A VK1 of 1e13 lies outside the accepted number range, so the run is refused before anything
    // is written.
    exec("INSERT INTO ARTIKEL (REC_ID, ARTNUM, ARTIKELTYP, VK1, STEUER_CODE) VALUES (10, 'STD', 'L', 1e13, 1)");
    exec("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_TYP) VALUES ('ZEITEN_STEMPEL', 'DEFAULT_ARTNUM', 'STD', 1)");
    m_dm->Clients->GlobalSettings().reload();
    show();
    m_form->btnSelectClick();
    m_form->btnSaveClick();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Error);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Beim Abrechnungsartikel STD liegt ein Wert außerhalb des Zahlenbereichs: "
                            "VK1 = 10.000.000.000.000,00.\nAbrechnen nicht möglich!"));
    QCOMPARE(count("SELECT COUNT(*) FROM JOURNALPOS"), 0);
    // A refused run keeps all the ticks.
    QCOMPARE(listedIds(), (QStringList{"1x", "2", "4x"}));
}

void TstFinishDialog::connectionLostAfterTheCommitIsReportedAsWritten()
{
    show();
    // The hook kills the form's own session from m_check right after the commit, so the data is
    // written but the connection is gone.
    const qint64 session = SqlQuery::scalar(m_dm->Connection(), "SELECT CONNECTION_ID()").toLongLong();
    m_form->Controller().checkpointHook = [&](BillingEngine::Checkpoint point) {
        if (point == BillingEngine::Checkpoint::AfterCommit)
            exec(QStringLiteral("KILL %1").arg(session));
    };
    m_form->btnSelectClick();
    m_form->btnSaveClick();
    // Removing the hook after the click keeps it from firing again during the checks.
    m_form->Controller().checkpointHook = nullptr;
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Warning);
    QVERIFY2(m_script.last().content.startsWith(QStringLiteral("Die Abrechnung wurde vollständig geschrieben.")),
             qPrintable(m_script.last().content));
    // Despite the lost connection, all three billed stamps are stored.
    QCOMPARE(count("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ABGERECHNET=1"), 3);
    // Reopens the connection under the form's name after the kill.
    m_test.connect(QStringLiteral("finishdialog"));
}

QTEST_MAIN(TstFinishDialog)
#include "tst_finishdialog.moc"
