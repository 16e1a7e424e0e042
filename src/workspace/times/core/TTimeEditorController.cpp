/*
 * Edits one row of ZEITEN_STEMPEL together with the task list and the progress row of its project,
 * all three on the data module's connection. SetMode reopens the sets for the ids set before it,
 * FormShow tries the stamp's record lock, and EditState turns the rights, lock and billing flags
 * into what the dialog enables. Save checks the span, gathers the user's answers one question at a
 * time by returning Asks, locks the changed task and project rows, then posts all rows in one
 * transaction after rechecking the stored stamp. FormClose closes the sets and gives every lock
 * back.
 */
#include "workspace/times/core/TTimeEditorController.h"

#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXRichEditBinding.h"
#include "platform/TJEXTransaction.h"
#include "platform/TJEXWallClock.h"
#include "signin/TJEXClients.h"
#include "workspace/TJEXTimeCodes.h"

#include <algorithm>
#include <cstdlib>

// The message texts are stored as UTF-8 bytes and converted with QString::fromUtf8 wherever they
// are used, so the umlauts come through intact.
const char* const TTimeEditorController::BilledText = "Zeit ist abgerechnet!";
const char* const TTimeEditorController::LockedText =
    "Der Zeitstempel ist zur Zeit von einen anderen Benutzer gesperrt.\r\nÄndern nicht möglich!";
const char* const TTimeEditorController::EndBeforeBeginText =
    "Das Bis-Datum/Zeit darf nicht kleiner als das Von-Datum/Zeit sein!";
const char* const TTimeEditorController::TakeOverStartQuestion =
    "Soll die Startzeit des Zeitstempels in die Aufgabe übernommen werden?";
const char* const TTimeEditorController::TodoDoneQuestion = "Soll die Aufgabe auf erledigt gesetzt werden?";
const char* const TTimeEditorController::BilledMeanwhileText =
    "Der Zeitstempel wurde inzwischen abgerechnet und kann nicht mehr geändert werden.\r\n"
    "Ihre Änderungen wurden nicht gespeichert.";
const char* const TTimeEditorController::DeletedMeanwhileText =
    "Der Zeitstempel wurde inzwischen von einem anderen Benutzer gelöscht.\r\n"
    "Ihre Änderungen wurden nicht gespeichert.";
const char* const TTimeEditorController::TodoLockedQuestion =
    "Die Aufgabe wird zur Zeit von einem anderen Benutzer bearbeitet.\r\n"
    "Soll der Zeitstempel ohne die Änderungen an der Aufgabe gespeichert werden?";
const char* const TTimeEditorController::ProjectLockedQuestion =
    "Das Projekt wird zur Zeit von einem anderen Benutzer bearbeitet.\r\n"
    "Soll der Zeitstempel ohne die Änderung des Projektfortschritts gespeichert werden?";

namespace {

const QString kZaId = QStringLiteral("ZA_ID");
const QString kBeginn = QStringLiteral("BEGINN");
const QString kEnde = QStringLiteral("ENDE");
const QString kProgress = QStringLiteral("FORTSCHRITT");
const QString kStatus = QStringLiteral("STATUS");

// Drops the seconds and milliseconds: 14:37:52.300 on a date becomes 14:37:00 on that date.
QDateTime withoutSeconds(const QDateTime& value)
{
    const QTime t = value.time();
    return TJEXWallClock::fromFields(value.date(), QTime(t.hour(), t.minute()));
}

// What a row being saved holds, so a rolled-back save can be put back into edit.
struct PendingRow {
    TJEXDataSet* dataSet = nullptr;
    bool inserted = false;
    QVariantMap values;  // inserted: every set field; edited: the changed ones

    // Calculated and read-only fields are skipped. An inserted row keeps every non-null field; an
    // edited row keeps only the fields that differ from their old value, for example just ENDE
    // when only the end was changed.
    static PendingRow of(TJEXDataSet& d)
    {
        PendingRow row;
        row.dataSet = &d;
        row.inserted = d.state() == TJEXDataSetState::Insert;
        for (int i = 0; i < d.fieldCount(); ++i) {
            const TJEXFieldDef& field = d.fieldAt(i);
            if (field.calculated || field.readOnly)
                continue;
            const QVariant value = d.value(i);
            if (row.inserted ? !value.isNull() : value != d.oldValue(field.name))
                row.values.insert(field.name, value);
        }
        return row;
    }

