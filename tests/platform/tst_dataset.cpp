/*
 * Tests the TJEXDataSet family against a schema-only test database. SQL text handling (WHERE and
 * ORDER BY rewriting, named parameters, table qualifiers) and number display formats are checked
 * as plain string work. Other tests open data sets on the table DS_ITEM and edit, insert, delete,
 * refresh and sort its rows. init drops and recreates DS_ITEM before every test function and data
 * row, so each test starts with an empty table, fresh auto-increment IDs and known column
 * defaults, and fills it through addRow or its own INSERTs. editItems gives a data set its SELECT
 * and names DS_ITEM as its updating table. TJEXDataSetModel and TJEXFieldBinder are checked as
 * views that follow the data set's rows and state.
 */
#include "TestDatabase.h"

#include "platform/EAbort.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXDataSetModel.h"
#include "platform/TJEXDisplayFormat.h"
#include "platform/TJEXFieldBinder.h"
#include "platform/TJEXSqlText.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class TstDataSet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void sqlParts_data();
    void sqlParts();
    void parameterNames_data();
    void parameterNames();
    void tableQualifier();
    void displayFormats_data();
    void displayFormats();
    void conditionsFilterRowsLikeTheirText();
    void conditionGoesBeforeGroupBy();
    void orderByAndClientSort();
    void insertTakesServerDefaultsAndLastInsertId();
    void postRefreshesServerComputedColumns();
    void updateWritesOnlyChangedFields();
    void ownStatementsUseOldValues();
    void valuesAreBoundNotPasted();
    void deleteRemovesRow();
    void beforeHandlersRefuseWithAbort();
    void movingPostsModifiedRow();
    void refreshKeepsCurrentRowByKey();
    void refreshRowByKeyKeepsOrderAndConditions_data();
    void refreshRowByKeyKeepsOrderAndConditions();
    void refreshRowValuesChangesOrAddsARow();
    void rowOfKeyFollowsTheRows();
    void calculatedFieldsAndTexts();
    void readOnlyRefusesChanges();
    void masterDetailFollowsMasterRow();
    void modelPassesTester();
    void binderWritesAndReloads();
    void cleanupTestCase();

private:
    // Inserts one DS_ITEM row through bound parameters; every column besides NAME, MENGE, AKTIV
    // and GRUPPE takes its default.
    void addRow(const QString& name, int menge, int aktiv, int gruppe);
    // Two active rows of group 1: "a" (MENGE 1), then "b" (MENGE 2).
    void addRowsAAndB();
    // The data set on the statement, writing its changes into DS_ITEM.
    static void editItems(TJEXDataSet& ds, const char* sql);
    // Connection named dataset, shared by all tests; released and its name removed in
    // cleanupTestCase.
    QSqlDatabase m_db;
    // Test database handle; it also opens the second session in updateWritesOnlyChangedFields.
    TestDatabase m_test;
};

void TstDataSet::initTestCase()
{
    m_test = TestDatabase::create(QStringLiteral("dataset"), TestDatabase::SchemaOnly);
    m_db = m_test.connect(QStringLiteral("dataset"));
}

void TstDataSet::init()
{
    // Runs before each test function and each data row, so rows and auto-increment IDs start fresh
    // every time.
    SqlQuery::execute(m_db, QStringLiteral("DROP TABLE IF EXISTS DS_ITEM"));
    // Defaults of several kinds for the insert test: a string, a CHAR(1), a negative integer, a
    // double, a TINYINT(1) flag and an expression default, plus nullable columns and a ZAEHLER
    // counter for the concurrent update test.
    SqlQuery::execute(m_db, QStringLiteral(
        "CREATE TABLE DS_ITEM (ID INT AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(80) NOT NULL DEFAULT 'neu', "
        "TYP CHAR(1) NOT NULL DEFAULT 'P', MENGE INT NOT NULL DEFAULT -1, PREIS DOUBLE DEFAULT 1.5, "
        "AKTIV TINYINT(1) NOT NULL DEFAULT 1, ERSTELLT DATETIME DEFAULT current_timestamp(), GRUPPE INT NULL, "
        "NOTIZ TEXT NULL, ZAEHLER INT NOT NULL DEFAULT 0)"));
}

void TstDataSet::cleanupTestCase()
{
    // The handle is released before removeDatabase, which Qt otherwise warns about as a connection
    // still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("dataset"));
}

void TstDataSet::addRow(const QString& name, int menge, int aktiv, int gruppe)
{
    SqlQuery::execute(m_db, QStringLiteral("INSERT INTO DS_ITEM (NAME, MENGE, AKTIV, GRUPPE) VALUES (:N, :M, :A, :G)"),
                      {{QStringLiteral("N"), name}, {QStringLiteral("M"), menge}, {QStringLiteral("A"), aktiv},
                       {QStringLiteral("G"), gruppe}});
}

void TstDataSet::addRowsAAndB()
{
    addRow("a", 1, 1, 1);
    addRow("b", 2, 1, 1);
}

void TstDataSet::editItems(TJEXDataSet& ds, const char* sql)
{
    ds.setSql(QString::fromLatin1(sql));
    // The table the data set's generated statements write to.
    ds.setUpdatingTable(QStringLiteral("DS_ITEM"));
}

