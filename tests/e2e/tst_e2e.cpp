#include "MainWindowTest.h"

#include "../remote/LocalHttpServer.h"

#include "GUX/TJEXPlanner.h"
#include "platform/ProgramSettings.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXWallClock.h"
#include "remote/TJEXTeamviewer.h"
#include "ui/TGUXDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

// What a user does in the main window, from the program's own start through
// the sign-in form to the pages, editors and dialogs, with mouse and keys on
// the real window (1280×800) against the demo data. Each test checks what the
// window shows and what the database holds afterwards.
class TstE2E : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void searchOpenAndRecordAStamp();
    void newTaskWithADueDate();
    void calendarDragMovesThePlannedDates_data();
    void calendarDragMovesThePlannedDates();
    void projectListPrintedToPdf();
    void remoteSupportSessionBecomesAStamp();
    void projectPageShowsRowsOfBothLists_data();
    void projectPageShowsRowsOfBothLists();
    void taskPaneSwitches();
    void quitWithAnUnsavedProjectName();
    void userSettingsSwitchTheRemoteSupportButton();
    void storedTaskTimeViewSurvivesTheSignIn();
    void richTextDefaultOfNewStampComments();

private:
    // From the list page: the project found by its name through the search field, opened by a double click.
    void openProject(const QString& name);
    QWidget* currentPage();
    // A tool button's drop-down menu: the entry with the text, clicked once the menu is up.
    void chooseFromButtonMenu(QWidget* button, const QString& text);

    // A date-time value of the database in the program's wall-clock form.
    static QDateTime wallClock(const QVariant& value) { return TJEXWallClock::fromFields(value.toDateTime()); }
    QDateTime todayAt(int hour, int minute) const
    {
        return TJEXWallClock::fromFields(TJEXClock::today(), QTime(hour, minute));
    }
};

void TstE2E::initTestCase()
{
    // The remote-support service speaks UTC; the program shows Berlin's wall clock.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    setUpDemoDatabase(QStringLiteral("e2e"));
}

void TstE2E::init()
{
    TJEXClock::reset();
    startProgram();
}

void TstE2E::cleanup()
{
    endProgram();
    TJEXClock::reset();
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}

void TstE2E::cleanupTestCase()
{
    m_other.close();
}

QWidget* TstE2E::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager ? pager->currentWidget() : nullptr;
}

void TstE2E::chooseFromButtonMenu(QWidget* button, const QString& text)
{
    QTimer menuPoll;
    menuPoll.setInterval(5);
    bool chosen = false;
    connect(&menuPoll, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuPoll.stop();
        chosen = true;
        chooseFrom(menu, text);
    });
    menuPoll.start();
    click(button);
    QTRY_VERIFY(chosen);
}

void TstE2E::openProject(const QString& name)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    type(widget(QStringLiteral("edSuche")), name);
    // The list follows the search once its short countdown ran out.
    QTRY_VERIFY2(list->model()->rowCount() == 1 && cell(list, 0, QStringLiteral("Projektname")) == name,
                 qPrintable(QStringLiteral("%1 rows, first %2")
                                .arg(list->model()->rowCount())
                                .arg(cell(list, 0, QStringLiteral("Projektname")))));
    doubleClickRow(list, 0);
    QTRY_VERIFY(currentPage() && currentPage()->objectName() != QLatin1String("pProjectList"));
}

