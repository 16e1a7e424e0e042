/*
 * Runs Qt Test cases against TJEXClients' REGISTRY access, using a database built just for this
 * run. initTestCase opens a named connection and points TJEXClients at the same connection name,
 * so rows written through the client can be checked with direct SQL on m_conn, and rows planted
 * with direct SQL can be read back through the client. QtTest calls cleanup after every test
 * function; it deletes the ZEITEN_STEMPEL and USERSETTINGS rows and resets the active user and
 * logger, so no test depends on another's leftovers. Each *_data function supplies the rows for
 * the test function of the same name.
 */
#include "TestDatabase.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"

#include <QStandardPaths>
#include <QtTest>

// Typed reads and writes of REGISTRY rows and per-user values.
class TestRegistry : public QObject {
    Q_OBJECT

private:
    // Holds the test database for the whole run; m_conn and m_clients both reach it through the
    // connection name "tst_registry".
    TestDatabase m_db;
    QSqlDatabase m_conn;
    // Created only after the connection exists, because SetConnection looks the connection up by
    // name.
    std::unique_ptr<TJEXClients> m_clients;

    // "\\" is one backslash in C++, so the stored MAINKEY is ZEITEN_STEMPEL\TEST, which cleanup's
    // LIKE 'ZEITEN_STEMPEL%' removes.
    const QString key = QStringLiteral("ZEITEN_STEMPEL\\TEST");

    // Counts rows for one key and name, so the tests can show that a write updated the existing
    // row rather than adding a second one.
    int rowCount(const QString& k, const QString& name)
    {
        return SqlQuery::scalar(m_conn, QStringLiteral("SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY=:K AND NAME=:N"),
                                {{QStringLiteral("K"), k}, {QStringLiteral("N"), name}})
            .toInt();
    }

    // The column name is spliced into the SQL text because identifiers cannot be bound; callers
    // pass only fixed column names. Returns the value from the first matching row.
    QVariant column(const QString& k, const QString& name, const QString& col)
    {
        return SqlQuery::scalar(m_conn, QStringLiteral("SELECT %1 FROM REGISTRY WHERE MAINKEY=:K AND NAME=:N").arg(col),
                                {{QStringLiteral("K"), k}, {QStringLiteral("N"), name}});
    }

    // Bypasses TJEXClients to plant rows in states the client would not write itself: NULL value
    // columns, VAL_TYP 9, or duplicate names. columns and values are raw SQL fragments, and
    // MAINKEY is always key. The tests rely on unlisted value columns being NULL.
    void insertRaw(const QString& name, const QString& columns, const QString& values)
    {
        SqlQuery::execute(m_conn,
                          QStringLiteral("INSERT INTO REGISTRY (MAINKEY,NAME,%1) VALUES (:K,:N,%2)").arg(columns, values),
                          {{QStringLiteral("K"), key}, {QStringLiteral("N"), name}});
    }

private slots:
    void initTestCase()
    {
        // Switched on before anything else, so QStandardPaths gives test locations instead of the
        // user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        m_db = TestDatabase::create(QStringLiteral("registry"));
        m_conn = m_db.connect(QStringLiteral("tst_registry"));
        m_clients = std::make_unique<TJEXClients>();
        m_clients->SetConnection(QStringLiteral("tst_registry"));
    }