    // After a rollback: the row as the server holds it again, with the user's changes in edit.
    void restore(const QStringList& keyFields) const
    {
        if (inserted) {
            // After the refresh, a new row is appended and refilled below, without the key fields
            // the rolled-back insert had.
            dataSet->refresh();  // the inserted row is gone with the rollback
            dataSet->append();
        } else {
            // A row still in edit is cancelled first, so refreshRecord reloads it before edit
            // reopens it.
            if (dataSet->isEditing())
                dataSet->cancel();
            dataSet->refreshRecord();
            dataSet->edit();
        }
        for (auto it = values.begin(); it != values.end(); ++it)
            if (!inserted || !keyFields.contains(it.key()))
                dataSet->setValue(it.key(), it.value());
    }
};

}  // namespace

// All three datasets use the same connection, so the one transaction in Save covers the posts of
// stamp, task and project.
TTimeEditorController::TTimeEditorController(TDM1& dm, QObject* parent)
    : QObject(parent),
      m_dm(dm),
      m_time(std::make_unique<TJEXDataSet>(dm.Connection())),
      m_todo(std::make_unique<TJEXDataSet>(dm.Connection())),
      m_project(std::make_unique<TJEXDataSet>(dm.Connection()))
{
    SetupQueries();
}

TTimeEditorController::~TTimeEditorController() = default;

void TTimeEditorController::SetupQueries()
{
    TJEXDataSet& t = *m_time;
    t.setUpdatingTable(QStringLiteral("ZEITEN_STEMPEL"));
    t.setKeyFields({QStringLiteral("ZS_ID")});
    // A -1 default means no project, task, user or position; CurrentTodoId and DetachTodo also use
    // -1 for no task.
    t.setDefaultValues(true);
    for (const char* name : {"ZP_ID", "ZA_ID", "MA_ID", "POS_ID"})
        t.fieldDef(QString::fromLatin1(name)).defaultValue = -1;
    t.fieldDef(QStringLiteral("TYP")).defaultValue = QStringLiteral("P");
    t.fieldDef(QStringLiteral("ABGERECHNET")).defaultValue = 0;
    t.fieldDef(QStringLiteral("ABRECHNUNG_TYP")).defaultValue = 0;
    t.addCalculatedField(QStringLiteral("ZEIT"), TJEXFieldKind::String);
    // ZEIT shows the span for list display: BEGINN 08:00 and ENDE 09:30 give "90 min.", and a
    // missing end gives "0 min.".
    t.onCalcFields = [](TJEXDataSet& d) {
        const QVariant from = d.value(kBeginn);
        const QVariant to = d.value(kEnde);
        const bool both = !from.isNull() && !to.isNull();
        d.setValue(QStringLiteral("ZEIT"),
                   QString::number(both ? Minutes(from.toDateTime(), to.toDateTime()) : 0) + QStringLiteral(" min."));
    };
    // A new row gets its creation time, creator and an unbilled mark, so ABGERECHNET is 0 even if
    // the default is not applied.
    t.onNewRecord = [this](TJEXDataSet& d) {
        const TJEXSettings& user = m_dm.Clients->Settings;
        d.setValue(QStringLiteral("ERSTELLT"), TJEXClock::now());
        d.setValue(QStringLiteral("MA_ID"), user.ActiveUserId);
        d.setValue(QStringLiteral("ERSTELLT_VON"), user.ActiveUserName);
        d.setValue(QStringLiteral("ABGERECHNET"), 0);
    };

    // All tasks of the project are loaded; LocateTodo moves the current row to the stamp's task.
    m_todo->setSql(QStringLiteral(
        "SELECT ZA_ID, BETREFF, FORTSCHRITT, STATUS, POS_ID, START, ENDE FROM ZEITEN_AUFGABEN WHERE ZP_ID = :ZP_ID"));
    m_todo->setUpdatingTable(QStringLiteral("ZEITEN_AUFGABEN"));
    m_todo->setKeyFields({kZaId});
    m_project->setSql(QStringLiteral("SELECT ZP_ID, FORTSCHRITT FROM ZEITEN_PROJEKT WHERE ZP_ID = :ZP_ID"));
    m_project->setUpdatingTable(QStringLiteral("ZEITEN_PROJEKT"));
    m_project->setKeyFields({QStringLiteral("ZP_ID")});
}

