/*
 * Takes and gives back server advisory locks through the server's lock functions, one object per
 * lock name. The waiting constructor builds a per-database name in the same statement that takes
 * the lock, and throws when the lock stays busy. The private constructor and both tryTake forms
 * make one attempt with a zero timeout. Moves hand the held flag over, so only one object gives
 * the lock back. release, the destructor and move assignment all end in releaseByName, which waits
 * for the end of an open transaction before releasing.
 */
#include "signin/TJEXServerLock.h"

#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXTransaction.h"

#include <utility>

namespace {
// Lock names are server-wide: the database name keeps clients apart. The
// server allows 64 characters.
const QString kPerDatabaseNameSql = QStringLiteral(
    "SELECT N AS LOCKNAME, GET_LOCK(N, :TIMEOUT) AS LOCKVAR "
    "FROM (SELECT LEFT(CONCAT(:NAME,'_',IFNULL(DATABASE(),'')),64) AS N) AS L");

const QString kReleaseSql = QStringLiteral("SELECT RELEASE_LOCK(:LOCK) As LOCKVAR");
// IS_USED_LOCK gives the holder's connection id, or NULL when the lock is free. The comparison is
// therefore 1 only when this connection holds the lock; any other holder or a free lock reads as
// not held.
const QString kHeldHereSql = QStringLiteral("SELECT IS_USED_LOCK(:LOCK) = CONNECTION_ID() As LOCKVAR");

// The server's answer to one lock function on the name: true for 1 (not for
// 0 or NULL).
bool answersOne(const QSqlDatabase& db, const QString& sql, const QString& name)
{
    const QVariant answer = SqlQuery::scalar(db, sql, {{QStringLiteral("LOCK"), name}});
    return !answer.isNull() && answer.toInt() == 1;
}
}  // namespace

TJEXServerLock::TJEXServerLock(const QSqlDatabase& db, const QString& name, const QString& busyText,
                               int timeoutSeconds)
    : m_db(db)
{
    SqlQuery q(m_db);
    q.setSql(kPerDatabaseNameSql);
    q.bind(QStringLiteral("NAME"), name);
    q.bind(QStringLiteral("TIMEOUT"), timeoutSeconds);
    q.exec();
    // The name is read back from the server because LEFT(...,64) may have cut it, and release must
    // use the name the server actually locked. For example, NAME "NR" in database "erp" gives
    // "NR_erp".
    m_name = q.asString(QStringLiteral("LOCKNAME"));
    // GET_LOCK answers 1 when taken, 0 on timeout and NULL on error; only 1 counts, and a missing
    // row counts as not taken.
    m_held = !q.eof() && !q.isNull(QStringLiteral("LOCKVAR")) && q.asInt(QStringLiteral("LOCKVAR")) == 1;
    if (!m_held)
        throw EDatabaseError(busyText);
}

TJEXServerLock::TJEXServerLock(const QSqlDatabase& db, const QString& exactName) : m_db(db), m_name(exactName)
{
    // A zero timeout makes one attempt that never waits.
    m_held = answersOne(m_db, QStringLiteral("SELECT GET_LOCK(:LOCK,0) As LOCKVAR"), m_name);
}

TJEXServerLock TJEXServerLock::tryTake(const QSqlDatabase& db, const QString& exactName)
{
    return TJEXServerLock(db, exactName);
}

TJEXServerLock TJEXServerLock::tryTake(const QSqlDatabase& db, const QString& exactName, QDateTime& serverTimeUtc)
{
    SqlQuery q(db);
    // Both answers come from one row, so the time is the server's time at the moment it answered
    // the lock request.
    q.exec(QStringLiteral("SELECT GET_LOCK(:LOCK,0) As LOCKVAR, CAST(UTC_TIMESTAMP() AS CHAR) AS SERVERTIME"),
           {{QStringLiteral("LOCK"), exactName}});
    const QDateTime read =
        QDateTime::fromString(q.asString(QStringLiteral("SERVERTIME")), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The string carries no zone, so the date and time are tagged as UTC, not converted from local
    // time; an unreadable answer gives a null QDateTime.
    serverTimeUtc = read.isValid() ? QDateTime(read.date(), read.time(), Qt::UTC) : QDateTime();
    TJEXServerLock lock;
    lock.m_db = db;
    lock.m_name = exactName;
    // The lock is built field by field because the private constructor would send a GET_LOCK of
    // its own.
    lock.m_held = !q.isNull(QStringLiteral("LOCKVAR")) && q.asInt(QStringLiteral("LOCKVAR")) == 1;
    return lock;
}

TJEXServerLock::~TJEXServerLock()
{
    releaseQuietly();
}

// std::exchange leaves the source with m_held false, so its destructor sends nothing.
TJEXServerLock::TJEXServerLock(TJEXServerLock&& other) noexcept
    : m_db(std::move(other.m_db)), m_name(std::move(other.m_name)), m_held(std::exchange(other.m_held, false))
{
}

TJEXServerLock& TJEXServerLock::operator=(TJEXServerLock&& other) noexcept
{
    if (this != &other) {
        // The lock this object held is given back before it takes over the other's.
        // Self-assignment is skipped, because it would release the lock it is meant to keep.
        releaseQuietly();
        m_db = std::move(other.m_db);
        m_name = std::move(other.m_name);
        m_held = std::exchange(other.m_held, false);
    }
    return *this;
}

bool TJEXServerLock::isHeldOnServer() const
{
    // When m_held is false, the server round trip is skipped.
    return m_held && answersOne(m_db, kHeldHereSql, m_name);
}

bool TJEXServerLock::release()
{
    if (!m_held)
        return false;
    // The flag is cleared before the statement, so a throwing release still leaves the object
    // empty and the destructor does not try again.
    m_held = false;
    return releaseByName(m_db, m_name);
}

bool TJEXServerLock::releaseByName(const QSqlDatabase& db, const QString& exactName)
{
    // Outside a transaction the server releases at once: 1 when this session held the lock, 0 when
    // another session holds it, NULL when nobody does.
    if (TJEXTransaction::depth(db) == 0)
        return answersOne(db, kReleaseSql, exactName);
    // Inside a transaction, ownership is checked now so the caller learns false at once; only the
    // release itself waits.
    if (!answersOne(db, kHeldHereSql, exactName))
        return false;
    // A failure then is a lost connection, which has released the lock.
    TJEXTransaction::afterEnd(db, [db, exactName] { answersOne(db, kReleaseSql, exactName); });
    return true;
}

void TJEXServerLock::releaseQuietly() noexcept
{
    try {
        release();
    } catch (...) {
        // A lost connection has released the lock already.
    }
}
