#include "MainWindowTest.h"

#include "GUX/TGUXGlowButton.h"
#include "platform/ProgramSettings.h"
#include "platform/TJEXClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

// The main window without a mouse: sign-in, lists, tool-bar buttons and the
// project's fields by keys alone; Tab through every page and editor, the Alt
// letters, Ctrl+Tab and the keys in a description (1280×800, demo data, the
// calendar switched on).
class TstE2EKeyboard : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void listsLetTabGoAndOpenTheirRowOnEnter_data();
    void listsLetTabGoAndOpenTheirRowOnEnter();
    void recordAndSaveByKeysOnly();
    void tabWalksEveryPageAsSeen_data();
    void tabWalksEveryPageAsSeen();
    void tabWalksEveryEditorAsSeen_data();
    void tabWalksEveryEditorAsSeen();
    void headerButtonsShowTheFocus();
    void ctrlTabSwitchesNoPage_data();
    void ctrlTabSwitchesNoPage();
    void eachCommandHasItsOwnAltLetter_data();
    void eachCommandHasItsOwnAltLetter();
    void altLetterReachesItsCommand_data();
    void altLetterReachesItsCommand();
    void altLetterOfAGreyedCommandTypesNothing();
    void tabMovesOnFromADescription_data();
    void tabMovesOnFromADescription();

private:
    QWidget* currentPage();
    // Arrows down the focused project list until the row of the name is current.
    bool arrowTo(QTableView* list, const QString& name);
    QString projectName(const QString& number);
    void openProject(const QString& number);
    void showPage(const QString& page, const QString& number);
    // The controls of the window that Tab stops at.
    static QList<QWidget*> tabStops(QWidget* window);
    static QString names(const QList<QWidget*>& widgets);
    static bool readsBefore(QWidget* a, QWidget* b);
    // Tab (or Shift+Tab) pressed until the focus is back where it started, at most
    // `presses` times: the controls it was in, the first one first.
    QList<QWidget*> walk(Qt::KeyboardModifiers modifiers, int presses);
    void checkTabWalk(QWidget* window);
    void checkAltLetters(QWidget* window);
    // The next pop-up menu that opens is closed; *shown says which it was.
    void closeNextPopup(QMenu** shown);
};

void TstE2EKeyboard::initTestCase()
{
    setUpDemoDatabase(QStringLiteral("e2ekeys"));
    ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), true);
}

void TstE2EKeyboard::cleanup()
{
    endProgram();
    TJEXClock::reset();
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}

void TstE2EKeyboard::cleanupTestCase()
{
    m_other.close();
}

QWidget* TstE2EKeyboard::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager ? pager->currentWidget() : nullptr;
}

bool TstE2EKeyboard::arrowTo(QTableView* list, const QString& name)
{
    key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i <= list->model()->rowCount(); ++i) {
        if (cell(list, list->currentIndex().row(), QStringLiteral("Projektname")) == name)
            return true;
        key(Qt::Key_Down);
    }
    return false;
}

void TstE2EKeyboard::listsLetTabGoAndOpenTheirRowOnEnter_data()
{
    QTest::addColumn<int>("enter");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter of the number pad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// Tab and Shift+Tab leave a list (the arrows move between its rows) and Enter,
// the main one or the number pad's, opens the current row, as a double click does.
void TstE2EKeyboard::listsLetTabGoAndOpenTheirRowOnEnter()
{
    QFETCH(int, enter);
    QFETCH(int, modifiers);
    startProgram();
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(list->model()->rowCount() >= 3);
    QVERIFY2(tabTo(QStringLiteral("grdProjects")), "Tab never reaches the project list");
    const int rowBefore = list->currentIndex().row();
    key(Qt::Key_Tab);
    QVERIFY2(QApplication::focusWidget() != list, "Tab stays in the project list");
    QCOMPARE(list->currentIndex().row(), rowBefore);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), list);

    QVERIFY(arrowTo(list, QStringLiteral("Interne Dokumentation")));
    key(Qt::Key(enter), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("pProjectDetails"));
    QCOMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), QStringLiteral("Interne Dokumentation"));
}

