/*
 * Drives the project window TfrmProject against the demo database, both through remembered sign-in
 * values and through the sign-in form. It covers users without the module right, the per-user
 * layout rows written to REGISTRY on close, the ZAEHLER open counter of a project, the column
 * chooser dialog and the lock reset in the Extras menu. Each test opens the data module in init,
 * and cleanup closes it and puts every counter back to zero. Checks read the database through
 * m_other, dialog messages and answers go through m_script, and modal sign-in forms are handled by
 * polling timers that look at the active modal widget.
 */
#include "SignedInWindow.h"
#include "WindowDriver.h"
#include "DemoClientTest.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXToolbutton.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXPageControl.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "data/TdmImages.h"
#include "GUX/TGUXInfoPanel.h"
#include "signin/forms/TfrmLogin.h"
#include "ui/TJEXGridHelper.h"
#include "ui/TfrmDbGridLayoutDialog.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/TJEXPaneSplitter.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest>

// The main window's frame against the private MariaDB: silent sign-in with
// the remembered values, the module right, the layout values written at
// close, the open counter and the removal of all user locks.
class TstMainWindow : public DemoClientTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstSignInWritesDefaultLayoutValuesAtClose();
    void userWithoutProjectRightEndsWithoutSaving();
    void cancelledSignInFormEndsWithTheNoRightMessage();
    void firstShowSetsUpTheOneColumnChooser();
    void openCounterFollowsThePages();
    void deleteUserLocksAsksFirst();
    void refusedSilentSignInQueryOpensTheForm();
    void failedSettingsReadAtFirstShowIsReported();
    void userSwitchSetsGridsUpForTheLastSignIn();
    void storedGroupSizesFollowTheSplitters();

private:
    std::unique_ptr<TfrmProject> signIn(const QString& user, const QString& password);
    int counter(int projectId);
    int userRows(const QString& user);

    int m_project = 0;
};

void TstMainWindow::initTestCase()
{
    // Runs once for all tests: the users 50 and 51 and the counter project stay for the whole run,
    // and only ZAEHLER is put back by cleanup.
    QVERIFY(setUpDemoClient(QStringLiteral("mainwindow")));
    // A member of a group without any right on the projects module.
    SqlQuery::execute(m_other, "INSERT INTO MITARBEITER (MA_ID, LOGIN_NAME, ANZEIGE_NAME, USER_PASSWORD, MAX_POSRABATT) "
                              "VALUES (50, 'ohne', 'Otto Ohne', MD5('ohne'), 0)");
    // User 50's group 9 holds nothing but a zero right, which is what ends the sign-in with the
    // no-right message in userWithoutProjectRightEndsWithoutSaving.
    SqlQuery::execute(m_other, "INSERT INTO BENUTZERRECHTE (GRUPPEN_ID, USER_ID, MODUL_ID, SUBMODUL_ID, RECHTE) "
                              "VALUES (9, 50, 0, 0, 0)");
    SqlQuery::execute(m_other, "INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, ZAEHLER) VALUES (1, 'Zähler', 0)");
    // The newest project id is kept in m_project; it starts with ZAEHLER 0, and the counter tests
    // raise it from there.
    m_project = SqlQuery::scalar(m_other, "SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    // A buyer in a group of his own that may see purchase prices.
    SqlQuery::execute(m_other, "INSERT INTO MITARBEITER (MA_ID, LOGIN_NAME, ANZEIGE_NAME, USER_PASSWORD, MAX_POSRABATT) "
                              "VALUES (51, 'einkauf', 'Erna Einkauf', MD5('einkauf'), 0)");
    // The two rows with USER_ID -1 and RECHTE 65535 are the rights the buyer gets through group 8;
    // userSwitchSetsGridsUpForTheLastSignIn expects them to make the EK_PREIS column visible.
    SqlQuery::execute(m_other, "INSERT INTO BENUTZERRECHTE (GRUPPEN_ID, USER_ID, MODUL_ID, SUBMODUL_ID, RECHTE) "
                              "VALUES (8, 51, 0, 0, 0), (8, -1, 12010, 0, 65535), (8, -1, 1020, 0, 65535)");
}

void TstMainWindow::init()
{
    QVERIFY(openDataModule());
}

void TstMainWindow::cleanup()
{
    closeDataModule();
    // Every project's counter is zeroed after each test, so a project left counted does not shift
    // the values the next test expects.
    SqlQuery::execute(m_other, "UPDATE ZEITEN_PROJEKT SET ZAEHLER=0");
}

// Stores the sign-in values so the window signs in without a form when shown; qWait(0) only runs
// pending events once, so callers still wait with QTRY for the status bar before relying on the
// signed-in state. The caller owns the returned window.
std::unique_ptr<TfrmProject> TstMainWindow::signIn(const QString& user, const QString& password)
{
    // The remembered sign-in of the machine-local store: the silent path.
    rememberSignIn(*m_dm->Clients, user, password);
    auto window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    window->show();
    QTest::qWait(0);
    return window;
}

int TstMainWindow::counter(int projectId)
{
    // Reads the counter from the database, so it shows what the window has written, not what it
    // holds in memory.
    return SqlQuery::scalar(m_other, "SELECT ZAEHLER FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", projectId}}).toInt();
}

