/*
 * Maps a project row's mark to its text colour and strike-out, and the integer of a status,
 * priority or document cell to its hint text; both functions are static and hold no state.
 */
#include "workspace/project/TProjectListLook.h"

#include "GUX/TGUXStyle.h"
#include "workspace/TJEXTimeCodes.h"

TProjectListLook::RowLook TProjectListLook::rowLook(TJEXProjectRowMark mark)
{
    RowLook look;
    switch (mark) {
    case TJEXProjectRowMark::Deleted:
        look.text = TGUXStyle::alertTextColor();
        look.strikeOut = true;
        break;
    case TJEXProjectRowMark::Closed: look.text = TGUXStyle::dimmedTextColor(); break;
    // A plain row keeps the invalid colour, which the caller reads as the grid's default.
    case TJEXProjectRowMark::Plain: break;
    }
    return look;
}

QString TProjectListLook::cellHint(const QString& fieldName, int value)
{
    if (fieldName == QLatin1String("PRIORITAET"))
        return (value >= 0 && value <= 2) ? TJEXTimeCodes::PriorityHint(value) : QString();
    if (fieldName == QLatin1String("CALC_PROCESS")) {
        if (value == 0)
            return QStringLiteral("Vorgang zum Projekt vorhanden");
        if (value == 1)
            return QStringLiteral("KEIN Vorgang zum Projekt vorhanden");
        // Any other value, such as a negative one, gives no hint.
        return {};
    }
    if (fieldName == QLatin1String("STATUS"))
        return (value >= 0 && value <= 3) ? TJEXTimeCodes::ProjectStatusHint(value) : QString();
    return {};
}
