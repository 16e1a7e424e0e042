#include "workspace/todos/TTodoList.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXInfoPanel.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "data/TJEXDataChanges.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXRichEditBinding.h"
#include "print/IJEXPrintDialog.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "workspace/project/core/IJEXProjectChangeAnswer.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/todos/TJEXTodoStatusImages.h"
#include "workspace/todos/TTodoListChangeAnswer.h"
#include "workspace/todos/IJEXTodoTimes.h"
#include "workspace/todos/TfrmTodo.h"
#include "workspace/todos/TfrmTodoDueDate.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

TTodoList::TTodoList(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, QAction& noFinishTodo,
                     QAction& showDeleted, QWidget& owner)
    : QObject(&owner),
      m_dm(dm),
      m_ui(ui),
      m_projects(projects),
      m_noFinishTodo(noFinishTodo),
      m_showDeleted(showDeleted),
      m_owner(owner),
      m_controller(std::make_unique<TTodoListController>(dm))
{
    setObjectName(QStringLiteral("TodoList"));
    m_statusImages = TJEXTodoStatusImages::Create(this);
    m_priorityImages = TJEXProjectImages::PriorityImages();
    m_controller->SetMasterSource(&projects.listSource());

    m_viewMenu = new QMenu(&owner);
    m_viewMenu->setObjectName(QStringLiteral("pmTodoView"));
    auto* views = new QActionGroup(m_viewMenu);
    for (int view = 1; view <= TTodoViewConditions::LastView; ++view) {
        QAction* item = m_viewMenu->addAction(TTodoViewConditions::MenuCaption(view));
        item->setObjectName(TTodoViewConditions::MenuItemName(view));
        item->setCheckable(true);
        item->setData(view);
        views->addAction(item);
        connect(item, &QAction::triggered, this, [this, view] { miTodoShow(view); });
        if (view == 8)
            m_viewMenu->addSeparator();
    }
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(&m_noFinishTodo);
    connect(&m_noFinishTodo, &QAction::triggered, this, [this] { miNoFinishTodoClick(); });

    m_printMenu = new QMenu(&owner);
    m_printMenu->setObjectName(QStringLiteral("pmPrintTodo"));
    QAction* current = m_printMenu->addAction(QStringLiteral("Aktuelle Aufgabe"));
    current->setObjectName(QStringLiteral("AktuelleAufgabe1"));
    QAction* list = m_printMenu->addAction(QStringLiteral("Aufgabenliste"));
    list->setObjectName(QStringLiteral("Aufgabenliste1"));
    connect(current, &QAction::triggered, this, [this] { AktuelleAufgabe1Click(); });
    connect(list, &QAction::triggered, this, [this] { Aufgabenliste1Click(); });

    TJEXDataSet& todos = qryTodo();
    // The data set scrolls after every open and refresh too: one hook, one
    // check of the task's billed stamps per change.
    todos.afterScroll = [this](TJEXDataSet&) { evaluateCurrentTodo(); };
    todos.afterClose = [this](TJEXDataSet&) { showDescription(); };

    // The list follows the current project itself (master link) once open. It
    // opens with the first project a visible pane shows: while no pane is
    // visible (the task switches off) nothing of it is read.
    connect(&projects, &TJEXProjectController::currentProjectChanged, this, [this] {
        if (qryTodo().isOpen())
            return;
        if (anyPaneVisible())
            m_ui.RunReported([this] { UpdateTodoQuery(); });
        else
            evaluateCurrentTodo();  // the tools follow the project even while the list waits
    });
    connect(&projects, &TJEXProjectController::reloadRequested, this,
            [this] { m_ui.RunReported([this] { UpdateTodoQuery(); }); });
    connect(&projects, &TJEXProjectController::todoReloadRequested, this, [this] {
        // Opening a project asks for its tasks anew; when showing its page
        // has just read them, they are not read twice.
        if (m_openedByPane) {
            m_openedByPane = false;
            return;
        }
        m_ui.RunReported([this] { RefreshTodoList(); });
    });
    connect(&m_showDeleted, &QAction::triggered, this, [this] { m_ui.RunReported([this] { UpdateTodoQuery(); }); });
    // Whoever wrote a task, the list shows it as stored.
    connect(&dm.Changes, &TJEXDataChanges::todoChanged, this, [this](int todoId, int projectId) {
        m_ui.RunReported([&] { m_controller->todoWritten(todoId, projectId); });
    });
}

