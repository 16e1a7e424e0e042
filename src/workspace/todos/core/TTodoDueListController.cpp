/*
 * Holds the read-only query behind the due-task list and the rules that fill it. BuildDueStateList
 * copies the global settings, the user and today's date into the options. RefreshDueQuery then
 * clears the query and refills its WHERE conditions, parameters and order from Build and OrderBy.
 * The Pages table maps each period 1 to 4 to its button caption, page caption and picture. Periods
 * outside that range get empty texts, picture -1 and no period filter.
 */
#include "workspace/todos/core/TTodoDueListController.h"

#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "workspace/todos/core/TTodoListController.h"

const char* const TTodoDueListController::SelectSql =
    "SELECT ZA.*, CONCAT_WS(' ',ZP.KUN_NAME1,ZP.KUN_NAME2,ZP.KUN_NAME3) AS KUN_NAME, ZP.NAME, ZP.PROJEKTNUMMER\n"
    "FROM ZEITEN_AUFGABEN ZA\n"
    "INNER JOIN ZEITEN_PROJEKT ZP ON ZP.ZP_ID=ZA.ZP_ID\n"
    "ORDER BY ZA.FAELLIG";
const char* const TTodoDueListController::LayoutKey = "ZEITEN_AUFGABEN_FAELLIG";
const char* const TTodoDueListController::PositionKey = "SOFTWARE/Orbeka/1.5/TQ/Forms/TodoDueForm";

namespace {

// One row per period page: the toolbar caption with its Alt letter, the group box caption and the
// picture index.
struct PeriodPage {
    const char* button;
    const char* caption;
    int image;
};

// Index = period - 1. The buttons' captions carry their Alt letters.
const PeriodPage Pages[] = {
    {"&Fällig", "Fällige Aufgaben", TdmImages::DueImage},
    {"diese &Woche", "Fällige Aufgaben diese Woche", TdmImages::DueWeekImage},
    {"&nächsten 7 Tage", "Fällige Aufgaben nächsten 7 Tage", TdmImages::DueNextSevenImage},
    {"diesen &Monat", "Fällige Aufgaben diesen Monat", TdmImages::DueMonthImage},
};

const PeriodPage* pageOf(int period)
{
    // Periods outside 1..4 give nullptr, and each caller turns that into its own empty result. For
    // example, period 3 gives Pages[2], "nächsten 7 Tage".
    return period >= TTodoDuePeriod::Due && period <= TTodoDuePeriod::Month ? &Pages[period - 1] : nullptr;
}

}  // namespace

TTodoDueListController::TTodoDueListController(TDM1& dm)
    : m_dm(dm), m_todo(std::make_unique<TJEXDataSet>(dm.Connection()))
{
    TJEXDataSet& q = *m_todo;
    q.setSql(QString::fromLatin1(SelectSql));
    q.setReadOnly(true);
    // Both date columns show day and time, for example 05.03.2024 14:30.
    for (const char* name : {"FAELLIG", "ERSTELLT"})
        q.fieldDef(QString::fromLatin1(name)).displayFormat = QStringLiteral("dd.MM.yyyy hh:mm");
    q.addCalculatedField(QStringLiteral("CALC_STATUS"), TJEXFieldKind::Integer, QStringLiteral("S"));
    // CALC_STATUS is worked out per record from STATUS by the task list's own rule, so both lists
    // show the same status pictures.
    q.onCalcFields = [](TJEXDataSet& d) {
        d.setValue(QStringLiteral("CALC_STATUS"),
                   TTodoListController::CalcStatus(d.field(QStringLiteral("STATUS")).asInteger()));
    };
}

TTodoDueListController::~TTodoDueListController() = default;

void TTodoDueListController::BuildDueStateList()
{
    TJEXClients& clients = *m_dm.Clients;
    const TJEXGlobalValues& settings = clients.GlobalSettings().values();
    // The options are a snapshot: changes to the settings while the list is open take effect only
    // at the next showing.
    m_options.dueStates = TTodoDuePeriod::StateList(settings);
    m_options.noInterrupted = settings.projectNoInterrupt;
    m_options.userId = clients.Settings.ActiveUserId;
    m_options.today = TJEXClock::today();
}

TTodoDueListController::Conditions TTodoDueListController::Build(const TTodoDueOptions& o)
{
    Conditions c;
    // These conditions always apply: the task and project are not deleted, the project status is
    // below 2, and with noInterrupted also not 1.
    c.conditions << QStringLiteral("ZA.DEL_FLAG=0") << QStringLiteral("ZP.DEL_FLAG=0 AND ZP.STATUS < 2");
    if (o.noInterrupted)
        c.conditions << QStringLiteral("ZP.STATUS != 1");
    // Another user's private project is none of this user's business.
    c.conditions << QStringLiteral("ZP.MA_ID = :MA_ID OR ZP.PRIVAT = 0");
    // :MA_ID is bound on every build, because the privacy condition is always present.
    c.params.insert(QStringLiteral("MA_ID"), o.userId);
    // An unknown period stops here, so the list shows every task that passes the base conditions,
    // with no due filter.
    if (!pageOf(o.period))
        return c;
    const TTodoDuePeriod::Conditions due = TTodoDuePeriod::PeriodConditions(
        TTodoDuePeriod::Period(o.period), o.today, o.dueStates, QStringLiteral("ZA."));
    c.conditions << due.conditions;
    // The period's TODAY or FROMDATE/TODATE parameters are merged with MA_ID. Their names differ,
    // so none overwrites another.
    c.params.insert(due.params);
    return c;
}

QString TTodoDueListController::OrderBy(const QString& gridOrder)
{
    if (gridOrder.isEmpty())
        return QStringLiteral("ZA.FAELLIG");
    QString order = gridOrder;
    // CALC_STATUS is calculated and not a database column, so its sort is turned into the stored
    // status. For example, "CALC_STATUS DESC" becomes "ZA.STATUS DESC"; the 11 is the length of
    // "CALC_STATUS".
    if (order.startsWith(QLatin1String("CALC_STATUS")))
        order.replace(0, 11, QStringLiteral("ZA.STATUS"));
    return order;
}

void TTodoDueListController::RefreshDueQuery(const QString& gridOrder)
{
    TJEXDataSet& q = *m_todo;
    // The WHERE list, the order and the parameters are cleared first. Without this, each refresh
    // would add its conditions to those of the last one.
    q.close();
    q.deleteWhere();
    q.setOrderBy(QString());
    q.clearParams();
    const Conditions c = Build(m_options);
    for (const QString& condition : c.conditions)
        q.addWhere(condition);
    for (auto it = c.params.cbegin(); it != c.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.setOrderBy(OrderBy(gridOrder));
    q.open();
}

int TTodoDueListController::CurrentProjectId() const
{
    const TJEXDataSet& q = *m_todo;
    // A closed or empty query gives 0, which callers treat as no project.
    return q.isOpen() && !q.isEmpty() ? q.value(QStringLiteral("ZP_ID")).toInt() : 0;
}

QString TTodoDueListController::ButtonCaption(int period)
{
    const PeriodPage* page = pageOf(period);
    return page ? QString::fromUtf8(page->button) : QString();
}

QString TTodoDueListController::PageCaption(int period)
{
    const PeriodPage* page = pageOf(period);
    return page ? QString::fromUtf8(page->caption) : QString();
}

int TTodoDueListController::PageImage(int period)
{
    const PeriodPage* page = pageOf(period);
    return page ? page->image : -1;
}
