/*
 * Drives the time-stamp pane beside the project list. It owns a TTimeListController, which holds
 * the qryTime and qrySum data sets, and a TTimeRecordingController built on it. It builds the view
 * and print menus and keeps the start buttons, the rule set m_buttons and the sum text in step
 * with the data. Project-list and data-change signals rerun UpdateTimeQuery or afterTimeChange
 * inside m_ui.RunReported, and the data sets' open, scroll and refresh callbacks recompute the
 * button rules. Every start, stop, edit and delete first checks whether the project or its stamps
 * changed elsewhere; if so it reloads, lets go of a stamp ended by another session, and gives up.
 * The start and stop handlers expect setStartButtons to have been called.
 */
#include "workspace/times/TTimeList.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "data/TJEXDataChanges.h"
#include "data/TdmImages.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXPlainTextCache.h"
#include "print/IJEXPrintDialog.h"
#include "remote/TfrmTeamviewer.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXUiContext.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/times/core/TTeamviewerStamps.h"
#include "workspace/project/core/IJEXProjectChangeAnswer.h"
#include "workspace/times/IJEXPendingProjectSave.h"
#include "workspace/times/IJEXTimeTodos.h"
#include "workspace/times/TTimeListChangeAnswer.h"
#include "workspace/times/TTimeStopAnswer.h"
#include "workspace/times/TfrmTime.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

namespace {

// This is the user-settings section where the chosen view (SHOW_TIMES) and the hide-billed choice
// (NO_INVOICE_TIME) are stored.
const QString ProjectSection = QStringLiteral("ZEITEN_PROJEKT");

// The start and stop pictures in the window's 16-pixel image list.
constexpr int StartImage = 10;  // "time-media-play"
constexpr int StopImage = 11;   // "time-media-stop"

// Calculated columns sort by the column they are calculated from.
QString sortableField(const QString& field)
{
    // For example, a grid sorted on "ZEIT_STD" makes the query sort on "ZEIT"; any field not
    // listed here passes through unchanged.
    if (field == QLatin1String("ZEIT_STD"))
        return QStringLiteral("ZEIT");
    if (field == QLatin1String("CALC_ABGERECHNET"))
        return QStringLiteral("ABGERECHNET");
    return field;
}

}  // namespace

