#pragma once

#include "platform/TJEXDataSet.h"
#include "workspace/project/core/TJEXProjectQuery.h"
#include "workspace/project/core/TJEXProjectRowRules.h"

#include <QColor>
#include <QObject>
#include <QTimer>
#include <functional>

class TDM1;

// The main window's project query and what works on it without widgets: the
// list's conditions and search countdown, the current project of the whole
// window, the change check that notices what other users did meanwhile, and
// the running-stamp check. The window connects its pages through the hooks
// and follows the current project through currentProjectChanged; the time
// and task lists either follow that signal or take qryProjects as their
// master (ZP_ID).
class TJEXProjectController : public QObject {
    Q_OBJECT
public:
    explicit TJEXProjectController(TDM1& dm, QObject* parent = nullptr);

    TJEXDataSet qryProjects;

    // ---- list ------------------------------------------------------------------------------
    TJEXProjectListOptions& Options() { return m_options; }
    const TJEXProjectListOptions& Options() const { return m_options; }
    // Rebuilds the conditions and the order and opens the query.
    void UpdateProjectQuery();
    // Re-reads the list keeping the current project where it still exists, then asks
    // the task and time lists to do the same (reloadRequested).
    void ReloadLists();
    // The ORDER BY text of the list's grid (empty: none).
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
    // True when the project changed or vanished since the list read it (with the messages
    // the user needs); the caller reloads. Silent while a new project is being entered.
    bool ProjectChanged(int projectId);
    // An open, undeleted stamp of any user on the project.
    bool HasRunningTime(int projectId);

    bool FIsNewRecord = false;
    bool FOnDelete = false;

    // ---- look of the list ----------------------------------------------------------------------
    struct RowLook {
        QColor text;       // invalid: the default colour
        bool strikeOut = false;
    };
    // Deleted rows red and struck out; closed ones silver unless the filter shows only them.
    static RowLook ProjectRowLook(bool deleted, int status, int filter);
    // The hint of a status, priority or document cell; empty for other columns and values.
    static QString ProjectCellHint(const QString& fieldName, int value);

    // The current row was saved: evaluated again, and the lists follow the key a first save gave it.
    void CurrentRowSaved() { AfterScroll(); }

    // ---- hooks of the window ------------------------------------------------------------------
    std::function<void()> ShowListPage;
    std::function<void()> ShowArchivePage;

    static const char* const VanishedText;
    static const char* const ClosedMeanwhileText;
    static const char* const StatusChangedText;
    static const char* const ChangedText;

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
    void SetUpQuery();
    void AfterScroll();

    TDM1& DM;
    TJEXProjectListOptions m_options;
    int FTimerCount = 0;
    int m_lastProjectId = -1;
};
