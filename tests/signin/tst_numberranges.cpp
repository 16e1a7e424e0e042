/*
 * Tests how TJEXClients issues numbers from ranges stored as REGISTRY rows under MAIN\NUMBERS, and
 * how it writes the chained logs NUMMERN_LOG and REGISTRY_LOG. A range row is found by key and by
 * its source in VAL_INT; VAL_CHAR holds the picture, VAL_INT2 the number the next draw issues and
 * VAL_INT3 the maximum length. Each log row's decrypted HASHSUM holds its own fields, then, after
 * the last |, the encrypted text of the row before it, with $$ when there is none. cleanup deletes
 * ranges, log rows, failure triggers and the installed logger, so each test starts from empty
 * tables.
 */
#include "TestDatabase.h"
#include "crypto/GUXCrypt.h"
#include "platform/EDatabaseError.h"
#include "platform/ProgramSettings.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXClients.h"

#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

// Number ranges under MAIN\NUMBERS and the chained change logs.
class TestNumberRanges : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QSqlDatabase m_conn;
    // One manager for the whole class, with only ActiveUser set. That user appears as GEAEND_NAME
    // in registry log rows.
    std::unique_ptr<TJEXClients> m_clients;

    const QString numbers = QStringLiteral("MAIN\\NUMBERS");

    // Returns an empty map when no row matches. ROWS counts every matching row through the window
    // function, so a test can check that a draw created no second row.
    QVariantMap rangeRow(int source, const QString& key = QStringLiteral("MAIN\\NUMBERS"))
    {
        SqlQuery q(m_conn);
        q.setSql(QStringLiteral("SELECT NAME, VAL_CHAR, VAL_INT2, VAL_INT3, COUNT(*) OVER () AS N FROM REGISTRY "
                                "WHERE MAINKEY=:K AND VAL_INT=:S"));
        q.bind(QStringLiteral("K"), key);
        q.bind(QStringLiteral("S"), source);
        q.open();
        if (q.eof())
            return {};
        return {{QStringLiteral("NAME"), q.asString(QStringLiteral("NAME"))},
                {QStringLiteral("VAL_CHAR"), q.asString(QStringLiteral("VAL_CHAR"))},
                {QStringLiteral("VAL_INT2"), q.value(QStringLiteral("VAL_INT2"))},
                {QStringLiteral("VAL_INT3"), q.value(QStringLiteral("VAL_INT3"))},
                {QStringLiteral("ROWS"), q.asInt(QStringLiteral("N"))}};
    }

    // Writes a range row straight to the table, with VAL_TYP 3, the picture in VAL_CHAR, the next
    // number in VAL_INT2 and the maximum length in VAL_INT3.
    void setRange(int source, const QString& name, const QString& picture, const QVariant& next, const QVariant& maxLen)
    {
        SqlQuery::execute(m_conn,
                          QStringLiteral("INSERT INTO REGISTRY (MAINKEY,NAME,VAL_CHAR,VAL_INT,VAL_INT2,VAL_INT3,VAL_TYP) "
                                         "VALUES (:K,:N,:P,:S,:NEXT,:MAX,3)"),
                          {{QStringLiteral("K"), numbers},
                           {QStringLiteral("N"), name},
                           {QStringLiteral("P"), picture},
                           {QStringLiteral("S"), source},
                           {QStringLiteral("NEXT"), next},
                           {QStringLiteral("MAX"), maxLen}});
    }

    // Source 130 by default. The name ZEIT-PROJEKT is used only if the range has to be created,
    // and the journal id is -1.
    QString draw(int source = 130, const QString& key = QStringLiteral("MAIN\\NUMBERS"))
    {
        return m_clients->IncrementStringNumberRange(source, key, QStringLiteral("ZEIT-PROJEKT"), -1);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_db = TestDatabase::create(QStringLiteral("numberranges"));
        m_conn = m_db.connect(QStringLiteral("tst_numberranges"));
        m_clients = std::make_unique<TJEXClients>();
        m_clients->SetConnection(QStringLiteral("tst_numberranges"));
        m_clients->Settings.ActiveUser = QStringLiteral("demo");
    }

    void cleanup()
    {
        SqlQuery::execute(m_conn, QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY = :K OR MAINKEY LIKE 'OTHER%' "
                                                 "OR MAINKEY LIKE 'ZEITEN_STEMPEL%'"),
                          {{QStringLiteral("K"), numbers}});
        SqlQuery::execute(m_conn, QStringLiteral("DELETE FROM NUMMERN_LOG"));
        SqlQuery::execute(m_conn, QStringLiteral("DELETE FROM REGISTRY_LOG"));
        // Both triggers are dropped with IF EXISTS, because a failing check can leave a test
        // before its own DROP runs.
        m_db.runSql(QStringLiteral("DROP TRIGGER IF EXISTS `%1`.fail_update; DROP TRIGGER IF EXISTS `%1`.fail_insert;")
                        .arg(m_db.databaseName()));
        // Resets the logger with an empty value, so later setRegValue calls are not logged unless
        // a test installs the log again.
        m_clients->SetRegValueLogger({});
    }

    // With no row, the first draw creates one with picture 000000 and maximum length 6, issues
    // 000001 and stores 2 as the next number.
    void firstDrawCreatesTheRange()
    {
        QVERIFY(rangeRow(130).isEmpty());
        QCOMPARE(draw(), QStringLiteral("000001"));
        const QVariantMap row = rangeRow(130);
        QCOMPARE(row.value("ROWS").toInt(), 1);
        QCOMPARE(row.value("VAL_INT2").toInt(), 2);
        QCOMPARE(row.value("VAL_INT3").toInt(), 6);
        QCOMPARE(row.value("VAL_CHAR").toString(), QStringLiteral("000000"));
        QCOMPARE(row.value("NAME").toString(), QStringLiteral("ZEIT-PROJEKT"));
        QCOMPARE(draw(), QStringLiteral("000002"));
        QCOMPARE(rangeRow(130).value("VAL_INT2").toInt(), 3);
        // Source 130 is not a logged source.
        QCOMPARE(SqlQuery::scalar(m_conn, QStringLiteral("SELECT COUNT(*) FROM NUMMERN_LOG")).toInt(), 0);
    }

    void newRangeWithoutNameIsNamedAfterSource()
    {
        // Without a name, the new range is named with the source number as text.
        QCOMPARE(m_clients->IncrementStringNumberRange(140, numbers, QString(), -1), QStringLiteral("000001"));
        QCOMPARE(rangeRow(140).value("NAME").toString(), QStringLiteral("140"));
    }

    void counterWrapsAfterMaximumLength()
    {
        // Maximum length 6: 999999 is issued and 1000000 stored. 1000000 is still issued with all
        // seven digits, and only then does the counter go back to 1.
        setRange(130, QStringLiteral("ZEIT-PROJEKT"), QStringLiteral("000000"), 999999, 6);
        QCOMPARE(draw(), QStringLiteral("999999"));
        QCOMPARE(rangeRow(130).value("VAL_INT2").toInt(), 1000000);
        QCOMPARE(draw(), QStringLiteral("1000000"));
        QCOMPARE(rangeRow(130).value("VAL_INT2").toInt(), 1);
        QCOMPARE(draw(), QStringLiteral("000001"));
    }

    void zeroOrMissingMaximumLengthResetsEveryDraw_data()
    {
        QTest::addColumn<QVariant>("maxLen");
        QTest::newRow("zero") << QVariant(0);
        QTest::newRow("NULL") << QVariant();
    }

    // With VAL_INT3 0 or NULL the stored number is issued once, and the counter is set to 1 after
    // every draw: 57 gives 0057, then every later draw gives 0001.
    void zeroOrMissingMaximumLengthResetsEveryDraw()
    {
        QFETCH(QVariant, maxLen);
        setRange(130, QStringLiteral("ZEIT-PROJEKT"), QStringLiteral("0000"), 57, maxLen);
        QCOMPARE(draw(), QStringLiteral("0057"));
        QCOMPARE(rangeRow(130).value("VAL_INT2").toInt(), 1);
        QCOMPARE(draw(), QStringLiteral("0001"));
        QCOMPARE(rangeRow(130).value("VAL_INT2").toInt(), 1);
    }

    void rangeIsFoundBySourceNotByName()
    {
        // The range is found by source 130, so its stored name and picture are kept and no second
        // row appears; 42 into 'P'00000 gives P00042.
        setRange(130, QStringLiteral("ANDERER-NAME"), QStringLiteral("'P'00000"), 42, 6);
        QCOMPARE(draw(), QStringLiteral("P00042"));
        QCOMPARE(rangeRow(130).value("NAME").toString(), QStringLiteral("ANDERER-NAME"));
        QCOMPARE(rangeRow(130).value("ROWS").toInt(), 1);
    }

    void sourcesElevenToNineteenShareRangeTen()
    {
        // Under MAIN\NUMBERS source 15 draws from the row of source 10 and creates no row of its
        // own. Under another key, source 15 gets its own range, and source 10's counter stays at
        // 501.
        setRange(10, QStringLiteral("10"), QStringLiteral("000000"), 500, 6);
        QCOMPARE(draw(15), QStringLiteral("000500"));
        QCOMPARE(rangeRow(10).value("VAL_INT2").toInt(), 501);
        QVERIFY(rangeRow(15).isEmpty());

        const QString other = QStringLiteral("OTHER\\NUMBERS");
        QCOMPARE(draw(15, other), QStringLiteral("000001"));
        QCOMPARE(rangeRow(15, other).value("VAL_INT2").toInt(), 2);
        QCOMPARE(rangeRow(10).value("VAL_INT2").toInt(), 501);
    }

    void failedCounterWriteRaisesAndIssuesNothing()
    {
        setRange(130, QStringLiteral("ZEIT-PROJEKT"), QStringLiteral("000000"), 7, 6);
        // The trigger makes every counter UPDATE fail. The draw must raise EDatabaseError carrying
        // the server's text instead of returning a number, and VAL_INT2 stays 7.
        m_db.runSql(QStringLiteral("CREATE TRIGGER `%1`.fail_update BEFORE UPDATE ON `%1`.REGISTRY FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'counter locked';")
                        .arg(m_db.databaseName()));
        try {
            draw();
            QFAIL("the number was issued although the counter was not written");
        } catch (const EDatabaseError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("counter locked")), qPrintable(e.message()));
        }
        QCOMPARE(rangeRow(130).value("VAL_INT2").toInt(), 7);
        // The range lock was released: the next draw works once the fault is gone.
        m_db.runSql(QStringLiteral("DROP TRIGGER `%1`.fail_update;").arg(m_db.databaseName()));
        // The same 7 is issued once the trigger is gone, so the failed draw used up no number.
        QCOMPARE(draw(), QStringLiteral("000007"));
    }

    void failedRangeCreationRaises()
    {
        // When the range row cannot be inserted, the draw raises and leaves no row behind.
        m_db.runSql(QStringLiteral("CREATE TRIGGER `%1`.fail_insert BEFORE INSERT ON `%1`.REGISTRY FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no new rows';")
                        .arg(m_db.databaseName()));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, draw());
        QVERIFY(rangeRow(130).isEmpty());
    }

    // A picture that places no digit would issue one text for every draw: it is
    // refused before the counter moves.
    void pictureWithoutDigitIsRefused_data()
    {
        QTest::addColumn<QString>("picture");
        // The open quote turns everything after it, digits included, into text.
        QTest::newRow("open quote over the digits") << QStringLiteral("'RE-000");
        QTest::newRow("text only") << QStringLiteral("RE-");
        QTest::newRow("quoted digits") << QStringLiteral("\"000\"");
    }

    void pictureWithoutDigitIsRefused()
    {
        QFETCH(QString, picture);
        setRange(130, QStringLiteral("ZEIT-PROJEKT"), picture, 12, 6);
        try {
            draw();
            QFAIL("a number without digits was issued");
        } catch (const EDatabaseError& e) {
            // The refusal comes as an EDatabaseError whose message names the missing digit place,
            // and the counter stays at 12.
            QVERIFY2(e.message().contains(QStringLiteral("keine Ziffernstelle")), qPrintable(e.message()));
        }
        QCOMPARE(rangeRow(130).value("VAL_INT2").toInt(), 12);
        // The plain 64-bit draw does not format and still works.
        QCOMPARE(m_clients->IncrementNumberRange(130, numbers, -1), qint64(12));
    }

    // Two programs drawing at the same time never get the same number.
    void concurrentDrawsGiveDistinctNumbers()
    {
        setRange(130, QStringLiteral("ZEIT-PROJEKT"), QStringLiteral("000000"), 1, 6);
        QStringList first;
        QStringList second;
        QString failure;
        QMutex failureLock;
        // Each thread opens its own named connection and builds its own manager there, because a
        // Qt SQL connection may only be used from the thread that created it; each thread makes 50
        // draws.
        auto drawer = [&](const QString& connectionName, QStringList& out) {
            return QThread::create([&, connectionName] {
                try {
                    m_db.connect(connectionName);
                    TJEXClients clients;
                    clients.SetConnection(connectionName);
                    for (int i = 0; i < 50; ++i)
                        out << clients.IncrementStringNumberRange(130, numbers, QStringLiteral("ZEIT-PROJEKT"), -1);
                } catch (const EDatabaseError& e) {
                    // A failure from either thread is stored under the mutex and checked only
                    // after both threads have ended.
                    QMutexLocker locker(&failureLock);
                    failure = e.message();
                }
                // Closed inside the thread once the manager is gone; removeDatabase follows in the
                // main thread after wait.
                QSqlDatabase::database(connectionName, false).close();
            });
        };
        std::unique_ptr<QThread> a(drawer(QStringLiteral("drawer_a"), first));
        std::unique_ptr<QThread> b(drawer(QStringLiteral("drawer_b"), second));
        a->start();
        b->start();
        // The wait gives up after two minutes and then returns false.
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        QSqlDatabase::removeDatabase(QStringLiteral("drawer_a"));
        QSqlDatabase::removeDatabase(QStringLiteral("drawer_b"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(first.size(), 50);
        QCOMPARE(second.size(), 50);
        // The union of both lists must hold 100 distinct numbers, so no number was issued twice.
        // The counter ends at 101 after 100 draws that started at 1.
        const QSet<QString> all = QSet<QString>(first.begin(), first.end()) + QSet<QString>(second.begin(), second.end());
        QCOMPARE(all.size(), 100);
        QCOMPARE(rangeRow(130).value("VAL_INT2").toInt(), 101);
    }

    // A draw inside a transaction that has read before (as a save does) still
    // sees what another program's draw committed meanwhile: it issues the next
    // number and chains its log row to that program's row.
    void drawInAnOlderTransactionSeesCommittedDraws()
    {
        // Source 3 writes NUMMERN_LOG rows, unlike source 130.
        setRange(3, QStringLiteral("3"), QStringLiteral("000000"), 1, 6);
        const QString otherName = QStringLiteral("numberranges_other");
        m_db.connect(otherName);
        QString mine;
        {
            TJEXClients other;
            other.SetConnection(otherName);
            other.Settings.ActiveUser = QStringLiteral("anderer");
            TJEXTransaction transaction(m_conn);
            QCOMPARE(rangeRow(3).value("VAL_INT2").toInt(), 1);  // this transaction's snapshot begins
            // The other connection has no transaction of its own, so its draw of 1 is committed
            // before this transaction draws.
            QCOMPARE(other.IncrementStringNumberRange(3, numbers, QString(), 1), QStringLiteral("000001"));
            try {
                // A failure message is stored in mine, so the comparison below shows it instead of
                // the exception leaving with the transaction still open.
                mine = m_clients->IncrementStringNumberRange(3, numbers, QString(), 2);
            } catch (const EDatabaseError& e) {
                mine = e.message();
            }
            transaction.commit();
        }
        QSqlDatabase::database(otherName, false).close();
        QSqlDatabase::removeDatabase(otherName);
        // 2 follows the other connection's 1, and the counter ends at 3.
        QCOMPARE(mine, QStringLiteral("000002"));
        QCOMPARE(rangeRow(3).value("VAL_INT2").toInt(), 3);

        SqlQuery q(m_conn);
        q.setSql(QStringLiteral("SELECT NUMMER, HASHSUM, CONCAT_WS('|','V1',REC_ID,QUELLE,JOURNAL_ID,NUMMER,ANGELEGT,"
                                "ANGELEGT_NAME) AS HS FROM NUMMERN_LOG ORDER BY REC_ID"));
        q.open();
        QCOMPARE(q.rowCount(), 2);
        QCOMPARE(q.asString(QStringLiteral("NUMMER")), QStringLiteral("000001"));
        const QByteArray otherRow = q.asString(QStringLiteral("HS")).toLatin1();
        QVERIFY(q.next());
        QCOMPARE(q.asString(QStringLiteral("NUMMER")), QStringLiteral("000002"));
        const QByteArray text = TJEXClients::DecryptHashString(q.asString(QStringLiteral("HASHSUM")).toLatin1());
        // The second row's chain end is the encrypted HS text of the other connection's row, so
        // the two connections' log rows form one chain.
        QVERIFY2(text.endsWith("|" + TJEXClients::CryptHashString(otherRow)), text.constData());
    }

    void loggedSourcesWriteAChainedNumberLog()
    {
        // ActiveUserName becomes ANGELEGT_NAME. It is cleared afterwards because m_clients is
        // shared with later tests.
        m_clients->Settings.ActiveUserName = QStringLiteral("Demo Benutzer");
        QCOMPARE(draw(3), QStringLiteral("000001"));
        QCOMPARE(m_clients->IncrementStringNumberRange(3, numbers, QString(), 77), QStringLiteral("000002"));
        m_clients->Settings.ActiveUserName.clear();

        SqlQuery q(m_conn);
        q.setSql(QStringLiteral("SELECT REC_ID, QUELLE, JOURNAL_ID, NUMMER, ANGELEGT, ANGELEGT_NAME, HASHSUM, "
                                "CONCAT_WS('|','V1',REC_ID,QUELLE,JOURNAL_ID,NUMMER,ANGELEGT,ANGELEGT_NAME) AS HS "
                                "FROM NUMMERN_LOG ORDER BY REC_ID"));
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.asInt(QStringLiteral("QUELLE")), 3);
        QCOMPARE(q.asInt(QStringLiteral("JOURNAL_ID")), -1);
        QCOMPARE(q.asString(QStringLiteral("NUMMER")), QStringLiteral("000001"));
        QCOMPARE(q.asString(QStringLiteral("ANGELEGT_NAME")), QStringLiteral("Demo Benutzer"));
        const QByteArray firstText = TJEXClients::DecryptHashString(q.asString(QStringLiteral("HASHSUM")).toLatin1());
        // The first row's own text is V1, source, journal id, number, creation time and user name,
        // then $$ for no earlier row. REC_ID appears only in the HS text that the next row chains
        // to.
        QVERIFY2(QRegularExpression(QStringLiteral("^V1\\|3\\|-1\\|000001\\|\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\|"
                                                   "Demo Benutzer\\|\\$\\$$"))
                     .match(QString::fromLatin1(firstText))
                     .hasMatch(),
                 firstText.constData());
        const QByteArray firstRowHash = q.asString(QStringLiteral("HS")).toLatin1();

        QVERIFY(q.next());
        QCOMPARE(q.asInt(QStringLiteral("JOURNAL_ID")), 77);
        QCOMPARE(q.asString(QStringLiteral("ANGELEGT_NAME")), QStringLiteral("Demo Benutzer"));
        const QByteArray secondText = TJEXClients::DecryptHashString(q.asString(QStringLiteral("HASHSUM")).toLatin1());
        QVERIFY2(secondText.startsWith("V1|3|77|000002|"), secondText.constData());
        // The second row ends with the encrypted HS text of the first row.
        QVERIFY2(secondText.endsWith("|" + TJEXClients::CryptHashString(firstRowHash)), secondText.constData());
    }

    void settingChangeWritesAChainedRegistryLog()
    {
        const QString key = QStringLiteral("ZEITEN_STEMPEL\\LOG");
        // With the log installed, setRegValue with true as its last argument logs changes to
        // existing settings. A first write is an insert and logs nothing.
        m_clients->InstallRegValueLog();
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("TEXT"), QStringLiteral("alt"), true));  // insert: no log
        QCOMPARE(SqlQuery::scalar(m_conn, QStringLiteral("SELECT COUNT(*) FROM REGISTRY_LOG")).toInt(), 0);

        // The row's text before the change, in the form without REC_ID that the first log row's
        // HASHSUM must hold in front of |$$.
        const QByteArray rowHashBefore =
            SqlQuery::scalar(m_conn,
                             QStringLiteral("SELECT CONCAT_WS('|','V1',MAINKEY,NAME,IFNULL(VAL_CHAR,'-'),IFNULL(VAL_DATE,'-'),"
                                            "IFNULL(VAL_INT,'-'),IFNULL(VAL_INT2,'-'),IFNULL(VAL_INT3,'-'),"
                                            "IFNULL(VAL_DOUBLE,'-'),IFNULL(VAL_BLOB,'-'),IFNULL(VAL_BIN,'-'),"
                                            "IFNULL(VAL_TYP,'-'),CACHABLE,READONLY) FROM REGISTRY WHERE MAINKEY=:K"),
                             {{QStringLiteral("K"), key}})
                .toString()
                .toLatin1();
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("TEXT"), QStringLiteral("neu"), true));
        // ZAHL is new, so writing 5 is an unlogged insert; changing it to 6 logs the old 5 with
        // VAL_TYP 3 and VAL_CHAR NULL. That gives two log rows in all.
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("ZAHL"), 5, true));
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("ZAHL"), 6, true));

        SqlQuery q(m_conn);
        q.setSql(QStringLiteral("SELECT NAME, VAL_CHAR, VAL_INT, VAL_TYP, INFO, GEAEND_NAME, HASHSUM, GEAEND, "
                                "CONCAT_WS('|','V1',REC_ID,MAINKEY,NAME,IFNULL(VAL_CHAR,'-'),IFNULL(VAL_DATE,'-'),"
                                "IFNULL(VAL_INT,'-'),IFNULL(VAL_INT2,'-'),IFNULL(VAL_INT3,'-'),IFNULL(VAL_DOUBLE,'-'),"
                                "IFNULL(VAL_BLOB,'-'),IFNULL(VAL_BIN,'-'),IFNULL(VAL_TYP,'-'),CACHABLE,READONLY,INFO,"
                                "GEAEND,GEAEND_NAME) AS HS FROM REGISTRY_LOG ORDER BY REC_ID"));
        q.open();
        QCOMPARE(q.rowCount(), 2);
        QCOMPARE(q.asString(QStringLiteral("NAME")), QStringLiteral("TEXT"));
        QCOMPARE(q.asString(QStringLiteral("VAL_CHAR")), QStringLiteral("alt"));
        QCOMPARE(q.asInt(QStringLiteral("VAL_TYP")), 1);
        QCOMPARE(q.asString(QStringLiteral("INFO")), QStringLiteral("Einstellung verändert"));
        // GEAEND_NAME is the ActiveUser set in initTestCase.
        QCOMPARE(q.asString(QStringLiteral("GEAEND_NAME")), QStringLiteral("demo"));
        QVERIFY(!q.isNull(QStringLiteral("GEAEND")));
        QCOMPARE(TJEXClients::DecryptHashString(q.asString(QStringLiteral("HASHSUM")).toLatin1()), rowHashBefore + "|$$");
        const QByteArray firstLogHash = q.asString(QStringLiteral("HS")).toLatin1();

        QVERIFY(q.next());
        QCOMPARE(q.asString(QStringLiteral("NAME")), QStringLiteral("ZAHL"));
        QCOMPARE(q.asInt(QStringLiteral("VAL_INT")), 5);
        QVERIFY(q.isNull(QStringLiteral("VAL_CHAR")));
        QCOMPARE(q.asInt(QStringLiteral("VAL_TYP")), 3);
        const QByteArray second = TJEXClients::DecryptHashString(q.asString(QStringLiteral("HASHSUM")).toLatin1());
        // NULL columns appear as - in the chain text, so the part before the 5 reads -|-.
        QVERIFY2(second.startsWith("V1|" + key.toLatin1() + "|ZAHL|-|-|5|"), second.constData());
        QVERIFY(second.endsWith("|" + TJEXClients::CryptHashString(firstLogHash)));
    }

    // A changed setting of any kind leaves one log row holding its old value
    // in the column of its kind.
    void everyKindOfSettingLogsItsOldValue_data()
    {
        // kind picks the setRegValue overload; column and valTyp say where the old value must be
        // logged. For example, a double logs 1.25 in VAL_DOUBLE with type 4.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("oldValue");
        QTest::addColumn<int>("valTyp");
        QTest::newRow("text") << "text" << "VAL_CHAR" << "alt" << 1;
        // The old value true is logged as 1 in VAL_INT.
        QTest::newRow("boolean") << "boolean" << "VAL_INT" << "1" << 3;
        QTest::newRow("integer") << "integer" << "VAL_INT" << "5" << 3;
        QTest::newRow("64-bit integer") << "int64" << "VAL_INT" << "7" << 3;
        QTest::newRow("decimal") << "double" << "VAL_DOUBLE" << "1.25" << 4;
        QTest::newRow("long text") << "long" << "VAL_BLOB" << "alter langer Text" << 5;
    }

    void everyKindOfSettingLogsItsOldValue()
    {
        QFETCH(QString, kind);
        QFETCH(QString, column);
        QFETCH(QString, oldValue);
        QFETCH(int, valTyp);
        const QString key = QStringLiteral("ZEITEN_STEMPEL\\LOG");
        const QString name = QStringLiteral("WERT");
        m_clients->InstallRegValueLog();
        // write(true) stores the old value, an insert that is not logged; write(false) changes it,
        // so exactly one log row remains. The long kind goes through setRegValueLong.
        const auto write = [&](bool first) {
            if (kind == QLatin1String("text"))
                return m_clients->setRegValue(key, name, first ? oldValue : QStringLiteral("neu"), true);
            if (kind == QLatin1String("boolean"))
                return m_clients->setRegValue(key, name, first, true);
            if (kind == QLatin1String("integer"))
                return m_clients->setRegValue(key, name, first ? 5 : 6, true);
            if (kind == QLatin1String("int64"))
                return m_clients->setRegValue(key, name, qint64(first ? 7 : 8), true);
            if (kind == QLatin1String("double"))
                return m_clients->setRegValue(key, name, first ? 1.25 : 2.5, true);
            return m_clients->setRegValueLong(key, name, first ? oldValue : QStringLiteral("neu"), true);
        };
        QVERIFY(write(true));
        QVERIFY(write(false));

        SqlQuery q(m_conn);
        // The column name from the data row is formatted into the SQL text.
        q.setSql(QStringLiteral("SELECT NAME, %1 AS OLD_VALUE, VAL_TYP, INFO FROM REGISTRY_LOG").arg(column));
        q.open();
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.asString(QStringLiteral("NAME")), name);
        QCOMPARE(q.asString(QStringLiteral("OLD_VALUE")), oldValue);
        QCOMPARE(q.asInt(QStringLiteral("VAL_TYP")), valTyp);
        QCOMPARE(q.asString(QStringLiteral("INFO")), QStringLiteral("Einstellung verändert"));
    }

    // Two programs appending to the same log at the same time still leave one
    // chain: every row refers to the row right before it.
    void concurrentLogWritesKeepOneChain()
    {
        setRange(3, QStringLiteral("3"), QStringLiteral("000000"), 1, 6);
        QString failure;
        QMutex failureLock;
        // Each of the two threads draws 25 numbers from source 3 with journal ids 0 to 24, which
        // gives 50 log rows in all.
        auto drawer = [&](const QString& connectionName) {
            return QThread::create([&, connectionName] {
                try {
                    m_db.connect(connectionName);
                    TJEXClients clients;
                    clients.SetConnection(connectionName);
                    clients.Settings.ActiveUser = connectionName;
                    for (int i = 0; i < 25; ++i)
                        clients.IncrementStringNumberRange(3, numbers, QString(), i);
                } catch (const EDatabaseError& e) {
                    QMutexLocker locker(&failureLock);
                    failure = e.message();
                }
                QSqlDatabase::database(connectionName, false).close();
            });
        };
        std::unique_ptr<QThread> a(drawer(QStringLiteral("logger_a")));
        std::unique_ptr<QThread> b(drawer(QStringLiteral("logger_b")));
        a->start();
        b->start();
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        QSqlDatabase::removeDatabase(QStringLiteral("logger_a"));
        QSqlDatabase::removeDatabase(QStringLiteral("logger_b"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        SqlQuery q(m_conn);
        q.setSql(QStringLiteral("SELECT HASHSUM, CONCAT_WS('|','V1',REC_ID,QUELLE,JOURNAL_ID,NUMMER,ANGELEGT,"
                                "ANGELEGT_NAME) AS HS FROM NUMMERN_LOG ORDER BY REC_ID"));
        q.open();
        QCOMPARE(q.rowCount(), 50);
        // Walks the rows in REC_ID order. Each decrypted HASHSUM must end with | and the encrypted
        // HS text of the row before, starting from $$; q.next() returns false after the last row,
        // which ends the loop.
        QByteArray previous = "$$";
        for (bool row = !q.eof(); row; row = q.next()) {
            const QByteArray text = TJEXClients::DecryptHashString(q.asString(QStringLiteral("HASHSUM")).toLatin1());
            QVERIFY2(text.endsWith("|" + previous), text.constData());
            previous = TJEXClients::CryptHashString(q.asString(QStringLiteral("HS")).toLatin1());
        }
    }

    // The old value is logged before the setting changes: when the log row
    // cannot be written the caller hears of it and the setting stays.
    void failedChangeLogRowStopsTheWrite()
    {
        const QString key = QStringLiteral("ZEITEN_STEMPEL\\LOG");
        m_clients->InstallRegValueLog();
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("TEXT"), QStringLiteral("alt"), true));
        // The trigger makes every REGISTRY_LOG insert fail. The logged change must then raise and
        // leave TEXT at alt.
        m_db.runSql(QStringLiteral("CREATE TRIGGER `%1`.fail_insert BEFORE INSERT ON `%1`.REGISTRY_LOG FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'log full';")
                        .arg(m_db.databaseName()));
        try {
            m_clients->setRegValue(key, QStringLiteral("TEXT"), QStringLiteral("neu"), true);
            QFAIL("the setting changed without its change-log row");
        } catch (const EDatabaseError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("log full")), qPrintable(e.message()));
        }
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("TEXT"), QString()), QStringLiteral("alt"));
        // Without the log flag the same write goes through.
        QVERIFY(m_clients->setRegValue(key, QStringLiteral("TEXT"), QStringLiteral("neu")));
        QCOMPARE(m_clients->GetRegValue(key, QStringLiteral("TEXT"), QString()), QStringLiteral("neu"));
    }

    // Texts for new, changed and deleted settings; ltLogin has none. The statement for each value
    // kind writes the old value into that kind's own column.
    void logTextsAndStatements()
    {
        QCOMPARE(TJEXClients::GetLogRegText(ltNew), QStringLiteral("Einstellung angelegt"));
        QCOMPARE(TJEXClients::GetLogRegText(ltEdit), QStringLiteral("Einstellung verändert"));
        QCOMPARE(TJEXClients::GetLogRegText(ltDelete), QStringLiteral("Einstellung gelöscht"));
        QCOMPARE(TJEXClients::GetLogRegText(ltLogin), QString());
        QCOMPARE(TJEXClients::GetLogRegSql(slDouble),
                 QStringLiteral("INSERT INTO REGISTRY_LOG (MAINKEY,NAME,VAL_DOUBLE,VAL_TYP,INFO,GEAEND,GEAEND_NAME,HASHSUM) "
                                "VALUES(:MAINKEY,:NAME,:VALUE,:VAL_TYP,:INFO,:GEAEND,:GEAEND_NAME,:HASHSUM)"));
        QVERIFY(TJEXClients::GetLogRegSql(slLongString).contains(QStringLiteral("(MAINKEY,NAME,VAL_BLOB,VAL_TYP")));
    }

    // The chain values are Blowfish CFB-8 under the SHA-1 of the chain key setting.
    void chainCipherFollowsTheKeySetting()
    {
        const QByteArray text("V1|3|-1|000001|2024-05-06 07:08:09|demo|$$");
        TGUX_blowfish bf;
        // The reference cipher, keyed with this text through SHA-1. CryptHashString matches it
        // while Security/LogChainKey holds the key in force when the test starts.
        bf.InitStr("7E1B0F93-4A6D-4C28-9E51-B0D3A8F26C47", TGUX_hashclass::of<TGUX_sha1>());
        QCOMPARE(TJEXClients::CryptHashString(text), bf.EncryptString(text));
        // Worked out once outside the program: Blowfish keyed with the 20 bytes of
        // SHA-1(key text), IV = E(zero block), CFB-8 over the text, Base64.
        QCOMPARE(TJEXClients::CryptHashString(text),
                 QByteArray("HDvfTFpWvV5QULDhhOva47k79e4KA8hFuyv94GR7blK4f1TvV8USy3f+"));
        // Decrypting an encrypted text gives back the original bytes.
        QCOMPARE(TJEXClients::DecryptHashString(TJEXClients::CryptHashString(text)), text);

        // A new key setting changes the cipher at once. The default is written back before the
        // check, so a failing check cannot leave later tests on the other key.
        ProgramSettings::setValue(QStringLiteral("Security/LogChainKey"), QStringLiteral("anderer Schlüssel"));
        const QByteArray other = TJEXClients::CryptHashString(text);
        ProgramSettings::setValue(QStringLiteral("Security/LogChainKey"), QString::fromLatin1(ProgramSettings::defaultLogChainKey));
        QVERIFY(other != bf.EncryptString(text));
    }

    void numberFormatOfASource()
    {
        // GetNumberFormat creates a missing range with picture 000000, next number 1 and the
        // source as its name, then reports VAL_CHAR.
        QCOMPARE(m_clients->GetNumberFormat(77), QStringLiteral("000000"));
        QCOMPARE(rangeRow(77).value("VAL_INT2").toInt(), 1);
        QCOMPARE(rangeRow(77).value("NAME").toString(), QStringLiteral("77"));
        // Changed straight in the table, and the next call returns ##0, so the format is read from
        // the row on each call.
        SqlQuery::execute(m_conn, QStringLiteral("UPDATE REGISTRY SET VAL_CHAR='##0' WHERE VAL_INT=77"));
        QCOMPARE(m_clients->GetNumberFormat(77), QStringLiteral("##0"));
        // The row has no maximum length: every draw starts the range again at 1.
        QCOMPARE(m_clients->IncrementNumberRange(77, numbers, -1), qint64(1));
        QCOMPARE(m_clients->IncrementNumberRange(77, numbers, -1), qint64(1));
        QCOMPARE(rangeRow(77).value("VAL_INT2").toInt(), 1);
    }
};

QTEST_MAIN(TestNumberRanges)
#include "tst_numberranges.moc"