TTimeList::TTimeList(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, QAction& noInvoiceTime,
                     QAction& showDeleted, QWidget& owner)
    : QObject(&owner),
      m_dm(dm),
      m_ui(ui),
      m_projects(projects),
      m_noInvoiceTime(noInvoiceTime),
      m_showDeleted(showDeleted),
      m_owner(owner),
      m_times(std::make_unique<TTimeListController>(dm))
{
    setObjectName(QStringLiteral("TimeList"));
    // The recording controller is a QObject child of this list and works on the same list
    // controller m_times.
    m_recording = new TTimeRecordingController(dm, *m_times, this);
    // Comments show as plain text in the lists; each text is converted once, not at every paint.
    qryTime().fieldDef(QStringLiteral("KOMMENTAR")).onGetText =
        [texts = std::make_shared<TJEXPlainTextCache>()](const QVariant& v) { return texts->of(v); };

    m_viewMenu = new QMenu(&owner);
    m_viewMenu->setObjectName(QStringLiteral("pmTimeView"));
    // The action group makes the three view items mutually exclusive.
    auto* views = new QActionGroup(m_viewMenu);
    const auto viewItem = [&](const QString& caption, const char* name, int tag) {
        QAction* item = m_viewMenu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        item->setData(tag);
        views->addAction(item);
        // The tag becomes m_view, and UpdateTimeQuery compares each item's data with m_view to set
        // the check marks (1 all, 2 project, 3 task).
        connect(item, &QAction::triggered, this, [this, tag] { miShowTimes(tag); });
        return item;
    };
    m_allTimes = viewItem(QStringLiteral("Alle Zeitstempel"), "miAllTimes", 1);
    m_projectTimes = viewItem(QStringLiteral("Projekt Zeitstempel"), "miProjectTimes", 2);
    m_todoTimes = viewItem(QStringLiteral("Aufgaben Zeitstempel"), "miTodoTimes", 3);
    m_viewMenu->addSeparator();
    // The hide-billed action is owned outside; its trigger stores the choice and runs the query
    // again.
    m_viewMenu->addAction(&m_noInvoiceTime);
    connect(&m_noInvoiceTime, &QAction::triggered, this, [this] { miNoInvoiceTimeClick(); });

    // The drop-down menu both print buttons share.
    m_printMenu = new QMenu(&owner);
    m_printMenu->setObjectName(QStringLiteral("pmPrintTime"));
    m_printMenu->setToolTip(QStringLiteral("Zeitstempel zu diesem Projekt Drucken"));
    QAction* current = m_printMenu->addAction(QStringLiteral("Aktueller Zeitstempel"), this, [this] { MenuItem1Click(); });
    current->setObjectName(QStringLiteral("MenuItem1"));
    QAction* list = m_printMenu->addAction(QStringLiteral("Zeitstempelliste"), this, [this] { MenuItem2Click(); });
    list->setObjectName(QStringLiteral("MenuItem2"));

    // All three events lead to qryTimeAfterScroll, so the button rules follow the current row
    // after it is opened, moved or refreshed.
    qryTime().afterOpen = [this](TJEXDataSet&) { qryTimeAfterScroll(); };
    qryTime().afterScroll = [this](TJEXDataSet&) { qryTimeAfterScroll(); };
    qryTime().afterRefresh = [this](TJEXDataSet&) { qryTimeAfterScroll(); };
    // The sum text is taken from the controller each time the sum query opens or refreshes and is
    // passed on through sumChanged.
    const auto showSum = [this](TJEXDataSet&) { emit sumChanged(m_times->SumPanelText()); };
    qrySum().afterOpen = showSum;
    qrySum().afterRefresh = showSum;

    // The list follows the project list's current project.
    connect(&projects, &TJEXProjectController::currentProjectChanged, this,
            [this] { m_ui.RunReported([this] { UpdateTimeQuery(); }); });
    connect(&projects, &TJEXProjectController::reloadRequested, this,
            [this] { m_ui.RunReported([this] { UpdateTimeQuery(); }); });
    // A re-evaluated project row changes only the rules and the start buttons, not the query.
    connect(&projects, &TJEXProjectController::currentRowEvaluated, this,
            [this] { m_ui.RunReported([this] { afterTimeChange(); }); });
    // Whoever wrote a stamp, the list and the sum show it as stored.
    connect(&dm.Changes, &TJEXDataChanges::stampChanged, this, [this](int stampId, int projectId) {
        m_ui.RunReported([&] {
            // stampWritten comes first, so afterTimeChange sees the stored stamp in the list.
            m_times->stampWritten(stampId, projectId);
            afterTimeChange();
        });
    });
}

TTimeList::~TTimeList()
{
    // The data sets go with the controller: nothing may call back into this list then.
    for (TJEXDataSet* list : {&qryTime(), &qrySum()}) {
        list->afterOpen = nullptr;
        list->afterScroll = nullptr;
        list->afterRefresh = nullptr;
    }
}

TJEXDataSet& TTimeList::qryTime()
{
    return m_times->qryTime();
}

TJEXDataSet& TTimeList::qrySum()
{
    return m_times->qrySum();
}

// Both buttons begin as Start, and the task button stays disabled until UpdateTimeButtons enables
// it.
void TTimeList::setStartButtons(TGUXToolbutton* project, TGUXToolbutton* todo)
{
    m_startProject = project;
    m_startTodo = todo;
    m_projectShows = m_todoShows = TStampAction::Start;
    showAction(project, m_projectShows);
    showAction(todo, m_todoShows);
    todo->setEnabled(false);
    // The project's button is its pane's; the task's sits in the task pane and has no handler of its own.
    connect(todo, &QAbstractButton::clicked, this, &TTimeList::startStopTodoStamp);
}

