#include "workspace/project/core/TJEXProjectRecord.h"

#include "data/TDM1.h"
#include "platform/EAbort.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXRichEditBinding.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXClients.h"
#include "workspace/TJEXOwnTables.h"
#include "workspace/project/core/IJEXProjectChangeAnswer.h"
#include "workspace/project/core/IJEXProjectQuestions.h"
#include "workspace/project/core/IJEXProjectTimes.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectQuestion.h"
#include "workspace/TJEXTimeCodes.h"

#include <QScopeGuard>

#include <optional>

const char* const TJEXProjectRecord::LockedText = "Editieren nicht möglich. Ein anderer Nutzer bearbeitet das Projekt!";
const char* const TJEXProjectRecord::EmptyNameText = "Der Projektname darf nicht leer sein.";
const char* const TJEXProjectRecord::StatusRunningText = "Statusänderung nicht möglich. Es läuft noch ein Zeitstempel!";
const char* const TJEXProjectRecord::DeleteRunningText = "Löschen nicht möglich. Es läuft noch ein Zeitstempel!";
const char* const TJEXProjectRecord::DeleteOpenedText =
    "Löschen nicht möglich. Ein anderer Nutzer hat das Projekt geöffnet!";
const char* const TJEXProjectRecord::PlanEndBeforeStartText =
    "Das geplante Ende darf nicht vor dem geplanten Start liegen!";
const char* const TJEXProjectRecord::ReopenText = "Das Projekt ist abgeschlossen. Soll es wieder geöffnet werden?";
const char* const TJEXProjectRecord::SaveChangesText = "Sollen die Änderungen gespeichert werden?";
const char* const TJEXProjectRecord::UnsavedNewProjectText =
    "Der Vorgang wurde noch nicht gepspeichert!\r\nSoll der Vorgang gespeichert werden?";
const char* const TJEXProjectRecord::SaveWithoutConnectionText =
    "Die Änderungen können ohne Verbindung zur Datenbank nicht gespeichert werden.";
const char* const TJEXProjectRecord::StoredBeforeConnectionLostText =
    "Die Änderungen sind gespeichert. Danach ist die Verbindung zur Datenbank unterbrochen; die Sperre des "
    "Projekts ist mit ihr aufgehoben.";

namespace {

using namespace TJEXTimeCodes;

const QString NumberRangeKey = QStringLiteral("MAIN\\NUMBERS");
const QString NumberRangeName = QStringLiteral("ZEIT-PROJEKT");
constexpr int NumberRangeSource = 130;

}  // namespace

TJEXProjectRecord::TJEXProjectRecord(TDM1& dm, TJEXProjectController& list, const IJEXProjectTimes* times,
                                     QObject* parent)
    : QObject(parent), DM(dm), List(list), Query(list.m_list), m_times(times)
{
    SetUpHandlers();
}

// A list that outlives the rules runs nothing of them afterwards.
TJEXProjectRecord::~TJEXProjectRecord()
{
    if (!m_handled)
        return;
    Query.onNewRecord = nullptr;
    Query.beforeEdit = nullptr;
    Query.beforePost = nullptr;
    Query.afterPost = nullptr;
    Query.afterCancel = nullptr;
    Query.settlePending = nullptr;
}

void TJEXProjectRecord::SetUpHandlers()
{
    m_handled = &Query;
    // The row is written only through Save: a move of the list asks first.
    Query.settlePending = [this](TJEXDataSet&) { return SettlePending(); };
    Query.onNewRecord = [this](TJEXDataSet&) { NewRecord(); };
    Query.beforeEdit = [this](TJEXDataSet&) { BeforeEdit(); };
    Query.beforePost = [this](TJEXDataSet&) { BeforePost(); };
    Query.afterPost = [this](TJEXDataSet&) { AfterPost(); };
    Query.afterCancel = [this](TJEXDataSet&) { List.FIsNewRecord = false; };
}

