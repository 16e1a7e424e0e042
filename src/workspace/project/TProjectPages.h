#pragma once

#include "workspace/TWorkspacePage.h"

#include <QObject>
#include <QStringList>
#include <memory>

class TDM1;
class TArchivePage;
class TJEXGridHelper;
class TJEXProjectController;
class TJEXProjectRecord;
class TProjectErpDialogs;
class TProjectListPage;
class TProjectPage;
class TTimeList;
class TTimeTodoLink;
class TTodoList;
class TfrmAddress;
struct TJEXProjectRowState;
struct TJEXUserValues;

// The three pages on the project list's current row: the list page, the
// project page and the archive page, over the shared lists the window hands
// in. It evaluates the current row once for all of them, keeps the task pane
// and the time group of project and archive page in step, knows on which of
// the two the current project opens, and loads and stores their layout. It
// owns the dialogs of the ERP link that project and archive page use.
class TProjectPages : public QObject {
    Q_OBJECT

public:
    // addressPicker: the program's address picker (none: no address can be picked).
    TProjectPages(TDM1& dm, TJEXProjectController& projects, TTimeList& times, TTodoList& todos,
                  TfrmAddress* addressPicker, QObject* parent);
    ~TProjectPages() override;

    TProjectListPage* list() const { return m_list; }
    TProjectPage* project() const { return m_project; }
    TArchivePage* archive() const { return m_archive; }
    TJEXProjectRecord& record() const;
    // The project opens on the archive page (status past "aktiv" or deleted).
    bool opensOnArchive() const { return m_opensOnArchive; }

    void showCurrentRow();
    // After a save: the row again, the page by the new status (projectSaved).
    void afterSave();
    // "Neues Projekt": true when the new row waits for its name on the project page.
    bool addProject();
    void loadLayout(const TJEXUserValues& values);
    void storeLayout(TJEXUserValues& values) const;
    QStringList layoutKeys() const;
    void initGrids(TJEXGridHelper& helper, bool listHelper, bool connected);
    void connectTimeEditor();

signals:
    void pageRequested(TWorkspacePage page);
    // The current row was shown: the header follows it.
    void rowShown(const TJEXProjectRowState& row, bool projectReachable);
    // A save changed the row: the window opens the project's page again when it shows one.
    void projectSaved();

private:
    void connectPages();
    void connectTwins();

    TJEXProjectController& m_projects;
    std::unique_ptr<TProjectErpDialogs> m_erpDialogs;
    TTimeTodoLink* m_link = nullptr;
    TProjectListPage* m_list = nullptr;
    TProjectPage* m_project = nullptr;
    TArchivePage* m_archive = nullptr;
    bool m_opensOnArchive = false;
};