void TTimeList::showAction(TGUXToolbutton* button, TStampAction action)
{
    const int image = action == TStampAction::Stop ? StopImage : StartImage;
    // ImageIndex is kept even when no image list is loaded, and then the icon is left as it was.
    button->setProperty("ImageIndex", image);
    if (dmImages && dmImages->imgCollect16)
        button->setIcon(dmImages->imgCollect16->icon(image));
}

void TTimeList::setTimeEditor(TfrmTime* editor)
{
    m_editor = editor;
}

void TTimeList::setConnectionList(TfrmTeamviewer* connections)
{
    m_connections = connections;
}

// The editor is created on first use with the owner as its parent; after that one editor serves
// adding, editing and the stop dialog.
TfrmTime& TTimeList::timeEditor()
{
    if (!m_editor)
        m_editor = new TfrmTime(m_dm, m_ui, &m_owner);
    return *m_editor;
}

TTimeTodo TTimeList::currentTodo()
{
    // Without a task source the result is a default TTimeTodo, so task-related ids and flags keep
    // their defaults.
    return m_todoSource ? m_todoSource->currentTodo() : TTimeTodo{};
}

// ---- The current project and stamp --------------------------------------------------------------

TTimeProject TTimeList::currentTimeProject()
{
    const TJEXDataSet& projects = m_projects.projects();
    TTimeProject p;
    p.id = m_projects.CurrentProjectId();
    p.listHasRows = projects.isOpen() && !projects.isEmpty();
    p.editing = projects.isEditing();
    // When there is no project id or no rows, only id, listHasRows and editing are filled; number,
    // name and status keep their defaults.
    if (p.id <= 0 || !p.listHasRows)
        return p;
    p.number = projects.value(QStringLiteral("PROJEKTNUMMER")).toString();
    p.name = projects.value(QStringLiteral("NAME")).toString();
    p.status = projects.value(QStringLiteral("STATUS")).toInt();
    p.deleted = projects.value(QStringLiteral("DEL_FLAG")).toBool();
    const QVariant actualStart = projects.value(QStringLiteral("IST_START"));
    // Counts as started only when IST_START is non-null and holds a valid date and time.
    p.hasActualStart = !actualStart.isNull() && actualStart.toDateTime().isValid();
    return p;
}

int TTimeList::currentTimeId() const
{
    const TJEXDataSet& stamps = m_times->qryTime();
    // 0 means no current stamp, because the list is closed or empty.
    return stamps.isOpen() && !stamps.isEmpty() ? stamps.value(QStringLiteral("ZS_ID")).toInt() : 0;
}

// ---- Views and the list ---------------------------------------------------------------------

void TTimeList::UpdateTimeQuery()
{
    TTimeViewOptions options;
    // The current task first: reading it may turn the task view into all stamps.
    options.todoId = currentTodo().id;
    options.view = m_view;
    options.hideBilled = m_noInvoiceTime.isChecked();
    options.showDeleted = m_showDeleted.isChecked();
    m_times->SetOptions(options);
    m_times->SetProjectId(m_projects.CurrentProjectId());
    // Without a sort grid, or with an empty sort field, the direction is also passed as empty.
    const QString sortField = m_sortGrid ? m_sortGrid->JEXSortField() : QString();
    const QString label = m_times->UpdateTimeQuery(sortableField(sortField),
                                                   sortField.isEmpty() ? QString() : m_sortGrid->JEXSortDirection());
    // The view label and the check marks are synced only when the controller returns a non-null
    // label.
    if (!label.isNull()) {
        emit viewLabelChanged(label);
        for (QAction* item : {m_allTimes, m_projectTimes, m_todoTimes})
            item->setChecked(item->data().toInt() == m_view);
    }
}

