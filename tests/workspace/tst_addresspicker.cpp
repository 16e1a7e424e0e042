/*
 * Tests TJEXAddressController and the TfrmAddress dialog. It covers how group, filter field, text
 * and sort become SQL, how the list reacts to bad input, the checks before a new address is
 * stored, module rights, the delivery lock, the delayed search and the sort settings kept per
 * user. initTestCase fills one test database with four groups, four addresses (REC_ID 101 to 104)
 * and a member with few rights. init builds a fresh data module signed in as demo. cleanup removes
 * stored settings and any addresses the tests added. Messages go to a scripted presenter that
 * records them instead of waiting for an answer.
 */
#include "TestDatabase.h"

#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/address/TJEXAddressController.h"
#include "workspace/address/TfrmAddress.h"
#include "ui/TJEXUiContext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QtTest>

// The address picker against the ERP's ADRESSEN on the private MariaDB.
class TstAddressPicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void queryIsBuiltFromGroupFilterAndSort_data();
    void queryIsBuiltFromGroupFilterAndSort();
    void filterTextsOnTheServer_data();
    void filterTextsOnTheServer();
    void malformedPhraseKeepsListAndGroup();
    void brokenGroupFragmentFallsBackToAllGroups();
    void editUnderJoinGroupChangesOnlyThatAddress();
    void salutationsSplitLikeCommaText_data();
    void salutationsSplitLikeCommaText();
    void priceLevelsAndSalutationsFromSettings();
    void searchRunsOnTheSixteenthTick();
    void saveChecks_data();
    void saveChecks();
    void newAddressTakesServerDefaultsAndLastInsertId();
    void rightsOfTheAddressModule();
    void deliveryLockRefusesTakeOverButNotCancel();
    void headerSortTogglesAndIsStoredAtDestruction();
    void storedSortValuesAreChecked_data();
    void storedSortValuesAreChecked();
    void dialogShowsGroupsAndTakesOverWithF12();
    void creditLimitMustBeANumber_data();
    void creditLimitMustBeANumber();

private:
    void signIn(const QString& user, const QString& password);
    QStringList names(TJEXDataSet& ds);

    TestDatabase m_db;
    // A separate connection used for the setup and cleanup SQL and for reading rows back from the
    // server, independent of the data module.
    QSqlDatabase m_conn;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<TJEXUiContext> m_ui;  // the window services, as the program makes them
    // Records every message the code under test would show. Tests count and read it, and init
    // clears it.
    TGUXScriptedPresenter m_script;
    // Installed once in initTestCase and kept for the whole run, so messages of every test
    // function reach m_script.
    std::unique_ptr<TGUXPresenterGuard> m_guard;
    // Group 20 has a NULL SQL_TEXT, so choosing it filters by KUNDENGRUPPE alone. Addresses 101 to
    // 103 belong to it.
    int m_gardenGroup = 0;
};

void TstAddressPicker::initTestCase()
{
    // Test mode keeps QStandardPaths out of the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
    m_db = TestDatabase::create(QStringLiteral("addresspicker"));
    m_conn = m_db.connect(QStringLiteral("addresspicker_check"));
    // Group 21 carries a bare condition and group 22 a JOIN with a WHERE on the contact's
    // FUNKTION. Group 23 names a column that does not exist, so opening it fails.
    SqlQuery::execute(m_conn, "INSERT INTO ADRESSGRUPPEN (REC_ID, NAME, SQL_TEXT) VALUES "
                              "(20, 'Garten', NULL), (21, 'Österreich', 'LAND=''AT'''), "
                              "(22, 'Mit Ansprechpartner', 'INNER JOIN ADRESSEN_ASP ASP ON ASP.ADDR_ID = "
                              "ADRESSEN.REC_ID WHERE ASP.FUNKTION = ''Chef'''), "
                              "(23, 'Kaputt', 'KEINE_SPALTE = 1')");
    m_gardenGroup = 20;
    // Address 103 has the delivery lock set ('Y'). Address 104 is in group 1, and its NAME2 holds
    // quoted text for the filter tests. Address 102 is the only one with LAND 'AT'.
    SqlQuery::execute(m_conn,
                      "INSERT INTO ADRESSEN (REC_ID, MATCHCODE, KUNDENGRUPPE, KUNNUM1, NAME1, NAME2, LAND, PLZ, ORT, "
                      "KUN_LIEFSPERRE, INFO) VALUES "
                      "(101, 'MEIER', 20, '20001', 'Gartenbau Meier', NULL, 'DE', '10115', 'Berlin', 'N', NULL), "
                      "(102, 'GUB', 20, '20002', 'Garten und Bau', 'GmbH', 'AT', '5020', 'Salzburg', 'N', NULL), "
                      "(103, 'SCHMIDT', 20, '20003', 'Bau Schmidt', NULL, 'DE', '80331', 'München', 'Y', NULL), "
                      "(104, 'ANDERS', 1, '20004', 'Anders KG', 'x'' OR ''1''=''1', 'DE', '20457', 'Hamburg', 'N', NULL)");
    // Only address 101 has a contact with FUNKTION 'Chef', so group 22 lists that one address.
    SqlQuery::execute(m_conn, "INSERT INTO ADRESSEN_ASP (ADDR_ID, VORNAME, NAME, FUNKTION) VALUES "
                              "(101, 'Max', 'Meier', 'Chef'), (102, 'Eva', 'Bau', 'Sekretariat')");
    // A member who may open addresses but neither edit nor create them.
    SqlQuery::execute(m_conn, "INSERT INTO MITARBEITER (MA_ID, LOGIN_NAME, ANZEIGE_NAME, USER_PASSWORD, MAX_POSRABATT) "
                              "VALUES (60, 'leser', 'Lea Leser', MD5('leser'), 0)");
    // The rights rows for member 60. rightsOfTheAddressModule shows their effect: the list opens
    // read-only and no new address can be made.
    SqlQuery::execute(m_conn, "INSERT INTO BENUTZERRECHTE (GRUPPEN_ID, USER_ID, MODUL_ID, SUBMODUL_ID, RECHTE) VALUES "
                              "(9, 60, 0, 0, 0), (9, -1, 10300, 0, 1)");
    // Installed here rather than in init, so it stays in place across every test function.
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
}

