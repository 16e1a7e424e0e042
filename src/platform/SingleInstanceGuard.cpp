/*
 * Keeps a lock file named after the guard in the runtime folder, or the temp folder when there is
 * none; acquire() tries once without waiting, and the destructor unlocks only a lock this object
 * took.
 */
#include "platform/SingleInstanceGuard.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleInstanceGuard::SingleInstanceGuard(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    m_path = QDir(folder).filePath(name + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Staleness is decided by the holder's process id, not by age.
    m_lock->setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_held)
        m_lock->unlock();
}

bool SingleInstanceGuard::acquire()
{
    if (!m_held)
        m_held = m_lock->tryLock(0);
    return m_held;
}
