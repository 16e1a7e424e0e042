// The main window's ties to the task list: the three task panes share one
// TTodoList; the frame gives it the time part (the change check of the stamps,
// the delete rule) and follows its signals (start buttons, the task view of
// the time list, the due list's jump).
#include "workspace/frame/TfrmProject.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXStyle.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXListParts.h"
#include "workspace/TfrmTime.h"
#include "workspace/project/TProjectListPage.h"
#include "workspace/times/TTimeList.h"
#include "workspace/todos/TTodoList.h"
#include "workspace/todos/TTodoPane.h"

#include <QAction>

void TfrmProject::BuildTodoGroups()
{
    Todos->SortText = [this] { return grpTodo->grid()->OrderByText(); };
    Todos->TimesOutOfDate = [this] {
        if (!Times->TimesChanged(CurrentProjectId(), Times->CurrentTimeId()))
            return false;
        Times->RefreshTimeLists();
        return true;
    };
    Todos->RowDeleteAllowed = [this] { return Times->RowDeleteAllowed(); };
    // The task side of time recording.
    CurrentTodo = [this] { return Todos->CurrentTodo(); };
    TodosChanged = [this](int projectId, int todoId) { return Todos->TodosChanged(projectId, todoId); };
    RefreshTodos = [this] { Todos->RefreshTodoList(); };

    connect(Todos, &TTodoList::rulesChanged, this, [this] { DM.RunReported([this] { TodoRulesChanged(); }); });
    connect(Todos, &TTodoList::timesChanged, this, [this] { DM.RunReported([this] { Times->RefreshTimeLists(); }); });
    connect(Todos, &TTodoList::todoClicked, this, [this] { grdTodoClick(); });
    connect(Todos, &TTodoList::jumpRequested, this, [this](int projectId) { Jumpto(projectId); });
    connect(grpArchivTodo, &TTodoPane::pageRequested, this, &TfrmProject::ShowPage);
}

void TfrmProject::InitTodoGrids()
{
    TJEXGridHelper& helper = DM.GridHelper ? *DM.GridHelper : TJEXGridHelper::instance();
    for (TTodoPane* pane : {grpTodo, grpArchivTodo, pProjectList->todoPane()})
        pane->initGrid(helper, DM.Clients->IsConnected());
    // A stamp saved with a task's progress changes the task list.
    Times->TimeEditor().Controller().OnTodosSaved = [this] { Todos->RefreshTodoList(); };
    // A stamp saved with the project's progress wrote the project row: the
    // window shows the row as stored, so its next save is no conflict.
    Times->TimeEditor().Controller().OnProjectSaved = [this] { DM.RunReported([this] { qryProjects->refreshRecord(); }); };
}

// The current task moved: the start buttons and the time list's task view follow.
void TfrmProject::TodoRulesChanged()
{
    Times->UpdateTimeButtons();
    const TTodoListButtons& b = Todos->buttons();
    Times->todoTimesItem()->setVisible(b.add);
    if (Times->view() == 3) {
        // The time list shows the current task's stamps; without tasks all of them.
        if (!b.grid)
            Times->setView(1);
        Times->UpdateTimeQuery();
    }
}

void TfrmProject::grdTodoClick()
{
    const TJEXDataSet& todos = Todos->qryTodo();
    if (Times->view() == 3 || !todos.isOpen() || todos.isEmpty())
        return;
    if (DM.Clients->UserSettings().values().showTimeOnTodoClick)
        Times->miShowTimes(3);
}

void TfrmProject::btnTodoDueClick()
{
    Todos->ShowDueTodos();
}
