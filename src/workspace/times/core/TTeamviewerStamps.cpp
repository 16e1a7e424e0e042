/*
 * Builds the comment head of a remote-support stamp and counts the user's undeleted stamps that
 * begin at the session's minute and whose plain or rich comment starts with that head; any such
 * stamp means the session is already taken.
 */
#include "workspace/times/core/TTeamviewerStamps.h"

#include "platform/SqlQuery.h"
#include "platform/TJEXWallClock.h"

QString TTeamviewerStamps::CommentHead(const QString& tvid)
{
    return QStringLiteral("Teamviewer Verbindung zu (") + tvid + QLatin1Char(')');
}

bool TTeamviewerStamps::IsTaken(const QSqlDatabase& db, int userId, const QString& tvid, const QDateTime& start)
{
    if (!start.isValid())
        return false;
    // Seconds are cut off, so a start of 09:14:52 is looked up as 09:14:00.
    const QDateTime minute = TJEXWallClock::fromFields(start.date(), QTime(start.time().hour(), start.time().minute()));
    // The head is compared as a prefix of the stored text, never as a pattern.
    const QVariant found = SqlQuery::scalar(
        db,
        QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE MA_ID = :MA AND DEL_FLAG = 0 AND BEGINN = :B AND "
                       "(LEFT(KOMMENTAR_PLAINTEXT, CHAR_LENGTH(:H)) = :H OR LEFT(KOMMENTAR, CHAR_LENGTH(:H)) = :H)"),
        {{QStringLiteral("MA"), userId},
         {QStringLiteral("B"), TJEXWallClock::toText(minute)},
         {QStringLiteral("H"), CommentHead(tvid)}});
    return found.toInt() > 0;
}
