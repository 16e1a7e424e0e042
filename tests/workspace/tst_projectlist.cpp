/*
 * Tests the main window's project list against a test database made once per run: initTestCase
 * signs in as demo (user 1) through the client list written to a temporary folder, and init
 * refills ZEITEN_PROJEKT with eight rows and builds a fresh TJEXProjectController before every
 * test row. Most tests set the controller's Options, call UpdateProjectQuery and read the names
 * back through listSource; the row rules and row texts are plain functions called directly. Writes
 * go through the data module's connection and its Changes inside a TJEXTransaction, while other
 * workstations' changes are made on the separate m_conn. Dialogs never show: the guard routes them
 * to m_script, whose count tells how many questions were asked.
 */
#include "DemoClientList.h"
#include "TestDatabase.h"

#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXUiContext.h"
#include "platform/TJEXTransaction.h"
#include "workspace/project/TProjectQuestions.h"
#include "workspace/project/TProjectListLook.h"
#include "workspace/project/TProjectRowTexts.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/project/core/TJEXProjectQuery.h"
#include "workspace/project/core/TJEXProjectRowRules.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The window's part as the project pages play it: the answer to what the
// check found, and the pages it names.
class ChangeAnswers : public TProjectQuestions {
public:
    // The fifth argument of the base is left null here; everything else is the list and record
    // that the test itself drives.
    ChangeAnswers(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& list, TJEXProjectRecord& record)
        : TProjectQuestions(dm, ui, list, record, nullptr)
    {
        // Every page the questions answer with is kept in order, so tests compare the whole list
        // and must clear it between phases, as vanishedProjectGoesToTheList does before its second
        // half.
        connect(this, &TProjectQuestions::pageAnswered, this, [this](TWorkspacePage page) { pages << page; });
        // Hands this object to the record, so the record's own delete answers through it; that is
        // how vanishedProjectGoesToTheList sees the List page after DeleteProject.
        record.setUser(this, this);
    }
    // The check of the project, answered as the lists below the pages get it.
    bool check(TJEXProjectController& list, int projectId)
    {
        // Returns what outOfDate makes of the finding: true in changeCheck for each finding other
        // than Unchanged, with its message shown through m_script, but false for a soft delete
        // while deleted projects are listed.
        return IJEXProjectChangeAnswer::outOfDate(this, list.ProjectChanged(projectId));
    }
    // Filled only by the pageAnswered connection in the constructor.
    QList<TWorkspacePage> pages;
};

}  // namespace

// The project list of the main window: the rows its conditions give on
// MariaDB, the search countdown, the row rules and the change check.
class TstProjectList : public QObject {
    Q_OBJECT

private slots:
    // Runs once: database, sign-in and data module live for all tests of the run.
    void initTestCase();
    // Runs before each data row, so rows inserted by one row never reach the next.
    void init();
    void cleanupTestCase();
    void listedProjects_data();
    void listedProjects();
    void searchMatchesTheTextAsTyped_data();
    void searchMatchesTheTextAsTyped();
    void searchRunsOnceAfterTheCountdown();
    void rowEnables_data();
    void rowEnables();
    void finishHintNamesTheReason_data();
    void finishHintNamesTheReason();
    void rowLookAndHints();
    void committedWriteShowsInTheList_data();
    void committedWriteShowsInTheList();
    void rowInEditKeepsWhatTheUserTyped();
    void rowReadAgainKeepsTheListsConditions_data();
    void rowReadAgainKeepsTheListsConditions();
    void changeCheck_data();
    void changeCheck();
    void vanishedProjectGoesToTheList();
    void runningTimeOfAnyUser();
    void currentProjectFollowsTheRow();
    void demoDatabaseListsWhatDemoMaySee();

private:
    // Runs on m_conn, not on the data module's connection: the list learns of these writes only
    // when it reads again, as with another workstation. Returns what SqlQuery::execute returns.
    int exec(const QString& sql, const QVariantMap& params = {}) { return SqlQuery::execute(m_conn, sql, params); }
    // Project names in init are unique; a name not found gives a null value, and toInt makes that
    // 0.
    int idOf(const QString& name);
    // Walks the list's data set from first to eof, so it leaves the cursor past the last row.
    QStringList listedNames();

    // Created in initTestCase under the name projectlist; every other connection and the data
    // module point at it.
    TestDatabase m_db;
    QSqlDatabase m_conn;
    // Holds the client list written by writeDemoClientList, which ReadClients reads back as
    // jex15.cfg.
    QTemporaryDir m_dir;
    std::unique_ptr<TJEXUiContext> m_ui;  // the window services, as the program makes them
    std::unique_ptr<TDM1> m_dm;
    // Rebuilt in each init, so options and search set by one test never carry over.
    std::unique_ptr<TJEXProjectController> m_list;
    TGUXScriptedPresenter m_script;
    // Installs m_script as presenter for as long as it lives; it is made before the data module so
    // no dialog of the sign-in can reach a real window.
    std::unique_ptr<TGUXPresenterGuard> m_guard;
};

