/*
 * Sets up the shared data module on one named database connection. The constructor configures the
 * client manager, binds the shared queries to that connection and then reads the client
 * configuration. Record locks are named by database, module and record and go through qryLock or
 * TJEXServerLock. The project open counter changes only through single UPDATE statements, and its
 * reset commits together with the time noted for it. The other services each run on a query owned
 * by the caller and return what they find, while the SQL monitor switches the debug level of the
 * SQL logging category.
 */
#include "data/TDM1.h"

#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlTrace.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXClients.h"

#include <QSqlDatabase>

// Starts as nullptr; the constructor does not set it, so whoever creates the module assigns it.
TDM1* DM1 = nullptr;

namespace {
// The staff list is the calendar's resource list: the names are all it needs,
// not every staff member's password digest.
const QString kStaffSql = QStringLiteral("SELECT MA_ID, ANZEIGE_NAME FROM MITARBEITER");
// The aliases give the columns the names GR, LANGBEZ, SQL_STATEMENT and RABATT, LANGBEZ being the
// one the data set marks required; REC_ID > 0 leaves out rows with an id of 0 or below.
const QString kCustomerGroupsSql = QStringLiteral(
    "SELECT REC_ID AS GR, NAME AS LANGBEZ, SQL_TEXT AS SQL_STATEMENT, GLOBALRABATT AS RABATT\n"
    "FROM ADRESSGRUPPEN\n"
    "WHERE REC_ID > 0\n"
    "ORDER BY REC_ID");
// Only the row with the highest REC_ID, so a single company record even when the table holds
// several.
const QString kCompanySql = QStringLiteral("SELECT * FROM FIRMA ORDER BY REC_ID DESC LIMIT 0,1");
const QString kTradeGroupsSql = QStringLiteral("select * from WARENGRUPPEN order by ID");
}  // namespace

TDM1::TDM1(QObject* owner, const QString& connectionName)
    : QObject(owner)
    , FConnectionName(connectionName)
{
    // The named connection exists from the start, so every query bound here
    // stays bound when the client manager opens it later.
    if (!QSqlDatabase::contains(FConnectionName))
        DbConnection::addMySql(FConnectionName);

    Clients = std::make_unique<TJEXClients>();
    Clients->SetConnection(FConnectionName);
    Clients->SetJEXVersion(15);
    Clients->SetMaxDBMajor(5);
    Clients->SetMaxDBMinor(7);
    Clients->SetMinDBMajor(5);
    Clients->SetMinDBMinor(1);
    Clients->SetLocalRegistry(true);

    // Connection() does not open the link; the queries are only bound to it here.
    const QSqlDatabase db = Connection();
    Query = std::make_unique<SqlQuery>(db);
    qryLock = std::make_unique<SqlQuery>(db);
    qryCustomerGroups = std::make_unique<TJEXDataSet>(db);
    qryCustomerGroups->setSql(kCustomerGroupsSql);
    qryCustomerGroups->setDefaultValues(true);
    qryCustomerGroups->fieldDef(QStringLiteral("LANGBEZ")).required = true;
    qryCompany = std::make_unique<TJEXDataSet>(db);
    qryCompany->setSql(kCompanySql);
    qryStaff = std::make_unique<TJEXDataSet>(db);
    qryStaff->setSql(kStaffSql);
    qryTradeGroups = std::make_unique<TJEXDataSet>(db);
    qryTradeGroups->setSql(kTradeGroupsSql);


    DataModuleCreate();
}

TDM1::~TDM1()
{
    DataModuleDestroy();
}

void TDM1::DataModuleCreate()
{
    // A failed or empty client configuration is recorded on Clients as an error text and code
    // instead of being thrown, so the caller must check Clients for it.
    if (!Clients->ReadClientsFromConfig() || Clients->GetClientCount() == 0) {
        Clients->SetLastError(QStringLiteral("Keine Mandanten vorhanden!"));
        Clients->SetLastErrorCode(QStringLiteral("NO_CLIENTS"));
    }
}

void TDM1::DataModuleDestroy()
{
    // Nothing to give back by hand: the queries and the client manager end
    // with the module, the connection with the client manager.
}