bool TTimeList::TimesChanged(int projectId, int timeId)
{
    // The controller's finding goes through TTimeListChangeAnswer, which is shown on the window's
    // dialog; true means the stamps changed.
    return TTimeListChangeAnswer::answer(m_ui.Dialog(), m_times->TimesChanged(projectId, timeId));
}

bool TTimeList::HasBilledTimes()
{
    return m_times->HasBilledTimes(m_projects.CurrentProjectId());
}

bool TTimeList::CheckOpenTimes()
{
    return TTimeListChangeAnswer::answerOpenTimes(m_ui.Dialog(), m_times->HasOpenTimes(m_projects.CurrentProjectId()));
}

void TTimeList::miShowTimes(int view)
{
    showView(view);
}

void TTimeList::showView(int view)
{
    m_view = view;
    m_ui.RunReported([&] {
        // The choice is stored per user before the list is queried again with it.
        m_dm.Clients->setUserValue(ProjectSection, QStringLiteral("SHOW_TIMES"), view);
        UpdateTimeQuery();
    });
}

void TTimeList::miNoInvoiceTimeClick()
{
    m_ui.RunReported([&] {
        m_dm.Clients->setUserValue(ProjectSection, QStringLiteral("NO_INVOICE_TIME"), m_noInvoiceTime.isChecked());
        UpdateTimeQuery();
    });
}

void TTimeList::MenuItem1Click()
{
    // Prints only when a print dialog exists and a stamp row is current.
    if (auto* print = IJEXPrintDialog::instance(); print && currentTimeId() > 0)
        print->PrintTime(currentTimeId());
}

void TTimeList::MenuItem2Click()
{
    const int todoId = currentTodo().id;
    // Passes the current view, task and hide-billed choice, so the printed list uses the same
    // filter as the one shown.
    if (auto* print = IJEXPrintDialog::instance())
        print->PrintTimeList(m_projects.CurrentProjectId(), m_view, todoId, m_noInvoiceTime.isChecked());
}

TTimeListButtons TTimeList::timeListRules() const
{
    const TJEXDataSet& stamps = m_times->qryTime();
    TTimeListButtonInput in;
    const bool rows = stamps.isOpen() && !stamps.isEmpty();
    in.timesHaveRows = rows;
    const TJEXProjectRowState project = m_projects.CurrentRowState();
    in.projectsHaveRows = project.hasRows;
    in.stampDeleted = rows && stamps.value(QStringLiteral("DEL_FLAG")).toBool();
    // A missing row counts as not billed (0).
    in.stampBilled = rows ? stamps.value(QStringLiteral("ABGERECHNET")).toInt() : 0;
    in.projectStatus = project.status;
    const TJEXClients& clients = *m_dm.Clients;
    in.canPrint = clients.CanPrint(TJEXTimeCodes::ModuleTimes);
    in.canDelete = clients.CanDelete(TJEXTimeCodes::ModuleTimes);
    in.canInsert = clients.CanInsert(TJEXTimeCodes::ModuleTimes);
    in.useTeamviewer = m_dm.Clients->UserSettings().values().useTeamviewer;
    return TTimeListController::Buttons(in);
}

void TTimeList::qryTimeAfterScroll()
{
    m_buttons = timeListRules();
    // The remote-support import needs the program's connection list.
    m_buttons.teamviewer = m_buttons.teamviewer && m_connections;
    m_buttons.print = m_buttons.print && IJEXPrintDialog::instance();
    // This only disables; enabling the project start button is left to UpdateTimeButtons.
    if (!m_buttons.startTimeAllowed && m_startProject)
        m_startProject->setEnabled(false);
    emit rulesChanged();
}

// ---- Start buttons --------------------------------------------------------------------------

void TTimeList::showStartedTime()
{
    // The user's open stamp lives in the database: a stamp of the last run
    // (or of a crash) goes on running.
    m_recording->ReadRunningTime();
    UpdateTimeButtons();
}

