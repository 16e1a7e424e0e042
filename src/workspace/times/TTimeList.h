#pragma once

#include "workspace/times/core/TTimeListController.h"
#include "workspace/times/core/TTimeRecordingController.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QDateTime;
class QMenu;
class QWidget;
class TDBJEXGrid;
class TDM1;
class TJEXUiContext;
class TGUXToolbutton;
class TJEXDataSet;
class TJEXProjectController;
class TfrmTeamviewer;
class TfrmTime;
class IJEXPendingProjectSave;
class IJEXProjectChangeAnswer;
class IJEXTimeTodos;

// The stamps of the current project, shared by the time panes of the project
// and the archive page: the list and its sum, the recording with the running
// stamp, the view and print menus, the rules of the buttons, and the stamp
// commands (start and stop, add, edit, delete, remote-support import). The
// task part and the project's save come as interfaces; the panes show the
// list, follow its signals and call its commands.
class TTimeList : public QObject {
    Q_OBJECT

public:
    // noInvoiceTime and showDeleted: the user's checkable states of the window's menus.
    TTimeList(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, QAction& noInvoiceTime,
              QAction& showDeleted, QWidget& owner);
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
    TTimeListButtons timeListRules() const;
    int currentTimeId() const;

    // The start buttons of project and task (the task's sits in the task pane).
    void setStartButtons(TGUXToolbutton* project, TGUXToolbutton* todo);
    // The grid whose sort the list follows (the project pane's).
    void setSortGrid(TDBJEXGrid* grid) { m_sortGrid = grid; }

    // The task list beside this one (made after it, so handed in then); none: no tasks.
    void setTodos(IJEXTimeTodos* todos) { m_todoSource = todos; }
    // Who saves the project row being edited before a start; none: nothing to save.
    void setPendingProjectSave(IJEXPendingProjectSave* save) { m_pendingSave = save; }
    // Who answers a project others changed before a stamp starts or stops (the project pages).
    void setChangeAnswer(IJEXProjectChangeAnswer* answer) { m_changeAnswer = answer; }
    // The program's stamp editor and connection list, made once at start-up;
    // without an editor the list makes its own at the first use.
    void setTimeEditor(TfrmTime* editor);
    void setConnectionList(TfrmTeamviewer* connections);

    void UpdateTimeQuery();
    void UpdateTimeButtons();
    void qryTimeAfterScroll();
    // What the project list's after-scroll handler does for the time part.
    void afterTimeChange();
    void refreshTimeLists();
    void closeQueries();
    bool TimesChanged(int projectId, int timeId);
    bool HasBilledTimes();
    bool CheckOpenTimes();
    // The user's open stamp from the database runs on (after a sign-in).
    void showStartedTime();

    // Shows the view (1 all, 2 project, 3 the current task's stamps) and keeps it as the user's choice.
    void showView(int view);
    // The project's stamp: stopped when this session's project stamp runs on the current project, else started.
    void startStopProjectStamp();
    // The same for a stamp on the current task.
    void startStopTodoStamp();
    // Ends the running stamp and opens it in the editor.
    void stopStamp();
    // Led to the running stamp's project (tray, status bar): the project's
    // button offers the stop.
    void showStopHint();
    // A stamp entered afterwards in the editor.
    void addStamp();
    // The current stamp in the editor (a deleted one is skipped).
    void editStamp();
    // The current stamp deleted after asking (marked or removed by the global setting).
    void deleteStamp();
    // The connection list, then the editor on the chosen connection (off
    // while the program made no connection list).
    void addStampFromConnectionList();
    // False, with the reason shown, while deleting a stamp or task of the current project is refused.
    bool rowDeleteAllowed();
    TfrmTime& timeEditor();

signals:
    // The current stamp and the rules of the buttons were evaluated anew.
    void rulesChanged();
    // The label of the view shown.
    void viewLabelChanged(const QString& label);
    // The text of the status bar's sum field.
    void sumChanged(const QString& text);

private:
    void miShowTimes(int view);
    void miNoInvoiceTimeClick();
    void MenuItem1Click();
    void MenuItem2Click();
    TTimeTodo currentTodo();
    void addTimeFromConnection(const QString& tvid, const QDateTime& timeFrom, const QDateTime& timeTo,
                               const QString& comment);
    TTimeProject currentTimeProject();
    bool projectOutOfDate();
    // After a reload: a running stamp whose end another session wrote runs here no more.
    void letGoOfStampEndedElsewhere();
    // Adding and editing count the view's stamps; a start or stop looks for
    // new ones and the current row (TTimeListController::TimesChangedBeforeClock).
    enum class TimeCheck { Full, BeforeClock };
    bool timesOutOfDate(TimeCheck check = TimeCheck::Full);
    bool timeActionBlocked(TimeCheck check = TimeCheck::Full);
    bool pendingProjectSaved();
    // todoWrite: what the start did to the task's row before (told with the project's in one message).
    void StartTime(const QString& type, int posId, TStartRowWrite todoWrite = TStartRowWrite::Unchanged);
    void openTimeEditor(TfrmTime& editor, const QString& projectName);
    // The icon of the action the button offers.
    static void showAction(TGUXToolbutton* button, TStampAction action);

    TDM1& m_dm;
    TJEXUiContext& m_ui;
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
    IJEXTimeTodos* m_todoSource = nullptr;
    IJEXPendingProjectSave* m_pendingSave = nullptr;
    IJEXProjectChangeAnswer* m_changeAnswer = nullptr;
    QPointer<TfrmTime> m_editor;  // the program's, or the list's own made at the first use
    QPointer<TfrmTeamviewer> m_connections;
    // The actions the start buttons show: a button keeps its action while the clock says nothing new of it.
    TStampAction m_projectShows = TStampAction::Start;
    TStampAction m_todoShows = TStampAction::Start;
    TTimeListButtons m_buttons;
    int m_view = 1;
};
