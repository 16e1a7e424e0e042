/*
 * Checks the helper's layout prefetch. PrefetchLayouts reads the layout rows for several grid keys
 * in one statement. Each later GridLoadLayout takes its row from that store without running a
 * statement, and a second load of the same key goes back to the database. ForgetPrefetchedLayouts
 * drops whatever is left over. The same statement also brings the user settings, which the next
 * ReloadSettings takes without a statement. SqlStatementLog::countDuring counts the statements run
 * inside a lambda.
 */
#include "GUX/TDBJEXGrid.h"
#include "SqlStatementLog.h"
#include "TestDatabase.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "ui/TJEXGridHelper.h"
#include "ui/TGUXDialog.h"

#include <QStandardPaths>
#include <QtTest>

// The layouts of several grids read with one statement give the same grids
// as one read per grid, and each prefetched row serves only once.
class TstLayoutPrefetch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void prefetchedLayoutsMatchSingleReads();
    void aPrefetchedRowServesOnce();
    void settingsComeWithTheLayouts();

private:
    std::unique_ptr<TDBJEXGrid> grid(const QString& key);
    QString statesAfterLoad(const QString& key, bool prefetch);
    void storeLayout(const QString& name, const QString& text);

    TestDatabase m_db;
    // Connection used only to plant and change REGISTRY rows. The clients use the "layoutprefetch"
    // connection.
    QSqlDatabase m_conn;
    std::unique_ptr<TJEXClients> m_clients;
    std::unique_ptr<TJEXGridHelper> m_helper;
    TGUXDialog m_dialog;
};

void TstLayoutPrefetch::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_db = TestDatabase::create(QStringLiteral("layoutprefetch"));
    m_conn = m_db.connect(QStringLiteral("layoutprefetch_check"));
    m_db.connect(QStringLiteral("layoutprefetch"));
    m_clients = std::make_unique<TJEXClients>();
    m_clients->SetConnection(QStringLiteral("layoutprefetch"));
    TJEXClientStructure client;
    client.sName = QStringLiteral("Testmandant");
    m_clients->SetActiveClient(client);
    QVERIFY2(m_clients->Login(QStringLiteral("demo"), QStringLiteral("demo"), false), qPrintable(m_clients->LastError()));
    m_helper = std::make_unique<TJEXGridHelper>(m_dialog, m_clients.get());
    // TST_A gets a stored layout, TST_B gets none, and TST_C gets two rows.
    storeLayout(QStringLiteral("TST_A"), QStringLiteral("5#20,150,60,0,0#0,2,1,3,4#1,1,1,1,1"));
    // Two rows under one name: the first counts, as in a single read.
    storeLayout(QStringLiteral("TST_C"), QStringLiteral("5#20,90,90,0,0#0,1,2,3,4#1,1,1,1,1"));
    storeLayout(QStringLiteral("TST_C"), QStringLiteral("5#20,40,40,0,0#0,1,2,3,4#1,1,1,1,1"));
}

void TstLayoutPrefetch::storeLayout(const QString& name, const QString& text)
{
    // Every stored row has row height 25.
    SqlQuery::execute(m_conn,
                      "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_BIN, VAL_INT2, VAL_TYP) VALUES (:K, :N, :B, 25, 6)",
                      {{"K", QStringLiteral("USERSETTINGS\\demo\\LAYOUT")}, {"N", name}, {"B", text.toUtf8()}});
}

// Four untagged data columns, set up with Init but no layout loaded.
std::unique_ptr<TDBJEXGrid> TstLayoutPrefetch::grid(const QString& key)
{
    auto g = std::make_unique<TDBJEXGrid>();
    g->setRegistryKey(key);
    g->AddColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 120);
    g->AddColumn(QStringLiteral("ORT"), QStringLiteral("Ort"), 80);
    g->AddColumn(QStringLiteral("PLZ"), QStringLiteral("PLZ"), 50);
    g->AddColumn(QStringLiteral("INFO"), QStringLiteral("Info"), 50);
    m_helper->Init(g.get());
    return g;
}