void TTimeList::UpdateTimeButtons()
{
    // Does nothing until setStartButtons has provided both buttons.
    if (!m_startProject || !m_startTodo)
        return;
    const TTimeProject project = currentTimeProject();
    TTimeButtonContext context;
    context.currentProjectId = project.id;
    context.projectsHaveRows = project.listHasRows;
    context.projectDeleted = project.deleted;
    const TTimeTodo todo = currentTodo();
    context.todosHaveRows = todo.listHasRows;
    context.todoDeleted = todo.deleted;
    context.canInsert = TTimeRecordingController::CanStart(m_dm);
    // The state starts from what the buttons show now; the controller adjusts it in place, and the
    // result is written back to the buttons.
    TTimeButtonState state{m_startProject->isEnabled(), m_startTodo->isEnabled(), m_projectShows, m_todoShows};
    TTimeRecordingController::UpdateTimeButtons(m_recording->Started(), context, state);
    m_startProject->setEnabled(state.projectEnabled);
    m_startTodo->setEnabled(state.todoEnabled);
    m_projectShows = state.project;
    m_todoShows = state.todo;
    showAction(m_startProject, m_projectShows);
    showAction(m_startTodo, m_todoShows);
    const TJEXLastTime& started = m_recording->Started();
    // For example, with a stamp running for project id 7 ("P-100") while project 9 is current,
    // both buttons explain that P-100 runs; otherwise the reason is cleared.
    const QString reason =
        started.pid > 0 && started.pid != project.id
            ? QStringLiteral("Zeiterfassung nicht möglich: Es läuft ein Zeitstempel für Projekt %1.").arg(started.pnr)
            : QString();
    m_startProject->setBlockedReason(reason);
    m_startTodo->setBlockedReason(reason);
}

void TTimeList::afterTimeChange()
{
    qryTimeAfterScroll();
    UpdateTimeButtons();
}

void TTimeList::refreshTimeLists()
{
    // Both queries are refreshed before the rules and buttons are recomputed, so these see the new
    // rows.
    qryTime().refresh();
    qrySum().refresh();
    afterTimeChange();
}

void TTimeList::closeQueries()
{
    qryTime().close();
    qrySum().close();
}

// ---- Start and stop ---------------------------------------------------------------------------

bool TTimeList::projectOutOfDate()
{
    const TJEXProjectChange found = m_projects.ProjectChanged(m_projects.CurrentProjectId());
    // The answer object decides, with the user if needed, whether the change found counts as out
    // of date.
    if (!IJEXProjectChangeAnswer::outOfDate(m_changeAnswer, found))
        return false;
    // The project list, then (through its reload signal) the task and time lists.
    m_projects.ReloadLists();
    letGoOfStampEndedElsewhere();
    return true;
}

bool TTimeList::timesOutOfDate(TimeCheck check)
{
    const int project = m_projects.CurrentProjectId();
    // BeforeClock uses the controller's before-clock check; any other check uses TimesChanged.
    // Both are answered through the dialog.
    const bool changed = check == TimeCheck::BeforeClock
                             ? TTimeListChangeAnswer::answer(m_ui.Dialog(),
                                                             m_times->TimesChangedBeforeClock(project, currentTimeId()))
                             : TimesChanged(project, currentTimeId());
    if (!changed)
        return false;
    // Only the stamp list is refreshed here; the sum is not.
    qryTime().refresh();
    letGoOfStampEndedElsewhere();
    return true;
}

// The change found may be the end another session wrote into the running
// stamp: then nothing runs here any more (buttons, status bar and tray follow).
void TTimeList::letGoOfStampEndedElsewhere()
{
    if (!m_recording->ForgetWhenEndedElsewhere())
        return;
    if (m_startProject && m_startTodo) {
        m_startProject->setHint(QStringLiteral("Projekt Zeiterfassung starten"));
        m_startTodo->setHint(QStringLiteral("Aufgabe Zeiterfassung starten"));
    }
    UpdateTimeButtons();
}

bool TTimeList::timeActionBlocked(TimeCheck check)
{
    // Short-circuits, so the stamps are not checked once the project is out of date.
    return projectOutOfDate() || timesOutOfDate(check);
}

