// The main window's clock and time list: the time groups of the project and
// archive pages, starting and stopping stamps with status bar, tray and
// blinking icon, and the list's buttons. The logic sits in the controllers.
#include "workspace/TfrmProject.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXBase.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "GUX/TGUXImageList.h"
#include "platform/EDatabaseError.h"
#include "print/IJEXPrintDialog.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXPlainTextCache.h"
#include "remote/TfrmTeamviewer.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXAppIcons.h"
#include "workspace/TJEXListParts.h"
#include "workspace/TJEXProjectController.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/TTeamviewerStamps.h"
#include "workspace/TfrmTime.h"

#include <memory>

#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using TJEXListParts::toolButton;

// User-value section in which the view choice (SHOW_TIMES) and the hide-billed switch
// (NO_INVOICE_TIME) are stored by miShowTimes and miNoInvoiceTimeClick.
const QString ProjectSection = QStringLiteral("ZEITEN_PROJEKT");

// Calculated columns sort by the column they are calculated from.
QString sortableField(const QString& field)
{
    // Only the two calculated columns are mapped; any other name, including an empty one, comes
    // back unchanged. For example, a list sorted by the "Stunden" column asks the time query to
    // sort by ZEIT.
    if (field == QLatin1String("ZEIT_STD"))
        return QStringLiteral("ZEIT");
    if (field == QLatin1String("CALC_ABGERECHNET"))
        return QStringLiteral("ABGERECHNET");
    return field;
}

}  // namespace

// ---- Building -------------------------------------------------------------------------

