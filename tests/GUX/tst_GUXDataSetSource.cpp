/*
 * Drives TGUXDataSetSource over a TJEXDataSet bound to a real test table. It checks how the data
 * set's open, edit and close states and its row moves reach the source and the controls tied to
 * it. initTestCase builds one KUNDEN_TEST table with two rows that every test shares, and each
 * test opens its own data set on it through openCustomers. QtTest runs the slots in declaration
 * order, so navigatorPostsToTheDatabase, which renames row 1, comes after the tests that still
 * expect the first row's original name.
 */
#include "GUX/TGUXDBNavigator.h"
#include "GUX/TGUXDBText.h"
#include "GUX/TGUXDataSetSource.h"
#include "GUX/TGUXToolbutton.h"
#include "TestDatabase.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"

#include <QSignalSpy>
#include <QtTest>

// The data-aware controls on a real data set of the program.
class TestGUXDataSetSource : public QObject {
    Q_OBJECT

private:
    // Kept as a member so the test database lives for the whole run; m_conn is the connection that
    // every data set and direct query uses.
    TestDatabase m_db;
    QSqlDatabase m_conn;

    // Sets the connection, the SQL and KUNDEN_TEST as the table edits are written back to, then
    // opens; ORDER BY ID puts the row with ID 1 first, which the row checks rely on.
    void openCustomers(TJEXDataSet& ds)
    {
        ds.setConnection(m_conn);
        ds.setSql("SELECT ID, NAME, BETRAG FROM KUNDEN_TEST ORDER BY ID");
        ds.setUpdatingTable("KUNDEN_TEST");
        ds.open();
    }

private slots:
    void initTestCase()
    {
        m_db = TestDatabase::create("gux_datasetsource", TestDatabase::SchemaOnly);
        m_conn = m_db.connect("main");
        // AUTO_INCREMENT gives the two inserted rows IDs 1 and 2; the second row's BETRAG is NULL
        // so a test can see a null field value.
        SqlQuery::execute(m_conn, "CREATE TABLE KUNDEN_TEST (ID INT AUTO_INCREMENT PRIMARY KEY, "
                                  "NAME VARCHAR(40) NOT NULL DEFAULT '', BETRAG DOUBLE NULL)");
        SqlQuery::execute(m_conn, "INSERT INTO KUNDEN_TEST (NAME, BETRAG) VALUES ('Abel', 1.5), ('Berta', NULL)");
    }

    void mapsStatesAndMoves()
    {
        TJEXDataSet ds;
        TGUXDataSetSource source(&ds);
        QCOMPARE(source.state(), TGUXDataSource::dsInactive);
        openCustomers(ds);
        QCOMPARE(source.state(), TGUXDataSource::dsBrowse);
        QVERIFY(source.bof());
        QCOMPARE(source.fieldText("NAME"), QString("Abel"));
        source.next();
        QCOMPARE(source.fieldText("NAME"), QString("Berta"));
        QVERIFY(source.fieldValue("BETRAG").isNull());
        QVERIFY(source.edit());
        QCOMPARE(source.state(), TGUXDataSource::dsEdit);
        source.cancel();
        // Turning read-only on after the source already exists must still reach canModify.
        ds.setReadOnly(true);
        QVERIFY(!source.canModify());
    }

    void dataTextFollowsTheCurrentRow()
    {
        TJEXDataSet ds;
        TGUXDataSetSource source(&ds);
        TGUXDBText text;
        text.setDataSource(&source);
        text.setDataField("NAME");
        openCustomers(ds);
        QCOMPARE(text.fieldText(), QString("Abel"));
        ds.last();
        QCOMPARE(text.fieldText(), QString("Berta"));
        ds.close();
        // After close the control shows an empty text rather than the last row it had.
        QCOMPARE(text.fieldText(), QString());
    }

    void navigatorPostsToTheDatabase()
    {
        TJEXDataSet ds;
        TGUXDataSetSource source(&ds);
        TGUXDBNavigator navigator;
        navigator.setDataSource(&source);
        openCustomers(ds);
        QSignalSpy changed(&source, &TGUXDataSource::stateChanged);
        QVERIFY(source.edit());
        source.setFieldValue("NAME", "Abel & Söhne");
        navigator.BtnClick(pbPost);
        QCOMPARE(source.state(), TGUXDataSource::dsBrowse);
        // At least the move into edit and the move back to browse after the post each emit
        // stateChanged.
        QVERIFY(changed.count() >= 2);
        const QString stored = SqlQuery::scalar(m_conn, "SELECT NAME FROM KUNDEN_TEST WHERE ID = 1").toString();
        QCOMPARE(stored, QString("Abel & Söhne"));
    }

    void numericFieldsTakeOnlyNumberCharacters()
    {
        TJEXDataSet ds;
        TGUXDataSetSource source(&ds);
        openCustomers(ds);
        QVERIFY(source.isValidChar("BETRAG", '7'));
        // The comma counts as a number character for the DOUBLE column, while an unknown field
        // takes no character at all.
        QVERIFY(source.isValidChar("BETRAG", ','));
        QVERIFY(!source.isValidChar("BETRAG", 'x'));
        QVERIFY(source.isValidChar("NAME", 'x'));
        QVERIFY(!source.isValidChar("NO_SUCH_FIELD", 'x'));
    }
};

QTEST_MAIN(TestGUXDataSetSource)
#include "tst_GUXDataSetSource.moc"