void TstAddressPicker::init()
{
    // Makes the connection under the name that the data module is then built with.
    m_db.connect(QStringLiteral("addresspicker"));
    m_dm = std::make_unique<TDM1>(nullptr, QStringLiteral("addresspicker"));
    m_ui = std::make_unique<TJEXUiContext>(m_dm->Clients.get());
    // Each test starts signed in as demo; a test that needs other rights signs in again.
    signIn("demo", "demo");
    m_script.clear();
}

void TstAddressPicker::cleanup()
{
    m_dm.reset();
    TJEXClock::reset();
    // Removes user settings and the stored price level and salutation settings, so each test
    // starts from the defaults. The C++ literal yields two backslashes, which the SQL literal
    // reads as one, matching the key 'MAIN\ADRESSEN'.
    SqlQuery::execute(m_conn, "DELETE FROM REGISTRY WHERE MAINKEY LIKE 'USERSETTINGS%' OR MAINKEY IN ('MAIN\\\\ADRESSEN', 'MAIN\\\\ARTIKEL')");
    // Addresses created by tests get ids above 104; the fixture rows stay.
    SqlQuery::execute(m_conn, "DELETE FROM ADRESSEN WHERE REC_ID > 104");
    // Resets NAME3, which editUnderJoinGroupChangesOnlyThatAddress changes.
    SqlQuery::execute(m_conn, "UPDATE ADRESSEN SET NAME3 = NULL WHERE REC_ID > 100");
}

void TstAddressPicker::signIn(const QString& user, const QString& password)
{
    QVERIFY2(m_dm->Clients->Login(user, password, false), qPrintable(m_dm->Clients->LastError()));
}

QStringList TstAddressPicker::names(TJEXDataSet& ds)
{
    QStringList result;
    // Walks the whole data set from its first row, so the cursor ends past the last row.
    for (ds.first(); !ds.eof(); ds.next())
        result << ds.field(QStringLiteral("NAME1")).asString();
    return result;
}

