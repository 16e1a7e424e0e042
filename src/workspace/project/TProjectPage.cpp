#include "workspace/project/TProjectPage.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXSharedLetters.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXFieldBinder.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditBinding.h"
#include "platform/TJEXRichEditStyle.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXUserSettings.h"
#include "ui/TGUXDialog.h"
#include "workspace/TJEXListParts.h"
#include "workspace/TJEXPaneSplitter.h"
#include "workspace/project/core/TJEXOpenProject.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectErpLink.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/settings/TfrmTextComponent.h"
#include "workspace/project/TCustomerDataGroup.h"
#include "workspace/project/TProjectErpDialogs.h"
#include "workspace/project/TProjectFields.h"
#include "workspace/project/TProjectPageParts.h"
#include "workspace/project/TProjectPaneLayout.h"
#include "workspace/times/TTimeList.h"
#include "workspace/times/TTimePane.h"
#include "workspace/todos/TTodoList.h"
#include "workspace/todos/TTodoPane.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

using namespace TProjectPageParts;

TProjectPage::TProjectPage(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TJEXOpenProject& openProject,
                           TTimeList& times, TTodoList& todos, TProjectErpDialogs& erpDialogs, QWidget* parent)
    : TWorkspacePageWidget(TWorkspacePage::Project, parent),
      m_dm(dm),
      m_ui(ui),
      m_projects(projects),
      m_times(times),
      m_todos(todos),
      m_erpDialogs(erpDialogs),
      m_record(&openProject.record()),
      m_erpLink(&openProject.erpLink())
{
    setObjectName(QStringLiteral("pProjectDetails"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);  // the room goes to the panes in a small window
    column->addWidget(buildTools());
    // The task button of the time recording leads the task tools.
    auto* startTodo = TJEXListParts::toolButton(QStringLiteral("Auf&gabe"), "btnStartTodoTime",
                                                QStringLiteral("Aufgabe Zeiterfassung starten"), nullptr);
    QWidget* left = buildLeft();
    m_todoPane = new TTodoPane(todos, TTodoPane::Use::Project, this, startTodo);
    m_todoSplitter = new TJEXPaneSplitter(Qt::Horizontal, left, m_todoPane, TJEXPaneSplitter::PanePlace::Second, this);
    m_todoSplitter->setObjectName(QStringLiteral("splTodo"));
    column->addWidget(m_todoSplitter, 1);
    m_layout = new TProjectPaneLayout(*m_todoSwitch, *m_todoPane, *m_todoSplitter, *m_timePane, *m_timeSplitter, this);
    new TGUXSharedLetters({m_timePane, m_todoPane}, this);  // "Bearbeiten", "Drucken", … of both lists
    m_times.setStartButtons(m_timePane->startButton(), startTodo);
    connectTools();
    connectFields();
    connectRecord();
    connectErpLink();
    connectLists();
}

TProjectPage::~TProjectPage()
{
    // While the children go, focus moves: no handler may run on the half-destroyed page.
    disconnect(m_focusWatch);
    disconnect(m_fields->CustomerEdit, nullptr, this, nullptr);
}

// ---- Building -----------------------------------------------------------------------------------

QWidget* TProjectPage::buildTools()
{
    auto* tools = new TGUXPanel(this);
    tools->setObjectName(QStringLiteral("pnlProjectTools"));
    m_save = toolButton(QStringLiteral("&Speichern"), "btnSave", tools);
    m_todoSwitch = toolButton(QStringLiteral("A&ufgaben an/aus"), "btnProjectTodoOnOff", tools);
    m_print = toolButton(QStringLiteral("&Projekt drucken"), "btnPrintProject2", tools);
    m_delete = toolButton(QStringLiteral("Pro&jekt löschen"), "btnDelete", tools);
    m_toList = toolButton(QStringLiteral("&zur Liste"), "btnToList", tools);
    m_info = toolButton(QStringLiteral("&Kunden/Beleg Info"), "btnInfo", tools);
    for (TGUXToolbutton* button : {m_save, m_todoSwitch, m_print, m_delete, m_toList, m_info})
        tools->addControl(button);
    for (TGUXToolbutton* button : {m_save, m_print, m_delete, m_info})
        button->setEnabled(false);  // the row decides
    return tools;
}

QWidget* TProjectPage::buildLeft()
{
    m_left = new QWidget(this);
    m_left->setObjectName(QStringLiteral("pnlProjectLeft"));
    auto* column = new QVBoxLayout(m_left);
    column->setContentsMargins(0, 0, 0, 0);
    m_fields = new TProjectFields(m_left);
    m_timePane = new TTimePane(m_times, TTimePane::Use::Project, m_left);
    buildDescription(m_left);
    buildInfo(m_left);
    m_customer = new TCustomerDataGroup(m_left);
    m_timeSplitter = new TJEXPaneSplitter(Qt::Vertical, m_description, m_timePane,
                                          TJEXPaneSplitter::PanePlace::First, m_left);
    m_timeSplitter->setObjectName(QStringLiteral("splTime"));
    column->addWidget(m_fields);
    column->addWidget(m_timeSplitter, 1);
    column->addWidget(m_infoGroup);
    column->addWidget(m_customer);
    m_left->installEventFilter(this);
    return m_left;
}

void TProjectPage::buildDescription(QWidget* parent)
{
    m_description = groupBox(QStringLiteral("Beschreibung"), "grpDescription", parent);
    m_textBlock = toolButton(QStringLiteral("Textbl&ock einfügen"), "btnTextModul", m_description);
    m_description->layout()->addWidget(m_textBlock);
    m_text = new TJEXRichEdit(m_description);
    m_text->setObjectName(QStringLiteral("rvText"));
    // In a small window the time list keeps its rows; the text scrolls from two lines on.
    m_text->setMinimumHeight(2 * m_text->fontMetrics().lineSpacing() + 2 * m_text->frameWidth() + 8);
    m_description->layout()->addWidget(m_text);
}

void TProjectPage::buildInfo(QWidget* parent)
{
    m_infoGroup = groupBox(QStringLiteral("Zusatzinfo"), "grpInfo", parent);
    for (const char* name : {"edInfo1", "edInfo2"}) {
        auto* edit = new QLineEdit(m_infoGroup);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(250);
        m_infoGroup->layout()->addWidget(edit);
    }
    m_infoGroup->setVisible(false);
}

// ---- Connections --------------------------------------------------------------------------------

void TProjectPage::connectTools()
{
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    connect(m_print, &QAbstractButton::clicked, this, [this] { printProject(m_projects.CurrentProjectId()); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { deleteProject(); });
    connect(m_toList, &QAbstractButton::clicked, this, [this] { emit pageRequested(TWorkspacePage::List); });
    connect(m_info, &QAbstractButton::clicked, this,
            [this] { showCustomerInfo(m_dm, m_ui, m_projects.projects(), this); });
    connect(m_textBlock, &QAbstractButton::clicked, this, [this] { insertTextBlock(); });
}

void TProjectPage::connectFields()
{
    connect(m_fields->cbStatus, &QComboBox::activated, this, &TProjectPage::changeStatus);
    connect(m_fields->cbPriority, &QComboBox::activated, this, &TProjectPage::changePriority);
    connect(m_fields->edProgress, &QSpinBox::valueChanged, this,
            [this](int value) { m_fields->Progress->setValue(TJEXProjectRecord::ClampProgress(value)); });
    const TJEXDataSet* list = &m_projects.projects();
    connect(list, &TJEXDataSet::stateChanged, this, [this, list] { m_save->setEnabled(list->isEditing()); });
    connect(list, &TJEXDataSet::rowValuesChanged, this, [this, list](int row) {
        if (row == list->currentRow())
            showRowValues();
    });
    // Held and let go first in the destructor: while the children go, focus moves.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &TProjectPage::saveOnGroupEnter);
    bindFields();
}

void TProjectPage::bindFields()
{
    m_binder = new TJEXFieldBinder(&m_record->Row(), this);
    m_binder->bind(m_fields->edDescription, QStringLiteral("NAME"));
    m_binder->bind(m_fields->edProgress, QStringLiteral("FORTSCHRITT"));
    m_binder->bind(m_fields->dtPlanStart, QStringLiteral("PLAN_START"));
    m_binder->bind(m_fields->dtPlanEnd, QStringLiteral("PLAN_ENDE"));
    m_binder->bind(m_infoGroup->findChild<QLineEdit*>(QStringLiteral("edInfo1")), QStringLiteral("INFO_1"));
    m_binder->bind(m_infoGroup->findChild<QLineEdit*>(QStringLiteral("edInfo2")), QStringLiteral("INFO_2"));
    m_binder->onError = [this](const EDatabaseError& error) { m_ui.ShowDatabaseError(error); };
    new TJEXRichEditBinding(&m_record->Row(), m_binder, m_text, QStringLiteral("BESCHREIBUNG"),
                            QStringLiteral("BESCHREIBUNG_PLAINTEXT"), this);
}

void TProjectPage::connectRecord()
{
    connect(m_record, &TJEXProjectRecord::nameErrorChanged, m_fields, &TProjectFields::markNameError);
    connect(m_record, &TJEXProjectRecord::fieldRefused, this, &TProjectPage::focusField);
    connect(m_record, &TJEXProjectRecord::newProjectDropped, this, &TProjectPage::newProjectDropped);
    // One message: the controls stay read-only until the project is opened
    // again, and show the stored values (not what the refused change typed).
    connect(m_record, &TJEXProjectRecord::lockRefused, this, [this] {
        setEditable(false);
        showRowValues();
    });
}

void TProjectPage::connectErpLink()
{
    // Both pages work on this link; whichever shows, the list is asked for.
    connect(m_erpLink, &TJEXProjectErpLink::listPageRequested, this,
            [this] { emit pageRequested(TWorkspacePage::List); });
    QLineEdit* customer = m_fields->CustomerEdit;
    connect(m_erpLink, &TJEXProjectErpLink::customerNumberUnknown, customer, [customer] {
        customer->clear();
        customer->setFocus();
    });
    connect(m_fields, &TProjectFields::documentPickRequested, this,
            [this] { runErpAction([this] { m_erpLink->selectProcess(); }); });
    connect(m_fields, &TProjectFields::documentRefreshRequested, this,
            [this] { runErpAction([this] { m_erpLink->RefreshReceipt(); }); });
    connect(m_fields, &TProjectFields::documentRemoveRequested, this,
            [this] { runErpAction([this] { m_erpLink->RemoveReceipt(); }); });
    connect(m_fields, &TProjectFields::customerPickRequested, this,
            [this] { runErpAction([this] { m_erpLink->AssignCustomer(-1); }); });
    connect(m_customer, &TCustomerDataGroup::removeRequested, this,
            [this] { runErpAction([this] { m_erpLink->RemoveCustomer(); }); });
    connect(customer, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(customer, &QLineEdit::editingFinished, this, [this] { customerEntered(); });
    connect(customer, &QLineEdit::textEdited, this, [this] { m_erpLink->CustomerTyped(); });
}

void TProjectPage::connectLists()
{
    m_times.setSortGrid(m_timePane->grid());
    m_times.setPendingProjectSave(this);
    m_todos.setSortGrid(m_todoPane->grid());
}

// ---- The row ------------------------------------------------------------------------------------

void TProjectPage::showRow(const TJEXProjectEnables& e)
{
    const TJEXDataSet& list = m_projects.projects();
    showIndex(m_fields->cbPriority, rowInt(list, "PRIORITAET"));
    showIndex(m_fields->cbStatus, rowInt(list, "STATUS"));
    m_print->setEnabled(e.printProject);
    m_delete->setEnabled(e.deleteProject);
    m_info->setEnabled(e.info);
    m_customer->setRemoveEnabled(e.removeAddress);
    m_record->LastCustomerNo = rowText(list, "KUN_NUM");
    if (e.setEditControls)
        setEditable(e.editControls);
    m_fields->CustomerEdit->setEnabled(e.documentFields);
    m_fields->Receipt->setEnabled(e.documentFields);
    m_fields->cbStatus->setEnabled(e.status);
    // Times and tasks belong to a stored project: none for one still being entered.
    m_timePane->setToolsEnabled(e.detailTools);
    m_todoPane->setToolsEnabled(e.detailTools);
    showRowValues();
}

void TProjectPage::showRowValues()
{
    const TJEXDataSet& list = m_projects.projects();
    if (!m_erpLink->KeepsTypedCustomer())
        m_fields->CustomerEdit->setText(rowText(list, "KUN_NUM"));
    m_fields->showDocument(list);
    m_fields->Progress->setValue(TJEXProjectRecord::ClampProgress(rowInt(list, "FORTSCHRITT")));
    m_customer->showRow(list);
}

void TProjectPage::setEditable(bool enabled)
{
    m_fields->setEditable(enabled);
    m_description->setEnabled(enabled);
    // The binder would enable its spin box and date pickers again with the next row state.
    m_binder->setEditable(enabled);
}

// ---- Saving -------------------------------------------------------------------------------------

bool TProjectPage::addProject()
{
    try {
        if (!m_record->AddProject())
            return false;
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
        return false;
    }
    setEditable(true);
    return true;
}

void TProjectPage::focusName()
{
    m_fields->edDescription->setFocus();
}

bool TProjectPage::save()
{
    if (!saveRow())
        return false;
    if (const TJEXProjectRowState row = m_projects.CurrentRowState(); ProjectInArchive(row.status, row.deleted))
        emit pageRequested(TWorkspacePage::Project);
    return true;
}

// The row being edited is saved with its checks; a refusal by the server or
// a field's limit is reported here, with the focus in the field it names.
bool TProjectPage::saveRow()
{
    try {
        return m_record->Save();
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
        focusField(error.field());
        return false;
    }
}

void TProjectPage::focusField(const QString& field)
{
    // A save from another page (the calendar) leaves the focus where the user works.
    if (QWidget* edit = m_binder->widgetOf(field); edit && isVisible())
        edit->setFocus(Qt::OtherFocusReason);
}

// A refused save keeps the page, with the edit and the focus where the message points.
bool TProjectPage::leaving(TWorkspacePage next)
{
    const TJEXDataSet& list = m_projects.projects();
    if (!list.isOpen())
        return true;
    if (list.state() == TJEXDataSetState::Edit && !saveRow())
        return false;
    // A new project may wait for its name while the calendar is looked at (which asks when it is left).
    if (next == TWorkspacePage::Project || next == TWorkspacePage::Calendar)
        return true;
    const QScopedValueRollback leavingNow(m_leaving, true);
    if (!settleNewProject())
        return false;
    m_fields->markNameError(false);
    return true;
}

// A new project is saved when the user says so (a refused save keeps it
// here); without a name, or on "Nein", it is dropped; "Abbrechen" keeps it.
bool TProjectPage::settleNewProject()
{
    try {
        return m_record->SettlePending();
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
        focusField(error.field());
        return false;
    }
}

// A new project dropped while its page shows (the list read again): the list is shown.
void TProjectPage::newProjectDropped()
{
    if (m_leaving || !isVisible())
        return;
    // After the step that dropped it: the switch asks nothing of a half-done read.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                emit pageRequested(TWorkspacePage::List);
        },
        Qt::QueuedConnection);
}

// Entering the time list, the tasks or the description saves an edited project first.
// A group is entered by a move of the focus within this window: the focus
// coming back to where it was when a dialog (the task editor, a message)
// closes enters none, and the user's change stays pending.
void TProjectPage::saveOnGroupEnter(QWidget* old, QWidget* now)
{
    Q_UNUSED(old);
    if (!now || now->window() != window())
        return;
    const QPointer<QWidget> before = std::exchange(m_focusBefore, now);
    if (m_projects.projects().state() != TJEXDataSetState::Edit)
        return;
    for (QWidget* group : std::initializer_list<QWidget*>{m_timePane, m_todoPane, m_description}) {
        if (group->isAncestorOf(now) && !(before && group->isAncestorOf(before))) {
            save();
            return;
        }
    }
}

// ---- Commands -----------------------------------------------------------------------------------

// A refused change shows the stored status again; a saved one that puts the
// project into the archive goes there, closing returns to the list.
void TProjectPage::changeStatus(int index)
{
    using Outcome = TJEXProjectRecord::Outcome;
    switch (reportedOutcome(m_ui, [this, index] { return m_record->ChangeStatus(index); })) {
    case Outcome::Unchanged: break;
    case Outcome::Refused: showIndex(m_fields->cbStatus, rowInt(m_projects.projects(), "STATUS")); break;
    case Outcome::Changed:
        if (const TJEXProjectRowState row = m_projects.CurrentRowState();
            !m_projects.isNewRecord() && ProjectInArchive(row.status, row.deleted))
            emit pageRequested(TWorkspacePage::Project);
        break;
    case Outcome::ChangedToList: emit pageRequested(TWorkspacePage::List); break;
    }
}

void TProjectPage::changePriority(int index)
{
    try {
        m_record->ChangePriority(index);
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
    showIndex(m_fields->cbPriority, m_projects.projects().value(QStringLiteral("PRIORITAET")).toInt());
}

void TProjectPage::deleteProject()
{
    try {
        if (!m_record->DeleteProject(TJEXProjectRecord::DeleteButton::ProjectPage))
            return;
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
        return;
    }
    emit pageRequested(TWorkspacePage::List);
}

// The chosen text block goes in at the caret as one step the user can undo;
// the description counts as the user's change, so the row enters editing.
void TProjectPage::insertTextBlock()
{
    TfrmTextComponent dialog(m_dm.Connection(), m_dm.Clients->Settings.ActiveUserName, m_ui, this);
    if (dialog.exec() != 1)
        return;
    const QByteArray block = dialog.RichStream();
    if (!block.isEmpty())
        m_text->insertTextBlock(block);
}

void TProjectPage::runErpAction(const std::function<void()>& action)
{
    const TProjectErpDialogs::Asking asking(m_erpDialogs, *this);
    m_ui.RunReported(action);
    showRowValues();
}

void TProjectPage::customerEntered()
{
    const QString number = m_fields->CustomerEdit->text().trimmed();
    runErpAction([this, number] { m_erpLink->CustomerNumberEntered(number); });
}

// ---- Layout -------------------------------------------------------------------------------------

void TProjectPage::loadLayout(const TJEXUserValues& values)
{
    m_layout->load({values.timeHeight, values.todoWidth, values.todoDescriptionHeight}, values.projectTodo,
                   values.timeExpanded);
}

void TProjectPage::storeLayout(TJEXUserValues& values) const
{
    values.projectTodo = m_layout->todoPaneShown();
    values.timeExpanded = m_layout->timeExpanded();
    values.timeHeight = m_layout->sizes().timeHeight;
    values.todoWidth = m_layout->sizes().todoWidth;
    values.todoDescriptionHeight = m_layout->sizes().todoDescriptionHeight;
}

bool TProjectPage::eventFilter(QObject* watched, QEvent* event)
{
    // A window too low for the stored time height gives the time list a smaller one.
    if (watched == m_left && event->type() == QEvent::Resize && m_timePane->Expanded()
        && m_left->height() < m_timePane->height() + m_description->height())
        m_layout->shrinkTimeHeight();
    return QWidget::eventFilter(watched, event);
}

void TProjectPage::setInfoShown(bool shown)
{
    m_infoGroup->setVisible(shown);
}

void TProjectPage::setDescriptionFont(const QString& font, int size, const QColor& color)
{
    // A new default font is no change by the user: the project row stays as it is.
    const QSignalBlocker quiet(m_text);
    m_text->setDefaultRichText(TJEXRichEditStyle::fromUserValues(font, size, color));
}

bool TProjectPage::descriptionEmpty() const
{
    return m_text->isEmptyText();
}

QStringList TProjectPage::layoutKeys() const
{
    return {m_timePane->grid()->RegistryKey(), m_todoPane->grid()->RegistryKey()};
}

void TProjectPage::setGridMenus(QMenu* times, QMenu* todos)
{
    m_timePane->grid()->setPopupMenu(times);
    m_todoPane->grid()->setPopupMenu(todos);
}

void TProjectPage::initGrids(TJEXGridHelper& helper, bool connected)
{
    m_timePane->initGrid(helper, connected);
    m_todoPane->initGrid(helper, connected);
}