// List → search → open → stop the stamp that runs (the demo's) → start and
// stop a stamp → stamp editor → save: the stamp is in the time list with its
// minutes and its comment.
void TstE2E::searchOpenAndRecordAStamp()
{
    // A whole minute well after the demo stamp's start.
    QDateTime base = TJEXClock::now().addSecs(3600);
    base.setTime(QTime(base.time().hour(), base.time().minute()));
    const QString stampComment = QStringLiteral("Kapitel Zeiterfassung geschrieben");
    openProject(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    QCOMPARE(currentPage()->objectName(), QStringLiteral("pProjectDetails"));
    QCOMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), QStringLiteral("Interne Dokumentation"));
    const QVariantMap project{{"P", scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000003'")}};
    const QString running = QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND ENDE IS NULL");
    QCOMPARE(scalar(running, project).toInt(), 1);

    // "Start/Stop" first ends the stamp that runs; its editor opens and saves it.
    TJEXClock::setNow(base);
    whenModal(QStringLiteral("frmTime"), [&](QWidget* editor) { click(widget(QStringLiteral("btnSave"), editor)); });
    click(widget(QStringLiteral("btnStartTime")));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    QCOMPARE(scalar(running, project).toInt(), 0);

    // Started again, stopped 25 minutes later, commented and saved.
    click(widget(QStringLiteral("btnStartTime")));
    QTRY_COMPARE(scalar(running, project).toInt(), 1);
    TJEXClock::setNow(base.addSecs(25 * 60));
    QString shownTime;
    whenModal(QStringLiteral("frmTime"), [&](QWidget* editor) {
        shownTime = widget<QLabel>(QStringLiteral("lblTime"), editor)->text();
        type(widget(QStringLiteral("rvText"), editor), stampComment);
        click(widget(QStringLiteral("btnSave"), editor));
    });
    click(widget(QStringLiteral("btnStartTime")));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    QCOMPARE(shownTime, QStringLiteral("25 min."));

    // Stored: a finished stamp of demo with the 25 minutes and the comment.
    QCOMPARE(scalar(running, project).toInt(), 0);
    QVariantMap stamp = project;
    stamp.insert(QStringLiteral("B"), base);
    QCOMPARE(scalar("SELECT TIMESTAMPDIFF(MINUTE, BEGINN, ENDE) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND BEGINN=:B", stamp)
                 .toInt(),
             25);
    QCOMPARE(scalar("SELECT KOMMENTAR_PLAINTEXT FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND BEGINN=:B", stamp)
                 .toString()
                 .trimmed(),
             stampComment);
    QCOMPARE(scalar("SELECT MA_ID FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND BEGINN=:B", stamp).toInt(), 1);

    // Shown: its row in the time list with its minutes.
    auto* times = widget<QTableView>(QStringLiteral("grdTime"));
    QVERIFY(times);
    const QString startText = base.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    int row = -1;
    QTRY_VERIFY((row = rowWith(times, QStringLiteral("Startzeit"), startText)) >= 0);
    QCOMPARE(cell(times, row, QStringLiteral("Kommentar")), stampComment);
    QCOMPARE(cell(times, row, QStringLiteral("Gesamt")), QStringLiteral("25"));
}

// A new task through the task editor: subject typed, due date set with the
// keys the picker offers ("T" today, "+" a day on), saved.
void TstE2E::newTaskWithADueDate()
{
    openProject(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    whenModal(QStringLiteral("frmTodo"), [&](QWidget* editor) {
        type(widget(QStringLiteral("edDescription"), editor), QStringLiteral("Glossar anlegen"));
        QWidget* due = widget(QStringLiteral("dtTodoDue"), editor);
        pressKey(due, Qt::Key_T);
        for (int i = 0; i < 3; ++i)
            pressKey(due, Qt::Key_Plus);
        click(widget(QStringLiteral("btnSave"), editor));
    });
    click(widget(QStringLiteral("btnAddTodo")));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();

    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE BETREFF='Glossar anlegen'").toInt(), 1);
    QCOMPARE(scalar("SELECT DATE(FAELLIG) FROM ZEITEN_AUFGABEN WHERE BETREFF='Glossar anlegen'").toDate(),
             TJEXClock::today().addDays(3));
    QCOMPARE(scalar("SELECT P.PROJEKTNUMMER FROM ZEITEN_AUFGABEN A JOIN ZEITEN_PROJEKT P ON P.ZP_ID=A.ZP_ID "
                    "WHERE A.BETREFF='Glossar anlegen'")
                 .toString(),
             QStringLiteral("000003"));

    auto* todos = widget<QTableView>(QStringLiteral("grdTodo"));
    QVERIFY(todos);
    int row = -1;
    QTRY_VERIFY((row = rowWith(todos, QStringLiteral("Betreff"), QStringLiteral("Glossar anlegen"))) >= 0);
    QVERIFY(cell(todos, row, QStringLiteral("Fällig"))
                .startsWith(TJEXClock::today().addDays(3).toString(QStringLiteral("dd.MM.yyyy"))));
}

void TstE2E::calendarDragMovesThePlannedDates_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("movedBy");
    QTest::newRow("active") << 0 << 2;
    // Read-only on the archive page, so in the calendar too.
    QTest::newRow("Abrechnen") << 2 << 0;
    QTest::newRow("Abgeschlossen") << 3 << 0;
}

// A project's bar dragged by two days in the month view: its planned dates
// in the database move by two days, unless the project is in the archive.
void TstE2E::calendarDragMovesThePlannedDates()
{
    QFETCH(int, status);
    QFETCH(int, movedBy);
    const QVariant statusBefore = scalar("SELECT STATUS FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000003'");
    const auto restore = qScopeGuard([&] {
        exec("UPDATE ZEITEN_PROJEKT SET STATUS=:S WHERE PROJEKTNUMMER='000003'", {{"S", statusBefore}});
    });
    exec("UPDATE ZEITEN_PROJEKT SET STATUS=:S WHERE PROJEKTNUMMER='000003'", {{"S", status}});
    // A one-day bar of its own in the shown month (one piece, whatever the week rows).
    const QDate middle(TJEXClock::today().year(), TJEXClock::today().month(), 12);
    exec("UPDATE ZEITEN_PROJEKT SET PLAN_START=:S, PLAN_ENDE=:E WHERE PROJEKTNUMMER='000003'",
         {{"S", TJEXWallClock::fromFields(middle, QTime(8, 0))},
          {"E", TJEXWallClock::fromFields(middle, QTime(17, 0))}});
    const int projectId = scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000003'").toInt();
    // The calendar is offered where the program's settings switch it on; the
    // list reads the dates when the window opens: start again.
    ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), true);
    endProgram();
    startProgram();
    E2E_CHECK();

    click(widget(QStringLiteral("btnCalendar")));
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("pCalendar"));
    auto* planner = widget<TJEXPlanner>(QStringLiteral("Planner"));
    QVERIFY(planner);
    QTRY_COMPARE(planner->itemRects(projectId).size(), 1);
    const QPoint from = planner->itemRects(projectId).first().center();
    const QPoint to = from + planner->dayRect(middle.addDays(2)).topLeft() - planner->dayRect(middle).topLeft();
    QTest::mousePress(planner, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(planner, (from + to) / 2);
    QTest::mouseMove(planner, to);
    QTest::mouseRelease(planner, Qt::LeftButton, Qt::NoModifier, to);

    const QPoint shown =
        from + planner->dayRect(middle.addDays(movedBy)).topLeft() - planner->dayRect(middle).topLeft();
    QTRY_COMPARE(planner->itemRects(projectId).first().center().x(), shown.x());
    QCOMPARE(wallClock(scalar("SELECT PLAN_START FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", {{"P", projectId}})),
             TJEXWallClock::fromFields(middle.addDays(movedBy), QTime(8, 0)));
    QCOMPARE(wallClock(scalar("SELECT PLAN_ENDE FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", {{"P", projectId}})),
             TJEXWallClock::fromFields(middle.addDays(movedBy), QTime(17, 0)));
    QCOMPARE(m_script.count(), 0);
}

