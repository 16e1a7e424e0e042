/*
 * Keeps two data sets on the connection of TDM1: the stamps of one project (qryTime) and their
 * total in minutes (qrySum). The constructor sets up both and has every reset, insert or change of
 * a list row update m_newestListed, the highest listed stamp key. UpdateTimeQuery rebuilds both
 * statements from m_options and opens them. stampWritten then keeps a single row and the total
 * current without a full read. TimesChanged and TimesChangedBeforeClock query the database and
 * pass what they find to Finding, which maps it to a TTimeListChange.
 */
#include "workspace/times/core/TTimeListController.h"

#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "workspace/TJEXOwnTables.h"

#include <algorithm>
#include <cmath>

// STEMPEL is an MD5 over the stored columns of the row, so a change check compares a single hash
// instead of every field. ZEIT is in whole minutes, and BELEG falls back to '-'.
const char* const TTimeListController::TimeSql =
    "SELECT S.ZS_ID, S.ZP_ID, S.ZA_ID, S.MA_ID, S.TYP, S.BEGINN, S.ENDE, S.KOMMENTAR, S.KOMMENTAR_PLAINTEXT, "
    "S.ABGERECHNET, S.ABGERECHNET_AM, S.ERSTELLT, S.ERSTELLT_VON, S.POS_ID, A.BETREFF AS AUFGABE, S.DEL_FLAG , "
    "IF(JP.VRENUM <> '',JP.VRENUM,'-') AS BELEG, TIMESTAMPDIFF(MINUTE, S.BEGINN, S.ENDE) AS ZEIT, "
    "MD5(TRIM(CONCAT_WS('|',S.ZS_ID, S.ZP_ID, S.ZA_ID, S.MA_ID, S.POS_ID, S.TYP, S.BEGINN, S.ENDE, S.KOMMENTAR, "
    "S.ABRECHNEN, S.ABGERECHNET, S.ABRECHNUNG_TYP, S.ABGERECHNET_AM, S.DEL_FLAG, S.ERSTELLT, S.ERSTELLT_VON))) AS "
    "STEMPEL FROM ZEITEN_STEMPEL S LEFT JOIN ZEITEN_AUFGABEN A ON A.ZA_ID = S.ZA_ID LEFT JOIN JOURNALPOS JP ON "
    "JP.REC_ID=S.POS_ID WHERE S.ZP_ID = :ZP_ID ORDER BY S.BEGINN DESC,S.ENDE DESC";

// Only finished stamps (ENDE set) that are not flagged deleted count. Seconds are summed and
// divided by 60, so GESAMT holds fractional minutes and a running stamp adds nothing.
const char* const TTimeListController::SumSql =
    "SELECT ZP_ID, SUM(UNIX_TIMESTAMP(ENDE) - UNIX_TIMESTAMP(BEGINN)) / 60 as GESAMT FROM ZEITEN_STEMPEL WHERE ENDE "
    "IS NOT NULL and DEL_FLAG=0 GROUP BY ZP_ID";

namespace {

// Until the user sorts by a column, the newest stamps come first. Result
// column names (not S.BEGINN) let the list place a single changed row itself.
const QString DefaultOrder = QStringLiteral("BEGINN DESC, ENDE DESC");

// The stamp's key decides between equal rows, so a row placed by the list
// sits where a full read puts it.
QString orderWithKey(const QString& order, const QString& direction)
{
    // direction must carry its own leading space. For example, sortField "ENDE" with " ASC" gives
    // "ENDE ASC, ZS_ID ASC". An empty direction leaves ZS_ID ascending by SQL default.
    return order + QStringLiteral(", ZS_ID") + direction;
}

// Minutes rounded half to even, as the hours of the sum show them.
int roundedMinutes(double minutes)
{
    // std::nearbyint follows the current rounding mode; under the default mode 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(minutes));
}

}  // namespace

