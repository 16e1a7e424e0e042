/*
 * The stamp editor dialog, built on a TTimeEditorController that holds the stamp, its task and its
 * project records. Callers set the state with Open or SetMode, which load the record into the
 * pickers, the task list and the progress fields. FormShow then has the controller check for a
 * lock held elsewhere, reloads values the caller may have written, and applies the edit state.
 * Edits to the pickers, task and progress go straight to the controller, guarded by a loading
 * counter. Saving checks the span and overlaps first, then runs the question-and-answer save, and
 * closes only on Saved.
 */
#include "workspace/times/TfrmTime.h"

#include "GUX/TGUXBlankDateEdit.h"
#include "GUX/TGUXDateTimeEdit.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXRichEdit.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXUiContext.h"
#include "workspace/times/TTimeSaveAnswer.h"
#include "workspace/TJEXEditorParts.h"
#include "workspace/times/core/TTimeOverlapCheck.h"
#include "workspace/times/core/TTimeSpanCheck.h"
#include "workspace/settings/TfrmTextComponent.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Field names of the stamp's begin and end. They are used both to read the record and to tell the
// controller which time was changed.
const QString kBeginn = QStringLiteral("BEGINN");
const QString kEnde = QStringLiteral("ENDE");

// Makes a date-time picker that shows minutes but no seconds, with a calendar popup and the
// TGUXBlankDateEdit behaviour installed.
QDateTimeEdit* dateTimeEditor(const char* name, QWidget* parent)
{
    auto* editor = new TGUXDateTimeEdit(parent);
    editor->setObjectName(QString::fromLatin1(name));
    editor->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    editor->setTimeSpec(Qt::UTC);  // stored wall-clock times (TJEXWallClock), shown unshifted
    editor->setCalendarPopup(true);
    TGUXBlankDateEdit::install(editor);
    return editor;
}

}  // namespace

TfrmTime::TfrmTime(TDM1& dm, TJEXUiContext& ui, QWidget* parent)
    : TJEXEditorDialog(dm, ui, QStringLiteral("frmTime"), QStringLiteral("Zeitstempel"), parent), m_controller(dm)
{
    // The controls must exist first. bindRecord then ties the description to the stamp's comment
    // and plain-text fields, and all three controller records are passed to watchChanges, whose
    // changes FormShow later clears with forgetChanges.
    BuildControls();
    bindRecord(&m_controller.qryTime(), QStringLiteral("KOMMENTAR"), QStringLiteral("KOMMENTAR_PLAINTEXT"));
    for (TJEXDataSet* record : {&m_controller.qryTime(), &m_controller.qryTodo(), &m_controller.qryProject()})
        watchChanges(record);
}

TfrmTime::~TfrmTime() = default;