void TstAddressPicker::queryIsBuiltFromGroupFilterAndSort_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<int>("filterField");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("extraLine");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("orderBy");

    // One word under filter field 0 gives this condition: the same bound parameter matched against
    // all three name columns.
    const QString nameWord = "((ADRESSEN.NAME1 like :SUCH_0)) or ((ADRESSEN.NAME2 like :SUCH_0)) or "
                             "((ADRESSEN.NAME3 like :SUCH_0))";
    // Group 0 adds no condition and no parameter, and direction 0 sorts ascending.
    QTest::newRow("no group chosen, no text") << 0 << "" << 0 << "" << 0 << "" << QStringList{} << QVariantMap{}
                                              << "KUNNUM1";
    QTest::newRow("all groups, one word over the three names")
        << -1 << "" << 0 << "garten" << 0 << "" << QStringList{nameWord} << QVariantMap{{"SUCH_0", "%garten%"}}
        << "KUNNUM1";
    // A group without a fragment filters through the bound :KG, and direction 1 appends DESC to
    // the order.
    QTest::newRow("group without fragment is bound")
        << 20 << "" << 1 << "" << 1 << "" << QStringList{"KUNDENGRUPPE = :KG"} << QVariantMap{{"KG", 20}}
        << "KUNNUM1 DESC";
    // A fragment without WHERE or JOIN becomes one more condition, placed before the text's own.
    // Filter field 4 searches PLZ.
    QTest::newRow("bare condition becomes a condition")
        << 21 << "LAND='AT'" << 4 << "50" << 0 << "" << QStringList{"LAND='AT'", "((ADRESSEN.PLZ like :SUCH_0))"}
        << QVariantMap{{"SUCH_0", "%50%"}} << "KUNNUM1";
    // A fragment that starts with WHERE is added after BaseSql as its own line, and its condition
    // also heads the list of conditions. Filter field 5 searches ORT.
    QTest::newRow("WHERE fragment is its own line, text joins its WHERE")
        << 22 << "where LAND='DE'" << 5 << "berlin" << 0 << "where LAND='DE'"
        << QStringList{"LAND='DE'", "((ADRESSEN.ORT like :SUCH_0))"} << QVariantMap{{"SUCH_0", "%berlin%"}} << "KUNNUM1";
    // A JOIN fragment is added to the base SQL as its own line. Blank text adds no condition.
    QTest::newRow("JOIN fragment without WHERE")
        << 22 << "INNER JOIN ADRESSEN_ASP ASP ON ASP.ADDR_ID = ADRESSEN.REC_ID" << 0 << "  " << 1
        << "INNER JOIN ADRESSEN_ASP ASP ON ASP.ADDR_ID = ADRESSEN.REC_ID" << QStringList{} << QVariantMap{}
        << "KUNNUM1 DESC";
    // The text splits at blanks into "x'", OR and "'1'='1". The two words become SUCH_0 and
    // SUCH_1, each wrapped in %, and are joined by or. Filter field 3 matches both customer number
    // columns.
    QTest::newRow("a hostile word stays a value")
        << -1 << "" << 3 << "x' OR '1'='1" << 0 << ""
        << QStringList{"(((ADRESSEN.KUNNUM1 like :SUCH_0) or (ADRESSEN.KUNNUM1 like :SUCH_1))) or "
                       "(((ADRESSEN.KUNNUM2 like :SUCH_0) or (ADRESSEN.KUNNUM2 like :SUCH_1)))"}
        << QVariantMap{{"SUCH_0", "%x'%"}, {"SUCH_1", "%'1'='1%"}} << "KUNNUM1";
}

void TstAddressPicker::queryIsBuiltFromGroupFilterAndSort()
{
    QFETCH(int, group);
    QFETCH(QString, fragment);
    QFETCH(int, filterField);
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(QString, extraLine);
    QFETCH(QStringList, conditions);
    QFETCH(QVariantMap, values);
    QFETCH(QString, orderBy);

    // PrepareQuery only builds the query without opening it, so the SQL parts and parameters can
    // be compared directly.
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    c.SetGroup(group, fragment);
    c.SetFilterField(filterField);
    c.SetFilterText(text);
    c.SetSort(QStringLiteral("KUNNUM1"), direction);
    c.PrepareQuery();
    // The extra line is joined to BaseSql with a newline.
    const QString expectedBase = extraLine.isEmpty() ? TJEXAddressController::BaseSql
                                                     : TJEXAddressController::BaseSql + '\n' + extraLine;
    QCOMPARE(c.qryAddress.baseSql(), expectedBase);
    QCOMPARE(c.qryAddress.conditions(), conditions);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        QCOMPARE(c.qryAddress.param(it.key()), it.value());
    // The quoted text may appear only in parameter values, never in the SQL text itself.
    QVERIFY(!c.qryAddress.sql().contains("'1'='1"));
    QCOMPARE(c.qryAddress.orderBy(), orderBy);
}

void TstAddressPicker::filterTextsOnTheServer_data()
{
    QTest::addColumn<int>("filterField");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // Two words without an operator must both match somewhere in the names; only 101 and 102 hold
    // both.
    QTest::newRow("two words both in a name") << 0 << "garten bau" << QStringList{"Gartenbau Meier", "Garten und Bau"};
    QTest::newRow("hostile text finds only itself")
        << 0 << "x' OR '1'='1" << QStringList{"Anders KG"};
    QTest::newRow("blanks are no filter")
        << 0 << "   " << QStringList{"Gartenbau Meier", "Garten und Bau", "Bau Schmidt", "Anders KG"};
    // The word or lets either word match. Field 5 searches the town, which finds 101 and 102.
    QTest::newRow("or of two words") << 5 << "berlin or salzburg" << QStringList{"Gartenbau Meier", "Garten und Bau"};
}

void TstAddressPicker::filterTextsOnTheServer()
{
    QFETCH(int, filterField);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    // The hostile row is in group 1: look over all groups, keep only our rows.
    c.SetGroup(-1, QString());
    c.SetFilterField(filterField);
    c.SetFilterText(text);
    // UpdateQuery opens the query on the server; when it succeeds, no message may appear.
    QVERIFY(c.UpdateQuery());
    QStringList found;
    for (c.qryAddress.first(); !c.qryAddress.eof(); c.qryAddress.next())
        if (c.qryAddress.field("REC_ID").asInteger() > 100)
            found << c.qryAddress.field("NAME1").asString();
    QCOMPARE(found, expected);
    QCOMPARE(m_script.count(), 0);
}