// A start writes the project's actual start into its row: the user's pending
// edit of the project is saved first, as entering the times group does.
bool TTimeList::pendingProjectSaved()
{
    // With no pending edit, or nobody to save it, the start goes ahead.
    if (!m_projects.projects().isEditing() || !m_pendingSave)
        return true;
    return m_pendingSave->savePendingProject();
}

void TTimeList::startStopProjectStamp()
{
    m_ui.RunReported([&] {
        // The clock knows what runs, whatever the button shows.
        const TStampAction action =
            m_recording->ActionOn(m_projects.CurrentProjectId(), QString::fromLatin1(TJEXTimeCodes::StampOnProject));
        // Only a start needs the pending project edit saved; a refused save stops before any
        // staleness check.
        if (action == TStampAction::Start && !pendingProjectSaved())
            return;
        if (timeActionBlocked(TimeCheck::BeforeClock))
            return;
        if (action == TStampAction::Start) {
            StartTime(QString::fromLatin1(TJEXTimeCodes::StampOnProject), -1);
        } else {
            // This point is reached only when the action is Stop.
            m_startProject->setHint(QStringLiteral("Projekt Zeiterfassung starten"));
            stopStamp();
        }
    });
}

void TTimeList::startStopTodoStamp()
{
    m_ui.RunReported([&] {
        const TStampAction action =
            m_recording->ActionOn(m_projects.CurrentProjectId(), QString::fromLatin1(TJEXTimeCodes::StampOnTodo));
        if (action == TStampAction::Start && !pendingProjectSaved())
            return;
        // The task is read once, before the checks, and the same task is used for the change test
        // and for the start.
        const TTimeTodo todo = currentTodo();
        if (projectOutOfDate())
            return;
        // A changed task list reloads like a changed project does, drops a stamp ended elsewhere,
        // and gives up.
        if (m_todoSource && m_todoSource->todosChanged(m_projects.CurrentProjectId(), todo.id)) {
            m_projects.ReloadLists();
            letGoOfStampEndedElsewhere();
            return;
        }
        if (timesOutOfDate(TimeCheck::BeforeClock))
            return;
        if (action == TStampAction::Stop) {
            m_startTodo->setHint(QStringLiteral("Aufgabe Zeiterfassung starten"));
            stopStamp();
            return;
        }
        const TTodoStartPlan plan = TTimeRecordingController::TodoStartPlan(todo.status, todo.startIsNull);
        TGUXDialog& dialog = m_ui.Dialog();
        // A refused plan warns and stops. A plan that asks shows a yes/no question with No as the
        // default, and No aborts the start.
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
        // The task-row write result is carried into StartTime, so the warnings for both rows are
        // shown together.
        const TStartRowWrite todoWrite = m_recording->PrepareTodoStart(todo.id, m_projects.CurrentProjectId(), plan);
        StartTime(QString::fromLatin1(TJEXTimeCodes::StampOnTodo), todo.posId, todoWrite);
    });
}

