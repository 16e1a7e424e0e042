/*
 * Checks how the local registry store handles a file it cannot use: a damaged SQLite file, a table
 * with other columns, or a folder in the file's place. Each data row builds such a file, fixes the
 * clock and installs a notice hook, then opens the store. The store must still write and read,
 * report once with the reason and the set-aside path, and leave the old file unchanged beside a
 * new one. A last test shows that a sound store gives no notice and nothing is set aside.
 */
#include "platform/DbConnection.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "signin/TJEXLocalRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A local store that cannot be read is kept aside and replaced by a new one;
// the user is told once.
class TstBrokenLocalStore : public QObject {
    Q_OBJECT

private slots:
    void brokenStoreIsKeptAsideAndReplaced_data();
    void brokenStoreIsKeptAsideAndReplaced();
    void soundStoreIsLeftAlone();

private:
    // Collects every text passed to the broken-store hook; each test clears it before installing
    // the hook.
    QStringList m_notices;
};

namespace {
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A SQLite file whose REGISTRY table has columns of another program.
void writeOtherColumns(const QString& path)
{
    {
        // The inner block drops the database handle before the connection is removed by name, so
        // no copy of it is alive at removal.
        const QSqlDatabase db = DbConnection::openSqlite(QStringLiteral("othercolumns"), path);
        SqlQuery::execute(db, QStringLiteral("CREATE TABLE REGISTRY (KEYNAME TEXT, VALUE TEXT)"));
        SqlQuery::execute(db, QStringLiteral("INSERT INTO REGISTRY VALUES ('only', 'copy')"));
    }
    DbConnection::remove(QStringLiteral("othercolumns"));
}

// A sound store holding a value, then damaged in place: one header byte
// changed, or (offset -1) the table's page overwritten while the header and
// the table definition on page 1 stay intact.
void writeDamagedStore(const QString& path, qint64 offset, char byte)
{
    { TJEXLocalRegistry(path).Write(QStringLiteral("Login"), QStringLiteral("Name"), QStringLiteral("alt")); }
    // The store on the line above is destroyed by now, so its file is complete on disk when it is
    // reopened raw.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const QByteArray header = f.read(18);
    // SQLite keeps the page size as a big-endian 16-bit value in header bytes 16 and 17, so bytes
    // 0x10 and 0x00 give 4096.
    const qint64 pageSize = (quint8(header.at(16)) << 8) | quint8(header.at(17));  // big-endian
    // Offset -1 overwrites one whole page starting at pageSize, which is page 2, so the file needs
    // at least two pages.
    QVERIFY(f.size() >= 2 * pageSize);
    // Header bytes 18 and 19 are SQLite's write and read format versions. An unknown write version
    // makes the file read-only and an unknown read version makes it unreadable, which matches the
    // reasons expected in the data.
    QVERIFY(f.seek(offset < 0 ? pageSize : offset));
    f.write(offset < 0 ? QByteArray(pageSize, byte) : QByteArray(1, byte));
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

void TstBrokenLocalStore::brokenStoreIsKeptAsideAndReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("garbage") << "garbage" << "file is not a database";
    QTest::newRow("other columns") << "columns" << "keine Spalte REGKEY";
    QTest::newRow("a folder") << "folder" << "Ordner";
    QTest::newRow("damaged table page") << "page" << "malformed";
    QTest::newRow("write version damaged") << "writeversion" << "readonly";
    QTest::newRow("read version damaged") << "readversion" << "file is not a database";
}

void TstBrokenLocalStore::brokenStoreIsKeptAsideAndReplaced()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Orbeka/registry.jex"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QByteArray garbage = QByteArray("kein SQLite, nur Text\n").repeated(200);
    if (kind == QLatin1String("garbage"))
        writeFile(file, garbage);
    else if (kind == QLatin1String("columns"))
        writeOtherColumns(file);
    else if (kind == QLatin1String("page"))
        writeDamagedStore(file, -1, char(0x77));
    else if (kind == QLatin1String("writeversion"))
        writeDamagedStore(file, 18, char(0x7f));
    else if (kind == QLatin1String("readversion"))
        writeDamagedStore(file, 19, char(0x7f));
    else
        QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
    // Taken before the store opens the file, so the set-aside copy can later be compared byte for
    // byte. A folder gives an empty array and is checked by its contents instead.
    const QByteArray damaged = QFileInfo(file).isFile() ? contents(file) : QByteArray();

    TJEXClock::setNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    m_notices.clear();
    TJEXLocalRegistry::setBrokenStoreNotice([this](const QString& text) { m_notices << text; });
    // The suffix is the fixed clock's year, month and day, then hour, minute and second, so the
    // expected name is known in advance.
    const QString aside = file + QStringLiteral(".defekt-20260304-050607");
    {
        // Opening detects the broken file, moves it aside and starts a new store, so the write and
        // read below must succeed right away.
        TJEXLocalRegistry store(file);
        QVERIFY(store.Write(QStringLiteral("Login"), QStringLiteral("Name"), QStringLiteral("demo")));
        QCOMPARE(store.Read(QStringLiteral("Login"), QStringLiteral("Name"), QString()), QStringLiteral("demo"));
    }
    QCOMPARE(m_notices.size(), 1);
    QVERIFY2(m_notices.first().contains(reason), qPrintable(m_notices.first()));
    QVERIFY(m_notices.first().contains(QDir::toNativeSeparators(aside)));

    // The old file is kept as it was.
    QVERIFY(QFileInfo::exists(aside));
    if (kind == QLatin1String("garbage"))
        QCOMPARE(contents(aside), garbage);
    if (!damaged.isEmpty()) {
        QCOMPARE(contents(aside), damaged);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QFileInfo(aside + QStringLiteral("/inside")).isDir());
    }

    // The new store is sound: opening it again tells nothing and keeps the value.
    TJEXLocalRegistry again(file);
    QCOMPARE(again.Read(QStringLiteral("Login"), QStringLiteral("Name"), QString()), QStringLiteral("demo"));
    QCOMPARE(m_notices.size(), 1);
    // Exactly two entries: the new store and what was set aside.
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    TJEXClock::reset();
}

void TstBrokenLocalStore::soundStoreIsLeftAlone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("registry.jex"));
    m_notices.clear();
    TJEXLocalRegistry::setBrokenStoreNotice([this](const QString& text) { m_notices << text; });
    { TJEXLocalRegistry(file).Write(QStringLiteral("K"), QStringLiteral("N"), 7); }
    TJEXLocalRegistry store(file);
    QCOMPARE(store.Read(QStringLiteral("K"), QStringLiteral("N"), 0), 7);
    QVERIFY(m_notices.isEmpty());
    // A single file shows that nothing was set aside for a sound store.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

QTEST_MAIN(TstBrokenLocalStore)
#include "tst_brokenlocalstore.moc"