void TstAddressPicker::malformedPhraseKeepsListAndGroup()
{
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    // SelectGroup opens the list at once; group 20 holds three addresses.
    c.SelectGroup(m_gardenGroup);
    QCOMPARE(c.qryAddress.rowCount(), 3);
    c.SetFilterText(QStringLiteral("garten and"));
    // A phrase that ends in an operator is refused with one message carrying the search prefix.
    // The list stays open with its rows, and the group is kept.
    QVERIFY(!c.UpdateQuery());
    QCOMPARE(m_script.count(), 1);
    QVERIFY2(m_script.last().content.startsWith(QStringLiteral("SuchEngine: ")), qPrintable(m_script.last().content));
    QVERIFY(c.qryAddress.isOpen());
    QCOMPARE(c.qryAddress.rowCount(), 3);
    QCOMPARE(c.GroupId(), m_gardenGroup);
}

void TstAddressPicker::brokenGroupFragmentFallsBackToAllGroups()
{
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    // Opening group 23 fails on its unknown column: one message, the query stays closed, and the
    // controller falls back to all groups (-1) with an empty fragment. A later UpdateQuery then
    // lists every address.
    c.SelectGroup(23);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Kundengruppe nicht aufrufbar!"));
    QVERIFY(!c.qryAddress.isOpen());
    QCOMPARE(c.GroupId(), -1);
    QVERIFY(c.CustomerSql().isEmpty());
    QVERIFY(c.UpdateQuery());
    QCOMPARE(c.qryAddress.rowCount(), SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM ADRESSEN").toInt());
}

void TstAddressPicker::editUnderJoinGroupChangesOnlyThatAddress()
{
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    // Group 22 joins the contacts, so the list row comes from a join. Editing it must write
    // address 101 alone and leave its contact row in place. KUN_NAME then shows NAME1 and the new
    // NAME3 joined by a blank.
    c.SelectGroup(22);
    QCOMPARE(names(c.qryAddress), QStringList{"Gartenbau Meier"});
    c.qryAddress.first();
    QVERIFY(c.qryAddress.edit());
    c.qryAddress.setValue(QStringLiteral("NAME3"), QStringLiteral("Filiale Nord"));
    QVERIFY(c.qryAddress.post());
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT GROUP_CONCAT(REC_ID) FROM ADRESSEN WHERE NAME3 = 'Filiale Nord'").toString(),
             QStringLiteral("101"));
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM ADRESSEN_ASP WHERE ADDR_ID = 101").toInt(), 1);
    QCOMPARE(c.qryAddress.field("KUN_NAME").asString(), QStringLiteral("Gartenbau Meier Filiale Nord"));
}

void TstAddressPicker::salutationsSplitLikeCommaText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("commas") << "Firma,Frau,Herr" << QStringList{"Firma", "Frau", "Herr"};
    // A separator at the end adds no empty entry, and neither does a CR following an LF. Only two
    // commas in a row give an empty entry.
    QTest::newRow("line breaks LF CR") << "Doktor\n\rFamilie\n\r" << QStringList{"Doktor", "Familie"};
    QTest::newRow("blanks split too") << "Frau Dr., Herr" << QStringList{"Frau", "Dr.", "Herr"};
    // Inside quotes, blanks do not split the entry, and a doubled quote stands for one quote.
    QTest::newRow("quoted entries stay whole") << "\"Frau Dr.\",\"Herr \"\"Prof\"\"\"" 
                                               << QStringList{"Frau Dr.", "Herr \"Prof\""};
    QTest::newRow("empty entry between commas") << "Firma,,Herr" << QStringList{"Firma", "", "Herr"};
    QTest::newRow("empty text") << "" << QStringList{};
}

void TstAddressPicker::salutationsSplitLikeCommaText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QCOMPARE(TJEXAddressController::SplitSalutations(text), entries);
}

void TstAddressPicker::priceLevelsAndSalutationsFromSettings()
{
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    // Without stored settings there are five price levels and eight salutations. Changing ANZPREIS
    // to 3 and ANREDE alters the results of the same controller, so both are read on each call.
    QCOMPARE(c.PriceLevels(), (QStringList{"VK1", "VK2", "VK3", "VK4", "VK5"}));
    QCOMPARE(c.Salutations().size(), 8);
    QCOMPARE(c.Salutations().first(), QStringLiteral("Bürgermeister"));
    m_dm->Clients->setRegValue(QStringLiteral("MAIN\\ARTIKEL"), QStringLiteral("ANZPREIS"), 3);
    m_dm->Clients->setRegValueLong(QStringLiteral("MAIN\\ADRESSEN"), QStringLiteral("ANREDE"), QStringLiteral("Firma,Frau"));
    QCOMPARE(c.PriceLevels(), (QStringList{"VK1", "VK2", "VK3"}));
    QCOMPARE(c.Salutations(), (QStringList{"Firma", "Frau"}));
}