void TstProjectList::initTestCase()
{
    // Test mode is set before anything creates the data module, so nothing it stores lands in the
    // user's real standard paths.
    QStandardPaths::setTestModeEnabled(true);
    m_db = TestDatabase::create(QStringLiteral("projectlist"));
    m_conn = m_db.connect(QStringLiteral("projectlist_check"));
    QVERIFY(writeDemoClientList(m_db, m_dir.path()));
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("projectlist"));
    // Takes the clients object owned by m_dm, so it is made after the data module and reset right
    // after it in cleanupTestCase.
    m_ui = std::make_unique<TJEXUiContext>(m_dm->Clients.get());
    TJEXClients& clients = *m_dm->Clients;
    QVERIFY(clients.ReadClients(QStringLiteral("jex15.cfg"), m_dir.path()));
    // The connection chosen by name must be one of the clients in the list written above.
    QVERIFY(clients.SetConnect(QStringLiteral("Demo")));
    QVERIFY2(clients.Connect(), qPrintable(clients.LastError()));
    QVERIFY2(clients.Login(QStringLiteral("demo"), QStringLiteral("demo"), false), qPrintable(clients.LastError()));
    // User 1 is demo: the rows with MA_ID 1 in init are its own, those with MA_ID 2 another
    // user's.
    QCOMPARE(clients.Settings.ActiveUserId, 1);
}

void TstProjectList::init()
{
    // Stamps go first: runningTimeOfAnyUser adds stamps whose projects init removes next.
    exec("DELETE FROM ZEITEN_STEMPEL");
    exec("DELETE FROM ZEITEN_PROJEKT");
    // Statuses 0 to 3, a deleted project, another user's and an own private project.
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, STATUS, DEL_FLAG, PRIVAT, NAME, PROJEKTNUMMER, KUN_NAME1, KUN_NAME2) VALUES "
         "(2, 0, 0, 0, 'Aktiv', '000010', 'Müller GmbH', NULL),"
         "(2, 1, 0, 0, 'Pause', '000011', NULL, 'c/o Müller'),"
         "(2, 2, 0, 0, 'Abrechnen', '000012', 'Schneider', NULL),"
         "(2, 3, 0, 0, 'Fertig', '000013', NULL, NULL),"
         "(1, 0, 1, 0, 'Gelöscht', '000014', NULL, NULL),"
         "(2, 0, 0, 1, 'Fremd privat', '000015', 'Müller GmbH', NULL),"
         "(1, 0, 0, 1, 'Eigen privat', '000016', NULL, NULL),"
         "(2, 0, 0, 0, 'Rabatt 100%', NULL, NULL, NULL)");
    // The controller refers to *m_dm, which outlives it until cleanupTestCase.
    m_list = std::make_unique<TJEXProjectController>(*m_dm);
    // A fixed sort by ZP_ID makes the listed order the insert order above, which every expected
    // name list relies on.
    m_list->SortText = [] { return QStringLiteral("ZP.ZP_ID"); };
    m_script.clear();
}

// m_list refers to the data module and goes first; the guard goes last so any dialog during
// teardown still reaches the script.
void TstProjectList::cleanupTestCase()
{
    m_list.reset();
    m_dm.reset();
    m_ui.reset();
    m_guard.reset();
}

int TstProjectList::idOf(const QString& name)
{
    return SqlQuery::scalar(m_conn, "SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE NAME=:N", {{"N", name}}).toInt();
}

QStringList TstProjectList::listedNames()
{
    QStringList names;
    TJEXDataSet& ds = m_list->listSource();
    for (ds.first(); !ds.eof(); ds.next())
        names << ds.field(QStringLiteral("NAME")).asString();
    return names;
}

// filter 99 lists every status, 0 to 3 pick one status, and per the rows an unknown value such as
// 7 lists every status as well. Of the eight rows, Gelöscht (deleted) and Fremd privat (another
// user's private project) are never in `visible`.
void TstProjectList::listedProjects_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("hideClosed");
    QTest::addColumn<bool>("showDeleted");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");

    const QStringList visible{"Aktiv", "Pause", "Abrechnen", "Fertig", "Eigen privat", "Rabatt 100%"};
    // Expected names are in ZP_ID order because of the sort fixed in init.
    QTest::newRow("all") << 99 << false << false << "" << visible;
    QTest::newRow("closed only") << 3 << false << false << "" << QStringList{"Fertig"};
    QTest::newRow("interrupted") << 1 << false << false << "" << QStringList{"Pause"};
    QTest::newRow("hide closed") << 99 << true << false << "" << QStringList{"Aktiv", "Pause", "Abrechnen", "Eigen privat", "Rabatt 100%"};
    // hideClosed yields to an explicit filter for status 3: Fertig is still listed.
    QTest::newRow("hide closed under filter 3") << 3 << true << false << "" << QStringList{"Fertig"};
    QTest::newRow("deleted shown") << 99 << false << true << ""
                                   << QStringList{"Aktiv", "Pause", "Abrechnen", "Fertig", "Gelöscht", "Eigen privat",
                                                  "Rabatt 100%"};
    QTest::newRow("unknown filter lists every status") << 7 << false << false << "" << visible;
    // The search is case-insensitive and reads both customer lines: Aktiv matches through
    // KUN_NAME1, Pause through KUN_NAME2; Fremd privat matches too but stays hidden.
    QTest::newRow("customer lines") << 99 << false << false << "müller" << QStringList{"Aktiv", "Pause"};
    // Blanks, tab and CR LF around the text are trimmed before matching, so this lists the same
    // rows as "müller".
    QTest::newRow("blanks, tab and line break around the search") << 99 << false << false << " \tMüller\r\n"
                                                                   << QStringList{"Aktiv", "Pause"};
    // "00001" is contained in the numbers 000010 to 000016; Rabatt 100% has no number, and Fremd
    // privat stays hidden even with deleted rows shown.
    QTest::newRow("number") << 99 << false << true << "00001" << QStringList{"Aktiv", "Pause", "Abrechnen", "Fertig",
                                                                            "Gelöscht", "Eigen privat"};
    // A typed % is a literal character, not a wildcard, so only the name holding a percent sign
    // matches.
    QTest::newRow("percent matches a percent sign") << 99 << false << false << "%" << QStringList{"Rabatt 100%"};
    // A search of only blanks trims to nothing and leaves the list unfiltered.
    QTest::newRow("only blanks") << 99 << false << false << "  " << visible;
    QTest::newRow("nothing") << 99 << false << false << "xyz" << QStringList{};
}

