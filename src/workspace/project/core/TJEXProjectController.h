#pragma once

#include "platform/TJEXDataSet.h"
#include "workspace/project/core/TJEXProjectChange.h"
#include "workspace/project/core/TJEXProjectQuery.h"
#include "workspace/project/core/TJEXProjectRowRules.h"

#include <QColor>
#include <QObject>
#include <QTimer>
#include <functional>

class TDM1;
class TJEXProjectChangeReaction;

// The main window's project query and what works on it without widgets: the
// list's conditions and search countdown, the current project of the whole
// window, the change check that notices what other users did meanwhile, and
// the running-stamp check. The window follows the current project through
// currentProjectChanged; the time and task lists either follow that signal or
// take the list as their master (ZP_ID). The rows are read through projects();
// their values are written through TJEXProjectRecord (and the ERP link beside it).
class TJEXProjectController : public QObject {
    Q_OBJECT
public:
    explicit TJEXProjectController(TDM1& dm, QObject* parent = nullptr);

    const TJEXDataSet& projects() const { return m_list; }
    // The list as the source of the grid and of the lists that follow its row:
    // they move its current row; its values are written only by the record rules.
    TJEXDataSet& listSource() { return m_list; }
    // The current row is read again from the server (its values changed by a stamp or task).
    void RefreshCurrentRow() { m_list.refreshRecord(); }

    // ---- list ------------------------------------------------------------------------------
    TJEXProjectListOptions& Options() { return m_options; }
    const TJEXProjectListOptions& Options() const { return m_options; }
    // Rebuilds the conditions and the order and opens the query.
    void UpdateProjectQuery();
    // Re-reads the list keeping the current project where it still exists, then asks
    // the task and time lists to do the same (reloadRequested).
    void ReloadLists();
    // The ORDER BY text of the list's grid (empty: none). Asked, not told: the
    // order is read at the moment the query is built, and the grid (a widget of
    // the list page above) holds it; a signal could not hand back the answer.
    std::function<QString()> SortText;

    // ---- search countdown -------------------------------------------------------------------
    static constexpr int SearchTicks = 20;
    static constexpr int SearchInterval = 100;  // ms
    void edSucheChange(const QString& text);   // every change restarts the countdown
    void SearchTimerTimer();                    // one tick
    QTimer SearchTimer;
    int TimerCount() const { return FTimerCount; }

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
    // The check with the window's answer to it (messages, reloads, page):
    // true when what the caller holds of the project is out of date.
    bool ProjectOutOfDate(int projectId);
    // The window's answer (the page manager; set once it exists, after this controller).
    void setChangeReaction(TJEXProjectChangeReaction* reaction) { m_reaction = reaction; }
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

    // ---- look of the list ----------------------------------------------------------------------
    struct RowLook {
        QColor text;       // invalid: the default colour
        bool strikeOut = false;
    };
    // Deleted rows red and struck out; closed ones silver unless the filter shows only them.
    static RowLook ProjectRowLook(bool deleted, int status, int filter);
    // The hint of a status, priority or document cell; empty for other columns and values.
    static QString ProjectCellHint(const QString& fieldName, int value);

    // A project opened unchanged: the task list reads its tasks anew (todoReloadRequested).
    void reloadTodos() { emit todoReloadRequested(); }

    // The current row was saved: evaluated again, and the lists follow the key a first save gave it.
    void CurrentRowSaved() { AfterScroll(); }

signals:
    // The current row moved to another project (0: none), also after every open.
    void currentProjectChanged(int projectId);
    // The current row was re-evaluated (scroll, open, refresh, save): enables follow it.
    void currentRowEvaluated();
    // The task and time lists re-read their rows (refresh command, change check).
    void reloadRequested();
    // The task list re-reads its rows (a project was opened unchanged).
    void todoReloadRequested();

private:
    // The record rules and the ERP link write the row and the entering/deleting state.
    friend class TJEXProjectRecord;
    friend class TJEXProjectErpLink;

    void SetUpQuery();
    void AfterScroll();

    TJEXDataSet m_list;
    bool FIsNewRecord = false;
    bool FOnDelete = false;
    TJEXProjectChangeReaction* m_reaction = nullptr;
    TDM1& DM;
    TJEXProjectListOptions m_options;
    int FTimerCount = 0;
    int m_lastProjectId = -1;
};
