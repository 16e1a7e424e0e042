// REGISTRY settings and per-user values of the client manager.
#include "signin/TJEXClients.h"

#include "platform/EDatabaseError.h"
#include "platform/TJEXTransaction.h"
#include "signin/ClientsLog.h"

#include <QSet>
#include <QTimer>

namespace {
// The VAL_TYP codes the typed setters store with each row: text 1, integer and bool 3, double 4,
// long text in VAL_BLOB 5. GetRegNames compares against these numbers with a strict greater-than.
enum ValTyp { typText = 1, typInteger = 3, typDouble = 4, typLongText = 5 };

const QString kUserSettings = QStringLiteral("USERSETTINGS\\");

// The columns a caller may write through WriteRegRow; column names become SQL
// text, so only these are accepted.
const QSet<QString>& writableColumns()
{
    // Built once on first use; the lookup in WriteRegRow is exact and case-sensitive, so
    // "val_char" is refused like any unknown name.
    static const QSet<QString> columns{QStringLiteral("VAL_CHAR"), QStringLiteral("VAL_DATE"),
                                       QStringLiteral("VAL_INT"),  QStringLiteral("VAL_INT2"),
                                       QStringLiteral("VAL_INT3"), QStringLiteral("VAL_DOUBLE"),
                                       QStringLiteral("VAL_BLOB"), QStringLiteral("VAL_BIN"),
                                       QStringLiteral("VAL_TYP")};
    return columns;
}

// VAL_INT as the ERP stores it: a signed 32-bit value.
qint32 low32(qint64 value)
{
    // Keeps the low 32 bits and reads them as signed: 4294967301 (2^32 + 5) gives 5, 4294967295
    // gives -1, 2147483648 gives -2147483648.
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(value) & 0xFFFFFFFFu));
}
}  // namespace

// Positions the row query on (key, name); returns the number of matching rows.
int TJEXClients::PositionRegistryRow(const QString& key, const QString& name)
{
    // The row query keeps its statement; each call only closes it, rebinds KEY and NAME and
    // reopens, so any earlier positioning on another row is lost.
    SqlQuery& q = *FRegistryQuery;
    q.close();
    q.bind(QStringLiteral("KEY"), key);
    q.bind(QStringLiteral("NAME"), name);
    q.open();
    // The count is taken before first() so callers can tell a missing row (0) from duplicates
    // (more than 1); with duplicates only the first row is read by the getters and setters.
    const int rows = q.rowCount();
    q.first();
    return rows;
}

// ---- Reads ----------------------------------------------------------------

QString TJEXClients::GetRegValue(const QString& key, const QString& name, const QString& defaultValue)
{
    // Only a missing row yields the default; a row that exists wins even when its VAL_CHAR is
    // empty.
    if (PositionRegistryRow(key, name) == 0)
        return defaultValue;
    return FRegistryQuery->asString(QStringLiteral("VAL_CHAR"));
}

// Without this overload a string-literal default would bind to the bool overload, since
// pointer-to-bool is a standard conversion and beats the user-defined conversion to QString.
QString TJEXClients::GetRegValue(const QString& key, const QString& name, const char* defaultValue)
{
    return GetRegValue(key, name, QString::fromUtf8(defaultValue));
}

bool TJEXClients::GetRegValue(const QString& key, const QString& name, bool defaultValue)
{
    if (PositionRegistryRow(key, name) == 0)
        return defaultValue;
    // Only exactly 1 reads as true; a stored 2 or -1 reads as false.
    return FRegistryQuery->asInt(QStringLiteral("VAL_INT")) == 1;
}

int TJEXClients::GetRegValue(const QString& key, const QString& name, int defaultValue)
{
    if (PositionRegistryRow(key, name) == 0)
        return defaultValue;
    return FRegistryQuery->asInt(QStringLiteral("VAL_INT"));
}

double TJEXClients::GetRegValue(const QString& key, const QString& name, double defaultValue)
{
    if (PositionRegistryRow(key, name) == 0)
        return defaultValue;
    return FRegistryQuery->asDouble(QStringLiteral("VAL_DOUBLE"));
}

