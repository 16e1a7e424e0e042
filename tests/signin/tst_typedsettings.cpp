/*
 * Checks the typed global and per-user settings of TJEXClients against the single-row reads on a
 * test database. Before each test all ZEITEN_STEMPEL and USERSETTINGS rows are deleted, the active
 * user is set to "demo", and both caches are invalidated. SqlStatementLog counts statements, which
 * shows that each group is read once per session and that a reload reads both groups together.
 * Further tests cover defaults and NULL handling, saving only changed rows, per-user values across
 * logins, and the case with no active user.
 */
#include "SqlStatementLog.h"
#include "TestDatabase.h"

#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"

#include <QStandardPaths>
#include <QtTest>

// The typed settings read a key group with one statement and give what the
// single-row reads give; writes go through the client manager's setters.
class TstTypedSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void globalValueMatchesTheSingleRowRead_data();
    void globalValueMatchesTheSingleRowRead();
    void userTextFallsBackOnEmpty();
    void oneStatementPerGroupAndSession();
    void reloadReadsBothGroupsWithOneStatement();
    void globalSaveWritesOnlyChangedRows();
    void userValueSurvivesAUserSwitch();
    void withoutUserNothingIsReadOrStored();

private:
    void insertRow(const QString& key, const QString& name, const QVariant& valChar, const QVariant& valInt);

    TestDatabase m_db;
    QSqlDatabase m_conn;
    // Created once in initTestCase and kept for all tests, so the per-test reset happens in init.
    std::unique_ptr<TJEXClients> m_clients;
};

void TstTypedSettings::initTestCase()
{
    // Test mode moves the QStandardPaths locations to test folders so the run does not touch the
    // user's own files.
    QStandardPaths::setTestModeEnabled(true);
    m_db = TestDatabase::create(QStringLiteral("typedsettings"));
    m_conn = m_db.connect(QStringLiteral("typedsettings"));
    m_clients = std::make_unique<TJEXClients>();
    m_clients->SetConnection(QStringLiteral("typedsettings"));
}

void TstTypedSettings::init()
{
    // LIKE 'USERSETTINGS%' deletes the user groups of every user, not only demo's.
    SqlQuery::execute(m_conn, "DELETE FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' OR MAINKEY LIKE 'USERSETTINGS%'");
    m_clients->Settings.ActiveUser = QStringLiteral("demo");
    // Without invalidating, values() would return the values cached by the previous test.
    m_clients->GlobalSettings().invalidate();
    m_clients->UserSettings().invalidate();
}

void TstTypedSettings::insertRow(const QString& key, const QString& name, const QVariant& valChar,
                                 const QVariant& valInt)
{
    SqlQuery::execute(m_conn,
                      "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_INT, VAL_TYP) VALUES (:K, :N, :C, :I, 3)",
                      {{"K", key}, {"N", name}, {"C", valChar}, {"I", valInt}});
}

// Rows as the ERP may hold them; the typed value must equal what
// GetRegValue gives for the same row, and the expected value.
void TstTypedSettings::globalValueMatchesTheSingleRowRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantList>("rows");  // pairs VAL_CHAR, VAL_INT in REC_ID order
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QVariant>("fallback");  // the default the class declares

    const QVariant null;
    // No row gives the declared default, which here is true.
    QTest::newRow("bool absent: default true") << "DELETE_PROJECT" << QVariantList{} << QVariant(true) << QVariant(true);
    QTest::newRow("bool 1") << "SHOW_INFO_PANEL" << QVariantList{null, 1} << QVariant(true) << QVariant(false);
    // A boolean is true only for VAL_INT 1. A value of 2, a NULL, or the text "true" in VAL_CHAR
    // all give false.
    QTest::newRow("bool 2 is false") << "DELETE_TODO" << QVariantList{null, 2} << QVariant(false) << QVariant(true);
    QTest::newRow("bool NULL is false") << "DELETE_TIME" << QVariantList{null, null} << QVariant(false) << QVariant(true);
    QTest::newRow("bool as text is false") << "DUE_NOCHECK" << QVariantList{"true", null} << QVariant(false) << QVariant(true);
    QTest::newRow("int absent") << "TODO_DUEDAYS" << QVariantList{} << QVariant(0) << QVariant(0);
    QTest::newRow("int stored") << "TODO_DUEDAYS" << QVariantList{null, 7} << QVariant(7) << QVariant(0);
    // Integers come from VAL_INT only, so a "3" in VAL_CHAR beside a NULL gives 0.
    QTest::newRow("int NULL is 0") << "SET_DATETIME" << QVariantList{"3", null} << QVariant(0) << QVariant(0);
    QTest::newRow("text stored") << "DEFAULT_ARTNUM" << QVariantList{"ZEIT", null} << QVariant("ZEIT") << QVariant(QString());
    QTest::newRow("text NULL is empty") << "ARTNUM_DESCRIPTION" << QVariantList{null, 5} << QVariant(QString()) << QVariant(QString());
    // With two rows of one name, the first in insertion order wins, giving 2 and not 3.
    QTest::newRow("first of two rows") << "SET_PROJECTNAME" << QVariantList{null, 2, null, 3} << QVariant(2) << QVariant(0);
    // The stored name is lower case; the lookup below uses the upper-case name and still expects
    // to find the row.
    QTest::newRow("name in other case") << "show_info_panel" << QVariantList{null, 1} << QVariant(true) << QVariant(false);
}

