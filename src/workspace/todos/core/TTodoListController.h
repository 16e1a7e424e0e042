#pragma once

#include "workspace/times/core/TTimeRecordingController.h"
#include "workspace/todos/core/TTodoListChange.h"
#include "workspace/todos/core/TTodoViewConditions.h"

#include <QString>
#include <memory>

class TDM1;
class TJEXDataSet;

// What the task list's buttons and the task grid's menu may do now.
struct TTodoListButtonInput {
    bool todosHaveRows = false;
    bool projectsHaveRows = false;
    bool todoDeleted = false;
    bool todoHasBilledTimes = false;
    int projectStatus = 0;
    bool canPrint = false;
    bool canDelete = false;
    bool canInsert = false;
};

struct TTodoListButtons {
    bool print = false;
    bool remove = false;
    bool edit = false;
    bool add = false;
    bool todoTimesItem = false;  // "Aufgaben Zeitstempel" of the time view menu
    bool gridRestore = false;    // "Wiederherstellen" of the task grid's menu
    bool gridAssign = false;     // "Projekt zuweisen" of the task grid's menu
    bool grid = false;
};

// The tasks of the current project (qryTodo): the twelve views, the check for
// changes other sessions made meanwhile, deleting with the task's stamps, and
// the small rules and texts of the list. No widgets.
class TTodoListController {
public:
    explicit TTodoListController(TDM1& dm);
    ~TTodoListController();

    TJEXDataSet& qryTodo() { return *m_todo; }

    // Follow the project list's current row by its ZP_ID (or a fixed project).
    void SetMasterSource(TJEXDataSet* projects);
    void SetProjectId(int projectId) { m_projectId = projectId; }

    TTodoViewOptions Options() const { return m_options; }
    void SetOptions(const TTodoViewOptions& options) { m_options = options; }
    // The options of the window's switches with the due states of the global
    // settings and the program clock's day.
    TTodoViewOptions CurrentOptions(int view, bool hideFinished, bool showDeleted) const;

    // Rebuilds the conditions and order for the options and opens the list.
    // Returns the view label (null: leave the label).
    QString UpdateTodoQuery(const QString& orderBy = QString());

    // What other sessions changed of the list and its current task; only reads.
    TTodoListChange TodosChanged(int projectId, int todoId);
    bool TodoHasBilledTimes(int projectId, int todoId);

    // Deletes the current task with its stamps in one transaction: soft marks
    // both (and cuts the task's document links), hard removes both. A failure
    // changes nothing and leaves the list as it was.
    void DeleteCurrent(bool soft);
    // A task written by anyone: its row shows it as stored (a task of another
    // project stays out by the list's conditions); several tasks of the shown
    // project (id 0) read the list again.
    void todoWritten(int todoId, int projectId);
    static QString DeleteQuestion(bool soft);

    // The current task as a task stamp needs it.
    TTimeTodo CurrentTodo() const;

    static TTodoListButtons Buttons(const TTodoListButtonInput& in);
    static int CalcStatus(int status);
    // The grid hint of a CALC_STATUS; null for other values (hint unchanged).
    static QString StatusHint(int calcStatus);

    static const char* const VanishedText;
    static const char* const ListChangedText;
    static const char* const RowChangedText;

private:
    void SetupQuery();
    void DeleteStamps(const QString& sql);

    TDM1& m_dm;
    std::unique_ptr<TJEXDataSet> m_todo;
    TTodoViewOptions m_options;
    int m_projectId = 0;
    bool m_followsMaster = false;
};
