#pragma once

#include "workspace/TJEXLastTime.h"
#include "workspace/TWorkspacePage.h"
#include "workspace/TJEXRowMover.h"
#include "workspace/TTimeRecordingController.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class TRunningStampIndicator;
class QTimer;
class QTextEdit;
class TJEXPaneSplitter;
class QWidget;
class QVBoxLayout;
class SqlQuery;
class TDBJEXGrid;
class TDM1;
class TJEXDataSet;
class TJEXProjectController;
class TJEXProjectRecord;
class TJEXProjectErpLink;
class TJEXFieldBinder;
class TJEXRichEditBinding;
class QDateTimeEdit;
class QProgressBar;
class QSpinBox;
struct TJEXProjectEnables;
class QLineEdit;
class TfrmTime;
class TGUXImageList;
class TProjectListPage;
class TTodoList;
class TTodoPane;
class TTimeList;
class TTimePane;
class TGUXButton;
class TGUXGroupBox;
class TGUXPageControl;
class TGUXPanel;
class TGUXToolbutton;
class TJEXRichEdit;
class TJEXVisualStyle;
class TCalendarPage;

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

    // The current project of the whole window: the current row of qryProjects; 0 none.
    int CurrentProjectId() const;
    // Moves the project list to the project (false when the list does not show it).
    bool SetCurrentProject(int projectId);
    bool IsProjectOpen() const { return FIsProjectOpen; }
    bool Logout() const { return FLogout; }

    // The pages with their connections, made once after the first sign-in.
    void EnsurePages();
    bool HasPages() const { return pProjectList != nullptr; }
    // The first-show sequence (run once, queued, after the window is first shown).
    void FormShow();
    void Login();
    void LoadSettings();
    void InitGrids();
    void ApplyStyle();
    void ApplyRichTextFont();
    void ChangePage(QObject* sender);
    // A page's request for another page.
    void ShowPage(TWorkspacePage page);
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

    // ---- Project record (TfrmProjectRecord.cpp) -------------------------------------
    // Print, information and billing buttons follow the row rules once their part
    // connected them and set the button property "ActionConnected" to true.
    TJEXProjectRecord* Record = nullptr;
    TJEXFieldBinder* ProjectBinder = nullptr;
    void btnAddProjectClick();
    void btnSaveClick();
    void btnDeleteClick(bool archivePage);
    void cbStatusChange(int index);
    void cbStatusArchivChange(int index);
    void cbPriorChange(int index);
    void edProgressChange(int value);
    void btnTextModulClick();
    bool ConfirmCloseProject();
    void FinishProjectTodos(int projectId);
    void SetProjectEditable(bool enabled);
    void ShowProjectStatus(int status);
    // Saves the project being edited; false when refused. The window then opens it again.
    bool SaveProject();
    static QColor StatusLabelColor(int status);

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
    TProjectListPage* pProjectList = nullptr;
    QWidget* pProjectDetails = nullptr;
    QWidget* pArchive = nullptr;

    // Project page.
    TGUXPanel* pnlProjectTools = nullptr;
    TGUXToolbutton* btnProjectTodoOnOff = nullptr;
    TGUXToolbutton* btnPrintProject2 = nullptr;
    TGUXToolbutton* btnDelete = nullptr;
    TGUXToolbutton* btnToList = nullptr;
    TGUXToolbutton* btnInfo = nullptr;
    TGUXToolbutton* btnSave = nullptr;
    TGUXToolbutton* btnFinish = nullptr;
    QWidget* pnlProjectLeft = nullptr;
    TGUXGroupBox* grpProject = nullptr;
    QLineEdit* edDescription = nullptr;
    QComboBox* cbStatus = nullptr;
    QComboBox* cbPriority = nullptr;
    QSpinBox* edProgress = nullptr;
    QProgressBar* Progress = nullptr;
    QDateTimeEdit* dtPlanStart = nullptr;
    QDateTimeEdit* dtPlanEnd = nullptr;
    QLineEdit* CustomerEdit = nullptr;
    QLineEdit* Receipt = nullptr;
    TGUXToolbutton* btnTextModul = nullptr;
    QLineEdit* edInfo1 = nullptr;
    QLineEdit* edInfo2 = nullptr;
    TTimePane* grpDetails = nullptr;
    TGUXGroupBox* grpDescription = nullptr;
    TJEXRichEdit* rvText = nullptr;
    TGUXGroupBox* grpInfo = nullptr;
    TGUXGroupBox* KundatGB = nullptr;
    TTodoPane* grpTodo = nullptr;
    // Splitters that carry the stored group sizes (todo widths, time heights).
    TJEXPaneSplitter* splTodo = nullptr;
    TJEXPaneSplitter* splTodoArchiv = nullptr;
    TJEXPaneSplitter* splTime = nullptr;
    TJEXPaneSplitter* splTimeArchiv = nullptr;
    // The task grids above their descriptions (the stored description heights).
    TJEXPaneSplitter* splTodoDescription = nullptr;
    TJEXPaneSplitter* splTodoArchivDescription = nullptr;
    // Archive page.
    TGUXToolbutton* btnProjectArchivTodoOnOff = nullptr;
    TTimePane* grpDetailsArchiv = nullptr;
    TTodoPane* grpArchivTodo = nullptr;
    QComboBox* cbStatusArchiv = nullptr;
    QComboBox* cbPriorityArchiv = nullptr;
    QProgressBar* Progress2 = nullptr;
    TGUXToolbutton* btnDeleteArchivProject = nullptr;
    TGUXToolbutton* btnArchivInfo = nullptr;
    TGUXToolbutton* btnPrintArchiv = nullptr;
    QTextEdit* rvArchivDescription = nullptr;
    QLabel* lblArchivReceipt = nullptr;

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
    // The running stamp in the status bar, the window icon and the tray.
    TRunningStampIndicator* RunningStamp = nullptr;

    // ---- ERP document, customer, billing entry, print entries (TfrmProjectErpLink.cpp) ----
    TJEXProjectErpLink* ErpLink = nullptr;
    QAction* ReceiptButton = nullptr;    // the document edit's button
    QAction* CustomerButton = nullptr;   // the customer edit's button
    TGUXPanel* ReceiptToolPanel = nullptr;
    TGUXToolbutton* btnRefreshReceipt = nullptr;
    TGUXToolbutton* btnRemoveReceipt = nullptr;
    QWidget* ReceiptPanel = nullptr;
    QLabel* lblReceiptKind = nullptr;     // BELEGART
    QLabel* lblReceiptChanged = nullptr;  // GEAEND, GEAEND_NAME
    QList<QLabel*> CustomerLabels;        // the customer copy in KundatGB
    TGUXToolbutton* btnDeleteAddress = nullptr;
    void selectProcess();
    void btnRefreshReceiptClick();
    void btnRemoveReceiptClick();
    void btnFinishClick();
    void CustomerEditClick();
    void CustomerEditExit();
    void btnDeleteAddressClick();
    void btnPrintProject2Click();

    // ---- Time list and recording (TfrmProjectTimes.cpp) ------------------------------------
    // The stamps of the current project shown by the two time panes; the
    // recording (the list's) holds the running stamp.
    TTimeList* Times = nullptr;
    TTimeRecordingController* Recording = nullptr;
    TGUXToolbutton* btnStartTodoTime = nullptr;  // the task's start button, on the task pane
    // The running stamp.
    TJEXLastTime Started() const;
    // The task list's current task; the task list sets these (none until then).
    std::function<TTimeTodo()> CurrentTodo;
    std::function<bool(int projectId, int todoId)> TodosChanged;
    std::function<void()> RefreshTodos;
    void miTrayStopTimeClick();
    void StatusBarAnchorClick();
    // Short forwards to the time list.
    void UpdateTimeButtons();
    void UpdateTimeQuery();
    void qryTimeAfterScroll();

    // ---- Task list (TfrmProjectTodos.cpp) ------------------------------------------------
    // The task list of the current project and its three panes.
    TTodoList* Todos = nullptr;
    void grdTodoClick();
    void btnTodoDueClick();

    // ---- Moving and restoring rows, customer information (TfrmProjectMoves.cpp) ---------------------------
    // Moves the current stamp of the time list to the project.
    void AssignTimeToProject(int projectId);
    // Moves the current task with all its stamps to the project.
    void AssignTodoToProject(int projectId);
    // Opens the customer information of the current project (btnInfo, btnArchivInfo).
    void btnInfoClick();

    // Asks and restores the current deleted row of the list of that kind; the list and the sum reload.
    void RestoreRow(TJEXRowMover::Kind kind);

    // ---- Calendar page -------------------------------------------------------------------
    TCalendarPage* pCalendar = nullptr;

    // Layout keys of the page grids (their stored column layouts).

    int ProjectFilter() const { return FProjectFilter; }
    TGUXButton* MenuButton() const { return FMenuButton; }

    static const char* const PositionKey;  // "SOFTWARE/Orbeka/Forms/TimeProjectForm"

