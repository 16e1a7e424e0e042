#pragma once

#include <QDateTime>
#include <QString>

// Date-times as the database stores them: wall-clock readings without any
// zone. The program keeps them as QDateTime labelled Qt::UTC (a label only:
// nothing is converted), so a time the local zone skips (the spring gap) or
// repeats (the autumn hour) is read, shown, compared and written back exactly
// as stored, and differences never gain or lose a daylight-saving hour.
// TJEXClock::now(), data set values and SqlQuery::asDateTime all use this form;
// never compare them with QDateTime::currentDateTime() or other local times.
class TJEXWallClock {
public:
    // The same date and time fields, zone-free; invalid when the date is.
    // Also takes a local time the zone skips (Qt marks it invalid, its fields stay).
    static QDateTime fromFields(const QDateTime& any);
    static QDateTime fromFields(const QDate& date, const QTime& time);
    // "yyyy-MM-dd HH:mm:ss" (also with a "T"), the server's text; invalid for anything else.
    static QDateTime fromText(const QString& text);
    // The server's text of the fields (whole seconds).
    static QString toText(const QDateTime& value);

    // Whole minutes from `from` to `to`, cut toward zero like the server's
    // TIMESTAMPDIFF(MINUTE, from, to): negative when `to` is earlier.
    static qint64 minutesBetween(const QDateTime& from, const QDateTime& to);
    static qint64 secondsBetween(const QDateTime& from, const QDateTime& to);
};