void TfrmTime::BuildControls()
{
    QVBoxLayout* column = addHeader(QStringLiteral("Zeitstempel"), TdmImages::TimeImage);

    // The grid rows hold the creation date and user, the from and to pickers, the computed span,
    // and a red error line that spans all four columns.
    auto* times = new QGridLayout;
    txCreate = new QLabel(this);
    txCreateBy = new QLabel(this);
    dtFrom = dateTimeEditor("dtFrom", this);
    dtTo = dateTimeEditor("dtTo", this);
    lblTime = new QLabel(QStringLiteral("0 min."), this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTimeError = new QLabel(this);
    lblTimeError->setObjectName(QStringLiteral("lblTimeError"));
    lblTimeError->setStyleSheet(QStringLiteral("color: red;"));
    times->addWidget(new QLabel(QStringLiteral("Erstellt am"), this), 0, 0);
    times->addWidget(txCreate, 0, 1);
    times->addWidget(new QLabel(QStringLiteral("Erstellt von"), this), 0, 2);
    times->addWidget(txCreateBy, 0, 3);
    times->addWidget(new QLabel(QStringLiteral("Von:"), this), 1, 0);
    times->addWidget(dtFrom, 1, 1);
    times->addWidget(new QLabel(QStringLiteral("Bis:"), this), 1, 2);
    times->addWidget(dtTo, 1, 3);
    times->addWidget(new QLabel(QStringLiteral("Zeit:"), this), 2, 0);
    times->addWidget(lblTime, 2, 1);
    times->addWidget(lblTimeError, 3, 0, 1, 4);
    column->addLayout(times);

    // The task group gets twice the width of the project group (stretch 2 to 1).
    auto* groups = new QHBoxLayout;
    auto* todo = new TGUXGroupBox(QStringLiteral("Aufgabe"), this);
    auto* todoLayout = new QGridLayout(todo);
    lcTodo = new QComboBox(todo);
    lcTodo->setObjectName(QStringLiteral("lcTodo"));
    // Its caption is the group's painted title: a screen reader is told it as the box's name, and
    // (where a combo box is named by its choice) by a label that names it without being shown.
    lcTodo->setAccessibleName(QStringLiteral("Aufgabe"));
    auto* todoCaption = new QLabel(QStringLiteral("Aufgabe"), todo);
    todoCaption->setBuddy(lcTodo);
    todoCaption->hide();
    btnToDoDelete = new TGUXToolbutton(QStringLiteral("&Aufgabe entfernen"), todo);
    btnToDoDelete->setObjectName(QStringLiteral("btnToDoDelete"));
    edProgress = TJEXEditorParts::progressEditor("edProgress", 5, todo);
    Progress = TJEXEditorParts::progressBar("Progress", todo);
    todoLayout->addWidget(lcTodo, 0, 0, 1, 2);
    todoLayout->addWidget(btnToDoDelete, 0, 2);
    todoLayout->addWidget(new QLabel(QStringLiteral("Forschritt"), todo), 1, 0);
    todoLayout->addWidget(edProgress, 1, 1);
    todoLayout->addWidget(Progress, 1, 2);
    auto* project = new TGUXGroupBox(QStringLiteral("Projekt"), this);
    auto* projectLayout = new QGridLayout(project);
    edProjectProgress = TJEXEditorParts::progressEditor("edProjectProgress", 1, project);
    ProjectProgress = TJEXEditorParts::progressBar("ProjectProgress", project);
    projectLayout->addWidget(new QLabel(QStringLiteral("Fortschritt"), project), 0, 0);
    projectLayout->addWidget(edProjectProgress, 0, 1);
    projectLayout->addWidget(ProjectProgress, 0, 2);
    groups->addWidget(todo, 2);
    groups->addWidget(project, 1);
    column->addLayout(groups);

    addDescriptionAndButtons(column);

    // Picker changes write their named field through DateChanged, and progress changes go through
    // ProgressChange. The close button accepts the dialog without saving.
    connect(dtFrom, &QDateTimeEdit::dateTimeChanged, this, [this] { DateChanged(dtFrom, kBeginn); });
    connect(dtTo, &QDateTimeEdit::dateTimeChanged, this, [this] { DateChanged(dtTo, kEnde); });
    connect(lcTodo, &QComboBox::activated, this, [this] { lcTodoCloseUp(); });
    connect(btnToDoDelete, &QAbstractButton::clicked, this, [this] { btnTodoDeleteClick(); });
    connect(edProgress, &QSpinBox::valueChanged, this, [this] { edProgressChange(); });
    connect(edProjectProgress, &QSpinBox::valueChanged, this, [this] { edProjectProgressChange(); });
    connect(btnTextModul, &QAbstractButton::clicked, this, [this] { btnTextModulClick(); });
    connect(btnSave, &QAbstractButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QAbstractButton::clicked, this, [this] { accept(); });
    TGUXLabelBuddies::attach(this);  // fields are read out by their captions
}

// Returns false when the stamp query comes back empty after the mode is set, so the caller knows
// there is no stamp to edit.
bool TfrmTime::SetMode(TTimeMode mode)
{
    m_controller.SetMode(mode);
    pnlMain->setHeadline(m_controller.Headline());
    LoadValues();
    return !m_controller.qryTime().isEmpty();
}

// The four state setters run before SetMode, because SetMode applies the mode and loads the
// values.
bool TfrmTime::Open(int projectState, int projectId, int timeId, bool timeStop, TTimeMode mode)
{
    SetProjectState(projectState);
    SetProjectId(projectId);
    SetTimeId(timeId);
    SetTimeStop(timeStop);
    return SetMode(mode);
}

void TfrmTime::LoadValues()
{
    // The counter makes DateChanged and ProgressChange ignore the signals that filling the
    // controls emits. Without it, loading would write the loaded values back into the records. A
    // counter rather than a flag lets calls nest safely.
    ++m_loading;
    TJEXDataSet& t = m_controller.qryTime();
    txCreate->setText(t.value(QStringLiteral("ERSTELLT")).toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    txCreateBy->setText(t.value(QStringLiteral("ERSTELLT_VON")).toString());
    dtFrom->setDateTime(t.value(kBeginn).toDateTime());
    dtTo->setDateTime(t.value(kEnde).toDateTime());
    FillTodos();
    edProgress->setValue(m_controller.TodoProgress());
    Progress->setValue(m_controller.TodoProgress());
    edProjectProgress->setValue(m_controller.ProjectProgress());
    ProjectProgress->setValue(m_controller.ProjectProgress());
    ShowTimeTexts();
    --m_loading;
}

void TfrmTime::FillTodos()
{
    TJEXDataSet& todos = m_controller.qryTodo();
    lcTodo->clear();
    // The first entry is blank with data -1 and stands for no task. When the current task id is
    // not in the list, findData returns -1 and the blank entry is selected.
    lcTodo->addItem(QString(), -1);
    const int idColumn = todos.fieldIndex(QStringLiteral("ZA_ID"));
    const int subjectColumn = todos.fieldIndex(QStringLiteral("BETREFF"));
    for (int row = 0; row < todos.rowCount(); ++row)
        lcTodo->addItem(todos.value(row, subjectColumn).toString(), todos.value(row, idColumn));
    const int index = lcTodo->findData(m_controller.CurrentTodoId());
    lcTodo->setCurrentIndex(index < 0 ? 0 : index);
}

void TfrmTime::ShowTimeTexts()
{
    ShowSpan(RecordTime(dtFrom, kBeginn), RecordTime(dtTo, kEnde));
}

// The minutes shown are those of the values that will be stored: the
// pickers show no seconds, the record keeps them for an untouched time.
QDateTime TfrmTime::RecordTime(const QDateTimeEdit* editor, const QString& field)
{
    TJEXDataSet& t = m_controller.qryTime();
    // When no stamp record is open, or it is empty, the picker's own value is used instead.
    return t.isOpen() && !t.isEmpty() ? t.value(field).toDateTime() : editor->dateTime();
}

// While the times are wrong the label shows the signed span and the red text
// says why; once they are right again the text of a refused save goes away.
// "Zeit ist abgerechnet!" stays.
void TfrmTime::ShowSpan(const QDateTime& from, const QDateTime& to)
{
    const TTimeSpanCheck::Fault fault = TTimeSpanCheck::Check(from, to);
    const QString billed = QString::fromUtf8(TTimeEditorController::BilledText);
    QString error = m_controller.TimeErrorText();
    if (fault != TTimeSpanCheck::Fault::None) {
        lblTime->setText(TTimeSpanCheck::MinutesText(from, to));
        if (error != billed)
            error = TTimeSpanCheck::FaultText(fault);
    } else {
        lblTime->setText(m_controller.TimeText());
        if (error != billed)
            error.clear();
    }
    lblTimeError->setText(error);
}

void TfrmTime::CalcTime(const QDateTime& from, const QDateTime& to)
{
    // The controller computes the span and its texts before ShowSpan shows them. ShowTimeTexts
    // only shows and computes nothing.
    m_controller.CalcTime(from, to);
    ShowSpan(from, to);
}

void TfrmTime::FormShow()
{
    markOpen();
    bool lockedElsewhere = false;
    // If the controller call fails inside RunReported, lockedElsewhere stays false and no warning
    // is shown. A lock held elsewhere only warns; the dialog still opens.
    m_ui.RunReported([&] { lockedElsewhere = m_controller.FormShow(); });
    if (lockedElsewhere)
        m_ui.Dialog().Warning(QString::fromUtf8(TTimeEditorController::LockedText));
    // Values the caller wrote into the stamp after SetMode (the import).
    LoadValues();
    UpdateEditState();
    // forgetChanges runs last, so the values loaded and the state applied here do not count as
    // changes.
    forgetChanges();
}

void TfrmTime::UpdateEditState()
{
    // The span is computed from the record's stored times first, so the controller's span and
    // error text are current when the edit state is read and shown.
    CalcTime(RecordTime(dtFrom, kBeginn), RecordTime(dtTo, kEnde));
    const TTimeEditState s = m_controller.EditState();
    lcTodo->setEnabled(s.todoEnabled);
    btnToDoDelete->setEnabled(s.todoDeleteEnabled);
    edProgress->setEnabled(s.progressEnabled);
    tlb1->setEnabled(s.toolbarEnabled);
    rvText->setReadOnly(s.textReadOnly);
    dtFrom->setEnabled(s.timesEnabled);
    dtTo->setEnabled(s.timesEnabled);
    btnSave->setVisible(s.saveVisible);
    btnClose->setVisible(s.closeVisible);
    edProjectProgress->setEnabled(s.projectProgressEnabled);
    ShowTimeTexts();
}

void TfrmTime::DateChanged(QDateTimeEdit* editor, const QString& field)
{
    // A picker change is written only outside loading and only while a stamp record is open and
    // not empty. Otherwise the change stays in the control alone.
    if (m_loading > 0)
        return;
    TJEXDataSet& t = m_controller.qryTime();
    if (!t.isOpen() || t.isEmpty())
        return;
    m_ui.RunReported([&] { m_controller.SetTimeField(field, editor->dateTime()); });
    ShowTimeTexts();
}

void TfrmTime::lcTodoCloseUp()
{
    const int todoId = lcTodo->currentData().toInt();
    m_ui.RunReported([&] { m_controller.SetTodo(todoId); });
    showProgress(edProgress, Progress, m_controller.TodoProgress());
    edProgress->setEnabled(todoId > 0);
    btnToDoDelete->setEnabled(todoId > 0);
}

void TfrmTime::btnTodoDeleteClick()
{
    m_controller.DetachTodo();
    // Selecting the blank entry from code does not emit activated, so lcTodoCloseUp does not run
    // again after the detach.
    lcTodo->setCurrentIndex(0);
    edProgress->setEnabled(false);
    btnToDoDelete->setEnabled(false);
}

void TfrmTime::edProgressChange()
{
    ProgressChange(edProgress, Progress, [this](int value) { return m_controller.SetTodoProgress(value); });
}

void TfrmTime::edProjectProgressChange()
{
    ProgressChange(edProjectProgress, ProjectProgress, [this](int value) { return m_controller.SetProjectProgress(value); });
}

void TfrmTime::ProgressChange(QSpinBox* editor, QProgressBar* bar, const std::function<int(int)>& store)
{
    if (m_loading > 0)
        return;
    // The store function returns the value actually kept, and showProgress puts that value in both
    // the spin box and the bar. If storing fails, the typed value is shown unchanged.
    int value = editor->value();
    m_ui.RunReported([&] { value = store(value); });  // kept within 0..100
    showProgress(editor, bar, value);
}

void TfrmTime::btnTextModulClick()
{
    TfrmTextComponent dialog(DM.Connection(), DM.Clients->Settings.ActiveUserName, m_ui, this);
    // The chosen text block is inserted only when the text dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        insertTextBlock(dialog.RichStream());
}

void TfrmTime::btnSaveClick()
{
    // An end far beyond any working day (a typing slip such as 31.12.9999) is
    // never written; the user corrects it in the open dialog.
    if (m_controller.SaveOffered()
        && TTimeSpanCheck::Check(dtFrom->dateTime(), dtTo->dateTime()) == TTimeSpanCheck::Fault::TooLong) {
        ShowTimeTexts();
        m_ui.Dialog().Error(QString::fromUtf8(TTimeSpanCheck::TooLongText));
        return;
    }
    // Both pre-checks run only while the controller offers a save. The too-long check reads the
    // pickers, and the overlap check reads the record.
    if (m_controller.SaveOffered() && !OverlapAccepted())
        return;  // the user corrects the times in the open dialog
    TTimeEditorController::TSaveResult result = TTimeEditorController::TSaveResult::NotOffered;
    if (!m_ui.RunReported([&] { result = TTimeSaveAnswer::save(m_controller, m_ui.Dialog()); }))
        return;  // the stamp stays being edited and the dialog open
    if (result == TTimeEditorController::TSaveResult::BilledMeanwhile ||
        result == TTimeEditorController::TSaveResult::DeletedMeanwhile)
        UpdateEditState();  // read-only now: nothing left to save into
    ShowTimeTexts();
    // Only Saved closes the dialog. A refused question, a too-long span, or a stamp billed or
    // deleted meanwhile all leave it open with the reason shown.
    if (result == TTimeEditorController::TSaveResult::Saved)
        accept();
}

// A stamp sharing time with another of the same user is saved only when the
// user says so (two stamps of one session bill its time twice).
bool TfrmTime::OverlapAccepted()
{
    // The times come from the record, not the pickers. The overlap lookup skips the stamp's own
    // ZS_ID and compares only against the same MA_ID.
    TJEXDataSet& t = m_controller.qryTime();
    const QDateTime from = t.value(QStringLiteral("BEGINN")).toDateTime();
    const QDateTime to = t.value(QStringLiteral("ENDE")).toDateTime();
    if (TTimeSpanCheck::Check(from, to) != TTimeSpanCheck::Fault::None)
        return true;  // the save itself refuses these times
    TTimeOverlap overlap;
    // If the lookup fails, the save is stopped just as if the user had refused the overlap.
    if (!m_ui.RunReported([&] {
            overlap = TTimeOverlapCheck::Find(DM.Connection(), t.value(QStringLiteral("MA_ID")).toInt(),
                                              t.value(QStringLiteral("ZS_ID")).toInt(), from, to);
        }))
        return false;
    // Without an overlap the save goes on. With one, only the user's Yes lets it go on.
    return !overlap.found || m_ui.Dialog().Question(TTimeOverlapCheck::QuestionText(overlap)) == TGUXButtonId::Yes;
}

void TfrmTime::saveByKey()
{
    // A save by key does nothing while the controller offers no save.
    if (m_controller.SaveOffered())
        btnSaveClick();
}

bool TfrmTime::saveOffered() const
{
    return m_controller.SaveOffered();
}

void TfrmTime::closeRecord()
{
    m_controller.FormClose();
}