void TstProjectList::listedProjects()
{
    QFETCH(int, filter);
    QFETCH(bool, hideClosed);
    QFETCH(bool, showDeleted);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    TJEXProjectListOptions& options = m_list->Options();
    options.filter = filter;
    options.hideClosed = hideClosed;
    options.showDeleted = showDeleted;
    options.search = search;
    // The options take effect only through this call; setting them alone does not reopen the list.
    m_list->UpdateProjectQuery();
    QCOMPARE(listedNames(), expected);
    // CALC_PROCESS of the current row: 1 for each seeded project, none of which has a document
    // (the hint for 1 reads that there is none), and 0 when the list is empty and no row is
    // current.
    QCOMPARE(m_list->projects().value(QStringLiteral("CALC_PROCESS")).toInt(), expected.isEmpty() ? 0 : 1);
}

// Backslash, % and _ match as typed; each row's text matches exactly one of the five names
// inserted below and none of the init rows.
void TstProjectList::searchMatchesTheTextAsTyped_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("backslash") << "Back\\Slash" << QStringList{"Back\\Slash"};
    QTest::newRow("backslash alone") << "\\" << QStringList{"Back\\Slash"};
    QTest::newRow("backslash before a letter") << "k\\s" << QStringList{"Back\\Slash"};
    QTest::newRow("percent") << "50%" << QStringList{"Rabatt 50%"};
    // The underscore is no single-letter wildcard: AxB is not found, while A_B matches despite
    // case.
    QTest::newRow("underscore") << "a_b" << QStringList{"A_B"};
    QTest::newRow("plain words still match inside") << "stunde" << QStringList{"50 Stunden"};
}

void TstProjectList::searchMatchesTheTextAsTyped()
{
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    // Inserted for each data row, since init empties the table before every row.
    for (const QString name : {"Back\\Slash", "Rabatt 50%", "50 Stunden", "A_B", "AxB"})
        exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, STATUS, DEL_FLAG, PRIVAT, NAME) VALUES (2, 0, 0, 0, :N)",
             {{"N", name}});
    m_list->Options().search = search;
    m_list->UpdateProjectQuery();
    QCOMPARE(listedNames(), expected);
}

void TstProjectList::searchRunsOnceAfterTheCountdown()
{
    int opens = 0;
    // Counts every open of the list's data set, to prove the first letter's countdown never ran a
    // query.
    m_list->listSource().afterOpen = [&](TJEXDataSet&) { ++opens; };
    m_list->setSearchText(QStringLiteral("a"));
    // Waits until more than two ticks have passed, so the reset checked next is visible.
    QTRY_VERIFY(m_list->searchTicksLeft() < TJEXProjectController::SearchTicks - 2);
    m_list->setSearchText(QStringLiteral("ab"));  // the second letter starts the count anew
    QCOMPARE(m_list->searchTicksLeft(), TJEXProjectController::SearchTicks);
    QVERIFY(m_list->searchPending());
    QCOMPARE(opens, 0);
    // No query runs until the countdown ends; ten seconds bound the wait for the timer.
    QTRY_VERIFY_WITH_TIMEOUT(!m_list->searchPending(), 10000);
    QCOMPARE(opens, 1);
    // Names containing "ab" in any case: Abrechnen and Rabatt; the other seeded rows and their
    // customer lines hold no "ab".
    QCOMPARE(listedNames(), (QStringList{"Abrechnen", "Rabatt 100%"}));
    // The typed text is bound wrapped in % signs, a contains match; literal % in the text still
    // works, as listedProjects shows.
    QCOMPARE(m_list->projects().param(QStringLiteral("SEARCH")).toString(), QStringLiteral("%ab%"));
}

