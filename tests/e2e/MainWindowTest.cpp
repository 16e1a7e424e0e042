/*
 * Drives the real program for end-to-end tests through synthetic mouse and key events on widgets
 * found by object name. setUpDemoDatabase must run first: it creates the demo database, a second
 * connection for checks and the guard that binds the scripted presenter. startProgram then runs
 * the creation steps, answers the sign-in form and checks the window, and endProgram takes it down
 * again. Modal forms are handled by whenModal timers that poll from inside the form's own event
 * loop; they share the m_pendingModals count and the m_modalProblems list with the watchdog, which
 * reports forms nobody awaits. Grid helpers map header captions to columns and rows, and scalar
 * and exec query through m_other, apart from the program's connection.
 */
#include "MainWindowTest.h"

#include "DemoClientList.h"
#include "ModalWatchdog.h"

#include "app/ProgramModules.h"
#include "app/TStartBox.h"
#include "app/TStartupSequence.h"
#include "platform/SqlQuery.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {
// One limit serves both the whenModal deadline and the watchdog, so an awaited form that never
// comes and an unexpected one are given up after the same time.
constexpr int ModalWaitMs = ModalWatchdog::DefaultLimitMs;
}

MainWindowTest::MainWindowTest() = default;
MainWindowTest::~MainWindowTest() = default;

void MainWindowTest::setUpDemoDatabase(const QString& name, const QString& serverDir)
{
    // Switched on before the database and client list exist, so paths resolved through
    // QStandardPaths point at Qt's test locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    m_db = serverDir.isEmpty() ? TestDatabase::create(name, TestDatabase::Demo)
                               : TestDatabase::createOn(serverDir, name, TestDatabase::Demo);
    // A connection name of its own, the name plus "_check", keeps it apart from the program's, so
    // checks see the data as another client would.
    m_other = m_db.connect(name + QStringLiteral("_check"));
    // The program reads its client list from its own folder, as installed.
    QVERIFY(writeDemoClientList(m_db, QCoreApplication::applicationDirPath()));
    // Held for the life of the test object, so m_script answers dialogs in every start;
    // startProgram only clears its contents.
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
}

void MainWindowTest::startProgram(const QString& user, const QString& password, SignInBy by)
{
    // Each start begins with an empty script, no recorded problems and no awaited forms; the
    // watchdog is created only on the first call.
    m_script.clear();
    m_modalProblems.clear();
    m_pendingModals = 0;
    watchForUnexpectedModals();
    // The start box stays hidden (as with NOSPLASH); the window frees it when first shown.
    m_startBox = new TStartBox;
    TStartupSequence sequence(m_startBox, false);
    ProgramModules::addCreationSteps(sequence, m_startBox);
    // On failure the presenter's recorded messages become the failure text, showing which dialogs
    // the creation steps raised.
    QVERIFY2(sequence.run(), qPrintable(m_script.contents().join(QLatin1Char('\n'))));
    QMainWindow* window = mainWindow();
    QVERIFY(window);

    // Registered before show(), so the polling timer is already running when the sign-in form
    // opens its own event loop.
    whenModal(QStringLiteral("frmLogin"), [this, user, password, by](QWidget* form) {
        if (by == SignInBy::Keys) {
            // The window system gives the keyboard to the form it shows. The caret waits in the
            // user name, or in the password when the form remembers the user; Enter goes on from the
            // name to the password, and from the password signs in.
            QApplication::setActiveWindow(form);
            auto* name = widget<QLineEdit>(QStringLiteral("edUserName"), form);
            // Activation is delivered through events, so this waits until the focus really sits
            // inside the form before deciding where it is.
            QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == form);
            // Caret in the name field: type the user and Enter moves on to the password. Otherwise
            // the form remembered the user, so the name field must already hold it.
            if (QApplication::focusWidget() == name) {
                typeKeys(user);
                key(Qt::Key_Return);
            } else {
                QCOMPARE(name->text(), user);
            }
            QCOMPARE(QApplication::focusWidget(), widget(QStringLiteral("edPassWord"), form));
            typeKeys(password);
            key(Qt::Key_Return);
            return;
        }
        // Mouse path: type() focuses each field and replaces what it holds before the button is
        // clicked.
        type(widget(QStringLiteral("edUserName"), form), user);
        type(widget(QStringLiteral("edPassWord"), form), password);
        click(widget(QStringLiteral("btnLogin"), form));
    });
    window->show();
    // whenModal counts down both when the form was handled and when it timed out, so this wait
    // ends either way; the next line then fails on any recorded problem.
    QTRY_VERIFY2(modalsDone(), qPrintable(m_modalProblems.join(QLatin1Char('\n'))));
    QVERIFY2(m_modalProblems.isEmpty(), qPrintable(m_modalProblems.join(QLatin1Char('\n'))));
    QLabel* userPanel = widget<QLabel>(QStringLiteral("StatusPanel0"));
    QVERIFY(userPanel);
    // The text of the user panel is used as the sign that sign-in has finished.
    QTRY_VERIFY(!userPanel->text().isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The window system hands the keyboard back to the main window once the sign-in form is gone.
    QApplication::setActiveWindow(window);
    // The window lies whole on its screen, frame included; on the tests' usual 1920x1080 screen it has
    // the 1280x800 it is designed at, which the tests count on.
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY(screen.contains(window->frameGeometry()));
    // The size is compared only when no test placed the window and the screen is exactly
    // 1920x1080; on other screens the window only has to lie within it.
    if (m_startsAtDesignedSize && screen.size() == QSize(1920, 1080))
        QCOMPARE(window->size(), QSize(1280, 800));
}

