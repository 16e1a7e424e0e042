#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class TDBJEXGrid;
class TDM1;
class TfrmAssignProject;
class TfrmProject;

// The context menus of the main window's grids with their own commands
// "Wiederherstellen" and "Projekt zuweisen"; the grid service appends its
// items below. The time and project items follow their lists' rules each time
// the menu opens; the task items follow the task list as it scrolls.
class TdmMenu : public QObject {
    Q_OBJECT
public:
    TdmMenu(TDM1& dm, TfrmProject& window);
    ~TdmMenu() override;

    QMenu* pmTimeGrid = nullptr;
    QAction* miTimeGridRestore = nullptr;
    QAction* miTimeGridAssign = nullptr;
    QMenu* pmTodoGrid = nullptr;
    QAction* miTodoRestore = nullptr;
    QAction* miTodoGridAssign = nullptr;
    QMenu* pmProjectGrid = nullptr;
    QAction* miProjectRestore = nullptr;

    void GridMenuAssign();
    void miTodoGridAssignClick();
    // Restores the current row of the list behind the grid the menu belongs to.
    void GridMenuRestore(TDBJEXGrid* grid);
    // Makes the menus and gives them to the page grids (once the pages exist).
    void Attach();
    // Sets the items of each menu by the rules of its list.
    void UpdateTimeItems();
    void UpdateTodoItems();
    void UpdateProjectItems();

    // Shows the picker modally (tests answer it); returns the dialog result.
    std::function<int(TfrmAssignProject&)> ExecPicker;

private:
    // Runs the picker for the current project; the chosen project, 0 none.
    int PickProject(const QString& headline);
    QMenu* NewMenu(const char* name, TDBJEXGrid* grid);

    TDM1& DM;
    TfrmProject& Window;
};

extern TdmMenu* dmMenu;
