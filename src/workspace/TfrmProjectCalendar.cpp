// The main window's calendar page: the listed projects by their planned dates
// in a planner, the staff as its resources. The view choices, the items and
// the writing of dragged dates live in TJEXCalendarController.

#include "workspace/TfrmProject.h"

#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXToolPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "GUX/TJEXPlanner.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "workspace/TJEXCalendarController.h"
#include "workspace/TJEXProjectController.h"

#include <QVBoxLayout>

QWidget* TfrmProject::BuildCalendarPage()
{
    pCalendar = new QWidget;
    pCalendar->setObjectName(QStringLiteral("pCalendar"));
    auto* page = new QVBoxLayout(pCalendar);
    grpCalendar = new TGUXGroupBox(QStringLiteral("Kalender"), pCalendar);
    grpCalendar->setObjectName(QStringLiteral("grpCalendar"));
    auto* group = new QVBoxLayout(grpCalendar);
    pnlCalendarTools = new TGUXToolPanel(grpCalendar);
    pnlCalendarTools->setObjectName(QStringLiteral("pnlCalendarTools"));
    btnMonthPlanner = CalendarButton(QStringLiteral("Monatsübersicht"), "btnMonthPlanner", 0);
    btnWeekPlanner = CalendarButton(QStringLiteral("Wochenübersicht"), "btnWeekPlanner", 1);
    btnDayPlanner = CalendarButton(QStringLiteral("Tagesübersicht"), "btnDayPlanner", 2);
    btnPlanner = CalendarButton(QStringLiteral("Planungsübersicht"), "btnPlanner", 3);
    group->addWidget(pnlCalendarTools);

    CalendarPager = new TGUXPageControl(grpCalendar);
    CalendarPager->setObjectName(QStringLiteral("CalendarPager"));
    pMonth = new QWidget;
    pMonth->setObjectName(QStringLiteral("pMonth"));
    pWeek = new QWidget;
    pWeek->setObjectName(QStringLiteral("pWeek"));
    CalendarPager->addTab(pMonth, QStringLiteral("Monat"));
    CalendarPager->addTab(pWeek, QStringLiteral("Woche"));
    CalendarPager->setHideAllTabs(true);
    auto* month = new QVBoxLayout(pMonth);
    month->setContentsMargins(0, 0, 0, 0);
    Planner = new TJEXPlanner(pMonth);
    Planner->setObjectName(QStringLiteral("Planner"));
    month->addWidget(Planner);
    group->addWidget(CalendarPager, 1);
    page->addWidget(grpCalendar);
    return pCalendar;
}

// One of the four view buttons: down one at a time (one button group).
TGUXToolbutton* TfrmProject::CalendarButton(const QString& caption, const char* name, int tag)
{
    auto* button = new TGUXToolbutton(caption, pnlCalendarTools);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("Tag", tag);
    button->setGroupIndex(1);
    pnlCalendarTools->addControl(button);
    connect(button, &QAbstractButton::clicked, this, [this, button] { ChangeCalendar(button); });
    return button;
}

void TfrmProject::ConnectCalendar()
{
    Calendar = new TJEXCalendarController(DM, *qryProjects, *Record);
    // The planner follows the list while it is shown; showing the page reads it anew.
    const auto follow = [this] {
        if (ProjectPager->currentWidget() == pCalendar)
            ShowCalendarItems();
    };
    connect(qryProjects, &TJEXDataSet::resetDone, this, follow);
    connect(qryProjects, &TJEXDataSet::rowValuesChanged, this, follow);
    connect(qryProjects, &TJEXDataSet::rowInserted, this, follow);
    connect(qryProjects, &TJEXDataSet::rowRemoved, this, follow);
    connect(Planner, &TJEXPlanner::itemChanged, this, &TfrmProject::PlannerItemChanged);
}

void TfrmProject::UpdateCalendar()
{
    // The staff are read when the page opens, not at every sign-in: most
    // users never open it, and over a slow line each read costs a round trip.
    Planner->setResources(Calendar->Resources());
    btnMonthPlanner->setDown(true);
    ChangeCalendar(btnMonthPlanner);
}

void TfrmProject::ChangeCalendar(QObject* sender)
{
    auto* button = qobject_cast<TGUXToolbutton*>(sender);
    if (!button)
        return;
    button->setDown(true);
    const TJEXCalendarController::ViewChoice choice = Calendar->Change(button->property("Tag").toInt());
    Planner->setTitle(choice.title);
    Planner->setView(choice.view);
    CalendarPager->setCurrentWidget(pMonth);
    ShowCalendarItems();
}

void TfrmProject::InitPlannerResources()
{
    Planner->setDate(TJEXClock::today());
}

void TfrmProject::ShowCalendarItems()
{
    Planner->setReadOnly(!Projects->Rights().canEdit);
    Planner->setItems(Calendar->Items());
}

// A dragged item: saved through the project, or shown where it was when the
// project could not be changed.
void TfrmProject::PlannerItemChanged(int projectId, const QDateTime& start, const QDateTime& end)
{
    try {
        if (Calendar->MoveItem(projectId, start, end))
            ProjectSaved();
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
    ShowCalendarItems();
}
