#include "signin/TJEXLocalRegistry.h"

#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "signin/ClientsLog.h"
#include "platform/JexFunctions.h"
#include "platform/TJEXClock.h"
#include "signin/TJEXClients.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS REGISTRY ( [REGKEY] VARCHAR(250)  NULL, [NAME] VARCHAR(250)  NULL, [STR_VALUE] "
    "VARCHAR(250)  NULL, [INT_VALUE] INTEGER  NULL, [FLOAT_VALUE] FLOAT  NULL, [BOOL_VALUE] BOOLEAN  NULL)");
const QString kStandingSql = QStringLiteral("SELECT * FROM REGISTRY WHERE REGKEY = :KEY AND NAME = :NAME");
const QString kDeleteSql = QStringLiteral("DELETE FROM REGISTRY WHERE REGKEY = :KEY AND NAME = :NAME");

const QStringList kColumns{QStringLiteral("REGKEY"),    QStringLiteral("NAME"),        QStringLiteral("STR_VALUE"),
                           QStringLiteral("INT_VALUE"), QStringLiteral("FLOAT_VALUE"), QStringLiteral("BOOL_VALUE")};

TJEXLocalRegistry::BrokenStoreNotice brokenStoreNotice;
bool brokenStoreReported = false;

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tempalo_localregistry_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Creates the empty file with owner-only rights before SQLite opens it, so
// the remembered sign-in is never readable by other accounts.
void createPrivateFile(const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (QFileInfo::exists(file))
        return;
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.close();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Another program writing the file at this moment, or a write the file's own
// schema refuses on purpose: the store is sound. Every other error is damage.
bool meansBrokenStore(const EDatabaseError& error)
{
    const int primary = error.nativeCode() & 0xff;
    return primary != 5 && primary != 6 && primary != 19;  // SQLITE_BUSY, SQLITE_LOCKED, SQLITE_CONSTRAINT
}

// A damaged page shows at once instead of in the middle of some later read.
void checkPages(const QSqlDatabase& db)
{
    SqlQuery check(db);
    check.exec(QStringLiteral("PRAGMA quick_check"));
    // The check's own lines name pages and cells; the user gets SQLite's word for it.
    if (check.eof() || check.value(0).toString() != QLatin1String("ok"))
        throw EDatabaseError(QStringLiteral("database disk image is malformed"));
}

// A file that refuses writes (a damaged write version in its header) would
// drop every value the program stores.
void checkWritable(const QSqlDatabase& db)
{
    try {
        SqlQuery::execute(db, QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const EDatabaseError& error) {
        if (meansBrokenStore(error))
            throw;
        return;
    }
    SqlQuery::execute(db, QStringLiteral("ROLLBACK"));
}
}  // namespace

TJEXLocalRegistry::TJEXLocalRegistry() : TJEXLocalRegistry(DefaultFile())
{
}

TJEXLocalRegistry::TJEXLocalRegistry(const QString& file) : FFile(file), FConnectionName(nextConnectionName())
{
    Open();
}

TJEXLocalRegistry::~TJEXLocalRegistry()
{
    FQuery.reset();
    DbConnection::remove(FConnectionName);
}

QString TJEXLocalRegistry::DefaultFile()
{
    return GetSpecialFolder(CSIDL_COMMON_DOCUMENTS) + QStringLiteral("Orbeka/registry.jex");
}

QString TJEXLocalRegistry::LoginSuffix()
{
    return GetWindowsUserName() + QLatin1Char('_') + GetWindowsComputerName() + QLatin1Char('_')
        + GetProgramFolderName();
}

void TJEXLocalRegistry::setBrokenStoreNotice(BrokenStoreNotice notice)
{
    brokenStoreNotice = std::move(notice);
    brokenStoreReported = false;
}

void TJEXLocalRegistry::Open()
{
    try {
        OpenChecked();
        return;
    } catch (const EDatabaseError& error) {
        if (!meansBrokenStore(error))
            throw;
        SetAside(error.message());
    }
    OpenChecked();  // the new store; a failure now reaches the caller
}

// Opens the file and proves it is a sound store of the right shape: the table
// exists (or is created) with every column this program reads and writes,
// every page reads back, and the file takes writes.
void TJEXLocalRegistry::OpenChecked()
{
    if (QFileInfo(FFile).isDir())
        throw EDatabaseError(QStringLiteral("An dieser Stelle liegt ein Ordner"));
    createPrivateFile(FFile);
    const QSqlDatabase db = DbConnection::openSqlite(FConnectionName, FFile);
    SqlQuery::execute(db, kCreateTable);
    SqlQuery columns(db);
    columns.exec(QStringLiteral("PRAGMA table_info(REGISTRY)"));
    QStringList present;
    for (bool row = !columns.eof(); row; row = columns.next())
        present << columns.asString(QStringLiteral("name")).toUpper();
    for (const QString& column : kColumns) {
        if (!present.contains(column))
            throw EDatabaseError(QStringLiteral("Die Tabelle REGISTRY hat keine Spalte %1").arg(column));
    }
    checkPages(db);
    checkWritable(db);
    FQuery = std::make_unique<SqlQuery>(db);
    FQuery->setSql(kStandingSql);
}

// Keeps the broken file (it may hold a user's only copy of something) under a
// name with the time stamp, so that a new store can take its place.
void TJEXLocalRegistry::SetAside(const QString& reason)
{
    FQuery.reset();
    DbConnection::remove(FConnectionName);
    const QString stamp = TJEXClock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = FFile + QStringLiteral(".defekt-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = FFile + QStringLiteral(".defekt-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QDir().rename(FFile, aside))
        throw EDatabaseError(QStringLiteral("Die lokale Einstellungsdatei %1 ist beschädigt (%2) und lässt sich nicht "
                                            "beiseitelegen.")
                                 .arg(QDir::toNativeSeparators(FFile), reason));
    const QString text =
        QStringLiteral("Die lokale Einstellungsdatei %1 ist beschädigt (%2).\r\n\r\nSie wurde als %3 aufbewahrt, und eine "
                       "neue wurde angelegt. Gemerkte Anmeldung und Darstellung stehen wieder auf den Vorgaben.")
            .arg(QDir::toNativeSeparators(FFile), reason, QDir::toNativeSeparators(aside));
    if (brokenStoreNotice && !brokenStoreReported) {
        brokenStoreReported = true;
        brokenStoreNotice(text);
    } else {
        qCWarning(lcClients).noquote() << text;
    }
}

// An error that means a broken store has it set aside; a new store takes its
// place and the work runs once more on that.
void TJEXLocalRegistry::OnSoundStore(const std::function<void()>& work)
{
    if (!FQuery)
        OpenChecked();  // an earlier new store could not be made; a failure now reaches the caller
    try {
        work();
        return;
    } catch (const EDatabaseError& error) {
        if (!meansBrokenStore(error))
            throw;
        SetAside(error.message());
    }
    OpenChecked();
    work();
}

void TJEXLocalRegistry::OpenRow(const QString& key, const QString& name)
{
    FQuery->setSql(kStandingSql);
    FQuery->bind(QStringLiteral("KEY"), key);
    FQuery->bind(QStringLiteral("NAME"), name);
    FQuery->open();
}

QVariant TJEXLocalRegistry::ReadValue(const QString& key, const QString& name, const char* column,
                                      const QVariant& defaultValue)
{
    QVariant result;
    OnSoundStore([&] {
        result = defaultValue;
        OpenRow(key, name);
        // SQLite cannot tell the size of a result: rowCount() walks it.
        if (FQuery->rowCount() == 1) {
            FQuery->first();
            const QVariant stored = FQuery->value(QString::fromLatin1(column));
            result = stored.isNull() ? QVariant() : stored;
        }
        FQuery->close();
    });
    return result;
}

QStringList TJEXLocalRegistry::Names(const QString& key)
{
    QStringList names;
    OnSoundStore([&] {
        names.clear();
        SqlQuery q(FQuery->database());
        q.exec(QStringLiteral("SELECT NAME FROM REGISTRY WHERE REGKEY = :KEY"), {{QStringLiteral("KEY"), key}});
        for (bool row = !q.eof(); row; row = q.next())
            names << q.asString(QStringLiteral("NAME"));
    });
    return names;
}

QString TJEXLocalRegistry::Read(const QString& key, const QString& name, const QString& defaultValue)
{
    const QVariant v = ReadValue(key, name, "STR_VALUE", defaultValue);
    return v.isNull() ? QString() : v.toString();
}

QString TJEXLocalRegistry::Read(const QString& key, const QString& name, const char* defaultValue)
{
    return Read(key, name, QString::fromUtf8(defaultValue));
}

int TJEXLocalRegistry::Read(const QString& key, const QString& name, int defaultValue)
{
    const QVariant v = ReadValue(key, name, "INT_VALUE", defaultValue);
    return v.isNull() ? 0 : v.toInt();
}

bool TJEXLocalRegistry::Read(const QString& key, const QString& name, bool defaultValue)
{
    const QVariant v = ReadValue(key, name, "BOOL_VALUE", defaultValue);
    return v.isNull() ? false : v.toBool();
}

double TJEXLocalRegistry::Read(const QString& key, const QString& name, double defaultValue)
{
    const QVariant v = ReadValue(key, name, "FLOAT_VALUE", defaultValue);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool TJEXLocalRegistry::WriteValue(const QString& key, const QString& name, const char* column, const QVariant& value)
{
    const QString col = QString::fromLatin1(column);
    const QVariantMap params{{QStringLiteral("KEY"), key}, {QStringLiteral("NAME"), name}, {QStringLiteral("VALUE"), value}};
    try {
        OnSoundStore([&] {
            OpenRow(key, name);
            const bool exists = !FQuery->eof();
            FQuery->close();
            const QSqlDatabase db = FQuery->database();
            if (exists) {
                SqlQuery::execute(db,
                                  QStringLiteral("UPDATE REGISTRY SET %1 = :VALUE WHERE rowid = (SELECT rowid FROM "
                                                 "REGISTRY WHERE REGKEY = :KEY AND NAME = :NAME LIMIT 1)")
                                      .arg(col),
                                  params);
            } else {
                SqlQuery::execute(
                    db, QStringLiteral("INSERT INTO REGISTRY (REGKEY, NAME, %1) VALUES (:KEY, :NAME, :VALUE)").arg(col),
                    params);
            }
        });
        return true;
    } catch (const EDatabaseError& e) {
        if (FQuery)
            FQuery->close();
        qCWarning(lcClients).noquote() << "Lokale Einstellung nicht gespeichert:" << key << "-" << e.message();
        return false;
    }
}

bool TJEXLocalRegistry::Write(const QString& key, const QString& name, const QString& value)
{
    return WriteValue(key, name, "STR_VALUE", value);
}

bool TJEXLocalRegistry::Write(const QString& key, const QString& name, const char* value)
{
    return Write(key, name, QString::fromUtf8(value));
}

bool TJEXLocalRegistry::Write(const QString& key, const QString& name, int value)
{
    return WriteValue(key, name, "INT_VALUE", value);
}

bool TJEXLocalRegistry::Write(const QString& key, const QString& name, bool value)
{
    return WriteValue(key, name, "BOOL_VALUE", value ? 1 : 0);
}

bool TJEXLocalRegistry::Write(const QString& key, const QString& name, double value)
{
    return WriteValue(key, name, "FLOAT_VALUE", value);
}

void TJEXLocalRegistry::Delete(const QString& key, const QString& name)
{
    // Its own statement: the standing query stays as it is.
    OnSoundStore([&] {
        SqlQuery::execute(FQuery->database(), kDeleteSql,
                          {{QStringLiteral("KEY"), key}, {QStringLiteral("NAME"), name}});
    });
}

void TJEXLocalRegistry::WriteLogin(const QString& appName, const QString& userName, const QString& password)
{
    WriteLogin(appName, userName, password, LoginSuffix());
}

void TJEXLocalRegistry::WriteLogin(const QString& appName, const QString& userName, const QString& password,
                                   const QString& suffix)
{
    const QString userKey = QStringLiteral("LOGIN_USER_") + suffix;
    const QString passKey = QStringLiteral("LOGIN_PASS_") + suffix;
    Delete(userKey, appName);
    Delete(passKey, appName);
    Write(userKey, appName, userName);
    if (password.isEmpty())
        return;
    // The scrambler works on 8-bit sums: a password it cannot carry back would
    // be stored but never sign in again, so it is not remembered at all.
    const QString scrambled = TJEXClients::EncodeString(password);
    if (TJEXClients::DecodeString(scrambled) != password) {
        qCWarning(lcClients) << "Kennwort enthält Zeichen, die nicht gespeichert werden können; es wird nicht gemerkt";
        return;
    }
    // A file made by an older version or copied in may be readable by others:
    // it becomes owner-only before it holds a password.
    if (!QFile::setPermissions(FFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcClients) << "Rechte der lokalen Einstellungsdatei nicht einschränkbar; Kennwort wird nicht gemerkt";
        return;
    }
    Write(passKey, appName, scrambled);
}
