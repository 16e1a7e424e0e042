#include "platform/TJEXClock.h"

namespace {

QDateTime g_fixed;        // frozen time, when valid
qint64 g_offsetMs = 0;    // added to the real clock otherwise

} // namespace

QDateTime TJEXClock::now()
{
    if (g_fixed.isValid())
        return g_fixed;
    const QDateTime real = QDateTime::currentDateTime();
    return g_offsetMs == 0 ? real : real.addMSecs(g_offsetMs);
}

void TJEXClock::setNow(const QDateTime& fixed)
{
    g_fixed = fixed;
    g_offsetMs = 0;
}

void TJEXClock::setRunningFrom(const QDateTime& start)
{
    g_fixed = QDateTime();
    g_offsetMs = start.isValid() ? QDateTime::currentDateTime().msecsTo(start) : 0;
}

void TJEXClock::reset()
{
    g_fixed = QDateTime();
    g_offsetMs = 0;
}