void TJEXProjectRecord::setUser(IJEXProjectQuestions* questions, IJEXProjectChangeAnswer* changeAnswer)
{
    m_questions = questions;
    m_changeAnswer = changeAnswer;
}

// Without pages (nobody to ask) every question stays unanswered.
int TJEXProjectRecord::Ask(const TJEXProjectQuestion& question)
{
    return m_questions ? m_questions->ask(question) : TJEXProjectQuestion::Cancel;
}

void TJEXProjectRecord::Tell(const char* text)
{
    Ask(TJEXProjectQuestion::error(QString::fromUtf8(text)));
}

bool TJEXProjectRecord::OutOfDate(int projectId)
{
    return IJEXProjectChangeAnswer::outOfDate(m_changeAnswer, List.ProjectChanged(projectId));
}

int TJEXProjectRecord::Status() const
{
    return Query.value(QStringLiteral("STATUS")).toInt();
}

int TJEXProjectRecord::ProjectId() const
{
    return Query.value(QStringLiteral("ZP_ID")).toInt();
}

// ---- new row, edit, save --------------------------------------------------------------------

bool TJEXProjectRecord::AddProject()
{
    if (Query.state() != TJEXDataSetState::Browse)
        return false;
    return Query.append();
}

void TJEXProjectRecord::NewRecord()
{
    const TJEXSettings& user = DM.Clients->Settings;
    Query.setValue(QStringLiteral("MA_ID"), user.ActiveUserId);
    Query.setValue(QStringLiteral("ERSTELLT_VON"), user.ActiveUserName);
    Query.setValue(QStringLiteral("ERSTELLT"), TJEXClock::now());
    Query.setValue(QStringLiteral("VORGANG_ID"), NoReference);
    Query.setValue(QStringLiteral("NAME"), QString());
    LastCustomerNo.clear();
    List.FIsNewRecord = true;
}

// The record lock is taken when the row first enters editing; the change check
// runs before, so nobody edits a row that others changed meanwhile.
void TJEXProjectRecord::BeforeEdit()
{
    const int id = ProjectId();
    if (OutOfDate(id)) {
        List.ReloadLists();
        throw EAbort();
    }
    if (!TakeEditLock(id))
        throw EAbort();
}

// Still ours from an edit left without saving: taking it again would count it
// twice on the server and one save would not free it.
bool TJEXProjectRecord::HoldsEditLock(int projectId) const
{
    return m_editLock.name() == DM.LockName(ModuleProjects, projectId) && m_editLock.isHeldOnServer();
}

bool TJEXProjectRecord::TakeEditLock(int projectId)
{
    if (HoldsEditLock(projectId))
        return true;
    m_editLock.release();  // another project's, or released by its name elsewhere
    m_editLock = DM.Lock(ModuleProjects, projectId);
    if (m_editLock)
        return true;
    Tell(LockedText);
    emit lockRefused();
    return false;
}

// The calendar draws a bar from the planned start to the planned end; an
// inverted pair is refused whoever wrote it (editor, calendar drag).
bool TJEXProjectRecord::PlanEndBeforeStart() const
{
    const QVariant start = Query.value(QStringLiteral("PLAN_START"));
    const QVariant end = Query.value(QStringLiteral("PLAN_ENDE"));
    return !start.isNull() && !end.isNull() && end.toDateTime() < start.toDateTime();
}

bool TJEXProjectRecord::EnterEdit()
{
    return Query.isEditing() || Query.edit();
}

