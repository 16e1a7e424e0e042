/*
 * Keeps the billing dialog's logic apart from its widgets: a read-only dataset of a project's
 * undeleted, unbilled stamps with computed minutes and type text, the tick writes, select all or
 * none, and the billing run. Ticks are never edited in the dataset; they are written straight to
 * ZEITEN_STEMPEL under TickableCondition, which skips rows billed, deleted or unfinished in the
 * meantime, and the list is then refreshed. Expected order: SetProjectId, FormShow, FormActivate
 * (opens the list), clicks, FormClose (closes it). m_selectTag drives the select caption, and
 * m_allesBerechnet tells the dialog whether an all-billing run may close it.
 */
#include "billing/TfrmFinishController.h"

#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXUiContext.h"

#include <QDateTime>
#include <QStringList>

namespace {

// The tick column, checked by the edit guard and written by both tick updates.
const QString kAbrechnen = QStringLiteral("ABRECHNEN");

// A stamp is tickable while it is finished and not yet billed.
const QString TickableCondition = QStringLiteral("ABGERECHNET=0 AND DEL_FLAG=0 AND BEGINN IS NOT NULL AND ENDE IS NOT NULL");

QString abrechnungTypText(const QVariant& value)
{
    // ABRECHNUNG_TYP 0..4 maps to these texts in order; 3 gives "Originalposition".
    static const QStringList texts{QStringLiteral("Nicht abrechnen"), QStringLiteral("Neuer Artikel"),
                                   QStringLiteral("Freier Artikel"), QStringLiteral("Originalposition"),
                                   QStringLiteral("Manuel abgerechnet")};
    // NULL becomes -1, so NULL and any value outside 0..4 show an empty text.
    const int index = value.isNull() ? -1 : value.toInt();
    return index >= 0 && index < texts.size() ? texts[index] : QString();
}

}  // namespace

// Shown in the type column of a stamp that has a start but no end.
const char* const TfrmFinishController::RunningText = "Läuft noch";

// Shown when a billing click finds no ticked stamp of the project in the database.
const char* const TfrmFinishController::NothingTickedText =
    "Es ist kein Zeitstempel zum Abrechnen markiert.\nMarkieren Sie die Zeitstempel in der Spalte \"A\".";

