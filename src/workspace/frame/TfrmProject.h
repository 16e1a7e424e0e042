#pragma once

#include "workspace/TWorkspacePage.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class TCalendarPage;
class TDM1;
class TGUXPageControl;
class TJEXProjectController;
class TJEXVisualStyle;
class TProjectFilterMenu;
class TProjectPages;
class TRunningStampIndicator;
class TTimeList;
class TfrmTeamviewer;
class TfrmTime;
class TTodoList;
class TWorkspaceHeader;

// The main window's frame: the header with the navigation buttons, the page
// stack (list, project, calendar and archive page), the menus, the status
// bar and the running-stamp indicator; the sign-in at first show, the
// client/user switch and closing. The pages own their widgets and commands;
// the frame hands them the shared lists (current project, stamps, tasks) and
// follows their requests for another page.
class TfrmProject : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmProject(TDM1& dm, QWidget* parent = nullptr);
    ~TfrmProject() override;

    // Frees the start box (set by the main block; run once at first show).
    std::function<void()> FreeStartBox;
    // Called once the window wants the program to end (sign-in refused).
    std::function<void()> OnTerminate;

    // The current project of the whole window: the current row of the project list; 0 none.
    int CurrentProjectId() const;
    // Moves the project list to the project (false when the list does not show it).
    bool SetCurrentProject(int projectId);
    // Shows the given project (nothing happens when the list does not hold it).
    void Jumpto(int projectId);
    // True when the project changed or vanished since the list read it; the caller reloads.
    bool ProjectChanged(int projectId);
    // An open, undeleted stamp of any user on the project.
    bool HasRunningTime(int projectId);
    // The program's stamp editor and remote-support connection list, made once at start-up.
    void setTimeEditor(TfrmTime* editor);
    void setConnectionList(TfrmTeamviewer* connections);
    bool IsProjectOpen() const { return m_openProjectId > 0; }
    bool Logout() const { return m_logout; }

    // The pages with their connections, made once after the first sign-in.
    void EnsurePages();
    bool HasPages() const { return m_pages != nullptr; }
    // The first-show sequence (run once, queued, after the window is first shown).
    void FormShow();
    // A page's or a button's request for a page.
    void ShowPage(TWorkspacePage page);

signals:
    // The pages exist now (once, after the first sign-in): parts that attach to them do so.
    void pagesBuilt();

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
    void ProjectPagerChange();
    void btnAddProjectClick();
    void Aktualisieren1Click();
    void miChangeClientClick();

    void buildMenus();
    QMenu* buildViewMenu();
    void buildStatusBar();
    void buildPages();
    void connectPages();
    void buildRunningStamp();
    void applyStyle();
    void applyRichTextFont();
    void showProjectPage();
    void countOpenProject(QWidget* page);
    void checkOpenedProject();
    void showRunningProject(bool stopIt);
    void releaseShownProject();
    void saveLayoutValues();

    TDM1& DM;
    TJEXProjectController* m_projects = nullptr;
    TTimeList* m_times = nullptr;
    TTodoList* m_todos = nullptr;
    TWorkspaceHeader* m_header = nullptr;
    TGUXPageControl* m_pager = nullptr;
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
    int m_openProjectId = 0;  // the project whose open counter this window raised (0: none)
};

extern TfrmProject* frmProject;
