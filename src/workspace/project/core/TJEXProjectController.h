#pragma once

#include "platform/TJEXDataSet.h"
#include "workspace/project/core/TJEXProjectChange.h"
#include "workspace/project/core/TJEXProjectQuery.h"
#include "workspace/project/core/TJEXProjectRowRules.h"

#include <QObject>
#include <QTimer>
#include <functional>

class EDatabaseError;
class TDM1;

// The main window's project query and what works on it without widgets: the
// list's conditions and search countdown, the current project of the whole
// window, the change check that notices what other users did meanwhile, and
// the running-stamp check. The window follows the current project through
// currentProjectChanged; the time and task lists either follow that signal or
// take the list as their master (ZP_ID). The rows are read through projects();
// their values are written through TJEXProjectRecord (and the ERP link beside it).
// A committed write of a project, or of a stamp or task of the current project,
// announced by the data module's change notice, is shown in the list at once.
class TJEXProjectController : public QObject {
    Q_OBJECT
public:
    explicit TJEXProjectController(TDM1& dm, QObject* parent = nullptr);

    const TJEXDataSet& projects() const { return m_list; }
    // The list as the source of the grid and of the lists that follow its row:
    // they move its current row; its values are written only by the record rules.
    TJEXDataSet& listSource() { return m_list; }

    // ---- list ------------------------------------------------------------------------------
    TJEXProjectListOptions& Options() { return m_options; }
    const TJEXProjectListOptions& Options() const { return m_options; }
    // Rebuilds the conditions and the order and opens the query (not while a
    // row being edited stays: the record rules ask about it first).
    void UpdateProjectQuery();
    // Re-reads the list keeping the current project where it still exists, then asks
    // the task and time lists to do the same (reloadRequested).
    void ReloadLists();
    // Asks the task and time lists to re-read their rows (the list itself was just read).
    void reloadFollowingLists() { emit reloadRequested(); }
    // Asks the task list to re-read its rows (a project opened unchanged).
    void reloadTodos() { emit todoReloadRequested(); }
    // The ORDER BY text of the list's grid (empty: none). Asked, not told: the
    // order is read at the moment the query is built, and the grid (a widget of
    // the list page above) holds it; a signal could not hand back the answer.
    std::function<QString()> SortText;

    // ---- search ----------------------------------------------------------------------------------
    static constexpr int SearchTicks = 20;
    static constexpr int SearchInterval = 100;  // ms
    // The search text as the user types it: the list is read again once the
    // typing pauses, SearchTicks ticks after the last change.
    void setSearchText(const QString& text);
    bool searchPending() const { return m_searchTimer.isActive(); }
    // A project is opened from the list: a search still counting down waits
    // until the list is shown again, so the row opened stays the current one.
    void holdSearch();
    // The list is shown again: a held search reads it now.
    void resumeSearch();
    int searchTicksLeft() const { return FTimerCount; }

    // ---- current project ------------------------------------------------------------------
    int CurrentProjectId() const;
    TJEXProjectRowState CurrentRowState() const;
    TJEXProjectRights Rights() const;
    // Moves to the project; false when the list does not hold it.
    bool Locate(int projectId);
    // The current row was saved for the first time: it takes its place in the list's order.
    void PlaceNewRow();

    // ---- checks ---------------------------------------------------------------------------------
    // What changed of the project since the list read it; nothing while a
    // new project is being entered. Only reads.
    TJEXProjectChange ProjectChanged(int projectId);
    // Raises the project's open counter ZAEHLER when the project is still as
    // the list read it (the change check and the raise in one statement, one
    // round trip when a project is opened); false, and nothing raised, when it
    // changed or vanished (ProjectChanged tells what).
    bool RaiseOpenCountIfUnchanged(int projectId);
    // An open, undeleted stamp of any user on the project.
    bool HasRunningTime(int projectId);

    // A new project is being entered (not saved yet).
    bool isNewRecord() const { return FIsNewRecord; }
    // Our own delete of the current project runs: its vanishing is no news.
    bool isDeleting() const { return FOnDelete; }

signals:
    // The current row moved to another project (0: none), also after every open.
    void currentProjectChanged(int projectId);
    // The current row was re-evaluated (scroll, open, refresh, save): enables follow it.
    void currentRowEvaluated();
    // The task and time lists re-read their rows (refresh command, change check).
    void reloadRequested();
    // The task list re-reads its rows (a project was opened unchanged).
    void todoReloadRequested();
    // A read the controller ran on its own (search countdown, write notice)
    // was refused; the window tells the user.
    void readRefused(const EDatabaseError& error);

private:
    // Runs a read of the controller's own; a refusal goes out as readRefused.
    void runReported(const std::function<void()>& step);
    // The record rules and the ERP link write the row and the entering/deleting state.
    friend class TJEXProjectRecord;
    friend class TJEXProjectErpLink;

    void SetUpQuery();
    void AfterScroll();
    void searchTick();
    // The change notices of committed writes.
    void projectWritten(int projectId);
    void detailWritten(int projectId);
    void refreshCurrentRow();
    // The current row was saved with another status or deletion mark than it was shown with.
    bool statusWritten() const;
    bool lists(int projectId) const;

    TJEXDataSet m_list;
    bool FIsNewRecord = false;
    bool FOnDelete = false;
    TDM1& m_dm;
    TJEXProjectListOptions m_options;
    QTimer m_searchTimer;
    int FTimerCount = 0;  // ticks left of the search countdown
    bool m_searchHeld = false;
    int m_lastProjectId = -1;
    // The current row's status and deletion mark as last read from the server.
    struct ShownRow {
        int projectId = 0;
        int status = 0;
        bool deleted = false;
    } m_shown;
};
