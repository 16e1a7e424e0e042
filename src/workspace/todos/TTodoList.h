#pragma once

#include "workspace/todos/IJEXProjectJump.h"
#include "workspace/todos/core/TTodoListController.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class IJEXProjectChangeAnswer;
class IJEXTodoTimes;
class QAction;
class QMenu;
class QWidget;
class TDBJEXGrid;
class TDM1;
class TJEXUiContext;
class TGUXImageList;
class TJEXDataSet;
class TJEXProjectController;
class TfrmTodo;
enum class TTodoMode;

// The task list of the current project, shared by the three task panes (list,
// project and archive page): its controller and data set, the view and print
// menus, the view chosen, the rules of the buttons, and the task commands
// (new, edit, delete, print, due tasks). The panes show it and follow its
// signals; the time part is handed in (setTimes).
class TTodoList : public QObject, private IJEXProjectJump {
    Q_OBJECT

public:
    // noFinishTodo and showDeleted: the user's checkable states of the window's menus.
    TTodoList(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, QAction& noFinishTodo, QAction& showDeleted,
              QWidget& owner);
    ~TTodoList() override;

    TJEXDataSet& qryTodo();
    TTodoListController& controller() { return *m_controller; }
    TGUXImageList* statusImages() const { return m_statusImages; }
    TGUXImageList* priorityImages() const { return m_priorityImages; }
    QMenu* viewMenu() const { return m_viewMenu; }
    QMenu* printMenu() const { return m_printMenu; }
    // The view of the twelve (the user's stored choice at sign-in).
    int view() const { return m_view; }
    void setView(int view) { m_view = view; }
    // The rules of the buttons for the current task (set at every scroll).
    const TTodoListButtons& buttons() const { return m_buttons; }
    // The project list has rows (the view buttons need one).
    bool projectHasRows() const { return m_projectHasRows; }
    TTimeTodo CurrentTodo() const;
    bool TodosChanged(int projectId, int todoId);

    // A pane showing the list was made; the list is read only once one of them is visible.
    void addPane(QWidget* pane);
    // A pane became visible: the list is read now if nothing read it yet.
    void paneShown();

    // The list under the current options and the sort of the project pane's grid.
    void UpdateTodoQuery();
    // The same for the time list's task view while no pane shows the tasks:
    // what only a pane needs is asked when one is shown.
    void ReadForTimeList();
    void RefreshTodoList();
    // The user sorted the project pane's grid: the list is read in the new order.
    void SortChanged();
    void miTodoShow(int view);
    void miNoFinishTodoClick();
    void AddTodo();
    // Edits the current task (archive: the archive page's read-only use).
    void EditTodo(bool archive = false);
    void DeleteTodo();
    void AktuelleAufgabe1Click();
    void Aufgabenliste1Click();
    // The due tasks of all projects, made per use and shown modally.
    void ShowDueTodos();

    // The grid whose sort the list follows (the project pane's).
    void setSortGrid(TDBJEXGrid* grid) { m_sortGrid = grid; }
    // The time list of the same project: its change check and delete rule (none: neither is asked).
    void setTimes(IJEXTodoTimes* times) { m_times = times; }
    // Who answers a project others changed before a task command acts (the project pages).
    void setChangeAnswer(IJEXProjectChangeAnswer* answer) { m_changeAnswer = answer; }
    // A pane's grid was clicked on a task (todoClicked tells it on).
    void noteTodoClicked() { emit todoClicked(); }

signals:
    // The current task and the rules of the buttons were evaluated anew.
    void rulesChanged();
    // The plain text of the current task's description.
    void descriptionChanged(const QString& text);
    // The label of the view shown.
    void viewLabelChanged(const QString& label);
    // A task was clicked in a grid.
    void todoClicked();
    // The due-task list asks to show a project.
    void jumpRequested(int projectId);

private:
    bool anyPaneVisible() const;
    void evaluateCurrentTodo();
    void showDescription();
    TTodoListButtons currentRules();
    bool actionOutOfDate();
    TfrmTodo& editor();
    void openEditor(TTodoMode mode, bool archive);
    // The due-task list's jump: the frame answers jumpRequested at once.
    bool showProject(int projectId) override;

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXProjectController& m_projects;
    QAction& m_noFinishTodo;
    QAction& m_showDeleted;
    QWidget& m_owner;
    std::unique_ptr<TTodoListController> m_controller;
    TGUXImageList* m_statusImages = nullptr;
    TGUXImageList* m_priorityImages = nullptr;
    QMenu* m_viewMenu = nullptr;
    QMenu* m_printMenu = nullptr;
    TDBJEXGrid* m_sortGrid = nullptr;
    IJEXTodoTimes* m_times = nullptr;
    IJEXProjectChangeAnswer* m_changeAnswer = nullptr;
    TfrmTodo* m_editor = nullptr;  // made at the first use, kept for the next
    QList<QPointer<QWidget>> m_panes;
    bool m_openedByPane = false;  // a pane's first showing read the list in this turn
    bool m_readForTimeList = false;
    bool m_billedUnchecked = false;  // the rules were made without a pane: the billed stamps wait
    TTodoListButtons m_buttons;
    int m_view = 1;
    bool m_projectHasRows = false;
};
