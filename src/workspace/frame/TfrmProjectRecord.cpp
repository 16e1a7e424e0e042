// The main window's project and archive pages: the fields of the current
// project, saving under the record lock, status, priority, progress and
// deletion. The rules live in TJEXProjectRecord; this file wires them to the
// widgets.

#include "workspace/frame/TfrmProject.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXBlankDateEdit.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/RtfPlainText.h"
#include "platform/TJEXFieldBinder.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditBinding.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "workspace/TJEXProjectController.h"
#include "workspace/TJEXProjectErpLink.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/TJEXProjectRecord.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/TfrmTextComponent.h"
#include "workspace/project/TArchiveProjectFields.h"
#include "workspace/project/TProjectListPage.h"
#include "workspace/times/TTimePane.h"
#include "workspace/todos/TTodoPane.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const char* const UnsavedNewProjectText = "Der Vorgang wurde noch nicht gepspeichert!\r\nSoll der Vorgang gespeichert werden?";

void fillCodeBox(QComboBox* box, const QStringList& captions, TGUXImageList* images)
{
    // The blocker keeps the box from emitting change signals while it is emptied and refilled.
    const QSignalBlocker block(box);
    box->clear();
    // Caption i gets icon i from the image list, so captions and images must be in the same order.
    for (int i = 0; i < captions.size(); ++i)
        box->addItem(images->icon(i), captions.at(i));
    box->setIconSize(QSize(16, 16));
    // Wide enough for the longest caption in either style (the dark one has wider frames).
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void showIndex(QComboBox* box, int index)
{
    // Sets the shown entry from the row without signalling, so no change handler runs as if the
    // user had picked it.
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

QDateTimeEdit* datePicker(const char* name, QWidget* parent)
{
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // A QDateTimeEdit shows the special value text when its value equals the minimum, so an unset
    // date shows as a blank field.
    picker->setSpecialValueText(QStringLiteral(" "));
    TGUXBlankDateEdit::install(picker);  // a date can be typed into the empty field
    return picker;
}

QProgressBar* progressBar(const char* name, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 100);
    // %v is the bar's current value, so 40 reads "40 %".
    bar->setFormat(QStringLiteral("%v %"));
    return bar;
}

// Buttons whose actions other parts of the window bring (print, information,
// billing) follow the row rules once those parts connected them and set the
// button's property "ActionConnected".
void enableIfConnected(QAbstractButton* button, bool enabled)
{
    // Until the property is set, the button stays disabled whatever the row rules say.
    button->setEnabled(enabled && button->property("ActionConnected").toBool());
}

}  // namespace

// ---- Building -----------------------------------------------------------------------------------

