/*
 * Runs the program's MySQL connection layer against a throwaway test database. initTestCase()
 * creates the database, the shared "main" connection and the SETUP_VALUES table once, and every
 * later test works on that connection. Tests that reuse a row ID of SETUP_VALUES delete it first,
 * so a row left by an earlier data row does not break the insert. One test goes through a
 * LatencyRelay placed in front of the server so it can count the round trips made while opening a
 * connection.
 */
#include "LatencyRelay.h"
#include "TestDatabase.h"
#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtTest>

// How a connection of the program is set up and what its reads give: the
// session is complete right after the log-in (character set, database, SQL
// mode, found rows), and values come back with the types the program's
// readers expect.
class TstConnectionSetup : public QObject {
    Q_OBJECT

private:
    // The database and connection live for the whole test case; SETUP_VALUES is shared across
    // tests and rows.
    TestDatabase m_db;
    QSqlDatabase m_conn;

private slots:
    void initTestCase()
    {
        m_db = TestDatabase::create("platform_connectionsetup");
        m_conn = m_db.connect("main");
        // utf8mb4 is needed so that the emoji in the text row can be stored.
        SqlQuery::execute(m_conn,
                          "CREATE TABLE SETUP_VALUES (ID INT PRIMARY KEY, I INT, U INT UNSIGNED, B BIGINT, T TINYINT(1), "
                          "DM DECIMAL(12,4), DB DOUBLE, D DATE, TM TIME, DT DATETIME, S VARCHAR(40), TX TEXT, "
                          "BL BLOB) CHARACTER SET utf8mb4");
    }

    void sessionIsCompleteAfterTheLogIn()
    {
        SqlQuery q(m_conn);
        q.exec("SELECT @@character_set_client AS CL, @@character_set_connection AS CO, @@character_set_results AS RE, "
               "DATABASE() AS DB, @@sql_mode AS MODE, @@autocommit AS AC");
        QCOMPARE(q.asString("CL"), QString("utf8mb4"));
        QCOMPARE(q.asString("CO"), QString("utf8mb4"));
        QCOMPARE(q.asString("RE"), QString("utf8mb4"));
        QCOMPARE(q.asString("DB"), m_db.databaseName());
        // contains() is used because the SQL mode is a comma-separated list of several flags.
        QVERIFY2(q.asString("MODE").contains("STRICT_TRANS_TABLES"), qPrintable(q.asString("MODE")));
        QCOMPARE(q.asInt("AC"), 1);
    }

    // An UPDATE that writes the values already stored still counts its row.
    void updatesCountFoundRows()
    {
        SqlQuery::execute(m_conn, "INSERT INTO SETUP_VALUES (ID, I) VALUES (900, 5)");
        // With found rows counted, an UPDATE that changes nothing still reports 1 for the matched
        // row 900; row 901 does not exist, so it reports 0.
        QCOMPARE(SqlQuery::execute(m_conn, "UPDATE SETUP_VALUES SET I = 5 WHERE ID = 900"), 1);
        QCOMPARE(SqlQuery::execute(m_conn, "UPDATE SETUP_VALUES SET I = 5 WHERE ID = 901"), 0);
    }

    // Opening reaches the server with the TCP handshake and the log-in only:
    // nothing is sent afterwards to finish the session.
    void openingTakesTheLogInOnly()
    {
        // Zero added latency: the relay only counts traffic. The counts are reset just before
        // opening, so earlier traffic is not counted.
        LatencyRelay relay(m_db.port(), std::chrono::microseconds(0));
        DbConnectParams params = m_db.params();
        params.port = relay.port();
        relay.resetCounts();
        QSqlDatabase viaRelay = DbConnection::openMySql("relayed", params);
        const int opening = relay.roundTrips();
        QVERIFY2(opening <= 2, qPrintable(QString("%1 round trips to open").arg(opening)));
        // The session is usable and in the database named at the log-in.
        QCOMPARE(SqlQuery::scalar(viaRelay, "SELECT DATABASE()").toString(), m_db.databaseName());
        // The first query costs exactly one more round trip, so no setup statements were held back
        // to be sent with it.
        QCOMPARE(relay.roundTrips(), opening + 1);
        // The last handle is released before DbConnection::remove, so the connection is no longer
        // in use when it is removed.
        viaRelay = QSqlDatabase();
        DbConnection::remove("relayed");
    }

