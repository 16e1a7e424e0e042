#include "MainWindowTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// Billing with the mouse alone: a project set to "Abrechnen" and saved, then
// "Abrechnen" on the page that shows it, the billing dialog's "alles
// Abrechnen": the order gets the project's positions, the stamps are billed
// and the project is closed. Greyed buttons on the way say why they are.
class TstE2EBilling : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2e_billing")); }
    void cleanup();
    void greyedFinishSaysWhy_data();
    void greyedFinishSaysWhy();
    void nothingTickedIsSaid();
    void billingDialogBelongsToTheArchivePage();
    void greyedStartSaysWhichProjectRuns();
    void projectBilledIntoItsOrderAndClosed();

private:
    // A project of the test's own (name "Probe"); status 2 opens it on the archive page.
    void addProject(int status, bool document, int stamps);
    void openProject(const QString& name, const QString& page);
    QWidget* currentPage();

    int m_project = 0;
};

void TstE2EBilling::cleanup()
{
    endProgram();
    exec("UPDATE BENUTZERRECHTE SET RECHTE=65535 WHERE MODUL_ID=12010");
    if (m_project > 0) {
        exec("DELETE FROM ZEITEN_STEMPEL WHERE ZP_ID=:P", {{"P", m_project}});
        exec("DELETE FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", {{"P", m_project}});
        m_project = 0;
    }
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}

void TstE2EBilling::addProject(int status, bool document, int stamps)
{
    const int order = scalar("SELECT REC_ID FROM JOURNAL WHERE VRENUM='AU-10042'").toInt();
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, ADDR_ID, STATUS, VORGANG_ID, QUELLE, NAME, PROJEKTNUMMER, ERSTELLT, "
         "ERSTELLT_VON) VALUES (1, 1, :S, :D, :Q, 'Probe', 'PR-001', NOW(), 'Dora Demo')",
         {{"S", status}, {"D", document ? order : -1}, {"Q", document ? 18 : -1}});
    m_project = scalar("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    for (int i = 0; i < stamps; ++i)
        exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ERSTELLT, ERSTELLT_VON) "
             "VALUES (:P, -1, 1, -1, 'P', NOW() - INTERVAL 3 HOUR, NOW() - INTERVAL 2 HOUR, NOW(), 'Dora Demo')",
             {{"P", m_project}});
}

QWidget* TstE2EBilling::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager ? pager->currentWidget() : nullptr;
}

void TstE2EBilling::openProject(const QString& name, const QString& page)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    type(widget(QStringLiteral("edSuche")), name);
    QTRY_VERIFY(list->model()->rowCount() == 1 && cell(list, 0, QStringLiteral("Projektname")) == name);
    doubleClickRow(list, 0);
    QTRY_VERIFY(currentPage() && currentPage()->objectName() == page);
}

// "Abrechnen" of a project set to "Abrechnen" stays greyed without a
// document, without the right to edit projects, or while the time list is
// empty; its hint names the reason.
void TstE2EBilling::greyedFinishSaysWhy_data()
{
    QTest::addColumn<bool>("document");
    QTest::addColumn<int>("stamps");
    QTest::addColumn<int>("rights");  // of the projects module
    QTest::addColumn<QString>("hint");
    QTest::newRow("no document") << false << 1 << 65535 << "Dem Projekt ist kein Vorgang zugewiesen.";
    QTest::newRow("no right") << true << 1 << 1 << "Sie haben keine Berechtigung, das Projekt zu bearbeiten.";
    QTest::newRow("no times") << true << 0 << 65535 << "Es sind keine Zeiten vorhanden.";
    QTest::newRow("all there") << true << 1 << 65535 << "";
}

void TstE2EBilling::greyedFinishSaysWhy()
{
    QFETCH(bool, document);
    QFETCH(int, stamps);
    QFETCH(int, rights);
    QFETCH(QString, hint);
    addProject(2, document, stamps);
    exec("UPDATE BENUTZERRECHTE SET RECHTE=:R WHERE MODUL_ID=12010", {{"R", rights}});
    startProgram();
    E2E_CHECK();
    openProject(QStringLiteral("Probe"), QStringLiteral("pArchive"));
    E2E_CHECK();
    QWidget* finish = widget(QStringLiteral("btnFinish"));
    QVERIFY(finish);
    QTRY_COMPARE(finish->isEnabled(), hint.isEmpty());
    if (!hint.isEmpty())
        QCOMPARE(finish->toolTip(), QStringLiteral("Abrechnen nicht möglich: ") + hint);
    QVERIFY(m_script.contents().isEmpty());
}

