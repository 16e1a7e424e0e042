/*
 * Keeps one process-wide clock that is frozen at a set time, runs on from the real wall clock by
 * an offset, or is the real clock itself; setNow and setRunningFrom each clear the other's state.
 */
#include "platform/TJEXClock.h"

#include "platform/TJEXWallClock.h"

namespace {

QDateTime g_fixed;        // frozen time, when valid
qint64 g_offsetMs = 0;    // added to the real clock otherwise

QDateTime realWallClock()
{
    return TJEXWallClock::fromFields(QDateTime::currentDateTime());
}

} // namespace

QDateTime TJEXClock::now()
{
    if (g_fixed.isValid())
        return g_fixed;
    const QDateTime real = realWallClock();
    return g_offsetMs == 0 ? real : real.addMSecs(g_offsetMs);
}

void TJEXClock::setNow(const QDateTime& fixed)
{
    g_fixed = TJEXWallClock::fromFields(fixed);
    g_offsetMs = 0;
}

void TJEXClock::setRunningFrom(const QDateTime& start)
{
    g_fixed = QDateTime();
    // Example: a start one hour ahead of the real clock gives an offset of 3600000 ms. An invalid
    // date gives offset 0.
    g_offsetMs = start.date().isValid() ? realWallClock().msecsTo(TJEXWallClock::fromFields(start)) : 0;
}

void TJEXClock::reset()
{
    g_fixed = QDateTime();
    g_offsetMs = 0;
}