qint64 TJEXClients::GetRegValue(const QString& key, const QString& name, qint64 defaultValue)
{
    // Unlike the int overload, a NULL VAL_INT also falls back to the default. The value is
    // narrowed through low32 the same way the qint64 setter narrows it.
    if (PositionRegistryRow(key, name) == 0 || FRegistryQuery->isNull(QStringLiteral("VAL_INT")))
        return defaultValue;
    return low32(FRegistryQuery->asInt64(QStringLiteral("VAL_INT")));
}

QString TJEXClients::GetRegValueLong(const QString& key, const QString& name, const QString& defaultValue)
{
    if (PositionRegistryRow(key, name) == 0)
        return defaultValue;
    return FRegistryQuery->asString(QStringLiteral("VAL_BLOB"));
}

QByteArray TJEXClients::GetRegValueBin(const QString& key, const QString& name, const QByteArray& defaultValue)
{
    if (PositionRegistryRow(key, name) == 0 || FRegistryQuery->isNull(QStringLiteral("VAL_BIN")))
        return defaultValue;
    return FRegistryQuery->asBytes(QStringLiteral("VAL_BIN"));
}

// The whole first matching row, or no value when none matches.
std::optional<QSqlRecord> TJEXClients::ReadRegRow(const QString& key, const QString& name)
{
    if (PositionRegistryRow(key, name) == 0)
        return std::nullopt;
    return FRegistryQuery->record();
}

QStringList TJEXClients::GetRegNames(const QString& key, int minTyp)
{
    auto q = GetQuery();
    // The comparison is strict: minTyp 3 lists double (4) and long-text (5) rows but not integer
    // rows, and rows whose VAL_TYP is NULL never match.
    q->setSql(QStringLiteral("SELECT NAME FROM REGISTRY WHERE MAINKEY = :KEY AND VAL_TYP > :TYP"));
    q->bind(QStringLiteral("KEY"), key);
    q->bind(QStringLiteral("TYP"), minTyp);
    q->open();
    QStringList names;
    // Reads the first row only when the result is not empty, then advances until next() reports
    // the end.
    for (bool row = !q->eof(); row; row = q->next())
        names << q->asString(QStringLiteral("NAME"));
    return names;
}

bool TJEXClients::RegKeyExists(const QString& key, const QString& name)
{
    // Also true when several rows share the name.
    return PositionRegistryRow(key, name) > 0;
}

void TJEXClients::DeleteRegKey(const QString& key, const QString& name)
{
    // LIMIT 1 removes only one of several duplicate rows; each further call removes one more.
    SqlQuery::execute(Connection(), QStringLiteral("DELETE FROM REGISTRY WHERE MAINKEY=:KEY AND NAME=:NAME LIMIT 1"),
                      {{QStringLiteral("KEY"), key}, {QStringLiteral("NAME"), name}});
}

// ---- Writes ---------------------------------------------------------------