QSqlDatabase TDM1::Connection() const
{
    // false: hands back the connection as it is, without trying to open it.
    return QSqlDatabase::database(FConnectionName, false);
}

// ---- record locks ---------------------------------------------------------

QString TDM1::LockName(int ModulId, int RecordId) const
{
    // Database "shop", module 3 and record 42 give "shop_MOD_3_RECID_42", so the same record in
    // two databases on one server gets two different locks.
    return qryLock->database().databaseName() + QStringLiteral("_MOD_") + QString::number(ModulId)
           + QStringLiteral("_RECID_") + QString::number(RecordId);
}

bool TDM1::LockStatement(const QString& sql, int ModulId, int RecordId, QVariant* result)
{
    // qryLock is shared by every lock call, so it is closed and its parameters cleared before the
    // new statement, and closed again afterwards so no result stays open.
    qryLock->close();
    qryLock->setSql(sql);
    qryLock->clearParams();
    qryLock->bind(QStringLiteral("LOCK"), LockName(ModulId, RecordId));
    qryLock->exec();
    // Exactly one row counts as an answer; otherwise result is set to a null QVariant and false is
    // returned. result must point to a QVariant.
    const bool oneRow = qryLock->rowCount() == 1;
    *result = oneRow ? qryLock->value(QStringLiteral("LOCKVAR")) : QVariant();
    qryLock->close();
    return oneRow;
}

TJEXServerLock TDM1::Lock(int ModulId, int RecordId)
{
    if (RecordId <= 0)
        return {};  // a new, unsaved row has nothing to lock
    return TJEXServerLock::tryTake(qryLock->database(), LockName(ModulId, RecordId));
}

bool TDM1::ReleaseLock(int ModulId, int RecordId)
{
    return TJEXServerLock::releaseByName(qryLock->database(), LockName(ModulId, RecordId));
}

bool TDM1::IsUsedLock(int ModulId, int RecordId)
{
    // IS_FREE_LOCK gives 1 for a free name, 0 for a held one and NULL on failure; 0 and NULL both
    // count as used here, while a query without one row gives false.
    QVariant v;
    return LockStatement(QStringLiteral("SELECT IS_FREE_LOCK(:LOCK) As LOCKVAR"), ModulId, RecordId, &v)
           && (v.isNull() || v.toInt() == 0);
}

int TDM1::GetLockSession(int ModulId, int RecordId)
{
    // IS_USED_LOCK gives the holding connection's id or NULL; only a positive id is returned,
    // anything else becomes -1.
    QVariant v;
    if (LockStatement(QStringLiteral("SELECT IS_USED_LOCK(:LOCK) As LOCKVAR"), ModulId, RecordId, &v)
        && !v.isNull() && v.toLongLong() > 0)
        return v.toInt();
    return -1;
}

// ---- project open counter and small services ------------------------------------

std::unique_ptr<SqlQuery> TDM1::GetQuery() const
{
    // The caller owns the query, so each service works on its own query and shares no state with
    // the others.
    return Clients->GetQuery();
}

void TDM1::UpdateProjectCount(int RecordId, int Counter)
{
    // A stored negative count is taken as 0 before Counter is added, and the sum is kept at 0 or
    // above: 3 with -5 gives 0, -2 with +1 gives 1.
    auto sql = Clients->GetSql();
    sql->setSql(
        QStringLiteral("UPDATE ZEITEN_PROJEKT SET ZAEHLER = GREATEST(IF(ZAEHLER < 0,0,ZAEHLER) +:Z, 0) WHERE ZP_ID=:ID"));
    sql->bind(QStringLiteral("ID"), RecordId);
    sql->bind(QStringLiteral("Z"), Counter);
    sql->exec();
}

