#pragma once

#include "workspace/project/core/TJEXRowMover.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;
class TDM1;
class TJEXUiContext;
class TJEXProjectController;
class TTimeList;
class TTodoList;

// What the grid menus work on: the lists of the window.
struct TdmMenuTargets {
    TJEXProjectController* projects = nullptr;
    TTimeList* times = nullptr;
    TTodoList* todos = nullptr;
};

// The context menus of the main window's grids with their own commands
// "Wiederherstellen" and "Projekt zuweisen"; the grid service appends its
// items below. The time and project items follow their lists' rules each time
// the menu opens; the task items follow the task list as it scrolls.
class TdmMenu : public QObject {
    Q_OBJECT
public:
    TdmMenu(TDM1& dm, TJEXUiContext& ui, QWidget& window);
    ~TdmMenu() override;

    QMenu* pmTimeGrid = nullptr;
    QAction* miTimeGridRestore = nullptr;
    QAction* miTimeGridAssign = nullptr;
    QMenu* pmTodoGrid = nullptr;
    QAction* miTodoRestore = nullptr;
    QAction* miTodoGridAssign = nullptr;
    QMenu* pmProjectGrid = nullptr;
    QAction* miProjectRestore = nullptr;

    // Makes the menus over the lists (the window calls it once its pages
    // exist and hands the menus to the pages' grids).
    void Attach(const TdmMenuTargets& targets);
    void GridMenuAssign();
    void miTodoGridAssignClick();
    // Restores the current row of the list the menu belongs to.
    void GridMenuRestore(TJEXRowMover::Kind kind);
    // Sets the items of each menu by the rules of its list.
    void UpdateTimeItems();
    void UpdateTodoItems();
    void UpdateProjectItems();

private:
    // Runs the picker for the current project; the chosen project, 0 none.
    int PickProject(const QString& headline);
    QMenu* NewMenu(const char* name);
    void AssignTimeToProject(int projectId);
    void AssignTodoToProject(int projectId);
    void RestoreRow(TJEXRowMover::Kind kind, int id);

    TDM1& DM;
    TJEXUiContext& m_ui;
    QWidget& Window;
    TdmMenuTargets m_targets;
};

extern TdmMenu* dmMenu;
