/*
 * Turns a change-check result into a message, a reread of the lists and an Answer. The Answer
 * tells the caller whether what it holds is out of date and which page to show. A closed or
 * status-changed project sends the user to the list, and a changed one only warns. A vanished one
 * may stay on the archive page while deleted projects are listed.
 */
#include "workspace/project/TJEXProjectChangeAnswer.h"

#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "ui/TGUXDialog.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectRecord.h"

const char* const TJEXProjectChangeAnswer::VanishedText = "Das Project ist nicht mehr verfügbar oder gelöscht!";
const char* const TJEXProjectChangeAnswer::ClosedMeanwhileText = "Das Projekt wurde zwischenzeitlich abgeschlossen!";
const char* const TJEXProjectChangeAnswer::StatusChangedText =
    "Der Status des Projekts wurde zwischenzeitlich geändert!\r\nÖffnen Sie das Projekt erneut.";
const char* const TJEXProjectChangeAnswer::ChangedText =
    "Das Projekt wurde zwischenzeitlich geändert!\r\nProjekt wird neu geladen";

TJEXProjectChangeAnswer::TJEXProjectChangeAnswer(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects,
                                                 TJEXProjectRecord& record)
    : m_dm(dm), m_ui(ui), m_projects(projects), m_record(record)
{
}

TJEXProjectChangeAnswer::Answer TJEXProjectChangeAnswer::answer(TJEXProjectChange found)
{
    switch (found) {
    // The default Answer: not out of date, and no page change.
    case TJEXProjectChange::Unchanged: return {};
    case TJEXProjectChange::Vanished: return vanished();
    case TJEXProjectChange::Closed:
    case TJEXProjectChange::StatusChanged:
        m_ui.Dialog().Error(
            QString::fromUtf8(found == TJEXProjectChange::Closed ? ClosedMeanwhileText : StatusChangedText));
        m_projects.ReloadLists();
        // The lists are read again before answering, so the list page shows the new state.
        return {true, TWorkspacePage::List};
    case TJEXProjectChange::Changed:
        m_ui.Dialog().Warning(QString::fromUtf8(ChangedText));
        // Out of date, but with no page change: the caller stays on its page.
        return {true, std::nullopt};
    }
    // Reached only for a value outside the enumerators, and answered as Unchanged.
    return {};
}

// A project deleted meanwhile that the list still shows (deleted ones shown)
// stays current, on the archive page; otherwise the list is shown.
TJEXProjectChangeAnswer::Answer TJEXProjectChangeAnswer::vanished()
{
    // The message is left out while the controller reports a delete in progress.
    if (!m_projects.isDeleting())
        m_ui.Dialog().Error(QString::fromUtf8(VanishedText));
    if (m_projects.Options().showDeleted) {
        const int current = m_projects.CurrentProjectId();
        m_projects.ReloadLists();
        // The project counts as still listed only if the same positive id is current after the
        // reread. An id of 0, or a different id, falls through to the list.
        if (current == m_projects.CurrentProjectId() && current > 0)
            return {false, TWorkspacePage::Archive};
    }
    m_record.OwnDeleteNoticed();
    return {true, TWorkspacePage::List};
}
