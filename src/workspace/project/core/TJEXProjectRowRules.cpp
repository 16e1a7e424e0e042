#include "workspace/project/core/TJEXProjectRowRules.h"

#include "workspace/TJEXTimeCodes.h"

namespace {

// Billing takes the listed times of a project set to "Abrechnen" into its
// document and saves the project: the first reason that stands in the way.
QString FinishRefusal(const TJEXProjectRowState& row, const TJEXProjectRights& rights)
{
    if (!row.hasRows)
        return QStringLiteral("Abrechnen nicht möglich: Es ist kein Projekt gewählt.");
    if (row.deleted)
        return QStringLiteral("Abrechnen nicht möglich: Das Projekt ist gelöscht.");
    if (row.status != TJEXTimeCodes::ProjectToBill)
        return QStringLiteral("Abrechnen nicht möglich: Das Projekt steht nicht auf \"Abrechnen\".");
    if (row.documentId <= 0)
        return QStringLiteral("Abrechnen nicht möglich: Dem Projekt ist kein Vorgang zugewiesen.");
    if (!rights.canEdit)
        return QStringLiteral("Abrechnen nicht möglich: Sie haben keine Berechtigung, das Projekt zu bearbeiten.");
    if (!row.hasTimes)
        return QStringLiteral("Abrechnen nicht möglich: Es sind keine Zeiten vorhanden.");
    return QString();
}

}  // namespace

TJEXProjectEnables ProjectRowEnables(const TJEXProjectRowState& row, const TJEXProjectRights& rights)
{
    const bool live = row.hasRows && !row.deleted;
    const bool saved = row.hasRows && row.projectId > 0;
    TJEXProjectEnables e;
    e.finishHint = FinishRefusal(row, rights);
    e.finish = e.finishHint.isEmpty();
    e.printList = row.hasRows && rights.canPrint;
    e.printProject = saved && rights.canPrint;
    e.deleteProject = saved && !row.deleted && rights.canDelete;
    e.deleteArchive = live && rights.canDelete;
    e.info = live && row.addressId > 0;
    e.restore = row.hasRows && row.deleted;
    e.statusArchive = live && rights.canEdit;
    e.status = saved && rights.canEdit;
    e.removeAddress = saved && !row.deleted && row.addressId > 0 && rights.canDelete;
    e.detailTools = row.projectId > 0;
    e.setEditControls = !row.newRecord;
    e.editControls = rights.canEdit;
    e.documentFields = row.documentId <= 0;
    e.documentPanels = row.documentId > 0;
    e.projectDetails = row.hasRows;
    e.detailsTag = ProjectInArchive(row.status, row.deleted) ? 1 : 0;
    e.archiveDocumentLabel = e.documentPanels ? QStringLiteral("Beleg:") : QStringLiteral("- Kein Beleg zugeteilt - ");
    return e;
}

bool ProjectInArchive(int status, bool deleted)
{
    return status >= 1 || deleted;
}
