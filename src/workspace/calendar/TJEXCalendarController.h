#pragma once

#include "GUX/TJEXPlannerItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TDM1;
class TJEXDataSet;
class TJEXProjectRecord;

// The calendar page without widgets: which view and item source each of the
// four buttons chooses, the planner items made from the rows the project list
// holds, the staff as resources, and an item dragged to new dates written
// through the project data set (so the project's change check and record lock
// apply, and the lock is released after the save).
class TJEXCalendarController {
public:
    // Where the items come from: month and day take the project's owner (MA_ID)
    // as resource, the week shows all projects on one row.
    enum class Source { Month, Week, Day };

    struct ViewChoice {
        QString title;          // HTML
        TJEXPlannerView view;
        bool keepsSource;       // the time line keeps the items of the view chosen before
        Source source;
    };

    TJEXCalendarController(TDM1& dm, TJEXDataSet& projects, TJEXProjectRecord& record);

    // The choice of the button with the tag (0 month, 1 week, 2 day, 3 time line).
    static ViewChoice Choice(int tag);
    // Applies the choice of a button: the source follows unless the view keeps it.
    ViewChoice Change(int tag);
    Source source() const { return m_source; }

    // The planner's title for the last choice over the period it shows (the
    // planner's date, first day and number of days), in German whatever the
    // system's language: "<b>Monatsübersicht</b> Dezember 2026",
    // "<b>Wochenübersicht</b> KW 51 – 14.12.–20.12.2026".
    QString Title(const QDate& date, const QDate& firstDay, int dayCount) const;
    static QString PeriodText(TJEXPlannerView view, const QDate& date, const QDate& firstDay, int dayCount);

    // One item per row of the project list with both planned dates; projects
    // in the archive (interrupted, to bill, closed or deleted) are fixed.
    QList<TJEXPlannerItem> Items() const;
    static QList<TJEXPlannerItem> ItemsFromRows(const TJEXDataSet& projects, bool withResource);

    // Opens the data module's staff query; one resource per listed employee.
    QList<TJEXPlannerResource> Resources();

    // Gives the project the new planned dates and saves it. False when the
    // user may not edit projects, the project is not listed or in the archive,
    // or its edit was refused (changed meanwhile, or its lock held elsewhere:
    // the record's message was shown); nothing is written then and the
    // project's lock is not kept. Database errors pass.
    bool MoveItem(int projectId, const QDateTime& start, const QDateTime& end);

private:
    void Abandon();

    TDM1& DM;
    TJEXDataSet& Projects;
    TJEXProjectRecord& Record;
    Source m_source = Source::Month;
    ViewChoice m_choice = Choice(0);
};
