/*
 * Sets up the shared ground for the tests that run the program as the client "Demo": a fresh test
 * database, a second fixture connection, a client list in the temporary folder and a scripted
 * presenter guard. setUpDemoClient must run before openDataModule, because the data module is
 * created under the same name and reads the list written here. exec and scalar use the fixture
 * connection, not the program's own.
 */
#include "DemoClientTest.h"

#include "DemoClientList.h"

#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "ui/TJEXUiContext.h"

#include <QStandardPaths>

DemoClientTest::DemoClientTest() = default;
DemoClientTest::~DemoClientTest() = default;

bool DemoClientTest::setUpDemoClient(const QString& name)
{
    QStandardPaths::setTestModeEnabled(true);
    m_name = name;
    m_db = TestDatabase::create(name);
    m_other = m_db.connect(name + QStringLiteral("_fixture"));
    if (!writeDemoClientList(m_db, m_dir.path()))
        return false;
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
    return true;
}

bool DemoClientTest::openDataModule()
{
    m_dm = std::make_unique<TDM1>(nullptr, m_name);
    // The UI context is built from the module's client manager, so it has to be created after the
    // module.
    m_ui = std::make_unique<TJEXUiContext>(m_dm->Clients.get());
    const bool listRead = m_dm->Clients->ReadClients(QStringLiteral("jex15.cfg"), m_dir.path());
    // Cleared after the list is read, so each test starts with no scripted answers.
    m_script.clear();
    return listRead;
}

void DemoClientTest::closeDataModule()
{
    m_dm.reset();
    m_ui.reset();
    // Drops the stored user settings so that the next test's module starts without them.
    exec(QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY LIKE 'USERSETTINGS%'"));
}

void DemoClientTest::emptyTables(std::initializer_list<const char*> tables)
{
    for (const char* table : tables)
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

void DemoClientTest::addProjectNumberRange()
{
    // The doubled backslashes reach SQL as an escaped single backslash, giving the key
    // MAIN\NUMBERS.
    exec(QStringLiteral("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_INT, VAL_INT2, VAL_INT3, VAL_TYP) "
                        "VALUES ('MAIN\\\\NUMBERS', 'ZEIT-PROJEKT', '000000', 130, 41, 6, 3)"));
}

int DemoClientTest::exec(const QString& sql, const QVariantMap& params)
{
    return SqlQuery::execute(m_other, sql, params);
}

QVariant DemoClientTest::scalar(const QString& sql, const QVariantMap& params)
{
    return SqlQuery::scalar(m_other, sql, params);
}