void TstProjectList::rowEnables_data()
{
    // The row states are positional; the row names say what each case stands for.
    QTest::addColumn<TJEXProjectRowState>("row");
    QTest::addColumn<TJEXProjectRights>("rights");
    QTest::addColumn<QString>("expected");

    // expected: the names of the enabled parts, in the order listed in rowEnables().
    TJEXProjectRights all{true, true, true, true};
    TJEXProjectRights readOnly{false, false, false, true};
    QTest::newRow("active with document and customer")
        << TJEXProjectRowState{true, 5, 0, false, 9, 3, false} << all
        << "printList printProject delete deleteArchive info statusArchive status removeAddress tools edit panels";
    QTest::newRow("to bill with document and times")
        << TJEXProjectRowState{true, 5, 2, false, 9, -1, false, true} << all
        << "finish printList printProject delete deleteArchive statusArchive status tools edit panels tag";
    QTest::newRow("to bill with document, no times")
        << TJEXProjectRowState{true, 5, 2, false, 9, -1, false, false} << all
        << "printList printProject delete deleteArchive statusArchive status tools edit panels tag";
    QTest::newRow("closed with document and times")
        << TJEXProjectRowState{true, 5, 3, false, 9, -1, false, true} << all
        << "printList printProject delete deleteArchive statusArchive status tools edit panels tag";
    QTest::newRow("active with document and times")
        << TJEXProjectRowState{true, 5, 0, false, 9, -1, false, true} << all
        << "printList printProject delete deleteArchive statusArchive status tools edit panels";
    QTest::newRow("to bill without the edit right")
        << TJEXProjectRowState{true, 5, 2, false, 9, -1, false, true} << TJEXProjectRights{false, true, true, true}
        << "printList printProject delete deleteArchive tools panels tag";
    QTest::newRow("to bill without document")
        << TJEXProjectRowState{true, 5, 2, false, -1, -1, false} << all
        << "printList printProject delete deleteArchive statusArchive status tools edit documentFields tag";
    QTest::newRow("deleted") << TJEXProjectRowState{true, 5, 2, true, 9, 3, false, true} << all
                             << "printList printProject restore status tools edit panels tag";
    QTest::newRow("status boxes need the edit right")
        << TJEXProjectRowState{true, 5, 0, false, -1, 3, false} << readOnly
        << "printList printProject info tools documentFields";
    // A default row state, as for an empty list, still enables edit and documentFields.
    QTest::newRow("empty list") << TJEXProjectRowState{} << all << "edit documentFields";
    // A new project's row, per this data, keeps printList and the archive parts but loses
    // printProject and delete.
    QTest::newRow("new project keeps its controls")
        << TJEXProjectRowState{true, 0, 0, false, -1, -1, true} << all
        << "printList deleteArchive statusArchive documentFields";
}

void TstProjectList::rowEnables()
{
    QFETCH(TJEXProjectRowState, row);
    QFETCH(TJEXProjectRights, rights);
    QFETCH(QString, expected);
    const TJEXProjectEnables e = ProjectRowEnables(row, rights);
    QStringList on;
    // Each name appears in `expected` in this order. "edit" counts only when both setEditControls
    // and editControls are set, and "tag" only when detailsTag equals 1.
    const QList<QPair<const char*, bool>> parts{
        {"finish", e.finish},         {"printList", e.printList},         {"printProject", e.printProject},
        {"delete", e.deleteProject},  {"deleteArchive", e.deleteArchive}, {"info", e.info},
        {"restore", e.restore},       {"statusArchive", e.statusArchive}, {"status", e.status},
        {"removeAddress", e.removeAddress}, {"tools", e.detailTools},
        {"edit", e.setEditControls && e.editControls}, {"documentFields", e.documentFields},
        {"panels", e.documentPanels}, {"tag", e.detailsTag == 1}};
    for (const auto& [name, enabled] : parts)
        if (enabled)
            on << QString::fromLatin1(name);
    QCOMPARE(on.join(QLatin1Char(' ')), expected);
    // The details panel follows hasRows alone, whatever the rights.
    QCOMPARE(e.projectDetails, row.hasRows);
    // The document label depends only on whether the document panels are enabled.
    QCOMPARE(TProjectRowTexts::documentLabel(e.documentPanels),
             e.documentPanels ? QStringLiteral("Beleg:") : QStringLiteral("- Kein Beleg zugeteilt - "));
    // A greyed "Abrechnen" says why; an enabled one has nothing to explain.
    QCOMPARE(TProjectRowTexts::finishHint(e.finishRefusal).isEmpty(), e.finish);
}

