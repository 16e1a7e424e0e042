#include "workspace/project/core/TJEXProjectController.h"
#include "GUX/TGUXStyle.h"

#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "workspace/TJEXOwnTables.h"
#include "workspace/TJEXTimeCodes.h"

const char* const TJEXProjectController::VanishedText = "Das Project ist nicht mehr verfügbar oder gelöscht!";
const char* const TJEXProjectController::ClosedMeanwhileText = "Das Projekt wurde zwischenzeitlich abgeschlossen!";
const char* const TJEXProjectController::StatusChangedText =
    "Der Status des Projekts wurde zwischenzeitlich geändert!\r\nÖffnen Sie das Projekt erneut.";
const char* const TJEXProjectController::ChangedText =
    "Das Projekt wurde zwischenzeitlich geändert!\r\nProjekt wird neu geladen";

namespace {

const QString KeyField = QStringLiteral("ZP_ID");

// Columns that come from the join or the server's computation, never written.
const QStringList& readOnlyColumns()
{
    static const QStringList columns{"VRENUM", "PROJEKT", "GEAEND", "GEAEND_NAME", "KUN_NAME", "BELEGART", "STEMPEL",
                                     "Z_ID",   "BEREINIGT", "ZAEHLER"};
    return columns;
}

}  // namespace

TJEXProjectController::TJEXProjectController(TDM1& dm, QObject* parent) : QObject(parent), DM(dm)
{
    SearchTimer.setInterval(SearchInterval);
    SearchTimer.setSingleShot(false);
    connect(&SearchTimer, &QTimer::timeout, this, [this] { SearchTimerTimer(); });
    SetUpQuery();
}

void TJEXProjectController::SetUpQuery()
{
    qryProjects.setObjectName(QStringLiteral("qryProjects"));
    qryProjects.setSql(TJEXProjectQuery::SelectSql());
    qryProjects.setUpdatingTable(TJEXOwnTables::TableName(TJEXOwnTables::Table::Projects));
    qryProjects.setKeyFields({KeyField});
    qryProjects.setSqlInsert(TJEXOwnTables::ProjectInsertSql());
    // No own full-row UPDATE: a save writes only the columns it changed (and
    // finds them as it read them), so columns the change check does not hash
    // (INFO_1, INFO_2) that another session saved meanwhile are never reverted.
    qryProjects.setSqlDelete(TJEXOwnTables::ProjectDeleteSql());
    qryProjects.setSqlRefresh(TJEXProjectQuery::RefreshSql());
    qryProjects.setDefaultValues(true);
    for (const QString& column : readOnlyColumns())
        qryProjects.fieldDef(column).readOnly = true;
    for (const char* date : {"ERSTELLT", "GEAENDERT", "PLAN_START", "PLAN_ENDE", "IST_START", "IST_ENDE"})
        qryProjects.fieldDef(QString::fromLatin1(date)).displayFormat = QStringLiteral("dd.MM.yyyy");
    qryProjects.fieldDef(QStringLiteral("FORTSCHRITT")).displayFormat = QStringLiteral("0 %");
    qryProjects.fieldDef(QStringLiteral("NAME")).displayLabel = QStringLiteral("Projektname");
    qryProjects.addCalculatedField(QStringLiteral("CALC_PROCESS"), TJEXFieldKind::Integer, QStringLiteral("V"));
    qryProjects.onCalcFields = [](TJEXDataSet& ds) {
        ds.setValue(QStringLiteral("CALC_PROCESS"), ds.field(QStringLiteral("VORGANG_ID")).asInteger() <= 0 ? 1 : 0);
    };
    qryProjects.afterScroll = [this](TJEXDataSet&) { AfterScroll(); };
}

// ---- list ----------------------------------------------------------------------------------------

void TJEXProjectController::UpdateProjectQuery()
{
    qryProjects.close();
    qryProjects.setConnection(DM.Connection());
    qryProjects.setOrderBy(QString());
    qryProjects.deleteWhere();
    m_options.userId = DM.Clients->Settings.ActiveUserId;
    const TJEXProjectListConditions built = TJEXProjectQuery::Conditions(m_options);
    for (const QString& condition : built.conditions)
        qryProjects.addWhere(condition);
    for (auto it = built.params.cbegin(); it != built.params.cend(); ++it)
        qryProjects.setParam(it.key(), it.value());
    const QString order = SortText ? SortText() : QString();
    qryProjects.setOrderBy(order);
    qryProjects.open();
}

void TJEXProjectController::ReloadLists()
{
    if (qryProjects.isOpen())
        qryProjects.refresh();
    emit reloadRequested();
}

// ---- search countdown --------------------------------------------------------------------------

void TJEXProjectController::edSucheChange(const QString& text)
{
    m_options.search = text;
    FTimerCount = SearchTicks;
    SearchTimer.start();
}

void TJEXProjectController::SearchTimerTimer()
{
    if (FTimerCount > 0) {
        --FTimerCount;
        return;
    }
    SearchTimer.stop();
    UpdateProjectQuery();
}

// ---- current project ---------------------------------------------------------------------------

int TJEXProjectController::CurrentProjectId() const
{
    if (!qryProjects.isOpen() || qryProjects.isEmpty())
        return 0;
    return qryProjects.value(KeyField).toInt();
}

