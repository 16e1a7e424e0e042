/*
 * Holds the logic of the task editor dialog and one dataset on the task table. The caller sets the
 * project, task, mode and archive flag first. FormShow then opens either a new appended row or the
 * stored task, taking a server lock when editing is allowed. While the dialog is open, the setters
 * turn combo indexes and values into field changes, and EditState says which controls are enabled.
 * Save checks the subject and any running time stamps, fills derived fields in BeforePost, posts
 * and reports the change. FormClose releases the lock and drops any unsaved edit.
 */
#include "workspace/todos/core/TTodoEditorController.h"

#include "data/TDM1.h"
#include "platform/EAbort.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXRichEditBinding.h"
#include "signin/TJEXClients.h"
#include "workspace/TJEXTimeCodes.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

const char* const TTodoEditorController::LockedText =
    "Die Aufgabe ist zur Zeit von einen anderen Benutzer gesperrt.\r\nÄndern nicht möglich!";
const char* const TTodoEditorController::SubjectMissingText = "Der Betreff darf nicht leer sein.";
const char* const TTodoEditorController::ReopenQuestion =
    "Die Aufgabe ist abgeschlossen!\r\nSoll die Aufgabe wieder aktiviert werden?";
const char* const TTodoEditorController::StampRunningText =
    "Die Aufgabe kann nicht als erledigt gespeichert werden: auf ihr läuft noch ein Zeitstempel von %1 "
    "(seit %2).\r\nDer Zeitstempel muss zuerst beendet werden.";

namespace {

const QString kStatus = QStringLiteral("STATUS");
const QString kStart = QStringLiteral("START");
const QString kEnde = QStringLiteral("ENDE");
const QString kBetreff = QStringLiteral("BETREFF");
const QString kBeschreibung = QStringLiteral("BESCHREIBUNG");

}  // namespace

TTodoEditorController::TTodoEditorController(TDM1& dm) : m_dm(dm), m_todo(std::make_unique<TJEXDataSet>(dm.Connection()))
{
    SetupQuery();
}

TTodoEditorController::~TTodoEditorController() = default;

void TTodoEditorController::SetupQuery()
{
    TJEXDataSet& q = *m_todo;
    q.setUpdatingTable(QStringLiteral("ZEITEN_AUFGABEN"));
    q.setKeyFields({QStringLiteral("ZA_ID")});
    q.setDefaultValues(true);
    // The label makes the save's messages name the field "Betreff" rather than by its column name.
    q.fieldDef(kBetreff).displayLabel = QStringLiteral("Betreff");  // named so in the save's messages
    q.onNewRecord = [this](TJEXDataSet& d) {
        const TJEXGlobalValues& global = m_dm.Clients->GlobalSettings().values();
        if (global.setDueTodo)
            d.setValue(QStringLiteral("FAELLIG"), QDateTime(TJEXClock::today().addDays(global.todoDueDays), QTime(0, 0), Qt::UTC));
        d.setValue(QStringLiteral("ERSTELLT"), TJEXClock::now());
        d.setValue(QStringLiteral("MA_ID"), m_dm.Clients->Settings.ActiveUserId);
        d.setValue(QStringLiteral("ERSTELLT_VON"), m_dm.Clients->Settings.ActiveUserName);
    };
}

QString TTodoEditorController::Headline() const
{
    return m_mode == TTodoMode::tmAdd ? QStringLiteral("Aufgabe hinzufügen") : QStringLiteral("Aufgabe bearbeiten");
}

bool TTodoEditorController::FormShow()
{
    TJEXDataSet& q = *m_todo;
    // The lock and lock-failure state are reset on each showing, because the dialog object is
    // reused between tasks.
    q.close();
    m_right = m_dm.Clients->CanEdit(TJEXTimeCodes::ModuleTodos, 0);
    m_canEdit = m_right && !m_isArchiv;
    m_lockFailed = false;
    m_todoLock = TJEXServerLock();
    if (m_mode == TTodoMode::tmAdd) {
        // For a new task the project's tasks are opened only to give the dataset its fields;
        // append then adds the empty row that is edited.
        q.setSql(QStringLiteral("SELECT * FROM ZEITEN_AUFGABEN WHERE ZP_ID = :ZP_ID"));
        q.setParam(QStringLiteral("ZP_ID"), m_projectId);
        q.open();
        q.append();
        q.setValue(QStringLiteral("ZP_ID"), m_projectId);
        // Returns true only when another user's lock blocks the task; every other path returns
        // false.
        return false;
    }
    q.setSql(QStringLiteral("SELECT * FROM ZEITEN_AUFGABEN WHERE ZA_ID = :ZA_ID"));
    q.setParam(QStringLiteral("ZA_ID"), m_todoId);
    q.open();
    if (q.isEmpty())
        return false;
    // From the archive nothing can change: no lock, no edit state.
    if (m_isArchiv)
        return false;
    // A stored task goes into edit state even without the right to edit, but it is locked only
    // when editing is allowed.
    q.edit();
    const int id = q.value(QStringLiteral("ZA_ID")).toInt();
    if (id <= 0 || !m_canEdit)
        return false;
    m_todoLock = m_dm.Lock(TJEXTimeCodes::ModuleTodos, id);
    // The lock converts to true when it is held. On failure the task stays readable, but m_canEdit
    // turns off the save.
    if (m_todoLock)
        return false;
    m_lockFailed = true;
    m_canEdit = false;
    return true;
}

