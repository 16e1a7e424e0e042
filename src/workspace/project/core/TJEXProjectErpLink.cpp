/*
 * Handles the ERP side of the open project: linking it to an ERP document, refreshing or removing
 * that link, checking the document before billing, running billing and closing, and copying a
 * customer address into the project row. Every read and write goes to the current row of the
 * controller's project list (m_query). The project lock is taken through edit(), and saving goes
 * through TJEXProjectRecord, which releases the lock on save; a refused save or a failed write
 * cancels the edit, so no lock stays held. Multi-step writes run inside SaveInTransaction, and
 * most commands first run the change check and reload the lists when others changed the project.
 */
#include "workspace/project/core/TJEXProjectErpLink.h"

#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXTableInfo.h"
#include "platform/TextCharacters.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXGlobalSettings.h"
#include "workspace/project/core/IJEXErpDialogs.h"
#include "workspace/project/core/IJEXProjectChangeAnswer.h"
#include "workspace/project/core/IJEXProjectQuestions.h"
#include "workspace/project/core/IJEXProjectTimes.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectQuestion.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/TJEXTimeCodes.h"

#include <QScopeGuard>

// These texts reach the user only through ShowMessage and Asked, which convert them from UTF-8.
const char* const TJEXProjectErpLink::ClosedRefreshText =
    "Der zugewiesene Vorgang ist abgeschlossen.\r\nAktuallisieren nicht möglich!";
const char* const TJEXProjectErpLink::BilledRemoveText =
    "Beleg kann nicht entfernt werden, da abgerechnete Zeiten bestehen!";
const char* const TJEXProjectErpLink::RemoveQuestionText =
    "Soll der Beleg wirklich entfernt werden? \r\n\r\n"
    "(Mit Aufgaben) \r\nAlle Aufgaben und zugehörige Zeitstempel werden gelöscht.\r\n\r\n"
    "(Ohne Aufgaben)\r\nNur der Beleg wird entfernt. Der Bezug vom Beleg zu den Aufgaben geht verloren.\r\n\r\n"
    "(Übertragen)\r\nDie Zeitstempel der Aufgaben werden auf das Projekt übertragen. Danach werden die Aufgaben gelöscht.";
const char* const TJEXProjectErpLink::ClosedBillingText =
    "Der zugewiesene Vorgang ist abgeschlossen.\r\nSie müssen einen neuen Vorgang zuweisen!";
const char* const TJEXProjectErpLink::VanishedText =
    "Der zugewiesene Vorgang ist nicht mehr verfügbar.\r\nAbrechnen nicht möglich!\r\nDas Projekt wird zurück gesetzt!";
const char* const TJEXProjectErpLink::ClosedMeanwhileText =
    "Der zugewiesene Vorgang ist zwischenzeitlich abgeschlossn worden.\r\nAbrechnen nicht möglich!";
const char* const TJEXProjectErpLink::OpenTimesText =
    "Es sind Zeiten offen.\r\nSoll das Projekt auf Aktiv gestellt werden?";
const char* const TJEXProjectErpLink::NoOpenTimesText =
    "Es sind keine Zeiten offen.\r\nSoll das Projekt geschlossen werden?";
const char* const TJEXProjectErpLink::AddressLinkedText =
    "Adresse kann nicht entfernt werden, da ein zugehöriger Beleg vorhanden ist!";
const char* const TJEXProjectErpLink::RemoveAddressText = "Soll die Adresse aus dem Projekt entfernt werden?";
const char* const TJEXProjectErpLink::NoEditRightText =
    "Sie haben keine Berechtigung, das Projekt zu bearbeiten.";

namespace {

using namespace TJEXTimeCodes;

constexpr int ClosedKindLimit = 10;  // kinds below are closed documents

// Used only to look up the project columns' character lengths when a customer address is copied.
const QString ProjectTable = QStringLiteral("ZEITEN_PROJEKT");

// ERP address column → project column of the customer copy.
const std::pair<const char*, const char*> CustomerColumns[] = {
    {"KUNNUM1", "KUN_NUM"},     {"ANREDE", "KUN_ANREDE"},       {"NAME1", "KUN_NAME1"},
    {"NAME2", "KUN_NAME2"},     {"NAME3", "KUN_NAME3"},         {"ABTEILUNG", "KUN_ABTEILUNG"},
    {"STRASSE", "KUN_STRASSE"}, {"LAND", "KUN_LAND"},           {"PLZ", "KUN_PLZ"},
    {"ORT", "KUN_ORT"},
};

using Severity = TJEXProjectQuestion::Severity;

}  // namespace