TfrmFinishController::TfrmFinishController(TDM1& dm, TJEXUiContext& ui)
    : m_dm(dm), m_ui(ui), m_qryTime(std::make_unique<TJEXDataSet>(dm.Connection()))
{
    TJEXDataSet& q = *m_qryTime;
    // Deleted and billed stamps are left out, but running ones (ENDE NULL) stay and are shown
    // untickable; :ID is bound in FormActivate.
    q.setSql(QStringLiteral("SELECT S.*, JP.VRENUM, JP.POSITION, JP.BEZEICHNUNG, A.BETREFF\n"
                            "FROM ZEITEN_STEMPEL S \n"
                            "LEFT JOIN JOURNALPOS JP ON JP.REC_ID = S.POS_ID\n"
                            "LEFT JOIN ZEITEN_AUFGABEN A ON S.ZA_ID = A.ZA_ID\n"
                            "WHERE S.ZP_ID = :ID AND S.ABGERECHNET=0 AND S.DEL_FLAG=0\n"
                            "ORDER BY S.POS_ID ASC"));
    q.setUpdatingTable(QStringLiteral("ZEITEN_STEMPEL"));
    q.setKeyFields({QStringLiteral("ZS_ID")});
    q.setReadOnly(true);  // ticks are written by ToggleTick, guarded against stale rows
    const std::pair<const char*, const char*> labels[] = {
        {"ZS_ID", "Stempel ID"},    {"ZP_ID", "Projekt ID"},         {"ZA_ID", "Aufgaben ID"},
        {"MA_ID", "Mitarbeiter ID"}, {"POS_ID", "JournalPOS ID"},     {"TYP", "Typ"},
        {"BEGINN", "Startzeit"},     {"ENDE", "Endzeit"},             {"KOMMENTAR", "Kommentar"},
        {"ABGERECHNET_AM", "Abgerechnet am"}, {"ERSTELLT", "Erstellt"}, {"ERSTELLT_VON", "Erstellt von"},
        {"VRENUM", "Belegnummer"},  {"POSITION", "Beleg Pos."},      {"BEZEICHNUNG", "Bezeichnung"},
        {"ABRECHNUNG_TYP", "Abrechnung Typ"}, {"BETREFF", "Aufgabe"}, {"ABGERECHNET", "Abgerechnet"},
        {"ABRECHNEN", "A"}};
    for (const auto& [name, label] : labels)
        q.fieldDef(QLatin1String(name)).displayLabel = QString::fromUtf8(label);
    q.fieldDef(QStringLiteral("BEGINN")).displayFormat = QStringLiteral("dd.MM.yyyy hh:mm");
    q.fieldDef(QStringLiteral("ENDE")).displayFormat = QStringLiteral("dd.MM.yyyy hh:mm");
    q.fieldDef(QStringLiteral("ERSTELLT")).displayFormat = QStringLiteral("dd.MM.yyyy hh:mm");
    // ABRECHNEN is typed Boolean, and the grid's tick field is this column.
    q.fieldDef(kAbrechnen).kind = TJEXFieldKind::Boolean;
    q.fieldDef(kAbrechnen).kindFixed = true;
    q.addCalculatedField(QStringLiteral("SUMME"), TJEXFieldKind::Integer, QStringLiteral("Summe (min)"));
    q.addCalculatedField(QStringLiteral("CALC_ABRECHNUNG_TYP"), TJEXFieldKind::String, QStringLiteral("Abrechnung Typ"));
    // Runs per row and fills the two calculated fields, which exist only in the dataset.
    q.onCalcFields = [](TJEXDataSet& d) {
        const QVariant begin = d.field(QStringLiteral("BEGINN")).value();
        const QVariant end = d.field(QStringLiteral("ENDE")).value();
        // A running stamp has no span yet: no minutes, and the type column says why it cannot be ticked.
        if (!begin.isNull() && end.isNull()) {
            d.setValue(QStringLiteral("SUMME"), QVariant());
            d.setValue(QStringLiteral("CALC_ABRECHNUNG_TYP"), QString::fromUtf8(RunningText));
            return;
        }
        // Without a start, SUMME is still set, to 0 rather than NULL, and so is the type text.
        qint64 minutes = 0;
        if (!begin.isNull() && !end.isNull()) {
            // Wall-clock minutes as stored, untouched by daylight-saving changes.
            const QDateTime b = begin.toDateTime(), e = end.toDateTime();
            // E.g. 08:15 to 09:45 is 5400 seconds, 90 minutes; the division truncates, so 59
            // seconds give 0, and an end before the start gives negative minutes.
            minutes = QDateTime(b.date(), b.time(), Qt::UTC).secsTo(QDateTime(e.date(), e.time(), Qt::UTC)) / 60;
        }
        d.setValue(QStringLiteral("SUMME"), minutes);
        d.setValue(QStringLiteral("CALC_ABRECHNUNG_TYP"), abrechnungTypText(d.field(QStringLiteral("ABRECHNUNG_TYP")).value()));
    };
}

TfrmFinishController::~TfrmFinishController() = default;

void TfrmFinishController::FormShow()
{
    // Each showing starts with "Alle markieren", whatever the last one left.
    m_selectTag = 0;
}

bool TfrmFinishController::FormActivate()
{
    // Cleared so a true from an earlier showing cannot close this one; btnAllesBerechnenClick sets
    // it again.
    m_allesBerechnet = false;
    return m_ui.RunReported([this] {
        // The result is RunReported's, false when opening failed.
        m_qryTime->setParam(QStringLiteral("ID"), m_projectId);
        m_qryTime->open();
    });
}

void TfrmFinishController::FormClose()
{
    // Closing after each showing lets the next FormActivate open the list with the ProjectId
    // current at that time.
    m_qryTime->close();
}

FinishProjectHeader TfrmFinishController::ReadProjectHeader()
{
    FinishProjectHeader header;
    SqlQuery q(m_dm.Connection());
    // The customer's whole name, as the project page and list show it.
    q.setSql(QStringLiteral("SELECT P.KUN_NUM, TRIM(CONCAT_WS(' ', P.KUN_NAME1, P.KUN_NAME2, P.KUN_NAME3)) AS KUN_NAME, "
                            "P.PROJEKTNUMMER, P.KUN_STRASSE, P.KUN_LAND, P.KUN_PLZ, "
                            "P.KUN_ORT, J.VRENUM FROM ZEITEN_PROJEKT P LEFT JOIN JOURNAL J ON J.REC_ID = P.VORGANG_ID "
                            "WHERE P.ZP_ID = :ID"));
    q.bind(QStringLiteral("ID"), m_projectId);
    q.open();
    // An unknown project gives an empty header, which clears all five fields.
    if (q.eof())
        return header;
    header.customerNumber = q.asString(QStringLiteral("KUN_NUM"));
    header.customerName = q.asString(QStringLiteral("KUN_NAME"));
    header.projectNumber = q.asString(QStringLiteral("PROJEKTNUMMER"));
    QStringList place{q.asString(QStringLiteral("KUN_LAND")), q.asString(QStringLiteral("KUN_PLZ")),
                      q.asString(QStringLiteral("KUN_ORT"))};
    // Empty parts drop out at both levels: street S, country C, empty postcode and town T give "S,
    // C T", and an empty street gives just "C T".
    place.removeAll(QString());
    QStringList parts{q.asString(QStringLiteral("KUN_STRASSE")), place.join(u' ')};
    parts.removeAll(QString());
    header.address = parts.join(QStringLiteral(", "));
    header.documentNumber = q.asString(QStringLiteral("VRENUM"));
    return header;
}