void TTodoEditorController::FormClose()
{
    // The lock is released before the edit is cancelled and the dataset closed, so the lock is
    // freed even when nothing was opened.
    m_todoLock.release();
    if (m_todo->isEditing())
        m_todo->cancel();
    m_todo->close();
}

TTodoEditState TTodoEditorController::EditState() const
{
    TTodoEditState s;
    const TJEXDataSet& q = *m_todo;
    // A closed dataset, the archive, a failed lock or a missing edited task all give the default
    // state.
    if (!q.isOpen() || m_isArchiv || m_lockFailed || (m_mode == TTodoMode::tmEdit && q.isEmpty()))
        return s;
    if (m_mode == TTodoMode::tmAdd) {
        s.contentsEnabled = true;
        s.statusEnabled = true;
    } else {
        const int status = q.value(kStatus).toInt();
        // A stored task's contents are editable only while it is not started or in progress; the
        // status stays changeable with the right alone.
        s.contentsEnabled = m_right && (status == TJEXTimeCodes::TodoNotStarted || status == TJEXTimeCodes::TodoInProgress);
        s.statusEnabled = m_right;
    }
    s.saveVisible = m_canEdit;
    // Exactly one of save and close is shown.
    s.closeVisible = !m_canEdit;
    return s;
}

int TTodoEditorController::StatusIndex(int status)
{
    // Status codes are tens, and the combo index is the tens digit: 30 gives index 3. Zero and
    // negatives are passed through unchanged.
    return status > 0 ? status / 10 : status;
}

int TTodoEditorController::CurrentStatusIndex() const
{
    return m_todo->isOpen() && (m_todo->isEditing() || !m_todo->isEmpty()) ? StatusIndex(m_todo->value(kStatus).toInt()) : 0;
}

void TTodoEditorController::EnsureEditing()
{
    if (!m_todo->isEditing())
        m_todo->edit();
}

namespace {

int statusOfIndex(int index)
{
    // The reverse of StatusIndex: index 3 gives status 30.
    return index > 0 ? index * 10 : index;
}

}  // namespace

bool TTodoEditorController::StatusIndexReopens(int index) const
{
    const int stored = m_todo->value(kStatus).toInt();
    // Only a change away from a stored done status counts as reopening.
    return statusOfIndex(index) != stored && stored == TJEXTimeCodes::TodoDone;
}

void TTodoEditorController::SetStatusIndex(int index)
{
    const int status = statusOfIndex(index);
    // Picking the current status starts no edit, so it does not make the record look changed.
    if (status == m_todo->value(kStatus).toInt())
        return;
    // This is worked out before the new status is written, because it reads the stored status.
    const bool reopened = StatusIndexReopens(index);
    EnsureEditing();
    m_todo->setValue(kStatus, status);
    // Clearing ENDE lets BeforePost stamp a fresh end time when the task is set done again.
    if (reopened)
        m_todo->setValue(kEnde, QVariant());
}

void TTodoEditorController::SetPriority(int index)
{
    // The priority combo index is stored as is.
    if (index == m_todo->value(QStringLiteral("PRIORITAET")).toInt())
        return;
    EnsureEditing();
    m_todo->setValue(QStringLiteral("PRIORITAET"), index);
}

int TTodoEditorController::ClampProgress(int value)
{
    // Out-of-range values are clamped, not rejected: 150 becomes 100 and -5 becomes 0.
    return qBound(0, value, 100);
}

void TTodoEditorController::SetProgress(int value)
{
    EnsureEditing();
    m_todo->setValue(QStringLiteral("FORTSCHRITT"), ClampProgress(value));
}

void TTodoEditorController::BeforePost()
{
    TJEXDataSet& q = *m_todo;
    const int status = q.value(kStatus).toInt();
    // START is set the first time a task is saved in progress and is kept after that.
    if (status == TJEXTimeCodes::TodoInProgress && q.value(kStart).isNull())
        q.setValue(kStart, TJEXClock::now());
    const TJEXUserValues& user = m_dm.Clients->UserSettings().values();
    if (status == TJEXTimeCodes::TodoDone) {
        if (q.value(kEnde).isNull())
            q.setValue(kEnde, TJEXClock::now());
        // With the user's setting on, a task saved as done is always at 100 percent, whatever the
        // spin box showed.
        if (user.todoTo100Percent)
            q.setValue(QStringLiteral("FORTSCHRITT"), 100);
    }
    // Only a new task with an empty description takes the subject as its body.
    if (m_mode == TTodoMode::tmAdd && user.subjectToBody && q.value(kBeschreibung).toString().isEmpty())
        q.setValue(kBeschreibung, q.value(kBetreff));
    // The plain-text twin is refreshed on every save, so it always follows the rich description.
    q.setValue(QStringLiteral("BESCHREIBUNG_PLAINTEXT"), TJEXRichEditBinding::plainTwinOf(q.value(kBeschreibung)));
}

