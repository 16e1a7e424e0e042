/*
 * Builds the context menus of the time, task and project grids and carries out their restore and
 * assign actions. Attach must run before use: it keeps the targets, creates the three menus and
 * sets how their items get enabled. The time and project menus update when they are about to show,
 * and the task menu whenever the task list reports changed rules. Assigning picks a project in
 * TfrmAssignProject and moves the row through TJEXRowMover; restoring asks the kind's question
 * first. After a change the affected lists and the time query read again, and database errors are
 * shown through the UI context.
 */
#include "workspace/frame/TdmMenu.h"

#include "GUX/TGUXInfoPanel.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/EDatabaseError.h"
#include "ui/TGUXDialog.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/project/TfrmAssignProject.h"
#include "workspace/times/TTimeList.h"
#include "workspace/todos/TTodoList.h"

#include <QMenu>

// The destructor clears this pointer when it points to the object being destroyed.
TdmMenu* dmMenu = nullptr;

TdmMenu::TdmMenu(TDM1& dm, TJEXUiContext& ui, QWidget& window) : QObject(&window), DM(dm), m_ui(ui), Window(window)
{
    setObjectName(QStringLiteral("dmMenu"));
}

void TdmMenu::Attach(const TdmMenuTargets& targets)
{
    m_targets = targets;
    pmTimeGrid = NewMenu("pmTimeGrid");
    miTimeGridRestore = pmTimeGrid->addAction(QStringLiteral("Wiederherstellen"), this,
                                              [this] { GridMenuRestore(TJEXRowMover::Kind::Time); });
    miTimeGridAssign = pmTimeGrid->addAction(QStringLiteral("Projekt zuweisen"), this, [this] { GridMenuAssign(); });
    connect(pmTimeGrid, &QMenu::aboutToShow, this, &TdmMenu::UpdateTimeItems);

    pmTodoGrid = NewMenu("pmTodoGrid");
    miTodoRestore = pmTodoGrid->addAction(QStringLiteral("Wiederherstellen"), this,
                                          [this] { GridMenuRestore(TJEXRowMover::Kind::Todo); });
    miTodoGridAssign = pmTodoGrid->addAction(QStringLiteral("Projekt zuweisen"), this,
                                             [this] { miTodoGridAssignClick(); });
    // The task list decides its items at every scroll (the billed-stamp check is a query).
    connect(targets.todos, &TTodoList::rulesChanged, this, &TdmMenu::UpdateTodoItems);

    pmProjectGrid = NewMenu("pmProjectGrid");
    miProjectRestore = pmProjectGrid->addAction(QStringLiteral("Wiederherstellen"), this,
                                                [this] { GridMenuRestore(TJEXRowMover::Kind::Project); });
    connect(pmProjectGrid, &QMenu::aboutToShow, this, &TdmMenu::UpdateProjectItems);

    // Every item starts disabled except the time assign item. The time and project items are
    // recomputed at each showing, and the task items right below through UpdateTodoItems.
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
QMenu* TdmMenu::NewMenu(const char* name)
{
    // Parented to the window, so each menu lives as long as the window.
    auto* menu = new QMenu(&Window);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

void TdmMenu::UpdateTimeItems()
{
    const TTimeListButtons rules = m_targets.times->timeListRules();
    miTimeGridRestore->setEnabled(rules.gridRestore);
    miTimeGridAssign->setEnabled(rules.gridAssign);
}

void TdmMenu::UpdateTodoItems()
{
    miTodoRestore->setEnabled(m_targets.todos->buttons().gridRestore);
    miTodoGridAssign->setEnabled(m_targets.todos->buttons().gridAssign);
}

void TdmMenu::UpdateProjectItems()
{
    const TJEXProjectRowState row = m_targets.projects->CurrentRowState();
    // Restore is offered only when the list has rows and the current project is deleted.
    miProjectRestore->setEnabled(row.hasRows && row.deleted);
}

int TdmMenu::PickProject(const QString& headline)
{
    TfrmAssignProject picker(DM, m_ui, &Window);
    picker.SetProjectId(m_targets.projects->CurrentProjectId());
    picker.pnlMain->setHeadline(headline);
    // Cancelling yields 0, which the callers treat as nothing to assign.
    return picker.exec() == QDialog::Accepted ? picker.NewProjectId() : 0;
}

void TdmMenu::GridMenuAssign()
{
    if (const int target = PickProject(QStringLiteral("Zeit zum Projekt zuordnen")); target > 0)
        AssignTimeToProject(target);
}

void TdmMenu::miTodoGridAssignClick()
{
    if (const int target = PickProject(QStringLiteral("Aufgabe mit Zeiten zum Projekt zuordnen")); target > 0)
        AssignTodoToProject(target);
}

// Restores the current row of the grid of that kind; None does nothing.
void TdmMenu::GridMenuRestore(TJEXRowMover::Kind kind)
{
    switch (kind) {
    case TJEXRowMover::Kind::Time: RestoreRow(kind, m_targets.times->currentTimeId()); break;
    case TJEXRowMover::Kind::Todo: RestoreRow(kind, m_targets.todos->CurrentTodo().id); break;
    case TJEXRowMover::Kind::Project: RestoreRow(kind, m_targets.projects->CurrentProjectId()); break;
    case TJEXRowMover::Kind::None: break;
    }
}

// ---- Moving rows to another project and restoring deleted rows ----------------------------------

void TdmMenu::AssignTimeToProject(int projectId)
{
    TTimeList& times = *m_targets.times;
    const int stampId = times.currentTimeId();
    // Nothing is written without a current stamp and a positive target id.
    if (stampId <= 0 || projectId <= 0)
        return;
    try {
        TJEXRowMover(DM).AssignTimeToProject(stampId, projectId);
        // The running stamp moved: status bar and tray name the new project.
        if (times.recording().Started().id == stampId)
            times.showStartedTime();
        times.UpdateTimeQuery();
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}

void TdmMenu::AssignTodoToProject(int projectId)
{
    TTimeList& times = *m_targets.times;
    const int todoId = m_targets.todos->CurrentTodo().id;
    if (todoId <= 0 || projectId <= 0)
        return;
    try {
        TJEXRowMover(DM).AssignTodoToProject(todoId, projectId);
        // The move is not checked against the running stamp, so any running stamp has its display
        // refreshed.
        if (times.recording().Started().isRunning())
            times.showStartedTime();
        m_targets.todos->RefreshTodoList();
        times.UpdateTimeQuery();
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}

// Asks and restores the row; the list and the time sum read again.
void TdmMenu::RestoreRow(TJEXRowMover::Kind kind, int id)
{
    const QString question = TJEXRowMover::RestoreQuestion(kind);
    // An empty question, an id of zero or less, or any answer but Yes ends here without writing.
    if (question.isEmpty() || id <= 0 || m_ui.Dialog().Question(question) != TGUXButtonId::Yes)
        return;
    try {
        const TJEXRowMover::RestoreOutcome outcome = TJEXRowMover(DM).Restore(kind, id);
        // A locked row shows the record's lock message. That outcome, and any other but Restored,
        // ends without reloading.
        if (outcome == TJEXRowMover::RestoreOutcome::Locked)
            m_ui.Dialog().Error(QString::fromUtf8(TJEXProjectRecord::LockedText));
        if (outcome != TJEXRowMover::RestoreOutcome::Restored)
            return;
        // Projects reload the project lists and tasks the task list; the time query reads again
        // for every kind.
        if (kind == TJEXRowMover::Kind::Project)
            m_targets.projects->ReloadLists();
        else if (kind == TJEXRowMover::Kind::Todo)
            m_targets.todos->RefreshTodoList();
        m_targets.times->UpdateTimeQuery();
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}
