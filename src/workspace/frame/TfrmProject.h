#pragma once

#include "workspace/TWorkspacePage.h"
#include "workspace/project/core/TJEXProjectChange.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class TCalendarPage;
class TDM1;
class TGUXPageControl;
class TJEXOpenProject;
class TJEXUiContext;
class TJEXProjectController;
class TProjectErpDialogs;
class TJEXVisualStyle;
class TProjectFilterMenu;
class TProjectPages;
class TRunningStampIndicator;
class TTimeList;
class TfrmTeamviewer;
class TfrmTime;
class TTodoList;
class TWorkspaceHeader;
class TWorkspacePageManager;

// The main window's frame: the header with the navigation buttons, the page
// stack (list, project, calendar and archive page) through the page manager,
// the menus, the status bar and the running-stamp indicator; the sign-in at
// first show, the client/user switch and closing. The pages own their widgets
// and commands; the frame hands them the shared lists (current project,
// stamps, tasks) and the open project (TJEXOpenProject), talks to them only
// through the page manager and the page set, and follows the page shown.
class TfrmProject : public QMainWindow {
    Q_OBJECT

public:
    TfrmProject(TDM1& dm, TJEXUiContext& ui, QWidget* parent = nullptr);
    ~TfrmProject() override;

    // The current project of the whole window: the current row of the project list; 0 none.
    int CurrentProjectId() const;
    // What changed of the project since the list read it (only reads).
    TJEXProjectChange ProjectChanged(int projectId);
    // An open, undeleted stamp of any user on the project.
    bool HasRunningTime(int projectId);
    // The program's stamp editor and remote-support connection list, made once at start-up.
    void setTimeEditor(TfrmTime* editor);
    void setConnectionList(TfrmTeamviewer* connections);
    bool loggedOut() const { return m_logout; }

    // The pages with their connections, made once after the first sign-in.
    void ensurePages();
    bool hasPages() const { return m_pages != nullptr; }
    // The first-show sequence (run once, queued, after the window is first shown).
    void FormShow();
    // A button's or menu's request for a page.
    void showPage(TWorkspacePage page);

signals:
    // The window is first shown: the start box may go (once).
    void firstShown();
    // The window wants the program to end (sign-in refused).
    void terminateRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void Login();
    void afterSignIn();
    void LoadSettings();
    void InitGrids();
    // The page manager showed a page: header, view and filter menu follow.
    void ProjectPagerChange(TWorkspacePage page);
    // Shows the given project (nothing happens when the list does not hold it).
    void Jumpto(int projectId);
    void btnAddProjectClick();
    void Aktualisieren1Click();
    void changeClient();

    void buildMenus();
    QMenu* buildViewMenu();
    void buildStatusBar();
    TGUXPageControl* buildPages();
    void connectPages();
    void buildRunningStamp();
    void applyStyle();
    void applyRichTextFont();
    void showRunningProject(bool stopIt);
    void releaseShownProject();
    void saveLayoutValues();

    TDM1& m_dm;
    TJEXUiContext& m_ui;
    TJEXProjectController* m_projects = nullptr;
    TJEXOpenProject* m_openProject = nullptr;  // made with the pages
    TTimeList* m_times = nullptr;
    TTodoList* m_todos = nullptr;
    TWorkspaceHeader* m_header = nullptr;
    TWorkspacePageManager* m_manager = nullptr;  // the page stack and every switch
    TProjectPages* m_pages = nullptr;  // list, project and archive page
    TCalendarPage* m_calendarPage = nullptr;
    QMenu* m_filterMenu = nullptr;
    TProjectFilterMenu* m_filter = nullptr;
    QAction* m_listItem = nullptr;     // "Übersicht" (F6)
    QAction* m_projectItem = nullptr;  // "Projekt" (F7)
    QAction* m_noInvoiceTime = nullptr;
    QAction* m_noFinishTodo = nullptr;
    QLabel* m_statusPanels[4] = {};
    TRunningStampIndicator* m_runningStamp = nullptr;
    TJEXVisualStyle* m_style = nullptr;
    bool m_logout = false;
    bool m_shown = false;
    bool m_signInSwitched = false;  // set by the client/user switch until its grids are set up
};

extern TfrmProject* frmProject;
