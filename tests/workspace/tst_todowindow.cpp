/*
 * Drives the real signed-in main window of a demo client. init empties the stamp, task and project
 * tables, inserts two projects with four tasks through m_other, opens the data module and fixes
 * the clock at 10 June 10:00. Each test shows the window, opens a project page and acts through
 * clicks, menu actions and keys. It then checks the window's datasets, labels and status bar, and
 * reads the database through m_other. Modal dialogs are handled by whenShown, which must be armed
 * before the click that opens them, because that click blocks until the dialog closes.
 */
#include "SignedInWindow.h"
#include "WindowDriver.h"
#include "DemoClientTest.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXDBDateTimePicker.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "print/IJEXPrintDialog.h"
#include "workspace/TJEXPaneSplitter.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/times/TTimeList.h"
#include "workspace/todos/TTodoList.h"
#include "workspace/todos/TfrmTodo.h"
#include "workspace/todos/TfrmTodoDueDate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

// The task page of the signed-in main window: the task grid with its
// pictures and hints, the view menu, adding, editing and deleting through the
// task editor, and the due-task list jumping to a project.
class TstTodoWindow : public DemoClientTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void taskGridShowsPicturesAndHints();
    void viewMenuChangesListAndLabel();
    void addEditAndDeleteATask();
    void dueTasksJumpToTheirProject();
    void dueTaskOfAHiddenProjectIsExplained();
    void printButtonOpensTheTaskListOnce();
    void descriptionHeightFollowsItsSplitter();
    void deletingTakesTheStampsAndTheSum_data();
    void deletingTakesTheStampsAndTheSum();
    void timeListFollowsTheCurrentTask();
    void noProjectNoTaskActions();
    void clickOnATaskShowsItsStamps_data();
    void clickOnATaskShowsItsStamps();

private:
    void addStamp(int project, int todo, const QString& from, const QString& to);
    int todoId(const QString& subject);
    int newProject(const QString& name);
    void addTodo(int project, const QString& subject, int status, int priority, const QString& due);
    // Runs `work` on the modal dialog of that class as soon as it shows.
    template <class Dialog>
    void whenShown(std::function<void(Dialog&)> work);
    int rowOf(TDBJEXGrid* grid, const QString& subject);
    // Clicks the task's row in the task grid of the project page.
    static bool clickTask(QWidget* window, const QString& subject);
    // In the due-task list: a double click on the task's row.
    static void doubleClickDueTask(TfrmTodoDueDate& due, const QString& subject);
    QStringList subjects(TJEXDataSet& q);
    QVariant todoValue(const QString& subject, const QString& column);

    // One polling timer serves every modal job; whenShown replaces its slot, so only one job is
    // pending at a time.
    QTimer m_modalWatch;
    // Both ids are set anew by init for each test, since the tables are emptied and refilled.
    int m_project = 0;
    int m_otherProject = 0;
};

void TstTodoWindow::initTestCase()
{
    QVERIFY(setUpDemoClient(QStringLiteral("todowindow")));
    // Once started, the watcher polls every 20 ms.
    m_modalWatch.setInterval(20);
}

void TstTodoWindow::init()
{
    // Emptied before each test, so every test starts from the same two projects and four tasks
    // with no stamps.
    emptyTables({"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_PROJEKT"});
    m_project = newProject(QStringLiteral("Aufgabenprojekt"));
    // offen is due yesterday, in Arbeit on 12 June inside this week, fertig is finished and due 8
    // June, and the neighbour's task is due today at 08:00, two hours before the clock.
    addTodo(m_project, QStringLiteral("offen"), 0, 2, QStringLiteral("2026-06-09 12:00"));
    addTodo(m_project, QStringLiteral("in Arbeit"), 20, 1, QStringLiteral("2026-06-12 12:00"));
    addTodo(m_project, QStringLiteral("fertig"), 60, 0, QStringLiteral("2026-06-08 12:00"));
    m_otherProject = newProject(QStringLiteral("Nachbarprojekt"));
    addTodo(m_otherProject, QStringLiteral("beim Nachbarn"), 0, 1, QStringLiteral("2026-06-10 08:00"));
    // The data module opens after the rows exist, and the clock is fixed afterwards.
    QVERIFY(openDataModule());
    TJEXClock::setNow(QDateTime(QDate(2026, 6, 10), QTime(10, 0), Qt::UTC));
}