void TstDataSet::sqlParts_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("dropWhere");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("order");  // "-" keeps the base's order
    QTest::addColumn<QString>("expected");

    // Each added condition is wrapped in parentheses, joined by AND and placed on a new line after
    // the FROM part.
    QTest::newRow("plain") << "SELECT * FROM T" << false << QStringList{"A = 1"} << "-"
                           << "SELECT * FROM T\nWHERE (A = 1)";
    // Without deleteWhere the base condition stays and is wrapped too, so its OR cannot swallow
    // the added AND.
    QTest::newRow("base where kept and wrapped")
        << "SELECT * FROM T WHERE A = 1 OR B = 2" << false << QStringList{"C = 3"} << "-"
        << "SELECT * FROM T\nWHERE (A = 1 OR B = 2) AND (C = 3)";
    // deleteWhere removes the base condition but keeps ORDER BY, which stays after the new WHERE.
    QTest::newRow("delete where drops the base's")
        << "SELECT * FROM T WHERE A = 1 ORDER BY X" << true << QStringList{"C = 3", "D = 4 OR E = 5"} << "-"
        << "SELECT * FROM T\nWHERE (C = 3) AND (D = 4 OR E = 5)\nORDER BY X";
    // WHERE must come before GROUP BY and HAVING, setOrderBy replaces ORDER BY G with G DESC, and
    // LIMIT stays last, each clause on its own line.
    QTest::newRow("before group, order and limit")
        << "SELECT G, COUNT(*) FROM T WHERE E IS NOT NULL GROUP BY G HAVING COUNT(*) > 1 ORDER BY G LIMIT 0,1"
        << true << QStringList{"Z = :Z"} << "G DESC"
        << "SELECT G, COUNT(*) FROM T\nWHERE (Z = :Z)\nGROUP BY G HAVING COUNT(*) > 1\nORDER BY G DESC\nLIMIT 0,1";
    // Keywords inside a parenthesised sub-query or a string literal are not clause boundaries. The
    // empty order here changes nothing, since the base has no ORDER BY of its own.
    QTest::newRow("keywords inside sub-query and strings")
        << "SELECT (SELECT MAX(X) FROM U WHERE U.A = T.A ORDER BY 1) AS M, 'where x order by' AS S FROM T" << false
        << QStringList{"T.B = 2"} << ""
        << "SELECT (SELECT MAX(X) FROM U WHERE U.A = T.A ORDER BY 1) AS M, 'where x order by' AS S FROM T\nWHERE (T.B = 2)";
    // An empty setOrderBy removes the base's ORDER BY; with no condition added, the base WHERE is
    // still wrapped.
    QTest::newRow("order removed")
        << "SELECT * FROM T\nWHERE S.ZP_ID = :ZP_ID\nORDER BY S.BEGINN DESC,S.ENDE DESC" << false << QStringList{}
        << "" << "SELECT * FROM T\nWHERE (S.ZP_ID = :ZP_ID)";
    // Keywords are matched as whole words, so ORDERNO and WHERE_USED are not taken for ORDER or
    // WHERE.
    QTest::newRow("identifier containing keyword")
        << "SELECT ORDERNO, WHERE_USED FROM T" << false << QStringList{"ORDERNO > 1"} << "-"
        << "SELECT ORDERNO, WHERE_USED FROM T\nWHERE (ORDERNO > 1)";
}

void TstDataSet::sqlParts()
{
    QFETCH(QString, base);
    QFETCH(bool, dropWhere);
    QFETCH(QStringList, added);
    QFETCH(QString, order);
    QFETCH(QString, expected);
    TJEXDataSet ds;
    ds.setSql(base);
    if (dropWhere)
        ds.deleteWhere();
    for (const QString& c : added)
        ds.addWhere(c);
    // The - marker skips setOrderBy, so an empty order string is a real call that clears ORDER BY.
    if (order != QLatin1String("-"))
        ds.setOrderBy(order);
    QCOMPARE(ds.sql(), expected);
}

void TstDataSet::parameterNames_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("positional");
    // A repeated name is listed once per occurrence and each occurrence becomes ?, so positional
    // binding gets one value per placeholder; the case of Old_ID is kept.
    QTest::newRow("repeat") << "A LIKE :S OR B LIKE :S AND C = :Old_ID" << QStringList{"S", "S", "Old_ID"}
                            << "A LIKE ? OR B LIKE ? AND C = ?";
    // Names inside single or double quotes, inside block and line comments, and a time like 12:30
    // in a string are not parameters.
    QTest::newRow("quoted and comments") << "X = ':NO' AND Y = \":NO\" /* :NO */ AND T = '12:30' AND Z=:YES -- :NO\n"
                                         << QStringList{"YES"}
                                         << "X = ':NO' AND Y = \":NO\" /* :NO */ AND T = '12:30' AND Z=? -- :NO\n";
    // Both backslash and doubled-quote escapes keep the string open, so :NO inside it stays text.
    QTest::newRow("escaped quote") << "X = 'it\\'s :NO' AND Y = 'a''b:NO' AND Z = :P" << QStringList{"P"}
                                   << "X = 'it\\'s :NO' AND Y = 'a''b:NO' AND Z = ?";
    // A double-colon cast and a := assignment are not parameters; a parameter name may contain
    // digits.
    QTest::newRow("casts and assignment") << "SELECT a::int, @v:=1, :P1" << QStringList{"P1"}
                                          << "SELECT a::int, @v:=1, ?";
}

void TstDataSet::parameterNames()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QFETCH(QString, positional);
    QString out;
    // parameterNames returns the names and writes the ? form through the out pointer.
    QCOMPARE(TJEXSqlText::parameterNames(sql, &out), names);
    QCOMPARE(out, positional);
}

void TstDataSet::tableQualifier()
{
    // The alias S after the table name is the qualifier, even with a JOIN following.
    QCOMPARE(TJEXSqlText::tableQualifier("SELECT S.*, A.X FROM ZEITEN_STEMPEL S LEFT JOIN ZEITEN_AUFGABEN A ON A.ZA_ID = S.ZA_ID",
                                         "ZEITEN_STEMPEL"), QStringLiteral("S"));
    // With no alias, the table name itself is the qualifier, although the select list has AS on a
    // column.
    QCOMPARE(TJEXSqlText::tableQualifier("SELECT *, TRIM(NAME1) AS KUN_NAME FROM ADRESSEN", "ADRESSEN"),
             QStringLiteral("ADRESSEN"));
    // An alias given after AS.
    QCOMPARE(TJEXSqlText::tableQualifier("SELECT * FROM ZEITEN_PROJEKT AS ZP LEFT JOIN JOURNAL J ON (J.REC_ID = ZP.VORGANG_ID)",
                                         "ZEITEN_PROJEKT"), QStringLiteral("ZP"));
    // LEFT is a keyword, not an alias, so the table name is used.
    QCOMPARE(TJEXSqlText::tableQualifier("SELECT * FROM ZEITEN_PROJEKT LEFT JOIN JOURNAL J ON 1", "ZEITEN_PROJEKT"),
             QStringLiteral("ZEITEN_PROJEKT"));
    // A table not in the statement gives an empty string.
    QCOMPARE(TJEXSqlText::tableQualifier("SELECT * FROM OTHER", "ZEITEN_PROJEKT"), QString());
}

void TstDataSet::displayFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // The patterns use # and 0 digits with German output: a dot groups thousands and a comma marks
    // decimals.
    QTest::newRow("percent") << 42.0 << "0 %" << "42 %";
    // The section after the semicolon is for negative values; 12345.4 has no decimals in the
    // pattern, so it rounds to 12.345.
    QTest::newRow("minutes thousands") << 12345.4 << "#,0 min.;-#,0 min." << "12.345 min.";
    QTest::newRow("minutes negative") << -90.0 << "#,0 min.;-#,0 min." << "-90 min.";
    // Expected to round to 1.234,01, although 1234.005 has no exact binary form.
    QTest::newRow("money") << 1234.005 << "#,0.00" << "1.234,01";
    QTest::newRow("one decimal") << 2.5 << "0.0%" << "2,5%";
    // # digits are dropped when zero, and the decimal comma with them.
    QTest::newRow("optional decimals") << 3.0 << "0.##" << "3";
    // With a single section, a negative value gets a leading minus.
    QTest::newRow("single section negative") << -2.25 << "0.00" << "-2,25";
}

