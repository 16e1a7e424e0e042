// The main window's ties to the time list: the two time panes share one
// TTimeList; the frame shows the running stamp (status bar, tray, icon) and
// brings the stamp's project to the front when the user asks from there.
#include "workspace/frame/TfrmProject.h"

#include "GUX/TGUXBase.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXPageControl.h"
#include "data/TDM1.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXProjectController.h"
#include "workspace/times/TRunningStampIndicator.h"
#include "workspace/times/TTimeList.h"
#include "workspace/times/TTimePane.h"
#include "workspace/todos/TTodoList.h"

#include <QLabel>
#include <QStatusBar>

void TfrmProject::BuildTimeGroups()
{
    Times->setStartButtons(grpDetails->startButton(), btnStartTodoTime);
    Times->setSortGrid(grpDetails->grid());
    // The task part as the window holds it (the task list sets it).
    Times->CurrentTodo = [this] { return CurrentTodo ? CurrentTodo() : TTimeTodo{}; };
    Times->TodosChanged = [this](int projectId, int todoId) { return TodosChanged && TodosChanged(projectId, todoId); };
    Times->RefreshTodos = [this] {
        if (RefreshTodos)
            RefreshTodos();
    };
    connect(Times, &TTimeList::sumChanged, StatusPanel[1], &QLabel::setText);
    Times->SavePendingProject = [this] { return SaveProject(); };

    // The running stamp's text is wider than the panel's designed 122 pixels:
    // the last panel takes the rest of the bar.
    statusBar()->removeWidget(StatusPanel[3]);
    StatusPanel[3]->setMinimumWidth(122);
    StatusPanel[3]->setMaximumWidth(QWIDGETSIZE_MAX);
    statusBar()->addWidget(StatusPanel[3], 1);
    StatusPanel[3]->show();
    RunningStamp = new TRunningStampIndicator(*this, *StatusPanel[3], *Recording);
    connect(RunningStamp, &TRunningStampIndicator::stopRequested, this, [this] { miTrayStopTimeClick(); });
    connect(RunningStamp, &TRunningStampIndicator::showRequested, this, [this] { StatusBarAnchorClick(); });
}

void TfrmProject::InitTimeGrids()
{
    TJEXGridHelper& helper = DM.GridHelper ? *DM.GridHelper : TJEXGridHelper::instance();
    for (TTimePane* pane : {grpDetails, grpDetailsArchiv})
        pane->initGrid(helper, DM.Clients->IsConnected());
}

TJEXLastTime TfrmProject::Started() const
{
    return Recording->Started();
}

void TfrmProject::UpdateTimeButtons()
{
    Times->UpdateTimeButtons();
}

void TfrmProject::UpdateTimeQuery()
{
    Times->UpdateTimeQuery();
}

void TfrmProject::qryTimeAfterScroll()
{
    Times->qryTimeAfterScroll();
}

// ---- Tray and status bar ------------------------------------------------------------------------

bool TfrmProject::ComeToTheFront()
{
    if (qryProjects->isEditing()) {
        DM.Dialog->setErrorType(TGUXErrorType::etFatal);
        DM.Dialog->Show(QString::fromUtf8(TTimeRecordingController::SaveProjectFirstText));
        return false;
    }
    showNormal();
    raise();
    activateWindow();
    return true;
}

void TfrmProject::miTrayStopTimeClick()
{
    if (!ComeToTheFront())
        return;
    SetCurrentProject(Recording->Started().pid);
    ProjectPager->setCurrentWidget(pProjectDetails);
    DM.RunReported([&] { Times->StopTime(); });
}

// The running stamp's project, not the link's text, is shown.
void TfrmProject::StatusBarAnchorClick()
{
    if (!ComeToTheFront())
        return;
    if (Recording->Started().pid > 0)
        SetCurrentProject(Recording->Started().pid);
    ProjectPager->setCurrentWidget(pProjectDetails);
    FMenuButton = btnProjectDetails;
    TGUXBase::ResetNaviButtons(pnlHeader, FMenuButton);
    DM.RunReported([&] {
        Times->UpdateTimeQuery();
        Times->UpdateTimeButtons();
    });
}
