#pragma once

#include "signin/TJEXProgramRun.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TJEXClients;
class TJEXLocalRegistry;

// The projects whose open counter ZAEHLER this program raised and has not
// taken back yet, noted in the machine-local store per Windows user and
// computer, per database and signed-in user. The counter is a column, not a
// session's lock: a crash or a lost connection leaves it raised, and a later
// sign-in of the same user on the same database finds here what to take back.
// Counts that programs on other computers raised are never listed here.
//
// Each run of the program (TJEXProgramRun, a new one per sign-in) keeps its
// counts in a row of its own, named after the run, with the server's time
// taken before each +1; it writes only that row, at once after each change
// (it must outlive a crash). A sign-in takes back only what runs left whose
// lock is free (they no longer run); it takes the lock itself while it does,
// so two sign-ins never take back the same count. "Nutzersperre löschen"
// notes its time on the server (noteReset); a count raised before it was
// cleared by it and is dropped without its -1.
//
// A row without a run (written by an older version of the program) has
// neither a lock nor times: its counts go back only while no other run of
// this user here holds its lock, and only as long as no reset was ever noted.
//
// Failures of the store when writing are logged and dropped: a count it
// could not note is one it cannot take back later, nothing worse.
class TJEXCountedProjects {
public:
    // REGISTRY row of the last reset of every count: VAL_DATE, the server's time in UTC.
    static const QString ResetKey;   // "ZEITEN_STEMPEL"
    static const QString ResetName;  // "ZAEHLER_RESET"

    // Starts a new run for the signed-in user on the active client's database.
    void load(TJEXLocalRegistry& store, const TJEXClients& clients);

    // One entry for each count raised (a project counted twice is listed twice).
    QList<int> projects() const;
    // Before a +1: the run's lock is held; the time returned is not after the +1.
    QDateTime beginCount();
    // After its +1 was written, with the time beginCount gave before it.
    void add(int projectId, const QDateTime& countedAt);
    // When the project's count was raised (invalid: not known).
    QDateTime countedAt(int projectId) const;
    // After its -1 was written: one entry goes.
    void remove(int projectId);

    using TakeBack = std::function<void(int projectId, const QDateTime& countedAt)>;
    // Once after the sign-in (load): hands each count left by a run that no
    // longer runs to takeBack (its -1) and forgets it once done. A failing -1
    // (EDatabaseError) stops here; the counts not taken back stay noted.
    void takeBackLeft(const TakeBack& takeBack);

    // Notes the time of a reset of every count (inside the reset's
    // transaction, after the reset). Throws EDatabaseError when it could not.
    static void noteReset(TJEXClients& clients);

    // Windows user, computer, database (server, port, name) and user id.
    static QString KeyOf(const TJEXClients& clients);

private:
    struct Entry {
        int projectId = 0;
        QDateTime countedAt;
    };
    static QList<Entry> parse(const QString& text);
    static QString format(const QList<Entry>& entries);
    QString rowName(const QString& run) const;
    QString oldRowClaim() const;
    void takeBackRow(const QString& rowName, const TakeBack& takeBack);
    void write(TJEXLocalRegistry& store, const QString& rowName, const QList<Entry>& entries) const;
    void store() const;

    const TJEXClients* m_clients = nullptr;
    QString m_file;  // empty: nobody signed in, nothing is noted
    QString m_appName;
    QString m_key;
    TJEXProgramRun m_run;
    QList<Entry> m_entries;
    QStringList m_rowsAtSignIn;  // the rows of the key as the sign-in found them
};
