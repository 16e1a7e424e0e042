#pragma once

#include "workspace/times/core/TTimeListController.h"
#include "workspace/times/core/TTimeRecordingController.h"

#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QDateTime;
class QMenu;
class QWidget;
class TDBJEXGrid;
class TDM1;
class TGUXToolbutton;
class TJEXDataSet;
class TJEXProjectController;
class TfrmTime;

// The stamps of the current project, shared by the time panes of the project
// and the archive page: the list and its sum, the recording with the running
// stamp, the view and print menus, the rules of the buttons, and the stamp
// commands (start and stop, add, edit, delete, remote-support import). The
// task part is injected; the panes show the list and follow its signals.
class TTimeList : public QObject {
    Q_OBJECT

public:
    // noInvoiceTime and showDeleted: the user's checkable states of the window's menus.
    TTimeList(TDM1& dm, TJEXProjectController& projects, QAction& noInvoiceTime, QAction& showDeleted,
              QWidget& owner);
    ~TTimeList() override;

    TJEXDataSet& qryTime();
    TJEXDataSet& qrySum();
    TTimeListController& controller() { return *m_times; }
    TTimeRecordingController& recording() { return *m_recording; }
    QMenu* viewMenu() const { return m_viewMenu; }
    QMenu* printMenu() const { return m_printMenu; }
    // "Aufgaben Zeitstempel" of the view menu (shown while tasks may be added).
    QAction* todoTimesItem() const { return m_todoTimes; }
    // The view (1 all, 2 project, 3 the current task's stamps; the user's stored choice).
    int view() const { return m_view; }
    void setView(int view) { m_view = view; }
    // The rules of the buttons for the current stamp (set at every scroll).
    const TTimeListButtons& buttons() const { return m_buttons; }
    TTimeListButtons TimeListRules() const;
    int CurrentTimeId() const;

    // The start buttons of project and task (the task's sits in the task pane).
    void setStartButtons(TGUXToolbutton* project, TGUXToolbutton* todo);
    // The grid whose sort the list follows (the project pane's).
    void setSortGrid(TDBJEXGrid* grid) { m_sortGrid = grid; }

    // The task part: the current task, its change check and the list's refresh.
    std::function<TTimeTodo()> CurrentTodo;
    std::function<bool(int projectId, int todoId)> TodosChanged;
    std::function<void()> RefreshTodos;
    // Saves the project row being edited or entered (the window's save with its
    // checks); false when it was refused.
    std::function<bool()> SavePendingProject;

    void UpdateTimeQuery();
    void UpdateTimeButtons();
    void qryTimeAfterScroll();
    // What the project list's after-scroll handler does for the time part.
    void AfterTimeChange();
    void RefreshTimeLists();
    void CloseQueries();
    bool TimesChanged(int projectId, int timeId);
    bool HasBilledTimes();
    bool CheckOpenTimes();
    // The user's open stamp from the database runs on (after a sign-in).
    void ShowStartedTime();

    void miShowTimes(int view);
    void miNoInvoiceTimeClick();
    void MenuItem1Click();
    void MenuItem2Click();
    void btnStartTimeClick();
    void btnStartTodoTimeClick();
    void StopTime();
    // Led to the running stamp's project (tray, status bar): the project's
    // button offers the stop.
    void ShowStopHint();
    void btnAddTimeClick();
    void EditTime();
    void btnDelTimeClick();
    // "Zeitstempel aus Teamviewer hinzufügen": the connection list, then the
    // editor on the chosen connection (off while the program made no connection list).
    void btnAddTeamviewerClick();
    void AddTimeFromConnection(const QString& tvid, const QDateTime& timeFrom, const QDateTime& timeTo,
                               const QString& comment);
    // False, with the reason shown, while deleting a stamp or task of the current project is refused.
    bool RowDeleteAllowed();
    TfrmTime& TimeEditor();

signals:
    // The current stamp and the rules of the buttons were evaluated anew.
    void rulesChanged();
    // The label of the view shown.
    void viewLabelChanged(const QString& label);
    // The text of the status bar's sum field.
    void sumChanged(const QString& text);

private:
    TTimeProject CurrentTimeProject();
    bool ProjectOutOfDate();
    // Adding and editing count the view's stamps; a start or stop looks for
    // new ones and the current row (TTimeListController::TimesChangedBeforeClock).
    enum class TimeCheck { Full, BeforeClock };
    bool TimesOutOfDate(TimeCheck check = TimeCheck::Full);
    bool TimeActionBlocked(TimeCheck check = TimeCheck::Full);
    bool PendingProjectSaved();
    void StartTime(const QString& type, int posId);
    void OpenTimeEditor(TfrmTime& editor, const QString& projectName);
    static void SetTimeButtonImage(TGUXToolbutton* button, int image);

    TDM1& m_dm;
    TJEXProjectController& m_projects;
    QAction& m_noInvoiceTime;
    QAction& m_showDeleted;
    QWidget& m_owner;
    std::unique_ptr<TTimeListController> m_times;
    TTimeRecordingController* m_recording = nullptr;
    QMenu* m_viewMenu = nullptr;
    QMenu* m_printMenu = nullptr;
    QAction* m_allTimes = nullptr;
    QAction* m_projectTimes = nullptr;
    QAction* m_todoTimes = nullptr;
    TGUXToolbutton* m_startProject = nullptr;
    TGUXToolbutton* m_startTodo = nullptr;
    TDBJEXGrid* m_sortGrid = nullptr;
    TfrmTime* m_ownEditor = nullptr;  // the list's own editor when the program made none
    TTimeListButtons m_buttons;
    int m_view = 1;
};
