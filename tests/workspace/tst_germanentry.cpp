#include "DemoClientList.h"
#include "DemoClientTest.h"
#include "WindowDriver.h"

#include "data/TDM1.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXLocale.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/project/TProjectListPage.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLabel>
#include <QtTest>

// Dates and numbers in German in the project page of the signed-in main
// window: an empty "Geplanter Start" takes a date typed as it reads, its
// drop-down calendar opens at today's month with German names, and the sum of
// the times shows a decimal comma.
class TstGermanEntry : public DemoClientTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dateTypedIntoEmptyFieldIsSaved_data();
    void dateTypedIntoEmptyFieldIsSaved();
    void calendarOfEmptyFieldOpensAtToday();
    void sumOfTimesWithDecimalComma();

private:
    void openProjectPage();

    std::unique_ptr<TfrmProject> m_window;
    int m_project = 0;
};

void TstGermanEntry::initTestCase()
{
    TJEXLocale::install();  // as the program does at start-up
    QVERIFY(setUpDemoClient(QStringLiteral("germanentry")));
}

void TstGermanEntry::init()
{
    TJEXClock::setNow(QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC));
    emptyTables({"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_MITARBEITER", "ZEITEN_PROJEKT"});
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, STATUS, NAME, PROJEKTNUMMER) VALUES (1, 0, 'Netzwerk', '000007')");
    m_project = scalar("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    exec("INSERT INTO ZEITEN_MITARBEITER (ZP_ID, MA_ID) VALUES (:ID, 1)", {{"ID", m_project}});
    // 90 minutes and 30 seconds: the sum of the times keeps the half minute.
    exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, BEGINN, ENDE, ERSTELLT) "
         "VALUES (:ID, 1, '2026-12-08 08:00:00', '2026-12-08 09:30:30', NOW())",
         {{"ID", m_project}});
    QVERIFY(openDataModule());
    rememberSignIn(*m_dm->Clients, QStringLiteral("demo"), QStringLiteral("demo"));
    m_window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    m_window->resize(1280, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY(m_window->CurrentProjectId() == m_project);
    m_script.clear();
}

void TstGermanEntry::cleanup()
{
    m_window.reset();
    closeDataModule();
    TJEXClock::reset();
}

void TstGermanEntry::openProjectPage()
{
    QVERIFY(win::click(m_window.get(), "btnProjectDetails"));
    QTRY_COMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
}

void TstGermanEntry::dateTypedIntoEmptyFieldIsSaved_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column");
    QTest::newRow("planned start") << "dtPlanStart" << "PLAN_START";
    QTest::newRow("planned end") << "dtPlanEnd" << "PLAN_ENDE";
}

void TstGermanEntry::dateTypedIntoEmptyFieldIsSaved()
{
    QFETCH(QString, field);
    QFETCH(QString, column);
    openProjectPage();
    QVERIFY(!QTest::currentTestFailed());
    auto* picker = m_window->findChild<QDateTimeEdit*>(field);
    QVERIFY(picker);
    QCOMPARE(picker->text().trimmed(), QString());  // empty field

    picker->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(picker->hasFocus());
    QTest::keyClicks(picker, QStringLiteral("20.12.2026"));
    QCOMPARE(picker->text(), QStringLiteral("20.12.2026"));
    QTest::keyClick(picker, Qt::Key_Tab);  // leaving the field keeps the date
    QCOMPARE(picker->text(), QStringLiteral("20.12.2026"));

    QVERIFY(win::click(m_window.get(), "btnToList"));  // saves the project
    QTRY_COMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectList"));
    QCOMPARE(m_script.count(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT DATE(%1) FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID").arg(column),
                    {{"ID", m_project}})
                 .toDate(),
             QDate(2026, 12, 20));
}

void TstGermanEntry::calendarOfEmptyFieldOpensAtToday()
{
    openProjectPage();
    QVERIFY(!QTest::currentTestFailed());
    auto* picker = m_window->findChild<QDateTimeEdit*>(QStringLiteral("dtPlanStart"));
    QVERIFY(picker);
    // The drop-down arrow sits at the right end of the field.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
    QCalendarWidget* calendar = picker->calendarWidget();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->yearShown(), 2026);
    QCOMPARE(calendar->monthShown(), 12);
    QCOMPARE(calendar->locale().language(), QLocale::German);
    QCOMPARE(calendar->locale().standaloneMonthName(12), QStringLiteral("Dezember"));
    // Picking a day fills the field: a click on the 15th (it stands once in the month's middle rows).
    auto* days = calendar->findChild<QAbstractItemView*>();
    QVERIFY(days);
    QModelIndex fifteenth;
    for (int row = 2; row < days->model()->rowCount() - 2 && !fifteenth.isValid(); ++row)
        for (int column = 0; column < days->model()->columnCount(); ++column)
            if (days->model()->index(row, column).data().toString() == QLatin1String("15"))
                fifteenth = days->model()->index(row, column);
    QVERIFY(fifteenth.isValid());
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(fifteenth).center());
    QCOMPARE(picker->date(), QDate(2026, 12, 15));
    calendar->window()->hide();
}

void TstGermanEntry::sumOfTimesWithDecimalComma()
{
    openProjectPage();
    QTRY_COMPARE(win::statusText(m_window.get(), 1), QStringLiteral("Gesamtzeit: 90,5 min. (01:30 Std.)"));
}

QTEST_MAIN(TstGermanEntry)
#include "tst_germanentry.moc"
