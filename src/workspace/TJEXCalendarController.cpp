/*
 * Turns the planner's view buttons into view choices and feeds the planner from the already-loaded
 * project rows. Change remembers the data source of the last chosen view, Items reads the project
 * set with or without staff lanes depending on that source, and Resources reloads staff for those
 * lanes. MoveItem writes a dragged item's new times through the project record and rolls the row
 * back and releases its lock when the save does not go through.
 */
#include "workspace/TJEXCalendarController.h"

#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "workspace/TJEXProjectRecord.h"
#include "workspace/TJEXTimeCodes.h"

namespace {

const QString KeyField = QStringLiteral("ZP_ID");
const QString StartField = QStringLiteral("PLAN_START");
const QString EndField = QStringLiteral("PLAN_ENDE");

}  // namespace

TJEXCalendarController::TJEXCalendarController(TDM1& dm, TJEXDataSet& projects, TJEXProjectRecord& record)
    : DM(dm), Projects(projects), Record(record)
{
}

TJEXCalendarController::ViewChoice TJEXCalendarController::Choice(int tag)
{
    // Tags 1 to 3 pick week, day and planning; every other tag falls back to the month view.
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
    // The planning view keeps the source of the view before it: after tag 2 then tag 3 the source
    // stays Day, so Items still gives items with staff lanes.
    if (choice.keepsSource)
        choice.source = m_source;
    m_source = choice.source;
    return choice;
}

QList<TJEXPlannerItem> TJEXCalendarController::Items() const
{
    // Only the week source drops staff lanes; day and month items carry their staff member.
    return ItemsFromRows(Projects, m_source != Source::Week);
}

QList<TJEXPlannerItem> TJEXCalendarController::ItemsFromRows(const TJEXDataSet& projects, bool withResource)
{
    QList<TJEXPlannerItem> items;
    if (!projects.isOpen())
        return items;
    const int key = projects.fieldIndex(KeyField);
    const int start = projects.fieldIndex(StartField);
    const int end = projects.fieldIndex(EndField);
    const int subject = projects.fieldIndex(QStringLiteral("NAME"));
    // The description's plain twin: the stored one is RTF.
    const int notes = projects.fieldIndex(QStringLiteral("BESCHREIBUNG_PLAINTEXT"));
    const int owner = projects.fieldIndex(QStringLiteral("MA_ID"));
    // Key and both times are required; name, plain text and staff member are optional and stay
    // empty or -1 when their fields are missing.
    if (key < 0 || start < 0 || end < 0)
        return items;
    for (int row = 0; row < projects.rowCount(); ++row) {
        const QDateTime from = projects.value(row, start).toDateTime();
        const QDateTime to = projects.value(row, end).toDateTime();
        // Rows missing a valid start or end time are skipped rather than drawn at some default
        // time.
        if (!from.isValid() || !to.isValid())
            continue;
        TJEXPlannerItem item;
        item.key = projects.value(row, key).toInt();
        item.start = from;
        item.end = to;
        item.subject = subject >= 0 ? projects.value(row, subject).toString() : QString();
        item.notes = notes >= 0 ? projects.value(row, notes).toString() : QString();
        item.resource = withResource && owner >= 0 ? projects.value(row, owner).toInt() : -1;
        items.append(item);
    }
    return items;
}

QList<TJEXPlannerResource> TJEXCalendarController::Resources()
{
    TJEXDataSet& staff = *DM.qryStaff;
    // An open staff query is refreshed, so staff added since the last call appear as lanes.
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
    // locate also makes the project the current row, which edit and setValue then work on.
    if (!Projects.isOpen() || !Projects.locate(KeyField, projectId))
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
        Abandon(projectId);
        throw;
    }
    Abandon(projectId);
    return false;
}

// A refused or failed save: the row returns to what the list read and the lock goes.
void TJEXCalendarController::Abandon(int projectId)
{
    Record.Cancel();
    DM.ReleaseLock(TJEXTimeCodes::ModuleProjects, projectId);
}
