#include "MainWindowTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// Billing with the mouse alone: a project set to "Abrechnen" and saved, then
// "Abrechnen" on the page that shows it, the billing dialog's "alles
// Abrechnen": the order gets the project's positions, the stamps are billed
// and the project is closed.
class TstE2EBilling : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2e_billing")); }
    void init() { startProgram(); }
    void cleanup() { endProgram(); }
    void projectBilledIntoItsOrderAndClosed();
};

void TstE2EBilling::projectBilledIntoItsOrderAndClosed()
{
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
}

QTEST_MAIN(TstE2EBilling)
#include "tst_e2e_billing.moc"