    void valuesComeBackTyped_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("stored");  // CAST(column AS CHAR) / HEX for bytes
        QTest::addColumn<QVariant>("read");
        QTest::newRow("int") << "I" << QVariant(-42) << "-42" << QVariant(-42);
        QTest::newRow("unsigned int") << "U" << QVariant(4000000000u) << "4000000000" << QVariant(4000000000u);
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the value must pass
        // through the layer without conversion to floating point.
        QTest::newRow("bigint") << "B" << QVariant(qint64(9007199254740993)) << "9007199254740993"
                                << QVariant(qint64(9007199254740993));
        // A TINYINT(1) written as true is read back as the integer 1, not as a bool.
        QTest::newRow("flag") << "T" << QVariant(true) << "1" << QVariant(1);
        // The decimal is written as a string so no binary rounding happens on the way in; it is
        // read back as a double.
        QTest::newRow("decimal") << "DM" << QVariant(QStringLiteral("1234.5678")) << "1234.5678" << QVariant(1234.5678);
        QTest::newRow("double") << "DB" << QVariant(0.1) << "0.1" << QVariant(0.1);
        QTest::newRow("date") << "D" << QVariant(QDate(2026, 2, 28)) << "2026-02-28" << QVariant(QDate(2026, 2, 28));
        QTest::newRow("time") << "TM" << QVariant(QTime(23, 59, 1)) << "23:59:01" << QVariant(QTime(23, 59, 1));
        QTest::newRow("text with quote, backslash and emoji")
            << "S" << QVariant(QString::fromUtf8("O'Brien \\ Grüße \xF0\x9F\x98\x80"))
            << QString::fromUtf8("O'Brien \\ Grüße \xF0\x9F\x98\x80") << QVariant(QString::fromUtf8("O'Brien \\ Grüße \xF0\x9F\x98\x80"));
        QTest::newRow("long text") << "TX" << QVariant(QString(3000, QChar(0x00E4))) << QString(3000, QChar(0x00E4))
                                   << QVariant(QString(3000, QChar(0x00E4)));
        // The bytes include a zero byte, 0xFF, a quote and a backslash; HEX shows them as
        // 0001FF275C.
        QTest::newRow("bytes") << "BL" << QVariant(QByteArray("\x00\x01\xFF'\\", 5)) << "0001FF275C"
                               << QVariant(QByteArray("\x00\x01\xFF'\\", 5));
    }

    void valuesComeBackTyped()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, written);
        QFETCH(QString, stored);
        QFETCH(QVariant, read);
        SqlQuery::execute(m_conn, "DELETE FROM SETUP_VALUES WHERE ID = 1");
        SqlQuery::execute(m_conn, QString("INSERT INTO SETUP_VALUES (ID, %1) VALUES (1, :V)").arg(column), {{"V", written}});
        // Byte columns are compared through HEX, and every other column through its text form.
        const QString asText = read.typeId() == QMetaType::QByteArray ? QString("HEX(%1)").arg(column)
                                                                       : QString("CAST(%1 AS CHAR)").arg(column);
        QCOMPARE(SqlQuery::scalar(m_conn, QString("SELECT %1 FROM SETUP_VALUES WHERE ID = 1").arg(asText)).toString(), stored);
        const QVariant value = SqlQuery::scalar(m_conn, QString("SELECT %1 FROM SETUP_VALUES WHERE ID = 1").arg(column));
        // The type is checked on its own because comparing the two QVariants alone can accept
        // equal numbers of different types.
        QCOMPARE(value.typeId(), read.typeId());
        QCOMPARE(value, read);
    }

    void nullStaysNull()
    {
        SqlQuery::execute(m_conn, "DELETE FROM SETUP_VALUES WHERE ID = 2");
        SqlQuery::execute(m_conn, "INSERT INTO SETUP_VALUES (ID) VALUES (2)");
        SqlQuery q(m_conn);
        q.exec("SELECT I, DT, S, BL FROM SETUP_VALUES WHERE ID = 2");
        // Row 2 sets only ID, so each of these columns must read as NULL both through isNull() and
        // through value().
        for (const char* column : {"I", "DT", "S", "BL"}) {
            QVERIFY2(q.isNull(column), column);
            QVERIFY2(q.value(column).isNull(), column);
        }
    }

    void insertIdAndRowCounts()
    {
        // A fresh AUTO_INCREMENT table numbers its rows from 1, so the three-row insert takes 1 to
        // 3 and the next insert gets 4.
        SqlQuery::execute(m_conn, "CREATE TABLE SETUP_AUTO (ID INT AUTO_INCREMENT PRIMARY KEY, V INT)");
        SqlQuery q(m_conn);
        q.exec("INSERT INTO SETUP_AUTO (V) VALUES (1), (2), (3)");
        QCOMPARE(q.rowsAffected(), 3);
        q.exec("INSERT INTO SETUP_AUTO (V) VALUES (4)");
        QCOMPARE(q.lastInsertId(), 4);
        q.exec("SELECT V FROM SETUP_AUTO ORDER BY ID");
        // After exec() the query stands on the first row: asInt() reads 1 without a next(), and
        // next() moves on to 2.
        QCOMPARE(q.rowCount(), 4);
        QCOMPARE(q.asInt("V"), 1);
        QVERIFY(q.next());
        QCOMPARE(q.asInt("V"), 2);
    }
};

QTEST_GUILESS_MAIN(TstConnectionSetup)
#include "tst_connectionsetup.moc"
