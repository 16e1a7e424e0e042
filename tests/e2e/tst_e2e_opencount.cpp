#include "MainWindowTest.h"

#include "GUX/TGUXButton.h"
#include "GUX/TJEXPlanner.h"
#include "platform/ProgramSettings.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXWallClock.h"
#include "data/TDM1.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXCountedProjects.h"
#include "signin/TJEXLocalRegistry.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <signal.h>

// The open counter ZAEHLER of a project, as another program on the database
// sees it while the window shows projects: the project on the project or
// archive page counts once, whichever way it was opened (list, calendar bar,
// the running stamp's link), and the project left behind counts no more.
// Another program refuses to delete a project while its counter is up. A
// count that a crash or a lost connection left raised goes back at the next
// sign-in of the same user on the same database from this computer.
class TstE2EOpenCount : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init()
    {
        TJEXClock::reset();
        // Nothing left noted by the test before, no reset of every count noted.
        QFile::remove(TJEXLocalRegistry::DefaultFile());
        exec(QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME='ZAEHLER_RESET'"));
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET ZAEHLER=0"));
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET STATUS=0 WHERE PROJEKTNUMMER='000003'"));
        startProgram();
    }
    void cleanup()
    {
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void calendarBarCountsTheProjectItOpens();
    void runningStampLinkOpensItsProjectAsTheListDoes();
    void countOfAKilledProgramGoesBackAtTheNextStart();
    void countLostWithTheConnectionGoesBackWhenTheUserSignsInAgain();
    void projectClosedMeanwhileLeavesTheListShown();
    void newProjectSavedOnItsPageIsCounted();
    void countTakenBackElsewhereDoesNotGoBelowZero();
    void secondProgramOfTheSameUserLeavesTheFirstsCountAlone();
    void countClearedByAResetStaysWithWhoOpenedTheProjectSince();
    void olderVersionsNotesGoBackOnlyWhenNothingSpeaksAgainst_data();
    void olderVersionsNotesGoBackOnlyWhenNothingSpeaksAgainst();

private:
    void openFromList(const QString& name);
    // Another program of the user on this computer (tests/e2e/helpers/project_viewer).
    void startViewer(QProcess& viewer, const QString& user, int project, const QString& mode = QString());
    QByteArray readLine(QProcess& viewer);
    QString currentPage();
    // "Datei → Mandant- / Benutzerwechsel" to the user through the sign-in form.
    void switchTo(const QString& user, const QString& password, const QString& shownName);
    int count(const QString& number)
    {
        return scalar(QStringLiteral("SELECT ZAEHLER FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER=:N"), {{"N", number}})
            .toInt();
    }
    int idOf(const QString& number)
    {
        return scalar(QStringLiteral("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER=:N"), {{"N", number}})
            .toInt();
    }

    QDate m_day;
};

void TstE2EOpenCount::initTestCase()
{
    setUpDemoDatabase(QStringLiteral("e2eopencount"));
    // Nothing noted as counted by an earlier run of this program.
    QFile::remove(TJEXLocalRegistry::DefaultFile());
    ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), true);
    // Two one-day bars of the shown month on days of their own.
    const QDate today = TJEXClock::today();
    m_day = QDate(today.year(), today.month(), 12);
    for (const auto& [number, day] : {std::pair{QStringLiteral("000001"), m_day.addDays(7)},
                                      std::pair{QStringLiteral("000003"), m_day}})
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET PLAN_START=:S, PLAN_ENDE=:E WHERE PROJEKTNUMMER=:N"),
             {{"S", TJEXWallClock::fromFields(day, QTime(8, 0))},
              {"E", TJEXWallClock::fromFields(day, QTime(17, 0))},
              {"N", number}});
    // demo's running stamp belongs to "Fernwartung Mailserver", which is to be billed ("Abrechnen").
    exec(QStringLiteral("UPDATE ZEITEN_STEMPEL SET ZP_ID=:P WHERE ENDE IS NULL AND MA_ID=1"), {{"P", idOf("000002")}});
}

QString TstE2EOpenCount::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

void TstE2EOpenCount::openFromList(const QString& name)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), name) >= 0);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), name));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
}

