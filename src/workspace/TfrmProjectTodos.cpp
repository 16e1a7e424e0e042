// The main window's task list: the task groups of the project, archive and
// list pages with their grids and tools, the views, the change check before
// every task action, deleting, and the task side of the time list. The logic
// sits in TTodoListController.
#include "workspace/TfrmProject.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXStyle.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXRichEditBinding.h"
#include "print/IJEXPrintDialog.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXListParts.h"
#include "workspace/TJEXProjectController.h"
#include "workspace/TJEXPaneSplitter.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/TJEXTodoStatusImages.h"
#include "workspace/TTodoListController.h"
#include "workspace/TfrmTextComponent.h"
#include "workspace/TfrmTime.h"
#include "workspace/TfrmTodo.h"
#include "workspace/TfrmTodoDueDate.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using TJEXListParts::toolButton;

// Drops the spacer the empty group was built with: the grid takes the room now.
void removeSpacers(QLayout* layout)
{
    // Walks the items from the end so that takeAt does not shift the indices still to be visited;
    // takeAt hands the item back, so the spacer is deleted here.
    for (int i = layout->count() - 1; i >= 0; --i)
        if (layout->itemAt(i)->spacerItem())
            delete layout->takeAt(i);
}

}  // namespace

// ---- Building -------------------------------------------------------------------------------