void TfrmProject::BuildTimeGroups()
{
    // Recording is built on Times, so Times must exist first. qryTime and qrySum point into the
    // data sets that Times holds; they are not separate data sets.
    Times = new TTimeListController(DM);
    Recording = new TTimeRecordingController(DM, *Times);
    qryTime = &Times->qryTime();
    qrySum = &Times->qrySum();
    // Comments show as plain text in the lists; each text is converted once, not at every paint.
    qryTime->fieldDef(QStringLiteral("KOMMENTAR")).onGetText =
        [texts = std::make_shared<TJEXPlainTextCache>()](const QVariant& v) { return texts->of(v); };

    // One view menu serves both time lists: BuildTimeTools hangs it on both view buttons. It must
    // therefore exist before the BuildTimeTools calls below.
    pmTimeView = new QMenu(this);
    pmTimeView->setObjectName(QStringLiteral("pmTimeView"));
    // The action group keeps the three view items down one at a time. Each item's data holds its
    // view tag, and UpdateTimeQuery compares that tag with FTimeView to set the check marks.
    auto* views = new QActionGroup(pmTimeView);
    const auto viewItem = [&](const QString& caption, const char* name, int tag) {
        QAction* item = pmTimeView->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        item->setData(tag);
        views->addAction(item);
        // Each item passes its own tag to miShowTimes, which stores it as FTimeView and queries
        // the list again.
        connect(item, &QAction::triggered, this, [this, tag] { miShowTimes(tag); });
        return item;
    };
    miAllTimes = viewItem(QStringLiteral("Alle Zeitstempel"), "miAllTimes", 1);
    miProjectTimes = viewItem(QStringLiteral("Projekt Zeitstempel"), "miProjectTimes", 2);
    miTodoTimes = viewItem(QStringLiteral("Aufgaben Zeitstempel"), "miTodoTimes", 3);
    pmTimeView->addSeparator();
    // miNoInvoiceTime is an existing action, only placed in this menu here. Its checked state is
    // read by UpdateTimeQuery and by the time-list print.
    pmTimeView->addAction(miNoInvoiceTime);
    connect(miNoInvoiceTime, &QAction::triggered, this, [this] { miNoInvoiceTimeClick(); });

    // The stored height of a times group goes to its list: the group's own
    // client margins frame it, the layout adds no margins of its own.
    for (TGUXGroupBox* group : {grpDetails, grpDetailsArchiv}) {
        // Applied to both groups alike, so the project list and the archive list sit the same way
        // inside their frames.
        group->layout()->setContentsMargins(0, 0, 0, 0);
        group->layout()->setSpacing(2);
    }
    // The project group's tools create btnStartTime, btnAddTime, btnEditTime, btnDelTime and
    // btnAddTeamviewer. The image setting and the connections below use those buttons, so these
    // calls must come first.
    grpDetails->layout()->addWidget(BuildTimeTools(grpDetails, false));
    grdTime = BuildTimeGrid(grpDetails, "grdTime", TimesLayoutKey, true);
    grpDetailsArchiv->layout()->addWidget(BuildTimeTools(grpDetailsArchiv, true));
    grdTimeArchiv = BuildTimeGrid(grpDetailsArchiv, "grdTimeArchiv", TimesArchiveLayoutKey, false);

    // The task button sits in the task group; the task list drives its state.
    btnStartTodoTime = toolButton(QStringLiteral("Aufgabe"), "btnStartTodoTime",
                                  QStringLiteral("Aufgabe Zeiterfassung starten"), grpTodo);
    // Index 0 puts the task button above the task group's other widgets. The cast requires that
    // group's layout to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(grpTodo->layout())->insertWidget(0, btnStartTodoTime);
    // Both start buttons begin on the start image. Their ImageIndex property is what the click
    // handlers later test to choose between starting and stopping.
    SetTimeButtonImage(btnStartTime, TimeStartImage);
    SetTimeButtonImage(btnStartTodoTime, TimeStartImage);
    // The button stays off until UpdateTimeButtons enables it from the task list's state.
    btnStartTodoTime->setEnabled(false);
    connect(btnStartTime, &QAbstractButton::clicked, this, [this] { btnStartTimeClick(); });
    connect(btnStartTodoTime, &QAbstractButton::clicked, this, [this] { btnStartTodoTimeClick(); });
    connect(btnAddTime, &QAbstractButton::clicked, this, [this] { btnAddTimeClick(); });
    connect(btnEditTime, &QAbstractButton::clicked, this, [this] { EditTime(); });
    connect(btnDelTime, &QAbstractButton::clicked, this, [this] { btnDelTimeClick(); });
    // AddTeamviewerConnection is an optional callback, so the click is ignored while it is empty.
    // qryTimeAfterScroll also keeps the button off in that case.
    connect(btnAddTeamviewer, &QAbstractButton::clicked, this, [this] {
        if (AddTeamviewerConnection)
            AddTeamviewerConnection();
    });

    // Opening, scrolling and refreshing the time list all recompute the list's button states from
    // the current stamp.
    qryTime->afterOpen = [this](TJEXDataSet&) { qryTimeAfterScroll(); };
    qryTime->afterScroll = [this](TJEXDataSet&) { qryTimeAfterScroll(); };
    qryTime->afterRefresh = [this](TJEXDataSet&) { qryTimeAfterScroll(); };
    // Status panel 1 shows the sum text each time the sum query opens or refreshes.
    const auto showSum = [this](TJEXDataSet&) { StatusPanel[1]->setText(Times->SumPanelText()); };
    qrySum->afterOpen = showSum;
    qrySum->afterRefresh = showSum;

    // The tray menu is built even without a tray icon. It is attached only when TrayIcon exists.
    pmTray = new QMenu(this);
    pmTray->setObjectName(QStringLiteral("pmTray"));
    miTrayStopTime = pmTray->addAction(QStringLiteral("Zeiterfassung abschließen"));
    miTrayStopTime->setObjectName(QStringLiteral("miTrayStopTime"));
    connect(miTrayStopTime, &QAction::triggered, this, [this] { miTrayStopTimeClick(); });
    // TrayIcon may be null. The context menu and the double-click wiring are then skipped.
    if (TrayIcon) {
        TrayIcon->setContextMenu(pmTray);
        connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a double click reacts; a single click or a context request does nothing here.
            if (reason == QSystemTrayIcon::DoubleClick)
                TrayIconDblClick();
        });
    }
    // The time list follows the project list's current project.
    connect(Projects, &TJEXProjectController::currentProjectChanged, this,
            [this] { DM.RunReported([this] { UpdateTimeQuery(); }); });
    // A reload of the project lists queries the time list again with the same options.
    connect(Projects, &TJEXProjectController::reloadRequested, this,
            [this] { DM.RunReported([this] { UpdateTimeQuery(); }); });
    // Once the project list has evaluated its current row, the time buttons and the start buttons
    // are brought up to date.
    connect(Projects, &TJEXProjectController::currentRowEvaluated, this,
            [this] { DM.RunReported([this] { AfterTimeChange(); }); });
    // The running stamp's text is wider than the panel's designed 122 pixels:
    // the last panel takes the rest of the bar.
    statusBar()->removeWidget(StatusPanel[3]);
    // The panel is removed and added again with stretch 1, so it can grow past its designed width
    // while keeping 122 pixels as its minimum.
    StatusPanel[3]->setMinimumWidth(122);
    StatusPanel[3]->setMaximumWidth(QWIDGETSIZE_MAX);
    statusBar()->addWidget(StatusPanel[3], 1);
    StatusPanel[3]->show();
    // Links in the running-stamp text react to the mouse. A click goes to StatusBarAnchorClick,
    // which brings the window forward on that stamp's project.
    StatusPanel[3]->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(StatusPanel[3], &QLabel::linkActivated, this, [this](const QString& anchor) { StatusBarAnchorClick(anchor); });
}

