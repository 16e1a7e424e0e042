#include "workspace/todos/core/TTodoListController.h"

#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXClients.h"
#include "workspace/TJEXOwnTables.h"
#include "workspace/todos/core/TTodoDuePeriod.h"

const char* const TTodoListController::VanishedText = "Die Aufgabe ist nicht mehr verfügbar oder gelöscht!";
const char* const TTodoListController::ListChangedText =
    "Die Aufgaben wurde zwischenzeitlich geändert!\r\nAufgaben werden neu geladen";
const char* const TTodoListController::RowChangedText =
    "Die Aufgabe wurde zwischenzeitlich geändert!\r\nAufgabe wird neu geladen";

namespace {

using Table = TJEXOwnTables::Table;

QString selectColumns()
{
    return QStringLiteral("SELECT *, ") + TJEXOwnTables::StempelColumn(Table::Todos, QString())
           + QStringLiteral(" FROM ZEITEN_AUFGABEN");
}

// The :ZP_ID it binds comes from the master link or m_projectId in the list, and from the caller's
// projectId in the change check.
const QString ProjectCondition = QStringLiteral("ZP_ID=:ZP_ID");

}  // namespace

TTodoListController::TTodoListController(TDM1& dm) : m_dm(dm), m_todo(std::make_unique<TJEXDataSet>(dm.Connection()))
{
    SetupQuery();
}

TTodoListController::~TTodoListController() = default;

void TTodoListController::SetupQuery()
{
    TJEXDataSet& q = *m_todo;
    q.setSql(selectColumns() + QStringLiteral(" ORDER BY ZA_ID"));
    q.setUpdatingTable(QStringLiteral("ZEITEN_AUFGABEN"));
    q.setKeyFields({QStringLiteral("ZA_ID")});
    q.setSqlRefresh(selectColumns() + QStringLiteral(" WHERE ZA_ID = :ZA_ID"));
    const QList<QPair<const char*, const char*>> labels{
        {"ZA_ID", "Aufgaben ID"},      {"ZP_ID", "Projekt ID"},      {"MA_ID", "Mitarbeiter ID"},
        {"GESCHAETZT_ZEIT", "Geschätzte Zeit"}, {"FORTSCHRITT", "Fortschritt"}, {"STATUS", "Status"},
        {"FAELLIG", "Fällig"},         {"START", "Begonnen"},        {"ENDE", "Beendet"},
        {"BETREFF", "Betreff"},        {"BESCHREIBUNG", "Beschreibung"}, {"ERLEDIGT", "Erledigt"},
        {"ERSTELLT", "Erstellt"},      {"ERSTELLT_VON", "Ersteller"}, {"PRIORITAET", "Priorität"},
        {"POS_ID", "JournalPOS ID"},   {"VORGANG_ID", "Journal ID"}};
    for (const auto& [name, label] : labels)
        q.fieldDef(QString::fromLatin1(name)).displayLabel = QString::fromUtf8(label);
    for (const char* name : {"FAELLIG", "START", "ENDE", "ERSTELLT"})
        q.fieldDef(QString::fromLatin1(name)).displayFormat = QStringLiteral("dd.MM.yyyy hh:mm");
    q.fieldDef(QStringLiteral("STEMPEL")).readOnly = true;
    q.fieldDef(QStringLiteral("STEMPEL")).visible = false;
    // A display-only integer derived per row, e.g. STATUS 30 gives CALC_STATUS 3.
    q.addCalculatedField(QStringLiteral("CALC_STATUS"), TJEXFieldKind::Integer, QStringLiteral("S"));
    q.onCalcFields = [](TJEXDataSet& d) {
        d.setValue(QStringLiteral("CALC_STATUS"), CalcStatus(d.field(QStringLiteral("STATUS")).asInteger()));
    };
    // Deleting a task takes all its stamps with it, billed ones included.
    q.beforeDelete = [this](TJEXDataSet&) {
        // DeleteStamps takes ZP_ID and ZA_ID from the dataset's current row, so the row being
        // removed must still be current here.
        DeleteStamps(QStringLiteral("DELETE FROM ZEITEN_STEMPEL WHERE ZP_ID = :ID AND ZA_ID = :AID"));
    };
}

void TTodoListController::SetMasterSource(TJEXDataSet* projects)
{
    // With a master, UpdateTodoQuery leaves ZP_ID to the link; passing nullptr makes it bind
    // m_projectId instead.
    m_followsMaster = projects != nullptr;
    m_todo->setMasterSource(projects, QStringLiteral("ZP_ID"), QStringLiteral("ZP_ID"));
}

TTodoViewOptions TTodoListController::CurrentOptions(int view, bool hideFinished, bool showDeleted) const
{
    TTodoViewOptions o;
    o.view = view;
    o.hideFinished = hideFinished;
    o.showDeleted = showDeleted;
    o.dueStates = TTodoDuePeriod::StateList(m_dm.Clients->GlobalSettings().values());
    o.today = TJEXClock::today();
    return o;
}