// "Liste drucken" → "Projektliste" → print dialog → "PDF" → folder → "Speichern": the file is there.
void TstE2E::projectListPrintedToPdf()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    whenModal(QStringLiteral("frmPrint"), [&](QWidget* dialog) {
        // The entries of the output bar.
        QWidget* bar = widget(QStringLiteral("NavBar"), dialog);
        auto* outputs = bar ? bar->findChild<QListWidget*>() : nullptr;
        QVERIFY(outputs);
        const QList<QListWidgetItem*> pdf = outputs->findItems(QStringLiteral("PDF"), Qt::MatchExactly);
        QCOMPARE(pdf.size(), 1);
        QTest::mouseClick(outputs->viewport(), Qt::LeftButton, Qt::NoModifier,
                          outputs->visualItemRect(pdf.first()).center());
        type(widget(QStringLiteral("PDFPath"), dialog), folder.path());
        click(widget(QStringLiteral("btnPDF"), dialog));
        click(widget(QStringLiteral("btnClose"), dialog));
    });
    // The tool button's drop-down menu: "Projektliste".
    auto* button = widget(QStringLiteral("btnPrintList"));
    QVERIFY(button);
    QTRY_VERIFY(button->isEnabled());
    QTimer* menuPoll = new QTimer(this);
    menuPoll->setInterval(5);
    connect(menuPoll, &QTimer::timeout, this, [menuPoll] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuPoll->stop();
        menuPoll->deleteLater();
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Projektliste"))
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    });
    menuPoll->start();
    click(button);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();

    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile pdf(QDir(folder.path()).filePath(files.first()));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 1000);
}