void TstTodoWindow::cleanup()
{
    // Stopping and disconnecting drops a job that a failed test left waiting, so it cannot act on
    // the next test's dialogs.
    m_modalWatch.stop();
    m_modalWatch.disconnect();
    closeDataModule();
    TJEXClock::reset();
}

int TstTodoWindow::newProject(const QString& name)
{
    // The name is bound to :N twice; STATUS 0 is written explicitly, and the new id is read back
    // as the largest ZP_ID.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, STATUS) VALUES (1, :N, :N, 0)"),
                      {{QStringLiteral("N"), name}});
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
}

void TstTodoWindow::addTodo(int project, const QString& subject, int status, int priority, const QString& due)
{
    // Every task gets the same creation time and creator, so checks on a new task can tell values
    // the editor filled in.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, BETREFF, STATUS, PRIORITAET, FAELLIG, "
                                     "ERSTELLT, ERSTELLT_VON) VALUES (:P, 1, :B, :S, :R, :F, '2026-06-01 08:00', 'Dora Demo')"),
                      {{QStringLiteral("P"), project},
                       {QStringLiteral("B"), subject},
                       {QStringLiteral("S"), status},
                       {QStringLiteral("R"), priority},
                       {QStringLiteral("F"), due}});
}

void TstTodoWindow::addStamp(int project, int todo, const QString& from, const QString& to)
{
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, ABGERECHNET, ERSTELLT) "
                                     "VALUES (:P, :A, 1, :T, :B, :E, 0, '2026-06-01 08:00')"),
                      {{QStringLiteral("P"), project},
                       {QStringLiteral("A"), todo},
                       {QStringLiteral("T"), todo > 0 ? QStringLiteral("A") : QStringLiteral("P")},
                       {QStringLiteral("B"), from},
                       {QStringLiteral("E"), to}});
}

int TstTodoWindow::todoId(const QString& subject)
{
    // Subjects are distinct in these tests, so a subject identifies one task.
    return todoValue(subject, QStringLiteral("ZA_ID")).toInt();
}

template <class Dialog>
void TstTodoWindow::whenShown(std::function<void(Dialog&)> work)
{
    // Drops the slot of any earlier job, so a stale job cannot take this dialog.
    m_modalWatch.disconnect();
    connect(&m_modalWatch, &QTimer::timeout, this, [this, work] {
        // The active modal widget may be another class's dialog or not yet visible; the timer then
        // keeps polling until the wanted one shows.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the work runs, since the work may close the dialog; isActive() turning
        // false tells the test that the job ran.
        m_modalWatch.stop();
        work(*dialog);
    });
    m_modalWatch.start();
}

int TstTodoWindow::rowOf(TDBJEXGrid* grid, const QString& subject)
{
    // Grid rows count from 1, and 0 means not found, which callers check with row > 0.
    for (int row = 1; row <= grid->RecordCount(); ++row)
        if (grid->GetValue(QStringLiteral("BETREFF"), row, "") == subject)
            return row;
    return 0;
}

bool TstTodoWindow::clickTask(QWidget* window, const QString& subject)
{
    return win::clickRowOf(window, "grdTodo", "BETREFF", subject);
}