int TstMainWindow::userRows(const QString& user)
{
    // All of a user's layout rows sit under the key USERSETTINGS\<user>\ZEITEN_STEMPEL, so 0 means
    // nothing has been stored for that user.
    return SqlQuery::scalar(m_other, "SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY=:K",
                            {{"K", "USERSETTINGS\\" + user + "\\ZEITEN_STEMPEL"}})
        .toInt();
}

void TstMainWindow::firstSignInWritesDefaultLayoutValuesAtClose()
{
    auto window = signIn("demo", "demo");
    QTRY_COMPARE(win::statusText(window.get(), 0), QStringLiteral("Dora Demo"));
    QVERIFY(!window->loggedOut());
    QVERIFY(window->windowTitle().endsWith(QStringLiteral("| Mandant: Demo")));
    QCOMPARE(win::currentPage(window.get()), QStringLiteral("pProjectList"));
    QVERIFY(win::child<QAction>(window.get(), "miProjectList")->isChecked());
    QVERIFY(!win::child<QAction>(window.get(), "miProjectDetails")->isChecked());
    // isVisibleTo relative to the page reads the group's own visibility even while the page is
    // hidden: the list page starts without its task group, the detail page with it.
    QVERIFY(!window->findChild<QWidget*>(QStringLiteral("grpListTodo"))->isVisibleTo(window->findChild<QWidget*>(QStringLiteral("pProjectList"))));
    QVERIFY(window->findChild<QWidget*>(QStringLiteral("grpTodo"))->isVisibleTo(win::child(window.get(), "pProjectDetails")));
    // The filter menu offers all projects.
    QVERIFY(win::child<QAction>(window.get(), "miAllProjects")->isChecked());
    // No message box came up and nothing is stored yet; the defaults are written only when the
    // window closes.
    QCOMPARE(m_script.count(), 0);
    QCOMPARE(userRows("demo"), 0);

    window->close();
    const QString key = QStringLiteral("USERSETTINGS\\demo\\ZEITEN_STEMPEL");
    // Nine integer rows are expected; comparing the row count with the list's size also proves
    // that no other row is written for the user.
    const QList<QPair<QString, int>> expected{
        {"PROJECT_TODO", 1},           {"LIST_TODO", 0},
        {"TIME_EXPANDED", 1},          {"TIME_SIZE_HEIGHT", 160},
        {"TIME_SIZE_ARCHIV_HEIGHT", 160}, {"TODO_SIZE_WIDTH", 370},
        {"TODO_SIZE_ARCHIV_WIDTH", 370},  {"TODO_SIZE_DESCRIPTION_HEIGHT", 119},
        {"TODO_SIZE_ARCHIV_DESCRIPTION_HEIGHT", 119}};
    QCOMPARE(userRows("demo"), expected.size());
    for (const auto& [name, value] : expected) {
        QCOMPARE(SqlQuery::scalar(m_other, "SELECT VAL_INT FROM REGISTRY WHERE MAINKEY=:K AND NAME=:N",
                                  {{"K", key}, {"N", name}})
                     .toInt(),
                 value);
        // Each row must carry VAL_TYP 3, the type written with every one of these integer values.
        QCOMPARE(SqlQuery::scalar(m_other, "SELECT VAL_TYP FROM REGISTRY WHERE MAINKEY=:K AND NAME=:N",
                                  {{"K", key}, {"N", name}})
                     .toInt(),
                 3);
    }
}