void MainWindowTest::endProgram()
{
    QMainWindow* window = mainWindow();
    if (window && window->isVisible())
        window->close();
    ProgramModules::destroy();
    delete m_startBox;  // when the window was never shown
    m_startBox = nullptr;
}

QMainWindow* MainWindowTest::mainWindow() const
{
    // First top-level widget named "frmProject"; null when there is none or it is not a
    // QMainWindow.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmProject"))
            return qobject_cast<QMainWindow*>(top);
    return nullptr;
}

QWidget* MainWindowTest::findVisible(const QString& name, QWidget* root) const
{
    if (!root)
        root = mainWindow();
    if (!root)
        return nullptr;
    QWidget* found = nullptr;
    // findChildren searches only descendants, so root itself is added as a candidate when its own
    // name matches.
    const QList<QWidget*> candidates = root->objectName() == name ? QList<QWidget*>{root} : QList<QWidget*>{};
    // Only visible widgets count: one visible plus one hidden "edUserName" gives the visible one,
    // two visible ones give null.
    for (QWidget* w : candidates + root->findChildren<QWidget*>(name)) {
        if (!w->isVisible())
            continue;
        if (found)
            return nullptr;  // ambiguous: the test must name the form it means
        found = w;
    }
    return found;
}

void MainWindowTest::click(QWidget* target)
{
    if (!target)
        return;
    // A click on a disabled widget would be silently ignored, so it is recorded as a failure
    // instead.
    if (!target->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("%1 is disabled").arg(target->objectName())), __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
}

void MainWindowTest::focus(QWidget* target)
{
    // What a click into the field does: its window becomes active and it gets the focus.
    QApplication::setActiveWindow(target->window());
    target->setFocus(Qt::MouseFocusReason);
}

// The offscreen platform has no window manager: when no window is active (a dialog
// just closed), the keyboard goes where one would give it, to the modal form on top
// or else to the main window.
static QWidget* keyboardFocus()
{
    // Only when no window is active; an active window keeps the focus it has. The loop takes the
    // main window only when there is no modal widget.
    if (!QApplication::activeWindow()) {
        QWidget* window = QApplication::activeModalWidget();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!window && top->isVisible() && top->objectName() == QLatin1String("frmProject"))
                window = top;
        if (window)
            QApplication::setActiveWindow(window);
    }
    return QApplication::focusWidget();
}

void MainWindowTest::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = keyboardFocus();
    if (!target) {
        QTest::qFail("no widget has the keyboard focus", __FILE__, __LINE__);
        return;
    }
    QTest::keyClick(target, key, modifiers);
}

void MainWindowTest::typeKeys(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = keyboardFocus();
        if (!target) {
            QTest::qFail("no widget has the keyboard focus", __FILE__, __LINE__);
            return;
        }
        // ASCII characters go through keyClick with the character, which produces the matching
        // key; others carry the character as the event's text with Key_unknown.
        if (c.unicode() < 0x80)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

bool MainWindowTest::tabTo(const QString& name, int limit)
{
    for (int i = 0; i < limit; ++i) {
        // Checked before each Tab, so a widget that already has the focus needs none; the check
        // after the loop covers the last press. With limit 2: check, Tab, check, Tab, final check.
        QWidget* now = QApplication::focusWidget();
        if (now && now->objectName() == name)
            return true;
        key(Qt::Key_Tab);
        // Lets the focus change be applied before the next check reads focusWidget().
        QCoreApplication::processEvents();
    }
    QWidget* now = QApplication::focusWidget();
    return now && now->objectName() == name;
}

void MainWindowTest::type(QWidget* target, const QString& text)
{
    if (!target)
        return;
    focus(target);
    // Select all and delete empty the field first, so the typed text replaces its contents.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(target, c.toLatin1());
        else  // an umlaut: the key event carries the character
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void MainWindowTest::pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!target)
        return;
    focus(target);
    QTest::keyClick(target, key, modifiers);
}