void TfrmProject::BuildTodoGroups()
{
    // The order matters: the controller owns the data set that qryTodo points into, and the images
    // must exist before BuildTodoGrid assigns them to picture columns. The master source ties the
    // task list to the current row of qryProjects.
    Todos = new TTodoListController(DM);
    qryTodo = &Todos->qryTodo();
    imgTodoStatus = TJEXTodoStatusImages::Create(this);
    imgPriority = TJEXProjectImages::PriorityImages();
    Todos->SetMasterSource(qryProjects);

    // Both view buttons share this menu, so it must exist before BuildTodoTools attaches it as
    // their drop-down.
    pmTodoView = new QMenu(this);
    pmTodoView->setObjectName(QStringLiteral("pmTodoView"));
    auto* views = new QActionGroup(pmTodoView);
    // Views are numbered from 1 to LastView. The action group makes them mutually exclusive, and
    // each action keeps its number in data() so that UpdateTodoQuery can check the active view.
    for (int view = 1; view <= TTodoViewConditions::LastView; ++view) {
        QAction* item = pmTodoView->addAction(TTodoViewConditions::MenuCaption(view));
        item->setObjectName(TTodoViewConditions::MenuItemName(view));
        item->setCheckable(true);
        item->setData(view);
        views->addAction(item);
        connect(item, &QAction::triggered, this, [this, view] { miTodoShow(view); });
        // A separator follows view 8 and splits the view entries into two blocks.
        if (view == 8)
            pmTodoView->addSeparator();
    }
    pmTodoView->addSeparator();
    // The "no finished tasks" entry stays outside the action group, so toggling it leaves the
    // chosen view as it is.
    pmTodoView->addAction(miNoFinishTodo);
    connect(miNoFinishTodo, &QAction::triggered, this, [this] { miNoFinishTodoClick(); });

    // One print menu serves the print buttons of both the project page and the archive page.
    pmPrintTodo = new QMenu(this);
    pmPrintTodo->setObjectName(QStringLiteral("pmPrintTodo"));
    AktuelleAufgabe1 = pmPrintTodo->addAction(QStringLiteral("Aktuelle Aufgabe"));
    AktuelleAufgabe1->setObjectName(QStringLiteral("AktuelleAufgabe1"));
    Aufgabenliste1 = pmPrintTodo->addAction(QStringLiteral("Aufgabenliste"));
    Aufgabenliste1->setObjectName(QStringLiteral("Aufgabenliste1"));
    connect(AktuelleAufgabe1, &QAction::triggered, this, [this] { AktuelleAufgabe1Click(); });
    connect(Aufgabenliste1, &QAction::triggered, this, [this] { Aufgabenliste1Click(); });

    // The due-tasks button belongs to the list page's tool panel, not to a task group.
    btnTodoDue = toolButton(QStringLiteral("Fällige Aufgaben"), "btnTodoDue", QStringLiteral("Fällige Aufgaben"),
                            pnlListTools);
    pnlListTools->addControl(btnTodoDue);
    connect(btnTodoDue, &QAbstractButton::clicked, this, [this] { btnTodoDueClick(); });

    // The tools must be built before each grid. BuildTodoTools removes the group's spacers and
    // inserts the toolbar and label at positions 0 and 1, and BuildTodoGrid then appends the grid
    // below them.
    BuildTodoTools(grpTodo, false);
    grdTodo = BuildTodoGrid(grpTodo, "grdTodo", TodosLayoutKey);
    BuildTodoTools(grpArchivTodo, true);
    grdTodoArchiv = BuildTodoGrid(grpArchivTodo, "grdTodoArchiv", TodosArchiveLayoutKey);
    // The project and archive grids share a splitter with their descriptions. The list page below
    // instead gets a read-only description with a fixed height of 119 and no splitter.
    splTodoDescription = PlaceDescriptionBelow(grpTodo, grdTodo, rvTodoDescription, "splTodoDescription");
    splTodoArchivDescription =
        PlaceDescriptionBelow(grpArchivTodo, grdTodoArchiv, rvTodoArchivDescription, "splTodoArchivDescription");
    grdListTodo = BuildTodoGrid(grpListTodo, "grdListTodo", "");
    rvListTodoDescription = new QTextEdit(grpListTodo);
    rvListTodoDescription->setObjectName(QStringLiteral("rvListTodoDescription"));
    rvListTodoDescription->setReadOnly(true);
    rvListTodoDescription->setFixedHeight(119);
    grpListTodo->layout()->addWidget(rvListTodoDescription);

    // The data set scrolls after every open and refresh too: one hook, one
    // check of the task's billed stamps per change.
    qryTodo->afterScroll = [this](TJEXDataSet&) { qryTodoAfterScroll(); };
    // Once the data set is closed, ShowTodoDescription finds no rows and blanks all three
    // descriptions.
    qryTodo->afterClose = [this](TJEXDataSet&) { ShowTodoDescription(); };

    // The task side of time recording.
    CurrentTodo = [this] { return Todos->CurrentTodo(); };
    // The time recording side asks the controller whether the project's tasks or the given task
    // changed since they were loaded.
    TodosChanged = [this](int projectId, int todoId) { return Todos->TodosChanged(projectId, todoId); };
    RefreshTodos = [this] { RefreshTodoList(); };

    // The list follows the current project itself (master link); it opens with the first project.
    connect(Projects, &TJEXProjectController::currentProjectChanged, this, [this] {
        // Only the first project change opens the query. After that, the master link moves the
        // list along, and rebuilding it here would repeat that work.
        if (!qryTodo->isOpen())
            DM.RunReported([this] { UpdateTodoQuery(); });
    });
    // A reload request rebuilds the query with fresh options, while a task reload only refreshes
    // the open query.
    connect(Projects, &TJEXProjectController::reloadRequested, this,
            [this] { DM.RunReported([this] { UpdateTodoQuery(); }); });
    connect(Projects, &TJEXProjectController::todoReloadRequested, this,
            [this] { DM.RunReported([this] { RefreshTodoList(); }); });
    // CurrentOptions reads this menu check, so toggling it has to rebuild the query.
    connect(miShowDeleteProjects, &QAction::triggered, this, [this] { DM.RunReported([this] { UpdateTodoQuery(); }); });
}

