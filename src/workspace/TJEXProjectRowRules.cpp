/*
 * Turns the current project row's state and the user's rights into which buttons, fields and
 * panels of the project window are enabled or shown, as one function that only fills and returns a
 * TJEXProjectEnables.
 */
#include "workspace/TJEXProjectRowRules.h"

#include "workspace/TJEXTimeCodes.h"

TJEXProjectEnables ProjectRowEnables(const TJEXProjectRowState& row, const TJEXProjectRights& rights)
{
    // A live row exists and is not soft-deleted; a saved row exists with a project id above 0,
    // whether or not it is deleted.
    const bool live = row.hasRows && !row.deleted;
    const bool saved = row.hasRows && row.projectId > 0;
    TJEXProjectEnables e;
    // Finishing needs a live row in status 2 (to bill) with a linked document, so status 2 with
    // documentId 0 keeps the button off.
    e.finish = live && row.status == TJEXTimeCodes::ProjectToBill && row.documentId > 0;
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
    // Tag 1 for status 1 to 3 or for any deleted row, 0 only for an active, undeleted one; status
    // 0 and deleted gives 1.
    e.detailsTag = (row.status >= 1 || row.deleted) ? 1 : 0;
    e.archiveDocumentLabel = e.documentPanels ? QStringLiteral("Beleg:") : QStringLiteral("- Kein Beleg zugeteilt - ");
    return e;
}
