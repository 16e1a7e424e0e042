#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What the task list shows: the view (1 all tasks, 2..8 one status, 9 due,
// 10 due this week, 11 due in the next 7 days, 12 due this month), whether
// finished tasks are hidden and deleted ones shown, the due-state list and the
// day the due views count from (the program clock's).
struct TTodoViewOptions {
    int view = 1;
    bool hideFinished = false;
    bool showDeleted = false;
    QString dueStates = QStringLiteral("60,10,20,30,40,50");
    QDate today;
};

// The conditions of the task list, built in one place for the list and its
// change check so the two never drift apart. Date bounds and today are bound
// parameters (:FROMDATE, :TODATE, :TODAY).
struct TTodoViewConditions {
    QStringList conditions;
    QVariantMap params;
    QString label;      // "Ansicht: ..."; null for an unknown view (label unchanged)

    static constexpr int AllTodos = 1;
    static constexpr int DueTodos = 9;
    static constexpr int LastView = 12;

    // The conditions joined with AND, each in parentheses (empty: none).
    QString where() const;

    static TTodoViewConditions build(const TTodoViewOptions& options);
    // The caption of a view's menu item ("Alle Aufgaben", ...); empty for an unknown view.
    static QString MenuCaption(int view);
    static QString MenuItemName(int view);  // "miAllTodo", ...
};
