#include "workspace/project/core/TJEXProjectController.h"

#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "workspace/TJEXOwnTables.h"
#include "workspace/TJEXTimeCodes.h"

#include <QScopeGuard>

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

TJEXProjectController::TJEXProjectController(TDM1& dm, QObject* parent) : QObject(parent), m_dm(dm)
{
    m_searchTimer.setObjectName(QStringLiteral("SearchTimer"));
    m_searchTimer.setInterval(SearchInterval);
    m_searchTimer.setSingleShot(false);
    connect(&m_searchTimer, &QTimer::timeout, this, &TJEXProjectController::searchTick);
    SetUpQuery();
    connect(&dm.Changes, &TJEXDataChanges::projectChanged, this, &TJEXProjectController::projectWritten);
    connect(&dm.Changes, &TJEXDataChanges::stampChanged, this,
            [this](int, int projectId) { detailWritten(projectId); });
    connect(&dm.Changes, &TJEXDataChanges::todoChanged, this,
            [this](int, int projectId) { detailWritten(projectId); });
}

void TJEXProjectController::SetUpQuery()
{
    m_list.setObjectName(QStringLiteral("qryProjects"));
    m_list.setSql(TJEXProjectQuery::SelectSql());
    m_list.setUpdatingTable(TJEXOwnTables::TableName(TJEXOwnTables::Table::Projects));
    m_list.setKeyFields({KeyField});
    m_list.setSqlInsert(TJEXOwnTables::ProjectInsertSql());
    // No own full-row UPDATE: a save writes only the columns it changed (and
    // finds them as it read them), so columns the change check does not hash
    // (INFO_1, INFO_2) that another session saved meanwhile are never reverted.
    m_list.setSqlDelete(TJEXOwnTables::ProjectDeleteSql());
    m_list.setSqlRefresh(TJEXProjectQuery::RefreshSql());
    m_list.setDefaultValues(true);
    for (const QString& column : readOnlyColumns())
        m_list.fieldDef(column).readOnly = true;
    for (const char* date : {"ERSTELLT", "GEAENDERT", "PLAN_START", "PLAN_ENDE", "IST_START", "IST_ENDE"})
        m_list.fieldDef(QString::fromLatin1(date)).displayFormat = QStringLiteral("dd.MM.yyyy");
    m_list.fieldDef(QStringLiteral("FORTSCHRITT")).displayFormat = QStringLiteral("0 %");
    m_list.fieldDef(QStringLiteral("NAME")).displayLabel = QStringLiteral("Projektname");
    m_list.addCalculatedField(QStringLiteral("CALC_PROCESS"), TJEXFieldKind::Integer, QStringLiteral("V"));
    m_list.onCalcFields = [](TJEXDataSet& ds) {
        ds.setValue(QStringLiteral("CALC_PROCESS"), ds.field(QStringLiteral("VORGANG_ID")).asInteger() <= 0 ? 1 : 0);
    };
    m_list.afterScroll = [this](TJEXDataSet&) { AfterScroll(); };
}

// ---- list ----------------------------------------------------------------------------------------

void TJEXProjectController::UpdateProjectQuery()
{
    // A row waiting for the user's word keeps the list as it is.
    if (!m_list.close())
        return;
    m_list.setConnection(m_dm.Connection());
    m_list.setOrderBy(QString());
    m_list.deleteWhere();
    m_options.userId = m_dm.Clients->Settings.ActiveUserId;
    const TJEXProjectListConditions built = TJEXProjectQuery::Conditions(m_options);
    for (const QString& condition : built.conditions)
        m_list.addWhere(condition);
    for (auto it = built.params.cbegin(); it != built.params.cend(); ++it)
        m_list.setParam(it.key(), it.value());
    const QString order = SortText ? SortText() : QString();
    m_list.setOrderBy(order);
    m_list.open();
}

void TJEXProjectController::ReloadLists()
{
    if (m_list.isOpen())
        m_list.refresh();
    emit reloadRequested();
}

// ---- search ------------------------------------------------------------------------------------

// Every change restarts the countdown: the list is read once the typing pauses.
void TJEXProjectController::setSearchText(const QString& text)
{
    m_options.search = text;
    FTimerCount = SearchTicks;
    m_searchTimer.start();
}

