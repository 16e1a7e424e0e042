#include "workspace/frame/TWorkspacePageManager.h"

#include "GUX/TGUXPageControl.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "signin/TJEXClients.h"
#include "workspace/TWorkspacePageWidget.h"
#include "workspace/project/TArchivePage.h"
#include "workspace/project/TProjectListPage.h"
#include "workspace/project/TProjectPage.h"
#include "workspace/project/TProjectPages.h"
#include "workspace/project/TJEXProjectChangeAnswer.h"
#include "workspace/project/core/TJEXProjectController.h"

#include <utility>

TWorkspacePageManager::TWorkspacePageManager(TDM1& dm, TJEXProjectController& projects, QObject* parent)
    : QObject(parent), m_dm(dm), m_projects(projects), m_projectsAlive(&projects)
{
    m_projects.setChangeReaction(this);
    connect(&m_projects, &TJEXProjectController::currentProjectChanged, this, [this] { m_rowMoved = true; });
}

TWorkspacePageManager::~TWorkspacePageManager()
{
    if (m_projectsAlive)
        m_projects.setChangeReaction(nullptr);
}

TGUXPageControl* TWorkspacePageManager::build(TProjectPages& projectPages, TWorkspacePageWidget& calendar)
{
    m_projectPages = &projectPages;
    m_stack = new TGUXPageControl;
    m_stack->setObjectName(QStringLiteral("ProjectPager"));
    m_stack->setHideAllTabs(true);
    m_pages = {projectPages.list(), projectPages.project(), &calendar, projectPages.archive()};
    const QStringList captions{QStringLiteral("Auswahl"), QStringLiteral("Projekt"), QStringLiteral("Kalender"),
                               QStringLiteral("Archiv")};
    for (int i = 0; i < m_pages.size(); ++i) {
        m_stack->addTab(m_pages[i], captions[i]);
        connect(m_pages[i], &TWorkspacePageWidget::pageRequested, this, &TWorkspacePageManager::show);
    }
    // A save on the project or archive page opens the project again; one in the calendar only evaluates the row.
    connect(&projectPages, &TProjectPages::projectSaved, this, &TWorkspacePageManager::projectSaved);
    connect(&calendar, &TWorkspacePageWidget::projectSaved, &projectPages, &TProjectPages::afterSave);
    return m_stack;
}

TWorkspacePageWidget* TWorkspacePageManager::currentPage() const
{
    return m_stack ? static_cast<TWorkspacePageWidget*>(m_stack->currentWidget()) : nullptr;
}

TWorkspacePage TWorkspacePageManager::current() const
{
    const TWorkspacePageWidget* page = currentPage();
    return page ? page->page() : TWorkspacePage::List;
}

TWorkspacePageWidget* TWorkspacePageManager::pageOf(TWorkspacePage page) const
{
    for (TWorkspacePageWidget* candidate : m_pages)
        if (candidate->page() == page)
            return candidate;
    return m_pages.first();
}

void TWorkspacePageManager::show(TWorkspacePage page)
{
    if (!built())
        return;
    if (page != TWorkspacePage::Project && page != TWorkspacePage::Archive) {
        switchTo(page, false);
        return;
    }
    // Without a project (an empty list) the shown page stays.
    if (m_projects.CurrentProjectId() <= 0 && !m_projects.projects().isEditing()) {
        switchTo(current(), false);
        return;
    }
    if (page == TWorkspacePage::Project && m_projectPages->opensOnArchive())
        page = TWorkspacePage::Archive;
    switchTo(page, true);
}

// The left page saves first (a refused save keeps it); a project opened is
// checked before it is counted; a switch begun meanwhile (the answer to a
// change) ends this one.
void TWorkspacePageManager::switchTo(TWorkspacePage target, bool openProject)
{
    const int serial = ++m_switches;
    if (TWorkspacePageWidget* left = currentPage(); left && !left->leaving(target)) {
        // The button or menu item that asked may show another page marked already.
        emit pageShown(left->page());
        return;
    }
    TWorkspacePageWidget* shown = pageOf(target);
    shown->aboutToShow();
    m_stack->setCurrentWidget(shown);
    if (openProject) {
        checkOpenedProject();
        if (serial != m_switches)
            return;
    }
    try {
        countOpenProject();
        shown->activated();
    } catch (const EDatabaseError& error) {
        m_dm.ShowDatabaseError(error);
    }
    m_rowMoved = false;
    emit pageShown(target);
}

// A project changed by others is read again with its task and time lists;
// an unchanged one reads its tasks anew, unless moving to its row just did.
void TWorkspacePageManager::checkOpenedProject()
{
    try {
        const int projectId = m_projects.CurrentProjectId();
        const TJEXProjectChange found = checkAndCount(projectId);
        if (found != TJEXProjectChange::Unchanged && answerChange(projectId, found)) {
            m_projects.ReloadLists();
        } else {
            m_projectPages->showCurrentRow();
            if (!m_rowMoved)
                emit m_projects.todoReloadRequested();
        }
    } catch (const EDatabaseError& error) {
        m_dm.ShowDatabaseError(error);
    }
}

