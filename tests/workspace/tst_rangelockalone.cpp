#include "TestDatabase.h"

#include "platform/SqlQuery.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QtTest>

#include <array>
#include <memory>

// Where REGISTRY sits in a table without transactions (Aria), a locking
// read holds no row and a rollback gives nothing back: the number range's
// own server lock is all that keeps two saves of new projects apart. Two
// workstations start saving at the same moment, both held up at the table
// until they wait together, and go on saving new projects one after the
// other: each project gets a number of its own, all in a row.
class TstRangeLockAlone : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_conn.close(); }
    void twoSavesAtOnceGetConsecutiveNumbers();

private:
    // Each workstation saves this many new projects, each right after the one before.
    static constexpr int SavesEach = 10;

    QVariant scalar(const QString& sql) { return SqlQuery::scalar(m_conn, sql); }
    // Sessions of this database held up by the table lock or a server lock.
    int waiting()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE() "
                                     "AND STATE IN ('User lock', 'Waiting for table metadata lock', "
                                     "'Waiting for table level lock')"))
            .toInt();
    }

    TestDatabase m_db;
    QSqlDatabase m_conn;
};

void TstRangeLockAlone::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("rangelockalone"), TestDatabase::Seeded);
    m_conn = m_db.connect(QStringLiteral("rangelockalone"));
    SqlQuery::execute(m_conn, QStringLiteral("ALTER TABLE REGISTRY ENGINE=Aria TRANSACTIONAL=0"));
    QCOMPARE(scalar(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                   "AND TABLE_NAME = 'REGISTRY'"))
                 .toString(),
             QStringLiteral("Aria"));
    SqlQuery::execute(m_conn, QStringLiteral("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_INT, VAL_INT2, "
                                             "VAL_INT3, VAL_TYP) VALUES ('MAIN\\\\NUMBERS', 'ZEIT-PROJEKT', "
                                             "'000000', 130, 41, 6, 3)"));
}

void TstRangeLockAlone::twoSavesAtOnceGetConsecutiveNumbers()
{
    std::array<std::unique_ptr<QProcess>, 2> savers;
    const QStringList names{QStringLiteral("Erster Platz"), QStringLiteral("Zweiter Platz")};
    for (size_t i = 0; i < savers.size(); ++i) {
        savers[i] = std::make_unique<QProcess>();
        savers[i]->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        savers[i]->start(QStringLiteral(NEW_PROJECT_SAVER), {QStringLiteral("rangelockalone"), names[int(i)],
                                                             QStringLiteral("wait"), QString::number(SavesEach)});
        QVERIFY2(savers[i]->waitForStarted(10000), qPrintable(savers[i]->errorString()));
    }
    for (auto& saver : savers) {
        QByteArray ready;
        while (!ready.contains('\n') && saver->waitForReadyRead(60000))
            ready += saver->readAllStandardOutput();
        QVERIFY2(ready.startsWith("READY"), ready.constData());
    }

    // Both signed in with their rows filled in: the table is held while both
    // start their save, so they reach it together.
    SqlQuery::execute(m_conn, QStringLiteral("LOCK TABLES REGISTRY WRITE"));
    for (auto& saver : savers)
        saver->write("GO\n");
    const QDeadlineTimer deadline(30000);
    while (waiting() < 2 && !deadline.hasExpired())
        QTest::qWait(20);
    const int bothWaited = waiting();
    SqlQuery::execute(m_conn, QStringLiteral("UNLOCK TABLES"));
    QCOMPARE(bothWaited, 2);

    QStringList numbers;
    for (auto& saver : savers) {
        QVERIFY(saver->waitForFinished(60000));
        const QList<QByteArray> lines = saver->readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lines.size(), SavesEach);
        for (const QByteArray& line : lines) {
            QVERIFY2(line.startsWith("SAVED "), line.constData());
            numbers << QString::fromLatin1(line.mid(6));
        }
    }
    // Distinct and one after the other, from where the range stood.
    numbers.sort();
    QStringList expected;
    for (int n = 41; n < 41 + 2 * SavesEach; ++n)
        expected << QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
    QCOMPARE(numbers, expected);
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(PROJEKTNUMMER ORDER BY PROJEKTNUMMER) FROM ZEITEN_PROJEKT "
                                   "WHERE NAME IN ('Erster Platz', 'Zweiter Platz')"))
                 .toString(),
             expected.join(QLatin1Char(',')));
    QCOMPARE(scalar(QStringLiteral("SELECT VAL_INT2 FROM REGISTRY WHERE MAINKEY='MAIN\\\\NUMBERS' AND VAL_INT=130"))
                 .toInt(),
             41 + 2 * SavesEach);
}

QTEST_MAIN(TstRangeLockAlone)
#include "tst_rangelockalone.moc"