// m_query is the controller's own list dataset, reached as a friend, so every value read or
// written here is the window's current project row.
TJEXProjectErpLink::TJEXProjectErpLink(TDM1& dm, TJEXProjectController& list, TJEXProjectRecord& record,
                                       IJEXErpDialogs& dialogs, IJEXProjectTimes& times, QObject* parent)
    : QObject(parent),
      m_dm(dm),
      m_list(list),
      m_record(record),
      m_query(list.m_list),
      m_dialogs(&dialogs),
      m_times(times)
{
}

void TJEXProjectErpLink::setUser(IJEXProjectQuestions* questions, IJEXProjectChangeAnswer* changeAnswer)
{
    // Either pointer may be null: Ask then answers Cancel, and outOfDate receives no answer
    // object.
    m_questions = questions;
    m_changeAnswer = changeAnswer;
}

// Without pages (nobody to ask) every question stays unanswered.
int TJEXProjectErpLink::Ask(const TJEXProjectQuestion& question) const
{
    return m_questions ? m_questions->ask(question) : TJEXProjectQuestion::Cancel;
}

void TJEXProjectErpLink::ShowMessage(Severity severity, const char* text) const
{
    Ask(TJEXProjectQuestion::message(severity, QString::fromUtf8(text)));
}

bool TJEXProjectErpLink::Asked(const char* question) const
{
    // Only an explicit Yes counts, so No, Cancel or having nobody to ask leaves the project
    // untouched.
    return Ask(TJEXProjectQuestion::question(QString::fromUtf8(question))) == TJEXProjectQuestion::Yes;
}

int TJEXProjectErpLink::ProjectId() const
{
    // Read from the current list row with toInt, so a null value gives 0.
    return Value("ZP_ID");
}

int TJEXProjectErpLink::Value(const char* field) const
{
    // Shared by every field read of this file; a field holding no number also reads as 0.
    return m_query.value(QString::fromLatin1(field)).toInt();
}

// A change made elsewhere reloads the lists instead of acting on old values.
bool TJEXProjectErpLink::Changed()
{
    // ProjectChanged returns Unchanged while a new row is entered, so an unsaved project never
    // triggers a reload here.
    if (!IJEXProjectChangeAnswer::outOfDate(m_changeAnswer, m_list.ProjectChanged(ProjectId())))
        return false;
    m_list.ReloadLists();
    return true;
}

// Takes the project lock (the project record's edit path): a project edited
// elsewhere refuses here, before anything is written.
bool TJEXProjectErpLink::EnterEdit()
{
    // An edit already open is kept; otherwise edit() takes the lock and returns false when it is
    // refused.
    return m_query.isEditing() || m_query.edit();
}

// Posts the row (the record's save: lock released); a refused post leaves nothing in edit.
bool TJEXProjectErpLink::Save()
{
    if (m_record.Save())
        return true;
    // Without this the row would stay in edit with the lock held after a refused post.
    CancelEdit();
    return false;
}

// Leaves the edit and gives the project lock back (the record keeps it only up to a save).
void TJEXProjectErpLink::CancelEdit()
{
    // The state is read before Cancel leaves it; only an existing row in Edit has a server lock to
    // release, and an inserted row has none.
    const bool existing = m_query.state() == TJEXDataSetState::Edit;
    m_record.Cancel();
    if (existing)
        m_record.ReleaseEditLock();
}

bool TJEXProjectErpLink::CanEdit() const
{
    // Checked before any server read, so a user without the right sees only the message.
    if (m_list.Rights().canEdit)
        return true;
    ShowMessage(Severity::Fatal, NoEditRightText);
    return false;
}

