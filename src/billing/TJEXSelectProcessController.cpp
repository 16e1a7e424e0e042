/*
 * Drives the selection of an ERP document and the import of its ticked positions as project tasks.
 * qryOrder lists the documents, filtered by kind, customer and document id. qryOrderPos follows
 * the current document as a detail list, and each move in qryOrder refreshes the output fields. A
 * tick is stored straight into JOURNALPOS after the stamp check in beforePost. TakeOver then runs
 * ImportMarked as a reported action, which locks the document's positions and inserts a
 * ZEITEN_AUFGABEN row for each ticked position that has no task yet. The inputs must be set before
 * Activate or SetKind, because ApplyConditions reads them when the lists reopen.
 */
#include "billing/TJEXSelectProcessController.h"

#include "data/TDM1.h"
#include "platform/EAbort.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXTableInfo.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXUiContext.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

const QString TJEXSelectProcessController::OrderSql =
    QStringLiteral("SELECT *,CONCAT_WS(' ',KUN_NAME1,KUN_NAME2,KUN_NAME3) AS KUN_NAME FROM JOURNAL");
// Each position once: the task that refers to it is looked up, not joined
// (a join would repeat a position for every task).
const QString TJEXSelectProcessController::PositionSql = QStringLiteral(
    "SELECT JP.*, (SELECT MIN(AG.POS_ID) FROM ZEITEN_AUFGABEN AG WHERE AG.POS_ID = JP.REC_ID) AS POS_ID, A.KURZNAME "
    "FROM JOURNALPOS JP\n"
    "LEFT JOIN ARTIKEL A ON JP.ARTIKEL_ID = A.REC_ID\n"
    "WHERE JP.ARTIKELTYP IN('L','F')\n"
    "ORDER BY POSITION ASC");
const QString TJEXSelectProcessController::InsertTaskSql = QStringLiteral(
    "INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, POS_ID, VORGANG_ID, GESCHAETZT_ZEIT,BETREFF, BESCHREIBUNG, ERSTELLT, "
    "ERSTELLT_VON, FAELLIG) VALUES (:ZP_ID, :MA_ID, :POS_ID, :VORGANG_ID, :GESCHAETZT_ZEIT, :BETREFF, :BESCHREIBUNG, "
    ":ERSTELLT, :ERSTELLT_VON, :FAELLIG)");
const QString TJEXSelectProcessController::ImportedHint = QStringLiteral("Dieser Artikel wurde bereits übernommen");

namespace {
const QString kMarked = QStringLiteral("PROJEKT_ARTIKEL");
const QString kTaskTable = QStringLiteral("ZEITEN_AUFGABEN");
}  // namespace

// ---- pure helpers -----------------------------------------------------------------------

int TJEXSelectProcessController::EstimatedMinutes(double hours, qint64 minimum, qint64 maximum)
{
    const double minutes = std::nearbyint(hours * 60.0);  // the default rounding: a half to the even number
    // A NaN or infinite quantity gives 0 moved into the range: with the short default range that
    // is 0, and with a minimum of 5 it is 5.
    if (!std::isfinite(minutes))
        return int(std::clamp<qint64>(0, minimum, maximum));
    // Example: 1.5 hours is 90 minutes; 1000 hours is 60000 minutes, which the short default range
    // limits to 32767.
    const double limited = std::clamp(minutes, double(minimum), double(maximum));
    return int(qint64(limited));
}

QString TJEXSelectProcessController::TaskSubject(bool fromArticle, const QString& shortName,
                                                 const QString& description, int maxLength)
{
    // Only the text before the first CR or LF counts, so "Setup\r\nDetails" gives "Setup"; a
    // description without a line break is taken whole, and an empty one gives an empty subject.
    QString subject = fromArticle ? shortName : description.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    // A negative maxLength leaves the subject uncut.
    if (maxLength >= 0 && subject.size() > maxLength)
        subject.truncate(maxLength);
    return subject;
}

QDate TJEXSelectProcessController::TaskDueDate(const QDate& today, int days)
{
    return today.addDays(days);
}

// ---- set-up ------------------------------------------------------------------------------------

