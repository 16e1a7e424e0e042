#pragma once

#include "workspace/project/core/TJEXProjectChange.h"

#include <QDateTime>
#include <QObject>
#include <memory>

class IJEXErpDialogs;
class IJEXProjectChangeAnswer;
class IJEXProjectQuestions;
class IJEXProjectTimes;
class TDM1;
class TJEXCountedProjects;
class TJEXProjectController;
class TJEXProjectErpLink;
class TJEXProjectRecord;

// The project the window has open, with its one owner: the record rules
// (its edit lock, save, status, priority, delete), its ties to the ERP, and
// its open counter ZAEHLER, which guards it against deletes by others. The
// window makes it once its pages are made and hands it to the pages that
// show or write the project (project page, archive page, calendar); they
// ask it, and the window lets it go (client switch, closing).
//
// The count: the project shown on the project or archive page is counted
// once, however it was reached, and the one shown before is let go. Each
// count is noted in the local store (TJEXCountedProjects) until its -1 is
// written, so a crash or a lost connection leaves it to a later sign-in.
class TJEXOpenProject : public QObject {
    Q_OBJECT
public:
    // erpDialogs: how the ERP link asks the user; times: the window's time recording.
    TJEXOpenProject(TDM1& dm, TJEXProjectController& projects, std::unique_ptr<IJEXErpDialogs> erpDialogs,
                    std::unique_ptr<IJEXProjectTimes> times, QObject* parent = nullptr);
    ~TJEXOpenProject() override;

    TJEXProjectRecord& record() const { return *m_record; }
    TJEXProjectErpLink& erpLink() const { return *m_erpLink; }

    // The project pages show the messages and questions of the record rules
    // and the ERP link and answer a project changed by others (none: nobody).
    void setUser(IJEXProjectQuestions* questions, IJEXProjectChangeAnswer* changeAnswer);

    // ---- the open count ----------------------------------------------------------------------
    // The project this window counted as open (0: none).
    int countedId() const { return m_countedId; }
    // A project being opened: unchanged since the list read it, it is counted
    // in the same statement as the check; otherwise what changed (counted
    // once the change is answered, through show()).
    TJEXProjectChange open(int projectId);
    // A page was shown: the project or archive page (true) counts the current
    // project once, also a new one once it is first saved there; the one
    // counted before is let go.
    void pageShown(bool showsProject);
    // A sign-in: what runs of this program that no longer run counted as this
    // user on this database and could not take back (a crash, a lost
    // connection) goes back now, unless a reset cleared it since.
    void takeBackLeftCounts();
    // A new sign-in: nothing of this window is counted any more.
    void forgetCount() { m_countedId = 0; }
    // Lets the project go (client switch, closing): its edit lock and its
    // count. Database errors stay unreported (a lost connection took the lock
    // with it; a count not taken back goes back at the next sign-in).
    void release();

    // ---- the running stamp ---------------------------------------------------------------------
    // The running stamp's project cannot be shown before the project being
    // edited is saved (the asker tells the user).
    bool mustSaveBeforeShowingAnother() const;

private:
    void show(int projectId);
    void newProjectStored(int projectId);
    void counted(int projectId, const QDateTime& at);
    void takeBack(int projectId);
    TJEXCountedProjects& counts() const;

    TDM1& m_dm;
    TJEXProjectController& m_projects;
    std::unique_ptr<IJEXErpDialogs> m_erpDialogs;
    std::unique_ptr<IJEXProjectTimes> m_times;
    TJEXProjectRecord* m_record = nullptr;
    TJEXProjectErpLink* m_erpLink = nullptr;
    int m_countedId = 0;  // the project whose open counter this window raised (0: none)
    bool m_projectShown = false;  // the project or archive page shows the open project
};
