#include "signin/TJEXProgramRun.h"

#include "platform/EDatabaseError.h"

#include <QUuid>

const QString TJEXProgramRun::NamePrefix = QStringLiteral("TEMPALO_RUN_");

void TJEXProgramRun::start()
{
    m_lock = TJEXServerLock();
    m_serverStart = QDateTime();
    // 12 + 32 characters: within the server's 64 for a lock name.
    m_name = NamePrefix + QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// The server's clock in UTC: a change of its zone's offset moves nothing. Its
// seconds are cut, and the time since counts whole seconds only, so the time
// given is never later than the server's own.
QDateTime TJEXProgramRun::serverNow(const QSqlDatabase& db)
{
    if (!m_lock.isHeld() || !m_serverStart.isValid()) {
        if (m_name.isEmpty())
            start();
        m_lock = TJEXServerLock::tryTake(db, m_name, m_serverStart);
        if (!m_lock || !m_serverStart.isValid())
            throw EDatabaseError(QStringLiteral("Die Sitzungssperre %1 ist nicht zu haben.").arg(m_name));
        m_since.start();
    }
    return m_serverStart.addSecs(m_since.elapsed() / 1000);
}
