#pragma once

#include "workspace/TWorkspacePageWidget.h"

#include <memory>

class QDateTime;
class TDM1;
class TJEXUiContext;
class TGUXGroupBox;
class TGUXPageControl;
class TGUXToolPanel;
class TGUXToolbutton;
class TJEXCalendarController;
class TJEXPlanner;
class TJEXProjectController;
class TJEXOpenProject;
class TJEXProjectRecord;

// The calendar page: the listed projects by their planned dates in a planner,
// the staff as its resources, four view buttons; the title names the shown
// period, a double click opens the project. It builds its controls when
// first shown; the view choices, the items and the writing of dragged dates
// live in TJEXCalendarController.
class TCalendarPage : public TWorkspacePageWidget {
    Q_OBJECT

public:
    TCalendarPage(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TJEXOpenProject& openProject,
                  QWidget* parent = nullptr);
    ~TCalendarPage() override;

    // Shows the month view with its button down (the page change runs it).
    void UpdateCalendar();
    // The view, title and items of the pressed view button (its tag).
    void ChangeCalendar(TGUXToolbutton* button);
    // Makes the page's controls (once); before the page is first shown, so
    // they are laid out with it.
    void ensureBuilt();

    // The page contract: built before it is shown, the month view once shown;
    // a new sign-in starts the planner on today when the page is next shown.
    // A dragged project is saved through the open project's record rules; a double-clicked one asks for its
    // page; either first asks about a new project still pending (the list asks before it moves).
    void aboutToShow() override { ensureBuilt(); }
    // A new project left pending on its page is asked about (saved, dropped or kept here).
    bool leaving(TWorkspacePage next) override;
    void activated() override { UpdateCalendar(); }
    void signedIn() override { m_dateShown = false; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TGUXToolbutton* viewButton(const QString& caption, const char* name, int tag);
    void showToday();
    void showItems();
    void showTitle();
    void openProject(int projectId);
    void plannerItemChanged(int projectId, const QDateTime& start, const QDateTime& end);

    TJEXUiContext& m_ui;
    TJEXProjectController& m_projects;
    TJEXProjectRecord& m_record;
    std::unique_ptr<TJEXCalendarController> m_controller;
    bool m_dateShown = false;
    TGUXGroupBox* m_group = nullptr;
    TGUXToolPanel* m_tools = nullptr;
    TGUXToolbutton* m_monthButton = nullptr;
    TGUXPageControl* m_pager = nullptr;
    QWidget* m_monthPage = nullptr;
    TJEXPlanner* m_planner = nullptr;
};