// Both data sets share the connection of dm, so the sum and the list read the same database state.
TTimeListController::TTimeListController(TDM1& dm)
    : m_dm(dm), m_time(std::make_unique<TJEXDataSet>(dm.Connection())), m_sum(std::make_unique<TJEXDataSet>(dm.Connection()))
{
    SetupTimeQuery();
    SetupSumQuery();
    // The newest stamp the list holds, for the check before a start or stop.
    QObject::connect(m_time.get(), &TJEXDataSet::resetDone, m_time.get(), [this] { NoteListedStamps(); });
    // Inserts and changed rows only ever raise m_newestListed; only a reset of the list computes
    // it afresh.
    QObject::connect(m_time.get(), &TJEXDataSet::rowInserted, m_time.get(), [this](int row) { NoteListedStamp(row); });
    QObject::connect(m_time.get(), &TJEXDataSet::rowValuesChanged, m_time.get(),
                     [this](int row) { NoteListedStamp(row); });
}

TTimeListController::~TTimeListController() = default;

// Edits made in the list write to ZEITEN_STEMPEL by ZS_ID.
void TTimeListController::SetupTimeQuery()
{
    TJEXDataSet& q = *m_time;
    q.setSql(QString::fromLatin1(TimeSql));
    q.setUpdatingTable(QStringLiteral("ZEITEN_STEMPEL"));
    q.setKeyFields({QStringLiteral("ZS_ID")});
    q.setDefaultValues(true);
    // The refresh statement keeps the select list and joins of TimeSql but cuts off the project
    // filter and the ORDER BY and filters by key instead. A single reread stamp therefore carries
    // the same computed columns (AUFGABE, BELEG, ZEIT, STEMPEL).
    q.setSqlRefresh(QString::fromLatin1(TimeSql).section(QStringLiteral(" WHERE S.ZP_ID"), 0, 0)
                    + QStringLiteral(" WHERE S.ZS_ID = :ZS_ID"));
    const QList<QPair<const char*, const char*>> labels{
        {"ZS_ID", "Stempel ID"},          {"ZP_ID", "Projekt ID"},       {"ZA_ID", "Aufgaben ID"},
        {"MA_ID", "Mitarbeiter ID"},      {"TYP", "Typ"},                {"BEGINN", "Startzeit"},
        {"ENDE", "Endzeit"},              {"KOMMENTAR", "Kommentar"},    {"ABGERECHNET_AM", "Abgerechnet am"},
        {"ERSTELLT", "Erstellt"},         {"ERSTELLT_VON", "Erstellt von"}, {"AUFGABE", "Aufgabe"},
        {"POS_ID", "JounalPOS ID"},       {"ABGERECHNET", "Abg."},       {"BELEG", "BelegNr."},
        {"ZEIT", "Gesamt"},               {"KOMMENTAR_PLAINTEXT", "Kommentar (Plain)"}};
    for (const auto& [name, label] : labels)
        q.fieldDef(QString::fromLatin1(name)).displayLabel = QString::fromUtf8(label);
    for (const char* name : {"BEGINN", "ENDE"})
        q.fieldDef(QString::fromLatin1(name)).displayFormat = QStringLiteral("dd.MM.yyyy hh:mm");
    // These columns come from joins or expressions, so they cannot be written back.
    for (const char* name : {"AUFGABE", "BELEG", "ZEIT", "STEMPEL"})
        q.fieldDef(QString::fromLatin1(name)).readOnly = true;
    for (const char* name : {"ZP_ID", "MA_ID", "TYP", "BEGINN", "ERSTELLT", "POS_ID", "ABGERECHNET", "DEL_FLAG"})
        q.fieldDef(QString::fromLatin1(name)).required = true;
    q.fieldDef(QStringLiteral("STEMPEL")).visible = false;
    q.addCalculatedField(QStringLiteral("ZEIT_STD"), TJEXFieldKind::String, QStringLiteral("Stunden"));
    q.addCalculatedField(QStringLiteral("CALC_ABGERECHNET"), TJEXFieldKind::Boolean, QStringLiteral("Abg"));
    // A stamp missing either time shows "00:00" instead of formatting a NULL ZEIT. A stamp counts
    // as billed when ABGERECHNET is above 0.
    q.onCalcFields = [](TJEXDataSet& d) {
        const bool running = d.value(QStringLiteral("BEGINN")).isNull() || d.value(QStringLiteral("ENDE")).isNull();
        d.setValue(QStringLiteral("ZEIT_STD"),
                   running ? QStringLiteral("00:00") : TDM1::GetHourMinuteString(d.field(QStringLiteral("ZEIT")).asInteger()));
        d.setValue(QStringLiteral("CALC_ABGERECHNET"), d.field(QStringLiteral("ABGERECHNET")).asInteger() > 0);
    };
    // A new stamp belongs to m_projectId and the active user, with type "P". Its creation time and
    // begin are both taken from TJEXClock::now().
    q.onNewRecord = [this](TJEXDataSet& d) {
        const TJEXSettings& user = m_dm.Clients->Settings;
        d.setValue(QStringLiteral("ZP_ID"), m_projectId);
        d.setValue(QStringLiteral("TYP"), QStringLiteral("P"));
        d.setValue(QStringLiteral("MA_ID"), user.ActiveUserId);
        d.setValue(QStringLiteral("ERSTELLT_VON"), user.ActiveUserName);
        d.setValue(QStringLiteral("ERSTELLT"), TJEXClock::now());
        d.setValue(QStringLiteral("BEGINN"), TJEXClock::now());
    };
}