// The first reason that keeps "Abrechnen" greyed is the one its hint names.
void TstProjectList::finishHintNamesTheReason_data()
{
    QTest::addColumn<TJEXProjectRowState>("row");
    QTest::addColumn<bool>("canEdit");
    QTest::addColumn<QString>("hint");
    QTest::newRow("no document") << TJEXProjectRowState{true, 5, 2, false, -1, -1, false, true} << true
                                 << "Abrechnen nicht möglich: Dem Projekt ist kein Vorgang zugewiesen.";
    QTest::newRow("no right") << TJEXProjectRowState{true, 5, 2, false, 9, -1, false, true} << false
                              << "Abrechnen nicht möglich: Sie haben keine Berechtigung, das Projekt zu bearbeiten.";
    QTest::newRow("no times") << TJEXProjectRowState{true, 5, 2, false, 9, -1, false, false} << true
                              << "Abrechnen nicht möglich: Es sind keine Zeiten vorhanden.";
    QTest::newRow("closed") << TJEXProjectRowState{true, 5, 3, false, 9, -1, false, true} << true
                            << "Abrechnen nicht möglich: Das Projekt steht nicht auf \"Abrechnen\".";
    QTest::newRow("deleted") << TJEXProjectRowState{true, 5, 2, true, 9, -1, false, true} << true
                             << "Abrechnen nicht möglich: Das Projekt ist gelöscht.";
}

void TstProjectList::finishHintNamesTheReason()
{
    QFETCH(TJEXProjectRowState, row);
    QFETCH(bool, canEdit);
    QFETCH(QString, hint);
    // Only the first right varies; compare rowEnables's row without the edit right, which loses
    // finish. Each row here has exactly one reason, so the hint checked is its own.
    const TJEXProjectEnables e = ProjectRowEnables(row, TJEXProjectRights{canEdit, true, true, true});
    QVERIFY(!e.finish);
    QCOMPARE(TProjectRowTexts::finishHint(e.finishRefusal), hint);
}

void TstProjectList::rowLookAndHints()
{
    using L = TProjectListLook;
    // An invalid text colour means the row keeps the grid's default.
    QCOMPARE(L::rowLook(ProjectRowMark(true, 3, 99)).text, QColor(255, 0, 0));
    QVERIFY(L::rowLook(ProjectRowMark(true, 0, 99)).strikeOut);
    // Same arguments as the next line except the last, 99 against 3; only with 99 does the row
    // turn grey.
    QCOMPARE(L::rowLook(ProjectRowMark(false, 3, 99)).text, QColor(0xC0, 0xC0, 0xC0));
    QVERIFY(!L::rowLook(ProjectRowMark(false, 3, 3)).text.isValid());
    QVERIFY(!L::rowLook(ProjectRowMark(false, 2, 99)).text.isValid());
    // Hints exist only for certain columns and values; PRIORITAET 3 and any NAME get an empty
    // string.
    QCOMPARE(L::cellHint("STATUS", 2), QStringLiteral("Projekt abrechnen!"));
    QCOMPARE(L::cellHint("PRIORITAET", 2), QStringLiteral("Priorität hoch"));
    QCOMPARE(L::cellHint("CALC_PROCESS", 1), QStringLiteral("KEIN Vorgang zum Projekt vorhanden"));
    QCOMPARE(L::cellHint("PRIORITAET", 3), QString());
    QCOMPARE(L::cellHint("NAME", 0), QString());
}

// A write committed in this program (a stamp that set the project's progress,
// a task, the project itself) shows in the list at once: the current row, or
// another listed row without moving the current one. A rollback shows nothing.
void TstProjectList::committedWriteShowsInTheList_data()
{
    // Which kind of write Changes is told of after the UPDATE.
    QTest::addColumn<QString>("written");  // project, stamp, todo
    QTest::addColumn<QString>("row");      // the project written
    QTest::addColumn<bool>("committed");
    QTest::addColumn<int>("shown");        // FORTSCHRITT in the list afterwards
    QTest::newRow("project") << "project" << "Aktiv" << true << 40;
    QTest::newRow("stamp") << "stamp" << "Aktiv" << true << 40;
    QTest::newRow("task") << "todo" << "Aktiv" << true << 40;
    QTest::newRow("rolled back") << "project" << "Aktiv" << false << 0;
    // A project write reaches another listed row too; a stamp write of another project (last row)
    // does not show, so per this data a stamp refreshes only the current row.
    QTest::newRow("other listed project") << "project" << "Pause" << true << 40;
    QTest::newRow("stamp of another project") << "stamp" << "Pause" << true << 0;
}

void TstProjectList::committedWriteShowsInTheList()
{
    QFETCH(QString, written);
    QFETCH(QString, row);
    QFETCH(bool, committed);
    QFETCH(int, shown);
    m_list->UpdateProjectQuery();
    const int current = idOf(QStringLiteral("Aktiv"));
    const int id = idOf(row);
    // Located before the spy is made, so this move is not counted.
    QVERIFY(m_list->Locate(current));
    QSignalSpy moved(m_list.get(), &TJEXProjectController::currentProjectChanged);
    {
        // The UPDATE and the Changes call share the data module's connection and transaction, so
        // the list sees the new value only once it commits.
        TJEXTransaction tx(m_dm->Connection());
        SqlQuery::execute(m_dm->Connection(), "UPDATE ZEITEN_PROJEKT SET FORTSCHRITT=40 WHERE ZP_ID=:ID", {{"ID", id}});
        TJEXDataChanges& changes = m_dm->Changes;
        if (written == QLatin1String("project"))
            changes.projectWritten(m_dm->Connection(), id);
        else if (written == QLatin1String("stamp"))
            changes.stampWritten(m_dm->Connection(), 1, id);
        else
            changes.todoWritten(m_dm->Connection(), 1, id);
        // Without commit the transaction ends at the closing brace, which the "rolled back" row
        // relies on to show the old 0.
        if (committed)
            tx.commit();
    }
    // The refresh must not move the current row, whichever row it updated.
    QCOMPARE(moved.count(), 0);  // the current row stayed where it was
    QCOMPARE(m_list->CurrentProjectId(), current);
    // Moving to the written row comes last, after the spy has been checked.
    QVERIFY(m_list->Locate(id));
    QCOMPARE(m_list->projects().value(QStringLiteral("FORTSCHRITT")).toInt(), shown);
}