// Sign in, open a project, stop its running stamp, start and stop a new one,
// change the name and save: keys only.
void TstE2EKeyboard::recordAndSaveByKeysOnly()
{
    startProgram(QStringLiteral("demo"), QStringLiteral("demo"), SignInBy::Keys);
    E2E_CHECK();
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(list->model()->rowCount() >= 3);
    QVERIFY(tabTo(QStringLiteral("grdProjects")));
    QVERIFY(arrowTo(list, QStringLiteral("Interne Dokumentation")));
    key(Qt::Key_Return);
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("pProjectDetails"));
    const QVariantMap project{{"P", scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000003'")}};
    const QString running = QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND ENDE IS NULL");
    const QString stamps = QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND DEL_FLAG=0");
    QCOMPARE(scalar(running, project).toInt(), 1);
    const int stampsBefore = scalar(stamps, project).toInt();

    // Alt+T stops the demo's running stamp; its editor saves with Alt+S.
    const auto saveEditorByKeys = [this] {
        whenModal(QStringLiteral("frmTime"), [](QWidget* editor) {
            QApplication::setActiveWindow(editor);  // as the window system does with a new dialog
            QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == editor);
            key(Qt::Key_S, Qt::AltModifier);
        });
    };
    // A whole minute well after the demo stamp's start, so the new stamp follows it.
    QDateTime base = TJEXClock::now().addSecs(3600);
    base.setTime(QTime(base.time().hour(), base.time().minute()));
    TJEXClock::setNow(base);
    saveEditorByKeys();
    key(Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    QTRY_COMPARE(scalar(running, project).toInt(), 0);

    // Started and stopped again.
    key(Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(scalar(running, project).toInt(), 1);
    TJEXClock::setNow(base.addSecs(10 * 60));
    saveEditorByKeys();
    key(Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    QTRY_COMPARE(scalar(running, project).toInt(), 0);
    QCOMPARE(scalar(stamps, project).toInt(), stampsBefore + 1);

    // The name changed in its field and saved with Alt+S.
    QVERIFY2(tabTo(QStringLiteral("edDescription")), "Tab never reaches the project name");
    key(Qt::Key_End);
    typeKeys(QStringLiteral(" 2027"));
    key(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(scalar("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", project).toString(),
                 QStringLiteral("Interne Dokumentation 2027"));
}

// ---- Tab ------------------------------------------------------------------------------------------

QList<QWidget*> TstE2EKeyboard::tabStops(QWidget* window)
{
    // A control's inner parts (the line of a date editor or a spin box) hand the focus to the control.
    QList<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisible() && w->isEnabled() && !w->focusProxy()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            stops.append(w);
    return stops;
}

QString TstE2EKeyboard::names(const QList<QWidget*>& widgets)
{
    QStringList shown;
    for (const QWidget* w : widgets)
        shown.append(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return shown.join(QStringLiteral(", "));
}

// The row and column the user reads a control in: the two parts of the nearest
// group holding both that hold one each are compared, side by side by their
// left edges, else top to bottom.
bool TstE2EKeyboard::readsBefore(QWidget* a, QWidget* b)
{
    QList<QWidget*> aboveA;
    for (QWidget* w = a; w; w = w->parentWidget())
        aboveA.append(w);
    QWidget* partB = b;
    while (partB->parentWidget() && !aboveA.contains(partB->parentWidget()))
        partB = partB->parentWidget();
    QWidget* group = partB->parentWidget();
    if (!group)
        return false;
    QWidget* partA = aboveA.at(aboveA.indexOf(group) - 1);
    const QRect ra(partA->mapTo(group, QPoint()), partA->size());
    const QRect rb(partB->mapTo(group, QPoint()), partB->size());
    const int overlap = qMin(ra.bottom(), rb.bottom()) - qMax(ra.top(), rb.top());
    if (overlap > qMin(ra.height(), rb.height()) / 2)
        return ra.left() < rb.left();
    return ra.center().y() < rb.center().y();
}

QList<QWidget*> TstE2EKeyboard::walk(Qt::KeyboardModifiers modifiers, int presses)
{
    QList<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < presses; ++i) {
        key(Qt::Key_Tab, modifiers);
        QWidget* now = QApplication::focusWidget();
        if (now == visited.last()) {
            QTest::qFail(qPrintable(QStringLiteral("Tab stays in %1 after %2").arg(names({now}), names(visited))),
                         __FILE__, __LINE__);
            return visited;
        }
        if (now == visited.first())
            return visited;
        visited.append(now);
    }
    return visited;
}

// Tab goes once round every control the window shows, one press per control,
// in reading order (the group's controls together), and Shift+Tab goes back the
// same way. The first round may change what is shown (the format buttons of a
// description are greyed until it had the focus); the second one is checked.
void TstE2EKeyboard::checkTabWalk(QWidget* window)
{
    QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == window);
    walk(Qt::NoModifier, tabStops(window).size() + 1);
    E2E_CHECK();
    const QList<QWidget*> stops = tabStops(window);
    const QList<QWidget*> round = walk(Qt::NoModifier, stops.size() + 1);
    E2E_CHECK();
    QVERIFY2(round.size() == stops.size() && QSet<QWidget*>(round.begin(), round.end()) == QSet<QWidget*>(stops.begin(), stops.end()),
             qPrintable(QStringLiteral("Tab went %1\nshown: %2").arg(names(round), names(stops))));
    QStringList outOfOrder;
    for (int i = 0; i < round.size(); ++i) {
        QWidget* next = round.at((i + 1) % round.size());
        if (!readsBefore(round.at(i), next))
            outOfOrder << names({round.at(i), next});
    }
    // Once only: from the last control back to the first.
    QVERIFY2(outOfOrder.size() == 1, qPrintable(QStringLiteral("out of reading order: %1\nTab went %2")
                                                    .arg(outOfOrder.join(QStringLiteral("; ")), names(round))));
    QList<QWidget*> back = walk(Qt::ShiftModifier, stops.size() + 1);
    E2E_CHECK();
    std::reverse(back.begin() + 1, back.end());
    QCOMPARE(names(back), names(round));
}

QString TstE2EKeyboard::projectName(const QString& number)
{
    return scalar("SELECT NAME FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER=:N", {{"N", number}}).toString();
}

void TstE2EKeyboard::openProject(const QString& number)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(list->model()->rowCount() >= 3);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), projectName(number)));
    QTRY_VERIFY(currentPage()->objectName() == QLatin1String("pProjectDetails")
                || currentPage()->objectName() == QLatin1String("pArchive"));
}