QWidget* TfrmProject::BuildTimeTools(QWidget* parent, bool archive)
{
    // Both groups get a view label, a view button and a print button. Only the project group also
    // gets the start, add, edit, delete and Teamviewer buttons, which are stored in members
    // according to the archive flag.
    auto* tools = new TGUXPanel(parent);
    auto* label = new QLabel(tools);
    auto* view = toolButton(QStringLiteral("Ansicht"), archive ? "btnShowArchivView" : "btnShowView",
                            QStringLiteral("Ansichten der Zeiten"), tools);
    view->setDropDownMenu(pmTimeView);
    auto* print = toolButton(QStringLiteral("Drucken"), archive ? "btnPrintTimeArchiv" : "btnPrintTime",
                             QStringLiteral("Zeitstempel zu diesem Projekt Drucken"), tools);
    // qryTimeAfterScroll turns the print button on only when the rules allow printing and a print
    // dialog instance exists.
    print->setEnabled(false);  // with stamps, the right to print and the print dialog
    // PrintTimeMenu returns the same menu on every call, so both print buttons share one menu and
    // its two items.
    print->setDropDownMenu(PrintTimeMenu());
    if (archive) {
        lblTimeViewArchiv = label;
        btnShowArchivView = view;
        btnPrintTimeArchiv = print;
        tools->addControl(print);
    } else {
        lblTimeView = label;
        btnShowView = view;
        btnPrintTime = print;
        btnStartTime = toolButton(QStringLiteral("Start/Stop"), "btnStartTime",
                                  QStringLiteral("Projekt Zeiterfassung starten"), tools);
        btnAddTime = toolButton(QStringLiteral("Nachtragen"), "btnAddTime", QStringLiteral("Zeiten nachtragen"), tools);
        btnEditTime = toolButton(QStringLiteral("Bearbeiten"), "btnEditTime", QStringLiteral("Zeitstempel bearbeiten"), tools);
        btnDelTime = toolButton(QStringLiteral("Löschen"), "btnDelTime", QStringLiteral("Zeitstempel löschen"), tools);
        btnAddTeamviewer = toolButton(QStringLiteral("Teamviewer"), "btnAddTeamviewer",
                                      QStringLiteral("Zeitstempel aus Teamviewer hinzufügen"), tools);
        btnAddTeamviewer->setEnabled(false);
        for (TGUXToolbutton* button : {btnStartTime, btnAddTime, btnEditTime, btnDelTime, btnPrintTime, btnAddTeamviewer})
            tools->addControl(button);
    }
    tools->addControl(view);
    // This label on the right takes the view text that UpdateTimeQuery sets on both lists.
    tools->addControlRight(label);
    return tools;
}

// The drop-down menu both time-list print buttons share.
QMenu* TfrmProject::PrintTimeMenu()
{
    // The menu is created on the first call only; later calls return that same menu.
    if (pmPrintTime)
        return pmPrintTime;
    pmPrintTime = new QMenu(this);
    pmPrintTime->setObjectName(QStringLiteral("pmPrintTime"));
    pmPrintTime->setToolTip(QStringLiteral("Zeitstempel zu diesem Projekt Drucken"));
    MenuItem1 = pmPrintTime->addAction(QStringLiteral("Aktueller Zeitstempel"), this, [this] { MenuItem1Click(); });
    MenuItem2 = pmPrintTime->addAction(QStringLiteral("Zeitstempelliste"), this, [this] { MenuItem2Click(); });
    return pmPrintTime;
}

void TfrmProject::MenuItem1Click()
{
    // Printing needs a print dialog instance and a current stamp. CurrentTimeId gives 0 for a
    // closed or empty list, so nothing is printed then.
    if (auto* print = IJEXPrintDialog::instance(); print && CurrentTimeId() > 0)
        print->PrintTime(CurrentTimeId());
}

void TfrmProject::MenuItem2Click()
{
    // -1 stands for no task when no CurrentTodo callback is set. The same value is used by
    // UpdateTimeQuery.
    const int todoId = CurrentTodo ? CurrentTodo().id : -1;
    if (auto* print = IJEXPrintDialog::instance())
        print->PrintTimeList(CurrentProjectId(), FTimeView, todoId, miNoInvoiceTime->isChecked());
}

TDBJEXGrid* TfrmProject::BuildTimeGrid(QWidget* parent, const char* name, const char* layoutKey, bool withPlainText)
{
    // The layout key passed here is the one InitTimeGrids later uses to load the grid's saved
    // layout.
    TDBJEXGrid* grid = TJEXListParts::listGrid(parent, name, layoutKey);
    const TJEXGridColumnSpec columns[] = {{"CALC_ABGERECHNET", "Abg.", 40, 0}, {"BEGINN", "Startzeit", 118, 0},
                              {"ENDE", "Endzeit", 118, 0},         {"ZEIT", "Gesamt", 60, 0},
                              {"ZEIT_STD", "Stunden", 60, 0},      {"AUFGABE", "Aufgabe", 150, 0},
                              {"KOMMENTAR", "Kommentar", 250, 0},  {"BELEG", "BelegNr.", 80, 1},
                              {"ERSTELLT", "Erstellt", 110, 1},    {"ERSTELLT_VON", "Erstellt von", 100, 1},
                              {"ABGERECHNET", "Abg.", 40, 1},      {"DEL_FLAG", "Gelöscht", 40, 1}};
    TJEXListParts::addColumns(grid, columns);
    // Only the project list gets the extra plain-text comment column.
    if (withPlainText)
        grid->AddColumn(QStringLiteral("KOMMENTAR_PLAINTEXT"), QStringLiteral("Kommentar (Plain)"), 250, 1);
    grid->setDataSet(qryTime);
    ShowDeletedRowsStruckOut(grid);
    // The comment is cut in its column: its hint shows all of it as plain text.
    grid->OnGridHint = [this, grid](int row, int column, QString& hint) {
        const QString field = grid->Column(column).FieldName;
        if (field == QLatin1String("KOMMENTAR") || field == QLatin1String("KOMMENTAR_PLAINTEXT"))
            hint = qryTime->displayText(row - 1, qryTime->fieldIndex(QStringLiteral("KOMMENTAR")));
    };
    grid->OnDblClickCell = [this, grid](int, int) {
        // A double click on an empty list is ignored, so EditTime never runs without a row.
        if (grid->RecordCount() > 0)
            EditTime();  // skips deleted stamps itself
    };
    parent->layout()->addWidget(grid);
    return grid;
}

