// Reads 100,000 rows into a data set and walks every cell through the table
// model, as a grid would. Run it under a running test server, e.g.
//   cd build && ctest -R mariadb_start && TEMPALO_TEST_DB_DIR=$PWD/testdb bench/bench_dataset; ctest -R mariadb_stop
#include "TestDatabase.h"

#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXDataSetModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (!TestDatabase::serverAvailable()) {
        out << "No test server: set TEMPALO_TEST_DB_DIR to a folder started with scripts/testdb.sh start\n";
        return 1;
    }
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    TestDatabase test = TestDatabase::create(QStringLiteral("bench_dataset"), TestDatabase::SchemaOnly);
    QSqlDatabase db = test.connect(QStringLiteral("bench"));
    SqlQuery::execute(db, QStringLiteral(
        "CREATE TABLE BENCH_ROWS (ID INT AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(100), MENGE INT, PREIS DOUBLE, "
        "AKTIV TINYINT(1), BEGINN DATETIME, NOTIZ TEXT)"));
    SqlQuery::execute(db, QStringLiteral(
        "INSERT INTO BENCH_ROWS (NAME, MENGE, PREIS, AKTIV, BEGINN, NOTIZ) "
        "SELECT CONCAT('Projekt ', seq), seq MOD 1000, seq / 7, seq MOD 2, NOW() - INTERVAL seq MINUTE, REPEAT('x', 40) "
        "FROM seq_1_to_%1").arg(rows));

    TJEXDataSet ds(db);
    ds.setSql(QStringLiteral("SELECT B.*, MD5(CONCAT_WS('|', B.ID, B.NAME, B.MENGE)) AS STEMPEL FROM BENCH_ROWS B"));
    ds.addCalculatedField(QStringLiteral("DOPPELT"), TJEXFieldKind::Integer);
    ds.onCalcFields = [](TJEXDataSet& d) { d.setValue(QStringLiteral("DOPPELT"), d.field(QStringLiteral("MENGE")).asInteger() * 2); };
    ds.fieldDef(QStringLiteral("BEGINN")).displayFormat = QStringLiteral("dd.MM.yyyy hh:mm");
    TJEXDataSetModel model(&ds);

    QElapsedTimer timer;
    timer.start();
    ds.open();
    const qint64 openMs = timer.restart();
    qint64 chars = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            chars += model.data(model.index(r, c)).toString().size();
    const qint64 cellsMs = timer.restart();
    ds.setIndexFieldNames(QStringLiteral("NAME DESC"));
    const qint64 sortMs = timer.restart();
    ds.refresh();
    const qint64 refreshMs = timer.elapsed();
    out << rows << " rows, " << ds.fieldCount() << " fields: open " << openMs << " ms, all display texts "
        << cellsMs << " ms (" << chars << " chars), client sort " << sortMs << " ms, refresh " << refreshMs << " ms\n";
    return 0;
}