QWidget* TfrmProject::BuildProjectFields(QWidget* parent)
{
    grpProject = new TGUXGroupBox(QStringLiteral("Projekt"), parent);
    grpProject->setObjectName(QStringLiteral("grpProject"));
    auto* grid = new QGridLayout(grpProject);
    const auto label = [this, grid](const QString& caption, int row, int column) {
        grid->addWidget(new QLabel(caption, grpProject), row, column);
    };
    edDescription = new QLineEdit(grpProject);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    // The project name is limited to 100 characters.
    edDescription->setMaxLength(100);
    cbStatus = new QComboBox(grpProject);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    fillCodeBox(cbStatus, TJEXTimeCodes::ProjectStatusItems(), TJEXProjectImages::StatusImages());
    cbPriority = new QComboBox(grpProject);
    cbPriority->setObjectName(QStringLiteral("cbPriority"));
    fillCodeBox(cbPriority, TJEXTimeCodes::PriorityItems(), TJEXProjectImages::PriorityImages());
    edProgress = new QSpinBox(grpProject);
    edProgress->setObjectName(QStringLiteral("edProgress"));
    edProgress->setRange(0, 100);
    edProgress->setSuffix(QStringLiteral(" %"));
    Progress = progressBar("Progress", grpProject);
    dtPlanStart = datePicker("dtPlanStart", grpProject);
    dtPlanEnd = datePicker("dtPlanEnd", grpProject);
    CustomerEdit = new QLineEdit(grpProject);
    CustomerEdit->setObjectName(QStringLiteral("CustomerEdit"));
    Receipt = new QLineEdit(grpProject);
    Receipt->setObjectName(QStringLiteral("Receipt"));
    // The document is chosen through its own dialog; a customer also by typing its number.
    Receipt->setReadOnly(true);

    // Grid layout: name, customer and document take columns 1 to 3 in rows 0 to 2. Status,
    // priority and progress sit in column 5. Row 3 holds the plan dates and the progress bar.
    // BuildErpLinkControls appends its rows below these.
    label(QStringLiteral("Projektname"), 0, 0);
    grid->addWidget(edDescription, 0, 1, 1, 3);
    label(QStringLiteral("Status"), 0, 4);
    grid->addWidget(cbStatus, 0, 5);
    label(QStringLiteral("Priorität"), 1, 4);
    grid->addWidget(cbPriority, 1, 5);
    label(QStringLiteral("Kunde"), 1, 0);
    grid->addWidget(CustomerEdit, 1, 1, 1, 3);
    label(QStringLiteral("Beleg"), 2, 0);
    grid->addWidget(Receipt, 2, 1, 1, 3);
    label(QStringLiteral("Fortschritt"), 2, 4);
    grid->addWidget(edProgress, 2, 5);
    label(QStringLiteral("Geplanter Start"), 3, 0);
    grid->addWidget(dtPlanStart, 3, 1);
    label(QStringLiteral("Geplantes Ende"), 3, 2);
    grid->addWidget(dtPlanEnd, 3, 3);
    grid->addWidget(Progress, 3, 4, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    TGUXLabelBuddies::attach(grpProject);  // the fields are read out by their captions
    return grpProject;
}

void TfrmProject::BuildArchiveFields(QWidget* tools, QVBoxLayout* left)
{
    // The caller must pass a TGUXPanel as tools; static_cast does not check it.
    auto* panel = static_cast<TGUXPanel*>(tools);
    btnDeleteArchivProject = new TGUXToolbutton(QStringLiteral("Projekt löschen"), panel);
    btnDeleteArchivProject->setObjectName(QStringLiteral("btnDeleteArchivProject"));
    btnArchivInfo = new TGUXToolbutton(QStringLiteral("Kunden/Beleg Info"), panel);
    btnArchivInfo->setObjectName(QStringLiteral("btnArchivInfo"));
    btnPrintArchiv = new TGUXToolbutton(QStringLiteral("Projekt drucken"), panel);
    btnPrintArchiv->setObjectName(QStringLiteral("btnPrintArchiv"));
    // Billing is for a project in status "Abrechnen", which always opens on this page.
    btnFinish = new TGUXToolbutton(QStringLiteral("Abrechnen"), panel);
    btnFinish->setObjectName(QStringLiteral("btnFinish"));
    // All four buttons start disabled; ApplyRowEnables enables them per row.
    for (TGUXToolbutton* button : {btnPrintArchiv, btnDeleteArchivProject, btnArchivInfo, btnFinish}) {
        button->setEnabled(false);
        panel->addControl(button);
    }
    fillCodeBox(cbStatusArchiv, TJEXTimeCodes::ProjectStatusItems(), TJEXProjectImages::StatusImages());
    cbPriorityArchiv = new QComboBox(panel);
    cbPriorityArchiv->setObjectName(QStringLiteral("cbPriorityArchiv"));
    fillCodeBox(cbPriorityArchiv, TJEXTimeCodes::PriorityItems(), TJEXProjectImages::PriorityImages());
    cbPriorityArchiv->setEnabled(false);  // shown only: the archive keeps its priority
    panel->addControlRight(cbPriorityArchiv);
    Progress2 = progressBar("Progress2", panel);
    Progress2->setFixedWidth(120);
    panel->addControlRight(Progress2);

    // The archive fields read straight from qryProjects; the description group takes the remaining
    // height through stretch 1.
    left->addWidget(new TArchiveProjectFields(*qryProjects, pArchive));
    auto* description = new TGUXGroupBox(QStringLiteral("Beschreibung"), pArchive);
    description->setObjectName(QStringLiteral("grpArchivDescription"));
    auto* column = new QVBoxLayout(description);
    lblArchivReceipt = new QLabel(description);
    lblArchivReceipt->setObjectName(QStringLiteral("lblArchivReceipt"));
    column->addWidget(lblArchivReceipt);
    rvArchivDescription = new QTextEdit(description);
    rvArchivDescription->setObjectName(QStringLiteral("rvArchivDescription"));
    rvArchivDescription->setReadOnly(true);
    column->addWidget(rvArchivDescription);
    left->addWidget(description, 1);
}

void TfrmProject::ConnectProjectRecord()
{
    // The error mark is a red border plus the ErrorMark property, and focus moves to the name so
    // it can be corrected. ClearNameError removes both.
    Record->MarkNameError = [this] {
        edDescription->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid red; }"));
        edDescription->setProperty("ErrorMark", true);
        edDescription->setFocus();
    };
    Record->ClearNameError = [this] {
        edDescription->setStyleSheet(QString());
        edDescription->setProperty("ErrorMark", false);
    };
    // Returns -1 when no stamp is running, so no project id matches it.
    Record->RunningProjectId = [this] { return Recording->Started().isRunning() ? Recording->Started().pid : -1; };
    // One message per attempt: the controls stay read-only until the project is opened again.
    Record->LockRefused = [this] { SetProjectEditable(false); };

    // Each bound control writes to its column of the current row. Write errors go to onError and
    // are shown by DM.
    ProjectBinder = new TJEXFieldBinder(qryProjects, this);
    ProjectBinder->bind(edDescription, QStringLiteral("NAME"));
    ProjectBinder->bind(edProgress, QStringLiteral("FORTSCHRITT"));
    ProjectBinder->bind(dtPlanStart, QStringLiteral("PLAN_START"));
    ProjectBinder->bind(dtPlanEnd, QStringLiteral("PLAN_ENDE"));
    ProjectBinder->bind(edInfo1, QStringLiteral("INFO_1"));
    ProjectBinder->bind(edInfo2, QStringLiteral("INFO_2"));
    ProjectBinder->onError = [this](const EDatabaseError& error) { DM.ShowDatabaseError(error); };
    // The description is stored both as rich text in BESCHREIBUNG and as plain text in
    // BESCHREIBUNG_PLAINTEXT.
    new TJEXRichEditBinding(qryProjects, ProjectBinder, rvText, QStringLiteral("BESCHREIBUNG"),
                            QStringLiteral("BESCHREIBUNG_PLAINTEXT"), this);

    // activated fires only for user choices, so showIndex's programmatic changes never run the
    // status or priority handlers.
    connect(cbStatus, &QComboBox::activated, this, &TfrmProject::cbStatusChange);
    connect(cbStatusArchiv, &QComboBox::activated, this, &TfrmProject::cbStatusArchivChange);
    connect(cbPriority, &QComboBox::activated, this, &TfrmProject::cbPriorChange);
    connect(edProgress, &QSpinBox::valueChanged, this, &TfrmProject::edProgressChange);
    connect(btnSave, &QAbstractButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnTextModul, &QAbstractButton::clicked, this, [this] { btnTextModulClick(); });
    connect(btnDelete, &QAbstractButton::clicked, this, [this] { btnDeleteClick(false); });
    connect(btnDeleteArchivProject, &QAbstractButton::clicked, this, [this] { btnDeleteClick(true); });
    // Save is enabled exactly while the row is being edited.
    connect(qryProjects, &TJEXDataSet::stateChanged, this, [this] { btnSave->setEnabled(qryProjects->isEditing()); });
    // Only value changes of the current row are drawn into the controls.
    connect(qryProjects, &TJEXDataSet::rowValuesChanged, this, [this](int row) {
        if (row == qryProjects->currentRow())
            ShowRowValues();
    });
    // Held and let go first in the destructor: while the children go, focus moves
    // and no handler may run on the half-destroyed window.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &TfrmProject::SaveOnGroupEnter);
    btnSave->setEnabled(false);
}

