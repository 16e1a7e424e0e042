#pragma once

#include "workspace/times/IJEXTimeTodos.h"
#include "workspace/todos/IJEXTodoTimes.h"

#include <QObject>

class TDM1;
class TJEXUiContext;
class TJEXProjectController;
class TTimeList;
class TTodoList;

// Ties the time list and the task list of the current project together:
// the time recording learns the current task, the task list the change
// check and delete rule of the stamps; a moved task updates the start
// buttons and the task view of the time list (whose query reads the tasks
// when no task pane has read them yet); a stamp saved with progress
// refreshes the tasks or the project row.
class TTimeTodoLink : public QObject, private IJEXTimeTodos, private IJEXTodoTimes {
    Q_OBJECT

public:
    TTimeTodoLink(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TTimeList& times, TTodoList& todos,
                  QObject* parent);

private:
    void giveTimesTheTasks();
    void giveTodosTheTimes();
    // What the time list asks of the tasks.
    TTimeTodo currentTodo() override;
    bool todosChanged(int projectId, int todoId) override;
    bool timesOutOfDate() override;
    void refreshTimes() override;
    bool rowDeleteAllowed() override;
    void todoRulesChanged();
    void readTasksForTimes();
    void todoClicked();

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXProjectController& m_projects;
    TTimeList& m_times;
    TTodoList& m_todos;
    bool m_readingForTimes = false;
};