void TJEXProjectController::searchTick()
{
    if (FTimerCount > 0) {
        --FTimerCount;
        return;
    }
    m_searchTimer.stop();
    // Run from the timer, where no form's handler is above to report a refusal.
    runReported([this] { UpdateProjectQuery(); });
}

void TJEXProjectController::holdSearch()
{
    if (!m_searchTimer.isActive())
        return;
    m_searchTimer.stop();
    m_searchHeld = true;
}

void TJEXProjectController::resumeSearch()
{
    if (!m_searchHeld)
        return;
    m_searchHeld = false;
    runReported([this] { UpdateProjectQuery(); });
}

// ---- committed writes ------------------------------------------------------------------------------

// A row being edited or entered keeps what the user typed: its save finds
// what changed meanwhile. Another listed project is read again in place.
// The current row saved with another status or deleted may leave the list (or
// move in its order): the list is read again, keeping the project where it
// still is. Any other write leaves it where it is, also when the search no
// longer finds it: the user is still working on it.
void TJEXProjectController::projectWritten(int projectId)
{
    if (!m_list.isOpen() || m_list.isEditing() || projectId <= 0)
        return;
    if (projectId == CurrentProjectId()) {
        if (statusWritten())
            runReported([this, projectId] {
                m_list.refresh();
                // The task and time lists are read again with the new status,
                // with what others wrote to them meanwhile; a project that left
                // the list took them along to the new current one already.
                if (CurrentProjectId() == projectId)
                    emit reloadRequested();
            });
        else
            refreshCurrentRow();
        return;
    }
    if (lists(projectId))
        runReported([this] { m_list.refresh(); });
}

bool TJEXProjectController::statusWritten() const
{
    return m_shown.projectId == CurrentProjectId()
           && (m_shown.status != m_list.value(QStringLiteral("STATUS")).toInt()
               || m_shown.deleted != m_list.value(QStringLiteral("DEL_FLAG")).toBool());
}

bool TJEXProjectController::lists(int projectId) const
{
    const int key = m_list.fieldIndex(KeyField);
    for (int row = 0; row < m_list.rowCount(); ++row)
        if (m_list.value(row, key).toInt() == projectId)
            return true;
    return false;
}

// A stamp or task written with the current project may have written its row too.
void TJEXProjectController::detailWritten(int projectId)
{
    if (m_list.isOpen() && !m_list.isEditing() && projectId > 0 && projectId == CurrentProjectId())
        refreshCurrentRow();
}

// Read under the list's conditions (not the search): a project another user
// made private or deleted meanwhile leaves the list, as a full read would.
void TJEXProjectController::refreshCurrentRow()
{
    runReported([this] {
        const QString plain = m_list.sqlRefresh();
        m_list.setSqlRefresh(TJEXProjectQuery::RefreshSql(TJEXProjectQuery::Conditions(m_options).rowConditions));
        bool listed = false;
        {
            const auto restore = qScopeGuard([&] { m_list.setSqlRefresh(plain); });
            listed = m_list.refreshRecord();
        }
        if (listed)
            AfterScroll();
        else
            m_list.refresh();
    });
}

void TJEXProjectController::runReported(const std::function<void()>& step)
{
    try {
        step();
    } catch (const EDatabaseError& error) {
        emit readRefused(error);
    }
}

// ---- current project ---------------------------------------------------------------------------

int TJEXProjectController::CurrentProjectId() const
{
    if (!m_list.isOpen() || m_list.isEmpty())
        return 0;
    return m_list.value(KeyField).toInt();
}

TJEXProjectRowState TJEXProjectController::CurrentRowState() const
{
    TJEXProjectRowState row;
    row.newRecord = FIsNewRecord;
    if (!m_list.isOpen() || m_list.isEmpty())
        return row;
    row.hasRows = true;
    row.projectId = m_list.value(KeyField).toInt();
    row.status = m_list.value(QStringLiteral("STATUS")).toInt();
    row.deleted = m_list.value(QStringLiteral("DEL_FLAG")).toBool();
    row.documentId = m_list.value(QStringLiteral("VORGANG_ID")).toInt();
    row.addressId = m_list.value(QStringLiteral("ADDR_ID")).toInt();
    return row;
}