void TJEXProjectRecord::BeforePost()
{
    if (Query.value(QStringLiteral("NAME")).toString().trimmed().isEmpty() && !FromReceipt) {
        Tell(EmptyNameText);
        emit nameErrorChanged(true);
        throw EAbort();
    }
    if (PlanEndBeforeStart()) {
        Tell(PlanEndBeforeStartText);
        emit fieldRefused(QStringLiteral("PLAN_ENDE"));
        throw EAbort();
    }
    const TJEXSettings& user = DM.Clients->Settings;
    if (Query.state() == TJEXDataSetState::Insert) {
        Query.setValue(QStringLiteral("PROJEKTNUMMER"),
                       DM.Clients->IncrementStringNumberRange(NumberRangeSource, NumberRangeKey, NumberRangeName,
                                                              NoReference));
    } else {
        Query.setValue(QStringLiteral("GEAENDERT_VON"), user.ActiveUserName);
        Query.setValue(QStringLiteral("GEAENDERT"), TJEXClock::now());
    }
    Query.setValue(QStringLiteral("BESCHREIBUNG_PLAINTEXT"),
                   TJEXRichEditBinding::plainTwinOf(Query.value(QStringLiteral("BESCHREIBUNG"))));
    emit nameErrorChanged(false);
    FromReceipt = false;
}

void TJEXProjectRecord::AfterPost()
{
    const int id = ProjectId();
    if (List.FIsNewRecord) {
        List.FIsNewRecord = false;
        auto sql = DM.Clients->GetSql();
        sql->setSql(TJEXOwnTables::RightsInsertSql());
        sql->bind(QStringLiteral("ZP_ID"), id);
        sql->bind(QStringLiteral("MA_ID"), Query.value(QStringLiteral("MA_ID")));
        sql->exec();
    }
    ReleaseEditLockAfterWrite();
}

// Within a transaction (a new project, the ERP link's writes) the server
// keeps the lock until the commit, and a session lost now loses the writes:
// that failure stands. An edit's UPDATE is committed when it returns: a
// session lost after it has taken the lock with it, and the row is stored.
void TJEXProjectRecord::ReleaseEditLockAfterWrite()
{
    if (TJEXTransaction::depth(Query.connection()) > 0) {
        m_editLock.release();
        return;
    }
    try {
        m_editLock.release();
    } catch (const EDatabaseError& error) {
        if (!error.isConnectionLost())
            throw;
        m_sessionLostAfterWrite = true;
    }
}

// A new project's row, its number and its rights row go together in one
// transaction; an edit is one UPDATE (its lock is given back right after it).
bool TJEXProjectRecord::Save()
{
    if (!Query.isEditing())
        return true;
    const bool wasNew = List.FIsNewRecord;
    bool posted = false;
    m_sessionLostAfterWrite = false;
    try {
        std::optional<TJEXTransaction> transaction;
        const bool inserting = Query.state() == TJEXDataSetState::Insert;
        if (inserting)
            transaction.emplace(Query.connection());
        // An edited row is read back once, by the list on the notice below; a
        // new one at once, for the key the server gave it.
        Query.setRefreshAfterPost(inserting);
        const auto refreshAgain = qScopeGuard([this] { Query.setRefreshAfterPost(true); });
        if (!Query.post())
            return false;
        posted = true;
        if (m_sessionLostAfterWrite) {
            // Stored, but nothing can be read any more: the user learns what
            // is stored instead of a failure that would offer to drop it.
            Ask(TJEXProjectQuestion::message(TJEXProjectQuestion::Severity::Warning,
                                             QString::fromUtf8(StoredBeforeConnectionLostText)));
            return true;
        }
        // Those who show the project learn of it once it is committed.
        DM.Changes.projectWritten(Query.connection(), ProjectId());
        if (inserting)
            TJEXTransaction::afterCommit(Query.connection(),
                                         [this, id = ProjectId()] { emit newProjectStored(id); });
        if (transaction)
            transaction->commit();
    } catch (const EDatabaseError&) {
        // After a failure behind the row the list shows what the server has.
        if (posted) {
            List.FIsNewRecord = false;
            List.ReloadLists();
        } else {
            List.FIsNewRecord = wasNew;
        }
        throw;
    }
    if (wasNew)
        List.PlaceNewRow();
    return true;
}