void TstTodoWindow::doubleClickDueTask(TfrmTodoDueDate& due, const QString& subject)
{
    TDBJEXGrid* grid = due.grdTodoDueDate;
    int row = 0;
    // GetValue counts grid rows from 1 while the model index counts from 0, hence row + 1.
    while (row < grid->RecordCount() && grid->GetValue(QStringLiteral("BETREFF"), row + 1, "") != subject)
        ++row;
    const QModelIndex cell = grid->model()->index(row, grid->ColumnOfField(QStringLiteral("BETREFF")));
    const QPoint at = grid->visualRect(cell).center();
    // The single click selects the row before the double click opens it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

QStringList TstTodoWindow::subjects(TJEXDataSet& q)
{
    QStringList result;
    const int column = q.fieldIndex(QStringLiteral("BETREFF"));
    // Reads every row by index, giving the subjects in the dataset's order.
    for (int row = 0; row < q.rowCount(); ++row)
        result << q.value(row, column).toString();
    return result;
}

QVariant TstTodoWindow::todoValue(const QString& subject, const QString& column)
{
    // The column name is pasted into the SQL so callers may pass an expression such as
    // DATE(FAELLIG); only the subject is bound.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT %1 FROM ZEITEN_AUFGABEN WHERE BETREFF=:B").arg(column),
                            {{QStringLiteral("B"), subject}});
}

void TstTodoWindow::taskGridShowsPicturesAndHints()
{
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    QVERIFY(win::openProject(window.get(), m_project));
    QCOMPARE(win::currentPage(window.get()), QStringLiteral("pProjectDetails"));
    TDBJEXGrid* grid = window->findChild<TDBJEXGrid*>(QStringLiteral("grdTodo"));
    QCOMPARE(subjects(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo()), (QStringList{"offen", "in Arbeit", "fertig"}));
    // A freshly opened project shows all tasks under the default view label.
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTodoView"))->text(), QStringLiteral("Ansicht: Alle Aufgaben"));

    // Column indexes are looked up by field name, so the checks hold whatever order the grid's
    // columns have.
    const int status = grid->ColumnOfField(QStringLiteral("CALC_STATUS"));
    const int priority = grid->ColumnOfField(QStringLiteral("PRIORITAET"));
    const int subject = grid->ColumnOfField(QStringLiteral("BETREFF"));
    const struct {
        const char* subject;
        int calcStatus, priority;
        const char* hint;
    } rows[] = {{"offen", 0, 2, "Aufgabe nicht begonnen"},
                {"in Arbeit", 2, 1, "Aufgabe în Bearbeitung"},
                {"fertig", 6, 0, "Aufgabe erledigt"}};
    for (const auto& r : rows) {
        const int row = rowOf(grid, QString::fromUtf8(r.subject));
        QVERIFY(row > 0);
        // Each row's status picture must equal the status image list entry at the computed status,
        // and its priority picture the priority list entry at PRIORITAET.
        QCOMPARE(grid->CellPicture(row, status).toImage(), window->findChild<TTodoList*>(QStringLiteral("TodoList"))->statusImages()->pixmap(r.calcStatus).toImage());
        QCOMPARE(grid->CellPicture(row, priority).toImage(), window->findChild<TTodoList*>(QStringLiteral("TodoList"))->priorityImages()->pixmap(r.priority).toImage());
        QCOMPARE(grid->CellHint(row, subject), QString::fromUtf8(r.hint));
    }
    // The page uses the shared priority image list itself, compared by pointer.
    QCOMPARE(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->priorityImages(), TJEXProjectImages::PriorityImages());
    // Loading the page showed no message.
    QCOMPARE(m_script.count(), 0);
    window->close();
}