// The writes, the row's save and what follows it in one transaction; a failure
// cancels the edit (lock released), shows the server's rows and passes on.
void TJEXProjectErpLink::SaveInTransaction(const std::function<void()>& before, const std::function<void()>& after)
{
    try {
        // before, the save and after all run on the list's connection; commit is reached only when
        // none of them threw and the save succeeded.
        TJEXTransaction transaction(m_query.connection());
        before();
        // Turning a refused save into an EDatabaseError sends it through the same
        // cancel-and-reload path as a failed statement.
        if (!m_record.Save())
            throw EDatabaseError(QStringLiteral("Das Projekt konnte nicht gespeichert werden."));
        if (after)
            after();
        transaction.commit();
    } catch (const EDatabaseError&) {
        CancelEdit();
        m_list.ReloadLists();
        // Rethrown after the cleanup so the calling form reports the error.
        throw;
    }
}

// ---- linking --------------------------------------------------------------------------------------

void TJEXProjectErpLink::selectProcess()
{
    // A new row is saved first, so the request below is built from the stored row; FromReceipt is
    // true only during that save.
    if (m_query.state() == TJEXDataSetState::Insert) {
        m_record.FromReceipt = true;
        const bool posted = Save();
        m_record.FromReceipt = false;
        if (!posted)
            return;
    } else if (Changed()) {
        return;
    }
    if (!EnterEdit())
        return;
    TJEXProcessRequest request;
    request.projectId = ProjectId();
    request.addrId = Value("ADDR_ID");
    // The request carries the address and no journal id, whereas RefreshReceipt passes the linked
    // document and no address.
    request.journalId = NoReference;
    const TJEXProcessChoice choice = m_dialogs->chooseDocument(request);
    // Tasks the document chooser imported are announced by it.
    if (!choice.ok || (choice.articleAdded <= 0 && !choice.projectOnly) || choice.foreignKey <= 0) {
        // A cancelled choice, one with neither imported articles nor a project-only link, or one
        // without a document key leaves the link unchanged and gives the lock back.
        CancelEdit();
        return;
    }
    try {
        ApplyChoice(choice);
    } catch (const EDatabaseError&) {
        CancelEdit();
        m_list.ReloadLists();
        throw;  // the form reports it
    }
}

void TJEXProjectErpLink::ApplyChoice(const TJEXProcessChoice& choice)
{
    // If choice.addrId is NoReference, the user is asked to pick an address; a false result is
    // ignored, so the link is still written without a customer.
    AssignCustomer(choice.addrId);
    m_query.setValue(QStringLiteral("VORGANG_ID"), choice.foreignKey);
    m_query.setValue(QStringLiteral("QUELLE"), choice.sourceId);
    // A name of only blanks counts as empty and becomes the chosen project name, or "Neues
    // Projekt" when there is none.
    if (m_query.value(QStringLiteral("NAME")).toString().trimmed().isEmpty())
        m_query.setValue(QStringLiteral("NAME"),
                         choice.project.isEmpty() ? QStringLiteral("Neues Projekt") : choice.project);
    // The stored settings, whether or not the settings form was ever shown.
    const TJEXGlobalValues& settings = m_dm.Clients->GlobalSettings().values();
    if (m_query.value(QStringLiteral("BESCHREIBUNG")).toString().isEmpty())
        m_query.setValue(QStringLiteral("BESCHREIBUNG"),
                         m_dm.GetProjectDescription(choice.foreignKey, settings.descriptionArticle));
    const QVariant planStart = m_query.value(QStringLiteral("PLAN_START"));
    // A null start and a start whose date-time is invalid both count as missing.
    const bool noPlanStart = planStart.isNull() || !planStart.toDateTime().isValid();
    // An existing plan start is never overwritten; with the setting on, the due date's start of
    // day fills only a missing one.
    if (settings.dueDateAsBegin && noPlanStart && choice.dueDate.isValid())
        m_query.setValue(QStringLiteral("PLAN_START"), choice.dueDate.startOfDay());
    // The result is not checked: a refused save already cancelled the edit inside Save.
    Save();
}

void TJEXProjectErpLink::RefreshReceipt()
{
    // The rights check comes first, so a user without the right triggers no server read.
    if (!CanEdit() || Changed())
        return;
    const int documentId = Value("VORGANG_ID");
    const int kind = Value("QUELLE");
    // A missing document, a journal kind different from QUELLE, and a kind not above
    // ClosedKindLimit all show the same message.
    if (!CheckReceiptSource(documentId, kind) || kind <= ClosedKindLimit) {
        ShowMessage(Severity::Fatal, ClosedRefreshText);
        return;
    }
    TJEXProcessRequest request;
    request.projectId = ProjectId();
    request.addrId = NoReference;
    // Passes the linked document and its kind, with no address.
    request.journalId = documentId;
    request.source = kind;
    // The tasks it imports are announced by the chooser.
    m_dialogs->chooseDocument(request);
}

