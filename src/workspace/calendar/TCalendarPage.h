#pragma once

#include "workspace/TWorkspacePage.h"

#include <QWidget>
#include <memory>

class QDateTime;
class TDM1;
class TGUXGroupBox;
class TGUXPageControl;
class TGUXToolPanel;
class TGUXToolbutton;
class TJEXCalendarController;
class TJEXPlanner;
class TJEXProjectController;
class TJEXProjectRecord;

// The calendar page: the listed projects by their planned dates in a planner,
// the staff as its resources, four view buttons; the title names the shown
// period, a double click opens the project. It builds its controls when
// first shown; the view choices, the items and the writing of dragged dates
// live in TJEXCalendarController.
class TCalendarPage : public QWidget {
    Q_OBJECT

public:
    TCalendarPage(TDM1& dm, TJEXProjectController& projects, TJEXProjectRecord& record, QWidget* parent = nullptr);
    ~TCalendarPage() override;

    // Shows the month view with its button down (the page change runs it).
    void UpdateCalendar();
    // The view, title and items of the pressed view button (its tag).
    void ChangeCalendar(TGUXToolbutton* button);
    // Makes the page's controls (once); before the page is first shown, so
    // they are laid out with it.
    void ensureBuilt();
    // A new sign-in: the planner starts on today when the page is next shown.
    void signInChanged() { m_dateShown = false; }

signals:
    // A dragged project was saved with its new planned dates.
    void projectSaved();
    // A double-clicked project became current: its page is asked for.
    void pageRequested(TWorkspacePage page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TGUXToolbutton* viewButton(const QString& caption, const char* name, int tag);
    void showToday();
    void showItems();
    void showTitle();
    void openProject(int projectId);
    void plannerItemChanged(int projectId, const QDateTime& start, const QDateTime& end);

    TDM1& m_dm;
    TJEXProjectController& m_projects;
    std::unique_ptr<TJEXCalendarController> m_controller;
    bool m_dateShown = false;
    TGUXGroupBox* m_group = nullptr;
    TGUXToolPanel* m_tools = nullptr;
    TGUXToolbutton* m_monthButton = nullptr;
    TGUXPageControl* m_pager = nullptr;
    QWidget* m_monthPage = nullptr;
    TJEXPlanner* m_planner = nullptr;
};