void TstAddressPicker::searchRunsOnTheSixteenthTick()
{
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    int opens = 0;
    c.qryAddress.afterOpen = [&](TJEXDataSet&) { ++opens; };
    c.FilterTextChanged(QStringLiteral("g"));
    c.FilterTextChanged(QStringLiteral("ga"));
    c.FilterTextChanged(QStringLiteral("gar"));
    // Each change restarts the delay, so 15 ticks after the last change pass without opening the
    // query.
    for (int tick = 1; tick <= 15; ++tick)
        QVERIFY(!c.Tick());
    QCOMPARE(opens, 0);
    // The 16th tick opens the query once, with the last text wrapped in %.
    QVERIFY(c.Tick());
    QCOMPARE(opens, 1);
    QVERIFY(!c.SearchPending());
    QCOMPARE(c.qryAddress.param("SUCH_0").toString(), QStringLiteral("%gar%"));

    // A lone '%' leaves no search pending, so even 40 ticks open nothing.
    c.FilterTextChanged(QStringLiteral("%"));
    for (int tick = 0; tick < 40; ++tick)
        QVERIFY(!c.Tick());
    QCOMPARE(opens, 1);
    c.FilterTextChanged(QStringLiteral("garten"));
    // Ticks until the search for the new text has opened.
    while (!c.Tick()) {
    }
    c.FilterTextChanged(QString());  // emptying the edit starts nothing
    QVERIFY(!c.SearchPending());
    QCOMPARE(opens, 2);
}

void TstAddressPicker::saveChecks_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("plz");
    QTest::addColumn<QString>("message");
    // Group -1 or 0 leaves the new row without a group. The country must be exactly two characters
    // and the postcode must be set; each case gives its own single message.
    QTest::newRow("all groups, no group") << -1 << "DE" << "10115" << "Bitte erst Kundengruppe zuweisen !";
    QTest::newRow("none chosen") << 0 << "DE" << "10115" << "Bitte erst Kundengruppe zuweisen !";
    QTest::newRow("country of three") << 20 << "DEU" << "10115" << "Bitte einen Ländercode (2 Stellen) zuweisen !";
    QTest::newRow("no country") << 20 << "" << "10115" << "Bitte einen Ländercode (2 Stellen) zuweisen !";
    QTest::newRow("no postcode") << 20 << "DE" << "" << "Bitte eine PLZ zuweisen !";
}

void TstAddressPicker::saveChecks()
{
    QFETCH(int, group);
    QFETCH(QString, land);
    QFETCH(QString, plz);
    QFETCH(QString, message);
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    c.SetGroup(group, QString());
    QVERIFY(c.UpdateQuery());
    QVERIFY(c.NewAddress());
    c.qryAddress.setValue("NAME1", "Neu");
    c.qryAddress.setValue("LAND", land);
    c.qryAddress.setValue("PLZ", plz);
    // TakeOver checks the row before storing it, and the refusal shows exactly one message.
    QVERIFY(!c.TakeOver());
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, message);
    // The row being entered stays for the user to correct.
    QCOMPARE(c.qryAddress.state(), TJEXDataSetState::Insert);
    QCOMPARE(c.qryAddress.value("NAME1").toString(), QStringLiteral("Neu"));
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM ADRESSEN WHERE NAME1 = 'Neu'").toInt(), 0);
}

void TstAddressPicker::newAddressTakesServerDefaultsAndLastInsertId()
{
    // A fixed clock makes the stored creation and change dates predictable.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    c.SetGroup(-1, QString());
    QVERIFY(c.UpdateQuery());
    QVERIFY(c.NewAddress());
    QCOMPARE(c.qryAddress.value("KUN_LIEFSPERRE").toString(), QStringLiteral("N"));  // server default
    // The new row also starts with price level 5.
    QCOMPARE(c.qryAddress.value("PR_EBENE").toInt(), 5);
    c.qryAddress.setValue("NAME1", "Neukunde");
    c.qryAddress.setValue("KUNDENGRUPPE", 20);  // chosen in the "Gruppe" list
    c.qryAddress.setValue("LAND", "DE");
    c.qryAddress.setValue("PLZ", "12345");
    // TakeOver stores the row and takes the id the server gave it. The id lies above the fixture's
    // 104 and becomes CustomerId.
    QVERIFY(c.TakeOver());
    const int id = SqlQuery::scalar(m_conn, "SELECT REC_ID FROM ADRESSEN WHERE NAME1 = 'Neukunde'").toInt();
    QVERIFY(id > 104);
    QCOMPARE(c.CustomerId(), id);
    // With the new address stored, closing with accept is allowed.
    QVERIFY(c.MayClose(true));
    auto row = [&](const char* column) {
        return SqlQuery::scalar(m_conn, QStringLiteral("SELECT %1 FROM ADRESSEN WHERE REC_ID = :ID").arg(column), {{"ID", id}});
    };
    // The stored row carries the clock's date as creation and change date, the signed-in member's
    // display name, payment type -1 and an empty match code.
    QCOMPARE(row("ERSTELLT").toDate(), QDate(2026, 3, 2));
    QCOMPARE(row("GEAEND").toDate(), QDate(2026, 3, 2));
    QCOMPARE(row("ERST_NAME").toString(), QStringLiteral("Dora Demo"));
    QCOMPARE(row("KUN_ZAHLART").toInt(), -1);
    QCOMPARE(row("MATCHCODE").toString(), QString());

    // A new row under a chosen group takes that group.
    c.SetGroup(20, QString());
    QVERIFY(c.NewAddress());
    c.qryAddress.setValue("NAME1", "Gruppenkunde");
    c.qryAddress.setValue("LAND", "AT");
    c.qryAddress.setValue("PLZ", "1010");
    // The group chosen with SetGroup decides KUNDENGRUPPE, without the test setting it in the row.
    QVERIFY(c.TakeOver());
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT KUNDENGRUPPE FROM ADRESSEN WHERE REC_ID = :ID", {{"ID", c.CustomerId()}})
                 .toInt(),
             20);
}

