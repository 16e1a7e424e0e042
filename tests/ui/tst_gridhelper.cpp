/*
 * Tests TJEXGridHelper against a per-run test database. Each test builds a four-column TDBJEXGrid
 * and drives the helper's set-up, sort, layout and column-chooser calls the way a form does. It
 * then checks the grid's state and reads the REGISTRY rows directly through a second connection.
 * init signs "demo" in again, builds a fresh helper, and clears every USERSETTINGS row and every
 * scripted message, so no test sees stored layouts or messages left by another. Layout text is
 * four '#'-separated parts: column count, widths, visual order and per-column flags.
 */
#include "GUX/TDBJEXGrid.h"
#include "TestDatabase.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXGridHelper.h"
#include "ui/TfrmDbGridLayoutDialog.h"
#include "ui/TJEXUiContext.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

// The grid service against the test server: set-up by rights, the context
// menu, per-user layouts and sort rows in REGISTRY, the column chooser.
class TestGridHelper : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    // Separate connection used only to plant and inspect REGISTRY rows, apart from the connection
    // the clients use.
    QSqlDatabase m_conn;
    std::unique_ptr<TJEXClients> m_clients;
    std::unique_ptr<TJEXGridHelper> m_helper;
    TGUXDialog m_dialog;
    TGUXScriptedPresenter m_script;
    // Created with the scripted presenter in initTestCase and released last in cleanupTestCase,
    // after the helper and clients.
    std::unique_ptr<TGUXPresenterGuard> m_guard;

    // Data columns start at 1 because column 0 is the grid's leading column, whose width is the 20
    // at the front of every layout string.
    enum Col { cName = 1, cOrt, cEk, cIntern };
    const QString kKey = QStringLiteral("TST_GRID");
    // Layout after Init of the four-column grid: count 5, widths 20,120,80, then 0 for the tagged
    // EK and Intern columns, identity order, and every flag 1.
    const QString kDesigned = QStringLiteral("5#20,120,80,0,0#0,1,2,3,4#1,1,1,1,1");

    void signIn(const QString& user)
    {
        QVERIFY2(m_clients->Login(user, user, false), qPrintable(m_clients->LastError()));
    }

    // EK gets tag 10 and Intern tag 1. Both start hidden after Init, and the tests show tag 10
    // marks the optional purchase-price column.
    std::unique_ptr<TDBJEXGrid> makeGrid(const QString& registryKey)
    {
        auto grid = std::make_unique<TDBJEXGrid>();
        grid->setRegistryKey(registryKey);
        grid->AddColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 120);
        grid->AddColumn(QStringLiteral("ORT"), QStringLiteral("Ort"), 80);
        grid->AddColumn(QStringLiteral("EK_PREIS"), QStringLiteral("EK"), 70, 10);
        grid->AddColumn(QStringLiteral("INTERN"), QStringLiteral("Intern"), 50, 1);
        return grid;
    }

    // What a form does when it is created.
    std::unique_ptr<TDBJEXGrid> formGrid(const QString& registryKey = QStringLiteral("TST_GRID"))
    {
        // Init first, then sort, then the stored layout, so the user's layout is applied over the
        // helper's set-up.
        auto grid = makeGrid(registryKey);
        m_helper->Init(grid.get());
        m_helper->Sort(grid.get(), true);
        m_helper->GridLoadLayout(grid.get());
        return grid;
    }

    // One key per user, e.g. "demo" gives USERSETTINGS\demo\LAYOUT, which is what keeps layouts
    // per user.
    QString layoutKey(const QString& user) const { return QStringLiteral("USERSETTINGS\\%1\\LAYOUT").arg(user); }

    // Layout rows have VAL_TYP 6, with the layout text in VAL_BIN and the row height in VAL_INT2.
    // A height of 0 is written when none is given.
    void storeLayout(const QString& user, const QString& name, const QVariant& text, int rowHeight = 0)
    {
        SqlQuery::execute(m_conn,
                          QStringLiteral("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_BIN, VAL_INT2, VAL_TYP) "
                                         "VALUES (:K, :N, :B, :H, 6)"),
                          {{"K", layoutKey(user)}, {"N", name}, {"B", text}, {"H", rowHeight}});
    }

    // Sort rows are always stored for demo under the grid key plus "_SORT": field in VAL_CHAR,
    // direction in VAL_BLOB, field name in VAL_BIN.
    void storeSort(const QString& field, const QString& direction, const QString& fieldName)
    {
        SqlQuery::execute(m_conn,
                          QStringLiteral("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_BLOB, VAL_BIN, VAL_TYP) "
                                         "VALUES (:K, :N, :C, :D, :B, 6)"),
                          {{"K", layoutKey("demo")}, {"N", kKey + "_SORT"}, {"C", field}, {"D", direction},
                           {"B", fieldName}});
    }

    int layoutRows(const QString& user, const QString& name)
    {
        return SqlQuery::scalar(m_conn, QStringLiteral("SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY=:K AND NAME=:N"),
                                {{"K", layoutKey(user)}, {"N", name}})
            .toInt();
    }

    QString storedText(const QString& user, const QString& name)
    {
        return QString::fromUtf8(
            SqlQuery::scalar(m_conn, QStringLiteral("SELECT VAL_BIN FROM REGISTRY WHERE MAINKEY=:K AND NAME=:N"),
                             {{"K", layoutKey(user)}, {"N", name}})
                .toByteArray());
    }

    // Separators become "-" so a menu can be compared as a plain string list. Hidden items are
    // left out.
    QStringList visibleCaptions(const QMenu* menu)
    {
        QStringList captions;
        for (const QAction* a : menu->actions())
            if (a->isVisible())
                captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return captions;
    }

    // Matches the tag in QAction data and skips separators. Returns nullptr when no item has the
    // tag, and callers trigger the result without a check.
    QAction* itemByTag(QMenu* menu, int tag)
    {
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->data().toInt() == tag)
                return a;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Test mode sends QStandardPaths lookups to test locations instead of the user's real
        // ones.
        QStandardPaths::setTestModeEnabled(true);
        m_db = TestDatabase::create(QStringLiteral("gridhelper"));
        m_conn = m_db.connect(QStringLiteral("tst_gridhelper_sql"));
        // demo may see purchase prices (bit 8 on module 1020), test may not.
        SqlQuery::execute(m_conn, QStringLiteral("INSERT INTO BENUTZERRECHTE (GRUPPEN_ID, USER_ID, MODUL_ID, "
                                                 "SUBMODUL_ID, RECHTE) VALUES (-1, 1, 1020, 0, 256)"));
        // Kept for the whole run, so every helper built in init shares this scripted presenter.
        m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
    }

    void init()
    {
        // The helper is released before the clients because it was built with a pointer to them.
        m_helper.reset();
        m_clients.reset();
        // Opens the named connection that the clients are bound to just below.
        m_db.connect(QStringLiteral("tst_gridhelper"));
        m_clients = std::make_unique<TJEXClients>();
        m_clients->SetConnection(QStringLiteral("tst_gridhelper"));
        TJEXClientStructure client;
        client.sName = QStringLiteral("Testmandant");
        m_clients->SetActiveClient(client);
        signIn(QStringLiteral("demo"));
        m_helper = std::make_unique<TJEXGridHelper>(m_dialog, m_clients.get());
        // Removes the trigger failedSortSaveKeepsTheOldRow creates, in case that test stopped
        // before dropping it.
        SqlQuery::execute(m_conn, QStringLiteral("DROP TRIGGER IF EXISTS refuse_sort_row"));
        // Clears the layout and sort rows of every user, so each test starts with nothing stored.
        SqlQuery::execute(m_conn, QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY LIKE 'USERSETTINGS%'"));
        m_script.clear();
    }

    void cleanupTestCase()
    {
        m_helper.reset();
        m_clients.reset();
        m_guard.reset();
    }

    void setUpHidesTaggedColumns()
    {
        auto grid = formGrid();
        QCOMPARE(grid->ColumnStatesToString(), kDesigned);
        // The grid's remembered designed states match what it currently shows.
        QCOMPARE(grid->JEXColumnStates(), kDesigned);
        QCOMPARE(grid->ColumnTag(cEk), 10);
        QVERIFY(grid->SortIndicatorShown());
        QVERIFY(grid->Bands());
        // The grid uses the helper's shared popup menu, not one of its own.
        QCOMPARE(grid->PopupMenu(), m_helper->Popup());
        // A hidden column cannot be dragged open.
        bool allow = true;
        // Resizing a hidden column is refused, while a visible one may still be resized.
        grid->OnColumnSize(cIntern, allow);
        QVERIFY(!allow);
        grid->OnColumnSize(cName, allow);
        QVERIFY(allow);
    }

    void saveLoadResetRoundTrip()
    {
        auto grid = formGrid();
        // Widening Name to 150 and moving Ort in front of Name gives widths 20,150,80,0,0 and
        // order 0,2,1,3,4 in the saved text.
        grid->setColumnWidth(cName, 150);
        grid->horizontalHeader()->moveSection(cOrt, cName);
        m_helper->GridSaveLayout(grid.get());
        const QString saved = QStringLiteral("5#20,150,80,0,0#0,2,1,3,4#1,1,1,1,1");
        QCOMPARE(storedText("demo", kKey), saved);
        // VAL_TYP 6 and a row height of 22 are stored with the layout.
        QCOMPARE(SqlQuery::scalar(m_conn, QStringLiteral("SELECT CONCAT(VAL_TYP, '/', VAL_INT2) FROM REGISTRY "
                                                         "WHERE NAME='TST_GRID'"))
                     .toString(),
                 QStringLiteral("6/22"));

        // Saving again changes the one row.
        m_helper->GridSaveLayout(grid.get());
        // A second save updates the existing row and does not add one.
        QCOMPARE(layoutRows("demo", kKey), 1);

        // The next form with this grid comes up in the stored layout.
        auto again = formGrid();
        QCOMPARE(again->ColumnStatesToString(), saved);
        QCOMPARE(again->RowHeight(), 22);

        // "Layout Löschen" returns to the designed layout and removes the row.
        m_helper->GridDeleteLayout(again.get());
        QCOMPARE(again->ColumnStatesToString(), kDesigned);
        QCOMPARE(layoutRows("demo", kKey), 0);
        QCOMPARE(m_script.contents(), QStringList{QStringLiteral("Layout zurückgesetzt.")});

        // "Layout Laden" without a stored row changes nothing and says nothing.
        again->setColumnWidth(cName, 99);
        m_helper->GridLoadLayout(again.get());
        QCOMPARE(again->columnWidth(cName), 99);
        QCOMPARE(m_script.count(), 1);
    }

    void layoutsArePerUser()
    {
        auto grid = formGrid();
        grid->setColumnWidth(cOrt, 111);
        m_helper->GridSaveLayout(grid.get());
        // After the switch, test has no stored layout, so Ort goes back to its designed 80. The
        // earlier save wrote nothing under test.
        signIn(QStringLiteral("test"));
        m_helper->SignInChanged();
        QCOMPARE(grid->columnWidth(cOrt), 80);
        QCOMPARE(layoutRows("test", kKey), 0);
    }

    void oldFlagsAreConverted()
    {
        // Older text flags Ort off (third flag 0) and gives EK a width of 95. On load, the row is
        // rewritten with Ort at width 0 and flag 1, and EK becomes visible.
        storeLayout("demo", kKey, QStringLiteral("5#20,120,80,95,50#0,1,2,3,4#1,1,0,1,1"), 30);
        auto grid = formGrid();
        QCOMPARE(storedText("demo", kKey), QStringLiteral("5#20,120,0,95,50#0,1,2,3,4#1,1,1,1,1"));
        QVERIFY(grid->IsColumnSuppressed(cOrt));
        QVERIFY(!grid->IsColumnSuppressed(cEk));
        // Tag 10 turns into 11 once the stored layout shows the optional column.
        QCOMPARE(grid->ColumnTag(cEk), 11);  // optional column now shown
        QCOMPARE(grid->RowHeight(), 30);
    }

    void changedColumnCount_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("adapted");
        // A stored count of 4 is padded to 5 with a zero-width column and identity order.
        QTest::newRow("grid gained a column") << "4#20,120,90,0#0,1,2,3#1,1,1,1"
                                              << "5#20,120,90,0,0#0,1,2,3,4#1,1,1,1,1";
        // The sixth stored width, 77, is dropped.
        QTest::newRow("grid lost a column") << "6#20,100,90,0,0,77#0,1,2,3,4,5#1,1,1,1,1,1"
                                            << "5#20,100,90,0,0#0,1,2,3,4#1,1,1,1,1";
        // The order refers to column 5, which no longer exists, so identity order replaces it.
        QTest::newRow("order no longer fits") << "6#20,100,90,0,0,77#0,5,1,2,3,4#1,1,1,1,1,1"
                                              << "5#20,100,90,0,0#0,1,2,3,4#1,1,1,1,1";
    }

    void changedColumnCount()
    {
        QFETCH(QString, stored);
        QFETCH(QString, adapted);
        storeLayout("demo", kKey, stored);
        auto grid = formGrid();
        // The adapted text is applied to the grid, becomes its remembered states, and overwrites
        // the single stored row.
        QCOMPARE(grid->ColumnStatesToString(), adapted);
        QCOMPARE(grid->JEXColumnStates(), adapted);
        QCOMPARE(storedText("demo", kKey), adapted);
        QCOMPARE(layoutRows("demo", kKey), 1);
        // Intern is hidden because the adapted layout gives it width 0.
        QVERIFY(grid->IsColumnSuppressed(cIntern));
    }

    void brokenLayoutResetsSilently_data()
    {
        QTest::addColumn<QString>("stored");
        // Each case is unreadable or has lists shorter than the stated count. All must end in the
        // designed layout.
        QTest::newRow("empty") << "";
        QTest::newRow("garbage") << "Spaltenbreiten";
        QTest::newRow("letters") << "5#a#b#c";
        QTest::newRow("count too large") << "2147483647#20#0#1";
        QTest::newRow("two parts") << "5#20,10";
        QTest::newRow("short width list") << "5#20,120#0,1,2,3,4#1,1,1,1,1";
        QTest::newRow("short order list") << "5#20,120,80,70,50#0,1#1,1,1,1,1";
        QTest::newRow("short flag list") << "5#20,120,80,70,50#0,1,2,3,4#1";
        QTest::newRow("short lists, other count") << "4#20,120#0,1,2,3#1,1,1,1";
    }

    void brokenLayoutResetsSilently()
    {
        QFETCH(QString, stored);
        storeLayout("demo", kKey, stored.toUtf8());
        auto grid = formGrid();
        // A broken row is deleted and the designed layout stays, with no message shown.
        QCOMPARE(grid->ColumnStatesToString(), kDesigned);
        QCOMPARE(layoutRows("demo", kKey), 0);
        QCOMPARE(m_script.count(), 0);
    }

    void noRegistryKeyMeansNoLayout()
    {
        // An empty registry key disables storing: save and delete touch no row and show no
        // message, and the width of 140 set by hand stays.
        auto grid = formGrid(QString());
        grid->setColumnWidth(cName, 140);
        m_helper->GridSaveLayout(grid.get());
        m_helper->GridDeleteLayout(grid.get());
        QCOMPARE(SqlQuery::scalar(m_conn, QStringLiteral("SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY LIKE "
                                                         "'USERSETTINGS%'"))
                     .toInt(),
                 0);
        QCOMPARE(m_script.count(), 0);
        QCOMPARE(grid->columnWidth(cName), 140);

        QMenu* menu = grid->PreparePopup();
        QVERIFY(menu);
        // Without a key, only the copy item and its separator are visible. The keyed grid below
        // also shows the four layout items.
        QCOMPARE(visibleCaptions(menu), QStringList({"in Zwischenablage &kopieren", "-"}));
        auto keyed = formGrid();
        QCOMPARE(visibleCaptions(keyed->PreparePopup()),
                 QStringList({"in Zwischenablage &kopieren", "-", "Layout &Speichern", "Layout &Laden",
                              "Layout Löschen", "Sichtbare Spalten"}));
    }

    void menuItemsRunTheirOperations()
    {
        auto grid = formGrid();
        QMenu* menu = grid->PreparePopup();
        // The width is changed after the menu is prepared, and Save still stores 133, so the items
        // read the grid when triggered.
        grid->setColumnWidth(cName, 133);
        itemByTag(menu, TJEXGridHelper::kTagSave)->trigger();
        QCOMPARE(storedText("demo", kKey), QStringLiteral("5#20,133,80,0,0#0,1,2,3,4#1,1,1,1,1"));
        grid->setColumnWidth(cName, 50);
        itemByTag(menu, TJEXGridHelper::kTagLoad)->trigger();
        QCOMPARE(grid->columnWidth(cName), 133);
        itemByTag(menu, TJEXGridHelper::kTagReset)->trigger();
        // The reset gives back the designed width of 120.
        QCOMPARE(grid->columnWidth(cName), 120);
        QCOMPARE(m_script.contents(), QStringList{QStringLiteral("Layout zurückgesetzt.")});
        // Every item other than a separator carries an icon.
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
    }

    void ownMenuIsMergedOnce()
    {
        // The grid brings its own menu and handler before Init.
        auto grid = makeGrid(QString());
        QMenu own;
        own.addAction(QStringLiteral("Eigener Eintrag"));
        int ownHandlerCalls = 0;
        grid->setPopupMenu(&own);
        grid->PopupHandler = [&](QMenu*) { ++ownHandlerCalls; };
        // Init twice must merge the helper's items only once.
        m_helper->Init(grid.get());
        m_helper->Init(grid.get());
        // Eight actions: the own entry, one more added, and six helper items. The second Init adds
        // none.
        QCOMPARE(own.actions().size(), 1 + 1 + 6);
        // PreparePopup still runs the form's own handler, exactly once.
        QVERIFY(grid->PreparePopup());
        QCOMPARE(ownHandlerCalls, 1);
        // The form's own handler stays, so the layout items stay visible.
        QCOMPARE(visibleCaptions(&own).size(), 8);
    }

    // A stored sort is used only if the field is one of the grid's columns, the direction is empty
    // or " DESC", and the field name is empty or names the field. Any other row gives no ORDER BY.
    void storedSortRows_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("own column descending") << "ORT" << " DESC" << "ORT" << "ORT DESC";
        QTest::newRow("own column ascending") << "NAME" << "" << "" << "NAME";
        QTest::newRow("injected field") << "NAME; DROP TABLE REGISTRY" << "" << "NAME" << "";
        QTest::newRow("injected direction") << "NAME" << " DESC, (SELECT SLEEP(5))" << "NAME" << "";
        QTest::newRow("foreign column") << "USER_PASSWORD" << "" << "" << "";
        QTest::newRow("direction ASC") << "NAME" << " ASC" << "" << "";
        QTest::newRow("unknown field name") << "NAME" << "" << "PASSWORT" << "";
    }

    void storedSortRows()
    {
        QFETCH(QString, field);
        QFETCH(QString, direction);
        QFETCH(QString, fieldName);
        QFETCH(QString, orderBy);
        storeSort(field, direction, fieldName);
        auto grid = makeGrid(kKey);
        m_helper->Init(grid.get());
        // Empty defaults, so only the stored row can set the sort.
        m_helper->GridLoadSort(grid.get(), QString(), QString());
        QVERIFY(grid->SortIndicatorShown());
        QCOMPARE(grid->OrderByText(), orderBy);
        if (orderBy.isEmpty())
            QCOMPARE(grid->JEXSort(), QString());  // as if nothing were stored
    }

    void duplicateSortRowsAreIgnored()
    {
        // Two sort rows under the same name for the same user are both ignored.
        storeSort(QStringLiteral("ORT"), QString(), QStringLiteral("ORT"));
        storeSort(QStringLiteral("NAME"), QString(), QStringLiteral("NAME"));
        auto grid = makeGrid(kKey);
        m_helper->Init(grid.get());
        m_helper->GridLoadSort(grid.get(), QString(), QString());
        QCOMPARE(grid->JEXSort(), QString());
    }

    void saveSortWritesOnlyAllowedSorts()
    {
        auto grid = formGrid();
        // Clicking Ort twice makes it sort descending, as the ORT DESC below shows.
        grid->DoCanSort(cOrt);
        grid->DoCanSort(cOrt);
        m_helper->GridSaveSort(grid.get());
        auto other = makeGrid(kKey);
        // The defaults "x" and " ASC" passed to the load lose to the stored ORT DESC.
        m_helper->Init(other.get(), {cSortieren});
        other->setJEXSort(QStringLiteral("x"));
        m_helper->GridLoadSort(other.get(), other->JEXSort(), QStringLiteral(" ASC"));
        QCOMPARE(other->OrderByText(), QStringLiteral("ORT DESC"));
        QCOMPARE(other->SortIndicatorColumn(), int(cOrt));

        // An invalid sort field is not written, so the earlier ORT row remains the only one.
        grid->setJEXSortField(QStringLiteral("NAME; DROP TABLE REGISTRY"));
        m_helper->GridSaveSort(grid.get());
        QCOMPARE(layoutRows("demo", kKey + "_SORT"), 1);
        QCOMPARE(SqlQuery::scalar(m_conn, QStringLiteral("SELECT VAL_CHAR FROM REGISTRY WHERE NAME='TST_GRID_SORT'"))
                     .toString(),
                 QStringLiteral("ORT"));
    }

    // The old sort row is deleted and the new one written as one: when the
    // write fails (here refused by a trigger) the old row is still there.
    void failedSortSaveKeepsTheOldRow()
    {
        storeSort(QStringLiteral("ORT"), QStringLiteral(" DESC"), QStringLiteral("ORT"));
        auto grid = formGrid();
        grid->DoCanSort(cName);
        QCOMPARE(grid->JEXSortField(), QStringLiteral("NAME"));
        // The trigger refuses every insert into REGISTRY, so the new sort row cannot be written.
        SqlQuery::execute(m_conn, QStringLiteral("CREATE TRIGGER refuse_sort_row BEFORE INSERT ON REGISTRY FOR EACH ROW "
                                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'"));
        m_helper->GridSaveSort(grid.get());
        SqlQuery::execute(m_conn, QStringLiteral("DROP TRIGGER refuse_sort_row"));
        // The failed write left the old row with its field ORT.
        QCOMPARE(layoutRows("demo", kKey + "_SORT"), 1);
        QCOMPARE(SqlQuery::scalar(m_conn, QStringLiteral("SELECT VAL_CHAR FROM REGISTRY WHERE NAME='TST_GRID_SORT'"))
                     .toString(),
                 QStringLiteral("ORT"));

        // Without the trigger the same save replaces the row.
        m_helper->GridSaveSort(grid.get());
        QCOMPARE(layoutRows("demo", kKey + "_SORT"), 1);
        QCOMPARE(SqlQuery::scalar(m_conn, QStringLiteral("SELECT VAL_CHAR FROM REGISTRY WHERE NAME='TST_GRID_SORT'"))
                     .toString(),
                 QStringLiteral("NAME"));
    }

    void purchasePriceRight()
    {
        // demo has the right: the optional column is offered unchecked.
        auto grid = formGrid();
        // The same chooser instance comes back on every call.
        TfrmDbGridLayoutDialog* chooser = m_helper->ColumnChooser();
        QCOMPARE(m_helper->ColumnChooser(), chooser);  // one instance for the run
        chooser->Fill(grid.get());
        QStringList listed;
        // Each column is listed with "+" if checked (visible) and "-" if not. For demo, EK is
        // offered but hidden.
        for (int i = 0; i < chooser->List()->count(); ++i)
            listed << chooser->List()->item(i)->text()
                          + (chooser->List()->item(i)->checkState() == Qt::Checked ? "+" : "-");
        QCOMPARE(listed, QStringList({"Name+", "Ort+", "EK-", "Intern-"}));

        // Showing it through the chooser makes it tag 11; the reset hides it again with tag 10.
        chooser->List()->item(2)->setCheckState(Qt::Checked);
        // Applying the chooser shows EK with its designed width of 70 and changes its tag from 10
        // to 11.
        chooser->BitBtn1Click();
        QVERIFY(!grid->IsColumnSuppressed(cEk));
        QCOMPARE(grid->ColumnTag(cEk), 11);
        QCOMPARE(grid->columnWidth(cEk), 70);
        // F9 with false hides the shown EK column again, and with true shows it.
        m_helper->F9(grid.get(), false);
        QVERIFY(grid->IsColumnSuppressed(cEk));
        m_helper->F9(grid.get(), true);
        QVERIFY(!grid->IsColumnSuppressed(cEk));
        // Resetting after a save hides EK again and restores tag 10.
        m_helper->GridSaveLayout(grid.get());
        m_helper->GridDeleteLayout(grid.get());
        QVERIFY(grid->IsColumnSuppressed(cEk));
        QCOMPARE(grid->ColumnTag(cEk), 10);

        // test lacks the right: after the switch the column is gone for good,
        // even where test's own stored layout shows it.
        chooser->List()->item(2)->setCheckState(Qt::Checked);
        chooser->BitBtn1Click();
        QVERIFY(!grid->IsColumnSuppressed(cEk));
        // test's stored layout gives EK a width of 70, which must still not show it.
        storeLayout("test", kKey, QStringLiteral("5#20,120,80,70,50#0,1,2,3,4#1,1,1,1,1"));
        signIn(QStringLiteral("test"));
        m_helper->SignInChanged();
        // Without the right, EK's tag becomes -1 and it stays hidden, even though Intern follows
        // test's layout.
        QCOMPARE(grid->ColumnTag(cEk), -1);
        QVERIFY(grid->IsColumnSuppressed(cEk));
        QVERIFY(!grid->IsColumnSuppressed(cIntern));  // test's layout shows it
        chooser->Fill(grid.get());
        // The chooser no longer lists EK at all.
        QCOMPARE(chooser->List()->count(), 3);
        for (int i = 0; i < chooser->List()->count(); ++i)
            QVERIFY(chooser->List()->item(i)->text() != QStringLiteral("EK"));
        // F9 with true cannot bring EK back for test.
        m_helper->F9(grid.get(), true);
        QVERIFY(grid->IsColumnSuppressed(cEk));

        // A form created now sees the same.
        auto fresh = formGrid();
        // A grid set up after the switch gets tag -1 straight away.
        QCOMPARE(fresh->ColumnTag(cEk), -1);
        QVERIFY(fresh->IsColumnSuppressed(cEk));
    }

    void dataModuleServiceAcrossUserSwitch()
    {
        // The run's service is the UI context's; after "Mandant- / Benutzerwechsel"
        // the main window has it set every live grid up again.
        m_db.connect(QStringLiteral("tst_gridhelper_dm"));
        // The data module runs on its own connection with its own clients.
        TDM1 dm(nullptr, QStringLiteral("tst_gridhelper_dm"));
        TJEXClientStructure client;
        client.sName = QStringLiteral("Testmandant");
        dm.Clients->SetActiveClient(client);
        QVERIFY2(dm.Clients->Login("demo", "demo", false), qPrintable(dm.Clients->LastError()));
        TJEXUiContext ui(dm.Clients.get());
        // The grid service belongs to the UI context, and its scale factor is set through the
        // context.
        TJEXGridHelper& service = ui.GridHelper();
        ui.SetScaleFontFaktor(1.5);

        // Stored EK width 70 and row height 26.
        storeLayout("demo", kKey, QStringLiteral("5#20,120,80,70,0#0,1,2,3,4#1,1,1,1,1"), 26);
        auto grid = makeGrid(kKey);
        service.Init(grid.get());
        service.GridLoadLayout(grid.get());
        QVERIFY(!grid->IsColumnSuppressed(cEk));  // demo may see purchase prices and shows them
        QCOMPARE(grid->ColumnTag(cEk), 11);
        QCOMPARE(grid->RowHeight(), 26);
        // 20 × 1.5 gives the header height limit of 30.
        QCOMPARE(grid->horizontalHeader()->maximumHeight(), 30);  // 20 x the UI context's scale factor

        // The sign-in is switched on the data module's clients, and the service is told of it.
        QVERIFY2(dm.Clients->Login("test", "test", false), qPrintable(dm.Clients->LastError()));
        service.SignInChanged();
        QCOMPARE(grid->ColumnTag(cEk), -1);
        QVERIFY(grid->IsColumnSuppressed(cEk));
        // 22 is the designed row height, since test has no layout of his own.
        QCOMPARE(grid->RowHeight(), 22);  // test has no layout of his own: the designed grid
        service.ColumnChooser()->Fill(grid.get());
        QStringList listed;
        for (int i = 0; i < service.ColumnChooser()->List()->count(); ++i)
            listed << service.ColumnChooser()->List()->item(i)->text();
        QCOMPARE(listed, QStringList({"Name", "Ort", "Intern"}));
        // Copied text omits the EK column.
        grid->selectAll();
        QVERIFY(!grid->SelectionText().contains(QStringLiteral("EK")));
    }

    void menuReportsDatabaseErrors()
    {
        // The service's menu belongs to no form: a failing statement is reported, not thrown.
        auto grid = formGrid();
        QMenu* menu = grid->PreparePopup();
        // With REGISTRY renamed, both the load and the reset fail.
        SqlQuery::execute(m_conn, QStringLiteral("RENAME TABLE REGISTRY TO REGISTRY_WEG"));
        itemByTag(menu, TJEXGridHelper::kTagLoad)->trigger();
        itemByTag(menu, TJEXGridHelper::kTagReset)->trigger();
        // The rename is undone before any assertion, so a failing compare cannot leave the table
        // missing for later tests.
        SqlQuery::execute(m_conn, QStringLiteral("RENAME TABLE REGISTRY_WEG TO REGISTRY"));
        // Each failure shows one message that names REGISTRY, and the grid keeps the designed
        // layout.
        QCOMPARE(m_script.count(), 2);
        for (const QString& text : m_script.contents())
            QVERIFY2(text.contains(QStringLiteral("REGISTRY")), qPrintable(text));
        QCOMPARE(grid->ColumnStatesToString(), kDesigned);
    }

    void chooserRenamesHeadersButNotSorting()
    {
        auto grid = formGrid();
        TfrmDbGridLayoutDialog* chooser = m_helper->ColumnChooser();
        chooser->Fill(grid.get());
        // Renames Name to "Kunde" and unchecks Ort.
        chooser->List()->item(0)->setText(QStringLiteral("Kunde"));
        chooser->List()->item(1)->setCheckState(Qt::Unchecked);
        chooser->BitBtn1Click();
        QCOMPARE(grid->model()->headerData(cName, Qt::Horizontal).toString(), QStringLiteral("Kunde"));
        QVERIFY(grid->IsColumnSuppressed(cOrt));
        // Sorting still uses the field name NAME, not the new caption.
        grid->DoCanSort(cName);
        QCOMPARE(grid->OrderByText(), QStringLiteral("NAME"));
        QVERIFY(chooser->minimumSize() == QSize(245, 340));
        QCOMPARE(chooser->windowTitle(), QStringLiteral("sichtbare Spalten"));
    }

    void plainGridSetUp()
    {
        // A plain QTableWidget with 11 columns and a header item only on column 1.
        QTableWidget grid(2, 11);
        grid.setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("Name")));
        // The scale factor is set before Init, which uses it: 33 and 30 match 22 and 20 times 1.5.
        m_helper->setScaleFontFaktor(1.5);
        m_helper->Init(&grid, true);
        QVERIFY(grid.alternatingRowColors());
        QCOMPARE(grid.verticalHeader()->defaultSectionSize(), 33);
        QCOMPARE(grid.verticalHeader()->minimumSectionSize(), 30);
        QCOMPARE(grid.palette().color(QPalette::AlternateBase), QColor(0xF5, 0xF5, 0xF5));

        TfrmDbGridLayoutDialog* chooser = m_helper->ColumnChooser();
        chooser->Fill(&grid);
        // The chooser lists all 11 columns of the plain grid.
        QCOMPARE(chooser->List()->count(), 11);
        chooser->List()->item(3)->setCheckState(Qt::Unchecked);
        chooser->BitBtn1Click();
        // Unchecking column 3 hides it and leaves the header text of column 1 unchanged.
        QVERIFY(grid.isColumnHidden(3));
        QCOMPARE(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
    }
};

QTEST_MAIN(TestGridHelper)
#include "tst_gridhelper.moc"