// Because the result is absolute, 10:00 to 09:15 also gives 45. Save checks the order separately
// with secondsBetween.
qint64 TTimeEditorController::Minutes(const QDateTime& from, const QDateTime& to)
{
    // Wall-clock minutes, as the list's TIMESTAMPDIFF counts them.
    return std::llabs(TJEXWallClock::minutesBetween(from, to));
}

// Clears the flags of the previous opening and reopens every set with the ids set before this
// call, which is why Mode must be set last.
void TTimeEditorController::SetMode(TTimeMode mode)
{
    m_mode = mode;
    m_timeError.clear();
    m_billedMeanwhile = false;
    m_deletedMeanwhile = false;
    m_project->close();
    m_project->setParam(QStringLiteral("ZP_ID"), m_projectId);
    m_project->open();
    m_time->close();
    const bool right = m_dm.Clients->CanEdit(TJEXTimeCodes::ModuleTimes);
    if (mode == TTimeMode::tmAdd) {
        m_canEdit = true;
        // With TimeStop set, a new stamp's times can be changed only with the module right;
        // without it, they can always be changed.
        m_canEditTime = m_timeStop ? right : true;
        m_canEditProgress = true;
        m_canEditProjectProgress = true;
        m_readOnlyByRight = false;
        // Only the new row is needed; the project's other stamps are not loaded.
        m_time->setSql(QStringLiteral("SELECT * FROM ZEITEN_STEMPEL WHERE ZS_ID = :ZS_ID"));
        // With key -1 the set is opened so that the appended row is the one the dialog edits.
        m_time->setParam(QStringLiteral("ZS_ID"), -1);
        m_time->open();
        m_time->append();
        m_time->setValue(QStringLiteral("ZP_ID"), m_projectId);
        const QDateTime now = TJEXClock::now();
        m_time->setValue(kBeginn, now);
        // Begin and end start equal, so a new stamp shows 0 min.
        m_time->setValue(kEnde, now);
    } else {
        m_canEdit = right;
        m_canEditTime = right;
        // With TimeStop set, progress stays editable even without the right to change stamps.
        m_canEditProgress = m_timeStop ? true : right;
        m_canEditProjectProgress = m_canEditProgress;
        // Opened from the list without the right to change stamps: read only.
        m_readOnlyByRight = !m_timeStop && !right;
        m_time->setSql(QStringLiteral("SELECT * FROM ZEITEN_STEMPEL WHERE ZS_ID = :ZS_ID"));
        m_time->setParam(QStringLiteral("ZS_ID"), m_timeId);
        m_time->open();
        // A stamp that no longer exists leaves the set empty, and LocksOut then keeps the dialog
        // read-only.
        if (!m_time->isEmpty()) {
            m_time->edit();
            // A stamp without ENDE is given the current time, so the editor shows and would save
            // its span up to now.
            if (m_time->value(kEnde).isNull())
                m_time->setValue(kEnde, TJEXClock::now());
        }
    }
    m_todo->close();
    m_todo->setParam(QStringLiteral("ZP_ID"), m_projectId);
    m_todo->open();
    LocateTodo(CurrentTodoId());
    CalcTime(m_time->value(kBeginn).toDateTime(), m_time->value(kEnde).toDateTime());
}

QString TTimeEditorController::Headline() const
{
    return m_mode == TTimeMode::tmAdd ? QStringLiteral("Neuer Zeitstempel") : QStringLiteral("Zeitstempel bearbeiten");
}

// Returns true only when another user holds the stamp's lock; the state then becomes LockedState
// and the dialog stays read-only. A row without a stored ZS_ID above 0, such as a new one, returns
// false without trying to lock.
bool TTimeEditorController::FormShow()
{
    // The billed message is set before the lock check, so it also shows when the stamp is locked
    // elsewhere.
    m_timeError = IsBilled() ? QString::fromUtf8(BilledText) : QString();
    const int stamp = m_time->isOpen() ? m_time->value(QStringLiteral("ZS_ID")).toInt() : 0;
    if (stamp <= 0)
        return false;
    m_stampLock = m_dm.Lock(TJEXTimeCodes::ModuleTimes, stamp);
    if (m_stampLock)
        return false;
    m_state = LockedState;
    return true;
}

void TTimeEditorController::FormClose()
{
    // Rights are dropped and all three locks, including any a save still held, go back, so the
    // reused dialog starts clean at the next SetMode.
    m_canEdit = m_canEditTime = m_canEditProgress = m_canEditProjectProgress = false;
    m_project->close();
    m_todo->close();
    m_time->close();
    m_stampLock.release();
    m_todoSaveLock.release();
    m_projectSaveLock.release();
}