void TstDataSet::displayFormats()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(TJEXDisplayFormat::formatFloat(value, pattern), expected);
}

void TstDataSet::conditionsFilterRowsLikeTheirText()
{
    addRow("apfel", 1, 1, 1);
    addRow("birne", 2, 0, 1);
    addRow("apfelmus", 3, 0, 2);
    addRow("kirsche", 4, 1, 2);
    TJEXDataSet ds(m_db);
    ds.setSql("SELECT * FROM DS_ITEM WHERE MENGE > 100 ORDER BY ID");
    // The base condition MENGE > 100 would exclude every row, so it is dropped first.
    ds.deleteWhere();
    // Without parentheses the OR would bind weaker than the AND and let "birne" in.
    ds.addWhere("NAME LIKE :S OR NAME = :N");
    ds.addWhere("AKTIV = 1");
    // apfel% matches apfel and apfelmus, and birne is named directly; AKTIV = 1 then keeps only
    // apfel.
    ds.setParam("S", "apfel%");
    ds.setParam("N", "birne");
    ds.open();
    QCOMPARE(ds.rowCount(), 1);
    QCOMPARE(ds.field("NAME").asString(), QStringLiteral("apfel"));
    QVERIFY(ds.field("AKTIV").asBoolean());
    // The TINYINT(1) column is reported with the Boolean kind.
    QCOMPARE(ds.fieldAt(ds.fieldIndex("AKTIV")).kind, TJEXFieldKind::Boolean);
    // Conditions are changed while closed; S keeps its value for the reopen.
    ds.close();
    ds.deleteWhere();
    ds.addWhere("NAME LIKE :S");
    ds.open();
    // With only the LIKE left, apfel and apfelmus both match, active or not: 2 rows.
    QCOMPARE(ds.rowCount(), 2);
}

void TstDataSet::conditionGoesBeforeGroupBy()
{
    addRowsAAndB();
    addRow("c", 3, 0, 2);
    addRow("d", 4, 1, 2);
    TJEXDataSet ds(m_db);
    ds.setSql("SELECT GRUPPE, COUNT(*) AS N, SUM(MENGE) AS S FROM DS_ITEM WHERE MENGE > 0 GROUP BY GRUPPE ORDER BY GRUPPE");
    // The base keeps its WHERE, so AKTIV = :A is ANDed with MENGE > 0 before GROUP BY. Group 1
    // keeps a and b; group 2 keeps only d, with MENGE 4.
    ds.addWhere("AKTIV = :A");
    ds.setParam("A", 1);
    ds.open();
    QCOMPARE(ds.rowCount(), 2);
    QCOMPARE(ds.field("N").asInteger(), 2);
    ds.next();
    QCOMPARE(ds.field("GRUPPE").asInteger(), 2);
    QCOMPARE(ds.field("N").asInteger(), 1);
    QCOMPARE(ds.field("S").asInteger(), 4);
}

void TstDataSet::orderByAndClientSort()
{
    addRow("b", 2, 1, 1);
    addRow("c", 1, 1, 2);
    addRow("a", 3, 1, 2);
    TJEXDataSet ds(m_db);
    ds.setSql("SELECT * FROM DS_ITEM ORDER BY ID");
    // Replaces ORDER BY ID, so the server returns c, b, a.
    ds.setOrderBy("NAME DESC");
    ds.open();
    QStringList names;
    for (ds.first(); !ds.eof(); ds.next())
        names << ds.field("NAME").asString();
    QCOMPARE(names, (QStringList{"c", "b", "a"}));
    // locate makes b current, row 1 in the server order.
    QVERIFY(ds.locate("NAME", "b"));
    // Client sort by GRUPPE descending, then MENGE ascending: group 2 comes first with c (1)
    // before a (3), then b of group 1, so b moves to row 2.
    ds.setIndexFieldNames("GRUPPE DESC;MENGE");
    QCOMPARE(ds.field("NAME").asString(), QStringLiteral("b"));  // current row follows the sort
    QCOMPARE(ds.currentRow(), 2);
    // value(row, column) reads by position in the client-sorted order.
    QCOMPARE(ds.value(0, ds.fieldIndex("NAME")).toString(), QStringLiteral("c"));
    QCOMPARE(ds.value(1, ds.fieldIndex("NAME")).toString(), QStringLiteral("a"));
}

void TstDataSet::insertTakesServerDefaultsAndLastInsertId()
{
    addRow("vorher", 1, 1, 1);
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT * FROM DS_ITEM");
    // A new row is filled with the defaults the server declares for the columns.
    ds.setDefaultValues(true);
    ds.fieldDef("GRUPPE").defaultValue = 7;  // the program's default comes after the server's
    ds.open();
    int newRecordCalls = 0;
    // Runs once per append, after the defaults are set, and may set values itself.
    ds.onNewRecord = [&](TJEXDataSet& d) {
        ++newRecordCalls;
        d.setValue("NOTIZ", "aus onNewRecord");
    };
    QVERIFY(ds.append());
    QCOMPARE(ds.state(), TJEXDataSetState::Insert);
    QCOMPARE(newRecordCalls, 1);
    // The declared defaults are in the new row before posting: neu, P, -1, 1.5 and AKTIV as true.
    QCOMPARE(ds.field("NAME").asString(), QStringLiteral("neu"));
    QCOMPARE(ds.field("TYP").asString(), QStringLiteral("P"));
    QCOMPARE(ds.field("MENGE").asInteger(), -1);
    QCOMPARE(ds.field("PREIS").asFloat(), 1.5);
    QCOMPARE(ds.field("AKTIV").value(), QVariant(true));
    QVERIFY(ds.field("ERSTELLT").isNull());  // an expression: the server fills it in
    // The auto-increment key has no default and stays NULL until the insert.
    QVERIFY(ds.field("ID").isNull());
    QCOMPARE(ds.field("GRUPPE").asInteger(), 7);
    // append places the new row after the single existing row, at index 1.
    QCOMPARE(ds.currentRow(), 1);
    ds.setValue("NAME", "Garten");
    QVERIFY(ds.post());
    QCOMPARE(ds.state(), TJEXDataSetState::Browse);
    // The table holds only two rows, so MAX(ID) is the one just inserted.
    const qint64 id = SqlQuery::scalar(m_db, "SELECT MAX(ID) FROM DS_ITEM").toLongLong();
    QCOMPARE(ds.lastInsertId(), id);
    QCOMPARE(ds.field("ID").asLargeInt(), id);
    QVERIFY(!ds.field("ERSTELLT").isNull());  // re-read after the insert
    SqlQuery check(m_db);
    // Read back apart from the data set, to see what was written.
    check.setSql("SELECT * FROM DS_ITEM WHERE ID = :ID");
    check.bind("ID", id);
    check.exec();
    QCOMPARE(check.asString("NAME"), QStringLiteral("Garten"));
    QCOMPARE(check.asString("TYP"), QStringLiteral("P"));
    QCOMPARE(check.asInt("MENGE"), -1);
    QCOMPARE(check.asInt("GRUPPE"), 7);
    // The value set in onNewRecord is written along with NAME.
    QCOMPARE(check.asString("NOTIZ"), QStringLiteral("aus onNewRecord"));
}

