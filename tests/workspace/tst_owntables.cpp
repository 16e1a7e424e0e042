/*
 * Tests the SQL texts and column lists that TJEXOwnTables builds for the project, task, time-stamp
 * and rights tables, running them against a fixture database made once in initTestCase and shared
 * by every test function through m_conn. Most checks rebuild a row hash by hand: the values of the
 * listed columns joined with '|' in list order, MD5-hashed and hex-encoded, then compared with the
 * STEMPEL value the server computes through hashOf. insertProject feeds several tests with rows
 * made through the production insert statement. Each test inserts its own rows and reads back the
 * newest key with MAX(), so rows left by earlier tests do not disturb later ones.
 */
#include "TestDatabase.h"

#include "platform/SqlQuery.h"
#include "workspace/TJEXOwnTables.h"
#include "workspace/TJEXTimeCodes.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QtTest>

using Table = TJEXOwnTables::Table;

// The own tables' SQL run against the fixture database: the row hash is the
// server's MD5 of the listed columns, the fixed statements fit the tables.
class TstOwnTables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hashColumnsExistInTheirTables_data();
    void hashColumnsExistInTheirTables();
    void stempelIsMd5OfTheJoinedColumns();
    void projectAndTaskStempelFollowTheirLists();
    void stempelChangesWithEveryHashedColumn_data();
    void stempelChangesWithEveryHashedColumn();
    void stempelIgnoresCounterInfoAndTwins_data();
    void stempelIgnoresCounterInfoAndTwins();
    void nullAndNeverSetGiveTheSameHash();
    void projectInsertWritesItsColumns();
    void timeInsertTakesServerDefaults();
    void rightsRowCarriesFixedWords();
    void durationExpressions();

private:
    int insertProject(const QString& name);
    QString hashOf(Table table, int id);

    TestDatabase m_db;
    QSqlDatabase m_conn;
};

void TstOwnTables::initTestCase()
{
    // The connection is registered under the name "owntables", which cleanupTestCase must use
    // again to remove it.
    m_db = TestDatabase::create(QStringLiteral("owntables"));
    m_conn = m_db.connect(QStringLiteral("owntables"));
    QVERIFY(m_conn.isOpen());
}

void TstOwnTables::cleanupTestCase()
{
    // The member copy is dropped before removeDatabase, because Qt warns that the connection is
    // still in use while any QSqlDatabase copy of it is alive.
    m_conn = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("owntables"));
}

int TstOwnTables::insertProject(const QString& name)
{
    SqlQuery q(m_conn);
    q.setSql(TJEXOwnTables::ProjectInsertSql());
    // Every write column is first bound to NULL so each placeholder in ProjectInsertSql has a
    // value; the binds below then override the ones this fixture cares about.
    for (const QString& column : TJEXOwnTables::ProjectWriteColumns())
        q.bind(column, QVariant());
    // A NULL key lets the server assign the new ZP_ID, which lastInsertId hands back as the row's
    // id.
    q.bind("ZP_ID", QVariant());
    q.bind("MA_ID", 1);
    q.bind("ADDR_ID", -1);
    q.bind("VORGANG_ID", -1);
    q.bind("QUELLE", 0);
    q.bind("ABRECHNEN", 0);
    q.bind("STATUS", 0);
    q.bind("PRIORITAET", 1);
    q.bind("DEL_FLAG", 0);
    q.bind("PRIVAT", 0);
    q.bind("NAME", name);
    q.bind("BESCHREIBUNG", QStringLiteral("{\\rtf1 Text}"));
    q.bind("BESCHREIBUNG_PLAINTEXT", QStringLiteral("Text"));
    q.bind("ERSTELLT", QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
    q.bind("ERSTELLT_VON", QStringLiteral("Dora Demo"));
    q.exec();
    return int(q.lastInsertId());
}

QString TstOwnTables::hashOf(Table table, int id)
{
    SqlQuery q(m_conn);
    // The statement selects one row by its key field as a named parameter and returns the
    // server-side hash as the STEMPEL column.
    q.setSql(TJEXOwnTables::RowStempelSql(table));
    q.bind(TJEXOwnTables::KeyField(table), id);
    q.open();
    return q.asString("STEMPEL");
}

void TstOwnTables::hashColumnsExistInTheirTables_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("count");
    // The counts pin the list lengths; the times count of 16 matches the fields traced in
    // stempelIsMd5OfTheJoinedColumns plus the skipped NULL column.
    QTest::newRow("projects") << int(Table::Projects) << 37;
    QTest::newRow("todos") << int(Table::Todos) << 18;
    QTest::newRow("times") << int(Table::Times) << 16;
}

