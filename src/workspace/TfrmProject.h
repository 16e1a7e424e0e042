#pragma once

#include "workspace/TJEXLastTime.h"
#include "workspace/TJEXRowMover.h"
#include "workspace/TTimeListController.h"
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
class QSystemTrayIcon;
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
class TfrmTodo;
enum class TTodoMode;
class TGUXImageList;
class TTodoListController;
struct TTodoListButtons;
class TGUXButton;
class TGUXGroupBox;
class TGUXPageControl;
class TGUXPanel;
class TGUXToolbutton;
class TJEXRichEdit;
class TJEXVisualStyle;
class TJEXCalendarController;
class TJEXPlanner;
class TGUXToolPanel;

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
    // The billing dialog for a project, set by the program at its creation step; true when
    // everything was billed ("alles Abrechnen").
    std::function<bool(int projectId)> OnFinish;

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
    TGUXGroupBox* grpDetails = nullptr;
    TGUXGroupBox* grpDescription = nullptr;
    TJEXRichEdit* rvText = nullptr;
    TGUXGroupBox* grpInfo = nullptr;
    TGUXGroupBox* KundatGB = nullptr;
    TGUXGroupBox* grpTodo = nullptr;
    // Splitters that carry the stored group sizes (todo widths, time heights).
    TJEXPaneSplitter* splTodo = nullptr;
    TJEXPaneSplitter* splTodoArchiv = nullptr;
    TJEXPaneSplitter* splTime = nullptr;
    TJEXPaneSplitter* splTimeArchiv = nullptr;
    // The task grids above their descriptions (the stored description heights).
    TJEXPaneSplitter* splTodoDescription = nullptr;
    TJEXPaneSplitter* splTodoArchivDescription = nullptr;
    QTextEdit* rvTodoDescription = nullptr;
    // Archive page.
    TGUXToolbutton* btnProjectArchivTodoOnOff = nullptr;
    TGUXGroupBox* grpDetailsArchiv = nullptr;
    TGUXGroupBox* grpArchivTodo = nullptr;
    QTextEdit* rvTodoArchivDescription = nullptr;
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

    // ---- Time recording and the time list (TfrmProjectTimes.cpp) ---------------------
    TTimeListController* Times = nullptr;
    TTimeRecordingController* Recording = nullptr;
    TJEXDataSet* qryTime = nullptr;
    TJEXDataSet* qrySum = nullptr;
    TDBJEXGrid* grdTime = nullptr;
    TDBJEXGrid* grdTimeArchiv = nullptr;
    TGUXToolbutton* btnStartTime = nullptr;
    TGUXToolbutton* btnStartTodoTime = nullptr;
    TGUXToolbutton* btnAddTime = nullptr;
    TGUXToolbutton* btnEditTime = nullptr;
    TGUXToolbutton* btnDelTime = nullptr;
    TGUXToolbutton* btnPrintTime = nullptr;
    TGUXToolbutton* btnAddTeamviewer = nullptr;
    TGUXToolbutton* btnShowView = nullptr;
    TGUXToolbutton* btnPrintTimeArchiv = nullptr;
    TGUXToolbutton* btnShowArchivView = nullptr;
    QLabel* lblTimeView = nullptr;
    QLabel* lblTimeViewArchiv = nullptr;
    QMenu* pmTimeView = nullptr;
    // The print buttons' menu: "Aktueller Zeitstempel", "Zeitstempelliste".
    QMenu* pmPrintTime = nullptr;
    QAction* MenuItem1 = nullptr;
    QAction* MenuItem2 = nullptr;
    void MenuItem1Click();
    void MenuItem2Click();
    QAction* miAllTimes = nullptr;
    QAction* miProjectTimes = nullptr;
    QAction* miTodoTimes = nullptr;
    QMenu* pmTray = nullptr;
    QAction* miTrayStopTime = nullptr;

    // The running stamp as this window knows it.
    TJEXLastTime Started() const { return FStarted; }
    void SetStarted(const TJEXLastTime& Value) { FStarted = Value; }
    // The task list's current task; the task list sets these (none until then).
    std::function<TTimeTodo()> CurrentTodo;
    std::function<bool(int projectId, int todoId)> TodosChanged;
    std::function<void()> RefreshTodos;
    // The remote-support connection list; its button stays off until it is set.
    std::function<void()> AddTeamviewerConnection;

    void btnStartTimeClick();
    void btnStartTodoTimeClick();
    void miTrayStopTimeClick();
    void TrayIconDblClick();
    void StatusBarAnchorClick(const QString& Anchor);
    void UpdateTimeButtons();
    void UpdateTimeQuery();
    bool TimesChanged(int ProjectId, int TimeId);
    bool HasBilledTimes();
    bool CheckOpenTimes();
    void btnAddTimeClick();
    void EditTime();
    void btnDelTimeClick();
    void miShowTimes(int view);
    void miNoInvoiceTimeClick();
    void qryTimeAfterScroll();
    // The rules of the time grid's menu items "Wiederherstellen" and "Projekt zuweisen".
    TTimeListButtons TimeListRules() const;
    // "Zeitstempel aus Teamviewer hinzufügen": the connection list, then the
    // editor on the chosen connection (the hook AddTeamviewerConnection calls it).
    void btnAddTeamviewerClick();
    // A remote-support connection becomes a stamp: the editor opens on it.
    void AddTimeFromConnection(const QString& tvid, const QDateTime& timeFrom, const QDateTime& timeTo,
                               const QString& comment);
    TfrmTime& TimeEditor();

    // ---- Task list (TfrmProjectTodos.cpp) --------------------------------------------------
    TTodoListController* Todos = nullptr;
    TJEXDataSet* qryTodo = nullptr;
    TGUXImageList* imgTodoStatus = nullptr;  // index = CALC_STATUS
    TGUXImageList* imgPriority = nullptr;    // index = PRIORITAET (0 low, 1 normal, 2 high)
    TDBJEXGrid* grdTodo = nullptr;
    TDBJEXGrid* grdTodoArchiv = nullptr;
    TDBJEXGrid* grdListTodo = nullptr;
    QTextEdit* rvListTodoDescription = nullptr;
    TGUXToolbutton* btnAddTodo = nullptr;
    TGUXToolbutton* btnEditTodo = nullptr;
    TGUXToolbutton* btnDelTodo = nullptr;
    TGUXToolbutton* btnPrintTodo = nullptr;
    TGUXToolbutton* btnTodoView = nullptr;
    TGUXToolbutton* btnPrintTodoArchiv = nullptr;
    TGUXToolbutton* btnTodoViewArchiv = nullptr;
    TGUXToolbutton* btnToListArchiv = nullptr;
    TGUXToolbutton* btnTodoDue = nullptr;  // "Fällige Aufgaben" on the list page's tool bar
    QLabel* lblTodoView = nullptr;
    QLabel* lblTodoViewArchiv = nullptr;
    QMenu* pmTodoView = nullptr;
    QMenu* pmPrintTodo = nullptr;
    QAction* AktuelleAufgabe1 = nullptr;
    QAction* Aufgabenliste1 = nullptr;
    // The task grid menu's "Wiederherstellen" and "Projekt zuweisen" may act now.
    bool TodoGridRestore = false;
    bool TodoGridAssign = false;

    void UpdateTodoQuery();
    void RefreshTodoList();
    void miTodoShow(int view);
    void miNoFinishTodoClick();
    void qryTodoAfterScroll();
    TTodoListButtons TodoListRules();
    void grdTodoClick();
    void btnAddTodoClick();
    void EditTodo();
    void grdTodoArchivDblClick();
    void btnDelTodoClick();
    void AktuelleAufgabe1Click();
    void Aufgabenliste1Click();
    // The due tasks of all projects, made per use and shown modally.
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

    // ---- Calendar page (TfrmProjectCalendar.cpp) --------------------------------------------
    TJEXCalendarController* Calendar = nullptr;
    TGUXGroupBox* grpCalendar = nullptr;
    TGUXToolPanel* pnlCalendarTools = nullptr;
    TGUXToolbutton* btnMonthPlanner = nullptr;   // tag 0
    TGUXToolbutton* btnWeekPlanner = nullptr;    // tag 1
    TGUXToolbutton* btnDayPlanner = nullptr;     // tag 2
    TGUXToolbutton* btnPlanner = nullptr;        // tag 3, the time line
    TGUXPageControl* CalendarPager = nullptr;
    QWidget* pMonth = nullptr;
    QWidget* pWeek = nullptr;
    TJEXPlanner* Planner = nullptr;
    // Shows the month view with its button down (the page change runs it).
    void UpdateCalendar();
    // The four view buttons: the view, title and items of the pressed button's tag.
    void ChangeCalendar(QObject* sender);
    // The staff as the planner's resources (first show).
    void InitPlannerResources();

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
    // The task list set TodoGridRestore and TodoGridAssign anew.
    void todoGridRulesChanged();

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
    QWidget* BuildCalendarPage();
    TGUXToolbutton* CalendarButton(const QString& caption, const char* name, int tag);
    void ConnectCalendar();
    void ShowCalendarItems();
    void PlannerItemChanged(int projectId, const QDateTime& start, const QDateTime& end);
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
    void ConnectLayoutSplitters();

    // Time recording (TfrmProjectTimes.cpp).
    void BuildTimeGroups();
    QWidget* BuildTimeTools(QWidget* parent, bool archive);
    QMenu* PrintTimeMenu();
    TDBJEXGrid* BuildTimeGrid(QWidget* parent, const char* name, const char* layoutKey, bool withPlainText);
    void InitTimeGrids();
    void ShowStartedTime();
    void ShowRunningStamp();
    void ClearRunningIndicator();
    // The clock icons stand still and the tray icon goes; the stamp's texts stay.
    void StopRunningAnimation();
    // From the tray or the status bar: the window comes to the front, unless
    // the project being edited must be saved first (then false, with the reason).
    bool ComeToTheFront();
    void StartTime();
    void StopTime();
    bool TimeActionBlocked();
    bool ProjectOutOfDate();
    bool TimesOutOfDate();
    // False, with the reason shown, while deleting a stamp or task of the current project is refused.
    bool RowDeleteAllowed();
    void RefreshTimeLists();
    TTimeProject CurrentTimeProject();
    void RefreshProjectLists();
    int CurrentTimeId() const;
    void AfterTimeChange();
    void OpenTimeEditor(TfrmTime& editor, const QString& projectName);
    void SetTimeButtonImage(TGUXToolbutton* button, int image);
    void CloseTimeQueries();

    // Task list (TfrmProjectTodos.cpp).
    void BuildTodoGroups();
    void BuildTodoTools(TGUXGroupBox* group, bool archive);
    TDBJEXGrid* BuildTodoGrid(TGUXGroupBox* group, const char* name, const char* layoutKey);
    TJEXPaneSplitter* PlaceDescriptionBelow(TGUXGroupBox* group, TDBJEXGrid* grid, QTextEdit* description,
                                            const char* name);
    void InitTodoGrids();
    // Soft-deleted rows (DEL_FLAG) of a time or task grid: red and struck out.
    static void ShowDeletedRowsStruckOut(TDBJEXGrid* grid);
    void ShowTodoDescription();
    bool TodoActionOutOfDate();
    TfrmTodo& TodoEditor();
    void OpenTodoEditor(TTodoMode mode, bool archive);
    TfrmTodo* FTodoEditor = nullptr;  // the window's own editor when the program made none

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
    TJEXLastTime FStarted;
    QString FType;       // kind of the stamp this run starts: "P" or "A"
    int FPosId = -1;     // POS_ID of the task whose stamp is started
    TfrmTime* FTimeEditor = nullptr;  // the window's own editor when the program made none
};

extern TfrmProject* frmProject;