bool TJEXProjectRecord::SettlePending()
{
    if (!Query.isOpen() || !Query.isEditing())
        return true;
    const bool inserting = Query.state() == TJEXDataSetState::Insert;
    if (!inserting && !Query.isModified()) {
        Cancel();
        return true;
    }
    if (inserting && Query.value(QStringLiteral("NAME")).toString().isEmpty()) {
        Cancel();
        emit newProjectDropped();
        return true;
    }
    const char* text = inserting ? UnsavedNewProjectText : SaveChangesText;
    switch (Ask(TJEXProjectQuestion::questionCancel(QString::fromUtf8(text)))) {
    case TJEXProjectQuestion::Yes: return Save();
    case TJEXProjectQuestion::No:
        Cancel();
        if (inserting)
            emit newProjectDropped();
        return true;
    default: return false;
    }
}

void TJEXProjectRecord::Cancel()
{
    if (Query.isEditing())
        Query.cancel();
}

void TJEXProjectRecord::ReleaseEditLock()
{
    m_editLock.release();
}

bool TJEXProjectRecord::SaveOrDrop()
{
    try {
        if (Save())
            return true;
    } catch (const EDatabaseError&) {
        DropEdit();
        throw;
    }
    DropEdit();
    return false;
}

// Nobody waits for a lock this program keeps without an edit on the screen.
void TJEXProjectRecord::DropEdit() noexcept
{
    try {
        Cancel();
    } catch (...) {
        // The row shows what it read; nothing of the change is kept.
    }
    try {
        m_editLock.release();
    } catch (...) {
        // A lost connection has released the lock already.
    }
}

bool TJEXProjectRecord::ConfirmWindowClose(TJEXWindowLeave leave)
{
    if (!Query.isOpen() || !Query.isEditing())
        return true;
    if (!Query.isModified()) {
        Cancel();
        return true;
    }
    switch (Ask(TJEXProjectQuestion::questionCancel(QString::fromUtf8(SaveChangesText)))) {
    case TJEXProjectQuestion::Yes:
        try {
            return Save();
        } catch (const EDatabaseError& error) {
            if (error.isConnectionLost())
                return LeaveWithoutConnection(leave);
            if (m_questions)
                m_questions->report(error);
            return false;
        }
    case TJEXProjectQuestion::No:
        Cancel();
        return true;
    default:
        return false;
    }
}

// Nothing reconnects: asking "Ja" again could never save. The user leaves
// without the change or stays with it on the screen.
bool TJEXProjectRecord::LeaveWithoutConnection(TJEXWindowLeave leave)
{
    const bool signIn = leave == TJEXWindowLeave::SignInAgain;
    TJEXProjectQuestion question = TJEXProjectQuestion::message(TJEXProjectQuestion::Severity::Warning,
                                                                QString::fromUtf8(SaveWithoutConnectionText));
    question.buttons = TJEXProjectQuestion::Buttons::Custom;
    question.customButtons = {signIn ? QStringLiteral("Ohne die Änderungen neu anmelden")
                                     : QStringLiteral("Ohne die Änderungen beenden"),
                              signIn ? QStringLiteral("Angemeldet bleiben") : QStringLiteral("Nicht beenden")};
    question.defaultButton = TJEXProjectQuestion::FirstCustom + 1;
    if (Ask(question) != TJEXProjectQuestion::FirstCustom)
        return false;
    Cancel();
    return true;
}

// ---- status ------------------------------------------------------------------------------------

bool TJEXProjectRecord::CheckChanged(int projectId)
{
    if (!OutOfDate(projectId))
        return false;
    List.ReloadLists();
    return true;
}

// Re-reads the row (an existing one in browse state), enters edit and saves the new status.
bool TJEXProjectRecord::SetStatus(int newStatus, bool reopen)
{
    if (!List.FIsNewRecord && !Query.isEditing())
        Query.refreshRecord();
    if (!EnterEdit())
        return false;
    Query.setValue(QStringLiteral("STATUS"), newStatus);
    if (newStatus == ProjectClosed)
        Query.setValue(QStringLiteral("IST_ENDE"), TJEXClock::now());
    if (reopen)
        Query.setValue(QStringLiteral("IST_ENDE"), QVariant());
    return true;
}

