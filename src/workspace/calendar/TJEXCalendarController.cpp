/*
 * Serves the calendar page. It turns the rows of the open project list into planner items, reads
 * the staff as planner resources, chooses the view and title for a view button's tag, and writes a
 * dragged item's new dates back through the project record. Change stores the chosen view and its
 * item source, so it must run before Title and Items, which read them. MoveItem edits the located
 * row of the list and saves it through the record. A refused save or a database error undoes the
 * edit through Abandon.
 */
#include "workspace/calendar/TJEXCalendarController.h"

#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/project/core/TJEXProjectRowRules.h"
#include "workspace/TJEXTimeCodes.h"

#include <algorithm>

namespace {

// Items need these three fields; if the list lacks any of them, ItemsFromRows gives no items at
// all.
const QString KeyField = QStringLiteral("ZP_ID");
const QString StartField = QStringLiteral("PLAN_START");
const QString EndField = QStringLiteral("PLAN_ENDE");

// German names, not the system's: the rest of the program speaks German too.
const char* const MonthNames[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
// Ordered Monday first to match QDate::dayOfWeek, which runs from 1 (Monday) to 7 (Sunday).
const char* const DayNames[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};

// A project the window opens on the archive page, where it is read-only:
// its planned dates stay as they are in the calendar too.
bool isArchived(const QVariant& status, const QVariant& deleted)
{
    return ProjectInArchive(status.toInt(), deleted.toBool());
}

QString monthName(const QDate& day)
{
    // Only valid dates reach this, because PeriodText checks them first, so month() lies between 1
    // and 12.
    return QString::fromUtf8(MonthNames[day.month() - 1]);
}

QString dayName(const QDate& day)
{
    return QString::fromUtf8(DayNames[day.dayOfWeek() - 1]);
}

// "14.12.–20.12.2026", or with both years when the days lie in two.
QString dayRange(const QDate& from, const QDate& to)
{
    // Across a year end the first day keeps its year as well, e.g. "28.12.2026–03.01.2027".
    const QString firstFormat = from.year() == to.year() ? QStringLiteral("dd.MM.") : QStringLiteral("dd.MM.yyyy");
    return from.toString(firstFormat) + QStringLiteral("–") + to.toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

TJEXCalendarController::TJEXCalendarController(TDM1& dm, TJEXDataSet& projects, TJEXProjectRecord& record)
    : DM(dm), Projects(projects), Record(record)
{
}

TJEXCalendarController::ViewChoice TJEXCalendarController::Choice(int tag)
{
    // Tag 0, and any tag not listed, falls through to the month view.
    switch (tag) {
    case 1: return {QStringLiteral("<b>Wochenübersicht</b>"), TJEXPlannerView::Week, false, Source::Week};
    case 2: return {QStringLiteral("<b>Tagesübersicht</b>"), TJEXPlannerView::Day, false, Source::Day};
    case 3: return {QStringLiteral("<b>Planungsübersicht</b>"), TJEXPlannerView::TimeLine, true, Source::Month};
    default: break;
    }
    return {QStringLiteral("<b>Monatsübersicht</b>"), TJEXPlannerView::Month, false, Source::Month};
}

TJEXCalendarController::ViewChoice TJEXCalendarController::Change(int tag)
{
    ViewChoice choice = Choice(tag);
    // The planning view keeps the source of the view shown before it. After the week view it keeps
    // Source::Week, so its items carry no resource; the Source::Month in its choice only counts as
    // a fallback.
    if (choice.keepsSource)
        choice.source = m_source;
    m_source = choice.source;
    m_choice = choice;
    return choice;
}

QString TJEXCalendarController::Title(const QDate& date, const QDate& firstDay, int dayCount) const
{
    const QString period = PeriodText(m_choice.view, date, firstDay, dayCount);
    // When the period is empty because the dates are invalid, the bold view name stands alone.
    return period.isEmpty() ? m_choice.title : m_choice.title + QLatin1Char(' ') + period;
}

QString TJEXCalendarController::PeriodText(TJEXPlannerView view, const QDate& date, const QDate& firstDay, int dayCount)
{
    if (!date.isValid() || !firstDay.isValid())
        return {};
    // A day count below 1 counts as 1, so lastDay is never before firstDay; firstDay 14.12.2026
    // with 7 days gives 20.12.2026.
    const QDate lastDay = firstDay.addDays(std::max(1, dayCount) - 1);
    switch (view) {
    case TJEXPlannerView::Month: return monthName(date) + QLatin1Char(' ') + QString::number(date.year());
    case TJEXPlannerView::Week:
        // Gives e.g. "KW 51 – 14.12.–20.12.2026"; the week number is that of the first shown day.
        return QStringLiteral("KW %1 – %2").arg(firstDay.weekNumber()).arg(dayRange(firstDay, lastDay));
    case TJEXPlannerView::Day: return dayName(date) + QStringLiteral(", ") + date.toString(QStringLiteral("dd.MM.yyyy"));
    case TJEXPlannerView::TimeLine:
        return QStringLiteral("KW %1 bis %2 – %3")
            .arg(firstDay.weekNumber())
            .arg(lastDay.weekNumber())
            .arg(dayRange(firstDay, lastDay));
    }
    return {};
}

QList<TJEXPlannerItem> TJEXCalendarController::Items() const
{
    // Week-sourced items get no resource (-1); every other source files items under their staff
    // member.
    return ItemsFromRows(Projects, m_source != Source::Week);
}

QList<TJEXPlannerItem> TJEXCalendarController::ItemsFromRows(const TJEXDataSet& projects, bool withResource)
{
    QList<TJEXPlannerItem> items;
    // A closed list gives an empty planner rather than an error.
    if (!projects.isOpen())
        return items;
    const int key = projects.fieldIndex(KeyField);
    const int start = projects.fieldIndex(StartField);
    const int end = projects.fieldIndex(EndField);
    const int subject = projects.fieldIndex(QStringLiteral("NAME"));
    // The description's plain twin: the stored one is RTF.
    const int notes = projects.fieldIndex(QStringLiteral("BESCHREIBUNG_PLAINTEXT"));
    const int owner = projects.fieldIndex(QStringLiteral("MA_ID"));
    const int status = projects.fieldIndex(QStringLiteral("STATUS"));
    const int deleted = projects.fieldIndex(QStringLiteral("DEL_FLAG"));
    if (key < 0 || start < 0 || end < 0)
        return items;
    for (int row = 0; row < projects.rowCount(); ++row) {
        const QDateTime from = projects.value(row, start).toDateTime();
        const QDateTime to = projects.value(row, end).toDateTime();
        // A row lacking either planned date is left out of the planner.
        if (!from.isValid() || !to.isValid())
            continue;
        TJEXPlannerItem item;
        item.key = projects.value(row, key).toInt();
        item.start = from;
        item.end = to;
        item.subject = subject >= 0 ? projects.value(row, subject).toString() : QString();
        item.notes = notes >= 0 ? projects.value(row, notes).toString() : QString();
        item.resource = withResource && owner >= 0 ? projects.value(row, owner).toInt() : -1;
        // An archived or deleted project is marked fixed, matching MoveItem, which refuses to
        // write it.
        item.fixed = isArchived(status >= 0 ? projects.value(row, status) : QVariant(),
                                deleted >= 0 ? projects.value(row, deleted) : QVariant());
        items.append(item);
    }
    return items;
}

QList<TJEXPlannerResource> TJEXCalendarController::Resources()
{
    // The staff are read again on each call, so reopening the page picks up changes.
    TJEXDataSet& staff = *DM.qryStaff;
    if (staff.isOpen())
        staff.refresh();
    else
        staff.open();
    QList<TJEXPlannerResource> resources;
    const int id = staff.fieldIndex(QStringLiteral("MA_ID"));
    const int name = staff.fieldIndex(QStringLiteral("ANZEIGE_NAME"));
    for (int row = 0; row < staff.rowCount(); ++row)
        resources.append({staff.value(row, id).toInt(), staff.value(row, name).toString()});
    return resources;
}

bool TJEXCalendarController::MoveItem(int projectId, const QDateTime& start, const QDateTime& end)
{
    // Each early false leaves the row untouched: no edit right, the project is not in the list, it
    // is archived, or the edit is refused.
    if (!DM.Clients->CanEdit(TJEXTimeCodes::ModuleProjects))
        return false;
    if (!Projects.isOpen() || !Projects.locate(KeyField, projectId))
        return false;
    if (isArchived(Projects.value(QStringLiteral("STATUS")), Projects.value(QStringLiteral("DEL_FLAG"))))
        return false;
    // The record's edit hook checks for changes by others and takes the lock.
    if (!Projects.edit())
        return false;
    Projects.setValue(StartField, start);
    Projects.setValue(EndField, end);
    try {
        if (Record.Save())
            return true;
    } catch (const EDatabaseError&) {
        // The row is reverted and the lock released before the error goes on to the caller, which
        // shows it.
        Abandon();
        throw;
    }
    // A save that returns false is undone the same way.
    Abandon();
    return false;
}

// A refused or failed save: the row returns to what the list read and the lock goes.
void TJEXCalendarController::Abandon()
{
    // The row's values return first, then the lock taken by the edit hook is given up.
    Record.Cancel();
    Record.ReleaseEditLock();
}