void TstDataSet::postRefreshesServerComputedColumns()
{
    addRow("alt", 1, 1, 1);
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT I.*, MD5(TRIM(CONCAT_WS('|', I.ID, I.NAME, I.MENGE))) AS STEMPEL FROM DS_ITEM I ORDER BY I.ID");
    ds.open();
    const QString before = ds.field("STEMPEL").asString();
    // The generated refresh qualifies the key with the alias and binds it as :ID.
    QVERIFY(ds.sqlRefresh().contains("I.`ID` = :ID"));
    QVERIFY(ds.edit());
    ds.setValue("NAME", "neu");
    QVERIFY(ds.post());
    // The server's own hash of the saved row; the data set must now hold the same value, which
    // means post read the row again.
    const QString expected = SqlQuery::scalar(m_db, "SELECT MD5(TRIM(CONCAT_WS('|', ID, NAME, MENGE))) FROM DS_ITEM").toString();
    QVERIFY(ds.field("STEMPEL").asString() != before);
    QCOMPARE(ds.field("STEMPEL").asString(), expected);

    // Someone else changes the row; refreshRecord shows it, a vanished row reports false.
    SqlQuery::execute(m_db, "UPDATE DS_ITEM SET MENGE = 99");
    // refreshRecord reads the current row again and returns true while the row still exists.
    QVERIFY(ds.refreshRecord());
    QCOMPARE(ds.field("MENGE").asInteger(), 99);
    SqlQuery::execute(m_db, "DELETE FROM DS_ITEM");
    QVERIFY(!ds.refreshRecord());
}

void TstDataSet::updateWritesOnlyChangedFields()
{
    addRow("a", 1, 1, 1);
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT * FROM DS_ITEM");
    ds.open();
    // Another session counts up meanwhile; our save of NAME must not undo it.
    QSqlDatabase other = m_test.connect("dataset_other");
    // Done after open, so the data set still holds ZAEHLER 0 when it saves.
    SqlQuery::execute(other, "UPDATE DS_ITEM SET ZAEHLER = ZAEHLER + 5");
    QVERIFY(ds.edit());
    ds.setValue("NAME", "b");
    QVERIFY(ds.post());
    // 5 survives: the update sent only the changed NAME, not the stale ZAEHLER 0.
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT ZAEHLER FROM DS_ITEM").toInt(), 5);
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT NAME FROM DS_ITEM").toString(), QStringLiteral("b"));
    QCOMPARE(ds.field("ZAEHLER").asInteger(), 5);  // the refresh after the save read it
    // Handle released before its connection name is removed.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("dataset_other");
}

void TstDataSet::ownStatementsUseOldValues()
{
    addRow("a", 1, 1, 1);
    TJEXDataSet ds(m_db);
    ds.setSql("SELECT ID, NAME FROM DS_ITEM");
    // In this statement :ID and :NAME take the new values and :Old_ID the value before the edit,
    // so the WHERE finds the row although its ID changes.
    ds.setSqlUpdate("UPDATE DS_ITEM SET ID = :ID, NAME = :NAME WHERE ID = :Old_ID");
    // The refresh looks the row up by :ID, the new key.
    ds.setSqlRefresh("SELECT NAME FROM DS_ITEM WHERE ID = :ID");
    ds.open();
    const int oldId = ds.field("ID").asInteger();
    QVERIFY(ds.edit());
    ds.setValue("ID", oldId + 100);
    ds.setValue("NAME", "x");
    QVERIFY(ds.post());
    // The row now carries oldId + 100; with the new ID in the WHERE, no row would have matched.
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT ID FROM DS_ITEM").toInt(), oldId + 100);
}

void TstDataSet::valuesAreBoundNotPasted()
{
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT * FROM DS_ITEM");
    ds.open();
    // A quote, a statement separator, a comment marker and a trailing backslash, which must be
    // stored and matched byte for byte.
    const QString nasty = QStringLiteral("x'); DROP TABLE DS_ITEM; -- o'brien \\");
    QVERIFY(ds.insert());
    ds.setValue("NAME", nasty);
    QVERIFY(ds.post());
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT NAME FROM DS_ITEM").toString(), nasty);
    ds.close();
    // A condition added while closed applies at the next open.
    ds.addWhere("NAME = :N");
    ds.setParam("N", nasty);
    ds.open();
    QCOMPARE(ds.rowCount(), 1);
}

void TstDataSet::deleteRemovesRow()
{
    addRowsAAndB();
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT * FROM DS_ITEM ORDER BY ID");
    ds.open();
    int beforeDelete = 0;
    // The handler runs while the row to be deleted is still current: a, the first row by ID.
    ds.beforeDelete = [&](TJEXDataSet& d) {
        ++beforeDelete;
        QCOMPARE(d.field("NAME").asString(), QStringLiteral("a"));
    };
    QVERIFY(ds.remove());
    QCOMPARE(beforeDelete, 1);
    // After the delete, the following row b is current.
    QCOMPARE(ds.rowCount(), 1);
    QCOMPARE(ds.field("NAME").asString(), QStringLiteral("b"));
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT COUNT(*) FROM DS_ITEM").toInt(), 1);
}

void TstDataSet::beforeHandlersRefuseWithAbort()
{
    addRow("a", 1, 1, 1);
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT * FROM DS_ITEM");
    ds.open();
    // EAbort thrown from beforePost makes post return false instead of propagating.
    ds.beforePost = [](TJEXDataSet& d) {
        if (d.field("NAME").asString().isEmpty())
            throw EAbort();
    };
    QVERIFY(ds.edit());
    ds.setValue("NAME", "");
    QVERIFY(!ds.post());
    QCOMPARE(ds.state(), TJEXDataSetState::Edit);  // stays in edit, nothing written
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT NAME FROM DS_ITEM").toString(), QStringLiteral("a"));
    // cancel restores the stored value a.
    ds.cancel();
    QCOMPARE(ds.field("NAME").asString(), QStringLiteral("a"));

    // The lock pattern: the after-edit handler cancels and aborts silently.
    ds.afterEdit = [](TJEXDataSet& d) {
        // The cancel before the throw returns the set to Browse, which the check below expects.
        d.cancel();
        throw EAbort();
    };
    // edit returns false, because the EAbort from afterEdit is absorbed.
    QVERIFY(!ds.edit());
    QCOMPARE(ds.state(), TJEXDataSetState::Browse);
    // Cleared, so the next edit is not refused.
    ds.afterEdit = nullptr;

    // A failing statement leaves the row in edit with its values.
    QVERIFY(ds.edit());
    // TYP is CHAR(1), so the server refuses eight characters.
    ds.setValue("TYP", "TOO LONG");
    // EDatabaseError, unlike EAbort, is not absorbed: post throws.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.post());
    QCOMPARE(ds.state(), TJEXDataSetState::Edit);
    QCOMPARE(ds.field("TYP").asString(), QStringLiteral("TOO LONG"));
}

