#include "workspace/project/core/TJEXOpenProject.h"

#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "signin/TJEXClients.h"
#include "workspace/project/core/IJEXErpDialogs.h"
#include "workspace/project/core/IJEXProjectTimes.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectErpLink.h"
#include "workspace/project/core/TJEXProjectRecord.h"

#include <utility>

TJEXOpenProject::TJEXOpenProject(TDM1& dm, TJEXProjectController& projects,
                                 std::unique_ptr<IJEXErpDialogs> erpDialogs, std::unique_ptr<IJEXProjectTimes> times,
                                 QObject* parent)
    : QObject(parent),
      m_dm(dm),
      m_projects(projects),
      m_erpDialogs(std::move(erpDialogs)),
      m_times(std::move(times)),
      m_record(new TJEXProjectRecord(dm, projects, m_times.get(), this)),
      m_erpLink(new TJEXProjectErpLink(dm, projects, *m_record, *m_erpDialogs, *m_times, this))
{
    connect(m_record, &TJEXProjectRecord::newProjectStored, this, &TJEXOpenProject::newProjectStored);
}

// The rules and the link go first: they refer to the dialogs and the time recording.
void TJEXOpenProject::setUser(IJEXProjectQuestions* questions, IJEXProjectChangeAnswer* changeAnswer)
{
    m_record->setUser(questions, changeAnswer);
    m_erpLink->setUser(questions, changeAnswer);
}

TJEXOpenProject::~TJEXOpenProject()
{
    delete m_erpLink;
    delete m_record;
}

// ---- the open count ----------------------------------------------------------------------------

// A project not counted yet is checked and counted in one statement when it
// is unchanged; only a changed one is read again for what changed.
TJEXProjectChange TJEXOpenProject::open(int projectId)
{
    if (projectId > 0 && projectId != m_countedId && m_projects.projects().isOpen()) {
        const QDateTime at = counts().beginCount();
        if (m_projects.RaiseOpenCountIfUnchanged(projectId)) {
            counted(projectId, at);
            return TJEXProjectChange::Unchanged;
        }
    }
    return m_projects.ProjectChanged(projectId);
}

void TJEXOpenProject::pageShown(bool showsProject)
{
    m_projectShown = showsProject && m_projects.projects().isOpen();
    show(m_projectShown ? m_projects.CurrentProjectId() : 0);
}

// A new project saved while its page shows it is counted as one opened.
void TJEXOpenProject::newProjectStored(int projectId)
{
    if (m_projectShown)
        show(projectId);
}

void TJEXOpenProject::show(int projectId)
{
    if (m_countedId == projectId)
        return;
    if (projectId <= 0) {
        takeBack(std::exchange(m_countedId, 0));
        return;
    }
    const QDateTime at = counts().beginCount();
    m_dm.UpdateProjectCount(projectId, 1);
    counted(projectId, at);
}

// The +1 of the project is written: the local store notes it at once (a
// crash from here on leaves it to the next sign-in), with the server's time
// taken before the +1; then the project counted before is let go.
void TJEXOpenProject::counted(int projectId, const QDateTime& at)
{
    const int left = std::exchange(m_countedId, projectId);
    counts().add(projectId, at);
    takeBack(left);
}

// The counter is a column: a lost connection leaves it raised. So the local
// store forgets the count only once its -1 is written; a -1 that fails stays
// noted for the next sign-in of this user on this database. A count that a
// reset cleared meanwhile is not taken from whoever opened the project since.
void TJEXOpenProject::takeBack(int projectId)
{
    if (projectId <= 0)
        return;
    m_dm.TakeBackProjectCount(projectId, counts().countedAt(projectId));
    counts().remove(projectId);
}

void TJEXOpenProject::takeBackLeftCounts()
{
    counts().takeBackLeft(
        [this](int projectId, const QDateTime& countedAt) { m_dm.TakeBackProjectCount(projectId, countedAt); });
}

TJEXCountedProjects& TJEXOpenProject::counts() const
{
    return m_dm.Clients->CountedProjects();
}

void TJEXOpenProject::release()
{
    try {
        m_record->ReleaseEditLock();
    } catch (const EDatabaseError&) {
        // A lost connection took the lock with it.
    }
    try {
        takeBack(std::exchange(m_countedId, 0));
    } catch (const EDatabaseError&) {
        // A lost connection: the local store keeps the count for the next sign-in.
    }
}

// ---- the running stamp -------------------------------------------------------------------------

bool TJEXOpenProject::mustSaveBeforeShowingAnother() const
{
    return m_projects.projects().isEditing();
}
