#pragma once

#include <QSqlDatabase>
#include <QString>

class TDM1;
class TJEXDataSet;

// Moving a time stamp, or a task with all its stamps, to another active
// project, and restoring soft-deleted stamps, tasks and projects. No widgets:
// the grid menus ask the user, this class writes and says how it went. Every
// write runs in one transaction, a write that finds no row is an error, and
// each committed write is announced through the data module's change notice.
class TJEXRowMover {
public:
    enum class Kind { None, Time, Todo, Project };
    enum class RestoreOutcome {
        Restored,
        Nothing,  // no row or a list without restore: nothing written
        Locked,   // the project is open in an editor elsewhere: nothing written
    };

    explicit TJEXRowMover(TDM1& dm);

    // The picker's projects: undeleted, active, the user's own or public, without
    // the source project (":MA_ID" the user, ":SRC" the source project).
    static QString PickerSql();
    static void PreparePicker(TJEXDataSet& picker, int userId, int sourceProjectId);

    // The stamp becomes a project stamp of the target without a billing position.
    void AssignTimeToProject(int stampId, int projectId);
    // The task and all its stamps (deleted ones too) move; they lose their ERP position and document.
    void AssignTodoToProject(int todoId, int projectId);

    // The question the user answers before a restore; empty for a list that has nothing to restore.
    static QString RestoreQuestion(Kind kind);
    // Clears DEL_FLAG (the user said yes to RestoreQuestion). A project is
    // written only while its record lock is held.
    RestoreOutcome Restore(Kind kind, int id);

    static const char* const TimeQuestion;
    static const char* const TodoQuestion;
    static const char* const ProjectQuestion;

private:
    void RestoreRow(Kind kind, int id);
    void ExecTouching(const QString& sql, const QVariantMap& params);
    int ProjectOf(Kind kind, int id);
    void Announce(Kind kind, int id, int projectId);

    TDM1& m_dm;
};