void TJEXProjectErpLink::RemoveReceipt()
{
    // "Mit Aufgaben" deletes the project's tasks and their stamps.
    if (!CanEdit() || Changed())
        return;
    // Billed times block every option before the user is even asked.
    if (m_times.hasBilledTimes()) {
        ShowMessage(Severity::Fatal, BilledRemoveText);
        return;
    }
    TJEXProjectQuestion question = TJEXProjectQuestion::message(Severity::Warning, QString::fromUtf8(RemoveQuestionText));
    for (const char* caption : {"Mit Aufgaben", "Ohne Aufgaben", "Übertragen", "Abbrechen"})
        question.customButtons << QString::fromUtf8(caption);
    TUpdateType kind;
    // Abbrechen, or Cancel when nobody is asked, falls through to default: nothing is locked or
    // written.
    switch (Ask(question)) {
    case WithTodos: kind = TUpdateType::utDelete; break;
    case WithoutTodos: kind = TUpdateType::utErase; break;
    case MoveTimes: kind = TUpdateType::utMove; break;
    default: return;
    }
    if (!EnterEdit())
        return;
    SaveInTransaction([this, kind] {
        // Runs before ResetLink, because it reads VORGANG_ID, which ResetLink then clears.
        m_dm.UpdateReceiptArticles(kind, Value("VORGANG_ID"));
        AnnounceTodosAndStamps();
        ResetLink(false);
    });
}

// The document's tasks and their stamps changed with the link, in the caller's transaction.
void TJEXProjectErpLink::AnnounceTodosAndStamps()
{
    const QSqlDatabase db = m_query.connection();
    // Several stands for many rows; both notices use the transaction's connection.
    m_dm.Changes.todoWritten(db, TJEXDataChanges::Several, ProjectId());
    m_dm.Changes.stampWritten(db, TJEXDataChanges::Several, ProjectId());
}

// ---- checks before billing ----------------------------------------------------------------------

bool TJEXProjectErpLink::CheckReceiptSource(int documentId, int expectedKind)
{
    // A project with no link fails without a query and leaves m_recordSource as it was.
    if (documentId <= 0)
        return false;
    auto query = m_dm.GetQuery();
    query->setSql(QStringLiteral("SELECT QUELLE FROM JOURNAL WHERE REC_ID=:ID"));
    query->bind(QStringLiteral("ID"), documentId);
    query->open();
    // On exactly one row, m_recordSource keeps the journal's kind even when it differs from the
    // expected one; otherwise it becomes NoReference. CheckReceipt reads it to pick its message.
    if (query->rowCount() == 1) {
        m_recordSource = query->value(QStringLiteral("QUELLE")).toInt();
        return m_recordSource == expectedKind;
    }
    m_recordSource = NoReference;
    return false;
}

// Drops the link; activate also sets the project active again.
void TJEXProjectErpLink::ResetLink(bool activate)
{
    // Both link columns become NoReference; STATUS changes only when activate is set.
    m_query.setValue(QStringLiteral("VORGANG_ID"), NoReference);
    m_query.setValue(QStringLiteral("QUELLE"), NoReference);
    if (activate)
        m_query.setValue(QStringLiteral("STATUS"), ProjectActive);
}