// ---- The row ------------------------------------------------------------------------------------

void TfrmProject::ShowRowValues()
{
    // Without an open, non-empty query every text is empty, so the controls clear.
    const bool hasRow = qryProjects->isOpen() && !qryProjects->isEmpty();
    const auto text = [this, hasRow](const char* field) {
        return hasRow ? qryProjects->value(QString::fromLatin1(field)).toString() : QString();
    };
    // Until ErpLink exists, the customer edit always follows the row.
    if (!ErpLink || !ErpLink->KeepsTypedCustomer())
        CustomerEdit->setText(text("KUN_NUM"));
    // Number and kind are joined with a space, then trimmed. An empty VRENUM with kind X gives
    // "X"; no row gives "".
    Receipt->setText((text("VRENUM") + QLatin1Char(' ') + text("BELEGART")).trimmed());
    rvArchivDescription->setPlainText(hasRow ? TJEXRichEditBinding::plainTextOf(qryProjects->value(QStringLiteral("BESCHREIBUNG")))
                                             : QString());
    // Both progress bars get the same value, so the project and archive pages agree.
    const int progress = TJEXProjectRecord::ClampProgress(text("FORTSCHRITT").toInt());
    Progress->setValue(progress);
    Progress2->setValue(progress);
}

void TfrmProject::ApplyRowEnables(const TJEXProjectEnables& e)
{
    // With the query closed, status and priority show entry 0.
    const int status = qryProjects->isOpen() ? qryProjects->value(QStringLiteral("STATUS")).toInt() : 0;
    const int priority = qryProjects->isOpen() ? qryProjects->value(QStringLiteral("PRIORITAET")).toInt() : 0;
    showIndex(cbPriority, priority);
    showIndex(cbPriorityArchiv, priority);
    showIndex(cbStatus, status);
    showIndex(cbStatusArchiv, status);
    enableIfConnected(btnFinish, e.finish);
    ShowProjectStatus(status);
    enableIfConnected(btnPrintArchiv, e.printList);
    enableIfConnected(btnPrintProject2, e.printProject);
    btnDelete->setEnabled(e.deleteProject);
    btnDeleteArchivProject->setEnabled(e.deleteArchive);
    enableIfConnected(btnInfo, e.info);
    enableIfConnected(btnArchivInfo, e.info);
    cbStatusArchiv->setEnabled(e.statusArchive);
    // The row's customer number is kept in Record as the last known one.
    Record->LastCustomerNo = qryProjects->isOpen() ? qryProjects->value(QStringLiteral("KUN_NUM")).toString() : QString();
    // The edit controls are only changed when the rules say so; otherwise they keep their current
    // state.
    if (e.setEditControls)
        SetProjectEditable(e.editControls);
    CustomerEdit->setEnabled(e.documentFields);
    Receipt->setEnabled(e.documentFields);
    // The archive document line adds the Receipt text only when the document panels apply.
    // ShowRowValues runs after this, so Receipt still holds the previous row's text here.
    lblArchivReceipt->setText(e.archiveDocumentLabel
                              + (e.documentPanels ? QLatin1Char(' ') + Receipt->text() : QString()));
    cbStatus->setEnabled(e.status);
    // Times and tasks belong to a stored project: none for one still being entered.
    for (TTimePane* pane : {grpDetails, grpDetailsArchiv})
        pane->setToolsEnabled(e.detailTools);
    for (TTodoPane* pane : {grpTodo, grpArchivTodo})
        pane->setToolsEnabled(e.detailTools);
    ShowRowValues();
}

