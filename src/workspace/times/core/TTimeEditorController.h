#pragma once

#include "billing/BillingEngine.h"
#include "signin/TJEXServerLock.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class TDM1;
class TJEXDataSet;

enum class TTimeMode { tmAdd, tmEdit };

// Which parts of the stamp editor the user may change now.
struct TTimeEditState {
    bool todoEnabled = false;
    bool todoDeleteEnabled = false;
    bool progressEnabled = false;
    bool toolbarEnabled = false;
    bool textReadOnly = true;
    bool timesEnabled = false;
    bool saveVisible = false;
    bool closeVisible = true;
    bool projectProgressEnabled = false;
};

// The questions a save of the stamp editor may put to the user, in the order
// it puts them.
enum class TTimeSaveQuestion {
    None,
    TakeOverStart,       // the stamp moved to a task that starts later: give it the stamp's start?
    SaveWithoutTodo,     // the task is open elsewhere: save the stamp without the task's change?
    TodoDone,            // the task's progress is 100: set it done?
    SaveWithoutProject,  // the project is open elsewhere: save the stamp without the progress?
};

// The user's answers to the questions of one save, given so far.
class TTimeSaveAnswers {
public:
    void give(TTimeSaveQuestion question, bool yes) { m_answers.insert(question, yes); }
    std::optional<bool> of(TTimeSaveQuestion question) const
    {
        const auto found = m_answers.constFind(question);
        return found == m_answers.cend() ? std::nullopt : std::optional<bool>(*found);
    }

private:
    QMap<TTimeSaveQuestion, bool> m_answers;
};

// The logic of the time stamp editor: one stamp of ZEITEN_STEMPEL with the
// project's tasks and the project's progress, the stamp lock (module 12030)
// from showing to closing, the checks before saving and the questions after.
// The dialog TfrmTime shows it and asks the user what a save asks; no
// widgets and no messages here.
class TTimeEditorController : public QObject {
    Q_OBJECT

public:
    explicit TTimeEditorController(TDM1& dm, QObject* parent = nullptr);
    ~TTimeEditorController() override;

    TJEXDataSet& qryTime() { return *m_time; }
    TJEXDataSet& qryTodo() { return *m_todo; }
    TJEXDataSet& qryProject() { return *m_project; }

    // Properties the caller sets before showing, Mode last.
    void SetProjectId(int id) { m_projectId = id; }
    int ProjectId() const { return m_projectId; }
    void SetTimeId(int id) { m_timeId = id; }
    int TimeId() const { return m_timeId; }
    void SetTimeStop(bool on) { m_timeStop = on; }
    bool TimeStop() const { return m_timeStop; }
    void SetProjectState(int state) { m_state = state; }
    int ProjectState() const { return m_state; }
    void SetMode(TTimeMode mode);  // opens the stamp and the lists for the mode
    TTimeMode Mode() const { return m_mode; }

    QString Headline() const;
    // Takes the stamp lock; a lock held elsewhere makes the dialog read-only
    // (state 99) and gives true: the dialog says so (LockedText).
    bool FormShow();
    // Releases the lock and closes the queries; unsaved changes are dropped.
    void FormClose();

    TTimeEditState EditState() const;
    bool SaveOffered() const;
    QString TimeErrorText() const { return m_timeError; }
    QString TimeText() const { return m_timeText; }
    void CalcTime(const QDateTime& from, const QDateTime& to);
    // The user set the begin ("BEGINN") or end ("ENDE") in a picker.
    void SetTimeField(const QString& field, const QDateTime& typed);

    // Choosing a task (or -1: none) and detaching it.
    void SetTodo(int todoId);
    void DetachTodo();
    int CurrentTodoId() const;
    // Progress of the chosen task and of the project, kept within 0..100.
    static int ClampProgress(int value);
    int SetTodoProgress(int value);
    int SetProjectProgress(int value);
    int TodoProgress() const;
    int ProjectProgress() const;

