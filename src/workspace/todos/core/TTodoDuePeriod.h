#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct TJEXGlobalValues;

// What "due" means for the task list's due views and the due-task list: the
// task statuses left out (always 60, plus the ones the global settings tick)
// and the date bounds of the periods "this week", "next 7 days" and "this
// month", taken from the program clock's day. The bounds are bound as
// :FROMDATE and :TODATE, never pasted into SQL.
class TTodoDuePeriod {
public:
    enum Period { Due = 1, Week = 2, NextSeven = 3, Month = 4 };

    // "60" followed by the ticked codes 10, 20, 30, 40, 50 in this order, no blanks.
    static QString StateList(bool noCheck, bool noEdit, bool noDeferred, bool noReply, bool noReject);
    static QString StateList(const TJEXGlobalValues& settings);

    // FROMDATE/TODATE of a period: the week runs Monday to Sunday 23:59:59,
    // the next seven days are the dates today .. today + 7 (compared on dates),
    // the month runs from its first day to its last day 23:59:59. Period Due
    // has no bounds (both invalid).
    struct Bounds {
        QDateTime from;
        QDateTime to;
        bool datesOnly = false;  // NextSeven: both are dates
    };
    static Bounds PeriodBounds(Period period, const QDate& today);

    // The conditions of a period, for the task list's due views and the
    // due-task list alike: Due is one condition (states left out, due on or
    // before :TODAY or without a date), the other periods are the states
    // condition and the bounds condition. `table` qualifies the columns
    // ("ZA." in a join, empty on the task table alone).
    struct Conditions {
        QStringList conditions;
        QVariantMap params;
    };
    static Conditions PeriodConditions(Period period, const QDate& today, const QString& states,
                                       const QString& table = QString());
};
