#pragma once

#include "signin/TJEXServerLock.h"

#include <QObject>
#include <QPointer>
#include <QString>

class IJEXProjectChangeAnswer;
class IJEXProjectQuestions;
class IJEXProjectTimes;
class TDM1;
class TJEXDataSet;
class TJEXProjectController;
struct TJEXProjectQuestion;

// Why the window is left with a change of the project row not saved yet.
enum class TJEXWindowLeave { SignInAgain, Close };

// The life of the current project row without widgets: a new project, the
// record lock taken at the first edit and released at every save, the checks
// and fields filled at saving, status, priority and progress changes with
// their questions, closing, deleting (soft or hard), finishing its tasks.
// Every write that spans several statements runs in one transaction.
class TJEXProjectRecord : public QObject {
    Q_OBJECT
public:
    // times: the window's time recording (its running stamp); none: no stamp runs in this window.
    TJEXProjectRecord(TDM1& dm, TJEXProjectController& list, const IJEXProjectTimes* times = nullptr,
                      QObject* parent = nullptr);
    ~TJEXProjectRecord() override;

    // Who shows its messages and questions and answers a project changed by
    // others (the project pages); none: nothing is asked, any change refuses.
    void setUser(IJEXProjectQuestions* questions, IJEXProjectChangeAnswer* changeAnswer);

    // ---- state of the window ------------------------------------------------------------
    bool FromReceipt = false;    // a document is being linked: an empty name is accepted once
    QString LastCustomerNo;

    // ---- operations ---------------------------------------------------------------------------
    // Appends a new row when the list is in browse state; false otherwise.
    bool AddProject();
    // Saves the row if it is being edited (number, rights row and row in one transaction);
    // false when the save was refused (its message was shown).
    bool Save();
    // The row waits to be saved while the list is to move, be read again or
    // be closed (another page, a calendar bar, a search, "Aktualisieren"; the
    // list asks this before each): a new project is saved on the user's "Ja"
    // (number, row and rights row in one transaction), dropped on "Nein" or
    // without a name; a changed project is saved on "Ja", its change dropped on
    // "Nein"; an unchanged edit is left. False keeps the row as it is
    // ("Abbrechen", or a save refused with its message). Database errors pass.
    bool SettlePending();
    // Cancels a row being edited. The project lock stays until ReleaseEditLock
    // (an edit taken up again needs no new one; the open project gives it back
    // when the window lets the project go).
    void Cancel();
    // Gives the project lock back (leaving the project, an abandoned edit).
    void ReleaseEditLock();
    // Save() where nothing can correct a refused row (the archive page): a
    // refused or failed save drops the change and gives the lock back (its
    // message was shown or the error goes on); false when it was not saved.
    bool SaveOrDrop();
    // The window is about to close: changes of the row not yet saved are
    // saved ("Ja": the normal save with its checks), thrown away ("Nein") or
    // keep the window open ("Abbrechen"), as the user answers; a row without
    // changes is left without a question. A save that cannot reach the server
    // offers to leave without the change (a new sign-in, or closing) or to
    // stay. True when the window may close.
    bool ConfirmWindowClose(TJEXWindowLeave leave);

    enum class Outcome { Unchanged, Refused, Changed, ChangedToList };
    Outcome ChangeStatus(int newStatus);         // project page
    Outcome ChangeArchiveStatus(int newStatus);  // archive page (reopens closed projects)
    // True when the user declines to close the project (asked only with open stamps or tasks).
    bool ConfirmCloseProject(int projectId);
    void FinishProjectTodos(int projectId);
    // Keeps the priority in the row; an existing row is saved at once.
    bool ChangePriority(int priority);
    static int ClampProgress(int value) { return value < 0 ? 0 : (value > 100 ? 100 : value); }

    enum class DeleteButton { ProjectPage, ArchivePage };
    static QString DeleteQuestion(DeleteButton button, int status, bool softDelete);
    // True when the project was deleted (the window then shows the list page).
    bool DeleteProject(DeleteButton button);

    // The project row, for the controls that edit it (the field binder).
    TJEXDataSet& Row() { return Query; }
    // Our own delete came to its end as a vanished project: the next one is news again.
    void OwnDeleteNoticed();

    static const char* const LockedText;
    static const char* const EmptyNameText;
    static const char* const StatusRunningText;
    static const char* const DeleteRunningText;
    static const char* const DeleteOpenedText;
    static const char* const ReopenText;
    static const char* const PlanEndBeforeStartText;
    static const char* const SaveChangesText;
    static const char* const UnsavedNewProjectText;
    static const char* const SaveWithoutConnectionText;
    static const char* const StoredBeforeConnectionLostText;

signals:
    // A save was refused for the empty name (true: mark the name edit and focus it), or a save passed its checks.
    void nameErrorChanged(bool refused);
    // A save was refused for the value of this field (the message was shown): it is to be corrected there.
    void fieldRefused(const QString& field);
    // The project lock was refused: the row stays read-only until it is opened again.
    void lockRefused();
    // A new project's row is committed (a save of its own, or the first link
    // to a document): the window that shows it counts it as open.
    void newProjectStored(int projectId);
    // A new project was dropped as the user said (or for want of a name): its page has nothing to show.
    void newProjectDropped();

private:
    void SetUpHandlers();
    int Ask(const TJEXProjectQuestion& question);
    void Tell(const char* text);
    bool OutOfDate(int projectId);
    void NewRecord();
    void BeforeEdit();
    void BeforePost();
    void AfterPost();
    void ReleaseEditLockAfterWrite();
    bool EnterEdit();
    bool PlanEndBeforeStart() const;
    bool CheckChanged(int projectId);
    bool LeaveWithoutConnection(TJEXWindowLeave leave);
    bool HasRunning(int projectId);
    bool SetStatus(int newStatus, bool reopen);
    int Status() const;
    int ProjectId() const;
    bool HoldsEditLock(int projectId) const;
    void DropEdit() noexcept;
    bool TakeEditLock(int projectId);
    const char* DeleteRefusal(int projectId);
    void RefuseDelete(const char* reason);
    // The project row, its tasks and its stamps went (or were marked deleted) together.
    void AnnounceDeleted(int projectId);
    bool SoftDeleteProject(int projectId);
    bool HardDeleteProject(int projectId);

    TDM1& DM;
    TJEXProjectController& List;
    TJEXDataSet& Query;
    const IJEXProjectTimes* m_times;
    IJEXProjectQuestions* m_questions = nullptr;
    IJEXProjectChangeAnswer* m_changeAnswer = nullptr;
    TJEXServerLock m_editLock;  // the project lock, from the first edit to the save
    bool m_sessionLostAfterWrite = false;  // the edit's UPDATE returned, the session went before the lock
    QPointer<TJEXDataSet> m_handled;  // the list whose handlers are ours, while it lives
};