void TstMainWindow::userWithoutProjectRightEndsWithoutSaving()
{
    bool terminated = false;
    auto window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    connect(window.get(), &TfrmProject::terminateRequested, this, [&] { terminated = true; });
    TJEXClients& clients = *m_dm->Clients;
    // The remembered values are set straight on Settings, so the silent path tries user ohne with
    // his own password.
    clients.Settings.RegClient = QStringLiteral("Demo");
    clients.Settings.RegUser = QStringLiteral("ohne");
    clients.Settings.RegPassword = QStringLiteral("ohne");
    window->show();
    QTRY_VERIFY(terminated);
    QVERIFY(window->loggedOut());
    // Exactly one message with the single custom button; no layout row follows because the user
    // never got past the rights check.
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Sie haben keine Berechtigung die Tempalo zu nutzen!"));
    QCOMPARE(m_script.last().customButtons, QStringList{QStringLiteral("Schade")});
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(userRows("ohne"), 0);
}

void TstMainWindow::cancelledSignInFormEndsWithTheNoRightMessage()
{
    TdmImages images;
    // The sign-in form takes its header image from dmImages, so it is set for the whole test and
    // cleared once the window has asked to terminate.
    dmImages = &images;
    bool terminated = false;
    bool headerImage = false;
    auto window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    connect(window.get(), &TfrmProject::terminateRequested, this, [&] { terminated = true; });
    TJEXClients& clients = *m_dm->Clients;
    clients.Settings.RegClient = QStringLiteral("Demo");
    clients.Settings.RegUser = QStringLiteral("demo");
    clients.Settings.RegPassword.clear();
    // No remembered password: the sign-in form opens; the user cancels it.
    bool pagesBeforeSignIn = true;
    // The sign-in form runs modal, so the timer polls every 20 ms and acts only once the active
    // modal widget is a TfrmLogin; before that the lambda returns and waits for the next tick.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        auto* form = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        if (!form)
            return;
        headerImage = form->pnlMain->HeaderImageCollection() == images.imgCollect48
            && form->pnlMain->HeaderImageIndex() == TdmImages::SignInImage;
        // The pages are made after the sign-in, not before its form shows.
        pagesBeforeSignIn = window->findChild<QWidget*>(QStringLiteral("pProjectList"))
                            || window->findChild<QWidget*>(QStringLiteral("pProjectDetails"))
                            || window->findChild<QWidget*>(QStringLiteral("grdTime"));
        // Rejecting the form is the user's cancel; it ends with the same message as a missing
        // right.
        form->reject();
    });
    closer.start(20);
    window->show();
    QTRY_VERIFY(terminated);
    closer.stop();
    dmImages = nullptr;
    QVERIFY(headerImage);
    QVERIFY(!pagesBeforeSignIn);
    QVERIFY(window->loggedOut());
    QVERIFY(m_dm->InClose);  // the form's close reached the data module
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Sie haben keine Berechtigung die Tempalo zu nutzen!"));
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(userRows("demo"), 0);
}

