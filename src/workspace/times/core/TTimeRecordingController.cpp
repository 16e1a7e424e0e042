/*
 * Keeps this session's running time stamp and writes the stamp rows that start and end it.
 * m_started, m_type and m_posId change only through SetStarted, which emits runningChanged, so
 * every read, start, stop and let-go reaches the listeners. StartTime inserts through the time
 * list's data set, StopTime ends by key, and GetRunningTime reads the user's open stamps with the
 * query shared through m_dm. A start may also write the task's or project's row through
 * PrepareTodoStart or SetActualStart, and RowsLeftText turns their results into one message; the
 * static helpers decide buttons and a task's start plan without touching state.
 */
#include "workspace/times/core/TTimeRecordingController.h"

#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXServerLock.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/times/core/TTimeListController.h"

#include <QStringList>

const char* const TTimeRecordingController::AlreadyEndedText = "Dieser Zeitstempel wurde bereits beendet!";
const char* const TTimeRecordingController::TodoDoneText = "Die Aufgabe ist abgschlossen. Zeiterfassung nicht möglich!";
const char* const TTimeRecordingController::TodoStatusQuestion =
    "Der Aufgabenstatus lässt keine Zeitstempelung zu. Soll trotzdem eine Zeit erfasst werden?";
const char* const TTimeRecordingController::SaveProjectFirstText = "Projekt muss zuerst gespeichert werden!";
const char* const TTimeRecordingController::StartedText = "Die Zeiterfassung läuft.";
const char* const TTimeRecordingController::TodoHeldText =
    "Die Aufgabe wird zur Zeit von einem anderen Benutzer bearbeitet: ihr Status und Start bleiben unverändert.";
const char* const TTimeRecordingController::ProjectHeldText =
    "Das Projekt wird zur Zeit von einem anderen Benutzer bearbeitet: sein Ist-Start bleibt leer.";

TTimeRecordingController::TTimeRecordingController(TDM1& dm, TTimeListController& times, QObject* parent)
    : QObject(parent), m_dm(dm), m_times(times)
{
    setObjectName(QStringLiteral("Recording"));
}

// The one place the running stamp changes; it signals on every call, also when nothing differs.
void TTimeRecordingController::SetStarted(const TJEXLastTime& started, const QString& type, int posId)
{
    m_started = started;
    m_type = type;
    m_posId = posId;
    emit runningChanged();
}

// The type is taken from the stamp's TYP and the position is -1, as the open stamp's POS_ID is not
// read. The returned reference is the member itself, so a later start or stop changes what the
// caller holds.
const TJEXLastTime& TTimeRecordingController::ReadRunningTime()
{
    const TJEXLastTime running = GetRunningTime();
    SetStarted(running, running.typ, -1);
    return m_started;
}

void TTimeRecordingController::ForgetRunningTime()
{
    SetStarted(TJEXLastTime{}, QString(), -1);
}

// Asks by key only: the scalar is invalid when the row is gone or has an end, and only then is the
// stamp let go. A soft-deleted stamp that is still open counts as running, since DEL_FLAG is not
// checked.
bool TTimeRecordingController::ForgetWhenEndedElsewhere()
{
    if (!m_started.isRunning())
        return false;
    const bool running =
        SqlQuery::scalar(m_dm.Connection(),
                         QStringLiteral("SELECT ZS_ID FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID AND ENDE IS NULL"),
                         {{QStringLiteral("ID"), m_started.id}})
            .isValid();
    if (running)
        return false;
    ForgetRunningTime();
    return true;
}

TJEXLastTime TTimeRecordingController::GetRunningTime()
{
    TJEXLastTime t;
    // The query is shared with other callers: it is closed and cleared first so no earlier
    // statement or parameter is left, and it is closed again after reading.
    SqlQuery& q = *m_dm.Query;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral("SELECT S.ZS_ID, S.TYP, S.ZP_ID, P.PROJEKTNUMMER FROM ZEITEN_STEMPEL S LEFT OUTER JOIN "
                            "ZEITEN_PROJEKT P ON P.ZP_ID = S.ZP_ID WHERE S.MA_ID = :MA_ID AND S.ENDE IS NULL"));
    q.bind(QStringLiteral("MA_ID"), m_dm.Clients->Settings.ActiveUserId);
    q.exec();
    const int rows = q.rowCount();
    // Exactly one open stamp fills id, pid, pnr and typ; several set only the id to Several; none
    // leaves the default. The left join keeps a stamp whose project row is missing.
    if (rows == 1) {
        q.first();
        t.id = q.asInt(QStringLiteral("ZS_ID"));
        t.pid = q.asInt(QStringLiteral("ZP_ID"));
        t.pnr = q.asString(QStringLiteral("PROJEKTNUMMER"));
        t.typ = q.asString(QStringLiteral("TYP"));
    } else if (rows > 1) {
        t.id = TJEXLastTime::Several;
    }
    q.close();
    return t;
}