void TfrmProject::InitTimeGrids()
{
    // The data module's grid helper is used if it has one; otherwise the helper's shared instance
    // is used.
    TJEXGridHelper& helper = DM.GridHelper ? *DM.GridHelper : TJEXGridHelper::instance();
    for (TDBJEXGrid* grid : {grdTime, grdTimeArchiv}) {
        helper.Init(grid, {});
        // Only the project list gets the helper's initial sort. The archive list shares the same
        // data set.
        if (grid == grdTime)
            helper.Sort(grid, true);
        // Saved layouts are loaded only while the clients are connected.
        if (DM.Clients->IsConnected())
            helper.GridLoadLayout(grid);
    }
    // A sort request on the project list queries the data again, because UpdateTimeQuery reads the
    // grid's sort field and direction.
    grdTime->OnCanSort = [this](int) { UpdateTimeQuery(); };
}

void TfrmProject::SetTimeButtonImage(TGUXToolbutton* button, int image)
{
    // The property is always set, even with no image list, because the start and stop logic reads
    // it. The icon itself is set only when the image collection exists.
    button->setProperty("ImageIndex", image);
    if (dmImages && dmImages->imgCollect16)
        button->setIcon(dmImages->imgCollect16->icon(image));
}

TfrmTime& TfrmProject::TimeEditor()
{
    // frmTime, when set, is used in place of a window of this form's own. Otherwise one editor is
    // created on first use and reused after that.
    if (frmTime)
        return *frmTime;
    if (!FTimeEditor)
        FTimeEditor = new TfrmTime(DM, this);
    return *FTimeEditor;
}

// ---- The current project ----------------------------------------------------------------

TTimeProject TfrmProject::CurrentTimeProject()
{
    // id, listHasRows and editing are always filled. The other fields are read only for a project
    // id above zero with rows in the list, and otherwise keep their defaults.
    TTimeProject p;
    p.id = CurrentProjectId();
    p.listHasRows = qryProjects->isOpen() && !qryProjects->isEmpty();
    p.editing = qryProjects->isEditing();
    if (p.id <= 0 || !p.listHasRows)
        return p;
    p.number = qryProjects->value(QStringLiteral("PROJEKTNUMMER")).toString();
    p.name = qryProjects->value(QStringLiteral("NAME")).toString();
    p.status = qryProjects->value(QStringLiteral("STATUS")).toInt();
    p.deleted = qryProjects->value(QStringLiteral("DEL_FLAG")).toBool();
    const QVariant actualStart = qryProjects->value(QStringLiteral("IST_START"));
    // Counts only a non-null value that converts to a valid date-time. StartTime uses it to decide
    // whether to write an actual start.
    p.hasActualStart = !actualStart.isNull() && actualStart.toDateTime().isValid();
    return p;
}

void TfrmProject::RefreshProjectLists()
{
    // The project list, then (through its reload signal) the task and time lists.
    Projects->ReloadLists();
}

int TfrmProject::CurrentTimeId() const
{
    // Gives 0 for a closed or empty list. Callers check for a value above zero.
    return qryTime->isOpen() && !qryTime->isEmpty() ? qryTime->value(QStringLiteral("ZS_ID")).toInt() : 0;
}

// ---- Views and the list ---------------------------------------------------------------------

void TfrmProject::UpdateTimeQuery()
{
    // The options are built again each time from the current menu states and the current task, so
    // each query reflects the choices visible now.
    TTimeViewOptions options;
    options.view = FTimeView;
    options.hideBilled = miNoInvoiceTime->isChecked();
    options.showDeleted = miShowDeleteProjects->isChecked();
    options.todoId = CurrentTodo ? CurrentTodo().id : -1;
    Times->SetOptions(options);
    Times->SetProjectId(CurrentProjectId());
    const QString sortField = grdTime->JEXSortField();
    // The sort field is mapped to its sortable column, and with no sort field no direction is
    // passed.
    const QString label = Times->UpdateTimeQuery(sortableField(sortField), sortField.isEmpty() ? QString()
                                                                                               : grdTime->JEXSortDirection());
    // Only a non-null label updates both view labels and the menu check marks; a null one leaves
    // them as they are.
    if (!label.isNull()) {
        lblTimeView->setText(label);
        lblTimeViewArchiv->setText(label);
        // The item whose tag equals the view is checked. For example, with FTimeView 2 only
        // "Projekt Zeitstempel" is checked.
        for (QAction* item : {miAllTimes, miProjectTimes, miTodoTimes})
            item->setChecked(item->data().toInt() == FTimeView);
    }
}