TJEXProjectRecord::Outcome TJEXProjectRecord::ChangeStatus(int newStatus)
{
    if (newStatus == Status())
        return Outcome::Unchanged;
    const int id = ProjectId();
    if (!List.FIsNewRecord && HasRunning(id))
        return Outcome::Refused;
    if (CheckChanged(id))
        return Outcome::Refused;
    const bool toList = newStatus == ProjectClosed;
    if (toList && ConfirmCloseProject(id))
        return Outcome::Refused;
    if (!SetStatus(newStatus, false))
        return Outcome::Refused;
    if (List.FIsNewRecord)
        return Outcome::Changed;
    if (!Save())
        return Outcome::Refused;
    return toList ? Outcome::ChangedToList : Outcome::Changed;
}

bool TJEXProjectRecord::HasRunning(int projectId)
{
    if (!List.HasRunningTime(projectId))
        return false;
    Tell(StatusRunningText);
    return true;
}

TJEXProjectRecord::Outcome TJEXProjectRecord::ChangeArchiveStatus(int newStatus)
{
    if (newStatus == Status())
        return Outcome::Unchanged;
    const int id = ProjectId();
    if (CheckChanged(id))
        return Outcome::Refused;
    bool reopen = false;
    bool toList = false;
    if (Status() == ProjectClosed) {
        if (Ask(TJEXProjectQuestion::warningYesNo(QString::fromUtf8(ReopenText))) != TJEXProjectQuestion::Yes)
            return Outcome::Refused;
        reopen = true;
    } else if (newStatus == ProjectClosed) {
        if (ConfirmCloseProject(id))
            return Outcome::Refused;
        toList = true;
    }
    if (!SetStatus(newStatus, reopen))
        return Outcome::Refused;
    // The archive page shows no field to correct a refused row with.
    if (!SaveOrDrop())
        return Outcome::Refused;
    return toList ? Outcome::ChangedToList : Outcome::Changed;
}

bool TJEXProjectRecord::ConfirmCloseProject(int projectId)
{
    auto query = DM.GetQuery();
    query->exec(QStringLiteral("SELECT ZS_ID FROM ZEITEN_STEMPEL WHERE ABGERECHNET=0 AND DEL_FLAG=0 AND ZP_ID=:ID"),
                {{QStringLiteral("ID"), projectId}});
    const bool openTimes = !query->isEmpty();
    query->exec(QStringLiteral("SELECT ZA_ID FROM ZEITEN_AUFGABEN WHERE STATUS != 60 AND DEL_FLAG=0 AND ZP_ID=:ID"),
                {{QStringLiteral("ID"), projectId}});
    const bool openTodos = !query->isEmpty();
    QString text;
    if (openTimes && openTodos)
        text = QStringLiteral("Es sind noch nicht abgeschlossene Aufgaben und noch nicht abgerechnete Zeiten vorhanden!");
    else if (openTimes)
        text = QStringLiteral("Es sind noch nicht abgerechnete Zeiten vorhanden!");
    else if (openTodos)
        text = QStringLiteral("Es sind noch nicht abgeschlossene Aufgaben vorhanden!");
    else
        return false;
    return Ask(TJEXProjectQuestion::warningYesNo(text + QStringLiteral("\r\nSoll das Projekt wirklich abgeschlossen werden?")))
           != TJEXProjectQuestion::Yes;
}

void TJEXProjectRecord::FinishProjectTodos(int projectId)
{
    auto sql = DM.Clients->GetSql();
    sql->exec(QStringLiteral("UPDATE ZEITEN_AUFGABEN SET STATUS=60, FORTSCHRITT=100 WHERE ZP_ID=:ID"),
              {{QStringLiteral("ID"), projectId}});
    DM.Changes.todoWritten(Query.connection(), TJEXDataChanges::Several, projectId);
}