// List → "Interne Dokumentation" → "Kalender" → double click on the bar of
// "Serverumstellung Müller": that project is counted, the one left is not.
// While the calendar is shown the project stays counted.
void TstE2EOpenCount::calendarBarCountsTheProjectItOpens()
{
    openFromList(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    QCOMPARE(count("000003"), 1);
    click(widget(QStringLiteral("btnCalendar")));
    QTRY_COMPARE(currentPage(), QStringLiteral("pCalendar"));
    QCOMPARE(count("000003"), 1);
    auto* planner = widget<TJEXPlanner>(QStringLiteral("Planner"));
    QVERIFY(planner);
    const int other = idOf("000001");
    QTRY_COMPARE(planner->itemRects(other).size(), 1);
    QTest::mouseDClick(planner, Qt::LeftButton, Qt::NoModifier, planner->itemRects(other).first().center());

    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    QTRY_COMPARE(count("000001"), 1);
    QCOMPARE(count("000003"), 0);
    // Back to the list: nothing stays counted.
    click(widget(QStringLiteral("btnProjectList")));
    QTRY_COMPARE(count("000001"), 0);
    QCOMPARE(count("000003"), 0);
    QCOMPARE(m_script.count(), 0);
}

// The status bar's link leads to the running stamp's project as a double
// click in the list would: changed meanwhile by another program, it is read
// again with a warning; to be billed, it opens on the archive page; it is
// counted and the project shown before is not.
void TstE2EOpenCount::runningStampLinkOpensItsProjectAsTheListDoes()
{
    openFromList(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    QCOMPARE(count("000003"), 1);
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET KUN_ORT='Freising' WHERE PROJEKTNUMMER='000002'"));

    auto* link = widget<QLabel>(QStringLiteral("StatusPanel3"));
    QVERIFY(link);
    QVERIFY(link->text().contains(QLatin1String(">000002</a>")));
    clickLink(link, [this] { return currentPage() != QLatin1String("pProjectDetails"); });
    E2E_CHECK();

    QTRY_COMPARE(currentPage(), QStringLiteral("pArchive"));
    QCOMPARE(m_script.contents(),
             QStringList{QStringLiteral("Das Projekt wurde zwischenzeitlich geändert!\r\nProjekt wird neu geladen")});
    QCOMPARE(count("000002"), 1);
    QCOMPARE(count("000003"), 0);
    click(widget(QStringLiteral("btnProjectList")));
    QTRY_COMPARE(count("000002"), 0);
}

void TstE2EOpenCount::switchTo(const QString& user, const QString& password, const QString& shownName)
{
    whenModal(QStringLiteral("frmLogin"), [this, user, password](QWidget* form) {
        type(widget(QStringLiteral("edUserName"), form), user);
        type(widget(QStringLiteral("edPassWord"), form), password);
        auto* save = widget<QCheckBox>(QStringLiteral("cbSave"), form);
        if (save && save->isChecked())
            click(save);
        click(widget(QStringLiteral("btnLogin"), form));
    });
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("Mandant- / Benutzerwechsel"));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QTRY_COMPARE(widget<QLabel>(QStringLiteral("StatusPanel0"))->text(), shownName);
}

// A second program of demo on this computer shows "Interne Dokumentation"
// and is killed, as by a crash: its count stays raised (a column, not a
// session's lock) until demo's next start here takes it back. A count
// that another computer holds on "Serverumstellung Müller" stays.
void TstE2EOpenCount::countOfAKilledProgramGoesBackAtTheNextStart()
{
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET ZAEHLER=1 WHERE PROJEKTNUMMER='000001'"));
    const int project = idOf("000003");
    QProcess viewer;
    viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    viewer.start(QStringLiteral(PROJECT_VIEWER), {QStringLiteral("e2eopencount"), QCoreApplication::applicationName(),
                                                   QStringLiteral("demo"), QStringLiteral("demo"), QString::number(project)});
    QVERIFY2(viewer.waitForStarted(10000), qPrintable(viewer.errorString()));
    QByteArray output;
    while (!output.contains('\n') && viewer.waitForReadyRead(60000))
        output += viewer.readAllStandardOutput();
    QCOMPARE(output.trimmed(), QByteArray("COUNTED ") + QByteArray::number(project));
    QCOMPARE(count("000003"), 1);
    ::kill(pid_t(viewer.processId()), SIGKILL);
    QVERIFY(viewer.waitForFinished(10000));
    QCOMPARE(viewer.exitStatus(), QProcess::CrashExit);
    QCOMPARE(count("000003"), 1);

    endProgram();
    startProgram();
    E2E_CHECK();
    QTRY_COMPARE(count("000003"), 0);
    QCOMPARE(count("000001"), 1);
    QCOMPARE(m_script.count(), 0);
}

// The window's connection is killed while it shows "Interne Dokumentation":
// the count stays raised. Theo Test signing in does not take demo's count
// back; demo signing in again does, once.
void TstE2EOpenCount::countLostWithTheConnectionGoesBackWhenTheUserSignsInAgain()
{
    openFromList(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    QCOMPARE(count("000003"), 1);
    QVERIFY(killTheProgramsSessions() > 0);

    switchTo(QStringLiteral("test"), QStringLiteral("test"), QStringLiteral("Theo Test"));
    E2E_CHECK();
    QCOMPARE(count("000003"), 1);
    switchTo(QStringLiteral("demo"), QStringLiteral("demo"), QStringLiteral("Dora Demo"));
    E2E_CHECK();
    QCOMPARE(count("000003"), 0);
    switchTo(QStringLiteral("demo"), QStringLiteral("demo"), QStringLiteral("Dora Demo"));
    E2E_CHECK();
    QCOMPARE(count("000003"), 0);
    QCOMPARE(m_script.count(), 0);
}

// Another program closed "Interne Dokumentation" after the list read it: the
// double click tells so and the list stays, marked as the shown page in the
// header, with its filter menu; nothing is counted.
void TstE2EOpenCount::projectClosedMeanwhileLeavesTheListShown()
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), QStringLiteral("Interne Dokumentation")) >= 0);
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET STATUS=3 WHERE PROJEKTNUMMER='000003'"));
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), QStringLiteral("Interne Dokumentation")));

    QTRY_COMPARE(m_script.contents(), QStringList{QStringLiteral("Das Projekt wurde zwischenzeitlich abgeschlossen!")});
    QCOMPARE(currentPage(), QStringLiteral("pProjectList"));
    // The header's page buttons: the shown page's is pressed, in bold.
    const auto marked = [this](const char* name) {
        auto* button = widget<TGUXButton>(QString::fromLatin1(name));
        return button && button->Down() && button->font().bold();
    };
    QVERIFY(marked("btnProjectList"));
    QVERIFY(!marked("btnProjectDetails"));
    auto* filter = mainWindow()->findChild<QMenu*>(QStringLiteral("miFilter"));
    QVERIFY(filter);
    QVERIFY(filter->menuAction()->isVisible());
    QCOMPARE(count("000003"), 0);
}