TStampAction TTimeRecordingController::ActionOn(int projectId, const QString& kind) const
{
    // Example: with a running "A" stamp on project 5, ActionOn(5, "A") is Stop, while ActionOn(5,
    // "P") and ActionOn(6, "A") are Start.
    const bool runsHere = m_started.isRunning() && m_started.pid == projectId && m_started.typ == kind;
    return runsHere ? TStampAction::Stop : TStampAction::Start;
}

bool TTimeRecordingController::CanStart(TDM1& dm)
{
    return dm.Clients->CanInsert(TJEXTimeCodes::ModuleTimes);
}

TJEXLastTime TTimeRecordingController::StartTime(const TTimeStartRequest& request)
{
    TJEXDataSet& q = m_times.qryTime();
    q.append();  // the list's new row: the user and the times
    q.setValue(QStringLiteral("ZP_ID"), request.projectId);
    q.setValue(QStringLiteral("TYP"), request.type);
    if (request.type == QLatin1String(TJEXTimeCodes::StampOnTodo)) {
        q.setValue(QStringLiteral("ZA_ID"), request.todoId);
        q.setValue(QStringLiteral("POS_ID"), request.posId);
    }
    // The row is read once, right after, with the list's view and order.
    q.setRefreshAfterPost(false);
    // A failed post restores the refresh, cancels the appended row and rethrows, so m_started
    // stays as it was.
    try {
        q.post();
    } catch (...) {
        q.setRefreshAfterPost(true);
        q.cancel();
        throw;
    }
    q.setRefreshAfterPost(true);
    TJEXLastTime started;
    started.id = int(q.lastInsertId());
    started.pid = request.projectId;
    started.pnr = request.projectNumber;
    started.typ = request.type;
    // Running from here on: the lists' update may fail, the stamp is stored.
    SetStarted(started, request.type, request.posId);
    m_dm.Changes.stampWritten(m_dm.Connection(), started.id, request.projectId);
    return started;
}

// A row another user has open in an editor is not written behind his back:
// his save would be refused and his change lost. The project's record lock is
// looked at inside the write itself (one statement, nothing taken and given
// back); who holds it is asked only when nothing was written.
TStartRowWrite TTimeRecordingController::SetActualStart(int projectId)
{
    // In the update, IFNULL turns a free lock (NULL) into this connection's id, so the row is
    // written when no connection or only this one holds the lock.
    const QString lock = m_dm.LockName(TJEXTimeCodes::ModuleProjects, projectId);
    // Only an empty actual start is written; a set one is never changed.
    const int written = SqlQuery::execute(
        m_dm.Connection(),
        QStringLiteral("UPDATE ZEITEN_PROJEKT SET IST_START=:NOW WHERE ZP_ID=:ID AND "
                       "(IST_START IS NULL OR IST_START = '0000-00-00 00:00:00') AND "
                       "IFNULL(IS_USED_LOCK(:LOCK), CONNECTION_ID()) = CONNECTION_ID()"),
        {{QStringLiteral("NOW"), TJEXClock::now()}, {QStringLiteral("ID"), projectId}, {QStringLiteral("LOCK"), lock}});
    if (written > 0) {
        m_dm.Changes.projectWritten(m_dm.Connection(), projectId);
        return TStartRowWrite::Written;
    }
    // Nothing written means the start was already set, the project is missing or the lock is held
    // elsewhere; only the last gives HeldElsewhere. A lock let go between the two statements
    // reports Unchanged.
    const bool heldElsewhere =
        SqlQuery::scalar(m_dm.Connection(),
                         QStringLiteral("SELECT IFNULL(IS_USED_LOCK(:LOCK), CONNECTION_ID()) <> CONNECTION_ID()"),
                         {{QStringLiteral("LOCK"), lock}})
            .toInt() == 1;
    return heldElsewhere ? TStartRowWrite::HeldElsewhere : TStartRowWrite::Unchanged;
}