void TstAddressPicker::rightsOfTheAddressModule()
{
    // Member 60 may only open addresses: CanCreate is false, the list is read-only and NewAddress
    // refuses. TakeOver still succeeds.
    signIn("leser", "leser");
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    c.PrepareShow();
    QVERIFY(!c.CanCreate());
    c.SetGroup(m_gardenGroup, QString());
    QVERIFY(c.UpdateQuery());
    QVERIFY(c.qryAddress.isReadOnly());
    QVERIFY(!c.NewAddress());
    QVERIFY(c.TakeOver());  // taking an address over needs no right to change it
    QVERIFY(c.CustomerId() > 100);

    // Signing in again as demo and calling PrepareShow lifts the restrictions on the same
    // controller, so rights are applied in PrepareShow.
    signIn("demo", "demo");
    c.PrepareShow();
    QVERIFY(!c.qryAddress.isReadOnly());
    QVERIFY(c.CanCreate());
}

void TstAddressPicker::deliveryLockRefusesTakeOverButNotCancel()
{
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    c.SelectGroup(m_gardenGroup);
    // Address 103 has the delivery lock. TakeOver still takes it, but closing with accept is
    // refused with one message, while closing with cancel passes. After moving to 101, accept
    // passes with no further message.
    QVERIFY(c.qryAddress.locate("REC_ID", 103));
    QVERIFY(c.DeliveryLock());
    QVERIFY(c.TakeOver());
    QVERIFY(!c.MayClose(true));
    QCOMPARE(m_script.last().content, QStringLiteral("Liefersperre"));
    QVERIFY(c.MayClose(false));
    QVERIFY(c.qryAddress.locate("REC_ID", 101));
    QVERIFY(c.MayClose(true));
    QCOMPARE(m_script.count(), 1);
}

// The form's destructor stores sort field, direction and filter field as user values under
// TEMPALOEN. The braces end its life before the values are read back.
void TstAddressPicker::headerSortTogglesAndIsStoredAtDestruction()
{
    {
        TfrmAddress form(*m_dm, *m_ui);
        TJEXAddressController& c = form.Controller();
        c.SelectGroup(m_gardenGroup);
        // Sorting the same column twice switches to DESC, and the computed CALC_ORT sorts by ORT.
        // KUN_NAME twice at the end leaves descending order, stored as 1.
        c.SortBy(QStringLiteral("KUN_NAME"));
        QCOMPARE(c.qryAddress.orderBy(), QStringLiteral("KUN_NAME"));
        QCOMPARE(names(c.qryAddress), (QStringList{"Bau Schmidt", "Garten und Bau", "Gartenbau Meier"}));
        c.SortBy(QStringLiteral("KUN_NAME"));
        QCOMPARE(c.qryAddress.orderBy(), QStringLiteral("KUN_NAME DESC"));
        QCOMPARE(names(c.qryAddress).first(), QStringLiteral("Gartenbau Meier"));
        c.SortBy(QStringLiteral("CALC_ORT"));
        QCOMPARE(c.qryAddress.orderBy(), QStringLiteral("ORT"));
        c.SortBy(QStringLiteral("KUN_NAME"));
        c.SortBy(QStringLiteral("KUN_NAME"));
        c.SetFilterField(5);
    }
    TJEXClients& clients = *m_dm->Clients;
    QCOMPARE(clients.GetUserValue("TEMPALOEN", "ADDRESS_SORTFIELD", "?"), QStringLiteral("KUN_NAME"));
    QCOMPARE(clients.GetUserValue("TEMPALOEN", "ADDRESS_SORTDIRECTION", -1), 1);
    QCOMPARE(clients.GetUserValue("TEMPALOEN", "ADDRESS_FILTERFIELD", -1), 5);
    // A new controller reading the stored values gets the same three back.
    TJEXAddressController next(*m_dm, m_ui->Dialog());
    next.LoadUserValues();
    QCOMPARE(next.SortField(), QStringLiteral("KUN_NAME"));
    QCOMPARE(next.SortDirection(), 1);
    QCOMPARE(next.FilterFieldIndex(), 5);
}

