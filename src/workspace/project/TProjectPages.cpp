/*
 * Creates the list, project and archive pages together with the question handler and the time-task
 * link, then connects them. The controller's evaluated current row is shown on all three pages
 * from one computation of enables, and the task pane and time group of the project and archive
 * page mirror each other. The questions object answers for the open project and for the time and
 * task lists. A page switch asks pageToShow, then opening, then shown. m_rowMoved is set when the
 * controller reports another current project and cleared by switchEnded, and it lets opening skip
 * rereading tasks that the row move has just read.
 */
#include "workspace/project/TProjectPages.h"

#include "data/TDM1.h"
#include "workspace/project/core/TJEXOpenProject.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/project/TArchivePage.h"
#include "workspace/project/TProjectListPage.h"
#include "workspace/project/TProjectPage.h"
#include "workspace/project/TProjectPaneLayout.h"
#include "workspace/project/TProjectQuestions.h"
#include "workspace/project/TTimeTodoLink.h"
#include "workspace/times/TTimeList.h"
#include "workspace/todos/TTodoList.h"

TProjectPages::TProjectPages(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TJEXOpenProject& openProject,
                             TProjectErpDialogs& erpDialogs, TTimeList& times, TTodoList& todos, QObject* parent)
    : QObject(parent),
      m_projects(projects),
      m_openProject(openProject),
      // Lives as long as the open project that asks it.
      m_questions(new TProjectQuestions(dm, ui, projects, openProject.record(), &openProject)),
      m_link(new TTimeTodoLink(dm, ui, projects, times, todos, this)),
      m_list(new TProjectListPage(dm, ui, projects, todos)),
      m_project(new TProjectPage(dm, ui, projects, openProject, times, todos, erpDialogs)),
      m_archive(new TArchivePage(dm, ui, projects, openProject, erpDialogs, times, todos))
{
    connectPages();
    connectTwins();
    // The same questions object fills both roles the open project asks for.
    openProject.setUser(m_questions, m_questions);
    times.setChangeAnswer(m_questions);
    todos.setChangeAnswer(m_questions);
    connect(m_questions, &TProjectQuestions::pageAnswered, this, &TProjectPages::pageAnswered);
}

TProjectPages::~TProjectPages() = default;

void TProjectPages::connectPages()
{
    connect(&m_projects, &TJEXProjectController::currentRowEvaluated, this, &TProjectPages::showCurrentRow);
    connect(&m_projects, &TJEXProjectController::currentProjectChanged, this, [this] { m_rowMoved = true; });
    connect(m_list, &TProjectListPage::addProjectRequested, this, &TProjectPages::addProjectRequested);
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
    // The enables are computed once and handed to all three pages and the header.
    const TJEXProjectEnables e = ProjectRowEnables(row, rights);
    emit rowShown(row, e.projectDetails);
    // Adding follows the insert right alone, whatever the row is.
    m_list->setAddEnabled(rights.canInsert);
    m_project->showRow(e);
    m_archive->showRow(e);
    m_list->setPrintEnabled(e.printList);
}

bool TProjectPages::addProject()
{
    return m_project->addProject();
}

void TProjectPages::focusNewProject()
{
    m_project->focusName();
}

void TProjectPages::setGridMenus(QMenu* times, QMenu* todos, QMenu* projects)
{
    m_project->setGridMenus(times, todos);
    m_list->setGridMenu(projects);
}

void TProjectPages::setFilter(int filterCode)
{
    m_list->setFilter(filterCode);
}

void TProjectPages::setInfoShown(bool shown)
{
    m_project->setInfoShown(shown);
}

void TProjectPages::setDescriptionFont(const QString& font, int size, const QColor& color)
{
    m_project->setDescriptionFont(font, size, color);
}

bool TProjectPages::descriptionEmpty() const
{
    return m_project->descriptionEmpty();
}

bool TProjectPages::confirmWindowClose(TJEXWindowLeave leave)
{
    return m_openProject.record().ConfirmWindowClose(leave);
}

bool TProjectPages::opensOnArchive() const
{
    const TJEXProjectRowState row = m_projects.CurrentRowState();
    // A new record never opens on the archive page, whatever status it holds, and an empty list
    // never does either.
    return !row.newRecord && row.hasRows && ProjectInArchive(row.status, row.deleted);
}

bool TProjectPages::showsTheProject(TWorkspacePage page)
{
    return page == TWorkspacePage::Project || page == TWorkspacePage::Archive;
}

std::optional<TWorkspacePage> TProjectPages::pageToShow(TWorkspacePage requested) const
{
    // Pages other than project and archive pass through unchanged.
    if (!showsTheProject(requested))
        return requested;
    // No saved project (id 0 or below) and no row being edited gives nullopt, so the shown page
    // stays; a new row being edited with id 0 still opens.
    if (m_projects.CurrentProjectId() <= 0 && !m_projects.projects().isEditing())
        return std::nullopt;
    // A request for the project page on an archived row turns into the archive page; a request for
    // the archive page stays as asked.
    if (requested == TWorkspacePage::Project && opensOnArchive())
        return TWorkspacePage::Archive;
    return requested;
}

// A project changed by others is read again with its task and time lists;
// an unchanged one reads its tasks anew, unless moving to its row just did.
// A search typed before stays for the list: it would put another project
// under the page.
void TProjectPages::opening()
{
    // Holds the search before the open, so a typed search cannot put another project under the
    // page.
    m_projects.holdSearch();
    const TJEXProjectChange found = m_openProject.open(m_projects.CurrentProjectId());
    // Only a changed project that the answer finds out of date reloads the lists and ends here; an
    // unchanged or still current one is shown again below.
    if (found != TJEXProjectChange::Unchanged && answerChange(found)) {
        m_projects.ReloadLists();
        return;
    }
    showCurrentRow();
    // Tasks are reread only when no row move since the last switch has read them.
    if (!m_rowMoved)
        m_projects.reloadTodos();
}

void TProjectPages::shown(TWorkspacePage page)
{
    // The calendar leaves the open project's shown state untouched.
    if (page == TWorkspacePage::Calendar)
        return;
    // True for the project and the archive page, false for the list page.
    m_openProject.pageShown(showsTheProject(page));
    if (page == TWorkspacePage::List)
        m_projects.resumeSearch();
}

bool TProjectPages::answerChange(TJEXProjectChange found)
{
    return m_questions->answerChange(found);
}