// The page of the name, for the project of the number where it shows one.
void TstE2EKeyboard::showPage(const QString& page, const QString& number)
{
    if (!number.isEmpty())
        openProject(number);
    if (page == QLatin1String("pCalendar"))
        click(widget(QStringLiteral("btnCalendar")));
    QTRY_COMPARE(currentPage()->objectName(), page);
}

void TstE2EKeyboard::tabWalksEveryPageAsSeen_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("project");
    QTest::newRow("list page") << QStringLiteral("pProjectList") << QString();
    QTest::newRow("project page, dates given") << QStringLiteral("pProjectDetails") << QStringLiteral("000001");
    QTest::newRow("project page, dates empty") << QStringLiteral("pProjectDetails") << QStringLiteral("000003");
    QTest::newRow("archive page") << QStringLiteral("pArchive") << QStringLiteral("000004");
    QTest::newRow("calendar page") << QStringLiteral("pCalendar") << QString();
}

// From the header's last button Tab goes on into the page; every field, the
// empty date fields too, takes one press, in the order the window shows them.
void TstE2EKeyboard::tabWalksEveryPageAsSeen()
{
    QFETCH(QString, page);
    QFETCH(QString, project);
    giveTheClosedProjectRowsToShow();
    startProgram();
    E2E_CHECK();
    showPage(page, project);
    E2E_CHECK();
    QVERIFY(tabTo(QStringLiteral("btnCalendar")));
    key(Qt::Key_Tab);
    QVERIFY2(currentPage()->isAncestorOf(QApplication::focusWidget()),
             qPrintable(QStringLiteral("Tab from \"Kalender\" goes to %1").arg(names({QApplication::focusWidget()}))));
    checkTabWalk(mainWindow());
}