bool TTimeEditorController::IsBilled() const
{
    return m_time->isOpen() && !m_time->isEmpty() && m_time->value(QStringLiteral("ABGERECHNET")).toInt() > 0;
}

bool TTimeEditorController::LocksOut() const
{
    // Any one of these makes the dialog read-only; m_state is set only by FormShow on a foreign
    // lock.
    return IsBilled() || m_state != 0 || m_readOnlyByRight || m_billedMeanwhile || m_deletedMeanwhile ||
           !m_time->isOpen() || m_time->isEmpty();
}

bool TTimeEditorController::SaveOffered() const
{
    return !LocksOut();
}

TTimeEditState TTimeEditorController::EditState() const
{
    const bool open = !LocksOut();
    const bool todo = CurrentTodoId() > 0;
    TTimeEditState s;
    // For an open stamp without a task, the task picker follows m_canEdit, while task delete and
    // task progress stay disabled.
    s.todoEnabled = open && m_canEdit;
    s.todoDeleteEnabled = open && todo && m_canEdit;
    s.progressEnabled = open && todo && m_canEditProgress;
    s.toolbarEnabled = open;
    s.textReadOnly = !open;
    s.timesEnabled = open && m_canEditTime;
    s.saveVisible = open;
    // Close is shown exactly when Save is hidden.
    s.closeVisible = !open;
    s.projectProgressEnabled = open && m_canEditProjectProgress;
    return s;
}

void TTimeEditorController::SetTimeField(const QString& field, const QDateTime& typed)
{
    // The pickers show whole minutes: what the user sets there is stored as
    // shown, while an untouched begin or end keeps its seconds (and so the
    // minutes already billed or listed for it).
    if (!m_time->isOpen() || m_time->isEmpty())
        return;
    if (!m_time->isEditing())
        m_time->edit();
    // An invalid value is stored unchanged, which clears the field, and the span text then falls
    // back to 0 min.
    m_time->setValue(field, typed.isValid() ? withoutSeconds(typed) : typed);
    CalcTime(m_time->value(kBeginn).toDateTime(), m_time->value(kEnde).toDateTime());
}

void TTimeEditorController::CalcTime(const QDateTime& from, const QDateTime& to)
{
    // Either end missing gives "0 min."; otherwise the absolute wall-clock minutes are used.
    const qint64 minutes = from.isValid() && to.isValid() ? Minutes(from, to) : 0;
    m_timeText = QString::number(minutes) + QStringLiteral(" min.");
}

int TTimeEditorController::CurrentTodoId() const
{
    // Both a NULL ZA_ID and the -1 default read as no task; callers test for values above 0.
    if (!m_time->isOpen() || m_time->isEmpty())
        return -1;
    const QVariant id = m_time->value(kZaId);
    return id.isNull() ? -1 : id.toInt();
}

void TTimeEditorController::LocateTodo(int todoId)
{
    // The task list's current row is the stamp's task, so its progress and
    // START are the ones changed.
    if (todoId > 0 && m_todo->isOpen() && !m_todo->isEmpty() && m_todo->value(kZaId).toInt() != todoId)
        m_todo->locate(kZaId, todoId);
}

void TTimeEditorController::SetTodo(int todoId)
{
    if (!m_time->isEditing())
        m_time->edit();
    // Only ZA_ID changes here; BeforePost later sets TYP and POS_ID from the chosen task.
    m_time->setValue(kZaId, todoId);
    LocateTodo(todoId);
}

void TTimeEditorController::DetachTodo()
{
    if (!m_time->isEditing())
        m_time->edit();
    // TYP goes back to "P", the default of a stamp without a task; BeforePost sets "A" while a
    // task is set.
    m_time->setValue(kZaId, -1);
    m_time->setValue(QStringLiteral("TYP"), QStringLiteral("P"));
}

int TTimeEditorController::ClampProgress(int value)
{
    // 130 gives 100, and -5 gives 0.
    return std::clamp(value, 0, 100);
}

int TTimeEditorController::TodoProgress() const
{
    // Without a task, the progress shown is 0 rather than that of the list's current row.
    return CurrentTodoId() > 0 && !m_todo->isEmpty() ? m_todo->value(kProgress).toInt() : 0;
}

