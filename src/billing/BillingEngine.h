#pragma once

#include "billing/BillingDocument.h"
#include "platform/Decimal.h"
#include "signin/TJEXGlobalSettings.h"
#include "signin/TJEXServerLock.h"
#include "signin/TJEXServerLockSet.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

class TDM1;
class TJEXArticle;
class TJEXTax;

// What billing needs of the project, read from the database at every run.
struct BillingContext {
    int projectId = -1;
    QString name;            // ZEITEN_PROJEKT.NAME
    int source = 0;          // QUELLE: 18 order, 13 invoice
    int documentId = -1;     // VORGANG_ID
    int addressId = -1;      // ADDR_ID
    QString documentNumber;  // JOURNAL.VRENUM of the document
    bool documentExists = false;

    // Advisory-lock module of the document kind; 0 for any other kind.
    int lockModule() const { return source == 18 ? 2020 : source == 13 ? 2040 : 0; }
};

// One billing run without widgets: bills the ticked, finished, unbilled time
// stamps of a project into the project's ERP order or invoice. The run is all
// or nothing: it locks the document (ERP advisory lock), writes every
// position, link, header total and the billed marks in one transaction, and
// releases the lock; on any error the transaction rolls back, the lock is
// released and the first error is thrown (EDatabaseError) to the caller.
// Each stamp it bills is held under the stamp's record lock until the
// transaction has ended; a stamp open in an editor elsewhere is left out.
class BillingEngine {
public:
    // Refused: the run found something it must not bill (message() names it)
    // and wrote nothing. BilledConnectionLost: the billing is committed, but
    // the connection was lost before the document lock could be released.
    enum class Outcome { Billed, NoRight, WrongDocument, Locked, NotTransactional, Refused, BilledConnectionLost };
    // Points of a run where a test may interfere (e.g. kill the session).
    enum class Checkpoint {
        AfterLock,
        AfterFirstPosition,
        AfterLastPosition,
        BeforeFinalUpdate,
        BeforeCommit,
        AfterCommit
    };

    static constexpr int ProjectModule = 12010;
    // The record locks of time stamps (their editor holds them while open).
    static constexpr int StampModule = 12030;
    // No stamp longer than this is billed (31 days in minutes).
    static constexpr qint64 MaxStampMinutes = 31LL * 24 * 60;

    // Before a run: the billing article of the settings cannot be used (not
    // found, a part list or a serial-number article), so the times would go
    // in as free text without price. The question for the user, or empty.
    static QString BillingArticleWarning(const QSqlDatabase& db, const QString& articleNumber);

    explicit BillingEngine(TDM1& dm);
    ~BillingEngine();

    // Refusals return their outcome with message(); database errors throw.
    Outcome Run(int projectId);
    QString message() const { return m_message; }

    BillingContext ReadContext(int projectId) const;
    static bool HasBilledTaskStamps(const QSqlDatabase& db, int projectId);

    // After a run: the stamps marked billed and the positions written.
    const QVector<qint64>& billedStamps() const { return m_billed; }
    const QVector<qint64>& writtenPositions() const { return m_positions; }
    // Ticked project stamps already on a document position: not billed, still ticked.
    const QVector<qint64>& leftStamps() const { return m_leftIds; }
    // The message naming them and the ticked stamps open in an editor
    // elsewhere (not billed either, still ticked); empty when none were left.
    QString leftStampsText() const;

    // Tests only.
    std::function<void(Checkpoint)> checkpointHook;

private:
    struct Stamp;
    struct Group;
    struct Article;
    struct Refusal;
    // A new position, written with the others of the run in multi-row INSERTs.
    struct PendingPosition {
        int position = 0;
        QVariantMap values;  // column -> value
        QVector<qint64> stamps;
        int taskId = -1;
        qint64 recordId = -1;
    };

    bool tablesAreTransactional();
    void clearResults();
    void billInTransaction(const BillingContext& context, TJEXServerLockSet& stampLocks);
    std::vector<Stamp> readTickedStamps(int projectId);
    std::vector<Stamp> lockStamps(std::vector<Stamp> stamps, TJEXServerLockSet& stampLocks);
    static void refuseOverlongStamps(const std::vector<Stamp>& stamps);
    void refuseBadTaxCodesOfImportedPositions(const BillingContext& context, const QVector<int>& positionIds);
    void writeGroup(const BillingContext& context, int positionId, const Group& group, const QString& kind,
                    const QString& subject, int taskId);
    PendingPosition newPosition(const BillingContext& context, const QString& description, const Decimal& quantity);
    void addArticleColumns(const BillingContext& context, const Decimal& quantity, QVariantMap& values);
    QString outOfRangeArticleValue();
    void writeNewPositions(const BillingContext& context);
    void readBackPositionIds(int documentId);
    bool updatePosition(const BillingContext& context, int positionId, const QString& description,
                        const Decimal& quantity);
    void writeUpdatedPosition(const QSqlRecord& row, int positionId, const QString& description,
                              const Decimal& quantity);
    void assignStamps();
    void linkTasks(int documentId);
    void markBilled();
    void loadBillingArticle();
    void reach(Checkpoint point);

    TDM1& m_dm;
    QSqlDatabase m_db;
    QString m_message;
    TJEXGlobalValues m_settings;  // read anew at every run
    DocumentHeader m_header;
    std::unique_ptr<Article> m_article;
    std::unique_ptr<TJEXArticle> m_prices;
    std::unique_ptr<TJEXTax> m_tax;
    int m_nextPosition = 1;
    QVector<qint64> m_billed;
    QVector<qint64> m_positions;
    QVector<qint64> m_leftIds;
    QStringList m_leftLines;
    QStringList m_editedLines;
    std::vector<PendingPosition> m_pending;
    QVector<int> m_pendingSlots;  // per written position: index into m_pending, -1 for an update
};