void TTimeList::StartTime(const QString& type, int posId, TStartRowWrite todoWrite)
{
    const TTimeProject project = currentTimeProject();
    TTimeStartRequest request;
    request.projectId = project.id;
    request.projectNumber = project.number;
    request.type = type;
    // Only task stamps carry a task id; project stamps get -1, and they also get -1 as posId from
    // startStopProjectStamp.
    request.todoId = type == QLatin1String(TJEXTimeCodes::StampOnTodo) ? currentTodo().id : -1;
    request.posId = posId;
    // Running only once the stamp is stored: a refused insert changes nothing.
    // The indicator follows the recording.
    m_recording->StartTime(request);
    const bool onTodo = type == QLatin1String(TJEXTimeCodes::StampOnTodo);
    // The clicked button turns into Stop and the other one is disabled until UpdateTimeButtons
    // runs again.
    TGUXToolbutton* own = onTodo ? m_startTodo : m_startProject;
    TGUXToolbutton* other = onTodo ? m_startProject : m_startTodo;
    own->setHint(onTodo ? QStringLiteral("Aufgabe Zeiterfassung stoppen") : QStringLiteral("Projekt Zeiterfassung stoppen"));
    (onTodo ? m_todoShows : m_projectShows) = TStampAction::Stop;
    showAction(own, TStampAction::Stop);
    other->setEnabled(false);
    TStartRowWrite projectWrite = TStartRowWrite::Unchanged;
    // The actual start is written only when the project has none yet; projectWrite stays Unchanged
    // otherwise.
    m_ui.RunReported([&] {
        if (!project.hasActualStart)
            projectWrite = m_recording->SetActualStart(project.id);
    });
    // The stamp runs; rows open in another user's editor were left as they are.
    if (const QString left = TTimeRecordingController::RowsLeftText(todoWrite, projectWrite); !left.isEmpty())
        m_ui.Dialog().Warning(left);
    // A per-user setting minimizes the whole top-level window.
    if (m_dm.Clients->UserSettings().values().minimizeOnTimeStart)
        m_owner.window()->showMinimized();
}

void TTimeList::showStopHint()
{
    if (m_startProject)
        m_startProject->setHint(QStringLiteral("Projekt Zeiterfassung stoppen"));
}

void TTimeList::stopStamp()
{
    // The indicator follows the recording: a stop that could not be written
    // leaves the stamp running.
    const TJEXLastTime ended = m_recording->StopTime();
    if (TTimeStopAnswer::answer(m_ui.Dialog(), ended)) {
        const TTimeProject project = currentTimeProject();
        TfrmTime& editor = timeEditor();
        // The project's status and name are used only when the ended stamp belongs to the current
        // project. Otherwise the status passed is 0 and the header shows the ended stamp's number.
        if (editor.Open(project.id == ended.pid ? project.status : 0, ended.pid, ended.id, true, TTimeMode::tmEdit))
            openTimeEditor(editor, project.id == ended.pid ? project.name : ended.pnr);
    }
    // Runs whether or not the editor was shown, so the buttons follow the stop either way.
    afterTimeChange();
}

void TTimeList::openTimeEditor(TfrmTime& editor, const QString& projectName)
{
    editor.pnlMain->setHeadtext(QStringLiteral("Projekt: ") + projectName);
    editor.ShowModal();
}

// ---- Adding, editing, deleting ------------------------------------------------------------------

void TTimeList::addStamp()
{
    m_ui.RunReported([&] {
        if (timeActionBlocked())
            return;
        const TTimeProject project = currentTimeProject();
        TfrmTime& editor = timeEditor();
        // A new stamp (id 0) is opened for the current project and gets the default rich text
        // before it is shown.
        editor.Open(project.status, project.id, 0, false, TTimeMode::tmAdd);
        editor.SetDefaultRichText();
        openTimeEditor(editor, project.name);
    });
}

void TTimeList::editStamp()
{
    m_ui.RunReported([&] {
        if (projectOutOfDate())
            return;
        TJEXDataSet& stamps = qryTime();
        // An empty list or a deleted stamp is ignored silently, without a message.
        if (stamps.isEmpty() || stamps.value(QStringLiteral("DEL_FLAG")).toBool())
            return;
        if (timesOutOfDate())
            return;
        const TTimeProject current = currentTimeProject();
        // The plain-text comment is read before the editor opens, and an empty one gets the
        // default rich text.
        const bool noComment = stamps.value(QStringLiteral("KOMMENTAR_PLAINTEXT")).toString().isEmpty();
        TfrmTime& editor = timeEditor();
        if (editor.Open(current.status, current.id, currentTimeId(), false, TTimeMode::tmEdit)) {
            if (noComment)
                editor.SetDefaultRichText();
            openTimeEditor(editor, current.name);
        }
    });
}