void TstE2EKeyboard::tabWalksEveryEditorAsSeen_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("task");
    QTest::newRow("stamp editor, new stamp") << QStringLiteral("btnAddTime") << QStringLiteral("frmTime") << QString();
    QTest::newRow("stamp editor, a stamp") << QStringLiteral("btnEditTime") << QStringLiteral("frmTime") << QString();
    QTest::newRow("task editor, due date empty") << QStringLiteral("btnAddTodo") << QStringLiteral("frmTodo") << QString();
    QTest::newRow("task editor, due date given")
        << QStringLiteral("btnEditTodo") << QStringLiteral("frmTodo") << QStringLiteral("Einrichtung Fileserver");
}

void TstE2EKeyboard::tabWalksEveryEditorAsSeen()
{
    QFETCH(QString, opener);
    QFETCH(QString, editor);
    QFETCH(QString, task);
    startProgram();
    E2E_CHECK();
    showPage(QStringLiteral("pProjectDetails"), QStringLiteral("000001"));
    E2E_CHECK();
    if (!task.isEmpty()) {
        auto* tasks = widget<QTableView>(QStringLiteral("grdTodo"));
        QVERIFY(tasks);
        QTRY_VERIFY(rowWith(tasks, QStringLiteral("Betreff"), task) >= 0);
        clickRow(tasks, rowWith(tasks, QStringLiteral("Betreff"), task));
    }
    whenModal(editor, [this](QWidget* form) {
        QApplication::setActiveWindow(form);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == form);
        checkTabWalk(form);
        key(Qt::Key_Escape);
    });
    click(widget(opener));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    m_script.clear();  // a question on closing the editor is not what this test looks at
}

// The header's page buttons have no border: the one with the keyboard focus,
// the page shown or another, looks different from the same button without it.
void TstE2EKeyboard::headerButtonsShowTheFocus()
{
    startProgram();
    E2E_CHECK();
    for (const QString& name : {QStringLiteral("btnProjectList"), QStringLiteral("btnCalendar")}) {
        auto* button = widget(name);
        QVERIFY(button);
        QVERIFY(tabTo(name));
        const QImage focused = button->grab().toImage();
        key(Qt::Key_Tab);
        QVERIFY(!button->hasFocus());
        QVERIFY2(button->grab().toImage() != focused, qPrintable(name + QStringLiteral(" looks the same with the focus")));
    }
}

// ---- Ctrl+Tab -------------------------------------------------------------------------------------

void TstE2EKeyboard::ctrlTabSwitchesNoPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("keyPressed");
    QTest::addColumn<int>("modifiers");
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("list, Ctrl+Tab") << "pProjectList" << QString() << "edSuche" << int(Qt::Key_Tab) << ctrl;
    QTest::newRow("list, Ctrl+Shift+Tab") << "pProjectList" << QString() << "edSuche" << int(Qt::Key_Backtab) << ctrlShift;
    QTest::newRow("project, Ctrl+Tab") << "pProjectDetails" << "000001" << "edDescription" << int(Qt::Key_Tab) << ctrl;
    QTest::newRow("project, Ctrl+Shift+Tab")
        << "pProjectDetails" << "000001" << "edDescription" << int(Qt::Key_Backtab) << ctrlShift;
    QTest::newRow("archive, Ctrl+Tab") << "pArchive" << "000004" << "grdTimeArchiv" << int(Qt::Key_Tab) << ctrl;
}

// Pages are switched through the header, the menu and the page's own buttons:
// Ctrl+Tab switches none.
void TstE2EKeyboard::ctrlTabSwitchesNoPage()
{
    QFETCH(QString, page);
    QFETCH(QString, project);
    QFETCH(QString, field);
    QFETCH(int, keyPressed);
    QFETCH(int, modifiers);
    giveTheClosedProjectRowsToShow();
    startProgram();
    E2E_CHECK();
    showPage(page, project);
    E2E_CHECK();
    auto* header = widget(QStringLiteral("pnlHeader"));
    QVERIFY(header);
    const auto marked = [header] {
        QStringList down;
        for (QAbstractButton* button : header->findChildren<QAbstractButton*>())
            if (button->property("Down").toBool())
                down << button->objectName();
        return down;
    };
    const QStringList markedBefore = marked();
    focus(widget(field));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key(keyPressed), Qt::KeyboardModifiers(modifiers));
    QTest::qWait(50);
    QCOMPARE(currentPage()->objectName(), page);
    QCOMPARE(marked(), markedBefore);
}

