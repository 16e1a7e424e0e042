#pragma once

#include <QDate>
#include <QDateTime>

// The program's one clock. Everything the program writes or compares as
// "now" or "today" asks this clock, so tests and benchmarks can set the time.
// Times are the local wall-clock reading in the zone-free form of
// TJEXWallClock (labelled UTC), as the database stores them.
class TJEXClock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Tests: freeze the clock at a time (its date and time fields; an invalid
    // time returns to the real clock).
    static void setNow(const QDateTime& fixed);
    // Tests: let the clock run on from a start time (offset against the real clock).
    static void setRunningFrom(const QDateTime& start);
    static void reset();
};
