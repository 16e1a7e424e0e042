#pragma once

#include "workspace/times/core/TJEXLastTime.h"

#include <QObject>
#include <QString>

class TDM1;
class TTimeListController;

// What a start/stop button does: start a stamp or stop the running one.
enum class TStampAction { Start, Stop };

// The two start/stop buttons as UpdateTimeButtons leaves them: enabled, and
// the action each shows.
struct TTimeButtonState {
    bool projectEnabled = true;
    bool todoEnabled = true;
    TStampAction project = TStampAction::Start;
    TStampAction todo = TStampAction::Start;
};

// What the buttons depend on besides the running stamp.
struct TTimeButtonContext {
    int currentProjectId = 0;
    bool projectsHaveRows = false;
    bool projectDeleted = false;
    bool todosHaveRows = false;
    bool todoDeleted = false;
    bool canInsert = true;  // the insert right of the time stamps module
};

// What the clock needs of the window's current project.
struct TTimeProject {
    int id = 0;
    QString number;
    QString name;
    int status = 0;
    bool deleted = false;
    bool hasActualStart = false;
    bool listHasRows = false;  // the project list shows any project
    bool editing = false;      // the project row is being edited or inserted
};

// The task list's current task, as a task stamp needs it.
struct TTimeTodo {
    int id = -1;
    int status = 0;
    bool startIsNull = true;
    int posId = -1;
    bool deleted = false;
    bool listHasRows = false;
};

// What a start on a task must do first, from the task's status and START.
struct TTodoStartPlan {
    bool refused = false;         // status 60: the task is done
    bool ask = false;             // status 10, 30, 40, 50: ask before starting
    bool setInProgress = false;   // status 0 becomes 20
    bool setStart = false;        // START is empty: now
};

// What a start did to the task's or the project's row beside the stamp.
enum class TStartRowWrite {
    Unchanged,      // nothing to write
    Written,
    HeldElsewhere,  // its record lock is held elsewhere (an open editor): the row is left as it is
};

// A stamp to start.
struct TTimeStartRequest {
    int projectId = 0;
    QString projectNumber;
    QString type = QStringLiteral("P");  // "P" project, "A" task
    int todoId = -1;
    int posId = -1;
};

// The program's clock: reading the user's open stamp, starting a stamp and
// ending it by key. It holds the session's running stamp; the running-stamp
// indicator and the time lists follow it through runningChanged. No widgets:
// what the buttons, the status bar and the tray show is theirs to choose.
class TTimeRecordingController : public QObject {
    Q_OBJECT

public:
    TTimeRecordingController(TDM1& dm, TTimeListController& times, QObject* parent = nullptr);

    // The running stamp of this session (none until read or started).
    const TJEXLastTime& Started() const { return m_started; }
    // Kind ("P" project, "A" task) and task position of the stamp this run started.
    const QString& StartedType() const { return m_type; }
    int StartedPosId() const { return m_posId; }
    // What a click on the project's ("P") or the task's ("A") button of the
    // project does: stop when this session's running stamp is of that kind on
    // that project, else start one.
    TStampAction ActionOn(int projectId, const QString& kind) const;
    // Reads the user's open stamp and takes it as the running one: a stamp of
    // the last run (or of a crash) goes on running.
    const TJEXLastTime& ReadRunningTime();
    // Lets go of the running stamp without writing anything (another user signs in).
    void ForgetRunningTime();
    // Lets go of the running stamp when it no longer runs in the database
    // (another session ended it); true when it did.
    bool ForgetWhenEndedElsewhere();

    // The signed-in user's open stamps (soft-deleted ones count too).
    TJEXLastTime GetRunningTime();

    // Inserts the stamp as a new row of the time list and returns it as the
    // running stamp. Throws EDatabaseError when
    // the insert fails: nothing runs then.
    TJEXLastTime StartTime(const TTimeStartRequest& request);
    // Sets the project's actual start when it has none yet, under the
    // project's record lock.
    TStartRowWrite SetActualStart(int projectId);
    // A task about to get a stamp: status 0 becomes 20, an empty START now,
    // under the task's record lock.
    TStartRowWrite PrepareTodoStart(int todoId, int projectId, const TTodoStartPlan& plan);
    // The one message after a start that left rows as they were (empty: none).
    static QString RowsLeftText(TStartRowWrite todo, TStartRowWrite project);

    // Ends the running stamp of this session by key while it is still open,
    // also when the list does not show it and when the user has further open
    // stamps; without a running stamp of this session, the user's one open
    // stamp. Returns the ended stamp, or none when it was already ended (no
    // stamp to end, several without one of this session, or another session
    // ended it first): the page tells the user (TTimeStopAnswer).
    TJEXLastTime StopTime();

    static bool CanStart(TDM1& dm);  // the insert right of the time stamps module

    static void UpdateTimeButtons(const TJEXLastTime& started, const TTimeButtonContext& context,
                                  TTimeButtonState& buttons);
    static TTodoStartPlan TodoStartPlan(int status, bool startIsNull);

    static const char* const AlreadyEndedText;
    static const char* const TodoDoneText;
    static const char* const TodoStatusQuestion;
    static const char* const SaveProjectFirstText;
    static const char* const StartedText;
    static const char* const TodoHeldText;
    static const char* const ProjectHeldText;

signals:
    // The running stamp was read, started, ended or let go.
    void runningChanged();

private:
    void SetStarted(const TJEXLastTime& started, const QString& type, int posId);

    TDM1& m_dm;
    TTimeListController& m_times;
    TJEXLastTime m_started;
    QString m_type;     // kind of the stamp this run started: "P" or "A"
    int m_posId = -1;   // POS_ID of the task whose stamp was started
};