// ---- Alt letters ----------------------------------------------------------------------------------

// The letter of a caption ("Dru&cken": Alt+C), none when it has none.
static QKeySequence letterOf(const QString& caption)
{
    return QKeySequence::mnemonic(caption);
}

// Every command the window shows has its Alt letter; a letter leads to one
// command only, among the shown buttons, the labels that lead to a field and
// the menu bar's entries (which keep theirs even while hidden). Buttons of the
// same caption in two lists side by side share theirs: the one of the list in
// use shows it.
void TstE2EKeyboard::checkAltLetters(QWidget* window)
{
    QMap<QString, QStringList> owners;  // letter → what it leads to
    QStringList captionsWithLetter;
    QList<QAbstractButton*> withoutLetter;
    if (auto* main = qobject_cast<QMainWindow*>(window))
        for (QAction* entry : main->menuBar()->actions())
            if (!letterOf(entry->text()).isEmpty())
                owners[letterOf(entry->text()).toString()] << QStringLiteral("menu ") + entry->text();
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && label->buddy() && !letterOf(label->text()).isEmpty())
            owners[letterOf(label->text()).toString()] << QStringLiteral("label ") + label->text();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        auto* tool = qobject_cast<QToolButton*>(button);
        const bool showsCaption = !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull());
        const bool pageButton = button->property("NavigationButton").toBool();  // the header's: F6, F7
        const QString caption = QString(button->text()).remove(QLatin1Char('&'));
        const bool words = std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetter(); });
        if (button->window() != window || !button->isVisible() || !showsCaption || pageButton || !words)
            continue;
        if (letterOf(button->text()).isEmpty()) {
            withoutLetter << button;
            continue;
        }
        owners[letterOf(button->text()).toString()] << button->text();
        captionsWithLetter << caption;
    }
    for (QAbstractButton* button : std::as_const(withoutLetter))
        QVERIFY2(captionsWithLetter.contains(button->text()),
                 qPrintable(QStringLiteral("\"%1\" (%2) has no Alt letter").arg(button->text(), button->objectName())));
    QStringList twice;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            twice << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
    QVERIFY(captionsWithLetter.size() >= 2);
}

void TstE2EKeyboard::eachCommandHasItsOwnAltLetter_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("editor");
    QTest::newRow("list page") << "pProjectList" << QString() << QString() << QString();
    QTest::newRow("project page") << "pProjectDetails" << "000001" << QString() << QString();
    QTest::newRow("archive page") << "pArchive" << "000004" << QString() << QString();
    QTest::newRow("calendar page") << "pCalendar" << QString() << QString() << QString();
    QTest::newRow("stamp editor") << "pProjectDetails" << "000001" << "btnEditTime" << "frmTime";
    QTest::newRow("task editor") << "pProjectDetails" << "000001" << "btnEditTodo" << "frmTodo";
}

void TstE2EKeyboard::eachCommandHasItsOwnAltLetter()
{
    QFETCH(QString, page);
    QFETCH(QString, project);
    QFETCH(QString, opener);
    QFETCH(QString, editor);
    giveTheClosedProjectRowsToShow();
    startProgram();
    E2E_CHECK();
    showPage(page, project);
    E2E_CHECK();
    if (editor.isEmpty()) {
        checkAltLetters(mainWindow());
        return;
    }
    whenModal(editor, [this](QWidget* form) {
        checkAltLetters(form);
        form->close();
    });
    click(widget(opener));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    m_script.clear();
}

void TstE2EKeyboard::closeNextPopup(QMenu** shown)
{
    auto* poll = new QTimer(this);
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, this, [poll, shown] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            *shown = popup;
            popup->close();
            poll->deleteLater();
        }
    });
    poll->start();
    QTimer::singleShot(5000, poll, &QObject::deleteLater);
}