bool TTodoEditorController::SaveByKeyOffered() const
{
    // A new task counts as offered even when SaveOffered is false.
    const bool newTask = m_mode == TTodoMode::tmAdd && !m_isArchiv && m_todo->isEditing();
    return (SaveOffered() || newTask) && m_todo->isEditing();
}

TTodoEditorController::TSaveResult TTodoEditorController::Save(bool byKey)
{
    // A key press uses the wider offer above. The button needs SaveOffered and an edit in
    // progress.
    if (!(byKey ? SaveByKeyOffered() : SaveOffered() && m_todo->isEditing()))
        return TSaveResult::NotOffered;
    // A subject of only spaces counts as missing.
    if (m_todo->value(kBetreff).toString().trimmed().isEmpty())
        return TSaveResult::SubjectMissing;
    // The checks run before BeforePost, so a refused save changes no fields.
    if (FindRunningStamp())
        return TSaveResult::StampRunning;
    BeforePost();
    m_todo->post();
    // The change is reported with the task's ZA_ID and the editor's project id after the post.
    m_dm.Changes.todoWritten(m_dm.Connection(), m_todo->value(QStringLiteral("ZA_ID")).toInt(), m_projectId);
    return TSaveResult::Saved;
}

// Only a stored task set done can have stamps running on it.
bool TTodoEditorController::FindRunningStamp()
{
    const int id = m_todo->value(QStringLiteral("ZA_ID")).toInt();
    // New tasks, tasks without an id and tasks not set done skip the query.
    if (m_todo->value(kStatus).toInt() != TJEXTimeCodes::TodoDone || m_mode != TTodoMode::tmEdit || id <= 0)
        return false;
    SqlQuery q(m_dm.Connection());
    // Open stamps are sorted by start, so the earliest one is reported. The name falls back from
    // the display name to the stamp's creator, then to an empty text.
    q.exec(QStringLiteral("SELECT COALESCE(NULLIF(M.ANZEIGE_NAME,''), S.ERSTELLT_VON, '') AS WER, S.BEGINN "
                          "FROM ZEITEN_STEMPEL S LEFT OUTER JOIN MITARBEITER M ON M.MA_ID = S.MA_ID "
                          "WHERE S.ZA_ID=:ID AND S.ENDE IS NULL AND S.DEL_FLAG=0 ORDER BY S.BEGINN"),
           {{QStringLiteral("ID"), id}});
    if (q.isEmpty())
        return false;
    // The name and start are kept for StampRunningMessage, which the caller reads after a
    // StampRunning result.
    m_stampUser = q.asString(QStringLiteral("WER"));
    m_stampStart = q.value(QStringLiteral("BEGINN")).toDateTime();
    return true;
}

QString TTodoEditorController::StampRunningMessage() const
{
    // For example, it reads "… von Meier (seit 05.03.2024 09:15) …" for a stamp started at that
    // time.
    return QString::fromUtf8(StampRunningText)
        .arg(m_stampUser, m_stampStart.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

QString TTodoEditorController::EstimatedTimesError(const QString& todoTime)
{
    // Windows, Unix and old Mac line ends are all accepted.
    const QStringList lines = todoTime.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& line : lines) {
        const QString typed = line.trimmed();
        // Blank lines are allowed and skipped.
        if (typed.isEmpty())
            continue;
        bool whole = false;
        const qlonglong value = typed.toLongLong(&whole);
        // The first bad line stops the check and is quoted: "abc", "0" or "1.5" all fail. An empty
        // result means every line is valid.
        if (!whole || value < 1 || value > MaxEstimatedMinutes)
            return QStringLiteral("Zeit geschätzt: \u201E%1\u201C ist keine Minutenzahl von 1 bis %2.")
                .arg(typed)
                .arg(MaxEstimatedMinutes);
    }
    return {};
}

QString TTodoEditorController::EstimatedTimeText(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min.");
    // An hour or more is shown as hours and two-digit minutes: 125 gives "2:05 h", 45 gives "45
    // min.".
    return QStringLiteral("%1:%2 h").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QList<QPair<QString, int>> TTodoEditorController::EstimatedTimes(const QString& todoTime)
{
    QList<QPair<QString, int>> times;
    // A blank setting gives the fixed default list of eleven choices, from 5 minutes to 8 hours.
    if (todoTime.trimmed().isEmpty()) {
        for (int minutes : {5, 10, 15, 30, 45, 60, 120, 180, 240, 360, 480})
            times.append({EstimatedTimeText(minutes), minutes});
        return times;
    }
    const QStringList lines = todoTime.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& line : lines) {
        bool whole = false;
        const qlonglong value = line.trimmed().toLongLong(&whole);
        // Here bad lines are skipped instead of reported, and too-large values are cut to the
        // maximum. Duplicate values stay in the list.
        if (!whole || value <= 0)
            continue;
        const int minutes = int(qMin<qlonglong>(value, MaxEstimatedMinutes));
        times.append({EstimatedTimeText(minutes), minutes});
    }
    return times;
}