TJEXProjectRowState TJEXProjectController::CurrentRowState() const
{
    TJEXProjectRowState row;
    row.newRecord = FIsNewRecord;
    if (!qryProjects.isOpen() || qryProjects.isEmpty())
        return row;
    row.hasRows = true;
    row.projectId = qryProjects.value(KeyField).toInt();
    row.status = qryProjects.value(QStringLiteral("STATUS")).toInt();
    row.deleted = qryProjects.value(QStringLiteral("DEL_FLAG")).toBool();
    row.documentId = qryProjects.value(QStringLiteral("VORGANG_ID")).toInt();
    row.addressId = qryProjects.value(QStringLiteral("ADDR_ID")).toInt();
    return row;
}

TJEXProjectRights TJEXProjectController::Rights() const
{
    const TJEXClients& clients = *DM.Clients;
    TJEXProjectRights rights;
    rights.canEdit = clients.CanEdit(TJEXTimeCodes::ModuleProjects);
    rights.canInsert = clients.CanInsert(TJEXTimeCodes::ModuleProjects);
    rights.canDelete = clients.CanDelete(TJEXTimeCodes::ModuleProjects);
    rights.canPrint = clients.CanPrint(TJEXTimeCodes::ModuleProjects);
    return rights;
}

bool TJEXProjectController::Locate(int projectId)
{
    return qryProjects.isOpen() && qryProjects.locate(KeyField, projectId);
}

// Placed by the list's conditions and order without reading the other rows.
// A project the list's search or filter leaves out stays the current row, at
// the end as before: the user is still working on it.
void TJEXProjectController::PlaceNewRow()
{
    const QVariant id = qryProjects.value(KeyField);
    QVariantMap saved;
    for (int i = 0; i < qryProjects.fieldCount(); ++i)
        if (!qryProjects.fieldAt(i).calculated)
            saved.insert(qryProjects.fieldAt(i).name, qryProjects.value(i));
    if (qryProjects.refreshRowByKey(id))
        return;
    qryProjects.refreshRowValues(qryProjects.rowCount(), saved);
    qryProjects.locate(KeyField, id);
}

void TJEXProjectController::AfterScroll()
{
    const int id = CurrentProjectId();
    if (id != m_lastProjectId) {
        m_lastProjectId = id;
        emit currentProjectChanged(id);
    }
    emit currentRowEvaluated();
}

// ---- checks ------------------------------------------------------------------------------------------

bool TJEXProjectController::ProjectChanged(int projectId)
{
    if (FIsNewRecord)
        return false;
    auto query = DM.GetQuery();
    query->setSql(QStringLiteral("SELECT STATUS,DEL_FLAG, ")
                  + TJEXOwnTables::StempelColumn(TJEXOwnTables::Table::Projects, QString())
                  + QStringLiteral(" FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID"));
    query->bind(QStringLiteral("ID"), projectId);
    query->exec();
    if (query->isEmpty() || query->asBool(QStringLiteral("DEL_FLAG"))) {
        if (!FOnDelete)
            DM.Dialog->Error(QString::fromUtf8(VanishedText));
        if (m_options.showDeleted) {
            const int current = CurrentProjectId();
            ReloadLists();
            if (current == CurrentProjectId() && current > 0) {
                if (ShowArchivePage)
                    ShowArchivePage();
                return false;
            }
        }
        FOnDelete = false;
        if (ShowListPage)
            ShowListPage();
        return true;
    }
    const int status = query->asInt(QStringLiteral("STATUS"));
    if (status != qryProjects.value(QStringLiteral("STATUS")).toInt()) {
        DM.Dialog->Error(QString::fromUtf8(status == TJEXTimeCodes::ProjectClosed ? ClosedMeanwhileText : StatusChangedText));
        ReloadLists();
        if (ShowListPage)
            ShowListPage();
        return true;
    }
    if (query->asString(QStringLiteral("STEMPEL")) != qryProjects.value(QStringLiteral("STEMPEL")).toString()) {
        DM.Dialog->Warning(QString::fromUtf8(ChangedText));
        return true;
    }
    return false;
}

bool TJEXProjectController::HasRunningTime(int projectId)
{
    auto query = DM.GetQuery();
    query->setSql(QStringLiteral("SELECT S.ZS_ID FROM ZEITEN_STEMPEL S LEFT OUTER JOIN ZEITEN_PROJEKT P ON "
                                 "P.ZP_ID = S.ZP_ID WHERE S.ENDE IS NULL AND S.DEL_FLAG=0 AND P.ZP_ID=:ZP_ID"));
    query->bind(QStringLiteral("ZP_ID"), projectId);
    query->exec();
    return !query->isEmpty();
}

// ---- look of the list ------------------------------------------------------------------------------

TJEXProjectController::RowLook TJEXProjectController::ProjectRowLook(bool deleted, int status, int filter)
{
    RowLook look;
    if (deleted) {
        look.text = TGUXStyle::alertTextColor();
        look.strikeOut = true;
    } else if (status == TJEXTimeCodes::ProjectClosed && filter != TJEXTimeCodes::ProjectClosed) {
        look.text = TGUXStyle::dimmedTextColor();
    }
    return look;
}

QString TJEXProjectController::ProjectCellHint(const QString& fieldName, int value)
{
    if (fieldName == QLatin1String("PRIORITAET"))
        return (value >= 0 && value <= 2) ? TJEXTimeCodes::PriorityHint(value) : QString();
    if (fieldName == QLatin1String("CALC_PROCESS")) {
        if (value == 0)
            return QStringLiteral("Vorgang zum Projekt vorhanden");
        if (value == 1)
            return QStringLiteral("KEIN Vorgang zum Projekt vorhanden");
        return {};
    }
    if (fieldName == QLatin1String("STATUS"))
        return (value >= 0 && value <= 3) ? TJEXTimeCodes::ProjectStatusHint(value) : QString();
    return {};
}
