/*
 * Checks the database access layer against a live test server. One connection, opened once in
 * initTestCase, serves every test; each test drives SqlQuery, DbConnection or EDatabaseError
 * through it and compares server results or thrown errors. The tests cover the seeded fixture's
 * table list and registry values, typed reads of NULL, named-parameter binding, a byte round trip,
 * server error codes and German user texts, strict SQL mode, a wrong password and a session killed
 * from another connection. Tests that need a second connection open it by name through m_db and
 * remove it by that name at the end.
 */
#include "TestDatabase.h"
#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The private server and the Orbeka stand-in every other test builds on.
class TestDatabaseAccess : public QObject {
    Q_OBJECT

private:
    // Handle to the test database; besides the shared connection it opens further named
    // connections and supplies the connect parameters the wrong-password test alters.
    TestDatabase m_db;
    // Connection named main, used by all tests in order, so a row one test inserts, such as the
    // binary registry entry, is still there for later tests.
    QSqlDatabase m_conn;

private slots:
    void initTestCase()
    {
        // No SchemaOnly argument is passed here, and the tests below read seeded registry rows
        // from this database.
        m_db = TestDatabase::create("platform_database");
        m_conn = m_db.connect("main");
    }

    void fixtureHasTheRequiredTables()
    {
        QFile list(TestDatabase::fixturePath("orbeka/required-tables.txt"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        // Splitting on any run of whitespace and skipping empty pieces means a trailing newline or
        // blank lines add no empty table name.
        const QStringList required = QString::fromUtf8(list.readAll()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        // Guards the list itself: a truncated or misread file would otherwise shrink the check
        // without failing.
        QCOMPARE(required.size(), 164);
        SqlQuery q(m_conn);
        // Each result row of SHOW TABLES carries one table name in column 0, collected into a set
        // for the lookups below.
        q.exec("SHOW TABLES");
        QSet<QString> present;
        for (; !q.eof(); q.next())
            present.insert(q.value(0).toString());
        // The table name is the failure message, so a failing run says which table is missing.
        for (const QString& table : required)
            QVERIFY2(present.contains(table), qPrintable(table));
    }

    void seedCarriesSchemaVersionAndVat()
    {
        SqlQuery q(m_conn);
        // Both placeholders are filled by bind before open runs the statement.
        q.setSql("SELECT VAL_CHAR FROM REGISTRY WHERE MAINKEY = :KEY AND NAME = :NAME");
        q.bind("KEY", "MAIN");
        q.bind("NAME", "DB_VERSION");
        q.open();
        // Fails here, before the column is read, if the seed lacks the row.
        QVERIFY(!q.eof());
        QCOMPARE(q.asString("VAL_CHAR"), QString("1.43"));
        // The doubled backslash in the C++ literal is a single backslash in the bound key value.
        const QVariant vat = SqlQuery::scalar(m_conn, "SELECT VAL_DOUBLE FROM REGISTRY WHERE MAINKEY = :K AND NAME = '1'",
                                              {{"K", "MAIN\\MWST"}});
        QCOMPARE(vat.toDouble(), 19.0);
    }

    void typedReadsTreatNullAsEmpty()
    {
        SqlQuery q(m_conn);
        q.exec("SELECT NULL AS N, 'x' AS T, 42 AS I, 2.5 AS D");
        // Each typed read of the NULL column yields the empty value of its type: an empty string,
        // 0, 0.0 or an invalid date-time. isNull still tells NULL apart.
        QCOMPARE(q.asString("N"), QString());
        QCOMPARE(q.asInt("N"), 0);
        QCOMPARE(q.asDouble("N"), 0.0);
        QVERIFY(!q.asDateTime("N").isValid());
        QVERIFY(q.isNull("N"));
        QCOMPARE(q.asInt("I"), 42);
        QCOMPARE(q.asDouble("D"), 2.5);
        // An unknown column name throws EDatabaseError instead of returning an empty value.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.asString("NO_SUCH_FIELD"));
    }

    void namedParametersAreBoundNotPasted()
    {
        // If pasted into the SQL text, this would close the quote and add a condition that is
        // always true.
        const QString hostile = "x') OR ('1'='1";
        const QVariant found = SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY = :KEY", {{"KEY", hostile}});
        // Bound as one value, it matches no MAINKEY, so the count is 0; pasted, it would match
        // every row.
        QCOMPARE(found.toInt(), 0);
        // A quote and a backslash must come back from the server byte for byte.
        const QVariant echoed = SqlQuery::scalar(m_conn, "SELECT :A", {{"A", "o'brien \\ back"}});
        QCOMPARE(echoed.toString(), QString("o'brien \\ back"));
    }

    // A query object reused for the next statement takes only that statement's parameters.
    void reusedQueryDropsEarlierParameters()
    {
        SqlQuery q(m_conn);
        q.exec("SELECT :A AS V", {{"A", 1}});
        QCOMPARE(q.asInt("V"), 1);
        q.exec("SELECT :B AS V", {{"B", 2}});
        QCOMPARE(q.asInt("V"), 2);
        // After exec with new parameters, the earlier name A reads as an invalid QVariant.
        QVERIFY(!q.param("A").isValid());
    }

    void bytesSurviveTheRoundTrip()
    {
        QByteArray all;
        // Every byte value from 0 to 255 once, including zero and bytes that are not valid UTF-8
        // on their own.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        // The QByteArray is bound to VAL_BIN; the row stays in REGISTRY under the key TEST\BIN.
        SqlQuery::execute(m_conn, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_BIN, VAL_TYP) VALUES (:K, 'B', :B, 6)",
                           {{"K", "TEST\\BIN"}, {"B", all}});
        const QVariant stored = SqlQuery::scalar(m_conn, "SELECT VAL_BIN FROM REGISTRY WHERE MAINKEY = :K", {{"K", "TEST\\BIN"}});
        QCOMPARE(stored.toByteArray(), all);
    }

    void serverErrorsCarryTextAndCode()
    {
        try {
            SqlQuery::execute(m_conn, "SELECT * FROM NO_SUCH_TABLE");
            // Reached only if execute returned normally; QFAIL ends the test.
            QFAIL("no exception");
        } catch (const EDatabaseError& e) {
            // nativeCode holds the server's error number, and message keeps the server's text,
            // which names the missing table.
            QCOMPARE(e.nativeCode(), 1146);
            QVERIFY2(e.message().contains("NO_SUCH_TABLE"), qPrintable(e.message()));
        }
    }

    // A CHECK constraint and the statement time limit, as this server words
    // their refusals, reach the user in German.
    void checkAndTimeLimitRefusalsAreToldInGerman_data()
    {
        // Each row gives a statement the server refuses, the error number expected and the German
        // text userText must start with.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("check constraint") << "INSERT INTO T_CHECKED (PROZENT) VALUES (101)" << 4025
                                          << "Der Wert für das Feld „PROZENT“ verletzt eine Prüfregel der Datenbank.";
        // The 0.01 second limit cuts SLEEP(10) short, so this row fails quickly instead of waiting
        // ten seconds.
        QTest::newRow("statement time limit") << "SET STATEMENT max_statement_time=0.01 FOR SELECT SLEEP(10)" << 1969
                                              << "Der Datenbankserver hat die Anweisung abgebrochen";
    }

    void checkAndTimeLimitRefusalsAreToldInGerman()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        QFETCH(QString, shown);
        // The temporary table lives as long as this connection; IF NOT EXISTS lets the second data
        // row run the same statement again.
        SqlQuery::execute(m_conn,
                          "CREATE TEMPORARY TABLE IF NOT EXISTS T_CHECKED (PROZENT INT CHECK (PROZENT <= 100))");
        try {
            SqlQuery::execute(m_conn, statement);
            QFAIL("not refused");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.nativeCode(), code);
            // userText is expected to log a warning containing the error number. ignoreMessage has
            // to come before that call, and the test fails if no such warning appears.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString::number(code)));
            QVERIFY2(e.userText().startsWith(shown), qPrintable(e.userText()));
            // Neither refusal counts as a lost session.
            QVERIFY(!e.isConnectionLost());
        }
    }