// The archive toolbar has no add, edit or delete buttons; it gets a button back to the project
// list instead. The caller's flag decides which members receive the new label and buttons.
void TfrmProject::BuildTodoTools(TGUXGroupBox* group, bool archive)
{
    auto* tools = new TGUXPanel(group);
    auto* label = new QLabel(tools);
    auto* view = toolButton(QStringLiteral("Ansicht"), archive ? "btnTodoViewArchiv" : "btnTodoView",
                            QStringLiteral("Aufgabenansicht"), tools);
    view->setDropDownMenu(pmTodoView);
    auto* print = toolButton(QStringLiteral("Drucken"), archive ? "btnPrintTodoArchiv" : "btnPrintTodo",
                             QStringLiteral("Aufgabenliste zu diesem Projekt Drucken"), tools);
    print->setDropDownMenu(pmPrintTodo);
    if (archive) {
        lblTodoViewArchiv = label;
        btnTodoViewArchiv = view;
        btnPrintTodoArchiv = print;
        btnToListArchiv = toolButton(QStringLiteral("zur Liste"), "btnToListArchiv", QString(), tools);
        connect(btnToListArchiv, &QAbstractButton::clicked, this, [this] { ChangePage(btnProjectList); });
        // addControl order sets the order of the buttons on the panel.
        for (TGUXToolbutton* button : {print, view, btnToListArchiv})
            tools->addControl(button);
    } else {
        lblTodoView = label;
        btnTodoView = view;
        btnPrintTodo = print;
        btnAddTodo = toolButton(QStringLiteral("Neu"), "btnAddTodo", QStringLiteral("Neue Aufgabe anlegen"), tools);
        btnEditTodo = toolButton(QStringLiteral("Bearbeiten"), "btnEditTodo", QStringLiteral("Aufgabe bearbeiten"), tools);
        btnDelTodo = toolButton(QStringLiteral("Löschen"), "btnDelTodo", QStringLiteral("Aufgabe löschen"), tools);
        connect(btnAddTodo, &QAbstractButton::clicked, this, [this] { btnAddTodoClick(); });
        connect(btnEditTodo, &QAbstractButton::clicked, this, [this] { EditTodo(); });
        connect(btnDelTodo, &QAbstractButton::clicked, this, [this] { btnDelTodoClick(); });
        // The start button of the time groups joins the task tools.
        for (TGUXToolbutton* button : {btnStartTodoTime, btnAddTodo, btnEditTodo, btnDelTodo, print, view})
            tools->addControl(button);
    }
    // View and print start disabled; qryTodoAfterScroll enables them once rows are known.
    for (TGUXToolbutton* button : {view, print})
        button->setEnabled(false);
    // The group's layout is assumed to be a QVBoxLayout, because insertWidget with a position is
    // needed to put the tools above the grid.
    auto* layout = static_cast<QVBoxLayout*>(group->layout());
    removeSpacers(layout);
    layout->insertWidget(0, tools);
    layout->insertWidget(1, label);
}