bool TJEXProjectErpLink::CheckReceipt()
{
    const int documentId = Value("VORGANG_ID");
    if (documentId <= 0)
        return false;
    // A kind below the limit is a closed document: the link is dropped, the project is set active
    // again and saved, and billing stops.
    if (Value("QUELLE") < ClosedKindLimit) {
        ShowMessage(Severity::Info, ClosedBillingText);
        if (EnterEdit()) {
            ResetLink(true);
            Save();
        }
        return false;
    }
    const bool found = CheckReceiptSource(documentId, Value("QUELLE"));
    // When the document has vanished, its tasks and unbilled stamps lose their position references
    // in the same transaction as the unlink; billed stamps keep theirs.
    if (!found && m_recordSource < 0) {
        ShowMessage(Severity::Fatal, VanishedText);
        if (!EnterEdit())
            return false;
        // The id is taken before the transaction so the lambda does not depend on the row's state
        // while it is in edit.
        const int projectId = ProjectId();
        SaveInTransaction([this, projectId] {
            auto sql = m_dm.Clients->GetSql();
            sql->exec(QStringLiteral("UPDATE ZEITEN_AUFGABEN SET POS_ID=-1, VORGANG_ID=-1 WHERE ZP_ID=:ID"),
                      {{QStringLiteral("ID"), projectId}});
            sql->exec(QStringLiteral("UPDATE ZEITEN_STEMPEL SET POS_ID=-1 WHERE ABGERECHNET=0 AND ZP_ID=:ID"),
                      {{QStringLiteral("ID"), projectId}});
            AnnounceTodosAndStamps();
            ResetLink(false);
        });
    } else if (!found && m_recordSource > 0) {
        // When the document was closed meanwhile, QUELLE takes the journal's current kind and the
        // link itself stays.
        ShowMessage(Severity::Fatal, ClosedMeanwhileText);
        if (EnterEdit()) {
            m_query.setValue(QStringLiteral("QUELLE"), m_recordSource);
            Save();
        }
    }
    // True only when the journal still holds the linked document with its recorded kind.
    return found;
}

// ---- billing ----------------------------------------------------------------------------------------

bool TJEXProjectErpLink::Finish()
{
    // The order matters: rights, the change check, the document check and the open-times check
    // each stop billing before runBilling is reached.
    if (!CanEdit() || Changed())
        return false;
    if (!CheckReceipt())
        return false;
    if (!m_times.checkOpenTimes())
        return false;
    const int projectId = ProjectId();
    // Billing announces the stamps and tasks it wrote; the list shows them.
    const bool billedAll = m_dialogs->runBilling(projectId);
    // Billing may have moved the list; if the project is no longer listed, nothing more is done.
    if (!m_list.Locate(projectId))
        return false;
    // Open times are every unbilled stamp, running ones of any user included.
    if (m_dm.IsOpenTime(projectId)) {
        bool reactivated = false;
        // The question comes before EnterEdit, so no lock is taken when the user declines; true is
        // returned only for a saved reactivation.
        if (Asked(OpenTimesText) && EnterEdit()) {
            m_query.setValue(QStringLiteral("STATUS"), ProjectActive);
            reactivated = Save();
        }
        return reactivated;
    }
    // If billing reported everything billed, the project closes without asking; the list page is
    // requested either way and the result is false.
    if (billedAll || Asked(NoOpenTimesText))
        CloseProject();
    emit listPageRequested();
    return false;
}

void TJEXProjectErpLink::CloseProject()
{
    // CloseProject is reached only after the times check, so the lock is taken just before
    // writing.
    if (!EnterEdit())
        return;
    const int projectId = ProjectId();
    SaveInTransaction(
        [this] {
            // Set in the before step so the row's save writes them; FinishProjectTodos then runs
            // in the same transaction after that save.
            m_query.setValue(QStringLiteral("STATUS"), ProjectClosed);
            m_query.setValue(QStringLiteral("FORTSCHRITT"), 100);
            m_query.setValue(QStringLiteral("IST_ENDE"), TJEXClock::now());
        },
        [this, projectId] { m_record.FinishProjectTodos(projectId); });
}

// ---- customer -----------------------------------------------------------------------------------------