bool TTimeList::rowDeleteAllowed()
{
    const int project = m_projects.CurrentProjectId();
    TGUXDialog& dialog = m_ui.Dialog();
    const TJEXLastTime& started = m_recording->Started();
    // Refused while a stamp runs for this project, either the own session's or one the project
    // controller reports.
    if ((started.isRunning() && started.pid == project) || m_projects.HasRunningTime(project)) {
        dialog.setErrorType(TGUXErrorType::etFatal);
        dialog.Show(QStringLiteral("Löschen nicht möglich. Es läuft noch ein Zeitstempel!"));
        return false;
    }
    // For example, a count of 2 means another session also has the project open, and the delete is
    // refused.
    if (m_dm.GetProjectCount(project) >= 2) {
        dialog.Error(QStringLiteral("Löschen nicht möglich. Ein anderer Nutzer hat das Projekt geöffnet!"));
        return false;
    }
    return true;
}

void TTimeList::deleteStamp()
{
    TGUXDialog& dialog = m_ui.Dialog();
    m_ui.RunReported([&] {
        if (!rowDeleteAllowed())
            return;
        // Held to the end of the delete: no editor opens the stamp meanwhile.
        const TJEXServerLock stampLock = m_dm.Lock(TJEXTimeCodes::ModuleTimes, currentTimeId());
        if (!stampLock) {
            dialog.Warning(QString::fromUtf8(TTimeListController::LockedDeleteText));
            return;
        }
        // The global deleteTime setting chooses between soft and hard delete, and the wording of
        // the question matches it.
        const bool soft = m_dm.Clients->GlobalSettings().values().deleteTime;
        dialog.setErrorType(TGUXErrorType::etQuestion);
        dialog.setDialogType(TGUXDialogTyp::dtYesNo);
        if (dialog.Show(TTimeListController::DeleteQuestion(soft)) != TGUXButtonId::Yes)
            return;
        m_times->DeleteCurrent(soft);
    });
}

void TTimeList::addStampFromConnectionList()
{
    if (!m_connections)
        return;
    // The check is set again before each dialog. Errors are reported through RunReported, and
    // taken then stays false.
    m_connections->IsTaken = [this](const QString& tvid, const QDateTime& start) {
        bool taken = false;
        m_ui.RunReported([&] {
            taken = TTeamviewerStamps::IsTaken(m_dm.Connection(), m_dm.Clients->Settings.ActiveUserId, tvid, start);
        });
        return taken;
    };
    // Only an OK result adds a stamp, taking the connection's id, times and comment.
    if (m_connections->exec() != TfrmTeamviewer::ResultOk)
        return;
    addTimeFromConnection(m_connections->TVID(), m_connections->TimeFrom(), m_connections->TimeTo(),
                          m_connections->Comment());
}

void TTimeList::addTimeFromConnection(const QString& tvid, const QDateTime& timeFrom, const QDateTime& timeTo,
                                      const QString& comment)
{
    m_ui.RunReported([&] {
        const TTimeProject project = currentTimeProject();
        TfrmTime& editor = timeEditor();
        // The new stamp is opened with the same flag as the stop dialog and filled before the
        // editor is shown.
        editor.Open(project.status, project.id, 0, true, TTimeMode::tmAdd);
        TJEXDataSet& stamp = editor.Controller().qryTime();
        // A connection still open ends now.
        const QDateTime end = timeTo.isValid() ? timeTo : TJEXClock::now();
        stamp.setValue(QStringLiteral("BEGINN"), timeFrom);
        stamp.setValue(QStringLiteral("ENDE"), end);
        // Plain text in the RTF column, never read as RTF.
        stamp.setValue(QStringLiteral("KOMMENTAR"),
                       QStringLiteral("Teamviewer Verbindung zu (") + tvid + QStringLiteral(")\r\n\r\n") + comment);
        // The duration is calculated from the same start and end that were just written, including
        // the "now" end of a connection still open.
        editor.CalcTime(timeFrom, end);
        openTimeEditor(editor, project.name);
    });
}