bool TJEXProjectRecord::ChangePriority(int priority)
{
    if (priority == Query.value(QStringLiteral("PRIORITAET")).toInt())
        return true;
    if (!EnterEdit())
        return false;
    Query.setValue(QStringLiteral("PRIORITAET"), priority);
    if (Query.state() == TJEXDataSetState::Insert)
        return true;  // a new project keeps it until it is saved
    return Save();
}

// ---- deletion ---------------------------------------------------------------------------------

QString TJEXProjectRecord::DeleteQuestion(DeleteButton button, int status, bool softDelete)
{
    QString text = QStringLiteral("Soll dieses Projekt wirklich gelöscht werden?");
    if (button == DeleteButton::ArchivePage) {
        if (status == ProjectInterrupted)
            text = QStringLiteral("Soll dieses unterbrochene Projekt wirklich gelöscht werden?");
        else if (status == ProjectToBill)
            text = QStringLiteral("Projekt steht auf Abrechnen!\r\nSoll dieses Projekt wirklich gelöscht werden?");
        else if (status == ProjectClosed)
            text = QStringLiteral("Soll dieses abgeschlossene Projekt wirklich gelöscht werden?");
    }
    if (!softDelete)
        text += QStringLiteral("\r\nACHTUNG! Das Projekt wird unwideruflich gelöscht!");
    return text;
}

bool TJEXProjectRecord::DeleteProject(DeleteButton button)
{
    List.FOnDelete = false;
    const int id = ProjectId();
    const bool soft = DM.Clients->GlobalSettings().values().deleteProject;
    const QString question = DeleteQuestion(button, Status(), soft);
    const bool ownStamp = m_times && m_times->runningProjectId() == id;
    if (ownStamp || List.HasRunningTime(id)) {
        Tell(DeleteRunningText);
        return false;
    }
    if (DM.GetProjectCount(id) >= 2) {
        Tell(DeleteOpenedText);
        return false;
    }
    if (CheckChanged(id))
        return false;
    if (Ask(TJEXProjectQuestion::question(question)) != TJEXProjectQuestion::Yes)
        return false;
    // While the question was open another session may have begun to edit the
    // project: nobody deletes what someone else is editing.
    const bool lockHeld = HoldsEditLock(id);
    if (!TakeEditLock(id))
        return false;
    bool deleted = false;
    try {
        deleted = soft ? SoftDeleteProject(id) : HardDeleteProject(id);
    } catch (const EDatabaseError&) {
        if (!lockHeld)
            m_editLock.release();
        throw;
    }
    // Gone with the project; a lock held for an edit before stays with that edit.
    if (deleted || !lockHeld)
        m_editLock.release();
    return deleted;
}

// Another session opened the project or started a stamp on it: the lists show what it did.
void TJEXProjectRecord::RefuseDelete(const char* reason)
{
    Tell(reason);
    List.ReloadLists();
}

void TJEXProjectRecord::AnnounceDeleted(int projectId)
{
    const QSqlDatabase db = Query.connection();
    DM.Changes.projectWritten(db, projectId);
    DM.Changes.todoWritten(db, TJEXDataChanges::Several, projectId);
    DM.Changes.stampWritten(db, TJEXDataChanges::Several, projectId);
}

// Read again inside the delete's transaction, after the question: the project
// row and its open stamps are locked until the delete commits, so a session
// that opened the project or started a stamp meanwhile is seen, and one that
// tries now waits for the delete.
const char* TJEXProjectRecord::DeleteRefusal(int projectId)
{
    auto query = DM.GetQuery();
    query->exec(QStringLiteral("SELECT IF(ZAEHLER<0,0,ZAEHLER) AS ZAEHLER FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID FOR UPDATE"),
                {{QStringLiteral("ID"), projectId}});
    const int opened = query->isEmpty() ? 0 : query->asInt(QStringLiteral("ZAEHLER"));
    query->exec(QStringLiteral("SELECT ZS_ID FROM ZEITEN_STEMPEL WHERE ENDE IS NULL AND DEL_FLAG=0 AND ZP_ID=:ID FOR UPDATE"),
                {{QStringLiteral("ID"), projectId}});
    if (!query->isEmpty())
        return DeleteRunningText;
    if (opened >= 2)
        return DeleteOpenedText;
    return nullptr;
}