bool TJEXProjectErpLink::AssignCustomer(int addressId)
{
    // NoReference asks the user to pick an address; a pick of 0 or below (none chosen) returns
    // false before anything is written.
    if (addressId == NoReference)
        addressId = m_dialogs->pickAddress();
    if (addressId <= 0)
        return false;
    m_typedCustomerRow = -1;  // the chosen address replaces what was typed
    auto query = m_dm.GetQuery();
    query->setSql(QStringLiteral("SELECT * FROM ADRESSEN WHERE REC_ID = :REC_ID"));
    query->bind(QStringLiteral("REC_ID"), addressId);
    query->open();
    // An address that is not found as exactly one row, or a refused lock, returns false with
    // nothing written.
    if (query->rowCount() != 1 || !EnterEdit())
        return false;
    const TJEXTableInfo& target = TJEXTableInfo::of(m_query.connection(), ProjectTable);
    m_query.setValue(QStringLiteral("ADDR_ID"), addressId);
    for (const auto& [source, column] : CustomerColumns) {
        const QVariant value = query->value(QString::fromLatin1(source));
        const TJEXTableInfo::Column* info = target.column(QString::fromLatin1(column));
        // An unknown column gives -1 and the value is copied whole; a 35-character name for a
        // 30-character column keeps its first 30 characters.
        const int length = info ? info->characterLength() : -1;
        // Strict mode refuses a value longer than the column: the copy keeps
        // what fits, counted in characters as the column counts them.
        if (length >= 0 && !value.isNull() && TextCharacters::count(value.toString()) > length)
            m_query.setValue(QString::fromLatin1(column), TextCharacters::left(value.toString(), length));
        else
            m_query.setValue(QString::fromLatin1(column), value);
    }
    // The shown name KUN_NAME is computed by the project query: the row read again after the save shows it.
    const bool newRow = m_query.state() == TJEXDataSetState::Insert;
    // The creator and creation time are set for a new row, or for an existing one that lacks
    // either value.
    if (newRow || m_query.value(QStringLiteral("ERSTELLT_VON")).toString().isEmpty()
        || m_query.value(QStringLiteral("ERSTELLT")).isNull()) {
        m_query.setValue(QStringLiteral("ERSTELLT_VON"), m_dm.Clients->Settings.ActiveUserName);
        m_query.setValue(QStringLiteral("ERSTELLT"), TJEXClock::now());
    }
    // This lets CustomerNumberEntered skip a number equal to the one just assigned.
    m_record.LastCustomerNo = query->value(QStringLiteral("KUNNUM1")).toString();
    return true;
}

void TJEXProjectErpLink::CustomerNumberEntered(const QString& number)
{
    // Focus moves raised by the picker must not run this again.
    if (m_inCustomerExit)
        return;
    // The scope guard clears the flag on every exit, including the early returns.
    m_inCustomerExit = true;
    const auto done = qScopeGuard([this] { m_inCustomerExit = false; });
    // A number typed in another row never reaches this one.
    const bool typedElsewhere = m_typedCustomerRow >= 0 && !KeepsTypedCustomer();
    // The typed-row mark is used up on each entry, whatever follows.
    m_typedCustomerRow = -1;
    // An empty number, or the number already assigned, starts no lookup.
    if (typedElsewhere || number.isEmpty() || number == m_record.LastCustomerNo)
        return;
    auto query = m_dm.GetQuery();
    query->setSql(QStringLiteral("SELECT REC_ID, KUNNUM1 FROM ADRESSEN WHERE KUNNUM1= :KNDNR"));
    query->bind(QStringLiteral("KNDNR"), number);
    query->open();
    // Exactly one address with this number is assigned directly; none or several raise
    // customerNumberUnknown and then open the picker.
    if (query->rowCount() == 1) {
        AssignCustomer(query->value(QStringLiteral("REC_ID")).toInt());
        return;
    }
    emit customerNumberUnknown();
    AssignCustomer(NoReference);
}

void TJEXProjectErpLink::CustomerTyped()
{
    // Records the project row the number was typed in, or -1 when the list is closed.
    m_typedCustomerRow = m_query.isOpen() ? ProjectId() : -1;
}

bool TJEXProjectErpLink::KeepsTypedCustomer()
{
    // True only while the current row is still that project; any other row clears the mark.
    if (m_typedCustomerRow >= 0 && m_query.isOpen() && m_typedCustomerRow == ProjectId())
        return true;
    m_typedCustomerRow = -1;
    return false;
}

void TJEXProjectErpLink::RemoveCustomer()
{
    if (!CanEdit())
        return;
    // An address is kept while a document is linked.
    if (Value("VORGANG_ID") > 0) {
        ShowMessage(Severity::Fatal, AddressLinkedText);
        return;
    }
    if (!Asked(RemoveAddressText) || !EnterEdit())
        return;
    m_typedCustomerRow = -1;
    m_query.setValue(QStringLiteral("ADDR_ID"), NoReference);
    // All customer copy columns become null along with the NoReference address id.
    for (const auto& pair : CustomerColumns)
        m_query.setValue(QString::fromLatin1(pair.second), QVariant());
    m_record.LastCustomerNo.clear();
    // Leaving an inserted row unsaved avoids storing a new project just to remove its address.
    if (m_query.state() == TJEXDataSetState::Insert)
        return;  // a new project keeps it until it is saved
    Save();
}