int TTimeEditorController::ProjectProgress() const
{
    return m_project->isOpen() && !m_project->isEmpty() ? m_project->value(kProgress).toInt() : 0;
}

int TTimeEditorController::SetTodoProgress(int value)
{
    const int clamped = ClampProgress(value);
    // An unchanged value leaves the task out of edit, so Save neither locks nor posts it. The
    // clamped value is still returned for the spin box.
    if (CurrentTodoId() <= 0 || m_todo->isEmpty() || m_todo->value(kProgress).toInt() == clamped)
        return clamped;
    if (!m_todo->isEditing())
        m_todo->edit();
    m_todo->setValue(kProgress, clamped);
    return clamped;
}

int TTimeEditorController::SetProjectProgress(int value)
{
    const int clamped = ClampProgress(value);
    // As with the task, only a real change puts the project row into edit and so into the save.
    if (m_project->isEmpty() || m_project->value(kProgress).toInt() == clamped)
        return clamped;
    if (!m_project->isEditing())
        m_project->edit();
    m_project->setValue(kProgress, clamped);
    return clamped;
}

TTimeEditorController::TSaveResult TTimeEditorController::Save(const TTimeSaveAnswers& answers)
{
    // When Asks is returned, m_pendingQuestion names the question. The caller shows questionText
    // for it and calls Save again with the answers so far, and all checks run again from the
    // start.
    m_pendingQuestion = TTimeSaveQuestion::None;
    if (!SaveOffered())
        return Finished(TSaveResult::NotOffered);
    const QDateTime from = m_time->value(kBeginn).toDateTime();
    const QDateTime to = m_time->value(kEnde).toDateTime();
    // Seconds count here, so 10:00:30 to 10:00:00 is refused even though the minute span is 0.
    if (from.isValid() && to.isValid() && TJEXWallClock::secondsBetween(from, to) < 0) {
        m_timeError = QString::fromUtf8(EndBeforeBeginText);
        m_timeText = QStringLiteral("0 min");
        return Finished(TSaveResult::EndBeforeBegin);
    }
    if (from.isValid() && to.isValid() && Minutes(from, to) > MaxStampMinutes) {
        m_timeError = TooLongText(from, to);
        return Finished(TSaveResult::TooLong);
    }
    // Answers last until Finished. A lock taken before a later question stays held across the Asks
    // return and is reused on the next call.
    m_answers = answers;
    // Every question comes before the transaction: no row stays locked while the user thinks.
    if (!BeforePost())
        return TSaveResult::Asks;
    // Held until the save ends, so a task or project editor elsewhere never
    // finds its row changed under it. A task that stays unchanged is not
    // asked about being done.
    bool refused = false;
    // Refused means the user chose not to save without the task's change; an unanswered question
    // returns Asks.
    if (!LockForSave(*m_todo, TJEXTimeCodes::ModuleTodos, kZaId, TTimeSaveQuestion::SaveWithoutTodo, m_todoSaveLock,
                     refused))
        return refused ? Finished(TSaveResult::NotSaved) : TSaveResult::Asks;
    if (!SetTodoDoneWhenAgreed())
        return TSaveResult::Asks;
    if (!LockForSave(*m_project, TJEXTimeCodes::ModuleProjects, QStringLiteral("ZP_ID"),
                     TTimeSaveQuestion::SaveWithoutProject, m_projectSaveLock, refused))
        return refused ? Finished(TSaveResult::NotSaved) : TSaveResult::Asks;
    // Taken before posting, because post ends the edit state these flags read.
    const bool todoWritten = m_todo->isEditing();
    const bool projectWritten = m_project->isEditing();
    // The stamp is always posted, so its snapshot is always kept; the task and project snapshots
    // are added only when they will be written.
    std::vector<PendingRow> pending{PendingRow::of(*m_time)};
    if (todoWritten)
        pending.push_back(PendingRow::of(*m_todo));
    if (projectWritten)
        pending.push_back(PendingRow::of(*m_project));
    try {
        TJEXTransaction transaction(m_dm.Connection());
        // Runs inside the transaction, so the row lock from FOR UPDATE lasts until commit or
        // rollback.
        const TStoredState stored = StoredStateForUpdate();
        if (stored == TStoredState::Billed) {
            transaction.rollback();
            m_billedMeanwhile = true;  // read-only like a billed stamp; the typed text stays to copy
            m_timeError = QString::fromUtf8(BilledText);
            return Finished(TSaveResult::BilledMeanwhile);
        }
        if (stored == TStoredState::Deleted) {
            transaction.rollback();
            m_deletedMeanwhile = true;  // the dialog turns read-only; the typed text stays to copy
            return Finished(TSaveResult::DeletedMeanwhile);
        }
        // The stamp is posted first, so a new stamp's ZS_ID is read after its post for the change
        // record.
        m_time->post();
        const int projectId = m_time->value(QStringLiteral("ZP_ID")).toInt();
        m_dm.Changes.stampWritten(m_dm.Connection(), m_time->value(QStringLiteral("ZS_ID")).toInt(), projectId);
        if (todoWritten) {
            m_todo->post();
            m_dm.Changes.todoWritten(m_dm.Connection(), m_todo->value(kZaId).toInt(), projectId);
        }
        if (projectWritten) {
            m_project->post();
            m_dm.Changes.projectWritten(m_dm.Connection(), projectId);
        }
        transaction.commit();
    } catch (...) {
        // Finished releases the task and project locks. Rows still in edit never reached post and
        // keep their values; posted ones are restored. The exception is rethrown to the caller.
        Finished(TSaveResult::NotSaved);
        // Nothing is saved; the user's changes stay in the editor to save again.
        for (const PendingRow& row : pending)
            if (!row.dataSet->isEditing())  // posted, then rolled back
                row.restore(row.dataSet->keyFields());
        throw;
    }
    // Recomputed after the save, so a stale end-before-begin or too-long message is cleared.
    m_timeError = IsBilled() ? QString::fromUtf8(BilledText) : QString();
    return Finished(TSaveResult::Saved);
}