void TstDataSet::movingPostsModifiedRow()
{
    addRowsAAndB();
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT * FROM DS_ITEM ORDER BY ID");
    ds.open();
    QVERIFY(ds.edit());
    ds.setValue("NAME", "a2");
    // Moving off an edited row posts it first.
    ds.next();
    QCOMPARE(ds.state(), TJEXDataSetState::Browse);
    QCOMPARE(ds.currentRow(), 1);
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT NAME FROM DS_ITEM ORDER BY ID LIMIT 1").toString(), QStringLiteral("a2"));
    // An untouched new row is dropped on moving.
    QVERIFY(ds.insert());
    QCOMPARE(ds.rowCount(), 3);
    // Leaving the untouched new row drops it without an INSERT.
    ds.first();
    QCOMPARE(ds.rowCount(), 2);
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT COUNT(*) FROM DS_ITEM").toInt(), 2);
}

void TstDataSet::refreshKeepsCurrentRowByKey()
{
    addRow("b", 1, 1, 1);
    addRow("c", 1, 1, 1);
    TJEXDataSet ds(m_db);
    ds.setSql("SELECT * FROM DS_ITEM ORDER BY NAME");
    // With ID as the key field, refresh finds the current row again after the order shifts.
    ds.setKeyFields({"ID"});
    ds.open();
    QVERIFY(ds.locate("NAME", "c"));
    addRow("a", 1, 1, 1);  // sorts before the current row
    int afterRefresh = 0;
    ds.afterRefresh = [&](TJEXDataSet&) { ++afterRefresh; };
    // refresh reads all rows again; c moves from index 1 to 2 and stays current.
    ds.refresh();
    QCOMPARE(afterRefresh, 1);
    QCOMPARE(ds.rowCount(), 3);
    QCOMPARE(ds.field("NAME").asString(), QStringLiteral("c"));
    QCOMPARE(ds.currentRow(), 2);
}

void TstDataSet::refreshRowByKeyKeepsOrderAndConditions_data()
{
    QTest::addColumn<QString>("order");   // "client:" sorts the loaded rows on the client
    QTest::addColumn<QString>("change");  // made by another session, then the row is refreshed by its key
    QTest::addColumn<bool>("placed");     // placed without reading the other rows
    // Server orders, plus one client sort; for NAME, ID and I.MENGE, ID the test expects one full
    // reset instead of placement.
    const struct {
        const char* order;
        bool placed;
    } orders[] = {{"MENGE, ID", true},          {"MENGE DESC, ID DESC", true}, {"ERSTELLT DESC, ID", true},
                  {"GRUPPE, ID", true},         {"PREIS DESC, ID", true},      {"", true},
                  {"NAME, ID", false},          {"I.MENGE, ID", false},        {"client:NAME DESC", true}};
    // Changes made by plain statements before refreshRowByKey; 9 orders times 7 changes give 63
    // data rows.
    const char* changes[] = {"insert shown", "insert hidden", "update in place", "update moves",
                             "update leaves",  "update enters", "delete"};
    // Row name: the order, or no order for the empty one, followed by the change.
    for (const auto& o : orders)
        for (const char* change : changes)
            QTest::newRow(qPrintable(QStringLiteral("%1 / %2").arg(o.order[0] ? o.order : "no order", change)))
                << QString::fromLatin1(o.order) << QString::fromLatin1(change) << o.placed;
}