// GESAMT is forced to Float so the fractional minutes from the division survive, and GESAMT_STD
// shows them as hours.
void TTimeListController::SetupSumQuery()
{
    TJEXDataSet& s = *m_sum;
    s.setSql(QString::fromLatin1(SumSql));
    s.fieldDef(QStringLiteral("GESAMT")).displayFormat = QStringLiteral("#,0 min.;-#,0 min.");
    s.setFieldKind(QStringLiteral("GESAMT"), TJEXFieldKind::Float);
    s.addCalculatedField(QStringLiteral("GESAMT_STD"), TJEXFieldKind::String);
    s.onCalcFields = [](TJEXDataSet& d) {
        d.setValue(QStringLiteral("GESAMT_STD"), HoursText(d.field(QStringLiteral("GESAMT")).asFloat())
                                                     + QStringLiteral(" Std."));
    };
}

void TTimeListController::SetProjectId(int projectId)
{
    m_projectId = projectId;
}

// A null projects set clears m_followsMaster, so BindParams goes back to binding m_projectId. Both
// data sets follow the master by ZP_ID.
void TTimeListController::SetMasterSource(TJEXDataSet* projects)
{
    m_followsMaster = projects != nullptr;
    m_time->setMasterSource(projects, QStringLiteral("ZP_ID"), QStringLiteral("ZP_ID"));
    m_sum->setMasterSource(projects, QStringLiteral("ZP_ID"), QStringLiteral("ZP_ID"));
}

void TTimeListController::BindParams(TJEXDataSet& ds) const
{
    if (!m_followsMaster)
        ds.setParam(QStringLiteral("ZP_ID"), m_projectId);
    if (m_options.view == TTimeViewConditions::TodoTimes)
        ds.setParam(QStringLiteral("ZA_ID"), m_options.todoId);
}

// Both sets are closed before their conditions are replaced, then bound and opened with the view's
// row conditions (list) and sum conditions (sum) respectively. With no sort field the order
// becomes "BEGINN DESC, ENDE DESC, ZS_ID DESC".
QString TTimeListController::UpdateTimeQuery(const QString& sortField, const QString& sortDirection)
{
    const TTimeViewConditions c = TTimeViewConditions::build(m_options);
    m_time->close();
    m_time->deleteWhere();
    for (const QString& condition : c.list)
        m_time->addWhere(condition);
    m_time->setOrderBy(sortField.isEmpty() ? orderWithKey(DefaultOrder, QStringLiteral(" DESC"))
                                           : orderWithKey(sortField + sortDirection, sortDirection));
    m_sum->close();
    m_sum->deleteWhere();
    for (const QString& condition : c.sum)
        m_sum->addWhere(condition);
    BindParams(*m_time);
    BindParams(*m_sum);
    m_time->open();
    m_sum->open();
    return c.label;
}

