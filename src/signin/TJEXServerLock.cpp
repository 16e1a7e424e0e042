#include "signin/TJEXServerLock.h"

#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"

namespace {
// Lock names are server-wide: the database name keeps clients apart. The
// server allows 64 characters.
const QString kLockName = QStringLiteral("LEFT(CONCAT(:NAME,'_',IFNULL(DATABASE(),'')),64)");
}  // namespace

TJEXServerLock::TJEXServerLock(const QSqlDatabase& db, const QString& name, const QString& busyText,
                               int timeoutSeconds)
    : m_db(db), m_name(name)
{
    const QVariant got = SqlQuery::scalar(m_db, QStringLiteral("SELECT GET_LOCK(%1, :TIMEOUT)").arg(kLockName),
                                          {{QStringLiteral("NAME"), m_name}, {QStringLiteral("TIMEOUT"), timeoutSeconds}});
    if (got.isNull() || got.toInt() != 1)
        throw EDatabaseError(busyText);
}

TJEXServerLock::~TJEXServerLock()
{
    try {
        SqlQuery::scalar(m_db, QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(kLockName),
                         {{QStringLiteral("NAME"), m_name}});
    } catch (const EDatabaseError&) {
        // A lost connection has released the lock already.
    }
}