// "Teamviewer" on the time list → "Auslesen" from the service → a connection
// → "Übernehmen" → stamp editor with its times → "Speichern": a stamp of the project.
void TstE2E::remoteSupportSessionBecomesAStamp()
{
    LocalHttpServer service;
    service.respond(200, "OK", R"({"token_valid":true})");  // ping
    service.respondRecorded(200, "OK", QStringLiteral("connections.json"));
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::BaseAddressKey),
                              QStringLiteral("http://127.0.0.1:%1/").arg(service.port()));
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::TimeoutKey), 5);
    // The week of the recorded sessions.
    endProgram();
    TJEXClock::setNow(TJEXWallClock::fromFields(QDate(2024, 5, 8), QTime(14, 0)));
    startProgram();
    E2E_CHECK();
    openProject(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    const int projectId = scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000003'").toInt();

    int listed = 0;
    whenModal(QStringLiteral("frmTeamviewer"), [&](QWidget* form) {
        click(widget(QStringLiteral("btnReadTV"), form));
        auto* sessions = widget<QTableWidget>(QStringLiteral("grdTeamviewer"), form);
        QVERIFY(sessions);
        // The billed session is left out.
        QTRY_COMPARE(sessions->rowCount(), 2);
        listed = sessions->rowCount();
        // The session on "EMPFANG": 07.05.2024 10:00 to 11:30 (Berlin).
        const QList<QTableWidgetItem*> device = sessions->findItems(QStringLiteral("EMPFANG"), Qt::MatchExactly);
        QCOMPARE(device.size(), 1);
        QTest::mouseClick(sessions->viewport(), Qt::LeftButton, Qt::NoModifier,
                          sessions->visualItemRect(device.first()).center());
        click(widget(QStringLiteral("btnApply"), form));
    });
    whenModal(QStringLiteral("frmTime"), [&](QWidget* editor) {
        click(widget(QStringLiteral("btnSave"), editor));
    });
    click(widget(QStringLiteral("btnAddTeamviewer")));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    QCOMPARE(listed, 2);

    const QVariantMap at{{"P", projectId},
                         {"B", TJEXWallClock::fromFields(QDate(2024, 5, 7), QTime(10, 0))},
                         {"E", TJEXWallClock::fromFields(QDate(2024, 5, 7), QTime(11, 30))}};
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND BEGINN=:B AND ENDE=:E AND MA_ID=1", at)
                 .toInt(),
             1);
    auto* times = widget<QTableView>(QStringLiteral("grdTime"));
    QVERIFY(times);
    QTRY_VERIFY(rowWith(times, QStringLiteral("Startzeit"), QStringLiteral("07.05.2024 10:00")) >= 0);
    QCOMPARE(cell(times, rowWith(times, QStringLiteral("Startzeit"), QStringLiteral("07.05.2024 10:00")),
                  QStringLiteral("Gesamt")),
             QStringLiteral("90"));
}

// At the window's 1280×800 the project page (and the archive page of a
// closed project) shows at least three whole rows of its time list and of its
// task list.
void TstE2E::projectPageShowsRowsOfBothLists_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("timeList");
    QTest::addColumn<QString>("taskList");
    // Project 1 has four stamps and three tasks.
    QTest::newRow("project page") << QStringLiteral("Serverumstellung Müller") << QStringLiteral("pProjectDetails")
                                  << QStringLiteral("grdTime") << QStringLiteral("grdTodo");
    // The closed project 4 gets a third stamp and three tasks below.
    QTest::newRow("archive page") << QStringLiteral("Wartung erstes Quartal") << QStringLiteral("pArchive")
                                  << QStringLiteral("grdTimeArchiv") << QStringLiteral("grdTodoArchiv");
}

void TstE2E::projectPageShowsRowsOfBothLists()
{
    QFETCH(QString, project);
    QFETCH(QString, page);
    QFETCH(QString, timeList);
    QFETCH(QString, taskList);
    giveTheClosedProjectRowsToShow();
    openProject(project);
    E2E_CHECK();
    QCOMPARE(currentPage()->objectName(), page);
    auto* times = widget<QTableView>(timeList);
    auto* todos = widget<QTableView>(taskList);
    QVERIFY(times && todos);
    QTRY_VERIFY(times->model()->rowCount() >= 3);
    QTRY_VERIFY(todos->model()->rowCount() >= 3);
    QVERIFY2(fullyVisibleRows(times) >= 3, qPrintable(QStringLiteral("time list: %1 whole rows in %2 px")
                                                          .arg(fullyVisibleRows(times))
                                                          .arg(times->viewport()->height())));
    QVERIFY2(fullyVisibleRows(todos) >= 3, qPrintable(QStringLiteral("task list: %1 whole rows in %2 px")
                                                          .arg(fullyVisibleRows(todos))
                                                          .arg(todos->viewport()->height())));
}