// Cases: a closed list ignores the notice. Before rereading the row, the code records whether the
// stamp was listed and running. A stamp that newly appears and runs leaves the sum alone. A stamp
// that ran before goes through AddToSum, which adds nothing while it still runs because SUM gives
// NULL. Every other change rereads the sum.
void TTimeListController::stampWritten(int timeId, int projectId)
{
    if (!m_time->isOpen())
        return;
    if (timeId == TJEXDataChanges::Several) {
        severalWritten(projectId);
        return;
    }
    const int before = listedRow(timeId);
    const bool ran = before >= 0 && runsInRow(before);
    m_time->refreshRowByKey(timeId);
    // A sum that is closed, or that shows another project, is left as it is.
    if (!m_sum->isOpen() || m_sum->param(QStringLiteral("ZP_ID")).toInt() != projectId)
        return;
    const int after = listedRow(timeId);
    if (before < 0 && after >= 0 && runsInRow(after))
        return;  // a running stamp counts nothing in the sum yet
    if (ran) {
        AddToSum(timeId);
        return;
    }
    m_sum->refresh();
}

// Each set is reread only if it currently shows projectId.
void TTimeListController::severalWritten(int projectId)
{
    if (m_time->param(QStringLiteral("ZP_ID")).toInt() == projectId)
        m_time->refresh();
    if (m_sum->isOpen() && m_sum->param(QStringLiteral("ZP_ID")).toInt() == projectId)
        m_sum->refresh();
}

int TTimeListController::listedRow(int timeId) const
{
    return m_time->rowOfKey(timeId);
}

bool TTimeListController::runsInRow(int row) const
{
    // A NULL ENDE marks a stamp that is still running.
    return m_time->value(row, m_time->fieldIndex(QStringLiteral("ENDE"))).isNull();
}

// Example: GESAMT 90.5 gives 5430 seconds. A stamp of 600 seconds then gives (5430 + 600) / 60 =
// 100.5, the same as a full read. An empty sum starts from 0 seconds.
void TTimeListController::AddToSum(int timeId)
{
    if (!m_sum->isOpen())
        return;
    // The server adds the stamp's seconds to the total and divides as the sum
    // query does, so the figure equals a full read's. GESAMT is whole seconds
    // divided by 60 with at least two decimals: times 60 it gives them back.
    const bool empty = m_sum->isEmpty();
    const qint64 seconds = empty ? 0 : std::llround(m_sum->value(QStringLiteral("GESAMT")).toDouble() * 60.0);
    const TTimeViewConditions c = TTimeViewConditions::build(m_options);
    // The key plus the view's sum conditions: a stamp outside the summed view matches no row, so
    // SUM and the total are NULL.
    QStringList where{QStringLiteral("ZS_ID = :ZS_ID")};
    where << c.sum;
    auto q = m_dm.GetQuery();
    q->setSql(QStringLiteral("SELECT (:SEKUNDEN + SUM(UNIX_TIMESTAMP(ENDE) - UNIX_TIMESTAMP(BEGINN))) / 60 AS GESAMT "
                             "FROM ZEITEN_STEMPEL WHERE (")
              + where.join(QStringLiteral(") AND (")) + QLatin1Char(')'));
    q->bind(QStringLiteral("SEKUNDEN"), seconds);
    q->bind(QStringLiteral("ZS_ID"), timeId);
    // ZP_ID is taken from the sum's own parameter, so the added figure belongs to the project the
    // sum shows.
    q->bind(QStringLiteral("ZP_ID"), m_sum->param(QStringLiteral("ZP_ID")));
    if (c.bindsTodo)
        q->bind(QStringLiteral("ZA_ID"), m_options.todoId);
    q->exec();
    const QVariant total = q->isEmpty() ? QVariant() : q->value(QStringLiteral("GESAMT"));
    if (total.isNull())
        return;  // the stamp does not count in this sum
    // An empty sum gets its single row at index 0, with the project key, so later totals find it.
    // Otherwise the current row is overwritten in place.
    QVariantMap row{{QStringLiteral("GESAMT"), total.toString().toDouble()}};
    if (empty)
        row.insert(QStringLiteral("ZP_ID"), m_sum->param(QStringLiteral("ZP_ID")));
    m_sum->refreshRowValues(empty ? 0 : m_sum->currentRow(), row);
}

