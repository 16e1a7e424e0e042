#pragma once

#include "crypto/TJEXSearchCondition.h"
#include "data/TJEXDataChanges.h"
#include "data/TUpdateType.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXServerLock.h"

#include <QObject>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class EDatabaseError;
class TJEXClients;

// The shared data module: the client manager with the program's one database
// connection, the shared queries, the record locks (MySQL advisory locks in
// the ERP's naming), the project open counter and a few small services that
// many forms use. Services run on fresh queries and let database errors pass
// (EDatabaseError); the calling form reports them through its UI context
// (TJEXUiContext::ShowDatabaseError). The module shows no window itself.
class TDM1 : public QObject {
    Q_OBJECT
public:
    static constexpr const char* DefaultConnectionName = "tempalo";

    explicit TDM1(QObject* owner = nullptr, const QString& connectionName = QLatin1String(DefaultConnectionName));
    ~TDM1() override;

    // ---- components ----------------------------------------------------------
    std::unique_ptr<TJEXClients> Clients;
    QSqlDatabase Connection() const;
    std::unique_ptr<SqlQuery> Query;            // general query for short statements
    std::unique_ptr<TJEXDataSet> qryCustomerGroups;
    std::unique_ptr<TJEXDataSet> qryCompany;
    std::unique_ptr<TJEXDataSet> qryStaff;      // MA_ID and ANZEIGE_NAME only
    std::unique_ptr<TJEXDataSet> qryTradeGroups;
    std::unique_ptr<SqlQuery> qryLock;
    // Notices of committed writes of projects, stamps and tasks (see TJEXDataChanges).
    TJEXDataChanges Changes;

    // ---- properties ------------------------------------------------------------
    bool InClose = false;
    void SetInClose(bool value) { InClose = value; }
    bool DisconnectDB = false;
    void SetDisconnectDB(bool value) { DisconnectDB = value; }

    // ---- record locks ------------------------------------------------------------
    // "<database>_MOD_<module>_RECID_<id>"; taken with a zero timeout.
    QString LockName(int ModulId, int RecordId) const;
    // The record's lock, held for as long as the returned object lives (or
    // until its release()); empty when another session holds it or the record
    // is not saved yet (RecordId <= 0).
    [[nodiscard]] TJEXServerLock Lock(int ModulId, int RecordId);
    // Releases the lock by its name, whoever in this session took it (inside
    // a transaction at its end): true when the server released it (false:
    // held by another session, or by none).
    bool ReleaseLock(int ModulId, int RecordId);
    bool IsUsedLock(int ModulId, int RecordId);
    int GetLockSession(int ModulId, int RecordId);

    // ---- project open counter and small services ----------------------------------
    // Adds Counter to the open counter; the column never goes below 0.
    void UpdateProjectCount(int RecordId, int Counter);
    // The -1 of a count raised at countedAt (the server's time, UTC; invalid:
    // not known): none when "Nutzersperre löschen" has cleared every count
    // since (for an unknown time: ever); never below 0.
    void TakeBackProjectCount(int RecordId, const QDateTime& countedAt);
    int GetProjectCount(int RecordId);
    // Every open counter to 0, with the time of it noted on the server.
    void DeleteUserLock();
    void UpdateReceiptArticles(TUpdateType ut, int id);
    bool TodoExists(int id);
    bool IsOpenTime(int RecordId);
    QString GetProjectDescription(int id, const QString& artno);
    int GetResourceCount();
    static QString GetHourMinuteString(int Minute);
    std::unique_ptr<SqlQuery> GetQuery() const;
    // The search condition over the columns Felder with bound words (see TJEXSearchCondition).
    static TJEXSearchCondition GetSearchSQL(const QStringList& Felder, const QString& Suchbegriff,
                                            const QString& Prefix, const QString& Suffix);

    // ---- SQL monitor -----------------------------------------------------------------
    bool SQLMonitorActive() const;
    void SetSQLMonitorActive(bool on);
    void SQlMonitorOff();
    void SQLMonitorOn();

private:
    void DataModuleCreate();
    void DataModuleDestroy();
    bool LockStatement(const QString& sql, int ModulId, int RecordId, QVariant* result);

    QString FConnectionName;
    bool FSQLMonitorWasActive = false;
};

// The program's data module (created first at start-up, destroyed last).
extern TDM1* DM1;
