#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// A server-side advisory lock (GET_LOCK) held for the lifetime of this object:
// programs and sessions sharing one database use them to work one after the
// other on a number range, a change log or a record being edited.
//
// Two ways to take one:
// - the waiting form (constructor) for short read-then-write steps: the name
//   is made per database, and a lock that does not come within the timeout
//   throws EDatabaseError with the given text;
// - tryTake() for record locks: the name is used exactly as given (other
//   programs on the database use the same names) and nothing waits; a lock
//   held by another session gives an empty object, not an exception.
//
// The destructor gives a held lock back and never throws (a lost connection
// has released it already). release() gives it back earlier and says whether
// the server did. A lock can be moved, so it can stay with an editor for as
// long as a record is open.
//
// Given back while a transaction (TJEXTransaction) is open on its connection,
// a lock stays held on the server until that transaction has ended: whoever
// takes it next reads what was written under it, committed or rolled back.
// (The server counts a lock taken again by the same session, so taking it
// anew inside that transaction still works.)
class TJEXServerLock {
public:
    TJEXServerLock() = default;  // holds nothing
    TJEXServerLock(const QSqlDatabase& db, const QString& name, const QString& busyText, int timeoutSeconds = 10);
    ~TJEXServerLock();

    TJEXServerLock(TJEXServerLock&& other) noexcept;
    TJEXServerLock& operator=(TJEXServerLock&& other) noexcept;
    TJEXServerLock(const TJEXServerLock&) = delete;
    TJEXServerLock& operator=(const TJEXServerLock&) = delete;

    // One attempt at the lock of exactly this name, without waiting. Empty
    // when another session holds it or the server answers NULL; a failing
    // statement (say, a lost connection) throws EDatabaseError.
    [[nodiscard]] static TJEXServerLock tryTake(const QSqlDatabase& db, const QString& exactName);
    // The same, also giving the server's time (UTC, whole seconds) when it
    // answered, in the same round trip.
    [[nodiscard]] static TJEXServerLock tryTake(const QSqlDatabase& db, const QString& exactName,
                                                QDateTime& serverTimeUtc);

    bool isHeld() const { return m_held; }
    explicit operator bool() const { return m_held; }
    // The lock's name on the server (empty when nothing was taken).
    const QString& name() const { return m_name; }

    // True when the server still names this connection as the holder: false
    // after someone released the lock by its name behind this object's back.
    bool isHeldOnServer() const;

    // Gives the lock back now, or inside a transaction at its end. True when
    // the server released it (or will); false when nothing was held or the
    // lock was no longer this session's. A failing statement throws
    // EDatabaseError. Afterwards the object holds nothing.
    bool release();

    // The same for a lock of exactly this name that this session took
    // without keeping an object for it.
    static bool releaseByName(const QSqlDatabase& db, const QString& exactName);

private:
    TJEXServerLock(const QSqlDatabase& db, const QString& exactName);
    void releaseQuietly() noexcept;

    QSqlDatabase m_db;
    QString m_name;
    bool m_held = false;
};