void MainWindowTest::choose(QComboBox* box, const QString& text)
{
    if (!box)
        return;
    pickEntry(box, text);
    // Unlike pickEntry, also demands that the box kept the entry.
    QCOMPARE(box->currentText(), text);
}

void MainWindowTest::pickEntry(QComboBox* box, const QString& text)
{
    QVERIFY(box);
    // findText matches the whole text, case-sensitively; -1 means the box has no such entry.
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("%1 offers no \"%2\"").arg(box->objectName(), text)));
    // A click on the box opens its list; the entry is taken only once the list is visible.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    // Pointed at, then taken with Enter (the list ignores a click right after it opened).
    const QRect entry = list->visualRect(box->model()->index(index, box->modelColumn()));
    QTest::mouseMove(list->viewport(), entry.center());
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
    QTest::keyClick(list, Qt::Key_Return);
    // The list closing shows the choice has been applied to the box.
    QTRY_VERIFY(!list->isVisible());
}

void MainWindowTest::openListedProject(const QString& name)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    // The grid may be filled only after a pass of the event loop, so rowWith is retried until the
    // row appears.
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), name) >= 0);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), name));
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    QVERIFY(pager);
    // The project counts as open once the pager shows the page named "pProjectDetails".
    QTRY_COMPARE(pager->currentWidget()->objectName(), QStringLiteral("pProjectDetails"));
}

static QString captionOf(const QAction* action)
{
    // Every '&' is dropped, so "&Datei" compares equal to "Datei".
    return action->text().remove(QLatin1Char('&'));
}

void MainWindowTest::chooseMenu(const QString& menu, const QString& item)
{
    QMenuBar* bar = mainWindow() ? mainWindow()->findChild<QMenuBar*>() : nullptr;
    QVERIFY(bar);
    QAction* entry = nullptr;
    // No break: when two captions match, the last one is taken.
    for (QAction* action : bar->actions())
        if (captionOf(action) == menu)
            entry = action;
    QVERIFY2(entry, qPrintable(menu));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(entry).center());
    QMenu* popup = nullptr;
    // The menu opens as the application's active pop-up; the loop waits until it is there.
    QTRY_VERIFY((popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    chooseFrom(popup, item);
}

void MainWindowTest::chooseFrom(QMenu* popup, const QString& item)
{
    QAction* chosen = nullptr;
    for (QAction* action : popup->actions())
        if (captionOf(action) == item)
            chosen = action;
    QVERIFY2(chosen, qPrintable(item));
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(chosen).center());
}

void MainWindowTest::clickLink(QLabel* label, const std::function<bool()>& done)
{
    if (!label)
        return;
    // Clicks move leftward by 3 pixels at half height until done() holds; a label 100 wide is
    // clicked at x = 98, 95, … down to 2.
    for (int x = label->width() - 2; x > 0 && !done(); x -= 3)
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(x, label->height() / 2));
    // Fails with the label's text when no click made done() true.
    QVERIFY2(done(), qPrintable(label->text()));
}

void MainWindowTest::whenModal(const QString& name, std::function<void(QWidget*)> act)
{
    // Counted before the timer starts, so modalsDone() stays false until this form is handled or
    // given up; each path below stops the timer and counts down once.
    ++m_pendingModals;
    auto* poll = new QTimer(this);
    poll->setInterval(5);
    // The deadline runs from this call, not from the first poll.
    const QDeadlineTimer deadline(ModalWaitMs);
    connect(poll, &QTimer::timeout, this, [this, poll, deadline, name, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        // Only the active modal widget of this name counts; another modal in its place keeps the
        // timer polling.
        if (modal && modal->objectName() == name && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            // The timer fires inside the form's own event loop, so act can drive the form while
            // exec() is still running; the count drops only after act returns.
            act(modal);
            --m_pendingModals;
            // A failed step leaves the form open: close it, so the test ends with its failure.
            if (QTest::currentTestFailed() && modal->isVisible())
                modal->close();
            return;
        }
        // Until the deadline, polls on every 5 ms tick.
        if (!deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        --m_pendingModals;
        // Recorded rather than failed at once; startProgram and the tests read it through
        // m_modalProblems.
        m_modalProblems << QStringLiteral("%1 did not open (active modal: %2)")
                               .arg(name, modal ? modal->objectName() : QStringLiteral("none"));
        if (modal)
            modal->close();  // the test goes on instead of waiting in a form nobody answers
    });
    poll->start();
}

void MainWindowTest::watchForUnexpectedModals()
{
    // One watchdog per test object, kept across starts.
    if (m_watch)
        return;
    // A form nobody waits for would hold the test in its loop for good.
    m_watch = new ModalWatchdog(this, ModalWaitMs);
    // The watchdog is given a check of whether any whenModal call is still waiting.
    m_watch->setExpecting([this] { return m_pendingModals > 0; });
    m_watch->setReporter([this](const QString& problem) {
        // An unexpected form both joins the problem list and fails the running test.
        m_modalProblems << problem;
        QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
    });
}

int MainWindowTest::columnOf(QTableView* grid, const QString& caption)
{
    // Compares the horizontal header's display text exactly; the first matching column wins, -1
    // when none does.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    return -1;
}

QString MainWindowTest::cell(QTableView* grid, int row, const QString& caption)
{
    const int column = columnOf(grid, caption);
    // An unknown caption or a negative row yields an empty string, the same as an empty cell.
    if (column < 0 || row < 0)
        return QString();
    return grid->model()->index(row, column).data().toString();
}

int MainWindowTest::rowWith(QTableView* grid, const QString& caption, const QString& text)
{
    // First row whose cell under the caption equals the text, -1 when none does.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (cell(grid, r, caption) == text)
            return r;
    return -1;
}

QPoint MainWindowTest::cellCenter(QTableView* grid, int row)
{
    // The first visible column of the row.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0) {
            grid->scrollTo(grid->model()->index(row, c));
            return grid->visualRect(grid->model()->index(row, c)).center();
        }
    return {};
}