TDBJEXGrid* TfrmProject::BuildTodoGrid(TGUXGroupBox* group, const char* name, const char* layoutKey)
{
    TDBJEXGrid* grid = TJEXListParts::listGrid(group, name, layoutKey);
    // Each spec gives the field, the caption and the column width, followed by a further value.
    // CALC_STATUS and PRIORITAET get image columns below.
    const TJEXGridColumnSpec columns[] = {{"CALC_STATUS", "S", 24, 0},      {"PRIORITAET", "Prio", 36, 0},
                              {"ERSTELLT", "Erstellt", 118, 1}, {"FAELLIG", "Fällig", 118, 0},
                              {"START", "Begonnen", 118, 1},    {"ENDE", "Beendet", 118, 1},
                              {"BETREFF", "Betreff", 200, 0},   {"FORTSCHRITT", "Fortschritt", 80, 10},
                              {"ERSTELLT_VON", "Ersteller", 100, 10}, {"GESCHAETZT_ZEIT", "Geschätzt", 60, 10},
                              {"DEL_FLAG", "Gelöscht", 40, 10}};
    TJEXListParts::addColumns(grid, columns);
    grid->setDataSet(qryTodo);
    // Picture columns draw the image from the given list that matches the cell's value instead of
    // the value itself.
    grid->SetPictureColumn(grid->ColumnOfField(QStringLiteral("CALC_STATUS")), imgTodoStatus);
    grid->SetPictureColumn(grid->ColumnOfField(QStringLiteral("PRIORITAET")), imgPriority);
    grid->SetProgressColumn(grid->ColumnOfField(QStringLiteral("FORTSCHRITT")));
    ShowDeletedRowsStruckOut(grid);
    // The lambda compares grid against grdTodoArchiv when the click happens, so the field has been
    // assigned by then even though this grid is built before it. An empty list or a deleted task
    // ignores double-clicks.
    grid->OnDblClickCell = [this, grid](int, int) {
        const TTimeTodo todo = Todos->CurrentTodo();
        if (!todo.listHasRows || todo.deleted)
            return;
        if (grid == grdTodoArchiv)
            grdTodoArchivDblClick();
        else
            EditTodo();
    };
    // Row 0 is the title row. A null text from StatusHint means the status has no hint, so the
    // grid's own hint is kept.
    grid->OnGridHint = [grid](int row, int, QString& hint) {
        if (row <= 0 || grid->RecordCount() == 0)
            return;
        const QString text = TTodoListController::StatusHint(grid->GetValue(QStringLiteral("CALC_STATUS"), row, -1));
        if (!text.isNull())
            hint = text;
    };
    // A click may switch the time list to the clicked task's stamps, as decided in grdTodoClick.
    grid->OnClickCell = [this](int, int) { grdTodoClick(); };
    group->layout()->addWidget(grid);
    // The description below shows the current task.
    if (auto* layout = static_cast<QVBoxLayout*>(group->layout()))
        layout->setStretchFactor(grid, 1);
    return grid;
}

// The grid takes the room; the description below it keeps the user's height
// (a drag on the handle between them changes it).
TJEXPaneSplitter* TfrmProject::PlaceDescriptionBelow(TGUXGroupBox* group, TDBJEXGrid* grid, QTextEdit* description,
                                                     const char* name)
{
    // The grid and description are taken out of the group layout before they are given to the
    // splitter, which becomes their parent instead.
    group->layout()->removeWidget(grid);
    group->layout()->removeWidget(description);
    // Height limits set elsewhere are lifted so the splitter alone decides the description's
    // height.
    description->setMinimumHeight(0);
    description->setMaximumHeight(QWIDGETSIZE_MAX);
    auto* splitter = new TJEXPaneSplitter(Qt::Vertical, grid, description, TJEXPaneSplitter::PanePlace::Second, group);
    splitter->setObjectName(QString::fromLatin1(name));
    // Neither pane can be dragged down to zero height.
    splitter->setChildrenCollapsible(false);
    static_cast<QVBoxLayout*>(group->layout())->addWidget(splitter, 1);
    return splitter;
}

void TfrmProject::ShowDeletedRowsStruckOut(TDBJEXGrid* grid)
{
    // Rows whose DEL_FLAG is set are drawn in the alert colour and struck through. The title row
    // and an empty grid are left alone.
    grid->OnGetCellColor = [grid](int row, int, TDBJEXGrid::CellLook& look) {
        if (row <= 0 || grid->RecordCount() == 0 || !grid->GetValue(QStringLiteral("DEL_FLAG"), row, 0))
            return;
        look.text = TGUXStyle::alertTextColor();
        look.strikeOut = true;
    };
}