// One row read again by its key lands where a full read puts it, or leaves
// the list when it no longer matches; the grid's model follows row by row.
void TstDataSet::refreshRowByKeyKeepsOrderAndConditions()
{
    QFETCH(QString, order);
    QFETCH(QString, change);
    QFETCH(bool, placed);
    // Inserts the given VALUES text and returns MAX(ID), the ID of the last row added.
    const auto add = [this](const char* values) {
        SqlQuery::execute(m_db, QStringLiteral("INSERT INTO DS_ITEM (NAME, MENGE, AKTIV, GRUPPE, ERSTELLT, PREIS) VALUES ")
                                    + QLatin1String(values));
        return SqlQuery::scalar(m_db, QStringLiteral("SELECT MAX(ID) FROM DS_ITEM")).toInt();
    };
    // Six rows with ties and NULLs for each order: a and c share MENGE 3, a and E share ERSTELLT,
    // b and E have no GRUPPE, c has no PREIS, d is inactive and E is upper case.
    add("('a', 3, 1, 1, '2026-01-01 10:00', 2.5), ('b', 1, 1, NULL, '2026-01-03 10:00', 1.5), "
        "('c', 3, 1, 2, '2026-01-02 10:00', NULL), ('d', 5, 0, 1, '2026-01-04 10:00', 4), "
        "('E', 2, 1, NULL, '2026-01-01 10:00', 2.5), ('f', 4, 1, 3, '2026-01-05 10:00', 0.5)");
    const auto idOf = [this](const char* name) {
        return SqlQuery::scalar(m_db, QStringLiteral("SELECT ID FROM DS_ITEM WHERE NAME = :N"), {{"N", name}}).toInt();
    };
    // The data set under test and the reference set get the same SELECT and order.
    const auto prepare = [&order](TJEXDataSet& ds) {
        editItems(ds, "SELECT I.ID, I.NAME, I.MENGE, I.PREIS, I.AKTIV, I.ERSTELLT, I.GRUPPE FROM DS_ITEM I WHERE I.AKTIV = 1");
        // The client: prefix selects client sorting; mid(7) strips its 7 characters.
        if (order.startsWith(QLatin1String("client:")))
            ds.setIndexFieldNames(order.mid(7));
        else
            ds.setOrderBy(order);
    };
    TJEXDataSet ds(m_db);
    prepare(ds);
    TJEXDataSetModel model(&ds);
    // The tester checks every model signal and index while rows are moved, added or removed.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ds.open();
    // f is current before the change, so the test can see whether it stays current.
    QVERIFY(ds.locate("NAME", "f"));

    // The ID refreshed below: a new row, or the changed or deleted row found by name.
    int key = 0;
    if (change == QLatin1String("insert shown"))
        key = add("('g', 2, 1, 2, '2026-01-02 12:00', 3)");
    else if (change == QLatin1String("insert hidden"))
        key = add("('h', 2, 0, 2, '2026-01-02 12:00', 3)");
    else if (change == QLatin1String("update in place"))
        SqlQuery::execute(m_db, "UPDATE DS_ITEM SET NAME = 'cc' WHERE ID = :ID", {{"ID", key = idOf("c")}});
    else if (change == QLatin1String("update moves"))
        SqlQuery::execute(m_db, "UPDATE DS_ITEM SET NAME = 'zz', MENGE = 0, GRUPPE = NULL, ERSTELLT = '2026-01-06', "
                                "PREIS = 9 WHERE ID = :ID", {{"ID", key = idOf("a")}});
    else if (change == QLatin1String("update leaves"))
        SqlQuery::execute(m_db, "UPDATE DS_ITEM SET AKTIV = 0 WHERE ID = :ID", {{"ID", key = idOf("c")}});
    else if (change == QLatin1String("update enters"))
        SqlQuery::execute(m_db, "UPDATE DS_ITEM SET AKTIV = 1 WHERE ID = :ID", {{"ID", key = idOf("d")}});
    else
        SqlQuery::execute(m_db, "DELETE FROM DS_ITEM WHERE ID = :ID", {{"ID", key = idOf("b")}});

    // Counts full resets; orders marked placed must not cause one.
    QSignalSpy resets(&ds, &TJEXDataSet::aboutToReset);
    int refreshed = 0;
    ds.afterRefresh = [&](TJEXDataSet&) { ++refreshed; };
    // Reports whether the key is in the result after the refresh.
    const bool shown = ds.refreshRowByKey(key);
    QCOMPARE(resets.count(), placed ? 0 : 1);
    QCOMPARE(refreshed, 1);

    // A set opened from scratch is the reference for rows and their order.
    TJEXDataSet fresh(m_db);
    prepare(fresh);
    fresh.open();
    // Renders each row as its cells joined by |, so rows and order compare as string lists.
    const auto rows = [](const TJEXDataSet& d) {
        QStringList texts;
        for (int row = 0; row < d.rowCount(); ++row) {
            QStringList cells;
            for (int i = 0; i < d.fieldCount(); ++i)
                cells << d.value(row, i).toString();
            texts << cells.join(QLatin1Char('|'));
        }
        return texts;
    };
    QStringList expected = rows(fresh);
    QStringList actual = rows(ds);
    // What the grid shows.
    const int nameColumn = model.columnOfField("NAME");
    QStringList grid;
    for (int row = 0; row < model.rowCount(); ++row)
        grid << model.data(model.index(row, nameColumn)).toString();
    QStringList names;
    for (int row = 0; row < fresh.rowCount(); ++row)
        names << fresh.displayText(row, fresh.fieldIndex("NAME"));
    if (order.isEmpty()) {
        // Without an order the server promises none: the same rows.
        for (QStringList* list : {&expected, &actual, &grid, &names})
            list->sort();
    }
    QCOMPARE(actual, expected);
    QCOMPARE(grid, names);
    // shown must agree with the server: the key exists and is active.
    QCOMPARE(shown, SqlQuery::scalar(m_db, "SELECT COUNT(*) FROM DS_ITEM WHERE AKTIV = 1 AND ID = :ID", {{"ID", key}}).toInt() == 1);
    // A shown row becomes current; otherwise the current row stays.
    if (shown)
        QCOMPARE(ds.field("ID").asInteger(), key);
    else
        QCOMPARE(ds.field("NAME").asString(), QStringLiteral("f"));
}

// Rows are found by key wherever they went: added or taken out at either
// end or in the middle, moved, saved anew, sorted, read again; a key on
// several rows (a join) is found as the first of them.
void TstDataSet::rowOfKeyFollowsTheRows()
{
    // seq_1_to_60 yields the numbers 1 to 60: names n1 to n60, MENGE 10 to 600, GRUPPE 0 to 2.
    SqlQuery::execute(m_db, "INSERT INTO DS_ITEM (NAME, MENGE, GRUPPE) SELECT CONCAT('n', seq), seq * 10, seq MOD 3 "
                            "FROM seq_1_to_60");
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT ID, NAME, MENGE, GRUPPE FROM DS_ITEM");
    // MENGE values are unique at first, and ID breaks ties once moves make them equal.
    ds.setOrderBy("MENGE, ID");
    ds.open();
    // Returns an empty string when rowOfKey maps every row's ID to that row, else a description of
    // the first mismatch with the step name.
    const auto everyRowFound = [&ds](const char* step) {
        const int id = ds.fieldIndex("ID");
        for (int row = 0; row < ds.rowCount(); ++row)
            if (ds.rowOfKey(ds.value(row, id)) != row)
                return QStringLiteral("%1: row %2 (ID %3) found at %4")
                    .arg(QLatin1String(step))
                    .arg(row)
                    .arg(ds.value(row, id).toInt())
                    .arg(ds.rowOfKey(ds.value(row, id)));
        return QString();
    };
    const auto idOf = [this](const char* name) {
        return SqlQuery::scalar(m_db, "SELECT ID FROM DS_ITEM WHERE NAME = :N", {{"N", name}}).toInt();
    };
    const auto setMenge = [&](const char* name, int menge) {
        const int id = idOf(name);
        SqlQuery::execute(m_db, "UPDATE DS_ITEM SET MENGE = :M WHERE ID = :ID", {{"M", menge}, {"ID", id}});
        return id;
    };
    QCOMPARE(everyRowFound("opened"), QString());
    // An unknown key gives -1.
    QCOMPARE(ds.rowOfKey(9999), -1);

    // Added at either end and in the middle, moved across, taken out.
    for (const auto& [name, menge] : {std::pair{"first", 0}, std::pair{"last", 9000}, std::pair{"middle", 305}}) {
        // MENGE 0 sorts before n1 (10), 9000 after n60 (600), and 305 between n30 (300) and n31
        // (310).
        SqlQuery::execute(m_db, "INSERT INTO DS_ITEM (NAME, MENGE) VALUES (:N, :M)", {{"N", name}, {"M", menge}});
        QVERIFY(ds.refreshRowByKey(idOf(name)));
        QCOMPARE(everyRowFound(name), QString());
    }
    // first, with MENGE 0, is row 0.
    QCOMPARE(ds.rowOfKey(idOf("first")), 0);
    // first moves from the front to the end (9500 > 9000); n2 and n59 move to the front with MENGE
    // 1 and 2.
    QVERIFY(ds.refreshRowByKey(setMenge("first", 9500)));
    QVERIFY(ds.refreshRowByKey(setMenge("n2", 1)));
    QVERIFY(ds.refreshRowByKey(setMenge("n59", 2)));
    QCOMPARE(everyRowFound("moved"), QString());
    for (const char* name : {"n1", "n60", "n30"}) {
        // Each deleted row makes refreshRowByKey return false, and its key is no longer found.
        const int id = idOf(name);
        SqlQuery::execute(m_db, "DELETE FROM DS_ITEM WHERE ID = :ID", {{"ID", id}});
        QVERIFY(!ds.refreshRowByKey(id));
        QCOMPARE(ds.rowOfKey(id), -1);
        QCOMPARE(everyRowFound(name), QString());
    }

    // Saved through the data set: a new row gets its key, a cancelled one leaves, a removed one goes.
    QVERIFY(ds.append());
    ds.setValue("NAME", "appended");
    QVERIFY(ds.post());
    // After the post, the appended row is still the last one and is found by its new key.
    QCOMPARE(ds.rowOfKey(idOf("appended")), ds.rowCount() - 1);
    ds.moveTo(3);
    // An empty row inserted at row 3 shifts the later rows down; every other key must still map to
    // its row.
    QVERIFY(ds.insert());
    QCOMPARE(everyRowFound("inserting"), QString());
    ds.cancel();
    QCOMPARE(everyRowFound("cancelled"), QString());
    ds.moveTo(1);
    // The key of row 1, kept for the check after the removal.
    const QVariant removed = ds.value("ID");
    QVERIFY(ds.remove());
    QCOMPARE(ds.rowOfKey(removed), -1);
    QCOMPARE(everyRowFound("removed"), QString());
    // An index equal to rowCount appends a row with the given values; 7777 exists only on the
    // client.
    ds.refreshRowValues(ds.rowCount(), {{"ID", 7777}, {"NAME", "total"}});
    QCOMPARE(ds.rowOfKey(7777), ds.rowCount() - 1);

    // Sorted on the client, read again.
    ds.setIndexFieldNames("NAME DESC");
    QCOMPARE(everyRowFound("sorted"), QString());
    // The full reading drops 7777, which is not in the table.
    ds.refresh();
    QCOMPARE(ds.rowOfKey(7777), -1);
    QCOMPARE(everyRowFound("refreshed"), QString());

    // One key on two rows: the first of them.
    TJEXDataSet joined(m_db);
    editItems(joined, "SELECT I.ID, I.NAME, J.GRUPPE AS J_GRUPPE FROM DS_ITEM I JOIN DS_ITEM J ON J.NAME IN ('n3', 'n4')");
    joined.setOrderBy("I.ID, J_GRUPPE");
    joined.open();
    const int id = idOf("n5");
    const int first = joined.rowOfKey(id);
    QVERIFY(first >= 0);
    QCOMPARE(joined.value(first + 1, joined.fieldIndex("ID")).toInt(), id);
    // The row before the found one has another ID, so the found row is the first of the pair.
    QVERIFY(first == 0 || joined.value(first - 1, joined.fieldIndex("ID")).toInt() != id);
}