void TstTodoWindow::viewMenuChangesListAndLabel()
{
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    QVERIFY(win::openProject(window.get(), m_project));
    const auto item = [&window](const char* name) {
        return window->findChild<QMenu*>(QStringLiteral("pmTodoView"))->findChild<QAction*>(QString::fromLatin1(name));
    };
    // View menu actions are triggered directly, without opening the popup.
    item("miFinishTodo")->trigger();
    QCOMPARE(subjects(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo()), QStringList{"fertig"});
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTodoView"))->text(), QStringLiteral("Ansicht: Erledigt"));
    // The archive page's label follows the same view.
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTodoViewArchiv"))->text(), QStringLiteral("Ansicht: Erledigt"));
    QVERIFY(item("miFinishTodo")->isChecked());
    // The label names the view as its menu item does.
    for (const char* name : {"miFinishTodo", "miResponeTodo"}) {
        item(name)->trigger();
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTodoView"))->text(),
                 QStringLiteral("Ansicht: ") + item(name)->text());
    }

    // Due now by the clock's day; in progress is left out by the default settings.
    item("miDueTodo")->trigger();
    QCOMPARE(subjects(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo()), QStringList{"offen"});
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTodoView"))->text(), QStringLiteral("Ansicht: fällige Aufgaben"));
    item("miDueWeekTodo")->trigger();
    // The week view also lists offen alone, though in Arbeit and fertig are due within this week
    // too.
    QCOMPARE(subjects(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo()), QStringList{"offen"});

    item("miAllTodo")->trigger();
    // The hide-finished switch is added on top of the all view, and the label gains ", ohne
    // Erledigte".
    QVERIFY(win::choose(window.get(), "miNoFinishTodo"));
    QCOMPARE(subjects(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo()), (QStringList{"offen", "in Arbeit"}));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTodoView"))->text(), QStringLiteral("Ansicht: Alle Aufgaben, ohne Erledigte"));
    // Both switches are kept for the user.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT VAL_INT FROM REGISTRY WHERE "
                                                      "MAINKEY='USERSETTINGS\\\\demo\\\\ZEITEN_PROJEKT' AND NAME='SHOW_TODO'"))
                 .toInt(),
             1);
    QCOMPARE(m_script.count(), 0);
    window->close();
}

void TstTodoWindow::addEditAndDeleteATask()
{
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    QVERIFY(win::openProject(window.get(), m_project));
    QVERIFY(window->findChild<TGUXToolbutton*>(QStringLiteral("btnAddTodo"))->isEnabled());

    // A new task with a due date three days ahead, saved.
    whenShown<TfrmTodo>([](TfrmTodo& editor) {
        QTest::keyClicks(editor.edDescription, QStringLiteral("Server neu starten"));
        // T puts today, 10 June, into the picker and each plus adds a day, giving 13 June as
        // checked below.
        QTest::keyClick(editor.dtTodoDue, Qt::Key_T);
        for (int day = 0; day < 3; ++day)
            QTest::keyClick(editor.dtTodoDue, Qt::Key_Plus);
        QTest::mouseClick(editor.btnSave, Qt::LeftButton);
    });
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnAddTodo")), Qt::LeftButton);
    // The watcher has stopped, so the editor was found and the job ran.
    QVERIFY(!m_modalWatch.isActive());
    QVERIFY(subjects(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo()).contains(QStringLiteral("Server neu starten")));
    QCOMPARE(todoValue(QStringLiteral("Server neu starten"), QStringLiteral("DATE(FAELLIG)")).toDate(), QDate(2026, 6, 13));
    // Creator and project were never typed; the editor filled them in.
    QCOMPARE(todoValue(QStringLiteral("Server neu starten"), QStringLiteral("ERSTELLT_VON")).toString(),
             QStringLiteral("Dora Demo"));
    QCOMPARE(todoValue(QStringLiteral("Server neu starten"), QStringLiteral("ZP_ID")).toInt(), m_project);

    // Edited: the priority combo with its pictures, saved with Ctrl+S.
    TDBJEXGrid* grid = window->findChild<TDBJEXGrid*>(QStringLiteral("grdTodo"));
    const int row = rowOf(grid, QStringLiteral("Server neu starten"));
    QVERIFY(row > 0);
    // The task is made current so the edit button opens the editor on it.
    QVERIFY(clickTask(window.get(), QStringLiteral("Server neu starten")));
    whenShown<TfrmTodo>([](TfrmTodo& editor) {
        // Entry 2 of the priority combo shows the same picture as entry 2 of the shared priority
        // images.
        QCOMPARE(editor.cbPriority->itemIcon(2).pixmap(16).toImage(),
                 TJEXProjectImages::PriorityImages()->icon(2).pixmap(16).toImage());
        QVERIFY(win::chooseEntry(editor.cbPriority, 2));
        // Ctrl+S saves and closes the editor like the save button.
        QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
    });
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnEditTodo")), Qt::LeftButton);
    QVERIFY(!m_modalWatch.isActive());
    QCOMPARE(todoValue(QStringLiteral("Server neu starten"), QStringLiteral("PRIORITAET")).toInt(), 2);
    // The row is looked up again after saving, since the list was reread.
    const int edited = rowOf(grid, QStringLiteral("Server neu starten"));
    QCOMPARE(grid->CellPicture(edited, grid->ColumnOfField(QStringLiteral("PRIORITAET"))).toImage(),
             window->findChild<TTodoList*>(QStringLiteral("TodoList"))->priorityImages()->pixmap(2).toImage());

    // Deleted after the question: marked, gone from the list.
    QVERIFY(clickTask(window.get(), QStringLiteral("Server neu starten")));
    // The Yes answer is queued before the click that asks the question.
    m_script.answer(TGUXButtonId::Yes);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnDelTodo")), Qt::LeftButton);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Soll diese Aufgabe wirklich gelöscht werden?"));
    // Here the delete marks the task with DEL_FLAG 1 instead of removing the row.
    QCOMPARE(todoValue(QStringLiteral("Server neu starten"), QStringLiteral("DEL_FLAG")).toInt(), 1);
    QVERIFY(!subjects(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo()).contains(QStringLiteral("Server neu starten")));
    window->close();
}

