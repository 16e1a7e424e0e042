/*
 * Turns a view number and its switches into SQL condition strings, bound parameters and a label
 * for the task list. A table indexed by view minus one holds each view's menu item name, caption
 * and label. build handles four cases: views 1 to 7, unknown views, view 8, and the due views 9 to
 * 12, whose date conditions TTodoDuePeriod supplies. where() joins the result for the change
 * check.
 */
#include "workspace/todos/core/TTodoViewConditions.h"

#include "workspace/todos/core/TTodoDuePeriod.h"

namespace {

struct ViewText {
    const char* item;
    const char* caption;
    const char* label;
};

// Index = view - 1.
const ViewText Views[] = {
    {"miAllTodo", "Alle Aufgaben", "Ansicht: Alle Aufgaben"},
    {"miBeginTodo", "Nicht begonnen", "Ansicht: Nicht begonnen"},
    {"miCheckTodo", "In Prüfung", "Ansicht: in Prüfung"},
    {"miEditTodo", "In Bearbeitung", "Ansicht: in Bearbeitung"},
    {"miDeferredTodo", "Zurückgestellt", "Ansicht: Zurückgestellt"},
    {"miResponeTodo", "Warte auf Rückantwort", "Ansicht: Warte auf Rückantwort"},
    {"miStopTodo", "Zurückgewiesen", "Ansicht: Zurückgewiesen"},
    {"miFinishTodo", "Erledigt", "Ansicht: Erledigt"},
    {"miDueTodo", "Fällige", "Ansicht: fällige Aufgaben"},
    {"miDueWeekTodo", "Fällig diese Woche", "Ansicht: fällige Aufgaben diese Woche"},
    {"miDueSevenTodo", "Fällig nächsten 7 Tage", "Ansicht: fällige Aufgaben nächsten 7 Tage"},
    {"miDueMonthTodo", "Fällig diesen Monat", "Ansicht: fällige Aufgaben diesen Monat"},
};

bool known(int view)
{
    return view >= 1 && view <= TTodoViewConditions::LastView;
}

// No bounds check; callers test known first.
QString labelOf(int view)
{
    return QString::fromUtf8(Views[view - 1].label);
}

}  // namespace

QString TTodoViewConditions::MenuCaption(int view)
{
    return known(view) ? QString::fromUtf8(Views[view - 1].caption) : QString();
}

QString TTodoViewConditions::MenuItemName(int view)
{
    return known(view) ? QString::fromLatin1(Views[view - 1].item) : QString();
}

QString TTodoViewConditions::where() const
{
    QStringList enclosed;
    // Parentheses keep a condition containing OR intact once joined with AND; no conditions give
    // an empty string.
    for (const QString& c : conditions)
        enclosed << QLatin1Char('(') + c + QLatin1Char(')');
    return enclosed.join(QStringLiteral(" AND "));
}

TTodoViewConditions TTodoViewConditions::build(const TTodoViewOptions& o)
{
    TTodoViewConditions c;
    const QString notDeleted = QStringLiteral("DEL_FLAG=0");
    if (o.view >= 1 && o.view <= 7) {
        if (!o.showDeleted)
            c.conditions << notDeleted;
        QString suffix;
        if (o.hideFinished) {
            c.conditions << QStringLiteral("STATUS <> 60");
            suffix = QStringLiteral(", ohne Erledigte");
        }
        // View 1 filters no status; views 2 to 7 give STATUS=(view-2)*10, e.g. view 3 gives
        // STATUS=10 and view 7 gives STATUS=50.
        if (o.view > 1)
            c.conditions << QStringLiteral("STATUS=%1").arg((o.view - 2) * 10);
        c.label = labelOf(o.view) + suffix;
        return c;
    }
    // Deleted and finished filters still apply, but there is no status filter and the label stays
    // null.
    if (!known(o.view)) {
        // An unknown stored view adds nothing and leaves the label.
        if (!o.showDeleted)
            c.conditions << notDeleted;
        if (o.hideFinished)
            c.conditions << QStringLiteral("STATUS <> 60");
        return c;
    }
    // Views 8..12 never hide finished tasks.
    if (!o.showDeleted)
        c.conditions << notDeleted;
    c.label = labelOf(o.view);
    if (o.view == 8) {
        // Finished tasks only, whatever hideFinished says.
        c.conditions << QStringLiteral("STATUS=60");
        return c;
    }
    // Any known view above 11 falls through to Month.
    const auto period = o.view == DueTodos ? TTodoDuePeriod::Due
                        : o.view == 10     ? TTodoDuePeriod::Week
                        : o.view == 11     ? TTodoDuePeriod::NextSeven
                                           : TTodoDuePeriod::Month;
    const TTodoDuePeriod::Conditions due = TTodoDuePeriod::PeriodConditions(period, o.today, o.dueStates);
    c.conditions << due.conditions;
    // Only the due views set parameters; the others leave params empty.
    c.params = due.params;
    return c;
}
