#include "MainWindowTest.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// A status chosen for a project is saved and the project's task and
// time lists are read again with it: what another user added to them
// meanwhile shows at once.
class TstE2EStatusChange : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2estatuschange")); }
    void init() { startProgram(); }
    void cleanup()
    {
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void statusChangeReadsTheTaskAndTimeListsAgain();
};

// On the archive page, from "Abrechnen" to "Unterbrochen": the project stays there.
void TstE2EStatusChange::statusChangeReadsTheTaskAndTimeListsAgain()
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    const QString project = QStringLiteral("Fernwartung Mailserver");
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), project) >= 0);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), project));
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    QVERIFY(pager);
    QTRY_COMPARE(pager->currentWidget()->objectName(), QStringLiteral("pArchive"));
    auto* times = widget<QTableView>(QStringLiteral("grdTimeArchiv"));
    auto* todos = widget<QTableView>(QStringLiteral("grdTodoArchiv"));
    QVERIFY(times && todos);
    const int stampsShown = times->model()->rowCount();
    const int todosShown = todos->model()->rowCount();

    // Another user's program adds a stamp and a task to the project.
    const QVariantMap id{{"P", scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000002'")}};
    exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ABRECHNEN, ABGERECHNET, "
         "ABRECHNUNG_TYP, DEL_FLAG, ERSTELLT, ERSTELLT_VON) VALUES (:P, -1, 2, -1, 'P', NOW() - INTERVAL 3 HOUR, "
         "NOW() - INTERVAL 2 HOUR, 0, 0, 0, 0, NOW(), 'Theo Test')",
         id);
    exec("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, BETREFF, DEL_FLAG, ERSTELLT, ERSTELLT_VON) "
         "VALUES (:P, 2, 'Nachschulung', 0, NOW(), 'Theo Test')",
         id);

    choose(widget<QComboBox>(QStringLiteral("cbStatusArchiv")), QStringLiteral("Unterbrochen"));
    E2E_CHECK();
    QTRY_COMPARE(scalar("SELECT STATUS FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", id).toInt(), 1);
    QTRY_COMPARE(times->model()->rowCount(), stampsShown + 1);
    QTRY_COMPARE(todos->model()->rowCount(), todosShown + 1);
    QVERIFY(rowWith(todos, QStringLiteral("Betreff"), QStringLiteral("Nachschulung")) >= 0);
    QCOMPARE(pager->currentWidget()->objectName(), QStringLiteral("pArchive"));
    QCOMPARE(m_script.count(), 0);
}

QTEST_MAIN(TstE2EStatusChange)
#include "tst_e2e_statuschange.moc"
