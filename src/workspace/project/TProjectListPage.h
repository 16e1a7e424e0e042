#pragma once

#include "workspace/TWorkspacePageWidget.h"

class QLineEdit;
class QMenu;
class TDBJEXGrid;
class TDM1;
class TJEXUiContext;
class TGUXPanel;
class TGUXToolbutton;
class TJEXGridHelper;
class TJEXProjectController;
class TTodoList;
class TTodoPane;
struct TJEXUserValues;

// The list page: the project grid with its search, the list's tools (new
// project, print, due tasks, the task pane switch) and the task pane of the
// current project. The list's query lives in TJEXProjectController; what the
// user asks beyond the page it reports through signals (a double-clicked row
// asks for the project page).
class TProjectListPage : public TWorkspacePageWidget {
    Q_OBJECT

public:
    TProjectListPage(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TTodoList& todos,
                     QWidget* parent = nullptr);

    TDBJEXGrid* grid() const { return m_grid; }
    TTodoPane* todoPane() const { return m_todoPane; }
    QString searchText() const;
    // The task pane beside the list (the user's switch "Aufgaben").
    bool tasksShown() const;
    void setTasksShown(bool shown);
    // The filter the rows are coloured for (the filter menu's code).
    void setFilter(int filterCode) { m_filter = filterCode; }
    // The buttons that follow the current row and the rights.
    void setAddEnabled(bool enabled);
    void setPrintEnabled(bool enabled);
    // The grid menu of the list's rows ("Wiederherstellen").
    void setGridMenu(QMenu* menu);

    // The page contract: the task pane's switch, the list's and the pane's grids.
    void loadLayout(const TJEXUserValues& values) override;
    void storeLayout(TJEXUserValues& values) const override;
    QStringList layoutKeys() const override;
    void initGrids(TJEXGridHelper& helper, bool connected) override;

    static const char* const LayoutKey;  // "ZEITEN_PROJEKTE"
    static constexpr int MinRowHeight = 22;
    static constexpr int MaxRowHeight = 150;

signals:
    // "Neues Projekt".
    void addProjectRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void edSucheChange(const QString& text);
    // Column layout, sort and menu of the grid service.
    void initGrid(TJEXGridHelper& helper);
    void buildTools();
    QWidget* buildGrid();
    void connectGrid();

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXProjectController& m_projects;
    TTodoList& m_todos;
    TGUXPanel* m_tools = nullptr;
    TGUXToolbutton* m_add = nullptr;
    TGUXToolbutton* m_print = nullptr;
    TGUXToolbutton* m_tasksSwitch = nullptr;
    QLineEdit* m_search = nullptr;
    TDBJEXGrid* m_grid = nullptr;
    TTodoPane* m_todoPane = nullptr;
    int m_filter = 99;
};