void TfrmProject::InitTodoGrids()
{
    // A grid helper set on the data module takes precedence over the shared instance.
    TJEXGridHelper& helper = DM.GridHelper ? *DM.GridHelper : TJEXGridHelper::instance();
    for (TDBJEXGrid* grid : {grdTodo, grdTodoArchiv, grdListTodo}) {
        helper.Init(grid, {});
        // Only the main project grid gets sorting switched on.
        if (grid == grdTodo)
            helper.Sort(grid, true);
        // Saved column layouts are loaded only with a connected client and for grids that have a
        // registry key.
        if (DM.Clients->IsConnected() && !grid->RegistryKey().isEmpty())
            helper.GridLoadLayout(grid);
    }
    // A stamp saved with a task's progress changes the task list.
    TimeEditor().Controller().OnTodosSaved = [this] { RefreshTodoList(); };
    // All three grids share qryTodo, but only grdTodo's sort order reaches the SQL (see
    // UpdateTodoQuery). Sorting it therefore rebuilds the query.
    grdTodo->OnCanSort = [this](int) {
        DM.RunReported([&] { UpdateTodoQuery(); });
    };
}

// ---- Views and the list -----------------------------------------------------------------------

void TfrmProject::UpdateTodoQuery()
{
    // The options come from the chosen view, the "no finished tasks" check and the "show deleted
    // projects" check.
    Todos->SetOptions(Todos->CurrentOptions(FTodoView, miNoFinishTodo->isChecked(), miShowDeleteProjects->isChecked()));
    // The calculated status column sorts by the status it is calculated from.
    QString order = grdTodo->OrderByText();
    // "CALC_STATUS" is 11 characters long, so an order such as "CALC_STATUS DESC" becomes "STATUS
    // DESC".
    if (order.startsWith(QLatin1String("CALC_STATUS")))
        order.replace(0, 11, QStringLiteral("STATUS"));
    const QString label = Todos->UpdateTodoQuery(order);
    // A null label leaves the view labels and menu checks unchanged.
    if (label.isNull())
        return;
    lblTodoView->setText(label);
    lblTodoViewArchiv->setText(label);
    // Checks the single view action whose number equals FTodoView.
    for (QAction* item : pmTodoView->actions())
        if (item->data().isValid() && item != miNoFinishTodo)
            item->setChecked(item->data().toInt() == FTodoView);
}

// An open query only re-reads its rows with the same SQL. A closed one is built from the current
// options first.
void TfrmProject::RefreshTodoList()
{
    DM.RunReported([&] {
        if (qryTodo->isOpen())
            qryTodo->refresh();
        else
            UpdateTodoQuery();
    });
}

// FTodoView is set before the query is rebuilt, because UpdateTodoQuery reads it to choose the
// options. The choice is also stored in the user settings.
void TfrmProject::miTodoShow(int view)
{
    FTodoView = view;
    DM.RunReported([&] {
        DM.Clients->UserSettings().set(&TJEXUserValues::showTodo, view);
        UpdateTodoQuery();
    });
}

// Stores the check in the user settings and then rebuilds the query, which reads the same check.
void TfrmProject::miNoFinishTodoClick()
{
    DM.RunReported([&] {
        DM.Clients->UserSettings().set(&TJEXUserValues::noFinishTodo, miNoFinishTodo->isChecked());
        UpdateTodoQuery();
    });
}

// Collects the current task, project state and module rights into one input, and
// TTodoListController::Buttons turns that input into the enabled state of every task control.
TTodoListButtons TfrmProject::TodoListRules()
{
    TTodoListButtonInput in;
    const TTimeTodo todo = Todos->CurrentTodo();
    const TJEXProjectRowState project = Projects->CurrentRowState();
    in.todosHaveRows = todo.listHasRows;
    in.projectsHaveRows = project.hasRows;
    in.todoDeleted = todo.deleted;
    in.projectStatus = project.status;
    // Only asked when it can decide "Projekt zuweisen".
    in.todoHasBilledTimes = todo.listHasRows && project.status == 0 && !todo.deleted
                            && Todos->TodoHasBilledTimes(project.projectId, todo.id);
    const TJEXClients& clients = *DM.Clients;
    in.canPrint = clients.CanPrint(TJEXTimeCodes::ModuleTodos);
    in.canDelete = clients.CanDelete(TJEXTimeCodes::ModuleTodos);
    in.canInsert = clients.CanInsert(TJEXTimeCodes::ModuleTodos);
    return TTodoListController::Buttons(in);
}