// "Aufgaben" on the list page and "Aufgaben an/aus" on the project and
// archive pages show and hide the task pane with each click.
void TstE2E::taskPaneSwitches()
{
    auto* listPane = widget(QStringLiteral("pProjectList"))->findChild<QWidget*>(QStringLiteral("grpListTodo"));
    QVERIFY(listPane);
    QVERIFY(!listPane->isVisible());
    click(widget(QStringLiteral("btnListTodoOnOff")));
    QTRY_VERIFY(listPane->isVisible());
    // The tasks of the current project are read when the pane first shows
    // (the first project of the demo data has open tasks).
    auto* listTasks = listPane->findChild<QTableView*>();
    QVERIFY(listTasks);
    QTRY_VERIFY(listTasks->model()->rowCount() > 0);
    click(widget(QStringLiteral("btnListTodoOnOff")));
    QTRY_VERIFY(!listPane->isVisible());

    openProject(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    QWidget* projectPane = widget(QStringLiteral("grpTodo"));
    QVERIFY(projectPane);
    click(widget(QStringLiteral("btnProjectTodoOnOff")));
    QTRY_VERIFY(!projectPane->isVisible());
    click(widget(QStringLiteral("btnProjectTodoOnOff")));
    QTRY_VERIFY(projectPane->isVisible());

    // A closed project opens on the archive page; its switch hides that page's pane.
    click(widget(QStringLiteral("btnToList")));
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("pProjectList"));
    openProject(QStringLiteral("Wartung erstes Quartal"));
    E2E_CHECK();
    QCOMPARE(currentPage()->objectName(), QStringLiteral("pArchive"));
    QWidget* archivePane = widget(QStringLiteral("grpArchivTodo"));
    QVERIFY(archivePane);
    click(widget(QStringLiteral("btnProjectArchivTodoOnOff")));
    QTRY_VERIFY(!archivePane->isVisible());

    // Stored at close: the list pane off, the project panes as last switched (off).
    endProgram();
    const auto stored = [this](const char* name) {
        return scalar("SELECT VAL_INT FROM REGISTRY WHERE MAINKEY='USERSETTINGS\\\\demo\\\\ZEITEN_STEMPEL' AND NAME=:N",
                      {{"N", QString::fromLatin1(name)}})
            .toInt();
    };
    QCOMPARE(stored("LIST_TODO"), 0);
    QCOMPARE(stored("PROJECT_TODO"), 0);
    // The next tests start with the panes as a new user has them.
    exec("DELETE FROM REGISTRY WHERE MAINKEY='USERSETTINGS\\\\demo\\\\ZEITEN_STEMPEL' AND NAME NOT LIKE 'TV%'");
    startProgram();
}

// A changed project name, then "Datei" → "Beenden": the window closes as the
// closing steps say (lock released, open counter lowered).
void TstE2E::quitWithAnUnsavedProjectName()
{
    openProject(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    const QVariantMap project{{"N", QStringLiteral("000003")}};
    QCOMPARE(scalar("SELECT ZAEHLER FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER=:N", project).toInt(), 1);
    type(widget(QStringLiteral("edDescription")), QStringLiteral("Interne Dokumentation 2027"));

    // The window asks before the edit is lost; "Ja" saves it through the normal save.
    m_script.answer(int(TGUXButtonId::Yes));
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("Beenden"));
    E2E_CHECK();
    QTRY_VERIFY(!mainWindow()->isVisible());

    QCOMPARE(m_script.contents(), QStringList{QStringLiteral("Sollen die Änderungen gespeichert werden?")});
    QCOMPARE(scalar("SELECT NAME FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER=:N", project).toString(),
             QStringLiteral("Interne Dokumentation 2027"));
    QCOMPARE(scalar("SELECT ZAEHLER FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER=:N", project).toInt(), 0);
}

// "Datei" → "benutzerdefinierte Einstellungen" → "Teamviewer Integration"
// switched → "Speichern": the time list's "Teamviewer" button follows at once,
// off and on again.
void TstE2E::userSettingsSwitchTheRemoteSupportButton()
{
    openProject(QStringLiteral("Serverumstellung Müller"));
    E2E_CHECK();
    QWidget* button = widget(QStringLiteral("btnAddTeamviewer"));
    QVERIFY(button);
    QTRY_VERIFY(button->isEnabled());  // the demo user has the integration switched on
    for (const bool use : {false, true}) {
        whenModal(QStringLiteral("frmUserSettings"), [&](QWidget* form) {
            QWidget* integration = widget(QStringLiteral("gbTV"), form);
            focus(integration);
            pressKey(integration, Qt::Key_Space);
            click(widget(QStringLiteral("btnSave"), form));
        });
        chooseMenu(QStringLiteral("Datei"), QStringLiteral("benutzerdefinierte Einstellungen"));
        QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
        QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
        E2E_CHECK();
        QCOMPARE(button->isEnabled(), use);
    }
    QCOMPARE(m_script.count(), 0);
}