void TstMainWindow::firstShowSetsUpTheOneColumnChooser()
{
    // Counts top-level TfrmDbGridLayoutDialog widgets whether shown or not, so it finds the
    // chooser as soon as it exists.
    const auto choosers = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<TfrmDbGridLayoutDialog*>(widget) ? 1 : 0;
        return count;
    };
    QCOMPARE(choosers(), 0);
    auto window = signIn("demo", "demo");
    QTRY_VERIFY(!win::statusText(window.get(), 0).isEmpty());
    QCOMPARE(choosers(), 1);
    // The first-show sequence once more (it sets the grids up again).
    window->FormShow();
    // A second run of FormShow reuses the chooser instead of making another, so the count stays at
    // 1.
    QCOMPARE(choosers(), 1);

    // It belongs to the main window and opens centred on it.
    TfrmDbGridLayoutDialog* chooser = m_ui->GridHelper().ColumnChooser();
    QCOMPARE(chooser->parentWidget(), window.get());
    window->setGeometry(200, 150, 900, 600);
    QPoint chooserCenter;
    // UpdateTable returns only after the chooser is closed, because chooserCenter is read right
    // after it; the single shot reads the frame centre from inside that wait and then rejects the
    // dialog.
    QTimer::singleShot(50, chooser, [&] {
        chooserCenter = chooser->frameGeometry().center();
        chooser->reject();
    });
    TDBJEXGrid grid;
    grid.AddColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 120);
    chooser->UpdateTable(&grid);
    const QPoint windowCenter = window->frameGeometry().center();
    // The two centres may differ by up to 4 pixels in x plus y; the failure message prints both.
    QVERIFY2((chooserCenter - windowCenter).manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2 / %3,%4")
                            .arg(chooserCenter.x())
                            .arg(chooserCenter.y())
                            .arg(windowCenter.x())
                            .arg(windowCenter.y())));
    window->close();
    window.reset();
    QCOMPARE(choosers(), 0);  // gone with its owner
}

void TstMainWindow::openCounterFollowsThePages()
{
    // Starting at 2 shows the counter going up by one when the page opens and down by one when it
    // is left, rather than being set to fixed values.
    SqlQuery::execute(m_other, "UPDATE ZEITEN_PROJEKT SET ZAEHLER=2 WHERE ZP_ID=:ID", {{"ID", m_project}});
    auto window = signIn("demo", "demo");
    QTRY_VERIFY(!win::statusText(window.get(), 0).isEmpty());
    QTRY_VERIFY(win::gridRows(window.get(), "grdProjects") > 0);

    // Without a project (a search that finds nothing) the list stays.
    auto* search = win::child<QLineEdit>(window.get(), "edSuche");
    QVERIFY(search);
    search->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(search, QStringLiteral("kein solches Projekt"));
    QTRY_COMPARE(win::gridRows(window.get(), "grdProjects"), 0);
    // With no project in the list the button keeps the list page and leaves the counter at 2.
    QTest::mouseClick(win::child(window.get(), "btnProjectDetails"), Qt::LeftButton);
    QCOMPARE(win::currentPage(window.get()), QStringLiteral("pProjectList"));
    QCOMPARE(counter(m_project), 2);

    // Ctrl+A then Delete empties the search, so the projects show again.
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Delete);
    QTRY_VERIFY(win::gridRows(window.get(), "grdProjects") > 0);
    QVERIFY(win::clickProject(window.get(), m_project));
    QVERIFY(win::click(window.get(), "btnProjectDetails"));
    QCOMPARE(win::currentPage(window.get()), QStringLiteral("pProjectDetails"));
    QVERIFY(win::child<QAbstractButton>(window.get(), "btnProjectDetails")->isChecked());
    QVERIFY(!win::child<QAbstractButton>(window.get(), "btnProjectList")->isChecked());
    QCOMPARE(counter(m_project), 3);
    // Choosing the menu entry of the page already shown does not count the project a second time.
    QVERIFY(win::choose(window.get(), "miProjectDetails"));
    QCOMPARE(counter(m_project), 3);

    // Both the button and the menu entry back to the list are used, yet the counter drops only
    // once, from 3 to 2.
    QVERIFY(win::click(window.get(), "btnProjectList"));
    QVERIFY(win::choose(window.get(), "miProjectList"));
    QCOMPARE(counter(m_project), 2);

    // Closing on the project page lowers the counter once more.
    QVERIFY(win::click(window.get(), "btnProjectDetails"));
    QCOMPARE(counter(m_project), 3);
    window->close();
    QCOMPARE(counter(m_project), 2);
    QVERIFY(m_dm->Clients->CountedProjects().projects().isEmpty());  // nothing of it counted any more
}