void TfrmProject::SetProjectEditable(bool enabled)
{
    // The add button is reset from the insert right on every call, independent of enabled.
    pProjectList->setAddEnabled(Projects->Rights().canInsert);
    for (QWidget* control : std::initializer_list<QWidget*>{CustomerEdit, cbPriority, edProgress, edDescription, Receipt,
                                                            dtPlanStart, dtPlanEnd, cbStatus, grpDescription})
        control->setEnabled(enabled);
}

QColor TfrmProject::StatusLabelColor(int status)
{
    switch (status) {
    // Each known status gets a fixed label color; any other value gives black.
    case TJEXTimeCodes::ProjectActive: return QColor(78, 159, 126);
    case TJEXTimeCodes::ProjectInterrupted: return QColor(203, 77, 51);
    case TJEXTimeCodes::ProjectToBill: return QColor(232, 181, 101);
    default: return QColor(0, 0, 0);
    }
}

void TfrmProject::ShowProjectStatus(int status)
{
    // A deleted row overrides the status: red color and the deleted label. Without a row the label
    // is cleared.
    const bool deleted = qryProjects->isOpen() && !qryProjects->isEmpty()
                         && qryProjects->value(QStringLiteral("DEL_FLAG")).toBool();
    QPalette palette = lblStatus->palette();
    palette.setColor(QPalette::WindowText, deleted ? QColor(255, 0, 0) : StatusLabelColor(status));
    lblStatus->setPalette(palette);
    if (deleted)
        lblStatus->setText(QString::fromUtf8(TJEXTimeCodes::DeletedProjectLabel));
    else if (qryProjects->isOpen() && !qryProjects->isEmpty())
        lblStatus->setText(TJEXTimeCodes::ProjectStatusLabel(status));
    else
        lblStatus->clear();
}