bool TfrmProject::TimesChanged(int ProjectId, int TimeId)
{
    return Times->TimesChanged(ProjectId, TimeId);
}

bool TfrmProject::HasBilledTimes()
{
    return Times->HasBilledTimes(CurrentProjectId());
}

bool TfrmProject::CheckOpenTimes()
{
    return Times->CheckOpenTimes(CurrentProjectId());
}

void TfrmProject::miShowTimes(int view)
{
    // FTimeView is set before the stored value is written, so UpdateTimeQuery already reads the
    // new view.
    FTimeView = view;
    DM.RunReported([&] {
        DM.Clients->setUserValue(ProjectSection, QStringLiteral("SHOW_TIMES"), view);
        UpdateTimeQuery();
    });
}

void TfrmProject::miNoInvoiceTimeClick()
{
    DM.RunReported([&] {
        DM.Clients->setUserValue(ProjectSection, QStringLiteral("NO_INVOICE_TIME"), miNoInvoiceTime->isChecked());
        UpdateTimeQuery();
    });
}

TTimeListButtons TfrmProject::TimeListRules() const
{
    TTimeListButtonInput in;
    // With no rows, the stamp is taken as not deleted and its billed value as 0, and no field is
    // read.
    const bool rows = qryTime->isOpen() && !qryTime->isEmpty();
    in.timesHaveRows = rows;
    const TJEXProjectRowState project = Projects->CurrentRowState();
    in.projectsHaveRows = project.hasRows;
    in.stampDeleted = rows && qryTime->value(QStringLiteral("DEL_FLAG")).toBool();
    in.stampBilled = rows ? qryTime->value(QStringLiteral("ABGERECHNET")).toInt() : 0;
    in.projectStatus = project.status;
    const TJEXClients& clients = *DM.Clients;
    // The print, delete and insert rights are all checked against the times module.
    in.canPrint = clients.CanPrint(TJEXTimeCodes::ModuleTimes);
    in.canDelete = clients.CanDelete(TJEXTimeCodes::ModuleTimes);
    in.canInsert = clients.CanInsert(TJEXTimeCodes::ModuleTimes);
    in.useTeamviewer = DM.Clients->UserSettings().values().useTeamviewer;
    // The button rules are a static function of this input alone, with no form state involved.
    return TTimeListController::Buttons(in);
}

void TfrmProject::qryTimeAfterScroll()
{
    const TTimeListButtons b = TimeListRules();
    btnDelTime->setEnabled(b.remove);
    btnEditTime->setEnabled(b.edit);
    btnAddTime->setEnabled(b.add);
    // The Teamviewer button also needs the callback, which the rules do not know about.
    btnAddTeamviewer->setEnabled(b.teamviewer && AddTeamviewerConnection != nullptr);
    for (TGUXToolbutton* print : {btnPrintTime, btnPrintTimeArchiv})
        print->setEnabled(b.print && IJEXPrintDialog::instance());
    btnShowView->setEnabled(b.showView);
    btnShowArchivView->setEnabled(b.showView);
    // This can only turn the start button off; turning it on is left to UpdateTimeButtons.
    if (!b.startTimeAllowed)
        btnStartTime->setEnabled(false);
    grdTime->setEnabled(b.grid);
}

// ---- Running stamp: status bar, tray, icon ------------------------------------------------------

void TfrmProject::ShowStartedTime()
{
    // The user's open stamp lives in the database: a stamp of the last run
    // (or of a crash) goes on running.
    FStarted = Recording->GetRunningTime();
    // Only an id above zero counts as a running stamp. Otherwise no text, tray or timer is shown,
    // but the buttons are still updated.
    if (FStarted.id > 0) {
        ShowRunningStamp();
        PlayTimer->start();
    }
    UpdateTimeButtons();
}

void TfrmProject::ShowRunningStamp()
{
    // The stamp's pnr gives the panel text and balloon. Its pid goes into the tray's Tag.
    StatusPanel[3]->setText(TTimeRecordingController::RunningPanelText(FStarted.pnr));
    if (TrayIcon) {
        TrayIcon->setProperty("Tag", FStarted.pid);
        TrayIcon->setVisible(true);
    }
    SetTrayAnimate(true);
    ShowTrayBalloon(TTimeRecordingController::BalloonText(FStarted.pnr));
}

void TfrmProject::StopRunningAnimation()
{
    PlayTimer->stop();
    // The frame counter goes back to 1 together with Icon1, so the counter and the shown window
    // icon match after stopping.
    PlayIcon = 1;
    setWindowIcon(TJEXAppIcons::Icon1());
    SetTrayAnimate(false);
    if (TrayIcon) {
        TrayIcon->setVisible(false);
        // -1 in Tag marks that the tray belongs to no project.
        TrayIcon->setProperty("Tag", -1);
    }
}

void TfrmProject::ClearRunningIndicator()
{
    StopRunningAnimation();
    StatusPanel[3]->clear();
    // FStarted is reset to a default value, so its id no longer counts as a running stamp.
    FStarted = TJEXLastTime{};
}

