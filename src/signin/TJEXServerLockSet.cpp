/*
 * Takes and gives back many advisory locks by exact name, with at most NamesPerStatement lock
 * calls per SELECT. tryTake walks the names in slices, records for each asked name whether the
 * server answered 1, and keeps the taken names in the order asked. release hands those names to
 * releaseNow at once, or at the end of an open transaction. Moves empty the source's lists, so
 * only one set gives the locks back.
 */
#include "signin/TJEXServerLockSet.h"

#include "platform/SqlQuery.h"
#include "platform/TJEXTransaction.h"

#include <algorithm>
#include <utility>

namespace {

// "SELECT F(:L0,...) AS L0, F(:L1,...) AS L1, ..." for one slice of names.
QString lockSql(const char* function, const char* extra, qsizetype count)
{
    QString sql = QStringLiteral("SELECT ");
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            sql += u',';
        // Each call gets its own parameter and column alias, using the slice-local index. For
        // example, count 2 for GET_LOCK with ",0" gives "SELECT GET_LOCK(:L0,0) AS
        // L0,GET_LOCK(:L1,0) AS L1".
        sql += QStringLiteral("%1(:L%2%3) AS L%2").arg(QLatin1String(function)).arg(i).arg(QLatin1String(extra));
    }
    return sql;
}

// Runs F on each name of the slice [first, first + count) in one statement;
// notes which names the server answered 1 for.
void runSlice(const QSqlDatabase& db, const char* function, const char* extra, const QStringList& names,
              qsizetype first, qsizetype count, std::vector<bool>* answeredOne)
{
    SqlQuery q(db);
    q.setSql(lockSql(function, extra, count));
    for (qsizetype i = 0; i < count; ++i)
        q.bind(QStringLiteral("L%1").arg(i), names.at(first + i));
    q.exec();
    // Releasing passes nullptr, so the answers are not read.
    if (!answeredOne)
        return;
    for (qsizetype i = 0; i < count; ++i) {
        // Columns are read by position, which matches the order lockSql built; a missing row
        // counts as not taken.
        const QVariant answer = q.eof() ? QVariant() : q.value(int(i));
        answeredOne->push_back(!answer.isNull() && answer.toInt() == 1);
    }
}

}  // namespace

TJEXServerLockSet TJEXServerLockSet::tryTake(const QSqlDatabase& db, const QStringList& exactNames)
{
    TJEXServerLockSet set;
    set.m_db = db;
    set.m_took.reserve(size_t(exactNames.size()));
    // For example, 1200 names give slices starting at 0, 500 and 1000, holding 500, 500 and 200
    // names. If a slice throws, set is destroyed while unwinding, and its destructor releases the
    // names taken so far.
    for (qsizetype first = 0; first < exactNames.size(); first += NamesPerStatement) {
        const qsizetype count = std::min<qsizetype>(NamesPerStatement, exactNames.size() - first);
        runSlice(db, "GET_LOCK", ",0", exactNames, first, count, &set.m_took);
        // m_took has grown by count entries, so its indexes match positions in exactNames.
        for (qsizetype i = first; i < first + count; ++i)
            if (set.m_took[size_t(i)])
                set.m_names.append(exactNames.at(i));
    }
    return set;
}

TJEXServerLockSet::~TJEXServerLockSet()
{
    releaseQuietly();
}

TJEXServerLockSet::TJEXServerLockSet(TJEXServerLockSet&& other) noexcept
    : m_db(std::move(other.m_db)), m_names(std::exchange(other.m_names, {})), m_took(std::exchange(other.m_took, {}))
{
}

TJEXServerLockSet& TJEXServerLockSet::operator=(TJEXServerLockSet&& other) noexcept
{
    if (this != &other) {
        releaseQuietly();
        m_db = std::move(other.m_db);
        m_names = std::exchange(other.m_names, {});
        m_took = std::exchange(other.m_took, {});
    }
    return *this;
}

void TJEXServerLockSet::release()
{
    // The names are taken out first, so the set holds nothing even when releasing throws, and a
    // second release does nothing.
    const QStringList names = std::exchange(m_names, {});
    if (names.isEmpty())
        return;
    if (TJEXTransaction::depth(m_db) == 0) {
        releaseNow(m_db, names);
        return;
    }
    // A failure then is a lost connection, which has released the locks.
    TJEXTransaction::afterEnd(m_db, [db = m_db, names] { releaseNow(db, names); });
}

void TJEXServerLockSet::releaseNow(const QSqlDatabase& db, const QStringList& names)
{
    for (qsizetype first = 0; first < names.size(); first += NamesPerStatement) {
        const qsizetype count = std::min<qsizetype>(NamesPerStatement, names.size() - first);
        // RELEASE_LOCK answers are not checked; a name that is no longer held simply answers 0 or
        // NULL.
        runSlice(db, "RELEASE_LOCK", "", names, first, count, nullptr);
    }
}

void TJEXServerLockSet::releaseQuietly() noexcept
{
    try {
        release();
    } catch (...) {
        // A lost connection has released the locks already.
    }
}