// "Abrechnen" in the billing dialog with no stamp ticked says so and bills
// nothing; leaving the dialog, the times stay open and the project with them.
void TstE2EBilling::nothingTickedIsSaid()
{
    addProject(2, true, 2);
    const int order = scalar("SELECT REC_ID FROM JOURNAL WHERE VRENUM='AU-10042'").toInt();
    const int positions = scalar("SELECT COUNT(*) FROM JOURNALPOS WHERE JOURNAL_ID=:J", {{"J", order}}).toInt();
    startProgram();
    E2E_CHECK();
    openProject(QStringLiteral("Probe"), QStringLiteral("pArchive"));
    E2E_CHECK();
    QWidget* finish = widget(QStringLiteral("btnFinish"));
    QTRY_VERIFY(finish && finish->isEnabled());
    QStringList shownInDialog;
    whenModal(QStringLiteral("frmFinish"), [&](QWidget* dialog) {
        auto* stamps = widget<QTableView>(QStringLiteral("grdTime"), dialog);
        QVERIFY(stamps);
        QTRY_COMPARE(stamps->model()->rowCount(), 2);
        click(widget(QStringLiteral("btnSave"), dialog));
        shownInDialog = m_script.contents();
        m_script.answer(TGUXButtonId::No);  // then: "Es sind Zeiten offen ... auf Aktiv gestellt werden?"
        pressKey(dialog, Qt::Key_Escape);
    });
    click(finish);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QCOMPARE(shownInDialog, QStringList{QStringLiteral("Es ist kein Zeitstempel zum Abrechnen markiert.\n"
                                                       "Markieren Sie die Zeitstempel in der Spalte \"A\".")});
    QTRY_COMPARE(m_script.count(), 2);
    QVERIFY(m_script.last().content.startsWith(QStringLiteral("Es sind Zeiten offen.")));
    QCOMPARE(scalar("SELECT COUNT(*) FROM JOURNALPOS WHERE JOURNAL_ID=:J", {{"J", order}}).toInt(), positions);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND ABGERECHNET=0", {{"P", m_project}}).toInt(),
             2);
    QCOMPARE(scalar("SELECT STATUS FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", {{"P", m_project}}).toInt(), 2);
}

// "Abrechnen" on the archive page opens the billing dialog over that page,
// the one the user sees, not over the hidden project page.
void TstE2EBilling::billingDialogBelongsToTheArchivePage()
{
    addProject(2, true, 1);
    startProgram();
    E2E_CHECK();
    openProject(QStringLiteral("Probe"), QStringLiteral("pArchive"));
    E2E_CHECK();
    QWidget* archive = currentPage();
    QWidget* finish = widget(QStringLiteral("btnFinish"), archive);
    QTRY_VERIFY(finish && finish->isEnabled());
    QWidget* owner = nullptr;
    bool ownerShown = false;
    whenModal(QStringLiteral("frmFinish"), [&](QWidget* dialog) {
        owner = dialog->parentWidget();
        ownerShown = owner && owner->isVisible();
        pressKey(dialog, Qt::Key_Escape);
    });
    m_script.answer(TGUXButtonId::No);  // the stamp stays open: "Soll das Projekt auf Aktiv gestellt werden?"
    click(finish);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QCOMPARE(owner, archive);
    QVERIFY(ownerShown);
    QTRY_COMPARE(m_script.count(), 1);
    QVERIFY(m_script.last().content.startsWith(QStringLiteral("Es sind Zeiten offen.")));
    QCOMPARE(scalar("SELECT STATUS FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", {{"P", m_project}}).toInt(), 2);
}