void TstOwnTables::hashColumnsExistInTheirTables()
{
    QFETCH(int, table);
    QFETCH(int, count);
    const auto t = Table(table);
    QCOMPARE(TJEXOwnTables::HashColumns(t).size(), count);
    // The live table record is the reference, so a listed column missing from the schema fails
    // with its name as the message.
    const QSqlRecord record = m_conn.record(TJEXOwnTables::TableName(t));
    for (const QString& column : TJEXOwnTables::HashColumns(t))
        QVERIFY2(record.indexOf(column) >= 0, qPrintable(column));
}

void TstOwnTables::stempelIsMd5OfTheJoinedColumns()
{
    SqlQuery::execute(m_conn, "INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, KOMMENTAR, "
                              "ERSTELLT, ERSTELLT_VON) VALUES (7, -1, 1, 'P', '2024-03-01 08:00:00', "
                              "'2024-03-01 09:15:00', ' Notiz ', '2024-03-01 08:00:00', 'Dora Demo')");
    const int id = SqlQuery::scalar(m_conn, "SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL").toInt();
    // NULL ABGERECHNET_AM is skipped; the whole joined text is trimmed once.
    const QString joined = QStringLiteral("%1|7|-1|1|-1|P|2024-03-01 08:00:00|2024-03-01 09:15:00| Notiz |0|0|0|0|"
                                          "2024-03-01 08:00:00|Dora Demo")
                               .arg(id);
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Md5).toHex());
    QCOMPARE(hashOf(Table::Times, id), expected);
    // An MD5 digest in hex is always 32 characters.
    QCOMPARE(hashOf(Table::Times, id).size(), 32);
}

// The project and task lists, written out here in their fixed order: NULL
// columns are skipped, the plain-text twins, INFO_1 and ZAEHLER are not hashed.
void TstOwnTables::projectAndTaskStempelFollowTheirLists()
{
    SqlQuery::execute(
        m_conn,
        "INSERT INTO ZEITEN_PROJEKT (MA_ID, ADDR_ID, AUFTRAG_ID, PROJEKTTYP, VORGANG_ID, QUELLE, ABRECHNEN, FORTSCHRITT, "
        "STATUS, GESCHAETZT_ZEIT, PRIORITAET, NAME, PROJEKTNUMMER, BESCHREIBUNG, BESCHREIBUNG_PLAINTEXT, KUN_NUM, "
        "KUN_ANREDE, KUN_NAME1, KUN_STRASSE, KUN_LAND, KUN_PLZ, KUN_ORT, PLAN_START, ERSTELLT, ERSTELLT_VON, INFO_1, "
        "ZAEHLER) VALUES (1, 3, 5, 1, 6, 18, 1, 40, 2, 120, 7, 'Umzug', '000042', 'Text', 'nicht', 'K1', 'Firma', "
        "'Muster', 'Weg 1', 'DE', '10115', 'Berlin', '2024-03-01 00:00:00', '2024-02-01 09:00:00', 'Dora Demo', "
        "'nicht', 3)");
    const int project = SqlQuery::scalar(m_conn, "SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    // The two 0 fields after the priority 7 come from columns the insert leaves to their defaults;
    // 'nicht' from the plain-text twin and INFO_1 does not appear, and neither does the ZAEHLER
    // value 3.
    const QString projectText = QStringLiteral("%1|1|3|5|1|6|18|1|40|2|120|7|0|0|Umzug|000042|Text|K1|Firma|Muster|"
                                               "Weg 1|DE|10115|Berlin|2024-03-01 00:00:00|2024-02-01 09:00:00|"
                                               "Dora Demo|0")
                                    .arg(project);
    QCOMPARE(hashOf(Table::Projects, project),
             QString::fromLatin1(QCryptographicHash::hash(projectText.toUtf8(), QCryptographicHash::Md5).toHex()));

    SqlQuery::execute(
        m_conn,
        "INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, POS_ID, VORGANG_ID, GESCHAETZT_ZEIT, FORTSCHRITT, PRIORITAET, STATUS, "
        "FAELLIG, START, BETREFF, BESCHREIBUNG, BESCHREIBUNG_PLAINTEXT, ERLEDIGT, ERSTELLT, ERSTELLT_VON) VALUES "
        "(:P, 1, 3, 4, 90, 50, 2, 20, '2024-03-05 00:00:00', '2024-03-01 08:00:00', 'Server', 'Beschreibung', "
        "'nicht', 1, '2024-03-01 07:00:00', 'Dora Demo')",
        {{"P", project}});
    const int task = SqlQuery::scalar(m_conn, "SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN").toInt();
    const QString taskText = QStringLiteral("%1|%2|1|3|4|90|50|2|20|2024-03-05 00:00:00|2024-03-01 08:00:00|Server|"
                                            "Beschreibung|1|0|2024-03-01 07:00:00|Dora Demo")
                                 .arg(task)
                                 .arg(project);
    QCOMPARE(hashOf(Table::Todos, task),
             QString::fromLatin1(QCryptographicHash::hash(taskText.toUtf8(), QCryptographicHash::Md5).toHex()));
}

void TstOwnTables::stempelChangesWithEveryHashedColumn_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("column");
    // Key columns are skipped: the UPDATE and the hash lookup both find the row by its key, so
    // changing it would lose the row.
    for (const QString& c : TJEXOwnTables::HashColumns(Table::Projects))
        if (c != "ZP_ID")
            QTest::addRow("project %s", qPrintable(c)) << int(Table::Projects) << c;
    for (const QString& c : TJEXOwnTables::HashColumns(Table::Todos))
        if (c != "ZA_ID")
            QTest::addRow("todo %s", qPrintable(c)) << int(Table::Todos) << c;
    for (const QString& c : TJEXOwnTables::HashColumns(Table::Times))
        if (c != "ZS_ID")
            QTest::addRow("time %s", qPrintable(c)) << int(Table::Times) << c;
}

