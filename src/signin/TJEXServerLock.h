#pragma once

#include <QSqlDatabase>
#include <QString>

// Holds a server-side advisory lock (GET_LOCK) for its lifetime, so that
// programs sharing one database run a read-then-write one after the other.
// The lock name is made per database; waiting longer than the timeout throws
// EDatabaseError with the given text.
class TJEXServerLock {
public:
    TJEXServerLock(const QSqlDatabase& db, const QString& name, const QString& busyText, int timeoutSeconds = 10);
    ~TJEXServerLock();
    TJEXServerLock(const TJEXServerLock&) = delete;
    TJEXServerLock& operator=(const TJEXServerLock&) = delete;

private:
    QSqlDatabase m_db;
    QString m_name;
};