QString TTodoListController::UpdateTodoQuery(const QString& orderBy)
{
    const TTodoViewConditions c = TTodoViewConditions::build(m_options);
    TJEXDataSet& q = *m_todo;
    // The where list is rebuilt from nothing on each call, so no condition of the previous view
    // survives a view switch.
    q.close();
    q.deleteWhere();
    q.setOrderBy(QString());
    q.addWhere(ProjectCondition);
    for (const QString& condition : c.conditions)
        q.addWhere(condition);
    q.setOrderBy(orderBy);
    for (auto it = c.params.cbegin(); it != c.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    if (!m_followsMaster)
        q.setParam(QStringLiteral("ZP_ID"), m_projectId);
    q.open();
    // Null for an unknown view, which tells the caller to keep its label.
    return c.label;
}

TTodoListChange TTodoListController::TodosChanged(int projectId, int todoId)
{
    TTodoViewConditions c = TTodoViewConditions::build(m_options);
    // The same conditions as the list plus the project, so both count the same rows.
    c.conditions << ProjectCondition;
    const QString where = c.where();

    QVariantMap params = c.params;
    params.insert(QStringLiteral("ZP_ID"), projectId);
    QString sql;
    // Without a current task, only the number of rows is compared.
    if (todoId <= 0) {
        sql = QStringLiteral("SELECT COUNT(ZA_ID) AS ANZ FROM ZEITEN_AUFGABEN WHERE ") + where;
    } else {
        // One row carries the task's DEL_FLAG and stamp plus the count of the whole list. The task
        // must also match the view, so a task that has left it, e.g. by a status change, gives no
        // row.
        sql = QStringLiteral("SELECT DEL_FLAG, %1, (SELECT COUNT(ZA_ID) FROM ZEITEN_AUFGABEN WHERE %2) AS ANZ "
                             "FROM ZEITEN_AUFGABEN WHERE (ZA_ID=:ZA_ID) AND %2")
                  .arg(TJEXOwnTables::StempelColumn(Table::Todos, QString()), where);
        params.insert(QStringLiteral("ZA_ID"), todoId);
    }
    auto q = m_dm.GetQuery();
    q->exec(sql, params);

    const int shown = m_todo->isOpen() ? m_todo->rowCount() : 0;
    // COUNT without GROUP BY always yields a row, so this only happens when the current task is no
    // longer in the view. It counts as Vanished unless the list shows nothing.
    if (q->isEmpty())
        return shown == 0 ? TTodoListChange::Unchanged : TTodoListChange::Vanished;
    const int count = q->asInt(QStringLiteral("ANZ"));
    if (todoId <= 0)
        return count == shown ? TTodoListChange::Unchanged : TTodoListChange::ListChanged;
    // A deleted task that still matches the view (only when deleted rows are shown) reports
    // Unchanged, comparing neither stamp nor count.
    if (q->asBool(QStringLiteral("DEL_FLAG")))
        return TTodoListChange::Unchanged;
    const QString stempel = q->asString(QStringLiteral("STEMPEL"));
    const QString current = shown > 0 ? m_todo->value(QStringLiteral("STEMPEL")).toString() : QString();
    // An empty stored stamp never counts as an edit. With an empty list, current is empty, so any
    // stored stamp gives RowChanged.
    if (!stempel.isEmpty() && stempel != current)
        return TTodoListChange::RowChanged;
    // Same stamp but 6 rows stored against 5 shown gives ListChanged.
    return count != shown ? TTodoListChange::ListChanged : TTodoListChange::Unchanged;
}

bool TTodoListController::TodoHasBilledTimes(int projectId, int todoId)
{
    auto q = m_dm.GetQuery();
    // True as soon as one stamp of the task has ABGERECHNET above 0.
    q->setSql(QStringLiteral("SELECT ZS_ID FROM ZEITEN_STEMPEL WHERE ZP_ID = :ID AND ZA_ID = :ZA_ID AND ABGERECHNET > 0"));
    q->bind(QStringLiteral("ID"), projectId);
    q->bind(QStringLiteral("ZA_ID"), todoId);
    q->exec();
    return !q->isEmpty();
}

// The SQL must use :ID and :AID, filled from the current task row. It serves the hard delete (via
// beforeDelete) and the soft marking.
void TTodoListController::DeleteStamps(const QString& sql)
{
    auto q = m_dm.GetQuery();
    q->setSql(sql);
    q->bind(QStringLiteral("ID"), m_todo->value(QStringLiteral("ZP_ID")));
    q->bind(QStringLiteral("AID"), m_todo->value(QStringLiteral("ZA_ID")));
    q->exec();
}

QString TTodoListController::DeleteQuestion(bool soft)
{
    QString text = QStringLiteral("Soll diese Aufgabe wirklich gelöscht werden?");
    // Only the hard delete warns that the stamps are lost for good.
    if (!soft)
        text += QStringLiteral("\r\nACHTUNG: Die Aufgabe sowie die zugehörigen Zeitstempel werden unwideruflich gelöscht!");
    return text;
}

void TTodoListController::DeleteCurrent(bool soft)
{
    TJEXDataSet& q = *m_todo;
    // Ids are read before the row is written or removed, for the change reports after it.
    const int todo = q.value(QStringLiteral("ZA_ID")).toInt();
    const int project = q.value(QStringLiteral("ZP_ID")).toInt();
    try {
        TJEXTransaction transaction(m_dm.Connection());
        if (soft) {
            // Stamps are marked first, then the task gets DEL_FLAG and -1 for POS_ID and
            // VORGANG_ID.
            DeleteStamps(QStringLiteral("UPDATE ZEITEN_STEMPEL SET DEL_FLAG=1 WHERE ZP_ID = :ID AND ZA_ID = :AID"));
            if (!q.isEditing())
                q.edit();
            q.setValue(QStringLiteral("DEL_FLAG"), true);
            q.setValue(QStringLiteral("POS_ID"), -1);
            q.setValue(QStringLiteral("VORGANG_ID"), -1);
            q.post();
        } else {
            q.remove();  // its before-delete handler removes the stamps first
        }
        // Both reports go out inside the transaction, before commit; stamps are reported as
        // Several, since more than one may be touched.
        m_dm.Changes.todoWritten(m_dm.Connection(), todo, project);
        // The task's stamps went with it.
        m_dm.Changes.stampWritten(m_dm.Connection(), TJEXDataChanges::Several, project);
        transaction.commit();
    } catch (...) {
        // Nothing was written: the row shows what is stored.
        if (q.isEditing())
            q.cancel();
        // Rethrown so the caller can tell the user.
        throw;
    }
}

void TTodoListController::todoWritten(int todoId, int projectId)
{
    TJEXDataSet& q = *m_todo;
    // A closed list has nothing to show, so reports are ignored until it opens.
    if (!q.isOpen())
        return;
    // One id rereads that row by key. Several rereads the whole list, but only if its ZP_ID
    // parameter matches the reported project.
    if (todoId != TJEXDataChanges::Several)
        q.refreshRowByKey(todoId);
    else if (q.param(QStringLiteral("ZP_ID")).toInt() == projectId)
        q.refresh();
}

TTimeTodo TTodoListController::CurrentTodo() const
{
    TTimeTodo t;
    const TJEXDataSet& q = *m_todo;
    t.listHasRows = q.isOpen() && !q.isEmpty();
    // Without rows, every other field keeps its default.
    if (!t.listHasRows)
        return t;
    t.id = q.value(QStringLiteral("ZA_ID")).toInt();
    t.status = q.value(QStringLiteral("STATUS")).toInt();
    t.startIsNull = q.value(QStringLiteral("START")).isNull();
    t.posId = q.value(QStringLiteral("POS_ID")).toInt();
    t.deleted = q.value(QStringLiteral("DEL_FLAG")).toBool();
    return t;
}

TTodoListButtons TTodoListController::Buttons(const TTodoListButtonInput& in)
{
    TTodoListButtons b;
    const bool rows = in.todosHaveRows;
    b.print = rows && in.canPrint;
    b.remove = rows && !in.todoDeleted && in.canDelete;
    b.edit = rows && !in.todoDeleted;
    b.add = in.projectsHaveRows && in.canInsert;
    b.todoTimesItem = b.add;
    // Restore is only for a deleted task in a project of status 0 or 1. Assign needs status 0, no
    // billed stamps and a task that is not deleted.
    b.gridRestore = rows && in.todoDeleted && (in.projectStatus == 0 || in.projectStatus == 1);
    b.gridAssign = rows && in.projectStatus == 0 && !in.todoHasBilledTimes && !in.todoDeleted;
    b.grid = rows;
    return b;
}

int TTodoListController::CalcStatus(int status)
{
    // Zero and negative values stay as they are; others are divided by 10, e.g. 60 gives 6, 25
    // gives 2.
    return status <= 0 ? status : status / 10;
}

QString TTodoListController::StatusHint(int calcStatus)
{
    static const char* const hints[] = {"Aufgabe nicht begonnen",         "Aufgabe în Prüfung",
                                        "Aufgabe în Bearbeitung",         "Aufgabe ist Zurückgestellt",
                                        "Aufgabe wartet auf Rückantwort", "Aufgabe Zurückgewiesen",
                                        "Aufgabe erledigt"};
    // Only 0..6 have a hint; anything else gives a null string.
    if (calcStatus < 0 || calcStatus > 6)
        return {};
    return QString::fromUtf8(hints[calcStatus]);
}