void TstLayoutPrefetch::prefetchedLayoutsMatchSingleReads()
{
    const QStringList keys{QStringLiteral("TST_A"), QStringLiteral("TST_B"), QStringLiteral("TST_C")};
    // Reference results from one read per grid, as "states/row height" strings.
    QStringList single;
    for (const QString& key : keys) {
        auto g = grid(key);
        m_helper->GridLoadLayout(g.get());
        single << g->ColumnStatesToString() + QLatin1Char('/') + QString::number(g->RowHeight());
    }

    std::vector<std::unique_ptr<TDBJEXGrid>> grids;
    for (const QString& key : keys)
        grids.push_back(grid(key));
    // One statement fetches the rows for all three keys.
    QCOMPARE(SqlStatementLog::countDuring([&] { m_helper->PrefetchLayouts(keys); }), 1);
    QStringList prefetched;
    const int loads = SqlStatementLog::countDuring([&] {
        for (auto& g : grids) {
            m_helper->GridLoadLayout(g.get());
            prefetched << g->ColumnStatesToString() + QLatin1Char('/') + QString::number(g->RowHeight());
        }
    });
    // The leftover prefetched rows are dropped before the assertions, so a failed compare cannot
    // leak them into later tests.
    m_helper->ForgetPrefetchedLayouts();
    QCOMPARE(loads, 0);
    QCOMPARE(prefetched, single);
    // TST_B has no row and stays designed, so the difference shows TST_A's layout was applied.
    QVERIFY(single.at(0) != single.at(1));  // the stored layout took effect
}

void TstLayoutPrefetch::aPrefetchedRowServesOnce()
{
    m_helper->PrefetchLayouts({QStringLiteral("TST_A")});
    auto first = grid(QStringLiteral("TST_A"));
    QCOMPARE(SqlStatementLog::countDuring([&] { m_helper->GridLoadLayout(first.get()); }), 0);
    auto second = grid(QStringLiteral("TST_A"));
    // The first load used up the prefetched row, so the second load runs one statement.
    QCOMPARE(SqlStatementLog::countDuring([&] { m_helper->GridLoadLayout(second.get()); }), 1);
    m_helper->ForgetPrefetchedLayouts();
}

// The sign-in sets its grids up and then loads the settings: the settings
// come with the layouts' statement, and only that turn of the event loop
// takes them from there.
void TstLayoutPrefetch::settingsComeWithTheLayouts()
{
    SqlQuery::execute(m_conn, "DELETE FROM REGISTRY WHERE MAINKEY = :K AND NAME = 'SHOW_TODO'",
                      {{"K", QStringLiteral("USERSETTINGS\\demo\\ZEITEN_PROJEKT")}});
    SqlQuery::execute(m_conn, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_INT, VAL_TYP) VALUES (:K, 'SHOW_TODO', 7, 1)",
                      {{"K", QStringLiteral("USERSETTINGS\\demo\\ZEITEN_PROJEKT")}});
    // The stored value 7 must now be read from the database.
    m_clients->UserSettings().invalidate();
    QCOMPARE(SqlStatementLog::countDuring([&] { m_helper->PrefetchLayouts({QStringLiteral("TST_A")}); }), 1);
    // The settings came with the layouts' statement, so the reload runs none.
    QCOMPARE(SqlStatementLog::countDuring([&] { m_clients->ReloadSettings(); }), 0);
    QCOMPARE(m_clients->UserSettings().values().showTodo, 7);
    auto prefetched = grid(QStringLiteral("TST_A"));
    QCOMPARE(SqlStatementLog::countDuring([&] { m_helper->GridLoadLayout(prefetched.get()); }), 0);
    auto single = grid(QStringLiteral("TST_A"));
    m_helper->GridLoadLayout(single.get());
    QCOMPARE(prefetched->ColumnStatesToString(), single->ColumnStatesToString());

    // Later reloads read what is stored then.
    SqlQuery::execute(m_conn, "UPDATE REGISTRY SET VAL_INT = 9 WHERE MAINKEY = :K AND NAME = 'SHOW_TODO'",
                      {{"K", QStringLiteral("USERSETTINGS\\demo\\ZEITEN_PROJEKT")}});
    // Ending this turn of the event loop makes the next reload read again, so it runs one
    // statement and sees 9.
    QCoreApplication::processEvents();
    QCOMPARE(SqlStatementLog::countDuring([&] { m_clients->ReloadSettings(); }), 1);
    QCOMPARE(m_clients->UserSettings().values().showTodo, 9);
}

QTEST_MAIN(TstLayoutPrefetch)
#include "tst_layoutprefetch.moc"
