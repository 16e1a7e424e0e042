/*
 * Turns a snapshot of the project list's current row and the user's rights into the project
 * window's enable and visibility flags, the reason billing is refused, and the mark the list gives
 * a row. All three functions are pure: they read only their arguments, so any caller that passes
 * the same row and rights gets the same answer.
 */
#include "workspace/project/core/TJEXProjectRowRules.h"

#include "workspace/TJEXTimeCodes.h"

namespace {

// Billing takes the listed times of a project set to "Abrechnen" into its
// document and saves the project: the first reason that stands in the way.
TJEXFinishRefusal FinishRefusal(const TJEXProjectRowState& row, const TJEXProjectRights& rights)
{
    // The checks run in this order and only the first failing one is reported: a deleted row that
    // also has no document yields Deleted, not NoDocument.
    if (!row.hasRows)
        return TJEXFinishRefusal::NoProject;
    if (row.deleted)
        return TJEXFinishRefusal::Deleted;
    if (row.status != TJEXTimeCodes::ProjectToBill)
        return TJEXFinishRefusal::NotToBill;
    if (row.documentId <= 0)
        return TJEXFinishRefusal::NoDocument;
    if (!rights.canEdit)
        return TJEXFinishRefusal::NoRight;
    if (!row.hasTimes)
        return TJEXFinishRefusal::NoTimes;
    return TJEXFinishRefusal::None;
}

}  // namespace

TJEXProjectEnables ProjectRowEnables(const TJEXProjectRowState& row, const TJEXProjectRights& rights)
{
    // live means a row that is not soft-deleted; saved means a row with a stored id, deleted or
    // not. deleteArchive, info and statusArchive need only live, so they also hold for a row whose
    // projectId is still 0.
    const bool live = row.hasRows && !row.deleted;
    const bool saved = row.hasRows && row.projectId > 0;
    TJEXProjectEnables e;
    e.finishRefusal = FinishRefusal(row, rights);
    e.finish = e.finishRefusal == TJEXFinishRefusal::None;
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
    // documentFields and documentPanels are always opposite: with the default documentId -1 the
    // fields are enabled and the panels hidden.
    e.documentFields = row.documentId <= 0;
    e.documentPanels = row.documentId > 0;
    e.projectDetails = row.hasRows;
    e.detailsTag = ProjectInArchive(row.status, row.deleted) ? 1 : 0;
    return e;
}

bool ProjectInArchive(int status, bool deleted)
{
    // Any status of 1 or more counts, so only status 0 and below keep an undeleted project off the
    // archive page.
    return status >= 1 || deleted;
}

TJEXProjectRowMark ProjectRowMark(bool deleted, int status, int filter)
{
    if (deleted)
        return TJEXProjectRowMark::Deleted;
    // Deleted is checked first and wins over closed; under the closed filter a closed row stays
    // Plain.
    if (status == TJEXTimeCodes::ProjectClosed && filter != TJEXTimeCodes::ProjectClosed)
        return TJEXProjectRowMark::Closed;
    return TJEXProjectRowMark::Plain;
}