// The row the user is editing keeps the typed value; its save finds what changed.
void TstProjectList::rowInEditKeepsWhatTheUserTyped()
{
    // The record is made so that Cancel can end the edit at the end of the test.
    TJEXProjectRecord record(*m_dm, *m_list);
    m_list->UpdateProjectQuery();
    const int id = idOf(QStringLiteral("Aktiv"));
    QVERIFY(m_list->Locate(id));
    // The row is put in edit on the list source itself, as a grid edit would.
    QVERIFY(m_list->listSource().edit());
    m_list->listSource().setValue(QStringLiteral("NAME"), QStringLiteral("Getippt"));
    // The progress changes on m_conn behind the list, and only the following write report asks it
    // to read the row again.
    exec("UPDATE ZEITEN_PROJEKT SET FORTSCHRITT=40 WHERE ZP_ID=:ID", {{"ID", id}});
    m_dm->Changes.projectWritten(m_dm->Connection(), id);
    QCOMPARE(m_list->projects().value(QStringLiteral("NAME")).toString(), QStringLiteral("Getippt"));
    // The row in edit is not read again: the typed name stays, and the progress from the database
    // is not taken either.
    QCOMPARE(m_list->projects().value(QStringLiteral("FORTSCHRITT")).toInt(), 0);
    // Drops the typed name, so the row leaves edit before the record goes away.
    record.Cancel();
}

// Another user changed the current project so that the list's conditions no
// longer hold (private to him, deleted, closed while closed ones are hidden);
// a write of ours then reads the row again, and the project leaves the list.
// A change that only the search no longer finds keeps it: the user works on it.
void TstProjectList::rowReadAgainKeepsTheListsConditions_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("written");  // project, stamp, todo
    QTest::addColumn<bool>("hideClosed");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("stays");
    // Each change is made on m_conn and then one write of ours is reported; only the renamed rows
    // stay listed and current.
    QTest::newRow("made private, stamp written") << "PRIVAT=1" << "stamp" << false << "" << false;
    QTest::newRow("made private, project written") << "PRIVAT=1" << "project" << false << "" << false;
    QTest::newRow("deleted, task written") << "DEL_FLAG=1" << "todo" << false << "" << false;
    QTest::newRow("closed, closed ones hidden") << "STATUS=3" << "stamp" << true << "" << false;
    // The search "Akt" no longer finds "Umbenannt", yet the row stays, since the user is working
    // on it.
    QTest::newRow("renamed past the search") << "NAME='Umbenannt'" << "stamp" << false << "Akt" << true;
    QTest::newRow("renamed") << "NAME='Umbenannt'" << "project" << false << "" << true;
}

void TstProjectList::rowReadAgainKeepsTheListsConditions()
{
    QFETCH(QString, change);
    QFETCH(QString, written);
    QFETCH(bool, hideClosed);
    QFETCH(QString, search);
    QFETCH(bool, stays);
    m_list->Options().hideClosed = hideClosed;
    m_list->Options().search = search;
    m_list->UpdateProjectQuery();
    const int id = idOf(QStringLiteral("Aktiv"));
    QVERIFY(m_list->Locate(id));
    // Made on m_conn, behind the list's back; the change reaches the list only through the write
    // reported below.
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET %1 WHERE ZP_ID=:ID").arg(change), {{"ID", id}});
    {
        TJEXTransaction tx(m_dm->Connection());
        TJEXDataChanges& changes = m_dm->Changes;
        if (written == QLatin1String("project"))
            changes.projectWritten(m_dm->Connection(), id);
        else if (written == QLatin1String("stamp"))
            changes.stampWritten(m_dm->Connection(), 1, id);
        else
            changes.todoWritten(m_dm->Connection(), 1, id);
        // Committed in every row, so a row that leaves the list does so because of its conditions
        // alone.
        tx.commit();
    }
    QCOMPARE(m_list->CurrentProjectId() == id, stays);
    QCOMPARE(m_list->Locate(id), stays);
    if (stays)
        QCOMPARE(m_list->projects().value(QStringLiteral("NAME")).toString(), QStringLiteral("Umbenannt"));
    // Leaving the list asks nothing: no dialog is shown in any row.
    QCOMPARE(m_script.count(), 0);
}