void TstAddressPicker::storedSortValuesAreChecked_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("usedField");
    QTest::addColumn<int>("usedDirection");
    QTest::addColumn<int>("usedFilter");
    // The stored values are checked on load. The old field NAME maps to NAME1, any other field
    // falls back to KUNNUM1, and a direction outside 0 and 1 falls back to 0. Filter 9 is kept,
    // but 10 and -1 fall back to 0.
    QTest::newRow("old NAME") << "NAME" << 1 << 9 << "NAME1" << 1 << 9;
    QTest::newRow("town") << "ORT" << 0 << 0 << "ORT" << 0 << 0;
    QTest::newRow("injected text") << "KUNNUM1; DROP TABLE ADRESSEN" << 2 << 10 << "KUNNUM1" << 0 << 0;
    QTest::newRow("other column") << "INFO" << -1 << -1 << "KUNNUM1" << 0 << 0;
}

void TstAddressPicker::storedSortValuesAreChecked()
{
    QFETCH(QString, field);
    QFETCH(int, direction);
    QFETCH(int, filter);
    QFETCH(QString, usedField);
    QFETCH(int, usedDirection);
    QFETCH(int, usedFilter);
    TJEXClients& clients = *m_dm->Clients;
    clients.setUserValue("TEMPALOEN", "ADDRESS_SORTFIELD", field);
    clients.setUserValue("TEMPALOEN", "ADDRESS_SORTDIRECTION", direction);
    clients.setUserValue("TEMPALOEN", "ADDRESS_FILTERFIELD", filter);
    TJEXAddressController c(*m_dm, m_ui->Dialog());
    c.LoadUserValues();
    QCOMPARE(c.SortField(), usedField);
    QCOMPARE(c.SortDirection(), usedDirection);
    QCOMPARE(c.FilterFieldIndex(), usedFilter);
    // The checked values must still give a query that opens.
    c.SetGroup(-1, QString());
    QVERIFY(c.UpdateQuery());
}

