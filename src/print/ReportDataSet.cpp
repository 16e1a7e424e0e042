/*
 * Fills the report engine's pipelines (project, tasks, three stamp sets and company) from the
 * database for one print request. open() first creates every pipeline empty with its fields, then
 * loads what the report kind needs and moves the masters to row 0. Each move runs afterMove
 * through the hook set in the constructor, and afterMove reloads the detail pipelines for the new
 * master row, using the request that open() stored. load() builds and runs the SQL and adds
 * calculated fields: minutes and their text for each stamp, a status text for each task.
 */
#include "print/ReportDataSet.h"

#include "platform/SqlQuery.h"
#include "print/engine/ReportValueFormat.h"

#include <QDateTime>
#include <QSqlField>

namespace {

// The linked document by its id alone: the ERP changes its kind when it
// closes it, while the project keeps the kind it had when it was linked; a
// closed document still prints its number (with no kind text).
const QString kProjectSql = QStringLiteral(
    "SELECT J.VRENUM, ZP.*, CASE J.QUELLE WHEN 18 THEN 'Auftrag' WHEN 13 THEN 'Rechnung' END AS BELEGART "
    "FROM ZEITEN_PROJEKT ZP LEFT JOIN JOURNAL J ON (J.REC_ID = ZP.VORGANG_ID)");
const QString kTodoSql = QStringLiteral("SELECT * FROM ZEITEN_AUFGABEN");
const QString kStampSql = QStringLiteral("SELECT * FROM ZEITEN_STEMPEL");
// Only the company row with the highest REC_ID is used.
const QString kCompanySql = QStringLiteral("SELECT * FROM FIRMA ORDER BY REC_ID DESC LIMIT 0,1");
// Rows come in a stable, readable order: tasks as created, stamps by time.
const QString kTodoOrder = QStringLiteral("ZA_ID");
// ZS_ID breaks ties between stamps with the same BEGINN, so the order is the same on every run.
const QString kStampOrder = QStringLiteral("BEGINN, ZS_ID");

// Only the two INFO fields get a display name of their own; every other field shows its column
// name.
QString displayName(const QString& field)
{
    if (field == QLatin1String("INFO_1")) return QStringLiteral("INFO (1)");
    if (field == QLatin1String("INFO_2")) return QStringLiteral("INFO (2)");
    return field;
}

bool isStampPipeline(const QString& pipeline)
{
    return pipeline == QLatin1String(ReportDataSet::kStamps) || pipeline == QLatin1String(ReportDataSet::kTodoStamps) ||
           pipeline == QLatin1String(ReportDataSet::kProjectStamps);
}

// A stored wall-clock time without any zone, so a change of daylight saving
// time between begin and end never adds or loses an hour.
QDateTime wallClock(const QVariant& value)
{
    // Values come either as QDateTime or as text in the server's format; anything else, or text
    // that does not parse, gives an invalid result and so 0 minutes.
    QDateTime dt = value.typeId() == QMetaType::QDateTime
                       ? value.toDateTime()
                       : QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) return {};
    return QDateTime(dt.date(), dt.time(), Qt::UTC);
}

}  // namespace

ReportDataSet::ReportDataSet(const QSqlDatabase& db) : m_db(db)
{
    // The hook passes every pipeline move, with its row, to afterMove.
    setMoveHook([this](const QString& pipeline, int row) { afterMove(pipeline, row); });
}

QString ReportDataSet::todoStatusText(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Nicht begonnen");
    case 10: return QStringLiteral("In Prüfung");
    case 20: return QStringLiteral("In Bearbeitung");
    case 30: return QStringLiteral("Zurückgestellt");
    case 40: return QStringLiteral("Warte auf Rückantwort");
    case 50: return QStringLiteral("Zurückgewiesen");
    case 60: return QStringLiteral("Erledigt");
    default: return {};
    }
}

int ReportDataSet::stampMinutes(const QVariant& begin, const QVariant& end)
{
    if (begin.isNull() || end.isNull()) return 0;
    const QDateTime from = wallClock(begin), to = wallClock(end);
    if (!from.isValid() || !to.isValid()) return 0;
    // The absolute seconds are cut to whole minutes, e.g. 08:00:00 to 09:29:59 is 5399 s, giving
    // 89; an end before the begin also gives a positive count.
    return int(qAbs(from.secsTo(to)) / 60);
}

QStringList ReportDataSet::designerPipelines(JEXTimePrintType kind)
{
    QStringList pipelines{kProject, kTodos, kStamps};
    // The task-stamp and project-stamp pipelines are offered only for the two project kinds.
    if (kind == tpProjectList || kind == tpProject) pipelines << kTodoStamps << kProjectStamps;
    pipelines << kCompany;
    return pipelines;
}