bool TfrmFinishController::CanBill() const
{
    // This right gates the tick guard, all three buttons and the nothing-ticked check.
    return m_dm.Clients->CanEdit(BillingEngine::ProjectModule);
}

bool TfrmFinishController::grdTimeCanEditCell(int row, const QString& fieldName) const
{
    if (fieldName != kAbrechnen || !CanBill() || row < 0 || row >= m_qryTime->rowCount())
        return false;
    const int end = m_qryTime->fieldIndex(QStringLiteral("ENDE"));
    // Running stamps (no end) cannot be ticked; billed and deleted ones are not in the list at
    // all.
    return !m_qryTime->value(row, end).isNull();
}

void TfrmFinishController::refreshList()
{
    m_ui.RunReported([this] { m_qryTime->refresh(); });
}

bool TfrmFinishController::ToggleTick(int row)
{
    if (!grdTimeCanEditCell(row, kAbrechnen))
        return false;
    const int idColumn = m_qryTime->fieldIndex(QStringLiteral("ZS_ID"));
    const int tickColumn = m_qryTime->fieldIndex(kAbrechnen);
    // The new value is the opposite of what the list shows, not of what the database holds.
    const bool ticked = !m_qryTime->value(row, tickColumn).toBool();
    m_ui.RunReported([&] {
        // Repeating the tickable condition means a stamp billed, deleted or reopened elsewhere
        // since the list was read is left alone and changed is 0.
        const int changed = SqlQuery::execute(
            m_dm.Connection(),
            QStringLiteral("UPDATE ZEITEN_STEMPEL SET ABRECHNEN = :ABRECHNEN WHERE ZS_ID = :ZS_ID AND ") +
                TickableCondition,
            {{QStringLiteral("ABRECHNEN"), ticked ? 1 : 0}, {QStringLiteral("ZS_ID"), m_qryTime->value(row, idColumn)}});
        // Only a written row is recorded as a change to this project's stamps.
        if (changed == 1)
            m_dm.Changes.stampWritten(m_dm.Connection(), m_qryTime->value(row, idColumn).toInt(), m_projectId);
        else
            m_ui.Dialog().Error(QStringLiteral("Der Zeitstempel wurde inzwischen von einem anderen Benutzer geändert "
                                              "oder abgerechnet. Die Liste wird neu geladen."));
    });
    // The list is refreshed in every case, so it shows the database's state, also after the error.
    refreshList();
    // True means the click was accepted, even when the database refused the row.
    return true;
}

bool TfrmFinishController::setTicks(bool ticked)
{
    QStringList ids;
    const int idColumn = m_qryTime->fieldIndex(QStringLiteral("ZS_ID"));
    // The same guard as a single click, so running stamps never get ids; the ids come from
    // numbers, so the list reads e.g. "IN (7,9)".
    for (int row = 0; row < m_qryTime->rowCount(); ++row)
        if (grdTimeCanEditCell(row, kAbrechnen))
            ids << QString::number(m_qryTime->value(row, idColumn).toLongLong());
    // With nothing tickable, nothing is written or refreshed, and the call counts as a success.
    if (ids.isEmpty())
        return true;
    const bool written = m_ui.RunReported([&] {
        SqlQuery::execute(m_dm.Connection(),
                          QStringLiteral("UPDATE ZEITEN_STEMPEL SET ABRECHNEN = :ABRECHNEN WHERE ZS_ID IN (") +
                              ids.join(u',') + QStringLiteral(") AND ") + TickableCondition,
                          {{QStringLiteral("ABRECHNEN"), ticked ? 1 : 0}});
        // One change entry for the whole batch, even when the condition skipped some rows.
        m_dm.Changes.stampWritten(m_dm.Connection(), TJEXDataChanges::Several, m_projectId);
    });
    refreshList();
    return written;
}

bool TfrmFinishController::btnSelectClick()
{
    // The caption names what the next click does.
    const bool tick = m_selectTag == 0;
    // Tag 0 means this click ticks all; the tag then becomes 1 and the caption reads "Keine
    // markieren".
    m_selectTag = tick ? 1 : 0;
    setTicks(tick);
    return tick;
}