// The user's stamp runs on "Interne Dokumentation" (000003): on another
// project Start/Stop is greyed and says where it runs; on its own project the
// button is the user's to stop again.
void TstE2EBilling::greyedStartSaysWhichProjectRuns()
{
    addProject(0, false, 1);
    startProgram();
    E2E_CHECK();
    openProject(QStringLiteral("Probe"), QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    QWidget* start = widget(QStringLiteral("btnStartTime"), currentPage());
    QVERIFY(start);
    QTRY_VERIFY(!start->isEnabled());
    const QString hint = QStringLiteral("Zeiterfassung nicht möglich: Es läuft ein Zeitstempel für Projekt 000003.");
    QCOMPARE(start->toolTip(), hint);
    auto* startTodo = currentPage()->findChild<QWidget*>(QStringLiteral("btnStartTodoTime"));
    QVERIFY(startTodo && !startTodo->isEnabled());
    QCOMPARE(startTodo->toolTip(), hint);
    click(widget(QStringLiteral("btnProjectList")));
    openProject(QStringLiteral("Interne Dokumentation"), QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    start = widget(QStringLiteral("btnStartTime"), currentPage());
    QTRY_VERIFY(start->isEnabled());
    QVERIFY2(!start->toolTip().startsWith(QStringLiteral("Zeiterfassung nicht möglich")), qPrintable(start->toolTip()));
    QVERIFY(m_script.contents().isEmpty());
}

void TstE2EBilling::projectBilledIntoItsOrderAndClosed()
{
    startProgram();
    E2E_CHECK();
    const QVariantMap project{{"N", QStringLiteral("000001")}};
    const int projectId = scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER=:N", project).toInt();
    const int order = scalar("SELECT REC_ID FROM JOURNAL WHERE VRENUM='AU-10042'").toInt();
    const int positionsBefore = scalar("SELECT COUNT(*) FROM JOURNALPOS WHERE JOURNAL_ID=:J", {{"J", order}}).toInt();
    QVERIFY(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND ABGERECHNET=0 AND DEL_FLAG=0",
                   {{"P", projectId}})
                .toInt()
            > 0);

    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    type(widget(QStringLiteral("edSuche")), QStringLiteral("Serverumstellung"));
    QTRY_COMPARE(list->model()->rowCount(), 1);
    doubleClickRow(list, 0);
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    QVERIFY(pager);
    QTRY_COMPARE(pager->currentWidget()->objectName(), QStringLiteral("pProjectDetails"));

    // Status "Abrechnen" chosen from the list of the status box: stored at once.
    choose(widget<QComboBox>(QStringLiteral("cbStatus")), QStringLiteral("Abrechnen"));
    E2E_CHECK();
    QTRY_COMPARE(scalar("SELECT STATUS FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", {{"P", projectId}}).toInt(), 2);

    // "Abrechnen" where the project is shown now.
    QWidget* finish = nullptr;
    QTRY_VERIFY2((finish = pager->currentWidget()->findChild<QWidget*>(QStringLiteral("btnFinish"))) != nullptr
                     && finish->isVisible() && finish->isEnabled(),
                 qPrintable(QStringLiteral("no enabled \"Abrechnen\" on the page %1")
                                .arg(pager->currentWidget()->objectName())));
    whenModal(QStringLiteral("frmFinish"), [&](QWidget* dialog) {
        auto* stamps = widget<QTableView>(QStringLiteral("grdTime"), dialog);
        QVERIFY(stamps);
        QTRY_VERIFY(stamps->model()->rowCount() > 0);
        click(widget(QStringLiteral("btnAllesBerechnen"), dialog));
    });
    click(finish);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();

    // The order holds the new positions, every stamp is billed, the project is closed.
    QVERIFY(scalar("SELECT COUNT(*) FROM JOURNALPOS WHERE JOURNAL_ID=:J", {{"J", order}}).toInt() > positionsBefore);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND ABGERECHNET=0 AND DEL_FLAG=0",
                    {{"P", projectId}})
                 .toInt(),
             0);
    QCOMPARE(scalar("SELECT STATUS FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", {{"P", projectId}}).toInt(), 3);
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    // The window is back on the project list, whose row shows the project closed.
    QTRY_COMPARE(pager->currentWidget()->objectName(), QStringLiteral("pProjectList"));
    QTRY_COMPARE(list->model()->rowCount(), 1);
    QTRY_COMPARE(cell(list, 0, QStringLiteral("Fortschritt")), QStringLiteral("100 %"));
    QVERIFY(!cell(list, 0, QStringLiteral("Ist Ende")).isEmpty());
}

QTEST_MAIN(TstE2EBilling)
#include "tst_e2e_billing.moc"