// One statement: a reset committed between a look at its time and the -1
// would otherwise let the -1 take a count that belongs to another program.
void TDM1::TakeBackProjectCount(int RecordId, const QDateTime& countedAt)
{
    // A time not known is older than any reset.
    const QString at = countedAt.isValid() ? countedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                           : QStringLiteral("1000-01-01 00:00:00");
    auto sql = Clients->GetSql();
    // The NOT EXISTS makes the -1 depend on the reset time: counted at 10:00 with a reset noted at
    // 10:05 leaves the counter as it is, while a reset at 09:55 lets it drop, though never below
    // 0.
    sql->setSql(QStringLiteral("UPDATE ZEITEN_PROJEKT SET ZAEHLER = GREATEST(ZAEHLER - 1, 0) WHERE ZP_ID=:ID "
                               "AND NOT EXISTS (SELECT 1 FROM REGISTRY WHERE MAINKEY=:KEY AND NAME=:NAME "
                               "AND VAL_DATE >= :AT)"));
    sql->bind(QStringLiteral("ID"), RecordId);
    sql->bind(QStringLiteral("KEY"), TJEXCountedProjects::ResetKey);
    sql->bind(QStringLiteral("NAME"), TJEXCountedProjects::ResetName);
    sql->bind(QStringLiteral("AT"), at);
    sql->exec();
}

int TDM1::GetProjectCount(int RecordId)
{
    auto q = GetQuery();
    q->setSql(QStringLiteral("SELECT IF(ZAEHLER<0,0,ZAEHLER) AS ZAEHLER FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID"));
    q->bind(QStringLiteral("ID"), RecordId);
    q->exec();
    // No row, or several rows, give 0; a stored negative count reads as 0.
    return q->rowCount() == 1 ? q->asInt(QStringLiteral("ZAEHLER")) : 0;
}

// The time goes with the counts: the counts a program left before it are
// dropped at its next sign-in, not taken from those who open the project since.
void TDM1::DeleteUserLock()
{
    // Zeroing and noting the reset commit together or not at all; TakeBackProjectCount compares
    // against that noted time.
    TJEXTransaction transaction(Connection());
    auto sql = Clients->GetSql();
    sql->setSql(QStringLiteral("UPDATE ZEITEN_PROJEKT SET ZAEHLER = 0 WHERE ZAEHLER <> 0"));
    sql->exec();
    TJEXCountedProjects::noteReset(*Clients);
    transaction.commit();
}

void TDM1::UpdateReceiptArticles(TUpdateType ut, int id)
{
    // taskStatement gets SQL only for utErase, the one case that runs it.
    QSqlDatabase db = Connection();
    auto taskStatement = GetQuery();
    auto stampStatement = GetQuery();
    auto tasks = GetQuery();
    switch (ut) {
    case TUpdateType::utMove:
        // ZA_ID -1 too: a "P" stamp belongs to the project itself, and the
        // project-stamp view selects ZA_ID = -1.
        stampStatement->setSql(
            QStringLiteral("UPDATE ZEITEN_STEMPEL SET TYP = 'P', POS_ID = -1, ZA_ID = -1 WHERE ZA_ID = :ZA_ID"));
        break;
    case TUpdateType::utDelete:
        stampStatement->setSql(QStringLiteral("DELETE FROM ZEITEN_STEMPEL WHERE ZA_ID = :ZA_ID"));
        break;
    case TUpdateType::utErase:
        taskStatement->setSql(
            QStringLiteral("UPDATE ZEITEN_AUFGABEN SET POS_ID = -1, VORGANG_ID = -1 WHERE ZA_ID = :ZA_ID"));
        stampStatement->setSql(QStringLiteral("UPDATE ZEITEN_STEMPEL SET POS_ID = -1 WHERE ZA_ID = :ZA_ID"));
        break;
    }
    // One transaction: a failure leaves the document's tasks and stamps as they were.
    TJEXTransaction transaction(db);
    {
        // The document's tasks are read first; each task's stamps are then changed through its
        // ZA_ID.
        tasks->setSql(QStringLiteral("SELECT ZA_ID FROM ZEITEN_AUFGABEN WHERE VORGANG_ID = :ID"));
        tasks->bind(QStringLiteral("ID"), id);
        tasks->exec();
        for (; !tasks->eof(); tasks->next()) {
            const int taskId = tasks->asInt(QStringLiteral("ZA_ID"));
            // For utErase the task's VORGANG_ID becomes -1 here, so the DELETE after the loop no
            // longer matches it and the task stays; for utMove and utDelete that DELETE removes
            // every task of the document.
            if (ut == TUpdateType::utErase) {
                taskStatement->bind(QStringLiteral("ZA_ID"), taskId);
                taskStatement->exec();
            }
            stampStatement->bind(QStringLiteral("ZA_ID"), taskId);
            stampStatement->exec();
        }
        // tasks is reused for the DELETE, so the SELECT's result is closed first.
        tasks->close();
        tasks->setSql(QStringLiteral("DELETE FROM ZEITEN_AUFGABEN WHERE VORGANG_ID = :ID"));
        tasks->bind(QStringLiteral("ID"), id);
        tasks->exec();
    }
    transaction.commit();
}