void TstTodoWindow::dueTasksJumpToTheirProject()
{
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    // The window starts on the project list, whose tool panel holds the due-task button.
    QCOMPARE(win::currentPage(window.get()), QStringLiteral("pProjectList"));
    QVERIFY(window->findChild<TGUXToolbutton*>(QStringLiteral("btnTodoDue"))->isVisibleTo(window->findChild<QWidget*>(QStringLiteral("pnlListTools"))));
    QStringList listed;
    whenShown<TfrmTodoDueDate>([&listed](TfrmTodoDueDate& due) {
        // The due list's rows are read as project/subject when the dialog appears, before the
        // double click changes anything.
        listed = [&due] {
            QStringList s;
            TJEXDataSet& q = due.Controller().qryTodo();
            for (int row = 0; row < q.rowCount(); ++row)
                s << q.value(row, q.fieldIndex(QStringLiteral("NAME"))).toString() + QLatin1Char('/')
                         + q.value(row, q.fieldIndex(QStringLiteral("BETREFF"))).toString();
            return s;
        }();
        doubleClickDueTask(due, QStringLiteral("beim Nachbarn"));
    });
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnTodoDue")), Qt::LeftButton);
    QVERIFY(!m_modalWatch.isActive());
    // Only offen and the neighbour's task are listed; in Arbeit, due 12 June, and the finished
    // fertig are not.
    QCOMPARE(listed, (QStringList{"Aufgabenprojekt/offen", "Nachbarprojekt/beim Nachbarn"}));
    // The double click switches to the neighbour project, shows its detail page and closes the due
    // list.
    QCOMPARE(window->CurrentProjectId(), m_otherProject);
    QCOMPARE(win::currentPage(window.get()), QStringLiteral("pProjectDetails"));
    QCOMPARE(subjects(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo()), QStringList{"beim Nachbarn"});
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// A task whose project the search hides: the user is told, the list stays
// open and the window stays where it was.
void TstTodoWindow::dueTaskOfAHiddenProjectIsExplained()
{
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    // Typing the project's name narrows the project grid to one row, which hides the neighbour
    // project.
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("edSuche")), QStringLiteral("Aufgabenprojekt"));
    QTRY_COMPARE(win::gridRows(window.get(), "grdProjects"), 1);
    const int shown = window->CurrentProjectId();
    QCOMPARE(shown, m_project);
    bool stayedOpen = false;
    whenShown<TfrmTodoDueDate>([&stayedOpen](TfrmTodoDueDate& due) {
        // The jump is refused with a message and the dialog stays shown, so the job closes it
        // itself; the click on btnTodoDue returns only then.
        doubleClickDueTask(due, QStringLiteral("beim Nachbarn"));
        stayedOpen = due.isVisible();
        QTest::mouseClick(due.btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnTodoDue")), Qt::LeftButton);
    QVERIFY(stayedOpen);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Das Projekt ist in der aktuellen Liste nicht sichtbar (Filter oder Suche)."));
    // The current project and the page are unchanged.
    QCOMPARE(window->CurrentProjectId(), shown);
    QCOMPARE(win::currentPage(window.get()), QStringLiteral("pProjectList"));
    window->close();
}

namespace {
class CountingPrintDialog : public IJEXPrintDialog {
public:
    // Records the project ids passed to PrintTodoList, in call order; the other print calls do
    // nothing.
    QList<int> taskLists;
    void PrintTodoList(int project) override { taskLists << project; }
    void printProjectList(int) override {}
    void PrintTimeList(int, int, int, bool) override {}
    void PrintTime(int) override {}
    void PrintTodo(int) override {}
    void printProject(int) override {}
};
}  // namespace

// "Drucken" of the task list opens its menu; "Aufgabenliste" prints the list
// once (closing the print dialog does not bring it back).
void TstTodoWindow::printButtonOpensTheTaskListOnce()
{
    CountingPrintDialog print;
    // Installed before the window shows and removed after the popup has closed, so later tests
    // never reach this stack object.
    IJEXPrintDialog::setInstance(&print);
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    QVERIFY(win::openProject(window.get(), m_project));
    auto* printTodo = window->findChild<TGUXToolbutton*>(QStringLiteral("btnPrintTodo"));
    QVERIFY(printTodo && printTodo->isEnabled());
    QString picked;
    QTimer menu;
    // A second timer polls for the print button's popup, then picks "Aufgabenliste" and confirms
    // it with Return.
    connect(&menu, &QTimer::timeout, this, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        menu.stop();
        for (QAction* action : popup->actions())
            if (action->text() == QLatin1String("Aufgabenliste")) {
                picked = action->text();
                popup->setActiveAction(action);
                QTest::keyClick(popup, Qt::Key_Return);
            }
    });
    menu.start(20);
    QTest::mouseClick(printTodo, Qt::LeftButton);
    // Waits until the popup is gone, so the chosen action has run before the counts are read.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    menu.stop();
    IJEXPrintDialog::setInstance(nullptr);
    QCOMPARE(picked, QStringLiteral("Aufgabenliste"));
    // Exactly one call, for the open project.
    QCOMPARE(print.taskLists, QList<int>{m_project});
    window->close();
}

// The task description below the grid keeps the stored height; a drag on the
// handle between them becomes the height stored at close.
void TstTodoWindow::descriptionHeightFollowsItsSplitter()
{
    const QString key = QStringLiteral("USERSETTINGS\\demo\\ZEITEN_STEMPEL");
    // A stored height of 140 under the user's ZEITEN_STEMPEL key, written before the window shows
    // so the page reads it on opening.
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_INT, VAL_TYP) VALUES "
                                              "(:K, 'TODO_SIZE_DESCRIPTION_HEIGHT', 140, 3)"),
                      {{QStringLiteral("K"), key}});
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    // The window is made large enough for the splitter to give the description its full stored
    // height.
    window->resize(1400, 1000);
    QVERIFY(win::openProject(window.get(), m_project));
    QTRY_COMPARE(window->findChild<QTextEdit*>(QStringLiteral("rvTodoDescription"))->height(), 140);
    // The grid ends above the description, which has no text yet.
    QVERIFY(window->findChild<TDBJEXGrid*>(QStringLiteral("grdTodo"))->geometry().bottom() < window->findChild<QTextEdit*>(QStringLiteral("rvTodoDescription"))->geometry().top());
    QCOMPARE(window->findChild<QTextEdit*>(QStringLiteral("rvTodoDescription"))->toPlainText(), QString());

    // Dragging the handle 25 pixels up grows the description from 140 to 165.
    dragHandle(win::child<QSplitter>(window.get(), "splTodoDescription"), -25);
    QCOMPARE(window->findChild<QTextEdit*>(QStringLiteral("rvTodoDescription"))->height(), 165);
    window->close();
    const auto stored = [this, &key](const char* name) {
        return SqlQuery::scalar(m_other, QStringLiteral("SELECT VAL_INT FROM REGISTRY WHERE MAINKEY=:K AND NAME=:N"),
                                {{QStringLiteral("K"), key}, {QStringLiteral("N"), QString::fromLatin1(name)}})
            .toInt();
    };
    // Closing the window stores 165; the archive page's height is stored too, and the test expects
    // 119 for it without any drag.
    QCOMPARE(stored("TODO_SIZE_DESCRIPTION_HEIGHT"), 165);
    QCOMPARE(stored("TODO_SIZE_ARCHIV_DESCRIPTION_HEIGHT"), 119);
}

