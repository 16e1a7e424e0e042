/*
 * Builds the due-task rules that both the task list and the due-task list use. StateList makes the
 * comma-separated list of excluded status codes, always starting with 60. PeriodBounds turns a
 * period and a day into a from/to range. PeriodConditions turns both into SQL condition texts with
 * bound parameters.
 */
#include "workspace/todos/core/TTodoDuePeriod.h"

#include "platform/TJEXWallClock.h"
#include "signin/TJEXGlobalSettings.h"

#include <QStringList>

QString TTodoDuePeriod::StateList(bool noCheck, bool noEdit, bool noDeferred, bool noReply, bool noReject)
{
    // 60 is always excluded. For example, with only noEdit and noReply ticked the result is
    // "60,20,40".
    QStringList states{QStringLiteral("60")};
    const std::pair<bool, const char*> optional[] = {
        {noCheck, "10"}, {noEdit, "20"}, {noDeferred, "30"}, {noReply, "40"}, {noReject, "50"}};
    for (const auto& [excluded, code] : optional)
        if (excluded)
            states << QString::fromLatin1(code);
    return states.join(QLatin1Char(','));
}

QString TTodoDuePeriod::StateList(const TJEXGlobalValues& s)
{
    return StateList(s.dueNoCheck, s.dueNoEdit, s.dueNoDeferred, s.dueNoReply, s.dueNoReject);
}

TTodoDuePeriod::Bounds TTodoDuePeriod::PeriodBounds(Period period, const QDate& today)
{
    const QTime dayStart(0, 0);
    const QTime dayEnd(23, 59, 59);
    Bounds b;
    switch (period) {
    case Week: {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday. On a Wednesday (3) this goes back 2
        // days to Monday, and the week ends Sunday at 23:59:59.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        b.from = TJEXWallClock::fromFields(monday, dayStart);
        b.to = TJEXWallClock::fromFields(monday.addDays(6), dayEnd);
        break;
    }
    case NextSeven:
        b.from = TJEXWallClock::fromFields(today, dayStart);
        // The upper bound is today + 7 at midnight, but datesOnly makes the query compare dates
        // only. That makes the seventh day count in full, so eight calendar dates are in range.
        b.to = TJEXWallClock::fromFields(today.addDays(7), dayStart);
        b.datesOnly = true;
        break;
    case Month: {
        const QDate first(today.year(), today.month(), 1);
        b.from = TJEXWallClock::fromFields(first, dayStart);
        // The day before the first of next month is the last of this month, whatever its length.
        // For example, a February in a leap year ends on the 29th at 23:59:59.
        b.to = TJEXWallClock::fromFields(first.addMonths(1).addDays(-1), dayEnd);
        break;
    }
    case Due:
        // Due leaves both bounds invalid; PeriodConditions never asks for them.
        break;
    }
    return b;
}

TTodoDuePeriod::Conditions TTodoDuePeriod::PeriodConditions(Period period, const QDate& today, const QString& states,
                                                            const QString& table)
{
    const QString status = table + QStringLiteral("STATUS");
    const QString due = table + QStringLiteral("FAELLIG");
    // The state codes are pasted into the text as they are. For example, table "ZA." and states
    // "60,10" give "ZA.STATUS NOT IN (60,10)".
    const QString notExcluded = status + QStringLiteral(" NOT IN (") + states + QLatin1Char(')');
    Conditions c;
    if (period == Due) {
        c.conditions << notExcluded
                            + QStringLiteral(" AND (DATE(%1) <= :TODAY OR %1 IS NULL)").arg(due);
        c.params.insert(QStringLiteral("TODAY"), today);
        return c;
    }
    const Bounds b = PeriodBounds(period, today);
    c.conditions << notExcluded;
    // NextSeven binds QDate values against DATE(FAELLIG); the other periods bind full date-times
    // against the column itself.
    if (b.datesOnly) {
        c.conditions << QStringLiteral("DATE(%1) >= :FROMDATE AND DATE(%1) <= :TODATE").arg(due);
        c.params.insert(QStringLiteral("FROMDATE"), b.from.date());
        c.params.insert(QStringLiteral("TODATE"), b.to.date());
    } else {
        c.conditions << QStringLiteral("%1 >= :FROMDATE AND %1 <= :TODATE").arg(due);
        c.params.insert(QStringLiteral("FROMDATE"), b.from);
        c.params.insert(QStringLiteral("TODATE"), b.to);
    }
    return c;
}