void TstE2EOpenCount::startViewer(QProcess& viewer, const QString& user, int project, const QString& mode)
{
    viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("e2eopencount"), QCoreApplication::applicationName(), user, user,
                          QString::number(project)};
    if (!mode.isEmpty())
        arguments << mode;
    viewer.start(QStringLiteral(PROJECT_VIEWER), arguments);
    QVERIFY2(viewer.waitForStarted(10000), qPrintable(viewer.errorString()));
}

QByteArray TstE2EOpenCount::readLine(QProcess& viewer)
{
    while (!viewer.canReadLine() && viewer.waitForReadyRead(60000)) {
    }
    return viewer.readLine().trimmed();
}

// "Neues Projekt", a name, "Speichern": the page stays on the new project,
// which counts as open (another program cannot delete it meanwhile); back
// to the list, it counts no more.
void TstE2EOpenCount::newProjectSavedOnItsPageIsCounted()
{
    click(widget(QStringLiteral("btnAddProject")));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    type(widget(QStringLiteral("edDescription")), QStringLiteral("Gezählt ab dem Speichern"));
    click(widget(QStringLiteral("btnSave")));
    E2E_CHECK();
    const QString counted = QStringLiteral("SELECT ZAEHLER FROM ZEITEN_PROJEKT WHERE NAME='Gezählt ab dem Speichern'");
    QTRY_COMPARE(scalar(counted).toInt(), 1);
    QCOMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    click(widget(QStringLiteral("btnProjectList")));
    QTRY_COMPARE(scalar(counted).toInt(), 0);
    QCOMPARE(m_script.count(), 0);
}

// Another program set the count to 0 while the window showed the project
// (say, it took back a count it thought left): leaving the project leaves
// 0, not -1, and the next opening counts 1.
void TstE2EOpenCount::countTakenBackElsewhereDoesNotGoBelowZero()
{
    openFromList(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    QCOMPARE(count("000003"), 1);
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET ZAEHLER=0 WHERE PROJEKTNUMMER='000003'"));
    click(widget(QStringLiteral("btnProjectList")));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));
    QCOMPARE(count("000003"), 0);
    openFromList(QStringLiteral("Interne Dokumentation"));
    QCOMPARE(count("000003"), 1);
}