void MainWindowTest::clickRow(QTableView* grid, int row)
{
    if (!grid || row < 0) {
        QTest::qFail("no such row", __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(grid, row));
}

void MainWindowTest::doubleClickRow(QTableView* grid, int row)
{
    if (!grid || row < 0) {
        QTest::qFail("no such row", __FILE__, __LINE__);
        return;
    }
    const QPoint at = cellCenter(grid, row);
    // A plain click precedes the double click, as a real double click starts with a click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

int MainWindowTest::fullyVisibleRows(QTableView* grid)
{
    // The part of the list the window really shows (a too small pane clips it).
    const QRect area = grid->viewport()->visibleRegion().boundingRect();
    int rows = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QRect row(area.left(), grid->rowViewportPosition(r), area.width(), grid->rowHeight(r));
        // Rows scrolled above the top are left out, and a row counts only when its whole height is
        // inside: area height 100 and rows of 30 at 0, 30, 60, 90 give 3.
        if (grid->rowViewportPosition(r) >= 0 && area.contains(row))
            ++rows;
    }
    return rows;
}

QVariant MainWindowTest::scalar(const QString& sql, const QVariantMap& params)
{
    // Runs on m_other, so the query sees committed data as another client would.
    return SqlQuery::scalar(m_other, sql, params);
}

int MainWindowTest::exec(const QString& sql, const QVariantMap& params)
{
    return SqlQuery::execute(m_other, sql, params);
}

int MainWindowTest::killTheProgramsSessions()
{
    // Ids of every other session on the same database, this connection excepted; with none the
    // result is empty and SkipEmptyParts gives an empty list.
    const QStringList sessions =
        scalar(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM information_schema.PROCESSLIST "
                              "WHERE DB=DATABASE() AND ID<>CONNECTION_ID()"))
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& id : sessions)
        exec(QStringLiteral("KILL %1").arg(id.toLongLong()));
    return int(sessions.size());
}

void MainWindowTest::giveTheClosedProjectRowsToShow()
{
    // Looks up the id of the project numbered '000004' for both inserts.
    const QVariantMap closed{{"P", scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000004'")}};
    // Existing tasks mean the rows were already added, so repeated calls leave the data unchanged.
    if (scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:P", closed).toInt() > 0)
        return;
    // One stamp, an hour long, starting 57 days before now.
    exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ABRECHNEN, ABGERECHNET, "
         "ABRECHNUNG_TYP, DEL_FLAG, ERSTELLT, ERSTELLT_VON) VALUES (:P, -1, 1, -1, 'P', NOW() - INTERVAL 57 DAY, "
         "NOW() - INTERVAL 57 DAY + INTERVAL 1 HOUR, 0, 0, 0, 0, NOW() - INTERVAL 57 DAY, 'Dora Demo')",
         closed);
    // Three tasks created 60 days before now; the literals are decoded as UTF-8 so the umlauts
    // arrive intact.
    for (const char* subject : {"Server prüfen", "Clients prüfen", "Bericht schreiben"})
        exec("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, BETREFF, DEL_FLAG, ERSTELLT, ERSTELLT_VON) "
             "VALUES (:P, 1, :B, 0, NOW() - INTERVAL 60 DAY, 'Dora Demo')",
             {{"P", closed.value("P")}, {"B", QString::fromUtf8(subject)}});
}
