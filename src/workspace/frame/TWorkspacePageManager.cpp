#include "workspace/frame/TWorkspacePageManager.h"

#include "GUX/TGUXPageControl.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/EDatabaseError.h"
#include "signin/TJEXClients.h"
#include "workspace/TWorkspacePageWidget.h"
#include "workspace/project/TArchivePage.h"
#include "workspace/project/TProjectListPage.h"
#include "workspace/project/TProjectPage.h"
#include "workspace/project/TProjectPages.h"
#include "workspace/project/core/TJEXOpenProject.h"
#include "workspace/project/core/TJEXProjectController.h"

TWorkspacePageManager::TWorkspacePageManager(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects,
                                             QObject* parent)
    : QObject(parent), m_dm(dm), m_ui(ui), m_projects(projects)
{
    connect(&m_projects, &TJEXProjectController::currentProjectChanged, this, [this] { m_rowMoved = true; });
}

TGUXPageControl* TWorkspacePageManager::build(TProjectPages& projectPages, TWorkspacePageWidget& calendar,
                                              TJEXOpenProject& openProject)
{
    m_projectPages = &projectPages;
    m_openProject = &openProject;
    m_stack = new TGUXPageControl;
    m_stack->setObjectName(QStringLiteral("ProjectPager"));
    m_stack->setHideAllTabs(true);
    m_pages = {projectPages.list(), projectPages.project(), &calendar, projectPages.archive()};
    // The answer is the check's: its page is shown without another.
    connect(&projectPages, &TProjectPages::pageAnswered, this, [this](TWorkspacePage page) { switchTo(page, false); });
    const QStringList captions{QStringLiteral("Auswahl"), QStringLiteral("Projekt"), QStringLiteral("Kalender"),
                               QStringLiteral("Archiv")};
    for (int i = 0; i < m_pages.size(); ++i) {
        m_stack->addTab(m_pages[i], captions[i]);
        connect(m_pages[i], &TWorkspacePageWidget::pageRequested, this, &TWorkspacePageManager::show);
    }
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
        m_ui.ShowDatabaseError(error);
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
        const TJEXProjectChange found = m_openProject->open(projectId);
        if (found != TJEXProjectChange::Unchanged && m_projectPages->answerChange(found)) {
            m_projects.ReloadLists();
        } else {
            m_projectPages->showCurrentRow();
            if (!m_rowMoved)
                m_projects.reloadTodos();
        }
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}

// The project on the project or archive page is the open one, however it
// was reached; the list shows none. The calendar leaves it as it is.
void TWorkspacePageManager::countOpenProject()
{
    const TWorkspacePage page = current();
    if (page == TWorkspacePage::Calendar)
        return;
    const bool projectShown = page == TWorkspacePage::Project || page == TWorkspacePage::Archive;
    m_openProject->show(projectShown && m_projects.projects().isOpen() ? m_projects.CurrentProjectId() : 0);
}

// ---- What every page has ------------------------------------------------------------------------

void TWorkspacePageManager::signedIn()
{
    try {
        m_openProject->takeBackLeftCounts();
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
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
