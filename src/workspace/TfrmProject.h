#pragma once

#include <QMainWindow>
#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QTextEdit;
class QWidget;
class SqlQuery;
class TDBJEXGrid;
class TDM1;
class TJEXDataSet;
class TJEXProjectController;
class QLineEdit;
class TGUXButton;
class TGUXGroupBox;
class TGUXPageControl;
class TGUXPanel;
class TGUXToolbutton;
class TJEXRichEdit;
class TJEXVisualStyle;

// The main window's frame: header with the navigation buttons, the page
// stack, menus, status bar and tray icon; the sign-in at first show, the
// user's layout values, the page switching with the project open counter,
// and closing. The lists and editors on the pages are added by their own
// classes through the names below.
class TfrmProject : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmProject(TDM1& dm, QWidget* parent = nullptr);
    ~TfrmProject() override;

    // Frees the start box (set by the main block; run once at first show).
    std::function<void()> FreeStartBox;
    // Called once the window wants the program to end (sign-in refused).
    std::function<void()> OnTerminate;
    // Opens the billing dialog for a project (set by the program; billing sits above this layer).
    std::function<void(int projectId)> OnFinish;

    // The current project of the whole window: the current row of qryProjects; 0 none.
    int CurrentProjectId() const;
    // Moves the project list to the project (false when the list does not show it).
    bool SetCurrentProject(int projectId);
    bool IsProjectOpen() const { return FIsProjectOpen; }
    bool Logout() const { return FLogout; }

    // The first-show sequence (run once, queued, after the window is first shown).
    void FormShow();
    void Login();
    void LoadSettings();
    void InitGrids();
    void ApplyStyle();
    void ApplyRichTextFont();
    void ChangePage(QObject* sender);
    void ProjectPagerChange();

    // Menu commands.
    void miSettingsClick();
    void miUserSettingsClick();
    void miInfoClick();
    void miChangeClientClick();
    void miDeleteUserLocksClick();

    // ---- Project list (TfrmProjectList.cpp) ------------------------------------------
    // The project query and its checks; qryProjects is its data set.
    TJEXProjectController* Projects = nullptr;
    TJEXDataSet* qryProjects = nullptr;
    void UpdateProjectQuery();
    void FilterProject(int filterCode);
    void ShowProjectFilter();
    void miHideClosedProjectsClick();
    void miShowDeleteProjectsClick();
    void Aktualisieren1Click();
    void qryProjectsAfterScroll();
    // Shows the given project (nothing happens when the list does not hold it).
    void Jumpto(int projectId);
    // True when the project changed or vanished since the list read it; the caller reloads.
    bool ProjectChanged(int projectId);
    // An open, undeleted stamp of any user on the project.
    bool HasRunningTime(int projectId);

    static const char* const NoRightText;
    static const char* const DeleteLocksText;

    // ---- Header and pages ---------------------------------------------------------
    QFrame* pnlHeader = nullptr;
    QLabel* lbHeader = nullptr;
    QLabel* lblHeaderExtended = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblFilter = nullptr;
    TGUXButton* btnProjectDetails = nullptr;
    TGUXButton* btnProjectList = nullptr;
    TGUXButton* btnCalendar = nullptr;
    TGUXPageControl* ProjectPager = nullptr;
    QWidget* pProjectList = nullptr;
    QWidget* pProjectDetails = nullptr;
    QWidget* pCalendar = nullptr;
    QWidget* pArchive = nullptr;

    // List page.
    TGUXPanel* pnlListTools = nullptr;
    TGUXToolbutton* btnAddProject = nullptr;
    TGUXToolbutton* btnPrintList = nullptr;
    QLineEdit* edSuche = nullptr;
    TDBJEXGrid* grdProjects = nullptr;
    TGUXToolbutton* btnListTodoOnOff = nullptr;
    TGUXGroupBox* grpListTodo = nullptr;
    // Project page.
    TGUXPanel* pnlProjectTools = nullptr;
    TGUXToolbutton* btnProjectTodoOnOff = nullptr;
    TGUXToolbutton* btnPrintProject2 = nullptr;
    TGUXToolbutton* btnDelete = nullptr;
    TGUXToolbutton* btnToList = nullptr;
    TGUXToolbutton* btnInfo = nullptr;
    TGUXToolbutton* btnFinish = nullptr;  // "Abrechnen" in the time group
    QWidget* pnlProjectLeft = nullptr;
    TGUXGroupBox* grpDetails = nullptr;
    TGUXGroupBox* grpDescription = nullptr;
    TJEXRichEdit* rvText = nullptr;
    TGUXGroupBox* grpInfo = nullptr;
    TGUXGroupBox* KundatGB = nullptr;
    TGUXGroupBox* grpTodo = nullptr;
    QTextEdit* rvTodoDescription = nullptr;
    // Archive page.
    TGUXToolbutton* btnProjectArchivTodoOnOff = nullptr;
    TGUXGroupBox* grpDetailsArchiv = nullptr;
    TGUXGroupBox* grpArchivTodo = nullptr;
    QTextEdit* rvTodoArchivDescription = nullptr;
    QComboBox* cbStatusArchiv = nullptr;

    // ---- Menus, status bar, tray --------------------------------------------------
    QMenu* miFile = nullptr;
    QMenu* miEdit = nullptr;
    QMenu* miView = nullptr;
    QMenu* miExtras = nullptr;
    QMenu* miHelp = nullptr;
    QMenu* miFilter = nullptr;
    QAction* miChangeClient = nullptr;
    QAction* miSettings = nullptr;
    QAction* miUserSettings = nullptr;
    QAction* miClose = nullptr;
    QAction* miProjectList = nullptr;
    QAction* miProjectDetails = nullptr;
    QAction* miRefresh = nullptr;
    QActionGroup* FilterItems = nullptr;
    QAction* miAllProjects = nullptr;
    QAction* miActiveProjects = nullptr;
    QAction* miPausProjects = nullptr;
    QAction* miInvoiceProjects = nullptr;
    QAction* miClosedProjects = nullptr;
    QAction* miDeleteUserLocks = nullptr;
    QAction* miInfo = nullptr;
    // States kept per user; the list, time and task views act on them.
    QAction* miHideClosedProjects = nullptr;
    QAction* miShowDeleteProjects = nullptr;
    QAction* miNoInvoiceTime = nullptr;
    QAction* miNoFinishTodo = nullptr;
    QLabel* StatusPanel[4] = {};
    QSystemTrayIcon* TrayIcon = nullptr;  // none where the platform has no tray
    // Tray texts set at first show; the balloon shows the running stamp.
    QString TrayHint;
    QString TrayBalloonTitle;
    int TrayBalloonFlags = 0;        // QSystemTrayIcon::MessageIcon
    QTimer* TrayAnimateTimer = nullptr;  // swaps the tray icon's frames while animated
    void SetTrayAnimate(bool on);
    bool TrayAnimate() const;
    void ShowTrayBalloon(const QString& hint);
    // The blinking application icon while a time stamp runs.
    QTimer* PlayTimer = nullptr;
    int PlayIcon = 1;                // frame shown last: 1 "ICON1", 2 "ICON2"
    void PlayTimerTimer();

    // Layout keys of the page grids (their stored column layouts).
    static const char* const ProjectsLayoutKey;      // "ZEITEN_PROJEKTE"
    static const char* const TimesLayoutKey;         // "ZEITEN_STEMPEL"
    static const char* const TimesArchiveLayoutKey;  // "ZEITEN_STEMPEL_ARCHIV"
    static const char* const TodosLayoutKey;         // "ZEITEN_AUFGABEN"
    static const char* const TodosArchiveLayoutKey;  // "ZEITEN_AUFGABEN_ARCHIV"
    static constexpr int ProjectsMinRowHeight = 22;
    static constexpr int ProjectsMaxRowHeight = 150;

    int ProjectFilter() const { return FProjectFilter; }
    int TimeView() const { return FTimeView; }
    int TodoView() const { return FTodoView; }
    TGUXButton* MenuButton() const { return FMenuButton; }

    static const char* const PositionKey;  // "SOFTWARE/Orbeka/Forms/TimeProjectForm"