void TstE2EKeyboard::altLetterReachesItsCommand_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("inUse");  // where the focus is
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("opens");  // an editor, "menu" or "question"
    QTest::newRow("stamps, Bearbeiten") << "pProjectDetails" << "000001" << "grdTime" << int(Qt::Key_B) << "btnEditTime" << "frmTime";
    QTest::newRow("tasks, Bearbeiten") << "pProjectDetails" << "000001" << "grdTodo" << int(Qt::Key_B) << "btnEditTodo" << "frmTodo";
    QTest::newRow("project name, Bearbeiten")
        << "pProjectDetails" << "000001" << "edDescription" << int(Qt::Key_B) << "btnEditTime" << "frmTime";
    QTest::newRow("stamps, Ansicht") << "pProjectDetails" << "000001" << "grdTime" << int(Qt::Key_I) << "btnShowView" << "menu";
    QTest::newRow("tasks, Ansicht") << "pProjectDetails" << "000001" << "grdTodo" << int(Qt::Key_I) << "btnTodoView" << "menu";
    QTest::newRow("stamps, Drucken") << "pProjectDetails" << "000001" << "grdTime" << int(Qt::Key_C) << "btnPrintTime" << "menu";
    QTest::newRow("tasks, Drucken") << "pProjectDetails" << "000001" << "grdTodo" << int(Qt::Key_C) << "btnPrintTodo" << "menu";
    QTest::newRow("stamps, Löschen")
        << "pProjectDetails" << "000001" << "grdTime" << int(Qt::Key_Odiaeresis) << "btnDelTime" << "question";
    QTest::newRow("tasks, Löschen")
        << "pProjectDetails" << "000001" << "grdTodo" << int(Qt::Key_Odiaeresis) << "btnDelTodo" << "question";
    QTest::newRow("archive stamps, Ansicht")
        << "pArchive" << "000004" << "grdTimeArchiv" << int(Qt::Key_I) << "btnShowArchivView" << "menu";
    QTest::newRow("archive tasks, Ansicht")
        << "pArchive" << "000004" << "grdTodoArchiv" << int(Qt::Key_I) << "btnTodoViewArchiv" << "menu";
}

// The letter of a command that both lists offer reaches the one of the list
// in use (the stamps' while the focus is elsewhere) with one press: its menu,
// editor or question comes up, and the other list's button stays untouched.
void TstE2EKeyboard::altLetterReachesItsCommand()
{
    QFETCH(QString, page);
    QFETCH(QString, project);
    QFETCH(QString, inUse);
    QFETCH(int, letter);
    QFETCH(QString, command);
    QFETCH(QString, opens);
    giveTheClosedProjectRowsToShow();
    startProgram();
    E2E_CHECK();
    showPage(page, project);
    E2E_CHECK();
    auto* target = widget<QAbstractButton>(command);
    QVERIFY(target);
    QList<std::pair<QAbstractButton*, std::shared_ptr<QSignalSpy>>> spies;
    for (QAbstractButton* button : currentPage()->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == target->text().remove(QLatin1Char('&')))
            spies.append({button, std::make_shared<QSignalSpy>(button, &QAbstractButton::clicked)});
    QVERIFY(spies.size() >= 2);
    focus(widget(inUse));
    QMenu* popup = nullptr;
    if (opens == QLatin1String("menu"))
        closeNextPopup(&popup);
    else if (opens == QLatin1String("question"))
        m_script.answer(TGUXButtonId::No);
    else
        whenModal(opens, [](QWidget* form) { form->close(); });
    const int questions = m_script.count();
    key(Qt::Key(letter), Qt::AltModifier);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    // The button answers the letter with its animated click: the target first, then the others.
    for (const auto& [button, spy] : spies)
        if (button == target)
            QTRY_COMPARE(spy->count(), 1);
    for (const auto& [button, spy] : spies)
        QCOMPARE(spy->count(), button == target ? 1 : 0);
    if (opens == QLatin1String("menu"))
        QTRY_COMPARE(popup, qobject_cast<TGUXGlowButton*>(target)->DropDownMenu());
    if (opens == QLatin1String("question"))
        QCOMPARE(m_script.count(), questions + 1);
    m_script.clear();
}

// ---- Keys in a description ------------------------------------------------------------------------