    enum class TSaveResult {
        Saved, EndBeforeBegin, NotOffered, TooLong, BilledMeanwhile, DeletedMeanwhile, NotSaved,
        Asks  // a question of the save waits for the user's answer (pendingQuestion)
    };
    // Checks the stamp, then writes the stamp and (when changed) the task and
    // the project in one transaction; a stamp billed or deleted since it was
    // opened is refused. The task and the project are written only under
    // their record locks: with one held elsewhere the stamp is saved without
    // that change when the user agrees (NotSaved when not). A question whose
    // answer is not among the answers given ends the call with Asks; the
    // caller asks the user and calls again with the answers so far, until
    // another result comes (the record locks taken stay held between the
    // calls). TooLong, BilledMeanwhile and DeletedMeanwhile are for the user
    // to read (TooLongText in TimeErrorText, the texts below). Database errors
    // pass with nothing saved and the changes kept in edit (the dialog stays
    // open).
    TSaveResult Save(const TTimeSaveAnswers& answers = {});
    TTimeSaveQuestion pendingQuestion() const { return m_pendingQuestion; }
    static QString questionText(TTimeSaveQuestion question);
    // No stamp longer than billing accepts is saved (31 days in minutes).
    static constexpr qint64 MaxStampMinutes = BillingEngine::MaxStampMinutes;

    // Whole minutes between two wall-clock times (absolute, cut).
    static qint64 Minutes(const QDateTime& from, const QDateTime& to);

    static const char* const BilledText;
    static const char* const LockedText;
    static const char* const EndBeforeBeginText;
    static const char* const TakeOverStartQuestion;
    static const char* const TodoDoneQuestion;
    static const char* const BilledMeanwhileText;
    static const char* const DeletedMeanwhileText;
    static const char* const TodoLockedQuestion;
    static const char* const ProjectLockedQuestion;
    static constexpr int LockedState = 99;

private:
    void SetupQueries();
    bool IsBilled() const;
    bool LocksOut() const;  // B or S of the edit state
    void LocateTodo(int todoId);
    // False while a question waits for its answer.
    bool BeforePost();
    bool SetTodoDoneWhenAgreed();
    std::optional<bool> answerTo(TTimeSaveQuestion question);
    TSaveResult Finished(TSaveResult result);
    enum class TStoredState { Open, Billed, Deleted };
    TStoredState StoredStateForUpdate();
    // The record lock of a changed row for the save; false while the question waits or when the user says no.
    bool LockForSave(TJEXDataSet& row, int module, const QString& keyField, TTimeSaveQuestion question,
                     TJEXServerLock& lock, bool& refused);
    QString TooLongText(const QDateTime& from, const QDateTime& to) const;

    TDM1& m_dm;
    std::unique_ptr<TJEXDataSet> m_time;
    std::unique_ptr<TJEXDataSet> m_todo;
    std::unique_ptr<TJEXDataSet> m_project;
    int m_projectId = 0;
    int m_timeId = 0;
    int m_state = 0;
    bool m_timeStop = false;
    TTimeMode m_mode = TTimeMode::tmAdd;
    bool m_canEdit = false;
    bool m_canEditTime = false;
    bool m_canEditProgress = false;
    bool m_canEditProjectProgress = false;
    bool m_readOnlyByRight = false;
    bool m_billedMeanwhile = false;   // found billed at a save: nothing more may change
    bool m_deletedMeanwhile = false;  // found deleted at a save: nothing more to save into
    TJEXServerLock m_stampLock;  // the stamp's lock while the editor has it open
    // The task's and the project's locks of a save, held from the first call to its result.
    TJEXServerLock m_todoSaveLock;
    TJEXServerLock m_projectSaveLock;
    TTimeSaveAnswers m_answers;  // those of the save running
    TTimeSaveQuestion m_pendingQuestion = TTimeSaveQuestion::None;
    QString m_timeError;
    QString m_timeText;
};
