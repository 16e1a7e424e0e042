#include "workspace/times/core/TTimeOverlapCheck.h"

#include "platform/SqlQuery.h"
#include "platform/TJEXWallClock.h"

namespace {

QDateTime toMinute(const QDateTime& value)
{
    return TJEXWallClock::fromFields(value.date(), QTime(value.time().hour(), value.time().minute()));
}

}  // namespace

TTimeOverlap TTimeOverlapCheck::Find(const QSqlDatabase& db, int userId, int ownStampId, const QDateTime& from,
                                     const QDateTime& to)
{
    TTimeOverlap overlap;
    if (!from.isValid() || !to.isValid())
        return overlap;
    // Both sides to the minute, as the new stamp will be stored: a stamp
    // stopped at 11:23:26 ends in the minute the next one begins (11:23:48).
    // With the minute limits V and B: the other's begin cut to the minute lies
    // before B exactly when its begin does; its end cut to the minute lies
    // after V exactly when its end reaches the minute after V.
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT BEGINN, ENDE FROM ZEITEN_STEMPEL WHERE MA_ID = :MA AND DEL_FLAG = 0 "
                            "AND ZS_ID <> :ZS AND BEGINN < :BIS AND (ENDE IS NULL OR ENDE >= :NACH_VON) "
                            "ORDER BY BEGINN LIMIT 1"));
    q.bind(QStringLiteral("MA"), userId);
    q.bind(QStringLiteral("ZS"), ownStampId > 0 ? ownStampId : -1);
    q.bind(QStringLiteral("NACH_VON"), TJEXWallClock::toText(toMinute(from).addSecs(60)));
    q.bind(QStringLiteral("BIS"), TJEXWallClock::toText(toMinute(to)));
    q.open();
    if (q.eof())
        return overlap;
    overlap.found = true;
    overlap.begin = q.asDateTime(QStringLiteral("BEGINN"));
    overlap.end = q.asDateTime(QStringLiteral("ENDE"));
    return overlap;
}

QString TTimeOverlapCheck::QuestionText(const TTimeOverlap& overlap)
{
    const QString begin = overlap.begin.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const QString end = overlap.end.isValid()
                            ? overlap.end.toString(overlap.end.date() == overlap.begin.date() ? QStringLiteral("HH:mm")
                                                                                           : QStringLiteral("dd.MM.yyyy HH:mm"))
                            : QStringLiteral("läuft");
    return QStringLiteral("Der Zeitstempel überschneidet sich mit einem anderen Zeitstempel (%1 - %2).\r\n"
                          "Soll er trotzdem gespeichert werden?")
        .arg(begin, end);
}