void TfrmProject::UpdateTimeButtons()
{
    const TTimeProject project = CurrentTimeProject();
    TTimeButtonContext context;
    context.currentProjectId = project.id;
    context.projectsHaveRows = project.listHasRows;
    context.projectDeleted = project.deleted;
    const TTimeTodo todo = CurrentTodo ? CurrentTodo() : TTimeTodo{};
    context.todosHaveRows = todo.listHasRows;
    context.todoDeleted = todo.deleted;
    context.canInsert = TTimeRecordingController::CanStart(DM);
    // The state is seeded with the buttons' present enabled flags and image indexes.
    // UpdateTimeButtons changes it in place, and the result is written back to both buttons.
    TTimeButtonState state{btnStartTime->isEnabled(), btnStartTodoTime->isEnabled(),
                           btnStartTime->property("ImageIndex").toInt(), btnStartTodoTime->property("ImageIndex").toInt()};
    TTimeRecordingController::UpdateTimeButtons(FStarted, context, state);
    btnStartTime->setEnabled(state.projectEnabled);
    btnStartTodoTime->setEnabled(state.todoEnabled);
    SetTimeButtonImage(btnStartTime, state.projectImage);
    SetTimeButtonImage(btnStartTodoTime, state.todoImage);
}

void TfrmProject::AfterTimeChange()
{
    // What the project list's after-scroll handler does for the time part.
    qryTimeAfterScroll();
    UpdateTimeButtons();
}

// ---- Start and stop ---------------------------------------------------------------------------

bool TfrmProject::ProjectOutOfDate()
{
    // When the project was changed elsewhere, the lists are reloaded and true is returned, so the
    // caller drops its action on the stale row.
    if (!ProjectChanged(CurrentProjectId()))
        return false;
    RefreshProjectLists();
    return true;
}

bool TfrmProject::TimesOutOfDate()
{
    if (!TimesChanged(CurrentProjectId(), CurrentTimeId()))
        return false;
    // The current list is reloaded in place; true tells the caller to stop.
    qryTime->refresh();
    return true;
}

bool TfrmProject::TimeActionBlocked()
{
    // Short-circuits: when the project is stale, the times are not checked at all.
    return ProjectOutOfDate() || TimesOutOfDate();
}

void TfrmProject::RefreshTimeLists()
{
    // Both the list and the sum are refreshed, then the button states follow the refreshed rows.
    qryTime->refresh();
    qrySum->refresh();
    AfterTimeChange();
}

void TfrmProject::btnStartTimeClick()
{
    DM.RunReported([&] {
        if (TimeActionBlocked())
            return;
        // The button's image decides the action. The start image starts a project stamp of type
        // "P" with position -1; any other image stops the running stamp.
        if (btnStartTime->property("ImageIndex").toInt() == TimeStartImage) {
            FType = QStringLiteral("P");
            FPosId = -1;
            StartTime();
        } else {
            btnStartTime->setToolTip(QStringLiteral("Projekt Zeiterfassung starten"));
            StopTime();
        }
    });
}

void TfrmProject::btnStartTodoTimeClick()
{
    DM.RunReported([&] {
        // The checks go project, then tasks, then times. Each one that finds changes refreshes and
        // ends the click without starting or stopping.
        const TTimeTodo todo = CurrentTodo ? CurrentTodo() : TTimeTodo{};
        if (ProjectOutOfDate())
            return;
        if (TodosChanged && TodosChanged(CurrentProjectId(), todo.id)) {
            RefreshProjectLists();
            return;
        }
        if (TimesOutOfDate())
            return;
        // Any image other than the start image means a task stamp is running, so the click stops
        // it.
        if (btnStartTodoTime->property("ImageIndex").toInt() != TimeStartImage) {
            btnStartTodoTime->setToolTip(QStringLiteral("Aufgabe Zeiterfassung starten"));
            StopTime();
            return;
        }
        // The plan comes from the task's status and whether it has a start. A refused plan only
        // shows a warning. A plan that asks needs a Yes, with No as the default button.
        const TTodoStartPlan plan = TTimeRecordingController::TodoStartPlan(todo.status, todo.startIsNull);
        TGUXDialog& dialog = *DM.Dialog;
        if (plan.refused) {
            dialog.setErrorType(TGUXErrorType::etWarning);
            dialog.setDialogType(TGUXDialogTyp::dtNone);
            dialog.Show(QString::fromUtf8(TTimeRecordingController::TodoDoneText));
            return;
        }
        if (plan.ask) {
            dialog.setErrorType(TGUXErrorType::etWarning);
            dialog.setDialogType(TGUXDialogTyp::dtYesNo);
            dialog.setDefaultButton(TGUXButtonId::No);
            if (dialog.Show(QString::fromUtf8(TTimeRecordingController::TodoStatusQuestion)) == TGUXButtonId::No)
                return;
        }
        // RefreshTodos runs only when the plan changed the task's status or start, and only when
        // the callback is set.
        Recording->PrepareTodoStart(todo.id, plan);
        if (RefreshTodos && (plan.setInProgress || plan.setStart))
            RefreshTodos();
        FType = QStringLiteral("A");
        FPosId = todo.posId;
        StartTime();
    });
}