TJEXSelectProcessController::TJEXSelectProcessController(TDM1& dm, TJEXUiContext& ui)
    : qryOrder(dm.Connection()), qryOrderPos(dm.Connection()), m_dm(dm), m_ui(ui)
{
    // A first statement so the list can open before ApplyConditions runs; ApplyConditions later
    // replaces the whole statement.
    qryOrder.setSql(OrderSql + QStringLiteral(" WHERE QUELLE = 18"));
    // Both hooks keep SourceId, ForeignKey and DueDate on the current document, after each move
    // and after every reopen.
    qryOrder.afterScroll = [this](TJEXDataSet&) { CurrentDocumentChanged(); };
    qryOrder.afterOpen = [this](TJEXDataSet&) { CurrentDocumentChanged(); };

    qryOrderPos.setSql(PositionSql);
    // The :REC_ID parameter is filled from qryOrder's REC_ID, so the list holds only the current
    // document's positions.
    qryOrderPos.addWhere(QStringLiteral("JP.JOURNAL_ID = :REC_ID"));
    qryOrderPos.setMasterSource(&qryOrder, QStringLiteral("REC_ID"), QStringLiteral("REC_ID"));
    qryOrderPos.setUpdatingTable(QStringLiteral("JOURNALPOS"));
    qryOrderPos.setKeyFields({QStringLiteral("REC_ID")});
    // The flag is the only thing this dialog writes to the ERP's positions.
    qryOrderPos.setSqlUpdate(
        QStringLiteral("UPDATE JOURNALPOS SET PROJEKT_ARTIKEL = :PROJEKT_ARTIKEL WHERE REC_ID = :Old_REC_ID"));
    qryOrderPos.setRefreshAfterPost(false);
    // Both columns come from the subquery and the join, not from JOURNALPOS, so they are kept out
    // of editing.
    qryOrderPos.fieldDef(QStringLiteral("POS_ID")).readOnly = true;
    qryOrderPos.fieldDef(QStringLiteral("KURZNAME")).readOnly = true;
    for (const char* number : {"MENGE", "EPREIS", "RABATT", "GPREIS"})
        qryOrderPos.fieldDef(QString::fromLatin1(number)).displayFormat = QStringLiteral("0.00");
    // Runs before every post of a position, so no tick is stored without the stamp check.
    qryOrderPos.beforePost = [this](TJEXDataSet& ds) { CheckStamps(ds); };
}

TJEXClients& TJEXSelectProcessController::clients() const
{
    return *m_dm.Clients;
}

void TJEXSelectProcessController::SetSource(int source)
{
    // Any source other than InvoiceSource selects orders; the flag stays set until ReleaseKind.
    m_kindFixed = true;
    SetKind(source == InvoiceSource ? Kind::Invoice : Kind::Order);
}

QString TJEXSelectProcessController::KindLabel() const
{
    return m_kind == Kind::Invoice ? QStringLiteral(" - Rechnung -") : QStringLiteral(" - Auftrag -");
}

// ---- lists -----------------------------------------------------------------------------------------

void TJEXSelectProcessController::ApplyConditions()
{
    // Starting from the bare statement each time keeps conditions from an earlier call from piling
    // up.
    qryOrder.setSql(OrderSql);
    qryOrder.addWhere(m_kind == Kind::Invoice ? QStringLiteral("QUELLE = 13 AND QUELLE_SUB <> 2")
                                              : QStringLiteral("QUELLE = 18"));
    // Each filter applies for any value from 0 up and is left out only for a negative value; both
    // filters can apply together.
    if (AddrId >= 0) {
        qryOrder.addWhere(QStringLiteral("ADDR_ID = :ADDR_ID"));
        qryOrder.setParam(QStringLiteral("ADDR_ID"), AddrId);
    }
    if (JournalId >= 0) {
        qryOrder.addWhere(QStringLiteral("REC_ID = :REC_ID"));
        qryOrder.setParam(QStringLiteral("REC_ID"), JournalId);
    }
}

void TJEXSelectProcessController::OpenLists()
{
    qryOrder.open();
    if (!qryOrderPos.isOpen())
        qryOrderPos.open();
}

void TJEXSelectProcessController::CloseLists()
{
    qryOrderPos.close();
    qryOrder.close();
}

void TJEXSelectProcessController::SetKind(Kind kind)
{
    m_kind = kind;
    // The lists are closed before the statement changes and opened after it, so the positions are
    // read for the new document list.
    CloseLists();
    ApplyConditions();
    OpenLists();
}

void TJEXSelectProcessController::Activate()
{
    CloseLists();
    // The import outputs return to their start values, so results of an earlier TakeOver are not
    // read as this one's.
    ProjectOnly = false;
    ArticleAdded = 0;
    ApplyConditions();
    OpenLists();
}