// A save's end: the task's and project's locks it held go back.
TTimeEditorController::TSaveResult TTimeEditorController::Finished(TSaveResult result)
{
    m_todoSaveLock.release();
    m_projectSaveLock.release();
    m_answers = {};
    return result;
}

std::optional<bool> TTimeEditorController::answerTo(TTimeSaveQuestion question)
{
    // An unanswered question is recorded as pending, and the calling check returns false, which
    // Save turns into Asks.
    const std::optional<bool> answer = m_answers.of(question);
    if (!answer)
        m_pendingQuestion = question;
    return answer;
}

QString TTimeEditorController::questionText(TTimeSaveQuestion question)
{
    switch (question) {
    case TTimeSaveQuestion::TakeOverStart:
        return QString::fromUtf8(TakeOverStartQuestion);
    case TTimeSaveQuestion::SaveWithoutTodo:
        return QString::fromUtf8(TodoLockedQuestion);
    case TTimeSaveQuestion::TodoDone:
        return QString::fromUtf8(TodoDoneQuestion);
    case TTimeSaveQuestion::SaveWithoutProject:
        return QString::fromUtf8(ProjectLockedQuestion);
    case TTimeSaveQuestion::None:
        break;
    }
    return {};
}

QString TTimeEditorController::TooLongText(const QDateTime& from, const QDateTime& to) const
{
    const QString format = QStringLiteral("dd.MM.yyyy hh:mm");
    const int stamp = m_time->value(QStringLiteral("ZS_ID")).toInt();
    // A new stamp has no ZS_ID above 0 and is named as new; otherwise its number is given, and the
    // two ends are shown with the minute count.
    const QString name = stamp > 0 ? QStringLiteral("Der Zeitstempel %1").arg(stamp) : QStringLiteral("Der neue Zeitstempel");
    return QStringLiteral("%1 vom %2 bis %3 ist länger als 31 Tage (%4 Minuten) und wird so nicht gespeichert.")
        .arg(name, from.toString(format), to.toString(format))
        .arg(Minutes(from, to));
}

TTimeEditorController::TStoredState TTimeEditorController::StoredStateForUpdate()
{
    // Locks the row until the save ends: billing or a delete comes only after
    // us, or we see its mark. A stamp deleted for good has no row left.
    const int stamp = m_time->state() == TJEXDataSetState::Insert ? 0 : m_time->value(QStringLiteral("ZS_ID")).toInt();
    if (stamp <= 0)
        return TStoredState::Open;
    SqlQuery q(m_dm.Connection());
    q.setSql(QStringLiteral("SELECT ABGERECHNET, DEL_FLAG FROM ZEITEN_STEMPEL WHERE ZS_ID = :ZS_ID FOR UPDATE"));
    q.bind(QStringLiteral("ZS_ID"), stamp);
    q.open();
    // No row and a set DEL_FLAG both count as deleted.
    if (q.eof() || q.value(QStringLiteral("DEL_FLAG")).toInt() != 0)
        return TStoredState::Deleted;
    return q.value(QStringLiteral("ABGERECHNET")).toInt() > 0 ? TStoredState::Billed : TStoredState::Open;
}

