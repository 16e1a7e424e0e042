#include "DemoClientList.h"
#include "LatencyRelay.h"
#include "MainWindowTest.h"
#include "SqlStatementLog.h"

#include "GUX/TJEXPlanner.h"
#include "platform/ProgramSettings.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

// A page switch in the real window asks the server only what it needs, once:
// over a slow line every statement sent twice is a round trip the user waits
// for. The program talks to the server through a relay that counts the round
// trips; the SQL monitor lists the statements.
class TstE2EPageSwitch : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init()
    {
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET ZAEHLER=0"));
        startProgram();
    }
    void cleanup()
    {
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase()
    {
        m_other.close();
        m_relay.reset();
    }

    void calendarReadsItsStaffOnce();
    void projectOpensFromTheListWithEachStatementOnce_data();
    void projectOpensFromTheListWithEachStatementOnce();

private:
    QString currentPage();
    // The statements sent twice or more, each named once.
    static QStringList repeated(const QStringList& statements);
    // The statements' first words, for a failure's message.
    static QString beginnings(const QStringList& statements);

    std::unique_ptr<LatencyRelay> m_relay;
};

void TstE2EPageSwitch::initTestCase()
{
    setUpDemoDatabase(QStringLiteral("e2epageswitch"));
    ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), true);
    // The monitor stays on after the sign-in, so every statement is seen.
    ProgramSettings::setValue(QStringLiteral("Diagnostics/SqlMonitor"), true);
    m_relay = std::make_unique<LatencyRelay>(m_db.port(), std::chrono::microseconds(0));
    QVERIFY(writeDemoClientList(m_db, QCoreApplication::applicationDirPath(), m_relay->port()));
}

QString TstE2EPageSwitch::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

QStringList TstE2EPageSwitch::repeated(const QStringList& statements)
{
    QStringList twice;
    for (const QString& statement : statements)
        if (statements.count(statement) > 1 && !twice.contains(statement))
            twice.append(statement);
    return twice;
}

QString TstE2EPageSwitch::beginnings(const QStringList& statements)
{
    QStringList shown;
    for (const QString& statement : statements)
        shown.append(statement.left(60));
    return shown.join(QLatin1Char('\n'));
}

// "Kalender": the staff, the planner's rows, are read once for the opening.
void TstE2EPageSwitch::calendarReadsItsStaffOnce()
{
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));
    const QStringList statements = SqlStatementLog::during([&] {
        click(widget(QStringLiteral("btnCalendar")));
        QTRY_COMPARE(currentPage(), QStringLiteral("pCalendar"));
        QVERIFY(widget<TJEXPlanner>(QStringLiteral("Planner")));
        QTest::qWait(100);
    });
    E2E_CHECK();
    QCOMPARE(statements.filter(QStringLiteral("FROM MITARBEITER")).size(), 1);
    QVERIFY2(repeated(statements).isEmpty(), qPrintable(beginnings(repeated(statements))));
    QCOMPARE(m_script.count(), 0);
}

void TstE2EPageSwitch::projectOpensFromTheListWithEachStatementOnce_data()
{
    QTest::addColumn<QString>("before");  // the row current before the double click
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("listTasks");  // the list shows the current project's tasks beside it
    QTest::newRow("another row") << "Interne Dokumentation" << "Serverumstellung Müller" << false;
    QTest::newRow("the current row") << "Serverumstellung Müller" << "Serverumstellung Müller" << false;
    QTest::newRow("another row, tasks beside the list")
        << "Interne Dokumentation" << "Serverumstellung Müller" << true;
}

// A double click on a row of the list opens its project: its row, tasks and
// stamps are read once each, in at most five round trips (and one for the
// lock of the program run, at its first count), and the project is counted
// as open once (ZAEHLER, which guards deletes by others).
void TstE2EPageSwitch::projectOpensFromTheListWithEachStatementOnce()
{
    QFETCH(QString, before);
    QFETCH(QString, opened);
    QFETCH(bool, listTasks);
    if (listTasks) {
        click(widget(QStringLiteral("btnListTodoOnOff")));
        QVERIFY(widget(QStringLiteral("grpListTodo")));
    }
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), before) >= 0);
    clickRow(list, rowWith(list, QStringLiteral("Projektname"), before));
    QTest::qWait(100);
    const int row = rowWith(list, QStringLiteral("Projektname"), opened);
    QVERIFY(row >= 0);
    int roundTrips = -1;
    const QStringList statements = SqlStatementLog::during([&] {
        m_relay->resetCounts();
        doubleClickRow(list, row);
        QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
        QTest::qWait(100);
        roundTrips = m_relay->roundTrips();
    });
    E2E_CHECK();
    QVERIFY2(repeated(statements).isEmpty(), qPrintable(beginnings(repeated(statements))));
    QVERIFY(!statements.filter(QStringLiteral("FROM ZEITEN_AUFGABEN")).isEmpty());
    // The first count of a program run also takes the run's own lock, once per sign-in.
    const int runLock = int(statements.filter(QStringLiteral("GET_LOCK")).size());
    QVERIFY(runLock <= 1);
    QVERIFY2(roundTrips - runLock <= 5,
             qPrintable(QStringLiteral("%1 round trips:\n").arg(roundTrips) + beginnings(statements)));
    QCOMPARE(scalar(QStringLiteral("SELECT ZAEHLER FROM ZEITEN_PROJEKT WHERE NAME=:N"), {{"N", opened}}).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT SUM(ZAEHLER) FROM ZEITEN_PROJEKT")).toInt(), 1);
    QCOMPARE(m_script.count(), 0);
}

QTEST_MAIN(TstE2EPageSwitch)
#include "tst_e2e_pageswitch.moc"
