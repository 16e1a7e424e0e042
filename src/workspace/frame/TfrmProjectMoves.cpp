/*
 * Moves the current time stamp or task to another project and restores deleted stamps, tasks or
 * projects through TJEXRowMover, then refreshes the affected lists and the running-stamp display.
 * Opens the customer information dialog for the current row. Each database step reports
 * EDatabaseError through DM and stops, leaving the later refreshes undone.
 */
#include "workspace/frame/TfrmProject.h"

#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "workspace/TJEXProjectController.h"
#include "workspace/TfrmCustomerInfo.h"
#include "workspace/times/TTimeList.h"

// ---- Moving rows to another project and restoring deleted rows ----------------------------------

void TfrmProject::AssignTimeToProject(int projectId)
{
    const int stampId = Times->CurrentTimeId();
    // Both the stamp and the target project must have positive ids, or nothing is moved.
    if (stampId <= 0 || projectId <= 0)
        return;
    try {
        TJEXRowMover(DM).AssignTimeToProject(stampId, projectId);
        // The running stamp moved: status bar and tray name the new project.
        if (Recording->Started().id == stampId)
            Times->ShowStartedTime();
        Times->UpdateTimeQuery();
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

void TfrmProject::AssignTodoToProject(int projectId)
{
    // Without a CurrentTodo callback the id is -1, which ends the call at the check below.
    const int todoId = CurrentTodo ? CurrentTodo().id : -1;
    if (todoId <= 0 || projectId <= 0)
        return;
    try {
        TJEXRowMover(DM).AssignTodoToProject(todoId, projectId);
        // Any running stamp is redrawn, since it may belong to the task that was moved.
        if (Recording->Started().isRunning())
            Times->ShowStartedTime();
        if (RefreshTodos)
            RefreshTodos();
        Times->UpdateTimeQuery();
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

void TfrmProject::RestoreRow(TJEXRowMover::Kind kind)
{
    int id = 0;
    // The id stays 0 when the kind matches none of the branches or no CurrentTodo callback is set.
    // It is still passed to Restore, and only a true result leads to the refreshes.
    if (kind == TJEXRowMover::Kind::Time)
        id = Times->CurrentTimeId();
    else if (kind == TJEXRowMover::Kind::Project)
        id = CurrentProjectId();
    else if (kind == TJEXRowMover::Kind::Todo && CurrentTodo)
        id = CurrentTodo().id;
    try {
        if (!TJEXRowMover(DM).Restore(kind, id))
            return;
        if (kind == TJEXRowMover::Kind::Project)
            Projects->ReloadLists();
        else if (kind == TJEXRowMover::Kind::Todo && RefreshTodos)
            RefreshTodos();
        Times->UpdateTimeQuery();  // the list and its sum
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

// ---- Customer information -----------------------------------------------------------------------

void TfrmProject::ConnectInfoButtons()
{
    for (TGUXToolbutton* button : {btnInfo, btnArchivInfo}) {
        connect(button, &QAbstractButton::clicked, this, [this] { btnInfoClick(); });
        button->setProperty("ActionConnected", true);  // the row rules enable it from now on
    }
}

void TfrmProject::btnInfoClick()
{
    // The dialog needs a current row to read ADDR_ID and ZP_ID from.
    if (!qryProjects->isOpen() || qryProjects->isEmpty())
        return;
    TfrmCustomerInfo info(DM, this);
    info.SetCustomerId(qryProjects->value(QStringLiteral("ADDR_ID")).toInt());
    info.SetProjectId(qryProjects->value(QStringLiteral("ZP_ID")).toInt());
    info.exec();
}