bool TDM1::TodoExists(int id)
{
    auto q = GetQuery();
    q->setSql(QStringLiteral("SELECT ZA_ID FROM ZEITEN_AUFGABEN WHERE POS_ID = :ID"));
    q->bind(QStringLiteral("ID"), id);
    q->exec();
    // True when at least one task refers to id through POS_ID.
    return !q->isEmpty();
}

bool TDM1::IsOpenTime(int RecordId)
{
    auto q = GetQuery();
    // Open means at least one stamp of the project with ABGERECHNET and DEL_FLAG both 0.
    q->setSql(QStringLiteral("SELECT ZS_ID FROM ZEITEN_STEMPEL WHERE ZP_ID = :ID AND ABGERECHNET=0 AND DEL_FLAG=0"));
    q->bind(QStringLiteral("ID"), RecordId);
    q->exec();
    return !q->isEmpty();
}

QString TDM1::GetProjectDescription(int id, const QString& artno)
{
    auto q = GetQuery();
    // Every matching line ends with CR LF, the last one too; no match gives an empty string.
    q->setSql(QStringLiteral("SELECT BEZEICHNUNG FROM JOURNALPOS WHERE JOURNAL_ID = :id AND ARTNUM = :artno  "));
    q->bind(QStringLiteral("id"), id);
    q->bind(QStringLiteral("artno"), artno);
    q->exec();
    QString text;
    for (; !q->eof(); q->next())
        text += q->asString(QStringLiteral("BEZEICHNUNG")) + QStringLiteral("\r\n");
    return text;
}

int TDM1::GetResourceCount()
{
    auto q = GetQuery();
    // Grouping by MA_ID yields one row per MA_ID value, so the row count is the number of distinct
    // MA_ID values in ZEITEN_PROJEKT.
    q->setSql(QStringLiteral("SELECT ZP_ID FROM ZEITEN_PROJEKT GROUP BY MA_ID"));
    q->exec();
    return q->rowCount();
}

// %.2d pads each part to at least two digits: 135 gives "02:15", 6000 gives "100:00".
QString TDM1::GetHourMinuteString(int Minute)
{
    // Truncating division: the minutes keep the sign (-90 gives -01:-30).
    return QString::asprintf("%.2d:%.2d", Minute / 60, Minute % 60);
}

TJEXSearchCondition TDM1::GetSearchSQL(const QStringList& Felder, const QString& Suchbegriff, const QString& Prefix,
                                       const QString& Suffix)
{
    return TJEXSearchCondition::build(Felder, Suchbegriff, Prefix, Suffix);
}

// ---- SQL monitor ------------------------------------------------------------------

bool TDM1::SQLMonitorActive() const
{
    // Active means debug messages of the SQL logging category are enabled.
    return lcSql().isDebugEnabled();
}

void TDM1::SetSQLMonitorActive(bool on)
{
    // lcSql() hands out a const category; the cast lets its debug level be switched at run time.
    const_cast<QLoggingCategory&>(lcSql()).setEnabled(QtDebugMsg, on);
}

void TDM1::SQlMonitorOff()
{
    // Saves the current state for SQLMonitorOn; a second Off before On saves false, and On then
    // leaves the monitor off.
    FSQLMonitorWasActive = SQLMonitorActive();
    SetSQLMonitorActive(false);
}

void TDM1::SQLMonitorOn()
{
    // Restores the state saved by Off and resets the saved flag, so another On without an Off
    // before it turns the monitor off.
    SetSQLMonitorActive(FSQLMonitorWasActive);
    FSQLMonitorWasActive = false;
}