void TstProjectList::changeCheck_data()
{
    // A column of ZEITEN_PROJEKT set on m_conn before the check; the empty string means no change.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("found");  // TJEXProjectChange
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("toList");
    const auto found = [](TJEXProjectChange change) { return int(change); };
    QTest::newRow("nothing") << "" << found(TJEXProjectChange::Unchanged) << false << "" << false;
    // Changes to the open counter, additional information and the plain-text twin of the
    // description are not counted as changes of the project.
    QTest::newRow("open counter") << "ZAEHLER=ZAEHLER+1" << found(TJEXProjectChange::Unchanged) << false << ""
                                  << false;
    QTest::newRow("additional information") << "INFO_1='neu'" << found(TJEXProjectChange::Unchanged) << false << ""
                                            << false;
    QTest::newRow("plain twin") << "BESCHREIBUNG_PLAINTEXT='neu'" << found(TJEXProjectChange::Unchanged) << false
                                << "" << false;
    QTest::newRow("name") << "NAME='Umbenannt'" << found(TJEXProjectChange::Changed) << true
                          << "Das Projekt wurde zwischenzeitlich geändert!\r\nProjekt wird neu geladen" << false;
    // Status changes, closing and deletion send the user to the list page; a mere rename only
    // reloads the project in place.
    QTest::newRow("status") << "STATUS=1" << found(TJEXProjectChange::StatusChanged) << true
                            << "Der Status des Projekts wurde zwischenzeitlich geändert!\r\nÖffnen Sie das Projekt erneut."
                            << true;
    QTest::newRow("closed") << "STATUS=3" << found(TJEXProjectChange::Closed) << true
                            << "Das Projekt wurde zwischenzeitlich abgeschlossen!" << true;
    QTest::newRow("deleted") << "DEL_FLAG=1" << found(TJEXProjectChange::Vanished) << true
                             << "Das Project ist nicht mehr verfügbar oder gelöscht!" << true;
}

void TstProjectList::changeCheck()
{
    QFETCH(QString, change);
    QFETCH(int, found);
    QFETCH(bool, changed);
    QFETCH(QString, message);
    QFETCH(bool, toList);
    TJEXProjectRecord record(*m_dm, *m_list);
    // Made after the record, which it registers itself with.
    ChangeAnswers window(*m_dm, *m_ui, *m_list, record);
    m_list->UpdateProjectQuery();
    const int id = idOf(QStringLiteral("Aktiv"));
    QVERIFY(m_list->Locate(id));
    if (!change.isEmpty())
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET %1 WHERE ZP_ID=:ID").arg(change), {{"ID", id}});
    // The check only reads: it names what it found and tells no one.
    QCOMPARE(int(m_list->ProjectChanged(id)), found);
    // ProjectChanged alone showed nothing and answered no page; both happen only through check
    // below.
    QCOMPARE(m_script.count(), 0);
    QVERIFY(window.pages.isEmpty());
    QCOMPARE(window.check(*m_list, id), changed);
    // One message exactly when the data names one; the rows with no change ask nothing.
    QCOMPARE(m_script.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(m_script.last().content, message);
    QCOMPARE(window.pages.count(TWorkspacePage::List), toList ? 1 : 0);
    // While a new project is being entered nothing is checked.
    QVERIFY(record.AddProject());
    QVERIFY(m_list->isNewRecord());
    QCOMPARE(m_list->ProjectChanged(id), TJEXProjectChange::Unchanged);
    QVERIFY(!window.check(*m_list, id));
    // Discards the new project so the list leaves the new record.
    record.Cancel();
}

void TstProjectList::vanishedProjectGoesToTheList()
{
    TJEXProjectRecord record(*m_dm, *m_list);
    ChangeAnswers window(*m_dm, *m_ui, *m_list, record);
    // With deleted projects listed, a soft delete keeps the project in the list.
    m_list->Options().showDeleted = true;
    m_list->UpdateProjectQuery();
    const int id = idOf(QStringLiteral("Pause"));
    QVERIFY(m_list->Locate(id));

    // Soft-deleted meanwhile with deleted projects shown: it stays current, on the archive page.
    exec("UPDATE ZEITEN_PROJEKT SET DEL_FLAG=1 WHERE ZP_ID=:ID", {{"ID", id}});
    // A soft delete here is no reason to leave: check answers false and only switches to the
    // archive page.
    QVERIFY(!window.check(*m_list, id));
    QCOMPARE(window.pages, QList<TWorkspacePage>{TWorkspacePage::Archive});
    QCOMPARE(m_list->CurrentProjectId(), id);
    QVERIFY(m_list->projects().value(QStringLiteral("DEL_FLAG")).toBool());

    // Removed by others while our own delete asks its question: the list
    // page; our own delete says nothing more.
    exec("UPDATE ZEITEN_PROJEKT SET DEL_FLAG=0 WHERE ZP_ID=:ID", {{"ID", id}});
    // Reads the lists again so the row no longer carries DEL_FLAG=1 from the first half.
    m_list->ReloadLists();
    QVERIFY(m_list->Locate(id));
    m_script.clear();
    window.pages.clear();
    bool removed = false;
    // Runs when the delete's question is shown; the removed flag removes the row only once, so it
    // is gone between the question and the delete itself.
    m_script.setOnPresent([&](const TGUXDialogRequest&) {
        if (!removed)
            exec("DELETE FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", id}});
        removed = true;
    });
    m_script.answer(TGUXButtonId::Yes);
    // Answered Yes, the delete still fails because the row vanished while the question was open.
    QVERIFY(!record.DeleteProject(TJEXProjectRecord::DeleteButton::ProjectPage));
    // Cleared so no later dialog runs the hook.
    m_script.setOnPresent(nullptr);
    QCOMPARE(m_script.count(), 1);  // the delete's own question
    QVERIFY(!m_script.last().content.contains(QStringLiteral("nicht mehr verfügbar")));
    QCOMPARE(window.pages, QList<TWorkspacePage>{TWorkspacePage::List});
    // The delete's running state ends even on this failed path.
    QVERIFY(!m_list->isDeleting());
    QVERIFY(!m_list->Locate(id));
}