    void strictModeFindsServerDefaults()
    {
        // The session's sql_mode must include strict mode, so the server refuses text in an
        // integer column instead of storing a converted value.
        const QString mode = SqlQuery::scalar(m_conn, "SELECT @@SESSION.sql_mode").toString();
        QVERIFY(mode.contains("STRICT_TRANS_TABLES"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 SqlQuery::execute(m_conn, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_INT) VALUES ('A', 'B', 'text')"));
    }

    void wrongPasswordFailsWithServerText()
    {
        // A copy of the working parameters with only the password changed.
        DbConnectParams params = m_db.params();
        params.password = "wrong";
        try {
            // openMySql reports the refused login by throwing EDatabaseError; the name bad is
            // removed after the try block.
            DbConnection::openMySql("bad", params);
            QFAIL("connected with a wrong password");
        } catch (const EDatabaseError& e) {
            // Error code and server text of a refused login.
            QCOMPARE(e.nativeCode(), 1045);
            QVERIFY2(e.message().contains("Access denied"), qPrintable(e.message()));
        }
        DbConnection::remove("bad");
    }

    void lostConnectionIsReportedNotHealed()
    {
        // A second session, so that the KILL can be sent from m_conn.
        QSqlDatabase victim = m_db.connect("victim");
        const qint64 id = SqlQuery::scalar(victim, "SELECT CONNECTION_ID()").toLongLong();
        // A named lock held by the victim session; its release later shows that the session has
        // ended on the server.
        SqlQuery::execute(victim, "SELECT GET_LOCK('tempalo_test_lock', 0)");
        // KILL by the victim's CONNECTION_ID ends that session on the server.
        SqlQuery::execute(m_conn, QString("KILL %1").arg(id));
        try {
            SqlQuery::execute(victim, "SELECT 1");
            QFAIL("query ran on a killed connection");
        } catch (const EDatabaseError& e) {
            // isConnectionLost must be set; the failure message carries code and text for
            // diagnosis.
            QVERIFY2(e.isConnectionLost(), qPrintable(QString::number(e.nativeCode()) + " " + e.message()));
        }
        // The lock is gone with the session, and no silent reconnect took its place.
        // (The server frees it when the killed thread has wound down.)
        QTRY_COMPARE_WITH_TIMEOUT(SqlQuery::scalar(m_conn, "SELECT IS_FREE_LOCK('tempalo_test_lock')").toInt(), 1, 10000);
        // A second statement on the same handle still throws after the first failure.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, SqlQuery::execute(victim, "SELECT 1"));
        DbConnection::remove("victim");
    }
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, since no widgets are used here.
QTEST_GUILESS_MAIN(TestDatabaseAccess)
#include "tst_database.moc"