QString TfrmFinishController::SelectCaption() const
{
    return m_selectTag == 0 ? QStringLiteral("Alle markieren") : QStringLiteral("Keine markieren");
}

bool TfrmFinishController::ConfirmBillingArticle()
{
    bool confirmed = false;
    const bool read = m_ui.RunReported([&] {
        const QString warning = BillingEngine::BillingArticleWarning(
            m_dm.Connection(), m_dm.Clients->GlobalSettings().values().defaultInvoiceArticle);
        confirmed = warning.isEmpty() || m_ui.Dialog().Question(warning) == TGUXButtonId::Yes;
    });
    // A failed check counts as not confirmed, so billing does not start.
    return read && confirmed;
}

bool TfrmFinishController::HasTickedStamps()
{
    bool ticked = false;
    m_ui.RunReported([&] {
        // Counted in the database rather than the list, so ticks written since the last refresh
        // also count; a failed count leaves false.
        ticked = SqlQuery::scalar(m_dm.Connection(),
                                  QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID = :ZP_ID AND "
                                                 "ABRECHNEN = 1 AND ") +
                                      TickableCondition,
                                  {{QStringLiteral("ZP_ID"), m_projectId}})
                     .toInt()
                 > 0;
    });
    return ticked;
}

bool TfrmFinishController::btnSaveClick()
{
    // A run without a ticked stamp would write nothing and look like it did
    // (without the right the run itself says why it refuses).
    if (CanBill() && !HasTickedStamps()) {
        // Clearing the flag keeps the dialog open when this came from btnAllesBerechnenClick.
        m_allesBerechnet = false;
        m_ui.Dialog().Info(QString::fromUtf8(NothingTickedText));
        return false;
    }
    if (!ConfirmBillingArticle()) {
        m_allesBerechnet = false;
        return false;
    }
    // A new engine for each run, which gets the controller's hook unchanged.
    BillingEngine engine(m_dm);
    engine.checkpointHook = checkpointHook;
    bool ran = false;
    try {
        const BillingEngine::Outcome outcome = engine.Run(m_projectId);
        switch (outcome) {
        case BillingEngine::Outcome::Billed:
            ran = true;
            // The stamps the run did not bill are shown to the user.
            if (!engine.leftStampsText().isEmpty())
                m_ui.Dialog().Info(engine.leftStampsText());
            break;
        case BillingEngine::Outcome::BilledConnectionLost:
            // Written and committed; only the list cannot be read again.
            m_ui.Dialog().Warning(engine.message());
            // Returns without a refresh, since the connection is gone.
            return true;
        case BillingEngine::Outcome::Refused:
            ran = true;
            m_ui.Dialog().Error(engine.message());
            break;
        // Locked and the three cases below leave the list unrefreshed and clear the all-billing
        // flag.
        case BillingEngine::Outcome::Locked:
            m_allesBerechnet = false;
            m_ui.Dialog().Info(engine.message());
            break;
        case BillingEngine::Outcome::WrongDocument:
        case BillingEngine::Outcome::NoRight:
        case BillingEngine::Outcome::NotTransactional:
            m_allesBerechnet = false;
            m_ui.Dialog().Error(engine.message());
            break;
        }
    } catch (const EDatabaseError& e) {
        // The run failed inside and left nothing; after a lost connection the
        // list cannot be read again either (nothing reconnects).
        ran = true;
        m_ui.ShowDatabaseError(e);
        if (e.isConnectionLost())
            return ran;
    } catch (const EDecimalOverflow&) {
        ran = true;  // rolled back like a database error
        m_ui.Dialog().Error(QStringLiteral("Ein Betrag der Abrechnung liegt außerhalb des Zahlenbereichs.\n"
                                          "Abrechnen nicht möglich!"));
    } catch (const std::exception& e) {
        ran = true;
        m_ui.Dialog().Error(QString::fromStdString(e.what()));
    }
    // ran is set for Billed, Refused and the caught exceptions, so only those refresh the list.
    if (ran)
        refreshList();
    return ran;
}

bool TfrmFinishController::btnAllesBerechnenClick()
{
    // Resetting the tag makes the next btnSelectClick tick, never untick, every tickable stamp.
    m_selectTag = 0;
    btnSelectClick();
    m_allesBerechnet = true;
    // The run clears the flag when nothing is ticked, the article is not confirmed or the outcome
    // is Locked, WrongDocument, NoRight or NotTransactional; what is left tells the dialog whether
    // to close.
    btnSaveClick();
    return m_allesBerechnet;
}