// The tasks, stamps, rights rows and the project row in one transaction; the
// edit (and with it the change check) comes first.
bool TJEXProjectRecord::SoftDeleteProject(int projectId)
{
    const bool wasEditing = Query.isEditing();
    List.FOnDelete = true;
    if (!EnterEdit()) {
        List.FOnDelete = false;
        return false;
    }
    const char* refusal = nullptr;
    try {
        TJEXTransaction transaction(Query.connection());
        refusal = DeleteRefusal(projectId);
        if (!refusal) {
            auto sql = DM.Clients->GetSql();
            sql->exec(QStringLiteral("UPDATE ZEITEN_AUFGABEN SET DEL_FLAG=1, POS_ID=-1, VORGANG_ID=-1 WHERE ZP_ID = :ID"),
                      {{QStringLiteral("ID"), projectId}});
            sql->exec(QStringLiteral("UPDATE ZEITEN_STEMPEL SET DEL_FLAG=1 WHERE ZP_ID = :ID"),
                      {{QStringLiteral("ID"), projectId}});
            sql->exec(QStringLiteral("DELETE FROM ZEITEN_MITARBEITER WHERE ZP_ID = :ID"),
                      {{QStringLiteral("ID"), projectId}});
            Query.setValue(QStringLiteral("DEL_FLAG"), true);
            Query.setValue(QStringLiteral("VORGANG_ID"), NoReference);
            Query.setValue(QStringLiteral("QUELLE"), NoReference);
            Query.setValue(QStringLiteral("AUFTRAG_ID"), NoReference);
            if (!Query.post())
                throw EDatabaseError(QStringLiteral("Das Projekt konnte nicht gespeichert werden."));
            AnnounceDeleted(projectId);
            transaction.commit();
        }
    } catch (const EDatabaseError&) {
        Query.cancel();
        List.FOnDelete = false;
        List.ReloadLists();
        throw;
    }
    if (refusal) {
        if (!wasEditing)
            Query.cancel();
        List.FOnDelete = false;
        RefuseDelete(refusal);
        return false;
    }
    return true;
}

// The project row, its tasks, stamps and rights rows in one transaction.
bool TJEXProjectRecord::HardDeleteProject(int projectId)
{
    bool removed = false;
    const char* refusal = nullptr;
    try {
        TJEXTransaction transaction(Query.connection());
        refusal = DeleteRefusal(projectId);
        if (!refusal) {
            LastCustomerNo.clear();
            auto sql = DM.Clients->GetSql();
            sql->exec(QStringLiteral("DELETE FROM ZEITEN_AUFGABEN WHERE ZP_ID = :ID"),
                      {{QStringLiteral("ID"), projectId}});
            sql->exec(QStringLiteral("DELETE FROM ZEITEN_MITARBEITER WHERE ZP_ID = :ID"),
                      {{QStringLiteral("ID"), projectId}});
            sql->exec(QStringLiteral("DELETE FROM ZEITEN_STEMPEL WHERE ZP_ID = :ID"),
                      {{QStringLiteral("ID"), projectId}});
            if (!Query.remove())
                throw EDatabaseError(QStringLiteral("Das Projekt konnte nicht gelöscht werden."));
            removed = true;
            AnnounceDeleted(projectId);
            transaction.commit();
        }
    } catch (const EDatabaseError&) {
        if (removed)
            List.ReloadLists();  // the row left the list, the server kept it
        throw;
    }
    if (refusal) {
        RefuseDelete(refusal);
        return false;
    }
    return true;
}

void TJEXProjectRecord::OwnDeleteNoticed()
{
    List.FOnDelete = false;
}