TStartRowWrite TTimeRecordingController::PrepareTodoStart(int todoId, int projectId, const TTodoStartPlan& plan)
{
    if (!plan.setInProgress && !plan.setStart)
        return TStartRowWrite::Unchanged;
    const TJEXServerLock todoLock = m_dm.Lock(TJEXTimeCodes::ModuleTodos, todoId);
    if (!todoLock)
        return TStartRowWrite::HeldElsewhere;
    // One statement; the status and START the task has now decide, not what the list read.
    SqlQuery::execute(m_dm.Connection(),
                      QStringLiteral("UPDATE ZEITEN_AUFGABEN SET STATUS=IF(STATUS=0, 20, STATUS), "
                                     "START=IFNULL(START, :NOW) WHERE ZA_ID=:ID"),
                      {{QStringLiteral("NOW"), TJEXClock::now()}, {QStringLiteral("ID"), todoId}});
    // The plan only decides whether to write: the statement sets both fields by itself, so a plan
    // with only setInProgress also fills an empty START. Written is returned even when the row did
    // not change.
    m_dm.Changes.todoWritten(m_dm.Connection(), todoId, projectId);
    return TStartRowWrite::Written;
}

QString TTimeRecordingController::RowsLeftText(TStartRowWrite todo, TStartRowWrite project)
{
    QStringList lines;
    if (todo == TStartRowWrite::HeldElsewhere)
        lines << QString::fromUtf8(TodoHeldText);
    if (project == TStartRowWrite::HeldElsewhere)
        lines << QString::fromUtf8(ProjectHeldText);
    if (lines.isEmpty())
        return {};
    lines.prepend(QString::fromUtf8(StartedText));
    return lines.join(QStringLiteral("\r\n"));
}

TJEXLastTime TTimeRecordingController::StopTime()
{
    // The stamp this window shows as running is the one to end, also while the
    // user has further open stamps (from another workstation); without one the
    // user's single open stamp is.
    const TJEXLastTime t = m_started.id > 0 ? m_started : GetRunningTime();
    // Without a usable key nothing is written, and any remembered stamp is let go.
    if (t.id <= 0) {
        ForgetRunningTime();
        return {};
    }
    // By key and only while open: an end written meanwhile elsewhere stays.
    const int ended = SqlQuery::execute(
        m_dm.Connection(), QStringLiteral("UPDATE ZEITEN_STEMPEL SET ENDE=:ENDE WHERE ZS_ID=:ID AND ENDE IS NULL"),
        {{QStringLiteral("ENDE"), TJEXClock::now()}, {QStringLiteral("ID"), t.id}});
    // No row ended means another session set the end first or the row is gone; the stamp is let go
    // as well and none is returned.
    if (ended == 0) {
        ForgetRunningTime();
        return {};
    }
    // t is a copy, so letting go here leaves the result intact; runningChanged comes before
    // stampWritten, so the lists see no running stamp when they re-read.
    ForgetRunningTime();
    m_dm.Changes.stampWritten(m_dm.Connection(), t.id, t.pid);
    return t;
}

void TTimeRecordingController::UpdateTimeButtons(const TJEXLastTime& started, const TTimeButtonContext& context,
                                                 TTimeButtonState& buttons)
{
    // Only pid -1 resets both actions to Start; pid 0 leaves them as the caller passed them.
    if (started.pid == -1) {
        buttons.project = TStampAction::Start;
        buttons.todo = TStampAction::Start;
    }
    if (started.pid <= 0) {
        buttons.projectEnabled = context.canInsert && context.projectsHaveRows && !context.projectDeleted;
        buttons.todoEnabled = context.canInsert && context.todosHaveRows && !context.todoDeleted;
        return;
    }
    // A stamp running on another project disables both buttons, so no second stamp is started from
    // here.
    if (started.pid != context.currentProjectId) {
        buttons.projectEnabled = false;
        buttons.todoEnabled = false;
        return;
    }
    if (started.typ == QLatin1String("A")) {
        buttons.todo = TStampAction::Stop;
        buttons.todoEnabled = true;
        buttons.projectEnabled = false;
    } else if (started.typ == QLatin1String("P")) {
        buttons.project = TStampAction::Stop;
        buttons.projectEnabled = true;
        buttons.todoEnabled = false;
    }
}

TTodoStartPlan TTimeRecordingController::TodoStartPlan(int status, bool startIsNull)
{
    TTodoStartPlan plan;
    // A done task is refused, with every other field left false.
    if (status == TJEXTimeCodes::TodoDone) {
        plan.refused = true;
        return plan;
    }
    // ask holds for any positive status except in progress, so status 0 and negative ones are
    // never asked about; setStart follows START alone, whatever the status.
    plan.ask = status != TJEXTimeCodes::TodoInProgress && status > 0;
    plan.setInProgress = status == TJEXTimeCodes::TodoNotStarted;
    plan.setStart = startIsNull;
    return plan;
}