// Deleting a task takes its stamps out of the time list and the project's
// sum in the status bar, whether they are marked or removed.
void TstTodoWindow::deletingTakesTheStampsAndTheSum_data()
{
    QTest::addColumn<bool>("soft");
    QTest::newRow("marked") << true;
    QTest::newRow("removed") << false;
}

void TstTodoWindow::deletingTakesTheStampsAndTheSum()
{
    QFETCH(bool, soft);
    // A 60-minute stamp on offen and a 30-minute project stamp give the 90-minute sum.
    addStamp(m_project, todoId(QStringLiteral("offen")), QStringLiteral("2026-06-09 08:00"), QStringLiteral("2026-06-09 09:00"));
    addStamp(m_project, -1, QStringLiteral("2026-06-09 10:00"), QStringLiteral("2026-06-09 10:30"));
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    // deleteTodo picks marking (true) or removing (false) on delete; it is set before the project
    // opens.
    m_dm->Clients->GlobalSettings().edit().deleteTodo = soft;
    QVERIFY(win::openProject(window.get(), m_project));
    QCOMPARE(win::statusText(window.get(), 1), QStringLiteral("Gesamtzeit: 90 min. (01:30 Std.)"));
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 2);

    QVERIFY(clickTask(window.get(), QStringLiteral("offen")));
    m_script.answer(TGUXButtonId::Yes);
    QTest::mouseClick(window->findChild<TGUXToolbutton*>(QStringLiteral("btnDelTodo")), Qt::LeftButton);
    QCOMPARE(m_script.count(), 1);
    // Only the 30-minute project stamp is left, in both the sum and the time list.
    QCOMPARE(win::statusText(window.get(), 1), QStringLiteral("Gesamtzeit: 30 min. (00:30 Std.)"));
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 1);
    QVERIFY(!subjects(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo()).contains(QStringLiteral("offen")));
    // Marked stamps stay in the table with their ZA_ID; removed ones are gone.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZA_ID > 0")).toInt(),
             soft ? 1 : 0);
    window->close();
}