    void cleanup()
    {
        // Rows under MAIN are not touched, so the seeded settings that
        // readsErpSettingWithBackslashKey reads survive every cleanup.
        SqlQuery::execute(m_conn, QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY LIKE 'ZEITEN_STEMPEL%' OR MAINKEY LIKE 'USERSETTINGS%'"));
        m_clients->Settings.ActiveUser.clear();
        // The logger lambda in logFlagLogsOldValueOnChangeOnly holds a reference to a local list;
        // clearing the logger here keeps later writes from calling it after that list is gone.
        m_clients->SetRegValueLogger({});
    }

    void readsErpSettingWithBackslashKey()
    {
        // Relies on settings seeded into the test database; the defaults 99.0 and "0.00" would
        // only come back if those rows were missing. The const char* default picks the QString
        // overload.
        QCOMPARE(m_clients->GetRegValue(QStringLiteral("MAIN\\MWST"), QStringLiteral("1"), 99.0), 19.0);
        QCOMPARE(m_clients->GetRegValue(QStringLiteral("MAIN"), QStringLiteral("DB_VERSION"), "0.00"), QStringLiteral("1.43"));
    }

    void missingRowsGiveDefaults()
    {
        const QString name = QStringLiteral("FEHLT");
        // With no row at all, each typed getter returns the default it was given.
        QCOMPARE(m_clients->GetRegValue(key, name, QStringLiteral("vorgabe")), QStringLiteral("vorgabe"));
        QCOMPARE(m_clients->GetRegValue(key, name, true), true);
        QCOMPARE(m_clients->GetRegValue(key, name, 42), 42);
        QCOMPARE(m_clients->GetRegValue(key, name, 2.5), 2.5);
        QCOMPARE(m_clients->GetRegValue(key, name, qint64(7)), qint64(7));
        QCOMPARE(m_clients->GetRegValueLong(key, name, QStringLiteral("lang")), QStringLiteral("lang"));
        QCOMPARE(m_clients->GetRegValueBin(key, name, "bin"), QByteArray("bin"));
        QVERIFY(!m_clients->RegKeyExists(key, name));
        QVERIFY(!m_clients->ReadRegRow(key, name).has_value());
    }

    void nullColumnsOfAnExistingRow()
    {
        // The row exists but holds only VAL_TYP, so every value column is NULL.
        insertRaw(QStringLiteral("LEER"), QStringLiteral("VAL_TYP"), QStringLiteral("1"));
        const QString name = QStringLiteral("LEER");
        // Unlike a missing row, NULL columns of an existing row read as empty or zero for text,
        // bool, int and double. The qint64 read still returns its default, 7.
        QCOMPARE(m_clients->GetRegValue(key, name, QStringLiteral("vorgabe")), QString());
        QCOMPARE(m_clients->GetRegValue(key, name, true), false);
        QCOMPARE(m_clients->GetRegValue(key, name, 42), 0);
        QCOMPARE(m_clients->GetRegValue(key, name, 2.5), 0.0);
        QCOMPARE(m_clients->GetRegValue(key, name, qint64(7)), qint64(7));
        QCOMPARE(m_clients->GetRegValueLong(key, name, QStringLiteral("lang")), QString());
        QVERIFY(m_clients->RegKeyExists(key, name));
    }

    void writesAppendRowsWithType_data()
    {
        // kind picks the setter overload in the switch, columnName is where the value should land,
        // stored is the expected column text, and valTyp is the expected type code: 1 text, 3
        // bool/int/int64, 4 double, 5 long text.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("valTyp");
        // Backslashes and single quotes must arrive in VAL_CHAR exactly as written.
        QTest::newRow("text") << 0 << "VAL_CHAR" << QVariant(QStringLiteral("C:\\Pfad\\'x'")) << 1;
        QTest::newRow("bool") << 1 << "VAL_INT" << QVariant(1) << 3;
        QTest::newRow("int") << 2 << "VAL_INT" << QVariant(-17) << 3;
        // 4294967297 is 2^32 + 1, so keeping the low 32 bits stores 1.
        QTest::newRow("int64") << 3 << "VAL_INT" << QVariant(1) << 3;
        QTest::newRow("double") << 4 << "VAL_DOUBLE" << QVariant(12.75) << 4;
        // Each repeat is 10 characters, so 1000 characters in all. That is far past VAL_CHAR's
        // 255, and the value includes CRLF and a non-ASCII letter.
        QTest::newRow("long") << 5 << "VAL_BLOB" << QVariant(QString(QStringLiteral("[A]\r\nB=ä\r\n").repeated(100))) << 5;
    }

    void writesAppendRowsWithType()
    {
        QFETCH(int, kind);
        QFETCH(QString, columnName);
        QFETCH(QVariant, stored);
        QFETCH(int, valTyp);
        const QString name = QStringLiteral("NEU");
        bool ok = false;
        switch (kind) {
        // Only the text kinds pass stored; the others pass typed literals so that C++ overload
        // resolution picks the setter under test.
        case 0: ok = m_clients->setRegValue(key, name, stored.toString()); break;
        case 1: ok = m_clients->setRegValue(key, name, true); break;
        case 2: ok = m_clients->setRegValue(key, name, -17); break;
        case 3: ok = m_clients->setRegValue(key, name, qint64(4294967297LL)); break;  // low 32 bits: 1
        case 4: ok = m_clients->setRegValue(key, name, 12.75); break;
        case 5: ok = m_clients->setRegValueLong(key, name, stored.toString()); break;
        }
        QVERIFY(ok);
        // A first write inserts exactly one row and sets both CACHABLE and READONLY to 'N'.
        QCOMPARE(rowCount(key, name), 1);
        QCOMPARE(column(key, name, columnName).toString(), stored.toString());
        QCOMPARE(column(key, name, QStringLiteral("VAL_TYP")).toInt(), valTyp);
        QCOMPARE(column(key, name, QStringLiteral("CACHABLE")).toString(), QStringLiteral("N"));
        QCOMPARE(column(key, name, QStringLiteral("READONLY")).toString(), QStringLiteral("N"));
    }

    void roundTrips()
    {
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("T"), QStringLiteral("Grüße\\USER")));
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("T"), QString()), QStringLiteral("Grüße\\USER"));
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("I"), 5));
        // The second write to the same name must update row "I", not add a second one.
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("I"), 6));
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("I"), 0), 6);
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("D"), 0.1));
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("D"), 0.0), 0.1);
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("B"), true));
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("B"), false));
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("B"), true), false);
        // false is stored as 0 in VAL_INT.
        QCOMPARE(column(key, QStringLiteral("B"), QStringLiteral("VAL_INT")).toInt(), 0);
    }

    void int64IsTruncatedToLow32Bits()
    {
        // 5000000000 minus 2^32 (4294967296) gives 705032704, the value the read returns once the
        // high bits are dropped.
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("L"), qint64(5000000000LL)));
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("L"), qint64(0)), qint64(705032704));
        // -2 fits in 32 bits, so it survives unchanged.
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("L"), qint64(-2)));
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("L"), qint64(0)), qint64(-2));
    }

    void booleanStoredAsTwoReadsFalse()
    {
        // Only VAL_INT 1 reads as true; 2 is nonzero but still reads false, so writing true counts
        // as a change and stores 1.
        insertRaw(QStringLiteral("B2"), QStringLiteral("VAL_INT,VAL_TYP"), QStringLiteral("2,3"));
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("B2"), true), false);
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("B2"), true));
        QCOMPARE(column(key, QStringLiteral("B2"), QStringLiteral("VAL_INT")).toInt(), 1);
    }

    void equalValueWritesNothing()
    {
        // VAL_TYP 4 deliberately disagrees with the values. Any real write would overwrite it, so
        // an unchanged 4 proves the equal writes of "x" and 0 were skipped.
        insertRaw(QStringLiteral("GLEICH"), QStringLiteral("VAL_CHAR,VAL_INT,VAL_TYP"), QStringLiteral("'x',0,4"));
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("GLEICH"), QStringLiteral("x")));
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("GLEICH"), 0));
        QCOMPARE(column(key, QStringLiteral("GLEICH"), QStringLiteral("VAL_TYP")).toInt(), 4);
        // Case matters for text.
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("GLEICH"), QStringLiteral("X")));
        QCOMPARE(column(key, QStringLiteral("GLEICH"), QStringLiteral("VAL_CHAR")).toString(), QStringLiteral("X"));
        QCOMPARE(column(key, QStringLiteral("GLEICH"), QStringLiteral("VAL_TYP")).toInt(), 1);
    }

    // The change test of each write: an existing row with VAL_TYP 9 keeps it
    // when the write finds nothing to change, and takes the write's type when
    // it does.
    void changeTests_data()
    {
        // columns and values are what insertRaw plants before ",VAL_TYP" and ",9". kind selects
        // the setter as in writesAppendRowsWithType, and typAfter is 9 when no write may happen.
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("typAfter");
        QTest::newRow("text equal") << "VAL_CHAR" << "'Abc'" << 0 << QVariant("Abc") << 9;
        QTest::newRow("text other case") << "VAL_CHAR" << "'Abc'" << 0 << QVariant("abc") << 1;
        // VAL_CHAR is NULL here, and an empty text counts as equal to it. The same goes for a NULL
        // VAL_INT against false.
        QTest::newRow("text empty over NULL") << "VAL_INT" << "1" << 0 << QVariant("") << 9;
        QTest::newRow("bool 1 is true") << "VAL_INT" << "1" << 1 << QVariant(true) << 9;
        QTest::newRow("bool 2 is not true") << "VAL_INT" << "2" << 1 << QVariant(true) << 3;
        QTest::newRow("bool NULL is false") << "VAL_CHAR" << "'x'" << 1 << QVariant(false) << 9;
        QTest::newRow("int equal") << "VAL_INT" << "-5" << 2 << QVariant(-5) << 9;
        QTest::newRow("int differs") << "VAL_INT" << "-5" << 2 << QVariant(5) << 3;
        QTest::newRow("int64 equal") << "VAL_INT" << "-2" << 3 << QVariant(qint64(-2)) << 9;
        // 705032704 is what 5000000000 is truncated to when stored, yet the change test compares
        // the full 64-bit value, so it writes and sets VAL_TYP 3.
        QTest::newRow("int64 beyond 32 bits differs") << "VAL_INT" << "705032704" << 3
                                                      << QVariant(qint64(5000000000LL)) << 3;
        QTest::newRow("double equal") << "VAL_DOUBLE" << "0.1" << 4 << QVariant(0.1) << 9;
        QTest::newRow("double differs") << "VAL_DOUBLE" << "0.1" << 4 << QVariant(0.2) << 4;
        // The SQL literal holds backslash-n, which the server reads as a newline, so the stored
        // text equals the C++ "A\nB".
        QTest::newRow("long equal") << "VAL_BLOB" << "'A\\nB'" << 5 << QVariant("A\nB") << 9;
        QTest::newRow("long differs") << "VAL_BLOB" << "'A'" << 5 << QVariant("a") << 5;
    }

    void changeTests()
    {
        QFETCH(QString, columns);
        QFETCH(QString, values);
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(int, typAfter);
        const QString name = QStringLiteral("AENDERUNG");
        insertRaw(name, columns + QStringLiteral(",VAL_TYP"), values + QStringLiteral(",9"));
        bool ok = false;
        switch (kind) {
        case 0: ok = m_clients->setRegValue(key, name, value.toString()); break;
        case 1: ok = m_clients->setRegValue(key, name, value.toBool()); break;
        case 2: ok = m_clients->setRegValue(key, name, value.toInt()); break;
        case 3: ok = m_clients->setRegValue(key, name, value.toLongLong()); break;
        case 4: ok = m_clients->setRegValue(key, name, value.toDouble()); break;
        case 5: ok = m_clients->setRegValueLong(key, name, value.toString()); break;
        }
        QVERIFY(ok);
        // Whether or not the write happened, the name still has a single row.
        QCOMPARE(rowCount(key, name), 1);
        QCOMPARE(column(key, name, QStringLiteral("VAL_TYP")).toInt(), typAfter);
    }

    // A change of a name with several rows is a failed write the caller hears of.
    void duplicateRowsReadFirstAndAreNotWritten()
    {
        insertRaw(QStringLiteral("DOPPELT"), QStringLiteral("VAL_CHAR,VAL_INT"), QStringLiteral("'erste',1"));
        insertRaw(QStringLiteral("DOPPELT"), QStringLiteral("VAL_CHAR,VAL_INT"), QStringLiteral("'zweite',2"));
        // The read expects the first-inserted of the two duplicate rows.
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("DOPPELT"), QString()), QStringLiteral("erste"));
        // ignoreMessage both hides the warning and fails the test if it is not emitted; the
        // message must report the 2 matching rows.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Einstellung nicht gespeichert.*2 Zeilen.*")));
        QVERIFY(!m_clients->setRegValue(key, QStringLiteral("DOPPELT"), QStringLiteral("neu")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Einstellung nicht gespeichert.*2 Zeilen.*")));
        QVERIFY(!m_clients->setRegValue(key, QStringLiteral("DOPPELT"), 9));
        // The value the first row already holds needs no write.
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("DOPPELT"), QStringLiteral("erste")));
        // Confirms neither refused write touched either duplicate row.
        const QVariant changed = SqlQuery::scalar(
            m_conn, QStringLiteral("SELECT COUNT(*) FROM REGISTRY WHERE NAME='DOPPELT' AND (VAL_CHAR='neu' OR VAL_INT=9)"));
        QCOMPARE(changed.toInt(), 0);
        // Each DeleteRegKey call removes one row: the first leaves one behind, the second removes
        // it, and the third finds nothing and does nothing.
        m_clients->DeleteRegKey(key, QStringLiteral("DOPPELT"));
        QCOMPARE(rowCount(key, QStringLiteral("DOPPELT")), 1);
        m_clients->DeleteRegKey(key, QStringLiteral("DOPPELT"));
        m_clients->DeleteRegKey(key, QStringLiteral("DOPPELT"));  // missing row: nothing
        QCOMPARE(rowCount(key, QStringLiteral("DOPPELT")), 0);
    }

    void failedWriteReturnsFalseAndKeepsValue()
    {
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("LANG"), QStringLiteral("alt")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Einstellung nicht gespeichert.*")));
        // VAL_CHAR holds 255 characters; strict mode refuses more.
        QVERIFY(!m_clients->setRegValue(key, QStringLiteral("LANG"), QString(300, QLatin1Char('x'))));
        // After the refused write, the earlier value "alt" is still stored.
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("LANG"), QString()), QStringLiteral("alt"));
    }

    void logFlagLogsOldValueOnChangeOnly()
    {
        QList<QVariant> logged;
        // Each call appends three entries: the old value, its VAL_TYP and the log type.
        m_clients->SetRegValueLogger([&](const QString&, const QString&, const QVariant& old, int valTyp,
                                         TJEXRegValueLogType type) {
            logged << old << valTyp << int(type);
        });
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("LOG"), 1, true));       // insert: never logged
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("LOG"), 1, true));       // equal: nothing
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("LOG"), 2, false));      // no flag
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("LOG"), 3, true));
        // Only the fourth call logs. It carries the old value 2, which the unflagged third call
        // wrote, with type 3.
        QCOMPARE(logged, (QList<QVariant>{2, 3, int(slInteger)}));
    }

    void perUserValues()
    {
        // With no active user the user key is empty. setUserValue then fails and writes nothing,
        // and GetUserValue returns its default.
        QCOMPARE(m_clients->GetUserKey(QStringLiteral("ZEITEN_STEMPEL")), QString());
        QVERIFY(!m_clients->setUserValue(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("FONT"), QStringLiteral("Arial")));
        QCOMPARE(SqlQuery::scalar(m_conn, QStringLiteral("SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY LIKE 'USERSETTINGS%'")).toInt(), 0);
        QCOMPARE(m_clients->GetUserValue(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("FONT"), 3), 3);

        m_clients->Settings.ActiveUser = QStringLiteral("demo");
        // Per-user keys take the form USERSETTINGS\<user>\<section>; an empty section leaves
        // USERSETTINGS\<user>.
        QCOMPARE(m_clients->GetUserKey(QStringLiteral("ZEITEN_STEMPEL")), QStringLiteral("USERSETTINGS\\demo\\ZEITEN_STEMPEL"));
        QCOMPARE(m_clients->GetUserKey(QString()), QStringLiteral("USERSETTINGS\\demo"));
        QVERIFY(m_clients->setUserValue(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZAHL"), 12));
        QVERIFY(m_clients->setUserValue(QString(), QStringLiteral("WURZEL"), true));
        QVERIFY(m_clients->setUserValueLong(QStringLiteral("ZEITEN_PROJEKT"), QStringLiteral("E_PROJEKT"), QStringLiteral("[ZEITEN_PROJEKT]\r\nCOPYS=2")));
        QCOMPARE(column(QStringLiteral("USERSETTINGS\\demo\\ZEITEN_STEMPEL"), QStringLiteral("ZAHL"), QStringLiteral("VAL_INT")).toInt(), 12);
        QCOMPARE(m_clients->GetUserValue(QString(), QStringLiteral("WURZEL"), false), true);
        QCOMPARE(m_clients->GetUserValueLong(QStringLiteral("ZEITEN_PROJEKT"), QStringLiteral("E_PROJEKT"), QString()),
                 QStringLiteral("[ZEITEN_PROJEKT]\r\nCOPYS=2"));

        // An empty stored text gives the default for the per-user read only.
        QVERIFY(m_clients->setUserValue(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("FONT"), QStringLiteral("x")));
        // Blanks the stored text directly, a state setUserValue would not create here.
        SqlQuery::execute(m_conn, QStringLiteral("UPDATE REGISTRY SET VAL_CHAR='' WHERE NAME='FONT'"));
        QCOMPARE(m_clients->GetUserValue(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("FONT"), "Segoe UI"), QStringLiteral("Segoe UI"));
        // The same row read through GetRegValue gives the empty text, not the default.
        QCOMPARE(m_clients->GetRegValue(QStringLiteral("USERSETTINGS\\demo\\ZEITEN_STEMPEL"), QStringLiteral("FONT"), "Segoe UI"), QString());

        // Another login sees nothing of it.
        m_clients->Settings.ActiveUser = QStringLiteral("test");
        // The user key now contains "test", so demo's row is not found and the default 1 comes
        // back.
        QCOMPARE(m_clients->GetUserValue(QStringLiteral("ZEITEN_STEMPEL"), QStringLiteral("ZAHL"), 1), 1);
    }

    void binaryRowsAndLayoutNames()
    {
        const QString layoutKey = QStringLiteral("USERSETTINGS\\demo\\LAYOUT");
        // The explicit length of 24 keeps the bytes after the embedded NUL, which a plain C-string
        // constructor would cut off.
        const QByteArray states("12#80,0,50#0,1,2#1,0,1\0\xff", 24);
        QVERIFY(m_clients->WriteRegRow(layoutKey, QStringLiteral("grdProjects"),
                                       {{QStringLiteral("VAL_BIN"), states}, {QStringLiteral("VAL_TYP"), 6}, {QStringLiteral("VAL_INT2"), 22}}));
        QVERIFY(m_clients->WriteRegRow(layoutKey, QStringLiteral("grdProjects"), {{QStringLiteral("VAL_INT2"), 24}}));
        QCOMPARE(rowCount(layoutKey, QStringLiteral("grdProjects")), 1);
        const auto row = m_clients->ReadRegRow(layoutKey, QStringLiteral("grdProjects"));
        QVERIFY(row.has_value());
        QCOMPARE(row->value(QStringLiteral("VAL_BIN")).toByteArray(), states);
        QCOMPARE(row->value(QStringLiteral("VAL_INT2")).toInt(), 24);
        // Only the prefix is checked: a version tag, the key, the name and "-".
        QVERIFY(row->value(QStringLiteral("HASHSTRING")).toString().startsWith(QStringLiteral("V1|USERSETTINGS\\demo\\LAYOUT|grdProjects|-|")));
        QCOMPARE(m_clients->GetRegValueBin(layoutKey, QStringLiteral("grdProjects")), states);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unbekannte REGISTRY-Spalte.*")));
        // A column name outside the known REGISTRY columns is refused with a warning, and the call
        // returns false.
        QVERIFY(!m_clients->WriteRegRow(layoutKey, QStringLiteral("x"), {{QStringLiteral("NAME=NAME;--"), 1}}));

        const QString reportKey = QStringLiteral("ZEITEN_STEMPEL\\REPORT");
        QVERIFY(m_clients->WriteRegRow(reportKey, QStringLiteral("Standard"), {{QStringLiteral("VAL_BLOB"), QStringLiteral("object ppReport")}, {QStringLiteral("VAL_TYP"), 8}}));
        QVERIFY(m_clients->setRegValue(reportKey, QStringLiteral("Kein Formular"), QStringLiteral("x")));
        // With argument 1, only the name written with VAL_TYP 8 is listed; the text row under the
        // same key is left out.
        QCOMPARE(m_clients->GetRegNames(reportKey, 1), QStringList{QStringLiteral("Standard")});
        QCOMPARE(m_clients->GetRegValueLong(reportKey, QStringLiteral("Standard"), QString()), QStringLiteral("object ppReport"));
    }

    void queryFactoriesUseProgramConnection()
    {
        // SELECT DATABASE() returns the current schema, which shows the query runs against the
        // test database.
        auto q = m_clients->GetQuery();
        q->setSql(QStringLiteral("SELECT DATABASE()"));
        q->open();
        QCOMPARE(q->value(0).toString(), m_db.databaseName());
        auto sql = m_clients->GetSql();
        QCOMPARE(sql->database().connectionName(), QStringLiteral("tst_registry"));
    }
};

// QTEST_MAIN supplies main() and runs the private slots in declaration order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
