#pragma once

#include "signin/TJEXServerLock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>

// One run of the program on the server, from a sign-in to the next: a name
// no other run has, whose server lock this run holds for its session from
// its first use on. What the run leaves for later (its open counts) carries
// the name: while the lock is held the run lives; a crash, a lost connection
// or the next sign-in frees it. The name is the lock's name on the server.
//
// The run also reads the server's clock once, so that what it notes is timed
// as the server times a reset, whatever the computer's clock says.
class TJEXProgramRun {
public:
    static const QString NamePrefix;  // "TEMPALO_RUN_"

    // A new run with a new name; the lock of the run before is given back.
    void start();
    const QString& name() const { return m_name; }

    // Holds the run's lock (taken on the first call, on db) and returns the
    // server's time now (UTC, whole seconds), never later than the server's
    // clock. A failing statement throws EDatabaseError.
    QDateTime serverNow(const QSqlDatabase& db);

private:
    QString m_name;
    TJEXServerLock m_lock;
    QDateTime m_serverStart;  // the server's time when the lock was taken
    QElapsedTimer m_since;
};