void TfrmProject::qryTodoAfterScroll()
{
    DM.RunReported([&] {
        UpdateTimeButtons();
        const TTodoListButtons b = TodoListRules();
        for (TGUXToolbutton* print : {btnPrintTodo, btnPrintTodoArchiv})
            print->setEnabled(b.print);
        btnDelTodo->setEnabled(b.remove);
        btnEditTodo->setEnabled(b.edit);
        btnAddTodo->setEnabled(b.add);
        for (TGUXToolbutton* view : {btnTodoView, btnTodoViewArchiv})
            view->setEnabled(Projects->CurrentRowState().hasRows);
        miTodoTimes->setVisible(b.add);
        TodoGridRestore = b.gridRestore;
        TodoGridAssign = b.gridAssign;
        emit todoGridRulesChanged();
        for (TDBJEXGrid* grid : {grdTodo, grdTodoArchiv, grdListTodo})
            grid->setEnabled(b.grid);
        ShowTodoDescription();
        // Time view 3 follows the current task, so it has to be reloaded on every task change.
        if (FTimeView == 3) {
            // The time list shows the current task's stamps; without tasks all of them.
            if (!b.grid)
                FTimeView = 1;
            UpdateTimeQuery();
        }
    });
}

void TfrmProject::ShowTodoDescription()
{
    const bool rows = qryTodo->isOpen() && !qryTodo->isEmpty();
    // BESCHREIBUNG holds rich text. Without rows the empty string clears the descriptions.
    const QString rtf = rows ? qryTodo->value(QStringLiteral("BESCHREIBUNG")).toString() : QString();
    // Converted once per row change, shown in all three places.
    const QString text = TJEXRichEditBinding::plainTextOf(rtf);
    // Description editors that were never created are skipped.
    for (QTextEdit* description : {rvTodoDescription, rvTodoArchivDescription, rvListTodoDescription})
        if (description)
            description->setPlainText(text);
}

void TfrmProject::grdTodoClick()
{
    // Nothing happens if the time list already follows tasks or there is no task row.
    if (FTimeView == 3 || !qryTodo->isOpen() || qryTodo->isEmpty())
        return;
    if (DM.Clients->UserSettings().values().showTimeOnTodoClick)
        miShowTimes(3);
}

// ---- Actions ------------------------------------------------------------------------------------

bool TfrmProject::TodoActionOutOfDate()
{
    // The checks run from coarse to fine: project, then tasks, then time stamps. The first stale
    // one refreshes its lists and returns true, so the caller drops the action and the user sees
    // current data first.
    const int project = CurrentProjectId();
    if (ProjectChanged(project)) {
        RefreshProjectLists();
        return true;
    }
    const TTimeTodo todo = Todos->CurrentTodo();
    // With no task rows, id 0 is checked, so only the project's task list as a whole is compared.
    if (Todos->TodosChanged(project, todo.listHasRows ? todo.id : 0)) {
        RefreshTodoList();
        // The time lists are refreshed with the task list because their stamps belong to tasks.
        RefreshTimeLists();
        return true;
    }
    if (TimesChanged(project, CurrentTimeId())) {
        RefreshTimeLists();
        return true;
    }
    return false;
}