// The record lock of a changed task or project row for the save. Held
// elsewhere (its editor is open): the user decides whether the stamp is
// saved without that row's change.
bool TTimeEditorController::LockForSave(TJEXDataSet& row, int module, const QString& keyField,
                                        TTimeSaveQuestion question, TJEXServerLock& lock, bool& refused)
{
    // An unchanged row is not written, so it needs no lock.
    if (!row.isEditing())
        return true;
    // A lock already taken in an earlier call that returned Asks is kept and not requested again.
    if (!lock)
        lock = m_dm.Lock(module, row.value(keyField).toInt());
    if (lock)
        return true;
    const std::optional<bool> withoutRow = answerTo(question);
    if (!withoutRow)
        return false;
    if (!*withoutRow) {
        refused = true;
        return false;
    }
    // Cancelling drops the row's change, so it is not posted and Save later takes it as unwritten.
    row.cancel();
    return true;
}

bool TTimeEditorController::BeforePost()
{
    TJEXDataSet& t = *m_time;
    if (!t.isEditing())
        t.edit();
    // The plain-text twin is filled on every save; IsTaken compares comment heads against this
    // column as well as the rich one.
    t.setValue(QStringLiteral("KOMMENTAR_PLAINTEXT"), TJEXRichEditBinding::plainTwinOf(t.value(QStringLiteral("KOMMENTAR"))));
    const int todoId = CurrentTodoId();
    if (todoId <= 0)
        return true;
    LocateTodo(todoId);
    // A stamp with a task is given type "A" and, when the task has one, the task's position.
    t.setValue(QStringLiteral("TYP"), QStringLiteral("A"));
    const int posId = m_todo->value(QStringLiteral("POS_ID")).toInt();
    if (posId > 0)
        t.setValue(QStringLiteral("POS_ID"), posId);
    // A stamp moved from one task to another may give the new task its start.
    const QVariant loaded = t.oldValue(kZaId);
    // The question is asked only when the stamp was loaded with another real task, for example
    // loaded with 12 and saved with 15.
    if (loaded.isNull() || loaded.toInt() <= 0 || loaded.toInt() == todoId)
        return true;
    const QVariant start = m_todo->value(QStringLiteral("START"));
    const QDateTime begin = t.value(kBeginn).toDateTime();
    if (!start.isNull() && TJEXWallClock::secondsBetween(start.toDateTime(), begin) >= 0)
        return true;  // also once the start is taken over
    // The question is asked when the new task has no START or a START later than the stamp's
    // begin.
    const std::optional<bool> takeOver = answerTo(TTimeSaveQuestion::TakeOverStart);
    if (!takeOver)
        return false;
    if (!*takeOver)
        return true;
    if (!m_todo->isEditing())
        m_todo->edit();
    m_todo->setValue(QStringLiteral("START"), begin);
    // Taking over the start also moves a task that has not started yet to in progress.
    if (m_todo->value(kStatus).toInt() == TJEXTimeCodes::TodoNotStarted)
        m_todo->setValue(kStatus, TJEXTimeCodes::TodoInProgress);
    return true;
}

bool TTimeEditorController::SetTodoDoneWhenAgreed()
{
    // The question is asked only for a task in edit that has progress 100 and is not yet done; a
    // lower progress or a dropped task change asks nothing.
    if (!m_todo->isEditing() || m_todo->value(kProgress).toInt() != 100 ||
        m_todo->value(kStatus).toInt() == TJEXTimeCodes::TodoDone)
        return true;  // also once the user said yes
    const std::optional<bool> done = answerTo(TTimeSaveQuestion::TodoDone);
    if (!done)
        return false;
    if (*done) {
        // Yes marks the task done and ends it now; no leaves the status as it is, and the progress
        // change is still saved.
        m_todo->setValue(kStatus, TJEXTimeCodes::TodoDone);
        m_todo->setValue(kEnde, TJEXClock::now());
    }
    return true;
}