TTodoList::~TTodoList()
{
    // The data set goes with the controller: nothing may call back into this list then.
    TJEXDataSet& todos = qryTodo();
    todos.afterScroll = nullptr;
    todos.afterClose = nullptr;
}

TJEXDataSet& TTodoList::qryTodo()
{
    return m_controller->qryTodo();
}

TTimeTodo TTodoList::CurrentTodo() const
{
    return m_controller->CurrentTodo();
}

bool TTodoList::TodosChanged(int projectId, int todoId)
{
    return TTodoListChangeAnswer::answer(m_ui.Dialog(), m_controller->TodosChanged(projectId, todoId));
}

// ---- The list -------------------------------------------------------------------------------

void TTodoList::addPane(QWidget* pane)
{
    m_panes.append(pane);
}

bool TTodoList::anyPaneVisible() const
{
    for (const QPointer<QWidget>& pane : m_panes)
        if (pane && pane->isVisible())
            return true;
    return false;
}

void TTodoList::paneShown()
{
    // Read while no pane showed them: what only a pane's menu needs is asked now.
    if (qryTodo().isOpen()) {
        if (m_billedUnchecked)
            evaluateCurrentTodo();
        return;
    }
    // Only once there is a project to show the tasks of (before sign-in there is none).
    if (!m_projects.projects().isOpen())
        return;
    m_ui.RunReported([this] { UpdateTodoQuery(); });
    // Fresh for the flow that showed the pane, until the event loop turns.
    m_openedByPane = qryTodo().isOpen();
    QTimer::singleShot(0, this, [this] { m_openedByPane = false; });
}

void TTodoList::ReadForTimeList()
{
    m_readForTimeList = true;
    const auto done = qScopeGuard([this] { m_readForTimeList = false; });
    UpdateTodoQuery();
}

void TTodoList::UpdateTodoQuery()
{
    m_controller->SetOptions(
        m_controller->CurrentOptions(m_view, m_noFinishTodo.isChecked(), m_showDeleted.isChecked()));
    // The calculated status column sorts by the status it is calculated from.
    QString order = m_sortGrid ? m_sortGrid->OrderByText() : QString();
    if (order.startsWith(QLatin1String("CALC_STATUS")))
        order.replace(0, 11, QStringLiteral("STATUS"));
    const QString label = m_controller->UpdateTodoQuery(order);
    if (label.isNull())
        return;
    emit viewLabelChanged(label);
    for (QAction* item : m_viewMenu->actions())
        if (item->data().isValid() && item != &m_noFinishTodo)
            item->setChecked(item->data().toInt() == m_view);
}

void TTodoList::RefreshTodoList()
{
    m_ui.RunReported([&] {
        if (qryTodo().isOpen())
            qryTodo().refresh();
        else
            UpdateTodoQuery();
    });
}

void TTodoList::SortChanged()
{
    m_ui.RunReported([&] { UpdateTodoQuery(); });
}

void TTodoList::miTodoShow(int view)
{
    m_view = view;
    m_ui.RunReported([&] {
        m_dm.Clients->UserSettings().set(&TJEXUserValues::showTodo, view);
        UpdateTodoQuery();
    });
}

void TTodoList::miNoFinishTodoClick()
{
    m_ui.RunReported([&] {
        m_dm.Clients->UserSettings().set(&TJEXUserValues::noFinishTodo, m_noFinishTodo.isChecked());
        UpdateTodoQuery();
    });
}

TTodoListButtons TTodoList::currentRules()
{
    TTodoListButtonInput in;
    const TTimeTodo todo = CurrentTodo();
    const TJEXProjectRowState project = m_projects.CurrentRowState();
    in.todosHaveRows = todo.listHasRows;
    in.projectsHaveRows = project.hasRows;
    in.todoDeleted = todo.deleted;
    in.projectStatus = project.status;
    // Only asked when it can decide "Projekt zuweisen", an item of the panes'
    // grid menu: tasks read for the time list alone wait for a pane.
    const bool decides = todo.listHasRows && project.status == 0 && !todo.deleted;
    m_billedUnchecked = decides && m_readForTimeList && !anyPaneVisible();
    in.todoHasBilledTimes =
        decides && !m_billedUnchecked && m_controller->TodoHasBilledTimes(project.projectId, todo.id);
    const TJEXClients& clients = *m_dm.Clients;
    in.canPrint = clients.CanPrint(TJEXTimeCodes::ModuleTodos);
    in.canDelete = clients.CanDelete(TJEXTimeCodes::ModuleTodos);
    in.canInsert = clients.CanInsert(TJEXTimeCodes::ModuleTodos);
    return TTodoListController::Buttons(in);
}