TJEXProjectRights TJEXProjectController::Rights() const
{
    const TJEXClients& clients = *m_dm.Clients;
    TJEXProjectRights rights;
    rights.canEdit = clients.CanEdit(TJEXTimeCodes::ModuleProjects);
    rights.canInsert = clients.CanInsert(TJEXTimeCodes::ModuleProjects);
    rights.canDelete = clients.CanDelete(TJEXTimeCodes::ModuleProjects);
    rights.canPrint = clients.CanPrint(TJEXTimeCodes::ModuleProjects);
    return rights;
}

bool TJEXProjectController::Locate(int projectId)
{
    return m_list.isOpen() && m_list.locate(KeyField, projectId);
}

// Placed by the list's conditions and order without reading the other rows.
// A project the list's search or filter leaves out stays the current row, at
// the end as before: the user is still working on it.
void TJEXProjectController::PlaceNewRow()
{
    const QVariant id = m_list.value(KeyField);
    QVariantMap saved;
    for (int i = 0; i < m_list.fieldCount(); ++i)
        if (!m_list.fieldAt(i).calculated)
            saved.insert(m_list.fieldAt(i).name, m_list.value(i));
    if (m_list.refreshRowByKey(id))
        return;
    m_list.refreshRowValues(m_list.rowCount(), saved);
    m_list.locate(KeyField, id);
}

void TJEXProjectController::AfterScroll()
{
    const int id = CurrentProjectId();
    const TJEXProjectRowState row = CurrentRowState();
    m_shown = {id, row.status, row.deleted};
    if (id != m_lastProjectId) {
        m_lastProjectId = id;
        emit currentProjectChanged(id);
    }
    emit currentRowEvaluated();
}

// ---- checks ------------------------------------------------------------------------------------------

TJEXProjectChange TJEXProjectController::ProjectChanged(int projectId)
{
    if (FIsNewRecord)
        return TJEXProjectChange::Unchanged;
    auto query = m_dm.GetQuery();
    query->setSql(QStringLiteral("SELECT STATUS,DEL_FLAG, ")
                  + TJEXOwnTables::StempelColumn(TJEXOwnTables::Table::Projects, QString())
                  + QStringLiteral(" FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID"));
    query->bind(QStringLiteral("ID"), projectId);
    query->exec();
    if (query->isEmpty() || query->asBool(QStringLiteral("DEL_FLAG")))
        return TJEXProjectChange::Vanished;
    const int status = query->asInt(QStringLiteral("STATUS"));
    if (status != m_list.value(QStringLiteral("STATUS")).toInt())
        return status == TJEXTimeCodes::ProjectClosed ? TJEXProjectChange::Closed : TJEXProjectChange::StatusChanged;
    if (query->asString(QStringLiteral("STEMPEL")) != m_list.value(QStringLiteral("STEMPEL")).toString())
        return TJEXProjectChange::Changed;
    return TJEXProjectChange::Unchanged;
}

bool TJEXProjectController::RaiseOpenCountIfUnchanged(int projectId)
{
    if (FIsNewRecord || projectId <= 0)
        return false;
    auto sql = m_dm.Clients->GetSql();
    sql->setSql(QStringLiteral("UPDATE ZEITEN_PROJEKT SET ZAEHLER = IF(ZAEHLER < 0,0,ZAEHLER) + 1 WHERE ZP_ID=:ID "
                               "AND DEL_FLAG=0 AND STATUS=:STATUS AND ")
                + TJEXOwnTables::StempelExpression(TJEXOwnTables::Table::Projects, QString())
                + QStringLiteral(" = :STEMPEL"));
    sql->bind(QStringLiteral("ID"), projectId);
    sql->bind(QStringLiteral("STATUS"), m_list.value(QStringLiteral("STATUS")).toInt());
    sql->bind(QStringLiteral("STEMPEL"), m_list.value(QStringLiteral("STEMPEL")).toString());
    sql->exec();
    // The counter always changes where the row matched (it only grows by one).
    return sql->rowsAffected() == 1;
}

bool TJEXProjectController::HasRunningTime(int projectId)
{
    auto query = m_dm.GetQuery();
    query->setSql(QStringLiteral("SELECT S.ZS_ID FROM ZEITEN_STEMPEL S LEFT OUTER JOIN ZEITEN_PROJEKT P ON "
                                 "P.ZP_ID = S.ZP_ID WHERE S.ENDE IS NULL AND S.DEL_FLAG=0 AND P.ZP_ID=:ZP_ID"));
    query->bind(QStringLiteral("ZP_ID"), projectId);
    query->exec();
    return !query->isEmpty();
}