void TstTypedSettings::globalValueMatchesTheSingleRowRead()
{
    QFETCH(QString, name);
    QFETCH(QVariantList, rows);
    QFETCH(QVariant, expected);
    QFETCH(QVariant, fallback);
    // Values are inserted in pairs of VAL_CHAR and VAL_INT; an empty list inserts nothing, which
    // gives the "absent" cases.
    for (int i = 0; i + 1 < rows.size(); i += 2)
        insertRow("ZEITEN_STEMPEL", name, rows.at(i), rows.at(i + 1));

    const TJEXGlobalValues& v = m_clients->GlobalSettings().values();
    const QString upper = name.toUpper();
    const QHash<QString, QVariant> typed{
        {"DELETE_PROJECT", v.deleteProject}, {"DELETE_TODO", v.deleteTodo},   {"DELETE_TIME", v.deleteTime},
        {"SHOW_INFO_PANEL", v.showInfoPanel}, {"DUE_NOCHECK", v.dueNoCheck},  {"TODO_DUEDAYS", v.todoDueDays},
        {"SET_DATETIME", v.setDateTimeMode},  {"DEFAULT_ARTNUM", v.defaultInvoiceArticle},
        {"ARTNUM_DESCRIPTION", v.descriptionArticle}, {"SET_PROJECTNAME", v.setProjectNameMode}};
    QVERIFY(typed.contains(upper));
    const QVariant value = typed.value(upper);
    QCOMPARE(value, expected);

    const QString key = QStringLiteral("ZEITEN_STEMPEL");
    QVariant single;
    // The GetRegValue overload is chosen by the fallback's type, so the single-row read converts
    // the value the same way.
    if (fallback.typeId() == QMetaType::Bool)
        single = m_clients->GetRegValue(key, upper, fallback.toBool());
    else if (fallback.typeId() == QMetaType::Int)
        single = m_clients->GetRegValue(key, upper, fallback.toInt());
    else
        single = m_clients->GetRegValue(key, upper, fallback.toString());
    QCOMPARE(value, single);
}

void TstTypedSettings::userTextFallsBackOnEmpty()
{
    // In C++ "\\" is one backslash, so the key is USERSETTINGS\demo\ZEITEN_STEMPEL.
    insertRow("USERSETTINGS\\demo\\ZEITEN_STEMPEL", "RICHTEXTFONT", "", QVariant());
    insertRow("USERSETTINGS\\demo\\ZEITEN_STEMPEL", "TVUSER", "Dora", QVariant());
    const TJEXUserValues& v = m_clients->UserSettings().values();
    // An empty stored text falls back to the declared default, the same as GetUserValue; a
    // non-empty text such as "Dora" is kept.
    QCOMPARE(v.richTextFont, QStringLiteral("Segoe UI"));
    QCOMPARE(v.richTextFont, m_clients->GetUserValue("ZEITEN_STEMPEL", "RICHTEXTFONT", QStringLiteral("Segoe UI")));
    QCOMPARE(v.teamviewerUser, QStringLiteral("Dora"));
}

void TstTypedSettings::oneStatementPerGroupAndSession()
{
    insertRow("USERSETTINGS\\demo\\ZEITEN_PROJEKT", "SHOW_TIMES", QVariant(), 3);
    insertRow("USERSETTINGS\\demo\\ZEITEN_STEMPEL", "PROJECT_FILTER", QVariant(), 4);
    int showTimes = 0;
    int filter = 0;
    // The two user values come from different user groups, yet only two statements are expected in
    // total: one for the global group and one for all of the user's groups.
    const int statements = SqlStatementLog::countDuring([&] {
        m_clients->GlobalSettings().values();
        showTimes = m_clients->UserSettings().values().showTimes;
        filter = m_clients->UserSettings().values().projectFilter;
        m_clients->GlobalSettings().values();  // kept for the session
    });
    QCOMPARE(statements, 2);
    QCOMPARE(showTimes, 3);
    QCOMPARE(filter, 4);
}

