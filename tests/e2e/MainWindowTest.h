#pragma once

#include "TestDatabase.h"

#include "ui/TGUXScriptedPresenter.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QtTest>
#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QMainWindow;
class QMenu;
class QTableView;
class ModalWatchdog;
class TStartBox;

// The ground of the end-to-end tests: the program built by its own creation
// table on a demo database, the user signed in through the real sign-in
// form, and the real main window driven only by mouse and key events on
// widgets found by their object names. Messages of the dialog service are
// answered by the scripted presenter; modal forms are acted on through
// whenModal() while their own event loop runs.
//
// The helpers record a failure of the running test when something is not
// there; a test checks with QTest::currentTestFailed() or simply goes on
// (the helpers do nothing on a missing widget).
class MainWindowTest : public QObject {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // From initTestCase: the demo database of the name, the client list beside
    // the program, a second connection for the checks and the presenter.
    // With serverDir, on another server started by scripts/testdb.sh (a TestServer's).
    void setUpDemoDatabase(const QString& name, const QString& serverDir = {});
    // How the sign-in form is filled in: clicks into fields and on "Anmelden", or keys only.
    enum class SignInBy { Mouse, Keys };
    // From init: the creation table run, the main window shown, "demo" signed in.
    void startProgram(const QString& user = QStringLiteral("demo"), const QString& password = QStringLiteral("demo"),
                      SignInBy by = SignInBy::Mouse);
    // From cleanup: the window closed (as "Datei → Beenden" would) and the modules freed.
    void endProgram();

    // The program's main window (found among the top-level widgets).
    QMainWindow* mainWindow() const;
    // The one visible widget of the name inside root (default: the main window).
    template <class T = QWidget>
    T* widget(const QString& name, QWidget* root = nullptr)
    {
        // A widget just put into a layout is shown by the next pass of the event loop.
        QWidget* visible = nullptr;
        // Not there in time: the check below records it.
        [[maybe_unused]] const bool shown =
            QTest::qWaitFor([&] { return (visible = findVisible(name, root)) != nullptr; }, 2000);
        auto* found = qobject_cast<T*>(visible);
        if (!found && !QTest::currentTestFailed())
            QTest::qFail(qPrintable(QStringLiteral("no visible widget %1 of the expected kind").arg(name)), __FILE__,
                         __LINE__);
        return found;
    }

    // Mouse and keys, as the user would.
    void click(QWidget* target);
    void type(QWidget* target, const QString& text);  // replaces what the field holds
    void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Opens the combo box's list with a click and clicks the entry with the text.
    void choose(QComboBox* box, const QString& text);
    // The same without asking that the box keeps the entry (a refused change puts it back).
    void pickEntry(QComboBox* box, const QString& text);
    // Double-clicks the listed project of that name and waits for its project page.
    void openListedProject(const QString& name);
    // Opens the main menu's entry (e.g. "Datei") with a click and clicks its item (captions without "&").
    void chooseMenu(const QString& menu, const QString& item);
    // Clicks the entry of the open pop-up menu.
    static void chooseFrom(QMenu* popup, const QString& item);
    // Clicks along the label from its right end, where a link is, until done() holds.
    void clickLink(QLabel* label, const std::function<bool()>& done);
    // The field gets the focus in its active window, as a click into it gives.
    static void focus(QWidget* target);
    // Keys to whatever has the keyboard focus, as on a real keyboard.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void typeKeys(const QString& text);
    // Tab pressed (at most `limit` times) until the widget of the name has the focus; false if never.
    static bool tabTo(const QString& name, int limit = 60);

    // Runs act on the modal widget of the name once it is the active modal
    // widget (a form opened with exec()); polled from the event loop, so it
    // runs inside the form's own loop. A form that does not come up in time,
    // or another one in its place, is recorded and closed so the test ends.
    void whenModal(const QString& name, std::function<void(QWidget*)> act);
    // True once every awaited modal form was acted on; the problems are in modalProblems().
    bool modalsDone() const { return m_pendingModals == 0; }
    QStringList modalProblems() const { return m_modalProblems; }

    // Grids: rows as the user sees them.
    static int columnOf(QTableView* grid, const QString& caption);
    static QString cell(QTableView* grid, int row, const QString& caption);
    static int rowWith(QTableView* grid, const QString& caption, const QString& text);
    void clickRow(QTableView* grid, int row);
    void doubleClickRow(QTableView* grid, int row);
    // Rows whose full height the window shows.
    static int fullyVisibleRows(QTableView* grid);

    // The closed demo project 000004 gets a third stamp and three tasks (once), so
    // both lists of the archive page have rows to show.
    void giveTheClosedProjectRowsToShow();

    // The database as another workstation sees it.
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    int exec(const QString& sql, const QVariantMap& params = {});
    // Ends the program's server sessions as a lost network would; how many were ended.
    int killTheProgramsSessions();

    // Each start checks that the window has the size it is designed at (on a screen with room for it),
    // unless a test placed it otherwise before.
    bool m_startsAtDesignedSize = true;
    TestDatabase m_db;
    QSqlDatabase m_other;
    TGUXScriptedPresenter m_script;

private:
    QWidget* findVisible(const QString& name, QWidget* root) const;
    void watchForUnexpectedModals();
    static QPoint cellCenter(QTableView* grid, int row);

    std::unique_ptr<TGUXPresenterGuard> m_guard;
    TStartBox* m_startBox = nullptr;
    int m_pendingModals = 0;
    ModalWatchdog* m_watch = nullptr;
    QStringList m_modalProblems;
};

// Ends the test function when a helper recorded a failure.
#define E2E_CHECK()                     \
    do {                                \
        if (QTest::currentTestFailed()) \
            return;                     \
    } while (false)