QString ReportDataSet::mainPipeline(JEXTimePrintType kind)
{
    switch (kind) {
    case tpTodoList:
    case tpTodo: return kTodos;
    case tpTimeList:
    case tpTime: return kStamps;
    case tpProjectList:
    case tpProject: break;
    }
    // The project kinds leave the switch, so kProject is also the answer for any value not listed.
    return kProject;
}

QString ReportDataSet::projectNumber() const
{
    return value(kProject, QStringLiteral("PROJEKTNUMMER")).toString();
}

void ReportDataSet::open(const ReportRequest& request)
{
    m_request = request;
    const QVariantMap project{{"ZP_ID", request.projectId}};
    const QString byProject = QStringLiteral("ZP_ID = :ZP_ID");
    const QString alive = QStringLiteral("DEL_FLAG=0");
    // Every pipeline first exists, empty, with its fields.
    const QString none = QStringLiteral("1=0");
    // The "1=0" condition yields the fields without any rows; a later load replaces the pipeline.
    loadProject({none}, {});
    loadTodos(kTodoSql, {none}, {});
    for (const char* p : {kStamps, kTodoStamps, kProjectStamps}) loadStamps(p, {none}, {});
    loadCompany();

    switch (request.kind) {
    case tpTodoList:
        loadProject({QStringLiteral("ZP.ZP_ID = :ZP_ID")}, project);
        loadTodos(kTodoSql, {byProject, alive}, project);
        break;
    case tpProjectList:
        // load wraps each condition in parentheses, so this reads DEL_FLAG=0 AND (MA_ID=:MA_ID OR
        // PRIVAT=0); tasks and stamps come per project from afterMove.
        loadProject({QStringLiteral("ZP.DEL_FLAG=0"), QStringLiteral("ZP.MA_ID = :MA_ID OR ZP.PRIVAT = 0")},
                    {{"MA_ID", request.userId}});
        break;
    case tpTimeList: {
        loadProject({QStringLiteral("ZP.ZP_ID = :ZP_ID")}, project);
        QStringList todoConditions{byProject, alive};
        QVariantMap todoParams = project;
        // Filter 3 with a task id narrows the tasks to that one; without an id, every task of the
        // project is loaded.
        if (request.filter == 3 && request.todoId > 0) {
            todoConditions << QStringLiteral("ZA_ID=:ZA_ID");
            todoParams.insert("ZA_ID", request.todoId);
        }
        loadTodos(kTodoSql, todoConditions, todoParams);
        QStringList stampConditions{byProject, alive};
        QVariantMap stampParams = project;
        if (request.filter == 2) stampConditions << QStringLiteral("ZA_ID=-1");
        if (request.filter == 3) {
            // The stamps of the task query's first row.
            stampConditions << QStringLiteral("ZA_ID= :ZA_ID");
            // When the task query has no rows, ZA_ID 0 is bound.
            stampParams.insert("ZA_ID", rowCount(kTodos) > 0 ? value(kTodos, "ZA_ID") : QVariant(0));
        }
        if (request.hideBilled) stampConditions << QStringLiteral("ABGERECHNET = 0");
        loadStamps(kStamps, stampConditions, stampParams);
        break;
    }
    case tpTime:
        // A single stamp: its project and task are loaded by afterMove when the stamp pipeline is
        // moved to its row.
        loadStamps(kStamps, {QStringLiteral("ZS_ID = :ZS_ID")}, {{"ZS_ID", request.stampId}});
        break;
    case tpTodo:
        // The task's project is loaded by afterMove once the task pipeline is positioned.
        loadTodos(kTodoSql, {QStringLiteral("ZA_ID = :ZA_ID")}, {{"ZA_ID", request.todoId}});
        loadStamps(kStamps, {QStringLiteral("ZA_ID = :ZA_ID"), alive}, {{"ZA_ID", request.todoId}});
        break;
    case tpProject:
        loadProject({QStringLiteral("ZP.ZP_ID = :ZP_ID")}, project);
        loadTodos(kTodoSql, {byProject, alive}, project);
        loadStamps(kStamps, {byProject, alive}, project);
        // Stamps with TYP 'P' go to kProjectStamps; kTodoStamps is filled per task by afterMove.
        loadStamps(kProjectStamps, {byProject, alive, QStringLiteral("TYP='P'")}, project);
        break;
    }
    // Position the masters on their first rows, as an opened query is.
    for (const char* master : {kStamps, kProject, kTodos})
        if (rowCount(master) > 0) moveTo(master, 0);
}

