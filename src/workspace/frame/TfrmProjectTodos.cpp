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
#include "workspace/todos/TTodoList.h"
#include "workspace/todos/TTodoPane.h"

#include <QAction>

void TfrmProject::BuildTodoGroups()
{
    Todos->SortText = [this] { return grpTodo->grid()->OrderByText(); };
    Todos->TimesOutOfDate = [this] {
        if (!TimesChanged(CurrentProjectId(), CurrentTimeId()))
            return false;
        RefreshTimeLists();
        return true;
    };
    Todos->RowDeleteAllowed = [this] { return RowDeleteAllowed(); };
    // The task side of time recording.
    CurrentTodo = [this] { return Todos->CurrentTodo(); };
    TodosChanged = [this](int projectId, int todoId) { return Todos->TodosChanged(projectId, todoId); };
    RefreshTodos = [this] { Todos->RefreshTodoList(); };

    connect(Todos, &TTodoList::rulesChanged, this, [this] { DM.RunReported([this] { TodoRulesChanged(); }); });
    connect(Todos, &TTodoList::timesChanged, this, [this] { DM.RunReported([this] { RefreshTimeLists(); }); });
    connect(Todos, &TTodoList::todoClicked, this, [this] { grdTodoClick(); });
    connect(Todos, &TTodoList::jumpRequested, this, [this](int projectId) { Jumpto(projectId); });
    connect(grpArchivTodo, &TTodoPane::listRequested, this, [this] { ChangePage(btnProjectList); });
}

void TfrmProject::InitTodoGrids()
{
    TJEXGridHelper& helper = DM.GridHelper ? *DM.GridHelper : TJEXGridHelper::instance();
    for (TTodoPane* pane : {grpTodo, grpArchivTodo, pProjectList->todoPane()})
        pane->initGrid(helper, DM.Clients->IsConnected());
    // A stamp saved with a task's progress changes the task list.
    TimeEditor().Controller().OnTodosSaved = [this] { Todos->RefreshTodoList(); };
    // A stamp saved with the project's progress wrote the project row: the
    // window shows the row as stored, so its next save is no conflict.
    TimeEditor().Controller().OnProjectSaved = [this] { DM.RunReported([this] { qryProjects->refreshRecord(); }); };
}

// The current task moved: the start buttons and the time list's task view follow.
void TfrmProject::TodoRulesChanged()
{
    UpdateTimeButtons();
    const TTodoListButtons& b = Todos->buttons();
    miTodoTimes->setVisible(b.add);
    if (FTimeView == 3) {
        // The time list shows the current task's stamps; without tasks all of them.
        if (!b.grid)
            FTimeView = 1;
        UpdateTimeQuery();
    }
}

void TfrmProject::grdTodoClick()
{
    const TJEXDataSet& todos = Todos->qryTodo();
    if (FTimeView == 3 || !todos.isOpen() || todos.isEmpty())
        return;
    if (DM.Clients->UserSettings().values().showTimeOnTodoClick)
        miShowTimes(3);
}

void TfrmProject::btnTodoDueClick()
{
    Todos->ShowDueTodos();
}

void TfrmProject::ShowDeletedRowsStruckOut(TDBJEXGrid* grid)
{
    grid->OnGetCellColor = [grid](int row, int, TDBJEXGrid::CellLook& look) {
        if (row <= 0 || grid->RecordCount() == 0 || !grid->GetValue(QStringLiteral("DEL_FLAG"), row, 0))
            return;
        look.text = TGUXStyle::alertTextColor();
        look.strikeOut = true;
    };
}