void TstProjectList::runningTimeOfAnyUser()
{
    const int id = idOf(QStringLiteral("Aktiv"));
    // All three stamps belong to user 2, not to demo: a running time of any user counts.
    const QString stamp = QStringLiteral(
        "INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ENDE, DEL_FLAG, ERSTELLT) VALUES (:ID, 2, 'P', NOW(), %1, %2, NOW())");
    exec(stamp.arg("NOW()", "0"), {{"ID", id}});
    // One ended stamp and one open but deleted stamp: neither counts as running.
    exec(stamp.arg("NULL", "1"), {{"ID", id}});
    QVERIFY(!m_list->HasRunningTime(id));
    exec(stamp.arg("NULL", "0"), {{"ID", id}});
    QVERIFY(m_list->HasRunningTime(id));
    // The check is per project: Pause has no stamp at all.
    QVERIFY(!m_list->HasRunningTime(idOf(QStringLiteral("Pause"))));
}

void TstProjectList::currentProjectFollowsTheRow()
{
    QList<int> followed;
    // Connected before the query opens, so the first current project is recorded too.
    connect(m_list.get(), &TJEXProjectController::currentProjectChanged, this, [&](int id) { followed << id; });
    m_list->UpdateProjectQuery();
    const int first = m_list->CurrentProjectId();
    QVERIFY(first > 0);
    m_list->listSource().next();
    const int second = m_list->CurrentProjectId();
    // Refresh keeps the same project current, so no signal is added between the two expected ids.
    m_list->listSource().refresh();  // the same project: nothing to follow
    QCOMPARE(followed, (QList<int>{first, second}));
    m_list->Options().search = QStringLiteral("xyz");
    m_list->UpdateProjectQuery();
    // An empty list reports 0 as the current project.
    QCOMPARE(followed.last(), 0);
    QCOMPARE(m_list->CurrentProjectId(), 0);
}

void TstProjectList::demoDatabaseListsWhatDemoMaySee()
{
    // A database of the Demo kind, separate from m_db, with its own demo data.
    const TestDatabase demo = TestDatabase::create(QStringLiteral("projectlist_demo"), TestDatabase::Demo);
    QSqlDatabase db = demo.connect(QStringLiteral("projectlist_demo"));
    const auto listed = [&](bool showDeleted) {
        TJEXProjectListOptions options;
        // Options are built here without a controller, so only the conditions of TJEXProjectQuery
        // are tested.
        options.userId = 1;  // demo
        options.showDeleted = showDeleted;
        const TJEXProjectListConditions built = TJEXProjectQuery::Conditions(options);
        SqlQuery query(db);
        // Each condition sits in its own parentheses, so one containing OR cannot widen the
        // others.
        query.setSql(TJEXProjectQuery::SelectSql() + QStringLiteral(" WHERE (") + built.conditions.join(") AND (")
                     + QStringLiteral(") ORDER BY ZP.PROJEKTNUMMER"));
        for (auto it = built.params.cbegin(); it != built.params.cend(); ++it)
            query.bind(it.key(), it.value());
        query.exec();
        QStringList numbers;
        for (; !query.eof(); query.next())
            numbers << query.asString(QStringLiteral("PROJEKTNUMMER")) + QLatin1Char('/')
                           + query.asString(QStringLiteral("BELEGART"));
        return numbers;
    };
    // Document kinds are not cut: a closed invoice reads in full.
    QCOMPARE(listed(false), (QStringList{"000001/Auftrag", "000002/Rechnung", "000003/", "000004/Rechnung abgeschlossen",
                                         "000005/", "ERP-0001/Auftrag abgeschlossen"}));
    // Showing deleted projects adds one row; the private project of another user is never listed.
    QCOMPARE(listed(true).size(), 7);  // the deleted one; never the private project of test
    QCOMPARE(SqlQuery::scalar(db, "SELECT VAL_INT2 FROM REGISTRY WHERE NAME='ZEIT-PROJEKT'").toInt(), 8);
    // Closed before `demo` goes out of scope at the end of the test.
    db.close();
}

QTEST_MAIN(TstProjectList)
#include "tst_projectlist.moc"