// A project not counted yet is checked and counted in one statement when it
// is unchanged; only a changed one is checked again for what changed (and
// counted once the answer is given, in countOpenProject).
TJEXProjectChange TWorkspacePageManager::checkAndCount(int projectId)
{
    if (projectId > 0 && projectId != m_openProjectId && m_projects.projects().isOpen()
        && m_projects.RaiseOpenCountIfUnchanged(projectId)) {
        counted(projectId);
        return TJEXProjectChange::Unchanged;
    }
    return m_projects.ProjectChanged(projectId);
}

// The message and the reload of the answer; the page it names is shown
// (without another check: the answer is the check's).
bool TWorkspacePageManager::answerChange(int projectId, TJEXProjectChange found)
{
    Q_UNUSED(projectId);
    const TJEXProjectChangeAnswer::Answer answer =
        TJEXProjectChangeAnswer(m_dm, m_projects, m_projectPages->record()).answer(found);
    if (answer.page && built())
        switchTo(*answer.page, false);
    return answer.outOfDate;
}

// The one place that counts the shown project in ZAEHLER, which guards
// deletes by others: the project on the project or archive page is counted
// once, however it was reached, and let go when the list or another project
// is shown. The calendar leaves the count as it is.
void TWorkspacePageManager::countOpenProject()
{
    const TWorkspacePage page = current();
    if (page == TWorkspacePage::Calendar)
        return;
    const bool projectShown = page == TWorkspacePage::Project || page == TWorkspacePage::Archive;
    countAs(projectShown && m_projects.projects().isOpen() ? m_projects.CurrentProjectId() : 0);
}

void TWorkspacePageManager::countAs(int shownId)
{
    if (m_openProjectId == shownId)
        return;
    if (shownId <= 0) {
        letGoOfCounted();
        return;
    }
    m_dm.UpdateProjectCount(shownId, 1);
    counted(shownId);
}

// The +1 of the project is written: the local store notes it at once (a
// crash from here on leaves it to the next sign-in), then the project
// counted before is let go.
void TWorkspacePageManager::counted(int projectId)
{
    const int left = std::exchange(m_openProjectId, projectId);
    m_dm.Clients->CountedProjects().add(projectId);
    takeBack(left);
}

// The project counted so far is no longer shown.
void TWorkspacePageManager::letGoOfCounted()
{
    takeBack(std::exchange(m_openProjectId, 0));
}

// The counter is a column: a lost connection leaves it raised. So the local
// store forgets the count only once its -1 is written; a -1 that fails stays
// noted for the next sign-in of this user on this database.
void TWorkspacePageManager::takeBack(int projectId)
{
    if (projectId <= 0)
        return;
    m_dm.UpdateProjectCount(projectId, -1);
    m_dm.Clients->CountedProjects().remove(projectId);
}

// What this program counted as this user on this database and could not
// take back (a crash, a lost connection) goes back now, before anything is
// counted again; counts noted for other users or databases wait for theirs.
void TWorkspacePageManager::takeBackLeftCounts()
{
    try {
        const QList<int> left = m_dm.Clients->CountedProjects().projects();
        for (const int projectId : left)
            takeBack(projectId);
    } catch (const EDatabaseError& error) {
        m_dm.ShowDatabaseError(error);
    }
}

void TWorkspacePageManager::releaseOpenProject()
{
    try {
        letGoOfCounted();
    } catch (const EDatabaseError&) {
        // A lost connection: the local store keeps the count for the next sign-in.
    }
}

void TWorkspacePageManager::projectSaved()
{
    const TWorkspacePage page = current();
    if (page == TWorkspacePage::Project || page == TWorkspacePage::Archive)
        show(TWorkspacePage::Project);
}

// ---- What every page has ------------------------------------------------------------------------

void TWorkspacePageManager::signedIn()
{
    takeBackLeftCounts();
    for (TWorkspacePageWidget* page : m_pages)
        page->signedIn();
}

QStringList TWorkspacePageManager::layoutKeys() const
{
    QStringList keys;
    for (const TWorkspacePageWidget* page : m_pages)
        keys += page->layoutKeys();
    return keys;
}

void TWorkspacePageManager::initGrids(TJEXGridHelper& helper, bool connected)
{
    for (TWorkspacePageWidget* page : m_pages)
        page->initGrids(helper, connected);
}

void TWorkspacePageManager::loadLayout(const TJEXUserValues& values)
{
    for (TWorkspacePageWidget* page : m_pages)
        page->loadLayout(values);
}

void TWorkspacePageManager::storeLayout(TJEXUserValues& values) const
{
    for (const TWorkspacePageWidget* page : m_pages)
        page->storeLayout(values);
}