// Appends the row when it is missing; changes it when exactly one row holds a
// different value; leaves equal values alone. Several rows for one name (the
// table has no unique key) are not guessed at: a change is refused as a failed
// write. A failed write is logged and reported by the result only; a failed change-log row
// (written first, when asked for) reaches the caller and nothing is changed.
// The log row and the change are one transaction: neither stays without the other.
bool TJEXClients::WriteRegValue(const QString& key, const QString& name, const char* column, const QVariant& value,
                                int valTyp, bool changed, const QVariant& oldValue, TJEXRegValueLogType logType,
                                bool log)
{
    // Relies on the caller having just positioned FRegistryQuery on (key, name); the row count is
    // read from that query, not fetched again.
    const QString col = QString::fromLatin1(column);
    const int rows = FRegistryQuery->rowCount();
    // Example: two rows and a new value give a warning and false; two rows with an equal first
    // value pass the next check and return true without writing.
    if (rows > 1 && changed) {
        qCWarning(lcClients).noquote() << "Einstellung nicht gespeichert:" << key << name << "-" << rows
                                       << "Zeilen in REGISTRY";
        return false;
    }
    if (rows > 1 || (rows == 1 && !changed))
        return true;
    const QSqlDatabase db = Connection();
    TJEXTransaction transaction(db);
    // Only an update of an existing row is logged; a new row has no old value, so nothing is
    // logged even when log is set.
    if (rows == 1 && log && FRegValueLogger)
        FRegValueLogger(key, name, oldValue, valTyp, logType);
    try {
        const QVariantMap params{{QStringLiteral("KEY"), key},
                                 {QStringLiteral("NAME"), name},
                                 {QStringLiteral("VALUE"), value},
                                 {QStringLiteral("VAL_TYP"), valTyp}};
        if (rows == 0) {
            // col comes from the fixed column literals the setters pass and is spliced into the
            // SQL text; the value itself stays a bound parameter.
            SqlQuery::execute(db,
                              QStringLiteral("INSERT INTO REGISTRY (MAINKEY,NAME,%1,VAL_TYP,CACHABLE,READONLY) "
                                             "VALUES (:KEY,:NAME,:VALUE,:VAL_TYP,'N','N')")
                                  .arg(col),
                              params);
        } else {
            // Reached only with exactly one row as counted by the positioning, so the statement
            // has no LIMIT.
            SqlQuery::execute(
                db, QStringLiteral("UPDATE REGISTRY SET %1=:VALUE, VAL_TYP=:VAL_TYP WHERE MAINKEY=:KEY AND NAME=:NAME")
                        .arg(col),
                params);
        }
        // Commits only after the statement succeeded; when it throws, the catch returns false and
        // commit is never reached.
        transaction.commit();
        return true;
    } catch (const EDatabaseError& e) {
        qCWarning(lcClients).noquote() << "Einstellung nicht gespeichert:" << key << name << "-" << e.message();
        return false;
    }
}

namespace {
// Positions the row and returns whether that worked; a write reports a failed
// read the same way as a failed write.
template <typename F>
bool positioned(F&& position, const QString& key, const QString& name)
{
    // Only the positioning read is wrapped here; the write catches its own database errors inside
    // WriteRegValue.
    try {
        position();
        return true;
    } catch (const EDatabaseError& e) {
        qCWarning(lcClients).noquote() << "Einstellung nicht gespeichert:" << key << name << "-" << e.message();
        return false;
    }
}
}  // namespace

bool TJEXClients::setRegValue(const QString& key, const QString& name, const QString& value, bool log)
{
    int rows = 0;
    if (!positioned([&] { rows = PositionRegistryRow(key, name); }, key, name))
        return false;
    // A missing row reads as an empty string, but WriteRegValue inserts whenever rows is 0, so
    // even writing an empty value creates the row.
    const QString stored = rows ? FRegistryQuery->asString(QStringLiteral("VAL_CHAR")) : QString();
    return WriteRegValue(key, name, "VAL_CHAR", value, typText, stored != value, stored, slString, log);
}

bool TJEXClients::setRegValue(const QString& key, const QString& name, const char* value, bool log)
{
    return setRegValue(key, name, QString::fromUtf8(value), log);
}

bool TJEXClients::setRegValue(const QString& key, const QString& name, bool value, bool log)
{
    int rows = 0;
    if (!positioned([&] { rows = PositionRegistryRow(key, name); }, key, name))
        return false;
    // Bools are stored as 1 or 0; a stored 2 compares unequal to 1, so writing true rewrites it as
    // 1.
    const int stored = rows ? FRegistryQuery->asInt(QStringLiteral("VAL_INT")) : 0;
    const int wanted = value ? 1 : 0;
    return WriteRegValue(key, name, "VAL_INT", wanted, typInteger, stored != wanted, stored, slInteger, log);
}

bool TJEXClients::setRegValue(const QString& key, const QString& name, int value, bool log)
{
    int rows = 0;
    if (!positioned([&] { rows = PositionRegistryRow(key, name); }, key, name))
        return false;
    const int stored = rows ? FRegistryQuery->asInt(QStringLiteral("VAL_INT")) : 0;
    return WriteRegValue(key, name, "VAL_INT", value, typInteger, stored != value, stored, slInteger, log);
}

bool TJEXClients::setRegValue(const QString& key, const QString& name, qint64 value, bool log)
{
    int rows = 0;
    if (!positioned([&] { rows = PositionRegistryRow(key, name); }, key, name))
        return false;
    const qint64 stored = rows ? qint64(low32(FRegistryQuery->asInt64(QStringLiteral("VAL_INT")))) : 0;
    // The value written is low32(value): 4294967301 is stored as 5.
    return WriteRegValue(key, name, "VAL_INT", low32(value), typInteger, stored != value, stored, slInteger, log);
}