void TfrmProject::btnDelTodoClick()
{
    TGUXDialog& dialog = *DM.Dialog;
    try {
        // The row check comes before the question, so a refused delete never asks.
        if (!RowDeleteAllowed())
            return;
        // The global setting chooses between the soft and hard delete, and DeleteQuestion words
        // the question to match.
        const bool soft = DM.Clients->GlobalSettings().values().deleteTodo;
        dialog.setErrorType(TGUXErrorType::etQuestion);
        dialog.setDialogType(TGUXDialogTyp::dtYesNo);
        if (dialog.Show(TTodoListController::DeleteQuestion(soft)) != TGUXButtonId::Yes)
            return;
        Todos->DeleteCurrent(soft);
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
    // The project's sum and the stamps changed with the task (or show what is stored).
    DM.RunReported([&] {
        RefreshTimeLists();
        qryTodoAfterScroll();
    });
}

// Prints only when a print dialog exists and the list has a task row.
void TfrmProject::AktuelleAufgabe1Click()
{
    const TTimeTodo todo = Todos->CurrentTodo();
    if (auto* print = IJEXPrintDialog::instance(); print && todo.listHasRows)
        print->PrintTodo(todo.id);
}

void TfrmProject::Aufgabenliste1Click()
{
    // A project id above 0 is required before the list is printed.
    if (auto* print = IJEXPrintDialog::instance(); print && CurrentProjectId() > 0)
        print->PrintTodoList(CurrentProjectId());
}

void TfrmProject::btnTodoDueClick()
{
    TfrmTodoDueDate due(DM, imgTodoStatus, imgPriority, this);
    // The jump reports success only if the requested project actually became the current one
    // afterwards.
    due.OnJump = [this](int projectId) {
        Jumpto(projectId);
        return CurrentProjectId() == projectId;
    };
    due.exec();
}

// ---- The task editor ----------------------------------------------------------------------------

TfrmTodo& TfrmProject::TodoEditor()
{
    // An editor already set in frmTodo is used first. Otherwise one editor is created on the first
    // call, parented to this window, and reused after that.
    TfrmTodo* editor = frmTodo;
    if (!editor) {
        if (!FTodoEditor)
            FTodoEditor = new TfrmTodo(DM, this);
        editor = FTodoEditor;
    }
    editor->SetImages(imgTodoStatus, imgPriority);
    // A text-block chooser set elsewhere is kept; this default is only installed when none exists.
    if (!editor->OnChooseTextBlock)
        editor->OnChooseTextBlock = [](QWidget* owner) {
            TfrmTextComponent blocks(owner);
            // An exec result of 1 (accepted) returns the chosen block's rich text. Cancelling
            // returns an empty array.
            return blocks.exec() == 1 ? blocks.RichStream() : QByteArray();
        };
    return *editor;
}

void TfrmProject::OpenTodoEditor(TTodoMode mode, bool archive)
{
    TfrmTodo& editor = TodoEditor();
    const TTimeTodo todo = Todos->CurrentTodo();
    editor.SetProjectId(CurrentProjectId());
    // Only edit mode loads a task id; add mode works from the project id alone.
    if (mode == TTodoMode::tmEdit)
        editor.SetTodoId(todo.id);
    editor.SetMode(mode);
    editor.SetIsArchiv(archive);
    editor.pnlMain->setHeadtext(QStringLiteral("Projekt: ") + qryProjects->value(QStringLiteral("NAME")).toString());
    // New tasks, and tasks whose description has no plain text, start with the default rich text.
    if (mode == TTodoMode::tmAdd || qryTodo->value(QStringLiteral("BESCHREIBUNG_PLAINTEXT")).toString().isEmpty())
        editor.SetDefaultRichText();
    editor.ShowModal();
}

void TfrmProject::btnAddTodoClick()
{
    try {
        if (TodoActionOutOfDate())
            return;
        OpenTodoEditor(TTodoMode::tmAdd, false);
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
    RefreshTodoList();
}

// Follows the same flow as adding: stale check, modal editor, then a refresh of the task list
// after the editor closes or a database error is shown.
void TfrmProject::EditTodo()
{
    try {
        if (TodoActionOutOfDate())
            return;
        OpenTodoEditor(TTodoMode::tmEdit, false);
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
    RefreshTodoList();
}

void TfrmProject::grdTodoArchivDblClick()
{
    // Opens the current task in archive mode. There is no stale check before it and no list
    // refresh after it, and errors are reported by RunReported.
    DM.RunReported([&] { OpenTodoEditor(TTodoMode::tmEdit, true); });
}