// After a sign-in the window reads both groups anew with one statement; a
// global and a user value of the same name stay apart.
void TstTypedSettings::reloadReadsBothGroupsWithOneStatement()
{
    insertRow("USERSETTINGS\\demo\\ZEITEN_PROJEKT", "SHOW_TIMES", QVariant(), 3);
    insertRow("ZEITEN_STEMPEL", "TODO_DUEDAYS", QVariant(), 6);
    insertRow("USERSETTINGS\\demo\\ZEITEN_STEMPEL", "TODO_DUEDAYS", QVariant(), 8);
    m_clients->GlobalSettings().values();
    m_clients->UserSettings().values();
    // The row changes on the server after both groups are cached.
    SqlQuery::execute(m_conn, "UPDATE REGISTRY SET VAL_INT=7 WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME='TODO_DUEDAYS'");
    const int statements = SqlStatementLog::countDuring([&] {
        m_clients->ReloadSettings();
        m_clients->GlobalSettings().values();
        m_clients->UserSettings().values();
    });
    QCOMPARE(statements, 1);
    QCOMPARE(m_clients->GlobalSettings().values().todoDueDays, 7);
    QCOMPARE(m_clients->UserSettings().values().showTimes, 3);
}

void TstTypedSettings::globalSaveWritesOnlyChangedRows()
{
    insertRow("ZEITEN_STEMPEL", "TODO_DUEDAYS", QVariant(), 4);
    TJEXGlobalSettings& settings = m_clients->GlobalSettings();
    settings.edit().todoDueDays = 4;     // unchanged: the row stays
    settings.edit().deleteTime = false;  // a new row
    settings.edit().todoTime = QStringLiteral("5\r\n10");
    QVERIFY(settings.save());
    const auto column = [this](const char* name, const char* col) {
        return SqlQuery::scalar(m_conn,
                                QStringLiteral("SELECT %1 FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME=:N")
                                    .arg(QLatin1String(col)),
                                {{"N", QString::fromLatin1(name)}});
    };
    // VAL_TYP is still the 3 the row was inserted with, so the unchanged value 4 was not
    // rewritten.
    QCOMPARE(column("TODO_DUEDAYS", "VAL_TYP").toInt(), 3);
    QCOMPARE(column("DELETE_TIME", "VAL_INT").toInt(), 0);
    // Multi-line text is stored in VAL_BLOB with type 5.
    QCOMPARE(column("TODO_TIME", "VAL_BLOB").toString(), QStringLiteral("5\r\n10"));
    QCOMPARE(column("TODO_TIME", "VAL_TYP").toInt(), 5);
    // The expected count covers every row of the global group after saving.
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL'").toInt(), 19);
    // Read again after saving: what the server holds.
    SqlQuery::execute(m_conn, "UPDATE REGISTRY SET VAL_INT=9 WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME='TODO_DUEDAYS'");
    QCOMPARE(settings.values().todoDueDays, 4);  // kept for the session
    settings.reload();
    QCOMPARE(settings.values().todoDueDays, 9);
}

void TstTypedSettings::userValueSurvivesAUserSwitch()
{
    QVERIFY2(m_clients->Login("demo", "demo", false), qPrintable(m_clients->LastError()));
    TJEXUserSettings& settings = m_clients->UserSettings();
    // set writes the value at once; the final query finds SHOW_CLOSED in demo's ZEITEN_PROJEKT
    // group.
    QVERIFY(settings.set(&TJEXUserValues::showClosed, true));
    settings.edit().todoWidth = 400;  // for this run only
    QVERIFY(settings.store({QStringLiteral("TODO_SIZE_WIDTH")}));

    QVERIFY2(m_clients->Login("test", "test", false), qPrintable(m_clients->LastError()));
    // The same settings object now gives the "test" user's values: showClosed false and the
    // default width 370.
    QVERIFY(!settings.values().showClosed);
    QCOMPARE(settings.values().todoWidth, 370);

    QVERIFY2(m_clients->Login("demo", "demo", false), qPrintable(m_clients->LastError()));
    QVERIFY(settings.values().showClosed);
    // Signing in as demo again brings back both stored values.
    QCOMPARE(settings.values().todoWidth, 400);
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT VAL_INT FROM REGISTRY WHERE MAINKEY='USERSETTINGS\\\\demo\\\\ZEITEN_PROJEKT' "
                                      "AND NAME='SHOW_CLOSED'")
                 .toInt(),
             1);
}

void TstTypedSettings::withoutUserNothingIsReadOrStored()
{
    m_clients->Settings.ActiveUser.clear();
    TJEXUserSettings& settings = m_clients->UserSettings();
    settings.invalidate();
    // With no active user, reading runs no statement and gives the defaults, such as showTimes 1.
    QCOMPARE(SqlStatementLog::countDuring([&] { settings.values(); }), 0);
    QCOMPARE(settings.values().showTimes, 1);
    settings.set(&TJEXUserValues::showTimes, 2);
    // The set call above leaves no row in any user group.
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY LIKE 'USERSETTINGS%'").toInt(), 0);
}

QTEST_MAIN(TstTypedSettings)
#include "tst_typedsettings.moc"