signals:
    // The window's current project moved (0: none); the detail lists follow it.
    void CurrentProjectChanged(int projectId);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void BuildHeader(QWidget* parent);
    void BuildPages();
    QWidget* BuildListPage();
    QWidget* BuildProjectGrid(QWidget* parent);
    void BuildFilterMenu();
    void InitProjectGrid();
    void ConnectProjectList();
    void grdProjectsDblClickCell(int row);
    void CheckOpenedProject();
    QWidget* BuildProjectPage();
    QWidget* BuildArchivePage();
    void BuildMenus();
    void BuildStatusBar();
    void BuildTrayIcon();
    void SaveLayoutValues();
    void LoadWindowPosition();
    void SaveWindowPosition();
    void EndProgram();
    void ShowNoRight();
    void ReleaseShownProject();

    void btnListTodoOnOffClick();
    void btnProjectTodoOnOffClick();
    void btnProjectArchivTodoOnOffClick();
    void grpDetailsExpand();
    void grpDetailsArchivExpand();
    void pnlProjectLeftResize();
    void ApplyTimeGroupHeight(TGUXGroupBox* group, int height);

    TDM1& DM;
    TGUXButton* FMenuButton = nullptr;
    bool FLogout = false;
    bool FShown = false;
    bool FSignInSwitched = false;  // set by the client/user switch until its grids are set up
    bool FIsProjectOpen = false;
    int FOpenProjectId = 0;  // the project whose open counter this window raised
    bool FIsNewRecord = false;
    int FProjectFilter = 99;
    int FTimeView = 1;
    int FTodoView = 1;
    int FTimeHeight = 160;
    int FTimeArchivHeight = 160;
    int FTodoWidth = 370;
    int FTodoArchivWidth = 370;
    int FTodoDescriptionHeight = 119;
    int FTodoArchivDescriptionHeight = 119;
    SqlQuery* FQuery = nullptr;
    TJEXVisualStyle* FStyle = nullptr;
    int FTrayFrame = 1;
};

extern TfrmProject* frmProject;
