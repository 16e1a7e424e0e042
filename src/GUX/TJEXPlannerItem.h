#pragma once

#include <QDateTime>
#include <QString>

// What the planner shows: a month, a week, one day with the resources side by
// side, or a time line of four weeks with one row per resource.
enum class TJEXPlannerView { Month, Week, Day, TimeLine };

// One entry of the planner. Times are the stored wall-clock values (labelled
// UTC); `resource` is the id of a planner resource, -1 for none.
struct TJEXPlannerItem {
    int key = 0;
    QDateTime start;
    QDateTime end;
    QString subject;
    QString notes;
    int resource = -1;
    bool fixed = false;  // shown, but neither moved nor resized

    bool operator==(const TJEXPlannerItem&) const = default;
};

// A column (day view) or row (time line) of the planner.
struct TJEXPlannerResource {
    int id = 0;
    QString name;

    bool operator==(const TJEXPlannerResource&) const = default;
};
