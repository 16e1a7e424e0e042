/*
 * Owns the stack of the four workspace pages and routes every page change through switchTo. build
 * fills the stack and wires each page's pageRequested to show, and the project pages' pageAnswered
 * to a direct switch. show asks TProjectPages which page to open. switchTo lets the page being
 * left refuse, shows the target, runs the project opening and the pages' notifications, and emits
 * pageShown. The per-page methods at the end forward to every page in build order and reach no
 * page before build.
 */
#include "workspace/frame/TWorkspacePageManager.h"

#include "GUX/TGUXPageControl.h"
#include "ui/TJEXUiContext.h"
#include "workspace/TWorkspacePageWidget.h"
#include "workspace/project/TArchivePage.h"
#include "workspace/project/TProjectListPage.h"
#include "workspace/project/TProjectPage.h"
#include "workspace/project/TProjectPages.h"

TWorkspacePageManager::TWorkspacePageManager(TJEXUiContext& ui, QObject* parent) : QObject(parent), m_ui(ui) {}

TGUXPageControl* TWorkspacePageManager::build(TProjectPages& projectPages, TWorkspacePageWidget& calendar)
{
    // Until this runs, built() is false and show does nothing.
    m_projectPages = &projectPages;
    m_stack = new TGUXPageControl;
    m_stack->setObjectName(QStringLiteral("ProjectPager"));
    m_stack->setHideAllTabs(true);
    // The captions below pair with these pages by index, so both lists must keep the same order.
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
    // The cast relies on build adding only TWorkspacePageWidget tabs.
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
    // With no page matching, the first page (the list) is taken; m_pages must not be empty here,
    // which build ensures.
    return m_pages.first();
}

void TWorkspacePageManager::show(TWorkspacePage page)
{
    if (!built())
        return;
    // Without a project to show (an empty list) the shown page stays.
    const std::optional<TWorkspacePage> target = m_projectPages->pageToShow(page);
    if (!target) {
        // Switching to the current page still asks it whether it may be left and ends with
        // pageShown, so the header marks the shown page again.
        switchTo(current(), false);
        return;
    }
    switchTo(*target, TProjectPages::showsTheProject(*target));
}

// The left page saves first (a refused save keeps it); a project opened is
// checked before it is counted; a switch begun meanwhile (the answer to a
// change) ends this one.
void TWorkspacePageManager::switchTo(TWorkspacePage target, bool openProject)
{
    // Example: switch 5 opens a project, and the opening's answer starts switch 6 through
    // pageAnswered, which runs to the end. Back in switch 5 the serial no longer matches, so it
    // returns without telling the pages or emitting pageShown.
    const int serial = ++m_switches;
    if (TWorkspacePageWidget* left = currentPage(); left && !left->leaving(target)) {
        // The button or menu item that asked may show another page marked already.
        emit pageShown(left->page());
        return;
    }
    TWorkspacePageWidget* shown = pageOf(target);
    // The page is prepared before it becomes the current widget.
    shown->aboutToShow();
    m_stack->setCurrentWidget(shown);
    if (openProject) {
        m_ui.RunReported([this] { m_projectPages->opening(); });
        if (serial != m_switches)
            return;
    }
    m_ui.RunReported([&] {
        m_projectPages->shown(target);
        shown->activated();
    });
    // Runs after the notifications whether or not a project was opened.
    m_projectPages->switchEnded();
    emit pageShown(target);
}

// ---- What every page has ------------------------------------------------------------------------

void TWorkspacePageManager::signedIn()
{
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