QString TTimeListController::CurrentStempel() const
{
    // A null string when nothing is listed. Finding then treats the current hash as differing from
    // any stored one.
    return m_time->isOpen() && !m_time->isEmpty() ? m_time->value(QStringLiteral("STEMPEL")).toString() : QString();
}

namespace {

// Each condition is put in its own parentheses so an OR inside one cannot bind across the AND. For
// example, {"A", "B OR C"} gives "(A) AND (B OR C)".
QString enclosedAnd(const QStringList& conditions)
{
    QStringList enclosed;
    for (const QString& condition : conditions)
        enclosed << QLatin1Char('(') + condition + QLatin1Char(')');
    return enclosed.join(QStringLiteral(" AND "));
}

}  // namespace

// Without a current stamp, only the project's stamps in the view are counted. With one, the row
// itself must still pass the view's check conditions, so a stamp moved out of the view reads as
// missing. Its hash, DEL_FLAG and a count under checkCount come back in the same row.
TTimeListChange TTimeListController::TimesChanged(int projectId, int timeId)
{
    const TTimeViewConditions c = TTimeViewConditions::build(m_options);
    QStringList where;
    QString sql;
    if (timeId <= 0) {
        sql = QStringLiteral("SELECT COUNT(ZS_ID) AS ANZ FROM ZEITEN_STEMPEL");
        where << QStringLiteral("ZP_ID=:ZP_ID");
    } else {
        sql = QStringLiteral("SELECT DEL_FLAG, %1 AS STEMPEL, (SELECT COUNT(ZS_ID) FROM ZEITEN_STEMPEL WHERE %2) AS ANZ "
                             "FROM ZEITEN_STEMPEL")
                  .arg(TJEXOwnTables::StempelExpression(TJEXOwnTables::Table::Times, QString()),
                       c.checkCount.join(QStringLiteral(" AND ")));
        where << QStringLiteral("ZS_ID=:ZS_ID");
    }
    where << c.check;
    auto q = m_dm.GetQuery();
    q->setSql(sql + QStringLiteral(" WHERE ") + enclosedAnd(where));
    q->bind(QStringLiteral("ZP_ID"), projectId);
    if (timeId > 0)
        q->bind(QStringLiteral("ZS_ID"), timeId);
    if (c.bindsTodo)
        q->bind(QStringLiteral("ZA_ID"), m_options.todoId);
    q->exec();
    // The count is compared with the number of rows the list holds now; a closed list counts as 0.
    const int shown = m_time->isOpen() ? m_time->rowCount() : 0;
    if (q->isEmpty())
        return Finding(timeId > 0, shown == 0, true, false, QString(), false);
    return Finding(timeId > 0, shown == 0, false, timeId > 0 && q->asBool(QStringLiteral("DEL_FLAG")),
                   timeId > 0 ? q->asString(QStringLiteral("STEMPEL")) : QString(),
                   q->asInt(QStringLiteral("ANZ")) != shown);
}