void TfrmProject::StartTime()
{
    const TTimeProject project = CurrentTimeProject();
    TTimeStartRequest request;
    request.projectId = project.id;
    request.projectNumber = project.number;
    request.type = FType;
    // A task id is sent only for type "A" with a CurrentTodo callback; every other case sends -1.
    request.todoId = FType == QLatin1String("A") && CurrentTodo ? CurrentTodo().id : -1;
    request.posId = FPosId;
    // Running only once the stamp is stored: a refused insert changes nothing.
    FStarted = Recording->StartTime(request);
    // The button that started the stamp gets the stop image and tooltip, and the other start
    // button is turned off while the stamp runs.
    TGUXToolbutton* own = FType == QLatin1String("A") ? btnStartTodoTime : btnStartTime;
    TGUXToolbutton* other = own == btnStartTime ? btnStartTodoTime : btnStartTime;
    own->setToolTip(own == btnStartTime ? QStringLiteral("Projekt Zeiterfassung stoppen")
                                        : QStringLiteral("Aufgabe Zeiterfassung stoppen"));
    SetTimeButtonImage(own, TimeStopImage);
    other->setEnabled(false);
    PlayTimer->start();
    ShowRunningStamp();
    // The actual start is written only for a project that had none. The project row is reloaded
    // only when SetActualStart reports a change.
    DM.RunReported([&] {
        // The project row shows the actual start it got.
        if (!project.hasActualStart && Recording->SetActualStart(project.id))
            qryProjects->refreshRecord();
    });
    // Minimizing on start is a per-user setting.
    if (DM.Clients->UserSettings().values().minimizeOnTimeStart)
        showMinimized();
}

void TfrmProject::StopTime()
{
    // The animation stops before the end is written. On a database error it is restored and the
    // error is passed on to the caller's handler.
    StopRunningAnimation();
    TJEXLastTime ended;
    try {
        ended = Recording->StopTime();
    } catch (const EDatabaseError&) {
        // The end was not written: the stamp runs on, and so does the window.
        ShowRunningStamp();
        PlayTimer->start();
        throw;
    }
    // The editor opens only for a returned stamp. It gets the project's status and name only when
    // the ended stamp belongs to the shown project. For example, with a stamp for project 7 while
    // project 12 is shown, status 0 is passed and the stamp's pnr becomes the heading.
    if (ended.id > 0) {
        const TTimeProject project = CurrentTimeProject();
        TfrmTime& editor = TimeEditor();
        if (editor.Open(project.id == ended.pid ? project.status : 0, ended.pid, ended.id, true, TTimeMode::tmEdit))
            OpenTimeEditor(editor, project.id == ended.pid ? project.name : ended.pnr);
        qryTime->refresh();
        qrySum->refresh();
    }
    // The running indicators are cleared whether or not a stamp came back.
    ClearRunningIndicator();
    AfterTimeChange();
}

void TfrmProject::OpenTimeEditor(TfrmTime& editor, const QString& projectName)
{
    editor.pnlMain->setHeadtext(QStringLiteral("Projekt: ") + projectName);
    editor.ShowModal();
}

// ---- Tray and status bar ------------------------------------------------------------------------

bool TfrmProject::ComeToTheFront()
{
    // An unsaved project edit keeps the window where it is and shows a fatal-type message instead,
    // and the caller stops.
    if (CurrentTimeProject().editing) {
        DM.Dialog->setErrorType(TGUXErrorType::etFatal);
        DM.Dialog->Show(QString::fromUtf8(TTimeRecordingController::SaveProjectFirstText));
        return false;
    }
    showNormal();
    raise();
    activateWindow();
    return true;
}

void TfrmProject::miTrayStopTimeClick()
{
    if (!ComeToTheFront())
        return;
    // The running stamp's project and the details page are selected first, so StopTime's
    // CurrentTimeProject sees that project.
    SetCurrentProject(FStarted.pid);
    ProjectPager->setCurrentWidget(pProjectDetails);
    DM.RunReported([&] { StopTime(); });
}

void TfrmProject::TrayIconDblClick()
{
    // The anchor text is ignored by StatusBarAnchorClick, so an empty one is passed.
    StatusBarAnchorClick(QString());
}

void TfrmProject::StatusBarAnchorClick(const QString& Anchor)
{
    Q_UNUSED(Anchor)  // the running stamp's project, not the link's text, is shown
    if (!ComeToTheFront())
        return;
    // Without a running stamp, the current project stays selected.
    if (FStarted.pid > 0)
        SetCurrentProject(FStarted.pid);
    ProjectPager->setCurrentWidget(pProjectDetails);
    // The details button becomes the current navigation button, and the header's navigation
    // buttons are reset to match it.
    FMenuButton = btnProjectDetails;
    TGUXBase::ResetNaviButtons(pnlHeader, FMenuButton);
    DM.RunReported([&] {
        UpdateTimeQuery();
        UpdateTimeButtons();
    });
}

// ---- Adding, editing, deleting ------------------------------------------------------------------