bool TJEXClients::setRegValue(const QString& key, const QString& name, double value, bool log)
{
    int rows = 0;
    if (!positioned([&] { rows = PositionRegistryRow(key, name); }, key, name))
        return false;
    const double stored = rows ? FRegistryQuery->asDouble(QStringLiteral("VAL_DOUBLE")) : 0.0;
    // Exact comparison: any difference in the double counts as a change and is written.
    return WriteRegValue(key, name, "VAL_DOUBLE", value, typDouble, stored != value, stored, slDouble, log);
}

bool TJEXClients::setRegValueLong(const QString& key, const QString& name, const QString& value, bool log)
{
    int rows = 0;
    if (!positioned([&] { rows = PositionRegistryRow(key, name); }, key, name))
        return false;
    const QString stored = rows ? FRegistryQuery->asString(QStringLiteral("VAL_BLOB")) : QString();
    // Long text goes to VAL_BLOB with type 5, so a getter reading VAL_CHAR does not see it.
    return WriteRegValue(key, name, "VAL_BLOB", value, typLongText, stored != value, stored, slLongString, log);
}

bool TJEXClients::WriteRegRow(const QString& key, const QString& name, const QVariantMap& columns)
{
    // All names are checked before any SQL runs; one unknown column rejects the whole map and
    // nothing is written.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (!writableColumns().contains(it.key())) {
            qCWarning(lcClients).noquote() << "Unbekannte REGISTRY-Spalte:" << it.key();
            return false;
        }
    }
    // An empty map is refused as a failed write, since it would produce invalid SQL.
    if (columns.isEmpty())
        return false;
    try {
        QVariantMap params{{QStringLiteral("KEY"), key}, {QStringLiteral("NAME"), name}};
        QStringList names, values, assignments;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            // Each placeholder is named after its column, so VAL_INT binds as :VAL_INT; the
            // whitelist keeps these names apart from :KEY and :NAME.
            const QString placeholder = QLatin1Char(':') + it.key();
            names << it.key();
            values << placeholder;
            assignments << it.key() + QLatin1Char('=') + placeholder;
            params.insert(it.key(), it.value());  // bytes go out as a hex literal
        }
        // The positioning runs inside the try, so a failed read is logged and returned as false
        // like a failed write. The insert sets VAL_TYP only when the map names it.
        if (PositionRegistryRow(key, name) == 0)
            SqlQuery::execute(Connection(),
                              QStringLiteral("INSERT INTO REGISTRY (MAINKEY,NAME,%1,CACHABLE,READONLY) "
                                             "VALUES (:KEY,:NAME,%2,'N','N')")
                                  .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                              params);
        else
            SqlQuery::execute(Connection(),
                              QStringLiteral("UPDATE REGISTRY SET %1 WHERE MAINKEY=:KEY AND NAME=:NAME LIMIT 1")
                                  .arg(assignments.join(QLatin1Char(','))),
                              params);
        return true;
    } catch (const EDatabaseError& e) {
        qCWarning(lcClients).noquote() << "Einstellung nicht gespeichert:" << key << name << "-" << e.message();
        return false;
    }
}

// ---- Per-user values ------------------------------------------------------

QString TJEXClients::GetUserKey(const QString& section) const
{
    // With no one signed in the key is empty; the per-user getters then return their default and
    // the setters return false without touching the database.
    if (Settings.ActiveUser.isEmpty())
        return {};
    QString key = kUserSettings + Settings.ActiveUser;
    if (!section.isEmpty())
        key += QLatin1Char('\\') + section;
    return key;
}

QString TJEXClients::GetUserValue(const QString& section, const QString& name, const QString& defaultValue)
{
    const QString key = GetUserKey(section);
    if (key.isEmpty())
        return defaultValue;
    const QString value = GetRegValue(key, name, defaultValue);
    // Unlike GetRegValue, an existing row holding empty text also yields the default.
    return value.isEmpty() ? defaultValue : value;
}

