#pragma once

#include <QString>
#include <QStringList>

// What the time list shows: the view (1 all stamps, 2 project stamps, 3 the
// current task's stamps), whether billed stamps are hidden and deleted ones
// shown, and the current task for view 3.
struct TTimeViewOptions {
    int view = 1;
    bool hideBilled = false;
    bool showDeleted = false;
    int todoId = -1;
};

// The conditions of the time list, its sum and its change check, built in one
// place from the same options so the three never drift apart. Parameters:
// :ZP_ID always, :ZA_ID in view 3.
struct TTimeViewConditions {
    QStringList list;        // qryTime (alias S)
    QStringList sum;         // qrySum
    QStringList check;       // TimesChanged, common conditions
    QStringList checkCount;  // TimesChanged, the row form's count sub-select
    bool bindsTodo = false;  // :ZA_ID is bound (view 3)
    QString label;           // "Ansicht: ..." for the labels; null: labels unchanged

    static constexpr int AllTimes = 1;
    static constexpr int ProjectTimes = 2;
    static constexpr int TodoTimes = 3;

    static TTimeViewConditions build(const TTimeViewOptions& options);
};
