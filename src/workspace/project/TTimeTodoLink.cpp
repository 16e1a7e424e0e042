#include "workspace/project/TTimeTodoLink.h"

#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/times/TTimeList.h"
#include "workspace/todos/TTodoList.h"

#include <QAction>
#include <QScopeGuard>

TTimeTodoLink::TTimeTodoLink(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TTimeList& times,
                             TTodoList& todos, QObject* parent)
    : QObject(parent), m_dm(dm), m_ui(ui), m_projects(projects), m_times(times), m_todos(todos)
{
    giveTimesTheTasks();
    giveTodosTheTimes();
    connect(&todos, &TTodoList::rulesChanged, this, [this] { m_ui.RunReported([this] { todoRulesChanged(); }); });
    connect(&todos, &TTodoList::todoClicked, this, [this] { todoClicked(); });
}

void TTimeTodoLink::giveTimesTheTasks()
{
    m_times.setTodos(this);
}

TTimeTodo TTimeTodoLink::currentTodo()
{
    readTasksForTimes();
    return m_todos.CurrentTodo();
}

bool TTimeTodoLink::todosChanged(int projectId, int todoId)
{
    return m_todos.TodosChanged(projectId, todoId);
}

void TTimeTodoLink::giveTodosTheTimes()
{
    m_todos.setTimes(this);
}

bool TTimeTodoLink::timesOutOfDate()
{
    if (!m_times.TimesChanged(m_projects.CurrentProjectId(), m_times.currentTimeId()))
        return false;
    m_times.refreshTimeLists();
    return true;
}

void TTimeTodoLink::refreshTimes()
{
    m_times.refreshTimeLists();
}

bool TTimeTodoLink::rowDeleteAllowed()
{
    return m_times.rowDeleteAllowed();
}

// The current task moved: the start buttons and the time list's task view follow.
void TTimeTodoLink::todoRulesChanged()
{
    m_times.UpdateTimeButtons();
    const TTodoListButtons& b = m_todos.buttons();
    m_times.todoTimesItem()->setVisible(b.add);
    if (m_times.view() == 3) {
        // Tasks not read yet are not "no tasks": the time list reads them with its next query.
        if (!m_todos.qryTodo().isOpen())
            return;
        // The time list shows the current task's stamps; without tasks all of them.
        if (!b.grid)
            m_times.setView(1);
        if (!m_readingForTimes)
            m_times.UpdateTimeQuery();
    }
}

// The task view of the time list needs the current task, also while no task
// pane has asked for the tasks (the list opens on the project list).
void TTimeTodoLink::readTasksForTimes()
{
    if (m_times.view() != 3 || m_todos.qryTodo().isOpen() || !m_projects.projects().isOpen())
        return;
    // The time list is being queried: the tasks' own rules must not query it again.
    m_readingForTimes = true;
    const auto done = qScopeGuard([this] { m_readingForTimes = false; });
    m_todos.ReadForTimeList();
}

void TTimeTodoLink::todoClicked()
{
    const TJEXDataSet& todos = m_todos.qryTodo();
    if (m_times.view() == 3 || !todos.isOpen() || todos.isEmpty())
        return;
    if (m_dm.Clients->UserSettings().values().showTimeOnTodoClick)
        m_times.showView(3);
}