// A change of any hashed column gives a new hash. Text columns get a text,
// dates move by a day, numbers become 1 (or 2 when already 1).
void TstOwnTables::stempelChangesWithEveryHashedColumn()
{
    QFETCH(int, table);
    QFETCH(QString, column);
    const auto t = Table(table);
    const QString name = TJEXOwnTables::TableName(t);
    const QString key = TJEXOwnTables::KeyField(t);
    int id = 0;
    // Each table gets a fresh minimal row, so most hashed columns start as NULL or their server
    // default.
    if (t == Table::Projects) {
        id = insertProject(QStringLiteral("Hash"));
    } else if (t == Table::Todos) {
        SqlQuery::execute(m_conn, "INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, BETREFF, ERSTELLT) "
                                  "VALUES (1, 1, 'Betreff', '2024-03-01 08:00:00')");
        id = SqlQuery::scalar(m_conn, "SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN").toInt();
    } else {
        SqlQuery::execute(m_conn, "INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, BEGINN, ERSTELLT) "
                                  "VALUES (1, 1, '2024-03-01 08:00:00', '2024-03-01 08:00:00')");
        id = SqlQuery::scalar(m_conn, "SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL").toInt();
    }
    const QString before = hashOf(t, id);

    const QSqlField field = m_conn.record(name).field(column);
    QString assignment;
    const QString where = QStringLiteral(" WHERE %1=%2").arg(key).arg(id);
    // The SQL type reported by the driver picks the change; COALESCE gives NULL dates and texts a
    // starting value, so a NULL column always ends up non-NULL and the hash changes.
    if (field.metaType().id() == QMetaType::QDateTime || field.metaType().id() == QMetaType::QDate)
        assignment = QStringLiteral("%1=COALESCE(%1, '2024-01-01') + INTERVAL 1 DAY").arg(column);
    else if (field.metaType().id() == QMetaType::QString)
        assignment = QStringLiteral("%1=CONCAT(COALESCE(%1, ''), 'x')").arg(column);
    else
        assignment = QStringLiteral("%1=IF(%1=1, 2, 1)").arg(column);
    // TYP is set to the fixed letter 'A' instead of going through the generic text rule.
    if (column == "TYP")
        assignment = QStringLiteral("TYP='A'");
    SqlQuery::execute(m_conn, QStringLiteral("UPDATE %1 SET %2").arg(name, assignment) + where);

    QVERIFY2(hashOf(t, id) != before, qPrintable(column));
}