// With the time list on "Aufgaben Zeitstempel" the stamps follow the selected
// task; a project without tasks shows all its stamps, and the user's choice
// of view stays stored.
void TstTodoWindow::timeListFollowsTheCurrentTask()
{
    // offen gets one 60-minute stamp, in Arbeit two of 30 and 15 minutes, and a project without
    // tasks one project stamp.
    addStamp(m_project, todoId(QStringLiteral("offen")), QStringLiteral("2026-06-09 08:00"), QStringLiteral("2026-06-09 09:00"));
    addStamp(m_project, todoId(QStringLiteral("in Arbeit")), QStringLiteral("2026-06-09 10:00"), QStringLiteral("2026-06-09 10:30"));
    addStamp(m_project, todoId(QStringLiteral("in Arbeit")), QStringLiteral("2026-06-09 11:00"), QStringLiteral("2026-06-09 11:15"));
    const int empty = newProject(QStringLiteral("Ohne Aufgaben"));
    addStamp(empty, -1, QStringLiteral("2026-06-09 12:00"), QStringLiteral("2026-06-09 12:10"));
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    QVERIFY(win::openProject(window.get(), m_project));
    QVERIFY(clickTask(window.get(), QStringLiteral("offen")));
    // miTodoTimes switches the time list to the current task's stamps, one for offen.
    window->findChild<QAction*>(QStringLiteral("miTodoTimes"))->trigger();
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 1);

    QVERIFY(clickTask(window.get(), QStringLiteral("in Arbeit")));
    // Selecting in Arbeit shows its two stamps, 45 minutes in the status bar.
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 2);
    QCOMPARE(win::statusText(window.get(), 1), QStringLiteral("Gesamtzeit: 45 min. (00:45 Std.)"));

    QVERIFY(win::click(window.get(), "btnProjectList"));
    QVERIFY(win::openProject(window.get(), empty));
    // With no task, the time list falls back to all of the project's times, its one stamp.
    QCOMPARE(window->findChild<TTodoList*>(QStringLiteral("TodoList"))->qryTodo().rowCount(), 0);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTimeView"))->text(), QStringLiteral("Ansicht: Alle Zeiten"));
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 1);
    // The stored choice stays 3, the task-times view, even though the label shows all times.
    QCOMPARE(m_dm->Clients->GetUserValue(QStringLiteral("ZEITEN_PROJEKT"), QStringLiteral("SHOW_TIMES"), 0), 3);
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// Without any project the task tools offer nothing.
void TstTodoWindow::noProjectNoTaskActions()
{
    emptyTables({"ZEITEN_AUFGABEN", "ZEITEN_PROJEKT"});
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    QCOMPARE(window->CurrentProjectId(), 0);
    for (QWidget* tool : std::initializer_list<QWidget*>{window->findChild<TGUXToolbutton*>(QStringLiteral("btnAddTodo")), window->findChild<TGUXToolbutton*>(QStringLiteral("btnEditTodo")), window->findChild<TGUXToolbutton*>(QStringLiteral("btnDelTodo")),
                                                         window->findChild<TGUXToolbutton*>(QStringLiteral("btnPrintTodo")), window->findChild<TDBJEXGrid*>(QStringLiteral("grdTodo"))})
        QVERIFY2(!tool->isEnabled(), qPrintable(tool->objectName()));
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// With "Bei Klick auf Aufgabe Zeiten der Aufgabe anzeigen" a click on a task
// switches the time list to the task's stamps, for good.
void TstTodoWindow::clickOnATaskShowsItsStamps_data()
{
    QTest::addColumn<bool>("setting");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TstTodoWindow::clickOnATaskShowsItsStamps()
{
    QFETCH(bool, setting);
    addStamp(m_project, todoId(QStringLiteral("in Arbeit")), QStringLiteral("2026-06-09 10:00"), QStringLiteral("2026-06-09 10:30"));
    addStamp(m_project, -1, QStringLiteral("2026-06-09 11:00"), QStringLiteral("2026-06-09 11:15"));
    auto window = showSignedInAsDemo(*m_dm, *m_ui);
    // Set after the window shows and before the project opens; the call returns whether the value
    // was stored.
    QVERIFY(m_dm->Clients->UserSettings().set(&TJEXUserValues::showTimeOnTodoClick, setting));
    QVERIFY(win::openProject(window.get(), m_project));
    // Both stamps show at first: the task's stamp and the project stamp.
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), 2);
    TDBJEXGrid* grid = window->findChild<TDBJEXGrid*>(QStringLiteral("grdTodo"));
    const QModelIndex cell =
        grid->model()->index(rowOf(grid, QStringLiteral("in Arbeit")) - 1, grid->ColumnOfField(QStringLiteral("BETREFF")));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    // With the setting on, the click switches to the task's one stamp and stores 3; with it off,
    // both stamps stay and 1 is stored.
    QCOMPARE(window->findChild<TTimeList*>(QStringLiteral("TimeList"))->qryTime().rowCount(), setting ? 1 : 2);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTimeView"))->text(),
             setting ? QStringLiteral("Ansicht: Aufgabenzeiten") : QStringLiteral("Ansicht: Alle Zeiten"));
    QCOMPARE(m_dm->Clients->GetUserValue(QStringLiteral("ZEITEN_PROJEKT"), QStringLiteral("SHOW_TIMES"), 1),
             setting ? 3 : 1);
    QCOMPARE(m_script.count(), 0);
    window->close();
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstTodoWindow)
#include "tst_todowindow.moc"