void TstMainWindow::deleteUserLocksAsksFirst()
{
    // Every project starts at 4, so the reset shows as a drop to 0.
    SqlQuery::execute(m_other, "UPDATE ZEITEN_PROJEKT SET ZAEHLER=4");
    auto window = signIn("demo", "demo");
    QTRY_VERIFY(!win::statusText(window.get(), 0).isEmpty());

    // The answer is queued before the menu is chosen; Cancel must leave the counter at 4.
    m_script.answer(TGUXButtonId::Cancel);
    QVERIFY(win::chooseMenu(window.get(), QStringLiteral("Extras"), QStringLiteral("Nutzersperre löschen")));
    QCOMPARE(m_script.last().content,
             QStringLiteral("Es werden allle Nutzersperren gelöscht!\r\nStellen Sie sicher, dass kein anderer Benutzer "
                            "mit dem Programm arbeitet. Ansonsten kann es zu Fehler im Programm kommen!"));
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Warning);
    QCOMPARE(counter(m_project), 4);

    m_script.answer(TGUXButtonId::OK);
    QVERIFY(win::chooseMenu(window.get(), QStringLiteral("Extras"), QStringLiteral("Nutzersperre löschen")));
    // After OK the counter of m_project drops from 4 to 0.
    QCOMPARE(counter(m_project), 0);
    // Its time is noted on the server, for the counts programs left before it.
    QCOMPARE(SqlQuery::scalar(m_other, "SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' "
                                       "AND NAME='ZAEHLER_RESET' AND VAL_DATE IS NOT NULL")
                 .toInt(),
             1);
    window->close();
}

void TstMainWindow::refusedSilentSignInQueryOpensTheForm()
{
    // The server refuses the account query (a column is missing): a failure
    // of the silent path like any other, so the sign-in form opens.
    const QString table = m_db.databaseName() + QStringLiteral(".MITARBEITER");
    // Renaming the column makes the account query fail; the Restore guard renames it back in its
    // destructor, so the schema is repaired even when a QVERIFY returns early.
    m_db.runSql(QStringLiteral("ALTER TABLE %1 RENAME COLUMN MAX_POSRABATT TO MAX_POSRABATT_X").arg(table));
    struct Restore {
        const TestDatabase& db;
        QString table;
        ~Restore() { db.runSql(QStringLiteral("ALTER TABLE %1 RENAME COLUMN MAX_POSRABATT_X TO MAX_POSRABATT").arg(table)); }
    } restore{m_db, table};

    bool terminated = false;
    QString formUser;
    auto window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    connect(window.get(), &TfrmProject::terminateRequested, this, [&] { terminated = true; });
    TJEXClients& clients = *m_dm->Clients;
    clients.Settings.RegClient = QStringLiteral("Demo");
    clients.Settings.RegUser = QStringLiteral("demo");
    clients.Settings.RegPassword = QStringLiteral("demo");
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        auto* form = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        if (!form)
            return;
        // The form comes filled with the remembered user name, which is all that is read before
        // cancelling.
        formUser = form->edUserName->text();
        form->reject();
    });
    closer.start(20);
    window->show();
    QTRY_VERIFY(terminated);
    closer.stop();
    QCOMPARE(formUser, QStringLiteral("demo"));
}