void TstDataSet::refreshRowValuesChangesOrAddsARow()
{
    TJEXDataSet ds(m_db);
    // An aggregate over the empty table, so the set opens with no rows.
    ds.setSql("SELECT GRUPPE, SUM(MENGE) AS SUMME FROM DS_ITEM GROUP BY GRUPPE");
    // DOPPELT is filled on the client by onCalcFields.
    ds.addCalculatedField("DOPPELT", TJEXFieldKind::Integer);
    ds.onCalcFields = [](TJEXDataSet& d) { d.setValue("DOPPELT", d.field("SUMME").asInteger() * 2); };
    TJEXDataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ds.open();
    QVERIFY(ds.isEmpty());
    int refreshed = 0;
    ds.afterRefresh = [&](TJEXDataSet&) { ++refreshed; };
    // Index 0 on the empty set appends a row from the values, and that row becomes current;
    // DOPPELT = 5 × 2 = 10.
    ds.refreshRowValues(0, {{"GRUPPE", 1}, {"SUMME", 5}});
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(ds.currentRow(), 0);
    QCOMPARE(ds.field("DOPPELT").asInteger(), 10);
    // On an existing row only SUMME changes: GRUPPE stays 1 and DOPPELT becomes 7 × 2 = 14.
    ds.refreshRowValues(0, {{"SUMME", 7}});
    QCOMPARE(ds.rowCount(), 1);
    QCOMPARE(ds.field("GRUPPE").asInteger(), 1);
    QCOMPARE(ds.field("DOPPELT").asInteger(), 14);
    QCOMPARE(model.data(model.index(0, model.columnOfField("SUMME"))).toString(), QStringLiteral("7"));
    // afterRefresh ran once for each of the two calls.
    QCOMPARE(refreshed, 2);
    // Index 2 with one row is neither an existing row nor the append position, so the call throws.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.refreshRowValues(2, {{"SUMME", 1}}));
    // Nothing is written.
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT COUNT(*) FROM DS_ITEM").toInt(), 0);
}

void TstDataSet::calculatedFieldsAndTexts()
{
    // MENGE 90 gives 1:30 h below.
    SqlQuery::execute(m_db, "INSERT INTO DS_ITEM (NAME, MENGE, PREIS, ERSTELLT) VALUES ('x', 90, 1234.5, '2024-03-05 14:07:09')");
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT * FROM DS_ITEM");
    // The third argument is the label that label() returns.
    ds.addCalculatedField("ZEIT_STD", TJEXFieldKind::String, "Stunden");
    int calls = 0;
    ds.onCalcFields = [&](TJEXDataSet& d) {
        ++calls;
        const int m = d.field("MENGE").asInteger();
        // m / 60 hours and m % 60 minutes as two digits: 125 gives 2:05 h.
        d.setValue("ZEIT_STD", QString::asprintf("%d:%02d h", m / 60, m % 60));
    };
    // The pattern drops the seconds, so 14:07:09 shows as 14:07.
    ds.fieldDef("ERSTELLT").displayFormat = "dd.MM.yyyy hh:mm";
    ds.fieldDef("PREIS").displayFormat = "#,0.00";
    // onGetText turns the stored code into display text; P is the column default.
    ds.fieldDef("TYP").onGetText = [](const QVariant& v) { return v.toString() == "P" ? QStringLiteral("Projekt") : QStringLiteral("Aufgabe"); };
    ds.open();
    QCOMPARE(ds.field("ZEIT_STD").asString(), QStringLiteral("1:30 h"));
    QCOMPARE(ds.displayText("ERSTELLT"), QStringLiteral("05.03.2024 14:07"));
    QCOMPARE(ds.displayText("PREIS"), QStringLiteral("1.234,50"));
    QCOMPARE(ds.displayText("TYP"), QStringLiteral("Projekt"));
    QCOMPARE(ds.fieldDef("ZEIT_STD").label(), QStringLiteral("Stunden"));
    // The edit buffer recalculates on every change.
    QVERIFY(ds.edit());
    ds.setValue("MENGE", 125);
    QCOMPARE(ds.field("ZEIT_STD").asString(), QStringLiteral("2:05 h"));
    QVERIFY(ds.post());  // a calculated field is never written
    QCOMPARE(ds.field("ZEIT_STD").asString(), QStringLiteral("2:05 h"));
    // Called at least on open and again on the change in the edit buffer.
    QVERIFY(calls >= 2);
}

