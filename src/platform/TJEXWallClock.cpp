/*
 * Converts between stored wall-clock readings, the server's text and Qt values, labelling every
 * valid result Qt::UTC so no zone conversion ever happens. Differences are worked out from
 * calendar fields rather than epoch times, so no zone offset enters them. Both fromText and
 * fromFields(QDateTime) go through fromFields(date, time), which alone decides validity.
 */
#include "platform/TJEXWallClock.h"

namespace {
// Seconds since a fixed origin, counted on the calendar alone.
qint64 wallSeconds(const QDateTime& value)
{
    // Julian day times 86400 plus the seconds into the day; milliseconds are cut, so 10:00:00.900
    // and 10:00:00.100 count as the same second.
    return value.date().toJulianDay() * 86400 + value.time().msecsSinceStartOfDay() / 1000;
}
}  // namespace

QDateTime TJEXWallClock::fromFields(const QDateTime& any)
{
    return fromFields(any.date(), any.time());
}

QDateTime TJEXWallClock::fromFields(const QDate& date, const QTime& time)
{
    if (!date.isValid())
        return {};
    // A missing or invalid time becomes midnight instead of making the whole value invalid.
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

QDateTime TJEXWallClock::fromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 10)
        return {};
    const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (t.size() == 10)
        return fromFields(date, QTime(0, 0));
    // Any separator other than a space or a T at position 10 rejects the text, e.g.
    // "2024-05-0112:00:00".
    if (t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T'))
        return {};
    QString clock = t.mid(11);
    const QTime time = QTime::fromString(clock, clock.contains(QLatin1Char('.')) ? QStringLiteral("HH:mm:ss.z")
                                                                                : QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        return {};
    return fromFields(date, time);
}

QString TJEXWallClock::toText(const QDateTime& value)
{
    if (!value.date().isValid())
        return {};
    return value.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
           + value.time().toString(QStringLiteral("HH:mm:ss"));
}

qint64 TJEXWallClock::secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return wallSeconds(to) - wallSeconds(from);
}

qint64 TJEXWallClock::minutesBetween(const QDateTime& from, const QDateTime& to)
{
    return secondsBetween(from, to) / 60;  // C++ division cuts toward zero, as the server does
}