TTimeListChange TTimeListController::TimesChangedBeforeClock(int projectId, int timeId)
{
    // What the count of TimesChanged notices of another session's work before
    // a start or stop is mostly its new stamps. They carry keys above every
    // key the list holds (auto increment), so the project's index on ZP_ID
    // (with the primary key inside) finds them without reading the project's
    // other stamps; the view's conditions then apply to those few rows only.
    // The current row is compared by its hash as always.
    const TTimeViewConditions c = TTimeViewConditions::build(m_options);
    QStringList newer{QStringLiteral("ZP_ID=:ZP_ID"), QStringLiteral("ZS_ID > :NEUESTER")};
    newer << c.check;
    const QString newerCount = QStringLiteral("SELECT COUNT(ZS_ID) FROM ZEITEN_STEMPEL WHERE ") + enclosedAnd(newer);
    QString sql;
    if (timeId <= 0) {
        // An empty list holds no key: every stamp in the view is new to it.
        sql = QStringLiteral("SELECT (%1) AS NEU").arg(newerCount);
    } else {
        QStringList where{QStringLiteral("ZS_ID=:ZS_ID")};
        where << c.check;
        sql = QStringLiteral("SELECT DEL_FLAG, %1 AS STEMPEL, (%2) AS NEU FROM ZEITEN_STEMPEL WHERE %3")
                  .arg(TJEXOwnTables::StempelExpression(TJEXOwnTables::Table::Times, QString()), newerCount,
                       enclosedAnd(where));
    }
    auto q = m_dm.GetQuery();
    q->setSql(sql);
    q->bind(QStringLiteral("ZP_ID"), projectId);
    // A closed list binds 0, so every stamp of the project in the view counts as new.
    q->bind(QStringLiteral("NEUESTER"), m_time->isOpen() ? m_newestListed : 0);
    if (timeId > 0)
        q->bind(QStringLiteral("ZS_ID"), timeId);
    if (c.bindsTodo)
        q->bind(QStringLiteral("ZA_ID"), m_options.todoId);
    q->exec();
    const bool listEmpty = !m_time->isOpen() || m_time->isEmpty();
    if (q->isEmpty())
        return Finding(timeId > 0, listEmpty, true, false, QString(), false);
    // Here any newer stamp at all counts as a difference, instead of comparing a total with the
    // list length.
    return Finding(timeId > 0, listEmpty, false, timeId > 0 && q->asBool(QStringLiteral("DEL_FLAG")),
                   timeId > 0 ? q->asString(QStringLiteral("STEMPEL")) : QString(),
                   q->asInt(QStringLiteral("NEU")) > 0);
}

// Order of decisions: a missing row is Vanished unless the list is empty. Without a current stamp,
// only the count matters. A flagged-deleted row is Unchanged. A hash differing from the current
// one wins over a count change. For example, an edited row plus a new stamp gives RowChanged.
TTimeListChange TTimeListController::Finding(bool rowForm, bool listEmpty, bool rowMissing, bool rowDeleted,
                                             const QString& stempel, bool countDiffers) const
{
    if (rowMissing)
        return listEmpty ? TTimeListChange::Unchanged : TTimeListChange::Vanished;
    if (!rowForm)
        return countDiffers ? TTimeListChange::StampsChanged : TTimeListChange::Unchanged;
    if (rowDeleted)
        return TTimeListChange::Unchanged;
    if (!stempel.isEmpty() && stempel != CurrentStempel())
        return TTimeListChange::RowChanged;
    return countDiffers ? TTimeListChange::CountChanged : TTimeListChange::Unchanged;
}

void TTimeListController::NoteListedStamps()
{
    // Reset to 0 first, so a closed or empty list reports no listed key.
    m_newestListed = 0;
    if (!m_time->isOpen())
        return;
    const int key = m_time->fieldIndex(QStringLiteral("ZS_ID"));
    for (int row = 0, rows = m_time->rowCount(); row < rows; ++row)
        m_newestListed = std::max(m_newestListed, m_time->value(row, key).toLongLong());
}

void TTimeListController::NoteListedStamp(int row)
{
    const int key = m_time->fieldIndex(QStringLiteral("ZS_ID"));
    // Skips row numbers outside the list and data sets without a ZS_ID column.
    if (key >= 0 && row >= 0 && row < m_time->rowCount())
        m_newestListed = std::max(m_newestListed, m_time->value(row, key).toLongLong());
}