void TstOwnTables::stempelIgnoresCounterInfoAndTwins_data()
{
    QTest::addColumn<QString>("assignment");
    // Each row changes one column that must not feed the hash: the counter, either info field, or
    // the plain-text copy of the description.
    QTest::newRow("counter") << "ZAEHLER=ZAEHLER+1";
    QTest::newRow("info 1") << "INFO_1='Zusatz'";
    QTest::newRow("info 2") << "INFO_2='Zusatz'";
    QTest::newRow("plain twin") << "BESCHREIBUNG_PLAINTEXT='anders'";
}

void TstOwnTables::stempelIgnoresCounterInfoAndTwins()
{
    QFETCH(QString, assignment);
    const int id = insertProject(QStringLiteral("Ungehasht"));
    const QString before = hashOf(Table::Projects, id);
    SqlQuery::execute(m_conn, QStringLiteral("UPDATE ZEITEN_PROJEKT SET %1 WHERE ZP_ID=%2").arg(assignment).arg(id));
    QCOMPARE(hashOf(Table::Projects, id), before);
}

void TstOwnTables::nullAndNeverSetGiveTheSameHash()
{
    const int id = insertProject(QStringLiteral("Ende"));
    const QString before = hashOf(Table::Projects, id);
    // NOW() turns IST_ENDE from NULL into a value, so the column joins the hashed text and the
    // hash differs.
    SqlQuery::execute(m_conn, QStringLiteral("UPDATE ZEITEN_PROJEKT SET IST_ENDE=NOW() WHERE ZP_ID=%1").arg(id));
    QVERIFY(hashOf(Table::Projects, id) != before);
    SqlQuery::execute(m_conn, QStringLiteral("UPDATE ZEITEN_PROJEKT SET IST_ENDE=NULL WHERE ZP_ID=%1").arg(id));
    // Because NULL columns are skipped rather than written as empty fields, setting the column
    // back to NULL restores the first hash exactly.
    QCOMPARE(hashOf(Table::Projects, id), before);
}

void TstOwnTables::projectInsertWritesItsColumns()
{
    // The write list holds 38 columns, one more than the 37 hashed project columns, and leaves out
    // Z_ID.
    QCOMPARE(TJEXOwnTables::ProjectWriteColumns().size(), 38);
    QVERIFY(!TJEXOwnTables::ProjectWriteColumns().contains("Z_ID"));
    const int id = insertProject(QStringLiteral("Neu"));
    QVERIFY(id > 0);

    SqlQuery r(m_conn);
    r.setSql("SELECT * FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID");
    r.bind("ID", id);
    r.open();
    QCOMPARE(r.asString("NAME"), QStringLiteral("Neu"));
    QCOMPARE(r.asInt("MA_ID"), 1);
    QCOMPARE(r.asString("BESCHREIBUNG_PLAINTEXT"), QStringLiteral("Text"));
    QCOMPARE(r.asString("ERSTELLT_VON"), QStringLiteral("Dora Demo"));
    QCOMPARE(r.asInt("ZAEHLER"), 0);

    // After the production delete statement, scalar returns an invalid QVariant because the lookup
    // finds no row.
    SqlQuery::execute(m_conn, TJEXOwnTables::ProjectDeleteSql(), {{"ZP_ID", id}});
    QVERIFY(!SqlQuery::scalar(m_conn, "SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID", {{"ID", id}}).isValid());
}