void TstAddressPicker::dialogShowsGroupsAndTakesOverWithF12()
{
    TfrmAddress form(*m_dm, *m_ui);
    form.SetSearchString(QStringLiteral("garten"));
    QString rootText;
    int rootData = 0;
    bool rootBold = false;
    int groups = 0;
    QString filterText;
    int priceLevels = 0;
    QStringList listed;
    // exec runs a modal loop, so the steps run from a zero timer inside it and only record. The
    // comparisons follow once exec returns.
    QTimer::singleShot(0, &form, [&] {
        QTreeWidgetItem* all = form.tvGroups->topLevelItem(0);
        if (all) {
            rootText = all->text(0);
            rootData = all->data(0, Qt::UserRole).toInt();
            rootBold = all->font(0).bold();
            groups = all->childCount();
            // Choose the group "Garten" in the tree: its addresses, filtered by "garten".
            for (int i = 0; i < all->childCount(); ++i)
                if (all->child(i)->data(0, Qt::UserRole).toInt() == m_gardenGroup)
                    form.tvGroups->setCurrentItem(all->child(i));
        }
        filterText = form.edFilter->text();
        priceLevels = form.cboPriceList->count();
        listed = names(form.Controller().qryAddress);
        // Address 102 is chosen, and F12 takes it over and accepts the dialog.
        form.Controller().qryAddress.locate("REC_ID", 102);
        QTest::keyClick(form.edFilter, Qt::Key_F12);
        if (form.isVisible())
            form.reject();  // F12 did not close the dialog
    });
    QCOMPARE(form.exec(), int(QDialog::Accepted));
    QCOMPARE(rootText, QStringLiteral("Alle Gruppen"));
    QCOMPARE(rootData, -1);
    QVERIFY(rootBold);
    // The root carries data -1 and is bold, with one child per group whose id is positive.
    QCOMPARE(groups, SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM ADRESSGRUPPEN WHERE REC_ID > 0").toInt());
    QCOMPARE(filterText, QStringLiteral("garten"));
    QCOMPARE(priceLevels, 5);
    QCOMPARE(listed, (QStringList{"Gartenbau Meier", "Garten und Bau"}));
    QCOMPARE(form.CustomerId(), 102);
    QCOMPARE(m_script.count(), 0);
    // Once the dialog has closed, the data module's group query is closed again.
    QVERIFY(!m_dm->qryCustomerGroups->isOpen());

    // Again: F12 on a locked address is refused, Ctrl+Esc closes with cancel.
    bool stayedOpen = false;
    // The search string is cleared, so the next run lists the whole group.
    form.SetSearchString(QString());
    QTimer::singleShot(0, &form, [&] {
        form.Controller().SelectGroup(m_gardenGroup);
        form.Controller().qryAddress.locate("REC_ID", 103);
        // F12 on locked address 103 keeps the dialog open with one message, and Ctrl+Esc then
        // rejects it.
        QTest::keyClick(form.edFilter, Qt::Key_F12);
        stayedOpen = form.isVisible();
        QTest::keyClick(form.edFilter, Qt::Key_Escape, Qt::ControlModifier);
    });
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QVERIFY(stayedOpen);
    QCOMPARE(m_script.contents(), QStringList{"Liefersperre"});

    // Ctrl+N in a group: a new address on "Allgemein"; without postcode F12 is refused and the row stays.
    m_script.clear();
    bool onEditorPage = false;
    bool stillInserting = false;
    QTimer::singleShot(0, &form, [&] {
        form.Controller().SelectGroup(m_gardenGroup);
        QTest::keyClick(form.edFilter, Qt::Key_N, Qt::ControlModifier);
        // The country typed in lower case is stored as DE. Plain Escape then cancels the insert
        // and rejects the dialog, which leaves the query in Browse.
        onEditorPage = form.pager->currentWidget() == form.pGeneral;
        QTest::keyClicks(form.edCountry, QStringLiteral("de"));
        QTest::keyClick(form.edCountry, Qt::Key_F12);
        stillInserting = form.Controller().qryAddress.state() == TJEXDataSetState::Insert && form.isVisible()
                         && form.Controller().qryAddress.value("LAND").toString() == QLatin1String("DE");
        QTest::keyClick(form.edCountry, Qt::Key_Escape);
    });
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QVERIFY(onEditorPage);
    QVERIFY(stillInserting);
    QCOMPARE(m_script.contents(), QStringList{"Bitte eine PLZ zuweisen !"});
    QCOMPARE(form.Controller().qryAddress.state(), TJEXDataSetState::Browse);
}

void TstAddressPicker::creditLimitMustBeANumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("stored");
    // The allowed range is 0 to 999.999.999,99. Letters, negative numbers and values beyond it are
    // refused; German grouping with a decimal comma and a plain decimal point are both accepted.
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("negative") << "-5" << false << 0.0;
    QTest::newRow("beyond the range") << "1e99" << false << 0.0;
    QTest::newRow("German") << "1.500,50" << true << 1500.5;
    QTest::newRow("with a point") << "2500.75" << true << 2500.75;
}

// A typed credit limit that is no number in range is refused with a message
// naming the field; the text stays for the user to correct, nothing is saved.
void TstAddressPicker::creditLimitMustBeANumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(double, stored);
    TfrmAddress form(*m_dm, *m_ui);
    form.show();
    TJEXAddressController& c = form.Controller();
    c.SelectGroup(m_gardenGroup);
    form.NewAddressClick();
    QCOMPARE(c.qryAddress.state(), TJEXDataSetState::Insert);
    c.qryAddress.setValue("NAME1", "Kreditkunde");
    c.qryAddress.setValue("LAND", "DE");
    c.qryAddress.setValue("PLZ", "10115");
    auto* limit = form.findChild<QLineEdit*>(QStringLiteral("edKUN_KRDLIMIT"));
    QVERIFY(limit);
    // selectAll makes the typed text replace the field's content.
    limit->selectAll();
    QTest::keyClicks(limit, typed);
    // Typing in another field leaves the refused text where it is.
    auto* name2 = form.findChild<QLineEdit*>(QStringLiteral("edNAME2"));
    QVERIFY(name2);
    QTest::keyClicks(name2, QStringLiteral("GmbH"));
    if (!taken)
        QCOMPARE(limit->text(), typed);
    // The save button runs the check. An accepted value is stored as a number, while a refused one
    // leaves the row in Insert and writes nothing to ADRESSEN.
    form.btnSave->click();
    const QVariant row = SqlQuery::scalar(m_conn, "SELECT KUN_KRDLIMIT FROM ADRESSEN WHERE NAME1 = 'Kreditkunde'");
    if (taken) {
        QCOMPARE(m_script.count(), 0);
        QCOMPARE(row.toDouble(), stored);
    } else {
        QCOMPARE(m_script.count(), 1);
        QCOMPARE(m_script.last().content,
                 QStringLiteral("Im Feld „Kreditlimit“ ist „%1“ keine gültige Zahl (0 bis 999.999.999,99).").arg(typed));
        QCOMPARE(limit->text(), typed);
        QCOMPARE(c.qryAddress.state(), TJEXDataSetState::Insert);
        QVERIFY(!row.isValid());
    }
    form.CloseWindow();
}

QTEST_MAIN(TstAddressPicker)
#include "tst_addresspicker.moc"
