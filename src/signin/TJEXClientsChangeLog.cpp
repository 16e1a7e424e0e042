// Change logs of the client manager: NUMMERN_LOG for issued numbers and
// REGISTRY_LOG for changed settings. Every row carries a chain value built
// from the row before it and encrypted, so that gaps and edits show.

#include "signin/TJEXClients.h"

#include "platform/TJEXClock.h"

#include "crypto/TGUX_blowfish.h"
#include "crypto/TGUX_sha1.h"
#include "platform/ProgramSettings.h"
#include "platform/Windows1252.h"
#include "signin/TJEXServerLock.h"

#include <QDateTime>

namespace {
const QString kNoPrevious = QStringLiteral("$$");

// Chain value written into the chain text when the log has no row yet, so the first row of each
// log still carries a predecessor field.
const QString kLastNumberLogRow = QStringLiteral(
    "SELECT   CONCAT_WS('|','V1',REC_ID,QUELLE,JOURNAL_ID,NUMMER,ANGELEGT,ANGELEGT_NAME) AS HASHSTRING FROM   "
    "NUMMERN_LOG ORDER BY REC_ID DESC LIMIT 0,1");

const QString kInsertNumberLog = QStringLiteral(
    "INSERT INTO NUMMERN_LOG (QUELLE,JOURNAL_ID,NUMMER,ANGELEGT,ANGELEGT_NAME,HASHSUM) "
    "VALUES(:QUELLE,:JOURNAL_ID,:NUMMER,:ANGELEGT,:ANGELEGT_NAME,:HASHSUM)");

// CONCAT_WS skips NULL arguments, so each nullable column is turned into '-' by IFNULL; otherwise
// a missing value would drop its field and shift every later field in the joined text.
const QString kLastRegistryLogRow = QStringLiteral(
    "SELECT  CONCAT_WS('|','V1',REC_ID,MAINKEY,NAME,IFNULL(VAL_CHAR,'-'),IFNULL(VAL_DATE,'-'),IFNULL(VAL_INT,'-'),"
    "IFNULL(VAL_INT2,'-'),            IFNULL(VAL_INT3,'-'),IFNULL(VAL_DOUBLE,'-'),IFNULL(VAL_BLOB,'-'),"
    "IFNULL(VAL_BIN,'-'),IFNULL(VAL_TYP,'-'),CACHABLE,READONLY,INFO,GEAEND,GEAEND_NAME) AS HASHSTRING FROM  "
    "REGISTRY_LOG ORDER BY REC_ID DESC LIMIT 0,1");

// Only these source codes get a NUMMERN_LOG row; LogNumberRange returns at once for any other
// value, without taking a lock or reading the log.
bool isLoggedSource(int source)
{
    switch (source) {
    case 3:
    case 4:
    case 5:
    case 22:
    case 25:
    case 29:
        return true;
    default:
        return false;
    }
}

// The log texts are 8-bit in the ANSI code page the ERP writes.
QByteArray ansi(const QString& text)
{
    return Windows1252::encode(text);
}

// The encrypted HASHSTRING of the newest row of a log, or "$$" for an empty log.
// A locking read: inside a transaction whose snapshot is older it still sees
// the row the writer before us committed.
QString previousChainValue(SqlQuery& q, const QString& lastRowSql)
{
    // The suffix can be appended only because both log statements end in their LIMIT clause; FOR
    // UPDATE makes it a locking read, and inside a transaction the lock is kept until that
    // transaction ends.
    q.setSql(lastRowSql + QStringLiteral(" FOR UPDATE"));
    q.open();
    QString previous = kNoPrevious;
    // One row means the log has a newest row, and its joined text is encrypted before use, so the
    // next row chains to the encrypted form. With an empty log the row count is 0 and "$$" comes
    // back unchanged.
    if (q.rowCount() == 1)
        previous = QString::fromLatin1(TJEXClients::CryptHashString(ansi(q.asString(QStringLiteral("HASHSTRING")))));
    // Closed before returning so the same query object can be reused by the next call.
    q.close();
    return previous;
}

// Runs the statement and leaves it cleared, also when it fails.
void execAndClear(SqlQuery& q)
{
    // The destructor runs both on a normal return and during unwinding when exec throws. Either
    // way the SQL text and bound parameters do not carry over into the next setSql and bind
    // sequence on this shared query.
    struct Clear {
        SqlQuery& q;
        ~Clear()
        {
            q.close();
            q.clearParams();
            q.setSql(QString());
        }
    } clear{q};
    q.exec();
}

// Reading the newest row and appending the next one must not interleave with
// another program's append, or two rows would chain to the same predecessor.
// Inside a transaction the lock is held until it ends.
TJEXServerLock chainLock(const QSqlDatabase& db, const QString& table)
{
    // The lock is named after the table, so writers of NUMMERN_LOG and writers of REGISTRY_LOG
    // block only writers of their own log.
    return TJEXServerLock(db, table,
                          QStringLiteral("Das Protokoll %1 ist gesperrt. Bitte versuchen Sie es erneut.").arg(table));
}

QString nowText(const QDateTime& now)
{
    // An explicit pattern keeps the chain text independent of the user's locale; 9 seconds past
    // 14:05 always becomes 14:05:09 in 24-hour form.
    return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
}  // namespace

QByteArray TJEXClients::CryptHashString(const QByteArray& text)
{
    TGUX_blowfish cipher;
    // The key goes through the same ANSI conversion as the texts, and SHA-1 is given as the hash
    // for the key set-up. DecryptHashString uses the identical set-up, which decrypting needs in
    // order to match.
    cipher.InitStr(ansi(ProgramSettings::logChainKey()), TGUX_hashclass::of<TGUX_sha1>());
    const QByteArray result = cipher.EncryptString(text);
    cipher.Burn();
    return result;
}

QByteArray TJEXClients::DecryptHashString(const QByteArray& text)
{
    TGUX_blowfish cipher;
    cipher.InitStr(ansi(ProgramSettings::logChainKey()), TGUX_hashclass::of<TGUX_sha1>());
    const QByteArray result = cipher.DecryptString(text);
    cipher.Burn();
    return result;
}

QString TJEXClients::GetUserName() const
{
    // Falls back to ActiveUser when ActiveUserName is empty. The same value goes into the plain
    // chain text and into the ANGELEGT_NAME or GEAEND_NAME column.
    return Settings.ActiveUserName.isEmpty() ? Settings.ActiveUser : Settings.ActiveUserName;
}

QString TJEXClients::GetLogRegText(TJEXLogType logType)
{
    // Any other log type gives an empty text, which is then written to INFO as it stands.
    switch (logType) {
    case ltNew:
        return QStringLiteral("Einstellung angelegt");
    case ltEdit:
        return QStringLiteral("Einstellung verändert");
    case ltDelete:
        return QStringLiteral("Einstellung gelöscht");
    default:
        return {};
    }
}

QString TJEXClients::GetLogRegSql(TJEXRegValueLogType valueLogType)
{
    QString column;
    switch (valueLogType) {
    case slString:
        column = QStringLiteral("VAL_CHAR");
        break;
    case slInteger:
        column = QStringLiteral("VAL_INT");
        break;
    case slDouble:
        column = QStringLiteral("VAL_DOUBLE");
        break;
    case slLongString:
        column = QStringLiteral("VAL_BLOB");
        break;
    case slDateTime:
        break;
    }
    // Only the value column varies with the kind of the old value, while the placeholder is always
    // :VALUE, so writeRegLog binds the same name every time. For example, slDouble yields INSERT
    // INTO REGISTRY_LOG (MAINKEY,NAME,VAL_DOUBLE,VAL_TYP,...).
    return QStringLiteral("INSERT INTO REGISTRY_LOG (MAINKEY,NAME,") + column
        + QStringLiteral(",VAL_TYP,INFO,GEAEND,GEAEND_NAME,HASHSUM) "
                         "VALUES(:MAINKEY,:NAME,:VALUE,:VAL_TYP,:INFO,:GEAEND,:GEAEND_NAME,:HASHSUM)");
}

void TJEXClients::LogNumberRange(int source, int documentId, const QString& number)
{
    if (!isLoggedSource(source))
        return;
    // The lock lives until the function returns, so it covers both the read of the newest row and
    // the insert that chains to it.
    const TJEXServerLock lock = chainLock(FLogSql->database(), QStringLiteral("NUMMERN_LOG"));
    const QString previous = previousChainValue(*FLogQuery, kLastNumberLogRow);
    // Plain text of the new row's chain. For example, source 3, document 17 and number R-100 give
    // V1|3|17|R-100|time|user|previous, and only the encrypted form of that text is stored in
    // HASHSUM.
    const QString text = QStringLiteral("V1|%1|%2|%3|%4|%5|%6")
                             .arg(source)
                             .arg(documentId)
                             .arg(number, nowText(TJEXClock::now()), GetUserName(), previous);

    SqlQuery& sql = *FLogSql;
    sql.setSql(kInsertNumberLog);
    sql.bind(QStringLiteral("QUELLE"), source);
    sql.bind(QStringLiteral("JOURNAL_ID"), documentId);
    sql.bind(QStringLiteral("NUMMER"), number);
    sql.bind(QStringLiteral("ANGELEGT"), TJEXClock::now());
    sql.bind(QStringLiteral("ANGELEGT_NAME"), GetUserName());
    sql.bind(QStringLiteral("HASHSUM"), QString::fromLatin1(CryptHashString(ansi(text))));
    execAndClear(sql);
}

namespace {
// The old value together with the kind of column it belongs in; GetLogRegSql picks the
// REGISTRY_LOG column from that kind.
struct RegLogEntry {
    QVariant oldValue;
    TJEXRegValueLogType valueLogType;
};
}  // namespace

// Shared by all LogRegValue variants: chain value first, then the insert.
static void writeRegLog(TJEXClients& clients, SqlQuery& registryRow, SqlQuery& logQuery, SqlQuery& logSql,
                        QString& chain, const QString& key, const QString& name, const RegLogEntry& entry,
                        int valueType, TJEXLogType logType)
{
    const TJEXServerLock lock = chainLock(logSql.database(), QStringLiteral("REGISTRY_LOG"));
    const QString previous = previousChainValue(logQuery, kLastRegistryLogRow);
    // registryRow must already hold the setting's row with a HASHSTRING column. first() rewinds
    // it, so the text always comes from its first row whatever the cursor position.
    registryRow.first();
    const QString rowHash = registryRow.asString(QStringLiteral("HASHSTRING"));
    // The chain joins the setting row's text with the predecessor. A row text A after an empty log
    // encrypts A|$$. The result goes both into HASHSUM and into the caller's chain string (FHash).
    chain = QString::fromLatin1(TJEXClients::CryptHashString(ansi(rowHash + QLatin1Char('|') + previous)));

    logSql.setSql(TJEXClients::GetLogRegSql(entry.valueLogType));
    logSql.bind(QStringLiteral("MAINKEY"), key);
    logSql.bind(QStringLiteral("NAME"), name);
    logSql.bind(QStringLiteral("VALUE"), entry.oldValue);
    logSql.bind(QStringLiteral("VAL_TYP"), valueType);
    logSql.bind(QStringLiteral("INFO"), TJEXClients::GetLogRegText(logType));
    logSql.bind(QStringLiteral("GEAEND"), TJEXClock::now());
    logSql.bind(QStringLiteral("GEAEND_NAME"), clients.GetUserName());
    logSql.bind(QStringLiteral("HASHSUM"), chain);
    execAndClear(logSql);
}

void TJEXClients::LogRegValue(const QString& key, const QString& name, const QString& oldValue, int valueType,
                              TJEXLogType logType)
{
    writeRegLog(*this, *FRegistryQuery, *FLogQuery, *FLogSql, FHash, key, name, {oldValue, slString}, valueType,
                logType);
}

void TJEXClients::LogRegValue(const QString& key, const QString& name, const char* oldValue, int valueType,
                              TJEXLogType logType)
{
    // Converted from UTF-8 and then logged like any other string.
    LogRegValue(key, name, QString::fromUtf8(oldValue), valueType, logType);
}

void TJEXClients::LogRegValue(const QString& key, const QString& name, bool oldValue, int valueType,
                              TJEXLogType logType)
{
    // A bool is stored as 1 or 0 in VAL_INT.
    writeRegLog(*this, *FRegistryQuery, *FLogQuery, *FLogSql, FHash, key, name, {oldValue ? 1 : 0, slInteger},
                valueType, logType);
}

void TJEXClients::LogRegValue(const QString& key, const QString& name, int oldValue, int valueType,
                              TJEXLogType logType)
{
    writeRegLog(*this, *FRegistryQuery, *FLogQuery, *FLogSql, FHash, key, name, {oldValue, slInteger}, valueType,
                logType);
}

void TJEXClients::LogRegValue(const QString& key, const QString& name, double oldValue, int valueType,
                              TJEXLogType logType)
{
    writeRegLog(*this, *FRegistryQuery, *FLogQuery, *FLogSql, FHash, key, name, {oldValue, slDouble}, valueType,
                logType);
}

// qint64 goes to the same VAL_INT column as int.
void TJEXClients::LogRegValue(const QString& key, const QString& name, qint64 oldValue, int valueType,
                              TJEXLogType logType)
{
    writeRegLog(*this, *FRegistryQuery, *FLogQuery, *FLogSql, FHash, key, name, {oldValue, slInteger}, valueType,
                logType);
}

void TJEXClients::LogRegValueLong(const QString& key, const QString& name, const QString& oldValue, int valueType,
                                  TJEXLogType logType)
{
    // Long texts go to VAL_BLOB instead of VAL_CHAR.
    writeRegLog(*this, *FRegistryQuery, *FLogQuery, *FLogSql, FHash, key, name, {oldValue, slLongString},
                valueType, logType);
}

void TJEXClients::InstallRegValueLog()
{
    // The callback maps each value kind to an overload. Integers are read with toLongLong, so
    // values beyond int range reach the qint64 overload intact.
    SetRegValueLogger([this](const QString& key, const QString& name, const QVariant& oldValue, int valTyp,
                             TJEXRegValueLogType valueLogType) {
        // The setting writes always record an edit.
        switch (valueLogType) {
        case slString:
            LogRegValue(key, name, oldValue.toString(), valTyp, ltEdit);
            break;
        case slInteger:
            LogRegValue(key, name, oldValue.toLongLong(), valTyp, ltEdit);
            break;
        case slDouble:
            LogRegValue(key, name, oldValue.toDouble(), valTyp, ltEdit);
            break;
        case slLongString:
            LogRegValueLong(key, name, oldValue.toString(), valTyp, ltEdit);
            break;
        case slDateTime:
            break;
        }
    });
}