signals:
    // The pages exist now (once, after the first sign-in): parts that attach to them do so.
    void pagesBuilt();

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
    void BuildFilterMenu();
    void ConnectProjectList();
    void CheckOpenedProject();
    QWidget* BuildProjectFields(QWidget* parent);
    void BuildArchiveFields(QWidget* tools, QVBoxLayout* left);
    void ConnectProjectRecord();
    void ConnectInfoButtons();
    void BuildErpLinkControls();
    void ConnectErpLink();
    void ShowErpLinkState();
    void RunErpAction(const std::function<void()>& action);
    void ApplyRowEnables(const TJEXProjectEnables& e);
    void ShowRowValues();
    void SavePendingProject(QWidget* page);
    void ProjectSaved();
    void SaveOnGroupEnter(QWidget* old, QWidget* now);
    void ChangeStatusBy(const std::function<int()>& change);
    QWidget* BuildProjectPage();
    QWidget* BuildArchivePage();
    void BuildUserStates();
    void BuildMenus();
    void BuildStatusBar();
    void BuildRunningStamp();
    void SaveLayoutValues();
    void LoadWindowPosition();
    void SaveWindowPosition();
    void EndProgram();
    void ShowNoRight();
    void ReleaseShownProject();

    void btnProjectTodoOnOffClick();
    void btnProjectArchivTodoOnOffClick();
    void grpDetailsExpand();
    void grpDetailsArchivExpand();
    void pnlProjectLeftResize();
    void ApplyTimeGroupHeight(TGUXGroupBox* group, int height);
    void ConnectLayoutSplitters();

    // Time list and recording (TfrmProjectTimes.cpp).
    void BuildTimeGroups();
    void InitTimeGrids();
    // From the tray or the status bar: the window comes to the front, unless
    // the project being edited must be saved first (then false, with the reason).
    bool ComeToTheFront();

    // Task list (TfrmProjectTodos.cpp).
    void BuildTodoGroups();
    void InitTodoGrids();
    void TodoRulesChanged();

    TDM1& DM;
    QMetaObject::Connection m_focusWatch;  // the application's focus changes (saving on entering a group)
    TGUXButton* FMenuButton = nullptr;
    bool FLogout = false;
    bool FShown = false;
    bool FSignInSwitched = false;  // set by the client/user switch until its grids are set up
    bool FIsProjectOpen = false;
    int FOpenProjectId = 0;  // the project whose open counter this window raised
    int FProjectFilter = 99;
    int FTimeHeight = 160;
    int FTimeArchivHeight = 160;
    int FTodoWidth = 370;
    int FTodoArchivWidth = 370;
    int FTodoDescriptionHeight = 119;
    int FTodoArchivDescriptionHeight = 119;
    TJEXVisualStyle* FStyle = nullptr;
};

extern TfrmProject* frmProject;