QString TJEXClients::GetUserValue(const QString& section, const QString& name, const char* defaultValue)
{
    return GetUserValue(section, name, QString::fromUtf8(defaultValue));
}

bool TJEXClients::GetUserValue(const QString& section, const QString& name, bool defaultValue)
{
    const QString key = GetUserKey(section);
    return key.isEmpty() ? defaultValue : GetRegValue(key, name, defaultValue);
}

int TJEXClients::GetUserValue(const QString& section, const QString& name, int defaultValue)
{
    const QString key = GetUserKey(section);
    return key.isEmpty() ? defaultValue : GetRegValue(key, name, defaultValue);
}

double TJEXClients::GetUserValue(const QString& section, const QString& name, double defaultValue)
{
    const QString key = GetUserKey(section);
    return key.isEmpty() ? defaultValue : GetRegValue(key, name, defaultValue);
}

qint64 TJEXClients::GetUserValue(const QString& section, const QString& name, qint64 defaultValue)
{
    const QString key = GetUserKey(section);
    return key.isEmpty() ? defaultValue : GetRegValue(key, name, defaultValue);
}

QString TJEXClients::GetUserValueLong(const QString& section, const QString& name, const QString& defaultValue)
{
    const QString key = GetUserKey(section);
    return key.isEmpty() ? defaultValue : GetRegValueLong(key, name, defaultValue);
}

bool TJEXClients::setUserValue(const QString& section, const QString& name, const QString& value)
{
    const QString key = GetUserKey(section);
    // Per-user writes pass log as false, so they never reach the change logger.
    return !key.isEmpty() && setRegValue(key, name, value, false);
}

bool TJEXClients::setUserValue(const QString& section, const QString& name, const char* value)
{
    return setUserValue(section, name, QString::fromUtf8(value));
}

bool TJEXClients::setUserValue(const QString& section, const QString& name, bool value)
{
    const QString key = GetUserKey(section);
    return !key.isEmpty() && setRegValue(key, name, value, false);
}

bool TJEXClients::setUserValue(const QString& section, const QString& name, int value)
{
    const QString key = GetUserKey(section);
    return !key.isEmpty() && setRegValue(key, name, value, false);
}

bool TJEXClients::setUserValue(const QString& section, const QString& name, qint64 value)
{
    const QString key = GetUserKey(section);
    return !key.isEmpty() && setRegValue(key, name, value, false);
}

bool TJEXClients::setUserValue(const QString& section, const QString& name, double value)
{
    const QString key = GetUserKey(section);
    return !key.isEmpty() && setRegValue(key, name, value, false);
}

bool TJEXClients::setUserValueLong(const QString& section, const QString& name, const QString& value)
{
    const QString key = GetUserKey(section);
    return !key.isEmpty() && setRegValueLong(key, name, value, false);
}

void TJEXClients::ReloadSettings()
{
    // A reload directly after ReadSettingsWith is skipped once, since the same rows were just
    // applied; Login also resets this flag.
    if (FSettingsJustRead) {
        FSettingsJustRead = false;
        return;
    }
    TJEXRegistryGroup rows;
    // One read covers the global key and every user-settings key, and both setting groups are
    // applied from that same result.
    rows.read(Connection(), QStringList{TJEXGlobalSettings::Key} + FUserSettings->keys());
    FGlobalSettings->apply(rows);
    FUserSettings->apply(rows);
}

TJEXRegistryGroup TJEXClients::ReadSettingsWith(const QString& key, const QStringList& names)
{
    TJEXRegistryGroup rows;
    // Reads the same keys as ReloadSettings plus the given names under key, and hands the rows
    // back so the caller can use those extra names.
    rows.readWithNames(Connection(), QStringList{TJEXGlobalSettings::Key} + FUserSettings->keys(), key, names);
    FGlobalSettings->apply(rows);
    FUserSettings->apply(rows);
    // Fresh for the flow that asked (the sign-in sets up its grids, then loads
    // its settings); any later reload reads anew.
    FSettingsJustRead = true;
    // The zero-delay timer clears the flag on the event loop's next pass, so only a reload in the
    // same synchronous flow is skipped.
    QTimer::singleShot(0, this, [this] { FSettingsJustRead = false; });
    return rows;
}