// A second program of demo on this computer signs in and shows another
// project while the window shows "Interne Dokumentation": the window's
// count is live and stays; each program takes back only its own.
void TstE2EOpenCount::secondProgramOfTheSameUserLeavesTheFirstsCountAlone()
{
    openFromList(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    QCOMPARE(count("000003"), 1);
    const int other = idOf("000001");
    QProcess viewer;
    startViewer(viewer, QStringLiteral("demo"), other);
    QCOMPARE(readLine(viewer), QByteArray("COUNTED ") + QByteArray::number(other));
    QCOMPARE(count("000003"), 1);
    QCOMPARE(count("000001"), 1);

    click(widget(QStringLiteral("btnProjectList")));
    QTRY_COMPARE(count("000003"), 0);
    QCOMPARE(count("000001"), 1);
    ::kill(pid_t(viewer.processId()), SIGKILL);
    QVERIFY(viewer.waitForFinished(10000));
}

// demo's program A shows "Interne Dokumentation"; demo's program B signs in
// meanwhile (A's count is live: it stays). A is killed. B chooses "Nutzersperre
// löschen" and opens the project: the count is B's. A started again finds
// its count cleared by the reset and takes nothing back: the count stays
// B's, and A, opening the project too, cannot delete it while B shows it.
void TstE2EOpenCount::countClearedByAResetStaysWithWhoOpenedTheProjectSince()
{
    endProgram();
    const int project = idOf("000003");
    const QByteArray counted = QByteArray("COUNTED ") + QByteArray::number(project);
    QProcess a;
    startViewer(a, QStringLiteral("demo"), project);
    QCOMPARE(readLine(a), counted);
    QProcess b;
    startViewer(b, QStringLiteral("demo"), project, QStringLiteral("reset"));
    QCOMPARE(readLine(b), QByteArray("SIGNED IN"));
    QCOMPARE(count("000003"), 1);
    ::kill(pid_t(a.processId()), SIGKILL);
    QVERIFY(a.waitForFinished(10000));
    QCOMPARE(count("000003"), 1);

    b.write("GO\n");
    QCOMPARE(readLine(b), counted);
    QCOMPARE(count("000003"), 1);
    QVERIFY(!scalar(QStringLiteral("SELECT VAL_DATE FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' "
                                   "AND NAME='ZAEHLER_RESET'"))
                 .isNull());

    startProgram();
    E2E_CHECK();
    QCOMPARE(count("000003"), 1);
    openFromList(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    QCOMPARE(count("000003"), 2);
    click(widget(QStringLiteral("btnDelete")));
    E2E_CHECK();
    QTRY_COMPARE(m_script.contents(),
                 QStringList{QStringLiteral("Löschen nicht möglich. Ein anderer Nutzer hat das Projekt geöffnet!")});
    QCOMPARE(scalar(QStringLiteral("SELECT DEL_FLAG FROM ZEITEN_PROJEKT WHERE ZP_ID=:P"), {{"P", project}}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND DEL_FLAG=1"),
                    {{"P", project}})
                 .toInt(),
             0);
    ::kill(pid_t(b.processId()), SIGKILL);
    QVERIFY(b.waitForFinished(10000));
}

void TstE2EOpenCount::olderVersionsNotesGoBackOnlyWhenNothingSpeaksAgainst_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("otherRunLives");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("noteKept");
    QTest::newRow("nothing against") << false << false << 0 << false;
    QTest::newRow("a reset noted") << true << false << 1 << false;
    QTest::newRow("another program of the user runs") << false << true << 1 << true;
}

// An older version of the program noted its counts without its run or their
// time ("<id>,<id>"). They go back at the next start only while no other
// program of this user here runs and no reset of every count was ever noted
// (the count may be someone else's now: it is dropped without its -1).
void TstE2EOpenCount::olderVersionsNotesGoBackOnlyWhenNothingSpeaksAgainst()
{
    QFETCH(bool, reset);
    QFETCH(bool, otherRunLives);
    QFETCH(int, expected);
    QFETCH(bool, noteKept);
    const QString key = TJEXCountedProjects::KeyOf(*DM1->Clients);
    const QString row = DM1->Clients->AppName();
    endProgram();
    QProcess viewer;
    if (otherRunLives) {
        const int other = idOf("000001");
        startViewer(viewer, QStringLiteral("demo"), other);
        QCOMPARE(readLine(viewer), QByteArray("COUNTED ") + QByteArray::number(other));
    }
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET ZAEHLER=1 WHERE PROJEKTNUMMER='000003'"));
    {
        TJEXLocalRegistry store(TJEXLocalRegistry::DefaultFile());
        QVERIFY(store.Write(key, row, QString::number(idOf("000003"))));
    }
    if (reset)
        exec(QStringLiteral("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_DATE) "
                            "VALUES ('ZEITEN_STEMPEL', 'ZAEHLER_RESET', UTC_TIMESTAMP())"));

    startProgram();
    E2E_CHECK();
    QCOMPARE(count("000003"), expected);
    TJEXLocalRegistry store(TJEXLocalRegistry::DefaultFile());
    QCOMPARE(store.Read(key, row, QStringLiteral("none")),
             noteKept ? QString::number(idOf("000003")) : QStringLiteral("none"));
    if (otherRunLives) {
        ::kill(pid_t(viewer.processId()), SIGKILL);
        QVERIFY(viewer.waitForFinished(10000));
    }
}

QTEST_MAIN(TstE2EOpenCount)
#include "tst_e2e_opencount.moc"