// Any stamp of the project with ABGERECHNET above 0 counts, flagged-deleted ones included.
bool TTimeListController::HasBilledTimes(int projectId)
{
    auto q = m_dm.GetQuery();
    q->setSql(QStringLiteral("SELECT ZS_ID FROM ZEITEN_STEMPEL WHERE ZP_ID = :ID AND ABGERECHNET > 0"));
    q->bind(QStringLiteral("ID"), projectId);
    q->exec();
    return !q->isEmpty();
}

bool TTimeListController::HasOpenTimes(int projectId)
{
    return m_dm.IsOpenTime(projectId);
}

const char* const TTimeListController::LockedDeleteText =
    "Der Zeitstempel ist zur Zeit von einen anderen Benutzer gesperrt.\r\nLöschen nicht möglich!";

QString TTimeListController::DeleteQuestion(bool soft)
{
    QString text = QStringLiteral("Soll dieser Zeitstempel wirklich gelöscht werden?");
    // Removing the row (not soft) adds the warning that it cannot be undone.
    if (!soft)
        text += QStringLiteral("\r\nACHTUNG: Der Zeitstempel wird unwideruflich gelöscht!");
    return text;
}

void TTimeListController::DeleteCurrent(bool soft)
{
    // Key and project are read first, because after remove the current row is another stamp.
    const int stamp = m_time->value(QStringLiteral("ZS_ID")).toInt();
    const int project = m_time->value(QStringLiteral("ZP_ID")).toInt();
    if (soft) {
        // A row already in edit is flagged in the same post as its pending changes.
        if (!m_time->isEditing())
            m_time->edit();
        m_time->setValue(QStringLiteral("DEL_FLAG"), true);
        m_time->post();
    } else {
        m_time->remove();
    }
    // The change notice reaches the list and the sum, which stampWritten then brings up to date.
    m_dm.Changes.stampWritten(m_dm.Connection(), stamp, project);
}

QString TTimeListController::HoursText(double minutes)
{
    return TDM1::GetHourMinuteString(roundedMinutes(minutes));
}

QString TTimeListController::SumPanelText(double minutes, const QLocale& locale)
{
    QString shown = QStringLiteral("0");
    // Anything that rounds below one minute, negatives included, shows "0". Otherwise the number
    // is shown in its shortest form without group separators. For example, 1234.5 shows "1234.5",
    // and its hours are those of 1234 minutes.
    if (roundedMinutes(minutes) >= 1) {
        QLocale plain = locale;
        plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
        shown = plain.toString(minutes, 'f', QLocale::FloatingPointShortest);
    }
    return QStringLiteral("Gesamtzeit: ") + shown + QStringLiteral(" min. (") + HoursText(minutes) + QStringLiteral(" Std.)");
}

QString TTimeListController::SumPanelText() const
{
    // A closed or empty sum shows 0 minutes.
    const double minutes = m_sum->isOpen() && !m_sum->isEmpty() ? m_sum->value(QStringLiteral("GESAMT")).toDouble() : 0.0;
    return SumPanelText(minutes);
}

TTimeListButtons TTimeListController::Buttons(const TTimeListButtonInput& in)
{
    TTimeListButtons b;
    const bool rows = in.timesHaveRows;
    b.print = rows && in.canPrint;
    // Rows allow delete and edit only while the current stamp is not flagged deleted; delete also
    // needs the right to delete.
    b.remove = rows && !in.stampDeleted && in.canDelete;
    b.edit = rows && !in.stampDeleted;
    b.add = in.projectsHaveRows && in.canInsert;
    b.teamviewer = in.projectsHaveRows && in.useTeamviewer;
    b.showView = in.projectsHaveRows;
    b.grid = rows;
    b.startTimeAllowed = in.projectsHaveRows;
    // Restore is offered only for a flagged-deleted stamp in project status 0 or 1. Assign is
    // offered only in status 0, for a stamp that is neither billed nor deleted.
    b.gridRestore = rows && in.stampDeleted && (in.projectStatus == 0 || in.projectStatus == 1);
    b.gridAssign = rows && in.projectStatus == 0 && in.stampBilled == 0 && !in.stampDeleted;
    return b;
}