void TstMainWindow::failedSettingsReadAtFirstShowIsReported()
{
    auto window = signIn("demo", "demo");
    QTRY_COMPARE(win::statusText(window.get(), 0), QStringLiteral("Dora Demo"));
    QCOMPARE(m_script.count(), 0);

    // The first-show sequence once more, without signing in, on a lost connection.
    m_dm->InClose = true;
    m_dm->Connection().close();
    window->FormShow();
    QCOMPARE(m_script.count(), 1);
    QVERIFY2(m_script.last().content.startsWith(QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen.")),
             qPrintable(m_script.last().content));
    window->close();
}

// "Mandant- / Benutzerwechsel" signs in twice (the form, then the first-show
// sequence); the grids follow the user signed in last.
void TstMainWindow::userSwitchSetsGridsUpForTheLastSignIn()
{
    auto window = signIn("demo", "demo");
    QTRY_COMPARE(win::statusText(window.get(), 0), QStringLiteral("Dora Demo"));
    TDBJEXGrid grid;
    grid.AddColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 120);
    // ColumnTag -1 after Init is what a user without the purchase-price right gets for this
    // column.
    const int ek = grid.AddColumn(QStringLiteral("EK_PREIS"), QStringLiteral("EK"), 70, 10);
    m_ui->GridHelper().Init(&grid);
    QCOMPARE(grid.ColumnTag(ek), -1);  // demo may not see purchase prices here

    // The buyer signs in (without saving the password) through one sign-in form.
    QStringList users{QStringLiteral("einkauf")};
    QTimer signer;
    // Only one name is queued, so a second sign-in form would find the list empty and be left
    // alone; an empty list afterwards proves that one form was filled.
    connect(&signer, &QTimer::timeout, this, [&] {
        auto* form = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        if (!form || users.isEmpty())
            return;
        const QString user = users.takeFirst();
        form->edUserName->setText(user);
        form->edPassWord->setText(user);
        form->btnLogin->click();
    });
    signer.start(20);
    QVERIFY(win::chooseMenu(window.get(), QStringLiteral("Datei"), QStringLiteral("Mandant- / Benutzerwechsel")));
    signer.stop();
    QVERIFY(users.isEmpty());
    // The grid set up before the switch changes without another call to Init, so the grid helper
    // follows the user signed in last.
    QCOMPARE(m_dm->Clients->Settings.ActiveUser, QStringLiteral("einkauf"));
    QCOMPARE(win::statusText(window.get(), 0), QStringLiteral("Erna Einkauf"));
    QVERIFY(grid.ColumnTag(ek) != -1);  // he may see purchase prices
    window->close();
}

void TstMainWindow::storedGroupSizesFollowTheSplitters()
{
    const QString key = QStringLiteral("USERSETTINGS\\demo\\ZEITEN_STEMPEL");
    // The stored 450 and 220 for demo are read at sign-in and applied once the project page is
    // open.
    SqlQuery::execute(m_other, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_INT, VAL_TYP) VALUES "
                              "(:K, 'TODO_SIZE_WIDTH', 450, 3), (:K, 'TIME_SIZE_HEIGHT', 220, 3)",
                      {{"K", key}});
    auto window = signIn("demo", "demo");
    QTRY_COMPARE(win::statusText(window.get(), 0), QStringLiteral("Dora Demo"));
    // The size the stored sizes are pixels of (a larger window gives the panes more room).
    window->resize(1280, 800);
    QTRY_VERIFY(win::openProject(window.get(), m_project));
    QTRY_COMPARE(window->findChild<QWidget*>(QStringLiteral("grpTodo"))->width(), 450);
    QTRY_COMPARE(window->findChild<QWidget*>(QStringLiteral("grpDetails"))->height(), 220);

    // The user narrows the task group and makes the time group lower.
    dragHandle(window->findChild<TJEXPaneSplitter*>(QStringLiteral("splTodo")), 30);
    dragHandle(window->findChild<TJEXPaneSplitter*>(QStringLiteral("splTime")), -30);
    QCOMPARE(window->findChild<QWidget*>(QStringLiteral("grpTodo"))->width(), 420);
    QCOMPARE(window->findChild<QWidget*>(QStringLiteral("grpDetails"))->height(), 190);
    // Closing writes the new sizes over the stored rows, read back below through m_other.
    window->close();
    const auto stored = [&](const char* name) {
        return SqlQuery::scalar(m_other, "SELECT VAL_INT FROM REGISTRY WHERE MAINKEY=:K AND NAME=:N",
                                {{"K", key}, {"N", name}})
            .toInt();
    };
    QCOMPARE(stored("TODO_SIZE_WIDTH"), 420);
    QCOMPARE(stored("TIME_SIZE_HEIGHT"), 190);
    QCOMPARE(stored("TODO_SIZE_ARCHIV_WIDTH"), 370);  // untouched values stay as they were
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"

