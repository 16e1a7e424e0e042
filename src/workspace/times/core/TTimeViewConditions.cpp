/*
 * Builds the conditions of the time list, its sum and its change check from one set of options.
 * list uses alias S and starts with the project link; sum always leaves out running and
 * soft-deleted stamps; check and checkCount follow the billed and deleted options. In views 2 and
 * 3 each of the four gets the view's task condition, and sum and checkCount get the project link
 * last.
 */
#include "workspace/times/core/TTimeViewConditions.h"

TTimeViewConditions TTimeViewConditions::build(const TTimeViewOptions& options)
{
    TTimeViewConditions c;
    c.list << QStringLiteral("S.ZP_ID = :ZP_ID");
    c.sum << QStringLiteral("ENDE IS NOT NULL") << QStringLiteral("DEL_FLAG=0");
    QString suffix;
    if (options.hideBilled) {
        c.list << QStringLiteral("ABGERECHNET = 0");
        c.sum << QStringLiteral("ABGERECHNET = 0");
        c.check << QStringLiteral("ABGERECHNET = 0");
        suffix = QStringLiteral(", ohne abgerechnete");
    }
    if (!options.showDeleted) {
        // The sum never counts soft-deleted stamps (its own condition above).
        c.list << QStringLiteral("S.DEL_FLAG=0");
        c.check << QStringLiteral("DEL_FLAG=0");
        c.checkCount << QStringLiteral(" DEL_FLAG=0 ");
    }
    if (options.hideBilled)
        c.checkCount << QStringLiteral(" ABGERECHNET=0 ");
    switch (options.view) {
    case AllTimes:
        c.label = QStringLiteral("Ansicht: Alle Zeiten") + suffix;
        break;
    case ProjectTimes:
        c.list << QStringLiteral("S.ZA_ID=-1");
        c.sum << QStringLiteral("ZA_ID=-1");
        c.check << QStringLiteral("ZA_ID=-1");
        c.checkCount << QStringLiteral("ZA_ID=-1");
        // Example: view 2 with hideBilled gives "Ansicht: Projekt Zeitstempel, ohne abgerechnete".
        c.label = QStringLiteral("Ansicht: Projekt Zeitstempel") + suffix;
        break;
    case TodoTimes:
        c.list << QStringLiteral("S.ZA_ID= :ZA_ID");
        c.sum << QStringLiteral("ZA_ID= :ZA_ID");
        c.check << QStringLiteral("ZA_ID= :ZA_ID");
        // Bound like the others, never pasted into the statement.
        c.checkCount << QStringLiteral("ZA_ID=:ZA_ID");
        // The caller binds :ZA_ID only when this is set; the other views use no such parameter.
        c.bindsTodo = true;
        c.label = QStringLiteral("Ansicht: Aufgabenzeiten") + suffix;
        break;
    // Any other view number adds no view condition and leaves label null, so the labels stay as
    // they are.
    default:
        break;
    }
    // The sum follows the current project like the list (the master link).
    c.sum << QStringLiteral("ZP_ID = :ZP_ID");
    c.checkCount << QStringLiteral("ZP_ID=:ZP_ID");
    return c;
}