void TstOwnTables::timeInsertTakesServerDefaults()
{
    SqlQuery q(m_conn);
    q.setSql(TJEXOwnTables::TimeInsertSql());
    q.bind("ZS_ID", QVariant());
    q.bind("ZP_ID", 3);
    q.bind("ZA_ID", -1);
    q.bind("MA_ID", 1);
    q.bind("POS_ID", -1);
    // The kind code -1 must map to 'P', the letter read back from TYP below.
    q.bind("TYP", TJEXTimeCodes::StampKind(-1));
    q.bind("BEGINN", QDateTime(QDate(2024, 3, 4), QTime(9, 0)));
    q.bind("ENDE", QVariant());
    q.bind("KOMMENTAR", QVariant());
    q.bind("ABGERECHNET", 0);
    q.bind("ABGERECHNET_AM", QVariant());
    q.bind("DEL_FLAG", 0);
    q.bind("ERSTELLT", QDateTime(QDate(2024, 3, 4), QTime(9, 0)));
    q.bind("ERSTELLT_VON", QStringLiteral("Dora Demo"));
    q.exec();
    const qint64 id = q.lastInsertId();
    QVERIFY(id > 0);

    SqlQuery r(m_conn);
    // ABRECHNEN, ABRECHNUNG_TYP and KOMMENTAR_PLAINTEXT are not bound by the insert, so their
    // values come from the server defaults.
    r.setSql("SELECT ABRECHNEN, ABRECHNUNG_TYP, KOMMENTAR_PLAINTEXT, TYP FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID");
    r.bind("ID", id);
    r.open();
    QCOMPARE(r.asInt("ABRECHNUNG_TYP"), 0);
    QCOMPARE(r.asInt("ABRECHNEN"), 0);
    QVERIFY(r.isNull("KOMMENTAR_PLAINTEXT"));
    QCOMPARE(r.asString("TYP"), QStringLiteral("P"));
}

void TstOwnTables::rightsRowCarriesFixedWords()
{
    // The read-back below shows the same words in decimal: 0xE0C3 is 57539 and 0x600E is 24590,
    // the latter used for both the task and the time-stamp rights.
    QCOMPARE(TJEXOwnTables::RightsProject, 0xE0C3);
    QCOMPARE(TJEXOwnTables::RightsTodos, 0x600E);
    SqlQuery::execute(m_conn, TJEXOwnTables::RightsInsertSql(), {{"ZP_ID", 41}, {"MA_ID", 2}});
    SqlQuery r(m_conn);
    r.setSql("SELECT * FROM ZEITEN_MITARBEITER WHERE ZP_ID=41");
    r.open();
    QCOMPARE(r.asInt("MA_ID"), 2);
    QCOMPARE(r.asInt("RECHTE_PROJEKT"), 57539);
    QCOMPARE(r.asInt("RECHTE_AUFGABEN"), 24590);
    QCOMPARE(r.asInt("RECHTE_ZEITSTEMPEL"), 24590);
    // execute returns the affected row count, so 1 proves the delete matched exactly the one
    // rights row for ZP_ID 41.
    QCOMPARE(SqlQuery::execute(m_conn, TJEXOwnTables::RightsDeleteSql(), {{"ZP_ID", 41}}), 1);
}

void TstOwnTables::durationExpressions()
{
    // ZP_ID 900 keeps these two rows apart from every other test's rows; the first spans 1 h 30
    // min 59 s, the second 45 min.
    SqlQuery::execute(m_conn, "INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, BEGINN, ENDE, ERSTELLT) VALUES "
                              "(900, 1, '2024-03-01 08:00:00', '2024-03-01 09:30:59', NOW()), "
                              "(900, 1, '2024-03-01 10:00:00', '2024-03-01 10:45:00', NOW())");
    const QVariant minutes = SqlQuery::scalar(
        m_conn, "SELECT " + TJEXOwnTables::StampMinutesExpression() + " FROM ZEITEN_STEMPEL S "
                "WHERE S.ZP_ID=900 ORDER BY S.BEGINN LIMIT 1");
    // ORDER BY BEGINN with LIMIT 1 picks the 08:00 row, and the single-row expression yields whole
    // minutes, so 90 minutes 59 seconds reads as 90.
    QCOMPARE(minutes.toInt(), 90);
    const QVariant sum = SqlQuery::scalar(m_conn, "SELECT " + TJEXOwnTables::StampSumMinutesExpression()
                                                      + " FROM ZEITEN_STEMPEL WHERE ZP_ID=900 AND ENDE IS NOT NULL "
                                                        "AND DEL_FLAG=0");
    // The sum keeps the seconds as a fraction: 90 + 59/60 + 45 = 135.9833, compared at two
    // decimals as 13598 on both sides; both rows must pass the DEL_FLAG=0 filter for this to
    // match.
    QCOMPARE(qRound(sum.toDouble() * 100), qRound((90 + 59.0 / 60 + 45) * 100));
}

QTEST_MAIN(TstOwnTables)
#include "tst_owntables.moc"
