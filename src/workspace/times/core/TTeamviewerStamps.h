#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The stamps taken over from remote-support sessions: their comment starts
// with the session's device id, their begin is the session's start (to the
// minute, as stamps are stored). A session is taken when the user has such a
// stamp that is not deleted.
class TTeamviewerStamps {
public:
    // "Teamviewer Verbindung zu (<id>)", the first line of the stamp's comment.
    static QString CommentHead(const QString& tvid);
    static bool IsTaken(const QSqlDatabase& db, int userId, const QString& tvid, const QDateTime& start);
};
