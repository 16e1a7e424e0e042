/*
 * Turns the time list's findings into messages for the user. answer maps each TTimeListChange to
 * an error or a warning and reports whether the list must be reloaded. answerOpenTimes stops a
 * billing run when the project has no open times left.
 */
#include "workspace/times/TTimeListChangeAnswer.h"

#include "ui/TGUXDialog.h"

bool TTimeListChangeAnswer::answer(TGUXDialog& dialog, TTimeListChange found)
{
    // Unchanged is the one finding that returns false. A vanished stamp gets an error, and the
    // three kinds of change each get a warning that announces the reload.
    switch (found) {
    case TTimeListChange::Unchanged: return false;
    case TTimeListChange::Vanished:
        dialog.Error(QStringLiteral("Der Zeitstempel ist nicht mehr verfügbar oder gelöscht!"));
        return true;
    case TTimeListChange::StampsChanged:
        dialog.Warning(QStringLiteral("Die Zeitstempel wurden zwischenzeitlich geändert!\r\nZeitstempel werden neu geladen"));
        return true;
    case TTimeListChange::RowChanged:
        dialog.Warning(QStringLiteral("Der Zeitstempel wurde zwischenzeitlich geändert!\r\nZeitstempel wird neu geladen"));
        return true;
    case TTimeListChange::CountChanged:
        dialog.Warning(QStringLiteral("Die Zeitstelmpel wurden zwischenzeitlich geändert!\r\nZeitstempel werden neu geladen"));
        return true;
    }
    // A value outside the listed cases falls through the switch and counts as not out of date.
    return false;
}

bool TTimeListChangeAnswer::answerOpenTimes(TGUXDialog& dialog, bool hasOpenTimes)
{
    if (hasOpenTimes)
        return true;
    dialog.setErrorType(TGUXErrorType::etFatal);
    dialog.setDialogType(TGUXDialogTyp::dtNone);
    dialog.Show(QStringLiteral("Es sind keine Zeiten zum Abrechnen offen!"));
    return false;
}