// "Speichern" greyed (nothing changed): Alt+S in the description or in the name
// types nothing, nor does a letter of no command, and leaving the page stores nothing.
void TstE2EKeyboard::altLetterOfAGreyedCommandTypesNothing()
{
    startProgram();
    E2E_CHECK();
    showPage(QStringLiteral("pProjectDetails"), QStringLiteral("000001"));
    E2E_CHECK();
    const QString stored = QStringLiteral("SELECT CONCAT(BESCHREIBUNG, '|', BESCHREIBUNG_PLAINTEXT, '|', IFNULL(GEAENDERT, '')) "
                                          "FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000001'");
    const QString before = scalar(stored).toString();
    auto* description = widget<QTextEdit>(QStringLiteral("rvText"));
    QVERIFY(description);
    QVERIFY(!widget(QStringLiteral("btnSave"))->isEnabled());
    auto* name = widget<QLineEdit>(QStringLiteral("edDescription"));
    QVERIFY(name);
    const QString text = description->toPlainText();
    const QString nameText = name->text();
    for (QWidget* field : {static_cast<QWidget*>(description), static_cast<QWidget*>(name)}) {
        focus(field);
        for (Qt::Key letter : {Qt::Key_S, Qt::Key_Q})  // a greyed command's letter and one of no command
            key(letter, Qt::AltModifier);
    }
    QCOMPARE(description->toPlainText(), text);
    QCOMPARE(name->text(), nameText);
    QVERIFY(!widget(QStringLiteral("btnSave"))->isEnabled());
    click(widget(QStringLiteral("btnToList")));
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("pProjectList"));
    QCOMPARE(scalar(stored).toString(), before);
}

void TstE2EKeyboard::tabMovesOnFromADescription_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("editor");
    QTest::newRow("project page") << QString() << QString();
    QTest::newRow("stamp editor") << QStringLiteral("btnEditTime") << QStringLiteral("frmTime");
    QTest::newRow("task editor") << QStringLiteral("btnEditTodo") << QStringLiteral("frmTodo");
}

// Tab and Shift+Tab leave the description and come back without typing; Ctrl+Tab
// types a tab. On the project page the tab the ERP wrote stays beside it when
// the page saves on leaving.
void TstE2EKeyboard::tabMovesOnFromADescription()
{
    QFETCH(QString, opener);
    QFETCH(QString, editor);
    exec("UPDATE ZEITEN_PROJEKT SET BESCHREIBUNG=:R, BESCHREIBUNG_PLAINTEXT=:P WHERE PROJEKTNUMMER='000001'",
         {{"R", QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 Server\\tab Mail\\par}")},
          {"P", QStringLiteral("Server\tMail")}});
    startProgram();
    E2E_CHECK();
    showPage(QStringLiteral("pProjectDetails"), QStringLiteral("000001"));
    E2E_CHECK();
    const auto tabThrough = [this](QWidget* window) {
        QTextEdit* description = nullptr;
        for (auto* edit : window->findChildren<QTextEdit*>(QStringLiteral("rvText")))
            if (edit->isVisible() && edit->window() == window)
                description = edit;
        QVERIFY(description);
        QVERIFY(tabTo(QStringLiteral("rvText")));
        QCOMPARE(QApplication::focusWidget(), description);
        const QString text = description->toPlainText();
        key(Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() != description, "Tab stays in the description");
        key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), description);
        QCOMPARE(description->toPlainText(), text);
        key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), description);
        QCOMPARE(description->toPlainText(), QStringLiteral("\t") + text);
    };
    if (editor.isEmpty()) {
        tabThrough(mainWindow());
        E2E_CHECK();
        click(widget(QStringLiteral("btnToList")));
        QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("pProjectList"));
        QCOMPARE(scalar("SELECT BESCHREIBUNG_PLAINTEXT FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000001'").toString(),
                 QStringLiteral("\tServer\tMail"));
        return;
    }
    whenModal(editor, [&](QWidget* form) {
        QApplication::setActiveWindow(form);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == form);
        tabThrough(form);
        m_script.answer(TGUXButtonId::No);  // the changed text is not saved
        form->close();
    });
    click(widget(opener));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    m_script.clear();
}

QTEST_MAIN(TstE2EKeyboard)
#include "tst_e2e_keyboard.moc"