void TTodoList::evaluateCurrentTodo()
{
    m_ui.RunReported([&] {
        m_buttons = currentRules();
        m_projectHasRows = m_projects.CurrentRowState().hasRows;
        emit rulesChanged();
        showDescription();
    });
}

void TTodoList::showDescription()
{
    TJEXDataSet& todos = qryTodo();
    const bool rows = todos.isOpen() && !todos.isEmpty();
    const QString rtf = rows ? todos.value(QStringLiteral("BESCHREIBUNG")).toString() : QString();
    // Converted once per row change, shown in every pane.
    emit descriptionChanged(TJEXRichEditBinding::plainTextOf(rtf));
}

// ---- Commands -------------------------------------------------------------------------------

bool TTodoList::actionOutOfDate()
{
    const int project = m_projects.CurrentProjectId();
    if (IJEXProjectChangeAnswer::outOfDate(m_changeAnswer, m_projects.ProjectChanged(project))) {
        m_projects.ReloadLists();
        return true;
    }
    const TTimeTodo todo = CurrentTodo();
    if (TodosChanged(project, todo.listHasRows ? todo.id : 0)) {
        RefreshTodoList();
        if (m_times)
            m_times->refreshTimes();
        return true;
    }
    return m_times && m_times->timesOutOfDate();
}

void TTodoList::DeleteTodo()
{
    TGUXDialog& dialog = m_ui.Dialog();
    try {
        if (m_times && !m_times->rowDeleteAllowed())
            return;
        const bool soft = m_dm.Clients->GlobalSettings().values().deleteTodo;
        dialog.setErrorType(TGUXErrorType::etQuestion);
        dialog.setDialogType(TGUXDialogTyp::dtYesNo);
        if (dialog.Show(TTodoListController::DeleteQuestion(soft)) != TGUXButtonId::Yes)
            return;
        m_controller->DeleteCurrent(soft);
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
    evaluateCurrentTodo();
}

void TTodoList::AktuelleAufgabe1Click()
{
    const TTimeTodo todo = CurrentTodo();
    if (auto* print = IJEXPrintDialog::instance(); print && todo.listHasRows)
        print->PrintTodo(todo.id);
}

void TTodoList::Aufgabenliste1Click()
{
    const int projectId = m_projects.CurrentProjectId();
    if (auto* print = IJEXPrintDialog::instance(); print && projectId > 0)
        print->PrintTodoList(projectId);
}

void TTodoList::ShowDueTodos()
{
    TfrmTodoDueDate due(m_dm, m_ui, m_statusImages, m_priorityImages, &m_owner, this);
    due.exec();
}

// The frame answers the signal at once; the jump worked if the project is current now.
bool TTodoList::showProject(int projectId)
{
    emit jumpRequested(projectId);
    return m_projects.CurrentProjectId() == projectId;
}

TfrmTodo& TTodoList::editor()
{
    if (!m_editor)
        m_editor = new TfrmTodo(m_dm, m_ui, &m_owner);
    m_editor->SetImages(m_statusImages, m_priorityImages);
    return *m_editor;
}

void TTodoList::openEditor(TTodoMode mode, bool archive)
{
    TfrmTodo& form = editor();
    const TTimeTodo todo = CurrentTodo();
    form.SetProjectId(m_projects.CurrentProjectId());
    if (mode == TTodoMode::tmEdit)
        form.SetTodoId(todo.id);
    form.SetMode(mode);
    form.SetIsArchiv(archive);
    form.pnlMain->setHeadtext(QStringLiteral("Projekt: ")
                              + m_projects.projects().value(QStringLiteral("NAME")).toString());
    if (mode == TTodoMode::tmAdd || qryTodo().value(QStringLiteral("BESCHREIBUNG_PLAINTEXT")).toString().isEmpty())
        form.SetDefaultRichText();
    form.ShowModal();
}

void TTodoList::AddTodo()
{
    try {
        if (actionOutOfDate())
            return;
        openEditor(TTodoMode::tmAdd, false);
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}

void TTodoList::EditTodo(bool archive)
{
    if (archive) {
        // The archive's tasks are only shown: no change check first.
        m_ui.RunReported([&] { openEditor(TTodoMode::tmEdit, true); });
        return;
    }
    try {
        if (actionOutOfDate())
            return;
        openEditor(TTodoMode::tmEdit, false);
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}
