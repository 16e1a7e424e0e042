#pragma once

#include "signin/TJEXServerLock.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class TDM1;
class TJEXDataSet;

enum class TTodoMode { tmAdd, tmEdit };

// Which parts of the task editor the user may change now.
struct TTodoEditState {
    bool contentsEnabled = false;  // subject, description, priority, progress, due date, estimate
    bool statusEnabled = false;
    bool saveVisible = false;
    bool closeVisible = true;
};

// The logic of the task editor: one task of ZEITEN_AUFGABEN, added or edited,
// guarded by the task lock (module 12020) from showing to closing, the status
// and priority rules and the checks before saving. The dialog TfrmTodo shows
// it and says to the user what it finds; no widgets and no messages here.
class TTodoEditorController {
public:
    explicit TTodoEditorController(TDM1& dm);
    ~TTodoEditorController();

    TJEXDataSet& qryTodo() { return *m_todo; }

    void SetProjectId(int id) { m_projectId = id; }
    int ProjectId() const { return m_projectId; }
    void SetTodoId(int id) { m_todoId = id; }
    int TodoId() const { return m_todoId; }
    void SetMode(TTodoMode mode) { m_mode = mode; }
    TTodoMode Mode() const { return m_mode; }
    void SetIsArchiv(bool on) { m_isArchiv = on; }
    bool IsArchiv() const { return m_isArchiv; }
    QString Headline() const;  // "Aufgabe hinzufügen" / "Aufgabe bearbeiten"

    // Opens the task (a new row when adding) and, for an existing task the
    // user may change, takes its lock; a lock held elsewhere makes the
    // opening read-only and gives true: the dialog says so (LockedText).
    bool FormShow();
    // Releases the lock and closes the task; unsaved changes are dropped.
    void FormClose();

    TTodoEditState EditState() const;
    bool SaveOffered() const { return EditState().saveVisible; }
    // What Ctrl+S saves: the offered save, and a new task also without "Speichern".
    bool SaveByKeyOffered() const;
    bool CanEdit() const { return m_canEdit; }

    // The status combo's index (status / 10) and priority.
    static int StatusIndex(int status);
    int CurrentStatusIndex() const;
    // Whether the status from the combo reopens a done task: the user is asked first (ReopenQuestion).
    bool StatusIndexReopens(int index) const;
    // A new status from the combo (a reopened task loses its end).
    void SetStatusIndex(int index);
    void SetPriority(int index);
    // Progress kept within 0..100.
    static int ClampProgress(int value);
    void SetProgress(int value);

    enum class TSaveResult { Saved, SubjectMissing, StampRunning, NotOffered };
    // Applies the rules before saving and writes the task. By key (Ctrl+S) a
    // new task saves even without "Speichern"; an existing one only with it.
    // SubjectMissing is for the user to read (SubjectMissingText). A task set
    // done while a stamp of anyone runs on it is not saved (StampRunning, told
    // by StampRunningMessage): no stamp runs on a done task, as none starts on one.
    TSaveResult Save(bool byKey = false);
    // Who runs the stamp that refused the last save, and since when.
    QString StampRunningMessage() const;

    // The estimated-time list: display text and minutes, from the TODO_TIME
    // lines (whole minutes, one per line; 0 and non-numbers dropped; values
    // beyond the column's range clamped). Empty text: the built-in list.
    static QList<QPair<QString, int>> EstimatedTimes(const QString& todoTime);
    static QString EstimatedTimeText(int minutes);
    // The settings' time list as typed: the message for its first line that is
    // no whole number of minutes from 1 to the column's maximum; empty when all are.
    static QString EstimatedTimesError(const QString& todoTime);

    static const char* const LockedText;
    static const char* const SubjectMissingText;
    static const char* const ReopenQuestion;
    static const char* const StampRunningText;
    static constexpr int MaxEstimatedMinutes = 32767;  // GESCHAETZT_ZEIT is a SMALLINT

private:
    void SetupQuery();
    void BeforePost();
    void EnsureEditing();
    bool FindRunningStamp();

    TDM1& m_dm;
    std::unique_ptr<TJEXDataSet> m_todo;
    int m_projectId = 0;
    int m_todoId = 0;
    TTodoMode m_mode = TTodoMode::tmAdd;
    bool m_isArchiv = false;
    bool m_canEdit = false;     // right and lock
    bool m_right = false;       // the edit right of module 12020
    bool m_lockFailed = false;
    TJEXServerLock m_todoLock;  // the task's lock while this opening holds it
    QString m_stampUser;        // the running stamp that refused the last save
    QDateTime m_stampStart;
};