// Reloads of detail data when a master pipeline reaches a row; each rule
// acts for its own kinds only.
void ReportDataSet::afterMove(const QString& pipeline, int)
{
    const JEXTimePrintType kind = m_request.kind;
    if (pipeline == QLatin1String(kTodos)) {
        const QVariant todo = value(kTodos, "ZA_ID");
        const QVariant project = value(kTodos, "ZP_ID");
        // A single task loads its project, a task list loads that task's stamps, and a project
        // report loads them into kTodoStamps.
        if (kind == tpTodo) loadProject({QStringLiteral("ZP.ZP_ID = :ZP_ID")}, {{"ZP_ID", project}});
        if (kind == tpTodoList)
            loadStamps(kStamps, {QStringLiteral("ZP_ID = :ZP_ID"), QStringLiteral("ZA_ID = :ZA_ID"), "DEL_FLAG=0"},
                       {{"ZP_ID", project}, {"ZA_ID", todo}});
        if (kind == tpProject)
            loadStamps(kTodoStamps, {QStringLiteral("ZP_ID = :ZP_ID"), QStringLiteral("ZA_ID = :ZA_ID"), "DEL_FLAG=0"},
                       {{"ZP_ID", project}, {"ZA_ID", todo}});
    } else if (pipeline == QLatin1String(kProject) && kind == tpProjectList) {
        // In a project list, each project row reloads its own undeleted tasks and stamps.
        const QVariantMap project{{"ZP_ID", value(kProject, "ZP_ID")}};
        loadTodos(kTodoSql, {QStringLiteral("ZP_ID = :ZP_ID"), "DEL_FLAG=0"}, project);
        loadStamps(kStamps, {QStringLiteral("ZP_ID = :ZP_ID"), "DEL_FLAG=0"}, project);
    } else if (pipeline == QLatin1String(kStamps) && kind == tpTime) {
        loadProject({QStringLiteral("ZP.ZP_ID = :ZP_ID"), QStringLiteral("ZP.DEL_FLAG=0")},
                    {{"ZP_ID", value(kStamps, "ZP_ID")}});
        // A stamp with ZA_ID 0 or below leaves the task pipeline as it was.
        const int todo = value(kStamps, "ZA_ID").toInt();
        if (todo > 0) loadTodos(kTodoSql, {QStringLiteral("ZA_ID = :ZA_ID")}, {{"ZA_ID", todo}});
    }
}

void ReportDataSet::loadProject(const QStringList& conditions, const QVariantMap& params)
{
    load(kProject, kProjectSql, conditions, params, QStringLiteral("ZP.ZP_ID"));
}

void ReportDataSet::loadTodos(const QString& baseSql, const QStringList& conditions, const QVariantMap& params)
{
    load(kTodos, baseSql, conditions, params, kTodoOrder);
}

void ReportDataSet::loadStamps(const QString& pipeline, const QStringList& conditions, const QVariantMap& params)
{
    load(pipeline, kStampSql, conditions, params, kStampOrder);
}

void ReportDataSet::loadCompany() { load(kCompany, kCompanySql, {}, {}, {}); }

// Runs base text + conditions (each in parentheses, joined by AND) and puts
// the rows, with the pipeline's calculated fields, into the pipeline.
void ReportDataSet::load(const QString& pipeline, const QString& baseSql, const QStringList& conditions,
                         const QVariantMap& params, const QString& orderBy)
{
    // E.g. conditions {ZP_ID = :ZP_ID, DEL_FLAG=0} with order ZA_ID give "… WHERE (ZP_ID = :ZP_ID)
    // AND (DEL_FLAG=0) ORDER BY ZA_ID".
    QString sql = baseSql;
    if (!conditions.isEmpty()) {
        QStringList parts;
        for (const QString& c : conditions) parts << QLatin1Char('(') + c + QLatin1Char(')');
        sql += QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    SqlQuery query(m_db);
    query.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) query.bind(it.key(), it.value());
    query.open();

    const QSqlRecord record = query.record();
    QList<ReportField> fields;
    // The fields come from the result's columns, so a "SELECT *" query brings all of a table's
    // columns.
    for (int i = 0; i < record.count(); ++i) fields.append({record.fieldName(i), displayName(record.fieldName(i))});
    const bool stamps = isStampPipeline(pipeline);
    const bool todos = pipeline == QLatin1String(kTodos);
    // Calculated fields go after the columns, in the same order as the values appended to each row
    // below.
    if (stamps) fields << ReportField{"ZEIT_MIN", "ZEIT_MIN"} << ReportField{"ZEIT_STD", "ZEIT_STD"};
    if (todos) fields << ReportField{"AUFGABENSTATUS", "AUFGABENSTATUS"};
    setPipeline(pipeline, fields);

    QList<QVariantList> rows;
    for (bool more = !query.eof(); more; more = query.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < record.count(); ++i) row.append(query.value(i));
        if (stamps) {
            // Minutes are read from BEGINN and ENDE by name, so every stamp query selects both
            // columns.
            const int minutes = stampMinutes(query.value("BEGINN"), query.value("ENDE"));
            row << minutes << ReportValueFormat::minutesText(minutes);
        }
        if (todos) row << todoStatusText(query.value("STATUS").toInt());
        rows.append(row);
    }
    setRows(pipeline, std::move(rows));
}
