#include "workspace/project/TProjectPages.h"

#include "GUX/TDBJEXGrid.h"
#include "signin/TJEXUserSettings.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectErpLink.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/project/TArchivePage.h"
#include "workspace/project/TProjectErpDialogs.h"
#include "workspace/project/TProjectListPage.h"
#include "workspace/project/TProjectPage.h"
#include "workspace/project/TProjectPaneLayout.h"
#include "workspace/project/TTimeTodoLink.h"
#include "workspace/times/TTimePane.h"
#include "workspace/todos/TTodoPane.h"

TProjectPages::TProjectPages(TDM1& dm, TJEXProjectController& projects, TTimeList& times, TTodoList& todos,
                             TfrmAddress* addressPicker, QObject* parent)
    : QObject(parent),
      m_projects(projects),
      m_erpDialogs(std::make_unique<TProjectErpDialogs>(dm, addressPicker)),
      m_link(new TTimeTodoLink(dm, projects, times, todos, this)),
      m_list(new TProjectListPage(dm, projects, todos)),
      m_project(new TProjectPage(dm, projects, times, todos, *m_erpDialogs))
{
    m_archive = new TArchivePage(dm, projects, m_project->record(), m_project->erpLink(), *m_erpDialogs, times, todos);
    connectPages();
    connectTwins();
}

TProjectPages::~TProjectPages() = default;

TJEXProjectRecord& TProjectPages::record() const
{
    return m_project->record();
}

void TProjectPages::connectPages()
{
    connect(&m_projects, &TJEXProjectController::currentRowEvaluated, this, &TProjectPages::showCurrentRow);
    connect(m_list, &TProjectListPage::pageRequested, this, &TProjectPages::pageRequested);
    connect(m_project, &TProjectPage::pageRequested, this, &TProjectPages::pageRequested);
    connect(m_archive, &TArchivePage::pageRequested, this, &TProjectPages::pageRequested);
    connect(m_project, &TProjectPage::projectSaved, this, &TProjectPages::afterSave);
    connect(m_archive, &TArchivePage::projectSaved, this, &TProjectPages::afterSave);
    connect(&m_project->erpLink(), &TJEXProjectErpLink::listPageRequested, this,
            [this] { emit pageRequested(TWorkspacePage::List); });
}

// The project and the archive page show their task pane and time group alike.
void TProjectPages::connectTwins()
{
    TProjectPaneLayout& project = m_project->paneLayout();
    TProjectPaneLayout& archive = m_archive->paneLayout();
    connect(&project, &TProjectPaneLayout::todoPaneToggled, &archive, &TProjectPaneLayout::setTodoPaneShown);
    connect(&archive, &TProjectPaneLayout::todoPaneToggled, &project, &TProjectPaneLayout::setTodoPaneShown);
    connect(&project, &TProjectPaneLayout::timeExpandedChanged, &archive, &TProjectPaneLayout::setTimeExpanded);
    connect(&archive, &TProjectPaneLayout::timeExpandedChanged, &project, &TProjectPaneLayout::setTimeExpanded);
}

void TProjectPages::showCurrentRow()
{
    const TJEXProjectRowState row = m_projects.CurrentRowState();
    const TJEXProjectRights rights = m_projects.Rights();
    const TJEXProjectEnables e = ProjectRowEnables(row, rights);
    m_opensOnArchive = e.detailsTag != 0;
    emit rowShown(row, e.projectDetails);
    m_list->setAddEnabled(rights.canInsert);
    m_project->showRow(e);
    m_archive->showRow(e);
    m_list->setPrintEnabled(e.printList);
}

void TProjectPages::afterSave()
{
    // The first save gave a new project its key: the lists follow the project
    // as after a move to its row (a stamp started now belongs to it).
    m_projects.CurrentRowSaved();
    m_opensOnArchive = m_projects.qryProjects.value(QStringLiteral("STATUS")).toInt() > 0;
    emit projectSaved();
    m_project->setEditable(m_projects.Rights().canEdit);
}

bool TProjectPages::addProject()
{
    if (!m_project->addProject())
        return false;
    m_opensOnArchive = false;
    return true;
}

void TProjectPages::loadLayout(const TJEXUserValues& values)
{
    m_list->setTasksShown(values.listTodo);
    m_project->loadLayout(values);
    m_archive->loadLayout(values);
}

void TProjectPages::storeLayout(TJEXUserValues& values) const
{
    values.listTodo = m_list->tasksShown();
    m_project->storeLayout(values);
    m_archive->storeLayout(values);
}

QStringList TProjectPages::layoutKeys() const
{
    return {m_list->grid()->RegistryKey(), m_project->timePane()->grid()->RegistryKey(),
            m_archive->timePane()->grid()->RegistryKey(), m_project->todoPane()->grid()->RegistryKey(),
            m_archive->todoPane()->grid()->RegistryKey()};
}

// listHelper: the helper is the program's grid service (the list's grid takes its layout only from that).
void TProjectPages::initGrids(TJEXGridHelper& helper, bool listHelper, bool connected)
{
    if (listHelper)
        m_list->initGrid(helper);
    m_project->initGrids(helper, connected);
    m_archive->initGrids(helper, connected);
    m_list->todoPane()->initGrid(helper, connected);
}

void TProjectPages::connectTimeEditor()
{
    m_link->connectTimeEditor();
}