// ---- Saving -------------------------------------------------------------------------------------

bool TfrmProject::SaveProject()
{
    // Returns false when Record refuses the save or the database reports an error. ProjectSaved
    // only runs after a successful save.
    const bool wasNew = Projects->FIsNewRecord;
    try {
        if (!Record->Save())
            return false;
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
        return false;
    }
    Q_UNUSED(wasNew);
    ProjectSaved();
    return true;
}

// After a save: the row is evaluated again and, on the project or archive
// page, the project is opened again (the page follows its new status).
void TfrmProject::ProjectSaved()
{
    qryProjectsAfterScroll();
    const int status = qryProjects->value(QStringLiteral("STATUS")).toInt();
    // The details button's Tag is 0 for a status of 0 or below and 1 otherwise. btnAddProjectClick
    // sets 0 for a new project.
    btnProjectDetails->setProperty("Tag", status <= 0 ? 0 : 1);
    QWidget* page = ProjectPager->currentWidget();
    // On the list page the save does not switch pages; on the project or archive page the project
    // is opened again.
    if (page == pProjectDetails || page == pArchive)
        ChangePage(btnProjectDetails);
    SetProjectEditable(Projects->Rights().canEdit);
}

void TfrmProject::SavePendingProject(QWidget* page)
{
    if (!qryProjects->isOpen())
        return;
    try {
        // A row being edited is saved quietly, and its result is not checked.
        if (qryProjects->state() == TJEXDataSetState::Edit)
            Record->Save();
        // When returning to the list, a new row is dropped if it has no name, if the user does not
        // answer Yes, or if the save fails; an empty name drops it without asking. Otherwise it is
        // stored.
        if (page == pProjectList && qryProjects->state() == TJEXDataSetState::Insert) {
            if (qryProjects->value(QStringLiteral("NAME")).toString().isEmpty()
                || DM.Dialog->Question(QString::fromUtf8(UnsavedNewProjectText)) != TGUXButtonId::Yes)
                Record->Cancel();
            else if (!Record->Save())
                Record->Cancel();
        }
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
    // Leaving for the list also removes any red mark from the name field.
    if (page == pProjectList && Record->ClearNameError)
        Record->ClearNameError();
}

void TfrmProject::SaveOnGroupEnter(QWidget* old, QWidget* now)
{
    // Nothing is saved unless focus lands on a widget while the row is being edited.
    if (!now || qryProjects->state() != TJEXDataSetState::Edit)
        return;
    for (QWidget* group : std::initializer_list<QWidget*>{grpDetails, grpTodo, grpDescription}) {
        // A save happens only when focus enters one of these groups from outside it. Moving from
        // edDescription into grpTodo saves; moving between two fields of grpTodo does not.
        if (group->isAncestorOf(now) && !(old && group->isAncestorOf(old))) {
            SaveProject();
            return;
        }
    }
}

// ---- Commands -----------------------------------------------------------------------------------

void TfrmProject::btnAddProjectClick()
{
    try {
        // AddProject returns false when no new row was started, or throws a database error; either
        // way the page stays as it is.
        if (!Record->AddProject())
            return;
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
        return;
    }
    // A new project is editable at once and opens on the project page with Tag 0, with the caret
    // in the name field.
    SetProjectEditable(true);
    btnProjectDetails->setProperty("Tag", 0);
    ChangePage(btnProjectDetails);
    edDescription->setFocus();
}

void TfrmProject::btnSaveClick()
{
    SaveProject();
}

void TfrmProject::cbStatusChange(int index)
{
    ChangeStatusBy([this, index] { return int(Record->ChangeStatus(index)); });
}

void TfrmProject::cbStatusArchivChange(int index)
{
    ChangeStatusBy([this, index] { return int(Record->ChangeArchiveStatus(index)); });
}

// A refused change sets both status boxes back; a saved one opens the project
// again (its page follows the new status), closing returns to the list.
void TfrmProject::ChangeStatusBy(const std::function<int()>& change)
{
    using Outcome = TJEXProjectRecord::Outcome;
    // Starting at Refused means a database error also sets both status boxes back to the row's
    // status.
    Outcome outcome = Outcome::Refused;
    try {
        outcome = Outcome(change());
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
    switch (outcome) {
    case Outcome::Unchanged:
        break;
    case Outcome::Refused: {
        const int status = qryProjects->isOpen() ? qryProjects->value(QStringLiteral("STATUS")).toInt() : 0;
        showIndex(cbStatus, status);
        showIndex(cbStatusArchiv, status);
        break;
    }
    case Outcome::Changed:
        // A project still being entered is not reopened after a status change.
        if (!Projects->FIsNewRecord)
            ProjectSaved();
        break;
    case Outcome::ChangedToList:
        ChangePage(btnProjectList);
        break;
    }
}

void TfrmProject::cbPriorChange(int index)
{
    bool saved = false;
    try {
        saved = Record->ChangePriority(index);
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
    // The boxes are set from the row whether or not the change went through, so a refused priority
    // shows the stored value again.
    const int priority = qryProjects->value(QStringLiteral("PRIORITAET")).toInt();
    showIndex(cbPriority, priority);
    showIndex(cbPriorityArchiv, priority);
    // Reopening only follows a save of a stored project that has left editing.
    if (saved && !Projects->FIsNewRecord && !qryProjects->isEditing())
        ProjectSaved();
}

void TfrmProject::edProgressChange(int value)
{
    // Both bars follow the spin box while it changes, before the value is saved.
    const int progress = TJEXProjectRecord::ClampProgress(value);
    Progress->setValue(progress);
    Progress2->setValue(progress);
}

bool TfrmProject::ConfirmCloseProject()
{
    return Record->ConfirmCloseProject(CurrentProjectId());
}

void TfrmProject::FinishProjectTodos(int projectId)
{
    Record->FinishProjectTodos(projectId);
}

void TfrmProject::btnDeleteClick(bool archivePage)
{
    const auto button = archivePage ? TJEXProjectRecord::DeleteButton::ArchivePage
                                    : TJEXProjectRecord::DeleteButton::ProjectPage;
    try {
        // The page only returns to the list when Record reports the project deleted.
        if (!Record->DeleteProject(button))
            return;
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
        return;
    }
    ChangePage(btnProjectList);
}

// The chosen text block goes in at the caret as one step the user can undo;
// the description counts as the user's change, so the row enters editing.
void TfrmProject::btnTextModulClick()
{
    TfrmTextComponent dialog(DM.Connection(), DM.Clients->Settings.ActiveUserName, this);
    // 1 is the accepted result of the modal dialog. A cancelled dialog or an empty text block
    // inserts nothing.
    if (dialog.exec() != 1)
        return;
    const QByteArray block = dialog.RichStream();
    if (!block.isEmpty())
        rvText->insertTextBlock(block);
}