void TJEXSelectProcessController::CurrentDocumentChanged()
{
    if (qryOrder.isEmpty())
        return;  // the outputs keep their values
    SourceId = qryOrder.field(QStringLiteral("QUELLE")).asInteger();
    ForeignKey = qryOrder.field(QStringLiteral("REC_ID")).asInteger();
    // A missing TERMIN gives an invalid date.
    DueDate = qryOrder.value(QStringLiteral("TERMIN")).toDate();
}

// ---- positions ---------------------------------------------------------------------------------------

bool TJEXSelectProcessController::IsImported(int row) const
{
    // A row outside the list or a missing POS_ID column counts as not imported.
    const int column = qryOrderPos.fieldIndex(QStringLiteral("POS_ID"));
    if (column < 0 || row < 0 || row >= qryOrderPos.rowCount())
        return false;
    return !qryOrderPos.value(row, column).isNull();
}

bool TJEXSelectProcessController::CanEditCell(int row, const QString& field) const
{
    // Only the tick column of a position without a task can be edited, and only while the list
    // holds rows.
    return qryOrderPos.isOpen() && !qryOrderPos.isEmpty() && field == kMarked && !IsImported(row);
}

QString TJEXSelectProcessController::Hint(int row) const
{
    return IsImported(row) ? ImportedHint : QString();
}

bool TJEXSelectProcessController::SetMarked(int row, bool marked)
{
    if (!CanEditCell(row, kMarked))
        return false;
    // The data set edits its current row, so it moves to the row first.
    qryOrderPos.moveTo(row);
    if (!qryOrderPos.edit())
        return false;
    qryOrderPos.setValue(kMarked, marked ? 1 : 0);
    // A throw from post, such as the EAbort from CheckStamps, takes back the edit and travels on
    // to the caller.
    try {
        if (qryOrderPos.post())
            return true;
    } catch (...) {
        qryOrderPos.cancel();
        throw;
    }
    qryOrderPos.cancel();  // refused: the tick goes back
    return false;
}

// A position that billing made from this project's stamps is not a task to import.
void TJEXSelectProcessController::CheckStamps(TJEXDataSet& ds)
{
    // Only setting the tick is checked; unticking always passes.
    if (ds.value(kMarked).toInt() == 0)
        return;
    // Any row in ZEITEN_STEMPEL for this project and position counts as billed by stamps.
    const bool billed = SqlQuery::scalar(m_dm.Connection(),
                                         QStringLiteral("SELECT ZS_ID FROM ZEITEN_STEMPEL WHERE ZP_ID=:ID AND POS_ID=:PID"),
                                         {{QStringLiteral("ID"), ProjectId}, {QStringLiteral("PID"), ds.value(QStringLiteral("REC_ID"))}})
                            .isValid();
    if (billed) {
        m_ui.Dialog().Error(QStringLiteral(
            "Die Position kann nicht übernommen werden, da diese über eine Zeitstempelung berechnet wurde!"));
        // EAbort stops the post; SetMarked catches it, cancels the edit and rethrows.
        throw EAbort();
    }
}

// ---- "Übernehmen" -----------------------------------------------------------------------------------

TJEXSelectProcessController::TaskSettings TJEXSelectProcessController::ReadTaskSettings()
{
    const TJEXGlobalValues& global = clients().GlobalSettings().values();
    return {global.subjectFromShortText, global.todoDueDays};
}

bool TJEXSelectProcessController::FindImportable() const
{
    const int marked = qryOrderPos.fieldIndex(kMarked);
    const int task = qryOrderPos.fieldIndex(QStringLiteral("POS_ID"));
    if (!qryOrderPos.isOpen() || marked < 0 || task < 0)
        return false;
    // Looks for a ticked row whose POS_ID is empty or not positive; a NULL POS_ID reads as 0.
    for (int row = 0; row < qryOrderPos.rowCount(); ++row)
        if (qryOrderPos.value(row, marked).toInt() != 0 && qryOrderPos.value(row, task).toInt() <= 0)
            return true;
    return false;
}

bool TJEXSelectProcessController::TaskExistsLocked(int positionId)
{
    // A locking read sees what other sessions committed, whatever this
    // transaction read before.
    return SqlQuery::scalar(m_dm.Connection(),
                            QStringLiteral("SELECT ZA_ID FROM ZEITEN_AUFGABEN WHERE POS_ID = :ID LIMIT 1 LOCK IN SHARE MODE"),
                            {{QStringLiteral("ID"), positionId}})
        .isValid();
}

