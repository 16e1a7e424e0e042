#pragma once

#include <QSqlDatabase>
#include <QString>

class TDM1;
class TJEXDataSet;

// Moving a time stamp, or a task with all its stamps, to another active
// project, and restoring soft-deleted stamps, tasks and projects. No widgets:
// the grid menus ask, this class writes. Every write runs in one transaction;
// a write that finds no row is an error.
class TJEXRowMover {
public:
    enum class Kind { None, Time, Todo, Project };

    explicit TJEXRowMover(TDM1& dm);

    // The picker's projects: undeleted, active, the user's own or public, without
    // the source project (":MA_ID" the user, ":SRC" the source project).
    static QString PickerSql();
    static void PreparePicker(TJEXDataSet& picker, int userId, int sourceProjectId);

    // The stamp becomes a project stamp of the target without a billing position.
    void AssignTimeToProject(int stampId, int projectId);
    // The task and all its stamps (deleted ones too) move; they lose their ERP position and document.
    void AssignTodoToProject(int todoId, int projectId);

    // The question asked before a restore; empty for a list that has nothing to restore.
    static QString RestoreQuestion(Kind kind);
    // Asks and clears DEL_FLAG. A project is written only while its record lock
    // is held; a lock held elsewhere shows the lock message. True when restored.
    bool Restore(Kind kind, int id);

    static const char* const TimeQuestion;
    static const char* const TodoQuestion;
    static const char* const ProjectQuestion;

private:
    void RestoreRow(Kind kind, int id);
    void ExecTouching(const QString& sql, const QVariantMap& params);

    TDM1& DM;
};
