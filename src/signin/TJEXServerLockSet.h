#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// Record locks of many rows (GET_LOCK under the exact names other programs
// use), taken and given back a few hundred per statement: a run over
// thousands of rows sends a handful of statements, not one per row.
//
// Like TJEXServerLock: nothing waits (a lock another session holds is simply
// not taken), the set gives back what it holds when it ends and never throws
// there, it can be moved, and given back while a transaction is open on its
// connection the locks stay held on the server until that transaction has
// ended. Only the locks this set took are given back; a name the session held
// already is counted by the server and stays held once as before.
class TJEXServerLockSet {
public:
    // Names per statement: some 30 kB of SQL for record lock names.
    static constexpr int NamesPerStatement = 500;

    TJEXServerLockSet() = default;  // holds nothing
    ~TJEXServerLockSet();

    TJEXServerLockSet(TJEXServerLockSet&& other) noexcept;
    TJEXServerLockSet& operator=(TJEXServerLockSet&& other) noexcept;
    TJEXServerLockSet(const TJEXServerLockSet&) = delete;
    TJEXServerLockSet& operator=(const TJEXServerLockSet&) = delete;

    // One attempt at each lock, without waiting. The set holds those the
    // server gave; the others are held by another session. A failing
    // statement (say, a lost connection) throws EDatabaseError, and the locks
    // taken until then are given back.
    [[nodiscard]] static TJEXServerLockSet tryTake(const QSqlDatabase& db, const QStringList& exactNames);

    // Whether the lock of the name asked for at this place was taken.
    bool took(qsizetype askedIndex) const { return m_took.at(size_t(askedIndex)); }
    // The names held, in the order asked for.
    const QStringList& names() const { return m_names; }
    qsizetype size() const { return m_names.size(); }
    bool isEmpty() const { return m_names.isEmpty(); }

    // Gives every lock back now, or inside a transaction at its end. A
    // failing statement throws EDatabaseError (a lost connection has released
    // the locks). Afterwards the set holds nothing.
    void release();

private:
    static void releaseNow(const QSqlDatabase& db, const QStringList& names);
    void releaseQuietly() noexcept;

    QSqlDatabase m_db;
    QStringList m_names;
    std::vector<bool> m_took;  // per name asked for
};
