#include "workspace/calendar/TCalendarPage.h"

#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXTabOrder.h"
#include "GUX/TGUXToolPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "GUX/TJEXPlanner.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "workspace/calendar/TJEXCalendarController.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXOpenProject.h"
#include "workspace/project/core/TJEXProjectRecord.h"

#include <QVBoxLayout>

TCalendarPage::TCalendarPage(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TJEXOpenProject& openProject,
                             QWidget* parent)
    : TWorkspacePageWidget(TWorkspacePage::Calendar, parent),
      m_ui(ui),
      m_projects(projects),
      m_record(openProject.record()),
      m_controller(std::make_unique<TJEXCalendarController>(dm, openProject.record().Row(), openProject.record()))
{
    setObjectName(QStringLiteral("pCalendar"));
    // The planner follows the list while it is shown; showing the page reads it anew.
    const TJEXDataSet* list = &projects.projects();
    const auto follow = [this] {
        if (m_planner && isVisible())
            showItems();
    };
    connect(list, &TJEXDataSet::resetDone, this, follow);
    connect(list, &TJEXDataSet::rowValuesChanged, this, follow);
    connect(list, &TJEXDataSet::rowInserted, this, follow);
    connect(list, &TJEXDataSet::rowRemoved, this, follow);
}

TCalendarPage::~TCalendarPage() = default;

void TCalendarPage::showEvent(QShowEvent* event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

void TCalendarPage::ensureBuilt()
{
    if (m_planner)
        return;
    auto* page = new QVBoxLayout(this);
    m_group = new TGUXGroupBox(QStringLiteral("Kalender"), this);
    m_group->setObjectName(QStringLiteral("grpCalendar"));
    auto* group = new QVBoxLayout(m_group);
    m_tools = new TGUXToolPanel(m_group);
    m_tools->setObjectName(QStringLiteral("pnlCalendarTools"));
    m_monthButton = viewButton(QStringLiteral("&Monatsübersicht"), "btnMonthPlanner", 0);
    viewButton(QStringLiteral("&Wochenübersicht"), "btnWeekPlanner", 1);
    viewButton(QStringLiteral("&Tagesübersicht"), "btnDayPlanner", 2);
    viewButton(QStringLiteral("&Planungsübersicht"), "btnPlanner", 3);
    group->addWidget(m_tools);

    m_pager = new TGUXPageControl(m_group);
    m_pager->setObjectName(QStringLiteral("CalendarPager"));
    m_monthPage = new QWidget;
    m_monthPage->setObjectName(QStringLiteral("pMonth"));
    auto* weekPage = new QWidget;
    weekPage->setObjectName(QStringLiteral("pWeek"));
    m_pager->addTab(m_monthPage, QStringLiteral("Monat"));
    m_pager->addTab(weekPage, QStringLiteral("Woche"));
    m_pager->setHideAllTabs(true);
    auto* month = new QVBoxLayout(m_monthPage);
    month->setContentsMargins(0, 0, 0, 0);
    m_planner = new TJEXPlanner(m_monthPage);
    m_planner->setObjectName(QStringLiteral("Planner"));
    month->addWidget(m_planner);
    group->addWidget(m_pager, 1);
    page->addWidget(m_group);
    // Made while the page may already be shown: shown now, not later from the event loop.
    m_group->show();
    connect(m_planner, &TJEXPlanner::itemChanged, this, &TCalendarPage::plannerItemChanged);
    connect(m_planner, &TJEXPlanner::periodChanged, this, &TCalendarPage::showTitle);
    connect(m_planner, &TJEXPlanner::itemDoubleClicked, this, &TCalendarPage::openProject);
    TGUXTabOrder::followLayout(this);
}

// One of the four view buttons: down one at a time (one button group).
TGUXToolbutton* TCalendarPage::viewButton(const QString& caption, const char* name, int tag)
{
    auto* button = new TGUXToolbutton(caption, m_tools);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("Tag", tag);
    button->setGroupIndex(1);
    m_tools->addControl(button);
    connect(button, &QAbstractButton::clicked, this, [this, button] { ChangeCalendar(button); });
    return button;
}

void TCalendarPage::UpdateCalendar()
{
    ensureBuilt();
    // The staff are read when the page opens, not at every sign-in: most
    // users never open it, and over a slow line each read costs a round trip.
    m_planner->setResources(m_controller->Resources());
    if (!m_dateShown)
        showToday();
    m_monthButton->setDown(true);
    ChangeCalendar(m_monthButton);
}

void TCalendarPage::ChangeCalendar(TGUXToolbutton* button)
{
    if (!button)
        return;
    ensureBuilt();
    button->setDown(true);
    const TJEXCalendarController::ViewChoice choice = m_controller->Change(button->property("Tag").toInt());
    m_planner->setView(choice.view);
    showTitle();
    m_pager->setCurrentWidget(m_monthPage);
    showItems();
}

// The view's name with the period shown, again after every page through time.
void TCalendarPage::showTitle()
{
    m_planner->setTitle(m_controller->Title(m_planner->date(), m_planner->firstDay(), m_planner->dayCount()));
}

// The project becomes the current one of the window, whose page is then asked for.
void TCalendarPage::openProject(int projectId)
{
    try {
        if (m_projects.Locate(projectId) && m_projects.CurrentProjectId() == projectId)
            emit pageRequested(TWorkspacePage::Project);
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}

// A new project entered before the calendar goes back to its page as it is;
// any other page comes only once it is saved or dropped, as the user says.
bool TCalendarPage::leaving(TWorkspacePage next)
{
    if (next == TWorkspacePage::Project || next == TWorkspacePage::Calendar)
        return true;
    try {
        return m_record.SettlePending();
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
        return false;
    }
}

// The planner starts on today once per sign-in; later openings keep the day the user went to.
void TCalendarPage::showToday()
{
    m_planner->setDate(TJEXClock::today());
    m_dateShown = true;
}

void TCalendarPage::showItems()
{
    m_planner->setReadOnly(!m_projects.Rights().canEdit);
    m_planner->setItems(m_controller->Items());
}

// A dragged item: saved through the project (the pages learn of the write),
// or shown where it was when the project could not be changed.
void TCalendarPage::plannerItemChanged(int projectId, const QDateTime& start, const QDateTime& end)
{
    try {
        m_controller->MoveItem(projectId, start, end);
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
    showItems();
}
