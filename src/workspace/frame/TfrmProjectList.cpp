// The main window's list page: the project grid, its search and filters, and
// the current project that the whole window works on. The query and its
// checks live in TJEXProjectController; this file wires them to the widgets.

#include "workspace/frame/TfrmProject.h"

#include "print/IJEXPrintDialog.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "signin/TJEXClients.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXListParts.h"
#include "workspace/TJEXProjectController.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/project/TProjectListPage.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

void TfrmProject::BuildFilterMenu()
{
    // Exclusive, so checking one filter entry unchecks the others. Each action's data holds its
    // filter code, which ShowProjectFilter matches against FProjectFilter.
    FilterItems = new QActionGroup(this);
    FilterItems->setExclusive(true);
    const auto item = [this](const QString& caption, const char* name, int code) {
        QAction* action = miFilter->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setData(code);
        FilterItems->addAction(action);
        connect(action, &QAction::triggered, this, [this, code] { FilterProject(code); });
        return action;
    };
    // The all-projects entry uses TJEXTimeCodes::ProjectFilterAll; the status entries use the
    // codes 0 to 3 that are also passed to ProjectFilterMenuItem.
    miAllProjects = item(QString::fromUtf8(TJEXTimeCodes::AllProjectsMenuItem), "miAllProjects",
                         TJEXTimeCodes::ProjectFilterAll);
    miActiveProjects = item(TJEXTimeCodes::ProjectFilterMenuItem(0), "miActiveProjects", 0);
    miPausProjects = item(TJEXTimeCodes::ProjectFilterMenuItem(1), "miPausProjects", 1);
    miInvoiceProjects = item(TJEXTimeCodes::ProjectFilterMenuItem(2), "miInvoiceProjects", 2);
    miClosedProjects = item(TJEXTimeCodes::ProjectFilterMenuItem(3), "miClosedProjects", 3);
    miFilter->addSeparator();
    miFilter->addAction(miHideClosedProjects);
    miFilter->addAction(miShowDeleteProjects);
    connect(miHideClosedProjects, &QAction::triggered, this, [this] { miHideClosedProjectsClick(); });
    connect(miShowDeleteProjects, &QAction::triggered, this, [this] { miShowDeleteProjectsClick(); });
}

void TfrmProject::ConnectProjectList()
{
    Projects->ShowListPage = [this] { ChangePage(btnProjectList); };
    // The archive page is set directly on the pager, and the page-change handling is then run by
    // hand.
    Projects->ShowArchivePage = [this] {
        ProjectPager->setCurrentWidget(pArchive);
        ProjectPagerChange();
    };
    connect(Projects, &TJEXProjectController::currentRowEvaluated, this, [this] { qryProjectsAfterScroll(); });
    connect(pProjectList, &TProjectListPage::pageRequested, this, &TfrmProject::ShowPage);
    connect(pProjectList, &TProjectListPage::addProjectRequested, this, [this] { btnAddProjectClick(); });
}

// ---- Building the list ------------------------------------------------------------------------

void TfrmProject::UpdateProjectQuery()
{
    // All options are rewritten from the current menu state on each call. The search text is only
    // read once the pages exist; before that it is empty.
    TJEXProjectListOptions& options = Projects->Options();
    options.filter = FProjectFilter;
    options.hideClosed = miHideClosedProjects->isChecked();
    options.showDeleted = miShowDeleteProjects->isChecked();
    options.search = HasPages() ? pProjectList->searchText() : QString();
    Projects->UpdateProjectQuery();
}

void TfrmProject::FilterProject(int filterCode)
{
    // The code is stored first. If writing the user setting throws, the menu, label and query are
    // not updated.
    FProjectFilter = filterCode;
    try {
        DM.Clients->UserSettings().set(&TJEXUserValues::projectFilter, FProjectFilter);
        ShowProjectFilter();
        UpdateProjectQuery();
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

void TfrmProject::ShowProjectFilter()
{
    // When no entry carries FProjectFilter, nothing is checked and the label and list page keep
    // their previous state.
    for (QAction* action : FilterItems->actions()) {
        if (action->data().toInt() == FProjectFilter) {
            action->setChecked(true);
            lblFilter->setText(TJEXTimeCodes::ProjectFilterLabel(FProjectFilter));
            if (HasPages())
                pProjectList->setFilter(FProjectFilter);
            return;
        }
    }
}

void TfrmProject::miHideClosedProjectsClick()
{
    try {
        DM.Clients->UserSettings().set(&TJEXUserValues::showClosed, miHideClosedProjects->isChecked());
        UpdateProjectQuery();
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

void TfrmProject::miShowDeleteProjectsClick()
{
    try {
        // The list is rebuilt before the reload request, and the user setting is written last.
        UpdateProjectQuery();
        // Deleted stamps and tasks are shown together with deleted projects.
        emit Projects->reloadRequested();
        DM.Clients->UserSettings().set(&TJEXUserValues::showDelete, miShowDeleteProjects->isChecked());
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

void TfrmProject::Aktualisieren1Click()
{
    // With the query closed there is nothing to reload.
    if (!qryProjects->isOpen())
        return;
    try {
        Projects->ReloadLists();
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

// ---- The current project ------------------------------------------------------------------------

int TfrmProject::CurrentProjectId() const
{
    return Projects->CurrentProjectId();
}

bool TfrmProject::SetCurrentProject(int projectId)
{
    return Projects->Locate(projectId);
}

void TfrmProject::Jumpto(int projectId)
{
    // The page only switches when Locate finds the project in the list; otherwise nothing happens.
    if (Projects->Locate(projectId))
        ChangePage(btnProjectDetails);
}

bool TfrmProject::ProjectChanged(int projectId)
{
    return Projects->ProjectChanged(projectId);
}

bool TfrmProject::HasRunningTime(int projectId)
{
    return Projects->HasRunningTime(projectId);
}

// Opening a project looks for changes by others first: a changed project is
// re-read with its task and time lists, an unchanged one re-reads its tasks.
void TfrmProject::CheckOpenedProject()
{
    try {
        // A changed project reloads all lists. Otherwise only the enables are evaluated again and
        // the task list is asked to reload.
        if (Projects->ProjectChanged(CurrentProjectId())) {
            Projects->ReloadLists();
        } else {
            qryProjectsAfterScroll();
            emit Projects->todoReloadRequested();
        }
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

void TfrmProject::qryProjectsAfterScroll()
{
    // One evaluation of the row state against the user's rights drives every enable on the list,
    // project and archive pages.
    const TJEXProjectEnables e = ProjectRowEnables(Projects->CurrentRowState(), Projects->Rights());
    btnProjectDetails->setEnabled(e.projectDetails);
    btnProjectDetails->setProperty("Tag", e.detailsTag);
    pProjectList->setAddEnabled(Projects->Rights().canInsert);
    ApplyRowEnables(e);
    pProjectList->setPrintEnabled(e.printList);
}