// The time list's task view chosen on a project with tasks is there again
// after the next sign-in, though the list page that opens shows no tasks.
void TstE2E::storedTaskTimeViewSurvivesTheSignIn()
{
    const auto restore = qScopeGuard([&] { exec("DELETE FROM REGISTRY WHERE NAME='SHOW_TIMES'"); });
    openProject(QStringLiteral("Serverumstellung Müller"));
    E2E_CHECK();
    chooseFromButtonMenu(widget(QStringLiteral("btnShowView")), QStringLiteral("Aufgaben Zeitstempel"));
    E2E_CHECK();
    auto* label = widget<QLabel>(QStringLiteral("lblTimeView"));
    QVERIFY(label);
    QTRY_COMPARE(label->text(), QStringLiteral("Ansicht: Aufgabenzeiten"));

    endProgram();
    startProgram();
    E2E_CHECK();
    QCOMPARE(currentPage()->objectName(), QStringLiteral("pProjectList"));
    openProject(QStringLiteral("Serverumstellung Müller"));
    E2E_CHECK();
    label = widget<QLabel>(QStringLiteral("lblTimeView"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Ansicht: Aufgabenzeiten"));
    QCOMPARE(scalar("SELECT VAL_INT FROM REGISTRY WHERE NAME='SHOW_TIMES'").toInt(), 3);
    QCOMPARE(m_script.count(), 0);
}

// The default font of new texts: the user's stored one from the sign-in on,
// and what "benutzerdefinierte Einstellungen" holds from its "Speichern" on
// (here stored meanwhile at another workstation, which the form shows); a
// stamp added afterwards ("Nachtragen") starts its comment in it.
void TstE2E::richTextDefaultOfNewStampComments()
{
    const auto restore = qScopeGuard([&] { exec("DELETE FROM REGISTRY WHERE NAME LIKE 'RICHTEXT%'"); });
    exec("DELETE FROM REGISTRY WHERE NAME LIKE 'RICHTEXT%'");
    exec("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_INT, VAL_TYP) VALUES "
         "('USERSETTINGS\\\\demo\\\\ZEITEN_STEMPEL', 'RICHTEXTFONT', 'Courier New', NULL, 1), "
         "('USERSETTINGS\\\\demo\\\\ZEITEN_STEMPEL', 'RICHTEXTSIZE', NULL, 14, 3)");
    endProgram();
    startProgram();
    E2E_CHECK();
    openProject(QStringLiteral("Serverumstellung Müller"));
    E2E_CHECK();
    // The comment of a new stamp: family and size it starts in; the editor is left unchanged by Escape.
    const auto newComment = [&] {
        QTextCharFormat format;
        whenModal(QStringLiteral("frmTime"), [&](QWidget* editor) {
            format = widget<QTextEdit>(QStringLiteral("rvText"), editor)->currentCharFormat();
            pressKey(editor, Qt::Key_Escape);
        });
        click(widget(QStringLiteral("btnAddTime")));
        [&] {
            QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
            QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
        }();
        return QStringLiteral("%1 %2").arg(format.fontFamilies().toStringList().value(0)).arg(format.fontPointSize());
    };
    QCOMPARE(newComment(), QStringLiteral("Courier New 14"));
    E2E_CHECK();

    exec("UPDATE REGISTRY SET VAL_INT=20 WHERE NAME='RICHTEXTSIZE'");
    whenModal(QStringLiteral("frmUserSettings"), [&](QWidget* form) { click(widget(QStringLiteral("btnSave"), form)); });
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("benutzerdefinierte Einstellungen"));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    QCOMPARE(newComment(), QStringLiteral("Courier New 20"));
    E2E_CHECK();
    QCOMPARE(scalar("SELECT VAL_INT FROM REGISTRY WHERE NAME='RICHTEXTSIZE'").toInt(), 20);
    QCOMPARE(m_script.count(), 0);
}

QTEST_MAIN(TstE2E)
#include "tst_e2e.moc"