void TfrmProject::btnAddTimeClick()
{
    DM.RunReported([&] {
        if (TimeActionBlocked())
            return;
        const TTimeProject project = CurrentTimeProject();
        TfrmTime& editor = TimeEditor();
        // Id 0 in add mode opens an empty stamp. The lists are refreshed after the modal editor
        // closes, whatever its result.
        editor.Open(project.status, project.id, 0, false, TTimeMode::tmAdd);
        editor.SetDefaultRichText();
        OpenTimeEditor(editor, project.name);
        RefreshTimeLists();
    });
}

void TfrmProject::EditTime()
{
    DM.RunReported([&] {
        if (ProjectOutOfDate())
            return;
        // An empty list or a deleted stamp ends the edit before the times are checked.
        if (qryTime->isEmpty() || qryTime->value(QStringLiteral("DEL_FLAG")).toBool())
            return;
        if (TimesOutOfDate())
            return;
        const TTimeProject current = CurrentTimeProject();
        // Read before Open, which may move the data. A stamp without plain-text comment gets the
        // editor's default rich text.
        const bool noComment = qryTime->value(QStringLiteral("KOMMENTAR_PLAINTEXT")).toString().isEmpty();
        TfrmTime& editor = TimeEditor();
        if (editor.Open(current.status, current.id, CurrentTimeId(), false, TTimeMode::tmEdit)) {
            if (noComment)
                editor.SetDefaultRichText();
            OpenTimeEditor(editor, current.name);
        }
        RefreshTimeLists();
    });
}

bool TfrmProject::RowDeleteAllowed()
{
    const int project = CurrentProjectId();
    TGUXDialog& dialog = *DM.Dialog;
    // Refused while this window's own stamp runs on the project, or while HasRunningTime reports
    // one for it.
    if ((FStarted.id > 0 && FStarted.pid == project) || HasRunningTime(project)) {
        dialog.setErrorType(TGUXErrorType::etFatal);
        dialog.Show(QStringLiteral("Löschen nicht möglich. Es läuft noch ein Zeitstempel!"));
        return false;
    }
    // A project count of 2 or more is refused with the message that another user has the project
    // open.
    if (DM.GetProjectCount(project) >= 2) {
        dialog.Error(QStringLiteral("Löschen nicht möglich. Ein anderer Nutzer hat das Projekt geöffnet!"));
        return false;
    }
    return true;
}

void TfrmProject::btnDelTimeClick()
{
    TGUXDialog& dialog = *DM.Dialog;
    DM.RunReported([&] {
        if (!RowDeleteAllowed())
            return;
        // The global deleteTime setting chooses both the question text and how DeleteCurrent
        // deletes.
        const bool soft = DM.Clients->GlobalSettings().values().deleteTime;
        dialog.setErrorType(TGUXErrorType::etQuestion);
        dialog.setDialogType(TGUXDialogTyp::dtYesNo);
        if (dialog.Show(TTimeListController::DeleteQuestion(soft)) != TGUXButtonId::Yes)
            return;
        Times->DeleteCurrent(soft);
        AfterTimeChange();
    });
}

void TfrmProject::btnAddTeamviewerClick()
{
    if (!frmTeamviewer)
        return;
    // taken starts false and is set only when the check inside RunReported completes.
    frmTeamviewer->IsTaken = [this](const QString& tvid, const QDateTime& start) {
        bool taken = false;
        DM.RunReported([&] {
            taken = TTeamviewerStamps::IsTaken(DM.Connection(), DM.Clients->Settings.ActiveUserId, tvid, start);
        });
        return taken;
    };
    // Any result other than ResultOk adds nothing.
    if (frmTeamviewer->exec() != TfrmTeamviewer::ResultOk)
        return;
    AddTimeFromConnection(frmTeamviewer->TVID(), frmTeamviewer->TimeFrom(), frmTeamviewer->TimeTo(),
                          frmTeamviewer->Comment());
}

void TfrmProject::AddTimeFromConnection(const QString& tvid, const QDateTime& timeFrom, const QDateTime& timeTo,
                                        const QString& comment)
{
    DM.RunReported([&] {
        const TTimeProject project = CurrentTimeProject();
        TfrmTime& editor = TimeEditor();
        editor.Open(project.status, project.id, 0, true, TTimeMode::tmAdd);
        TJEXDataSet& stamp = editor.Controller().qryTime();
        // A connection still open ends now.
        const QDateTime end = timeTo.isValid() ? timeTo : TJEXClock::now();
        stamp.setValue(QStringLiteral("BEGINN"), timeFrom);
        stamp.setValue(QStringLiteral("ENDE"), end);
        // Plain text in the RTF column, never read as RTF.
        stamp.setValue(QStringLiteral("KOMMENTAR"),
                       QStringLiteral("Teamviewer Verbindung zu (") + tvid + QStringLiteral(")\r\n\r\n") + comment);
        // The duration is calculated from the same begin and end that were written into the stamp.
        editor.CalcTime(timeFrom, end);
        OpenTimeEditor(editor, project.name);
        RefreshTimeLists();
    });
}

void TfrmProject::CloseTimeQueries()
{
    // Times is null until BuildTimeGroups has run; qryTime and qrySum point into it, so nothing is
    // closed before then.
    if (!Times)
        return;
    qryTime->close();
    qrySum->close();
}