// Inserts a task for every marked position without one; returns how many.
int TJEXSelectProcessController::ImportMarked()
{
    const QSqlDatabase db = m_dm.Connection();
    const TaskSettings settings = ReadTaskSettings();
    const TJEXTableInfo& tasks = TJEXTableInfo::of(db, kTaskTable);
    // Without column information the estimate is kept within the range of a short, -32768 to
    // 32767.
    qint64 minMinutes = std::numeric_limits<short>::min();
    qint64 maxMinutes = std::numeric_limits<short>::max();
    if (const auto* c = tasks.column(QStringLiteral("GESCHAETZT_ZEIT")))
        c->integerRange(minMinutes, maxMinutes);
    const auto* subjectColumn = tasks.column(QStringLiteral("BETREFF"));
    // A subject column with no positive length falls back to 150 characters.
    const int subjectLength = subjectColumn && subjectColumn->characterLength() > 0 ? subjectColumn->characterLength() : 150;
    // The document is the current row of qryOrder, the one the position list follows.
    const int documentId = qryOrder.field(QStringLiteral("REC_ID")).asInteger();

    TJEXTransaction tx(db);
    // The document's positions stay ours until the tasks are committed, so a
    // second session imports after us and then finds our tasks.
    SqlQuery lock(db);
    // The rows read here are never used; only the row locks matter.
    lock.setSql(QStringLiteral("SELECT REC_ID FROM JOURNALPOS WHERE JOURNAL_ID = :J AND ARTIKELTYP IN('L','F') FOR UPDATE"));
    lock.bind(QStringLiteral("J"), documentId);
    lock.exec();

    SqlQuery insert(db);
    insert.setSql(InsertTaskSql);
    // Project, user and creator are the same for every task, so they are bound once; all the other
    // parameters are bound again for each row.
    insert.bind(QStringLiteral("ZP_ID"), ProjectId);
    insert.bind(QStringLiteral("MA_ID"), clients().Settings.ActiveUserId);
    insert.bind(QStringLiteral("ERSTELLT_VON"), clients().Settings.ActiveUserName);
    int added = 0;
    for (int row = 0; row < qryOrderPos.rowCount(); ++row) {
        auto value = [&](const char* field) {
            return qryOrderPos.value(row, qryOrderPos.fieldIndex(QString::fromLatin1(field)));
        };
        const int positionId = value("REC_ID").toInt();
        // A position that is unticked, or that already has a task, also one committed by another
        // session, is skipped.
        if (value("PROJEKT_ARTIKEL").toInt() == 0 || TaskExistsLocked(positionId))
            continue;
        const QString description = value("BEZEICHNUNG").toString();
        insert.bind(QStringLiteral("POS_ID"), positionId);
        insert.bind(QStringLiteral("VORGANG_ID"), documentId);
        // The quantity is taken as hours: a MENGE of 2.5 gives 150 minutes.
        insert.bind(QStringLiteral("GESCHAETZT_ZEIT"), EstimatedMinutes(value("MENGE").toDouble(), minMinutes, maxMinutes));
        insert.bind(QStringLiteral("BETREFF"), TaskSubject(settings.subjectFromArticle, value("KURZNAME").toString(),
                                                           description, subjectLength));
        insert.bind(QStringLiteral("BESCHREIBUNG"), description);
        insert.bind(QStringLiteral("ERSTELLT"), TJEXClock::now());
        // Due today plus the setting's days; with 0 days the task is due today.
        insert.bind(QStringLiteral("FAELLIG"), TaskDueDate(TJEXClock::today(), settings.dueDays));
        insert.exec();
        ++added;
    }
    // The change is reported only when at least one task was written, and before the commit.
    if (added > 0)
        m_dm.Changes.todoWritten(db, TJEXDataChanges::Several, ProjectId);
    // If any insert throws, the commit is never reached and tx is left uncommitted.
    tx.commit();
    return added;
}

bool TJEXSelectProcessController::TakeOver()
{
    const bool hasDocument = qryOrder.isOpen() && !qryOrder.isEmpty();
    if (hasDocument && FindImportable()) {
        // A false result means the import failed and was reported; the dialog stays open.
        if (!m_ui.RunReported([this] { ArticleAdded = ImportMarked(); })) {
            ArticleAdded = 0;  // the transaction took back every task
            return false;
        }
        ProjectOnly = false;
    } else {
        // With no document, or with nothing left to import, only the project is taken over.
        ProjectOnly = true;
    }
    // Without a document, the customer goes back to 0 and the project text to empty.
    AddrId = hasDocument ? qryOrder.field(QStringLiteral("ADDR_ID")).asInteger() : 0;
    Project = hasDocument ? qryOrder.field(QStringLiteral("PROJEKT")).asString() : QString();
    return true;
}