void TstDataSet::readOnlyRefusesChanges()
{
    addRow("a", 1, 1, 1);
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT * FROM DS_ITEM");
    // A read-only set refuses edit, insert and remove by throwing EDatabaseError, not by returning
    // false.
    ds.setReadOnly(true);
    ds.open();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.edit());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.insert());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.remove());
    ds.setReadOnly(false);
    // A read-only field lets edit start but refuses setValue on that field.
    ds.fieldDef("NAME").readOnly = true;
    QVERIFY(ds.edit());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.setValue("NAME", "b"));
}

void TstDataSet::masterDetailFollowsMasterRow()
{
    addRow("m1", 1, 1, 1);
    addRow("m2", 1, 1, 2);
    addRow("d1", 1, 0, 1);
    addRow("d2", 1, 0, 1);
    addRow("d3", 1, 0, 2);
    TJEXDataSet master(m_db);
    master.setSql("SELECT * FROM DS_ITEM WHERE AKTIV = 1 ORDER BY ID");
    TJEXDataSet detail(m_db);
    // :GRUPPE is filled from the master field named in setMasterSource.
    detail.setSql("SELECT * FROM DS_ITEM WHERE AKTIV = 0 AND GRUPPE = :GRUPPE ORDER BY ID");
    master.open();
    // Linked after the master opens; the detail opens with m1's group 1, giving d1 and d2.
    detail.setMasterSource(&master, "GRUPPE", "GRUPPE");
    detail.open();
    QCOMPARE(detail.rowCount(), 2);
    int afterScroll = 0;
    detail.afterScroll = [&](TJEXDataSet&) { ++afterScroll; };
    // Moving the master to m2 makes the detail show group 2: only d3.
    master.next();
    QCOMPARE(detail.rowCount(), 1);
    QCOMPARE(detail.field("NAME").asString(), QStringLiteral("d3"));
    QVERIFY(afterScroll >= 1);
    // Closing the master closes the detail.
    master.close();
    QVERIFY(!detail.isOpen());
}

void TstDataSet::modelPassesTester()
{
    addRow("a", 1, 1, 1);
    addRow("b", 2, 0, 1);
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT * FROM DS_ITEM ORDER BY ID");
    ds.addCalculatedField("DOPPELT", TJEXFieldKind::Integer, "2x");
    ds.onCalcFields = [](TJEXDataSet& d) { d.setValue("DOPPELT", d.field("MENGE").asInteger() * 2); };
    TJEXDataSetModel model(&ds);
    // setEditable lets the model accept setData, and the tester checks every change.
    model.setEditable(true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A closed set shows no rows.
    QCOMPARE(model.rowCount(), 0);
    ds.open();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), ds.fieldCount());
    const int nameCol = model.columnOfField("NAME");
    const int aktivCol = model.columnOfField("AKTIV");
    const int calcCol = model.columnOfField("DOPPELT");
    QCOMPARE(model.data(model.index(1, nameCol)).toString(), QStringLiteral("b"));
    // b has MENGE 2, so DOPPELT is 4.
    QCOMPARE(model.data(model.index(1, calcCol)).toString(), QStringLiteral("4"));
    QCOMPARE(model.headerData(calcCol, Qt::Horizontal).toString(), QStringLiteral("2x"));
    // Boolean fields answer CheckStateRole; a has AKTIV 1.
    QCOMPARE(model.data(model.index(0, aktivCol), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // setData on row b starts an edit, which post then writes.
    QVERIFY(model.setData(model.index(1, aktivCol), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(changed.count() >= 1);
    QVERIFY(ds.post());
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT AKTIV FROM DS_ITEM WHERE NAME = 'b'").toInt(), 1);

    QVERIFY(ds.append());
    QCOMPARE(model.rowCount(), 3);
    // Cancelling the append removes its row from the model.
    ds.cancel();
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(ds.insert());
    ds.setValue("NAME", "c");
    QVERIFY(ds.post());
    QCOMPARE(model.rowCount(), 3);
    // NAME DESC puts c first; c stays current, so remove deletes it.
    ds.setIndexFieldNames("NAME DESC");
    QCOMPARE(model.data(model.index(0, nameCol)).toString(), QStringLiteral("c"));
    QVERIFY(ds.remove());
    QCOMPARE(model.rowCount(), 2);
    ds.refresh();
    QCOMPARE(model.rowCount(), 2);
    // Closing the set empties the model.
    ds.close();
    QCOMPARE(model.rowCount(), 0);
}

void TstDataSet::binderWritesAndReloads()
{
    addRowsAAndB();
    TJEXDataSet ds(m_db);
    editItems(ds, "SELECT * FROM DS_ITEM ORDER BY ID");
    QLineEdit edit;
    TJEXFieldBinder binder(&ds);
    binder.bind(&edit, "NAME");
    QVERIFY(edit.isReadOnly());  // closed data set
    ds.open();
    QCOMPARE(edit.text(), QStringLiteral("a"));
    QVERIFY(!edit.isReadOnly());
    // Typing starts an edit and writes through to the field: a plus x.
    QTest::keyClicks(&edit, "x");
    QCOMPARE(ds.state(), TJEXDataSetState::Edit);
    QCOMPARE(ds.field("NAME").asString(), QStringLiteral("ax"));
    ds.next();  // saves the typed text and shows the next row
    QCOMPARE(edit.text(), QStringLiteral("b"));
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT NAME FROM DS_ITEM ORDER BY ID LIMIT 1").toString(), QStringLiteral("ax"));

    // A refused edit (lock held elsewhere) puts the stored text back.
    ds.beforeEdit = [](TJEXDataSet&) { throw EAbort(); };
    // beforeEdit refuses, and the typed y is undone in the editor.
    QTest::keyClicks(&edit, "y");
    QCOMPARE(edit.text(), QStringLiteral("b"));
    QCOMPARE(ds.state(), TJEXDataSetState::Browse);
    // Making the set read-only makes the bound editor read-only.
    ds.setReadOnly(true);
    QVERIFY(edit.isReadOnly());
}

QTEST_MAIN(TstDataSet)
#include "tst_dataset.moc"
