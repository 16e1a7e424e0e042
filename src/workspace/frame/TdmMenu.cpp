#include "workspace/frame/TdmMenu.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXInfoPanel.h"
#include "workspace/TJEXProjectController.h"
#include "workspace/TJEXRowMover.h"
#include "workspace/TfrmAssignProject.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/project/TProjectListPage.h"
#include "workspace/times/TTimeList.h"
#include "workspace/times/TTimePane.h"
#include "workspace/todos/TTodoList.h"
#include "workspace/todos/TTodoPane.h"

#include <QMenu>

TdmMenu* dmMenu = nullptr;

TdmMenu::TdmMenu(TDM1& dm, TfrmProject& window)
    : QObject(&window), DM(dm), Window(window)
{
    setObjectName(QStringLiteral("dmMenu"));
    ExecPicker = [](TfrmAssignProject& picker) { return picker.exec(); };

    // The grids are the pages': the menus attach once the pages exist.
    if (window.HasPages())
        Attach();
    else
        connect(&window, &TfrmProject::pagesBuilt, this, &TdmMenu::Attach);
}

void TdmMenu::Attach()
{
    TfrmProject& window = Window;
    pmTimeGrid = NewMenu("pmTimeGrid", window.grpDetails->grid());
    miTimeGridRestore = pmTimeGrid->addAction(QStringLiteral("Wiederherstellen"), this,
                                              [this] { GridMenuRestore(Window.grpDetails->grid()); });
    miTimeGridAssign = pmTimeGrid->addAction(QStringLiteral("Projekt zuweisen"), this, [this] { GridMenuAssign(); });
    connect(pmTimeGrid, &QMenu::aboutToShow, this, &TdmMenu::UpdateTimeItems);

    pmTodoGrid = NewMenu("pmTodoGrid", window.grpTodo->grid());
    miTodoRestore = pmTodoGrid->addAction(QStringLiteral("Wiederherstellen"), this,
                                          [this] { GridMenuRestore(Window.grpTodo->grid()); });
    miTodoGridAssign = pmTodoGrid->addAction(QStringLiteral("Projekt zuweisen"), this,
                                             [this] { miTodoGridAssignClick(); });
    // The task list decides its items at every scroll (the billed-stamp check is a query).
    connect(window.Todos, &TTodoList::rulesChanged, this, &TdmMenu::UpdateTodoItems);

    pmProjectGrid = NewMenu("pmProjectGrid", window.pProjectList->grid());
    miProjectRestore = pmProjectGrid->addAction(QStringLiteral("Wiederherstellen"), this,
                                                [this] { GridMenuRestore(Window.pProjectList->grid()); });
    connect(pmProjectGrid, &QMenu::aboutToShow, this, &TdmMenu::UpdateProjectItems);

    for (QAction* restore : {miTimeGridRestore, miTodoRestore, miProjectRestore})
        restore->setEnabled(false);
    miTodoGridAssign->setEnabled(false);
    miTimeGridRestore->setObjectName(QStringLiteral("miTimeGridRestore"));
    miTimeGridAssign->setObjectName(QStringLiteral("miTimeGridAssign"));
    miTodoRestore->setObjectName(QStringLiteral("miTodoRestore"));
    miTodoGridAssign->setObjectName(QStringLiteral("miTodoGridAssign"));
    miProjectRestore->setObjectName(QStringLiteral("miProjectRestore"));
    UpdateTodoItems();
}

TdmMenu::~TdmMenu()
{
    if (dmMenu == this)
        dmMenu = nullptr;
}

// The grid service merges its items below a separator of its own at set-up.
QMenu* TdmMenu::NewMenu(const char* name, TDBJEXGrid* grid)
{
    auto* menu = new QMenu(&Window);
    menu->setObjectName(QString::fromLatin1(name));
    if (grid)
        grid->setPopupMenu(menu);
    return menu;
}

void TdmMenu::UpdateTimeItems()
{
    const TTimeListButtons rules = Window.Times->TimeListRules();
    miTimeGridRestore->setEnabled(rules.gridRestore);
    miTimeGridAssign->setEnabled(rules.gridAssign);
}

void TdmMenu::UpdateTodoItems()
{
    miTodoRestore->setEnabled(Window.Todos->buttons().gridRestore);
    miTodoGridAssign->setEnabled(Window.Todos->buttons().gridAssign);
}

void TdmMenu::UpdateProjectItems()
{
    const TJEXProjectRowState row = Window.Projects->CurrentRowState();
    miProjectRestore->setEnabled(row.hasRows && row.deleted);
}

int TdmMenu::PickProject(const QString& headline)
{
    TfrmAssignProject picker(DM, &Window);
    picker.SetProjectId(Window.CurrentProjectId());
    picker.pnlMain->setHeadline(headline);
    return ExecPicker(picker) == QDialog::Accepted ? picker.NewProjectId() : 0;
}

void TdmMenu::GridMenuAssign()
{
    if (const int target = PickProject(QStringLiteral("Zeit zum Projekt zuordnen")); target > 0)
        Window.AssignTimeToProject(target);
}

void TdmMenu::miTodoGridAssignClick()
{
    if (const int target = PickProject(QStringLiteral("Aufgabe mit Zeiten zum Projekt zuordnen")); target > 0)
        Window.AssignTodoToProject(target);
}

void TdmMenu::GridMenuRestore(TDBJEXGrid* grid)
{
    if (!grid)
        return;
    const TJEXDataSet* list = grid->DataSet();
    TJEXRowMover::Kind kind = TJEXRowMover::Kind::None;
    if (list == &Window.Times->qryTime())
        kind = TJEXRowMover::Kind::Time;
    else if (list == &Window.Todos->qryTodo())
        kind = TJEXRowMover::Kind::Todo;
    else if (list == Window.qryProjects)
        kind = TJEXRowMover::Kind::Project;
    Window.RestoreRow(kind);
}
