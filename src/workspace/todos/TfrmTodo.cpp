/*
 * Edits one task in a dialog over the editor controller's task row. The constructor builds the
 * controls, binds description, subject and due date to the row and watches it for changes.
 * FormShow runs in a fixed order: estimated times, the controller's lock check, the values, the
 * edit state, the focus, and last forgetChanges so loading is not taken as a user change. Control
 * changes go to the controller through RunReported, whose false result the handlers treat as the
 * step not applied; m_loading marks programmatic updates.
 */
#include "workspace/todos/TfrmTodo.h"

#include "GUX/TGUXDBDateTimePicker.h"
#include "GUX/TGUXDataSetSource.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXFieldBinder.h"
#include "platform/TJEXRichEdit.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXUiContext.h"
#include "workspace/TJEXEditorParts.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/settings/TfrmTextComponent.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString dateTimeText(const QVariant& value)
{
    // A null value gives an empty text; otherwise two-digit day, month, hour and minute with a
    // four-digit year.
    return value.isNull() ? QString() : value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

}  // namespace

TfrmTodo::TfrmTodo(TDM1& dm, TJEXUiContext& ui, QWidget* parent)
    : TJEXEditorDialog(dm, ui, QStringLiteral("frmTodo"), QStringLiteral("Aufgabe"), parent), m_controller(dm)
{
    // Controls come first: the bindings below need edDescription and dtTodoDue to exist.
    BuildControls();
    bindRecord(&m_controller.qryTodo(), QStringLiteral("BESCHREIBUNG"), QStringLiteral("BESCHREIBUNG_PLAINTEXT"));
    m_binder->bind(edDescription, QStringLiteral("BETREFF"));
    dtTodoDue->setDataSource(new TGUXDataSetSource(&m_controller.qryTodo(), this));
    dtTodoDue->setDataField(QStringLiteral("FAELLIG"));
    watchChanges(&m_controller.qryTodo());
}

TfrmTodo::~TfrmTodo() = default;

void TfrmTodo::BuildControls()
{
    QVBoxLayout* column = addHeader(QStringLiteral("Aufgabe"), TdmImages::TodoImage);

    auto* fields = new QGridLayout;
    edDescription = new QLineEdit(this);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    edDescription->setMaxLength(150);
    cbTodoStatus = new QComboBox(this);
    cbTodoStatus->setObjectName(QStringLiteral("cbTodoStatus"));
    cbTodoStatus->addItems(TJEXTimeCodes::TodoStatusItems());
    cbPriority = new QComboBox(this);
    cbPriority->setObjectName(QStringLiteral("cbPriority"));
    // The stored priority is used directly as the index, so 0 to 2 map to these three items.
    cbPriority->addItems({QStringLiteral("Niedrig"), QStringLiteral("Normal"), QStringLiteral("Hoch")});
    edProgress = TJEXEditorParts::progressEditor("edProgress", 5, this);
    // Beside its bar, out of its caption's reach: a screen reader is told its name.
    edProgress->setAccessibleName(QStringLiteral("Fortschritt"));
    Progress = TJEXEditorParts::progressBar("Progress", this);
    dtTodoDue = new TGUXDBDateTimePicker(this);
    dtTodoDue->setObjectName(QStringLiteral("dtTodoDue"));
    dtTodoDue->setToolTip(QStringLiteral("Editieren mit den Pfeiltasten, T für Heute!"));
    cbTimeValued = new QComboBox(this);
    cbTimeValued->setObjectName(QStringLiteral("cbTimeValued"));
    dbStart = new QLabel(this);
    dbEnde = new QLabel(this);
    txCreate = new QLabel(this);
    txCreateBy = new QLabel(this);
    fields->addWidget(new QLabel(QStringLiteral("Betreff"), this), 0, 0);
    fields->addWidget(edDescription, 0, 1, 1, 5);
    fields->addWidget(new QLabel(QStringLiteral("Status"), this), 1, 0);
    fields->addWidget(cbTodoStatus, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Priorität"), this), 1, 2);
    fields->addWidget(cbPriority, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Forschritt:"), this), 1, 4);
    auto* progress = new QHBoxLayout;
    progress->addWidget(edProgress);
    progress->addWidget(Progress, 1);
    fields->addLayout(progress, 1, 5);
    fields->addWidget(new QLabel(QStringLiteral("Fällig am"), this), 2, 0);
    fields->addWidget(dtTodoDue, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Zeit geschätzt"), this), 2, 2);
    fields->addWidget(cbTimeValued, 2, 3);
    fields->addWidget(new QLabel(QStringLiteral("Begonnen am"), this), 3, 0);
    fields->addWidget(dbStart, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("Beendet am"), this), 3, 2);
    fields->addWidget(dbEnde, 3, 3);
    fields->addWidget(new QLabel(QStringLiteral("Erstellt am"), this), 4, 0);
    fields->addWidget(txCreate, 4, 1);
    fields->addWidget(new QLabel(QStringLiteral("Erstellt von:"), this), 4, 2);
    fields->addWidget(txCreateBy, 4, 3);
    column->addLayout(fields);

    addDescriptionAndButtons(column)->setObjectName(QStringLiteral("grpDescription"));

    // activated fires only on a user's choice, so the setCurrentIndex calls in LoadValues do not
    // call these handlers back.
    connect(cbTodoStatus, &QComboBox::activated, this, [this] { cbTodoStatusChange(); });
    connect(cbPriority, &QComboBox::activated, this, [this] { cbPriorityChange(); });
    // valueChanged also fires on setValue, which is why edProgressChange returns while m_loading
    // is above 0.
    connect(edProgress, &QSpinBox::valueChanged, this, [this] { edProgressChange(); });
    connect(cbTimeValued, &QComboBox::activated, this, [this] { cbTimeValuedChange(); });
    connect(btnTextModul, &QAbstractButton::clicked, this, [this] { btnTextModulClick(); });
    connect(btnSave, &QAbstractButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QAbstractButton::clicked, this, [this] { reject(); });
    TGUXLabelBuddies::attach(this);  // fields are read out by their captions
}

void TfrmTodo::SetMode(TTodoMode mode)
{
    m_controller.SetMode(mode);
    pnlMain->setHeadline(m_controller.Headline());
}

void TfrmTodo::SetImages(TGUXImageList* status, TGUXImageList* priority)
{
    // Item i gets image i; the loop stops at the end of the combo or of the valid images, and a
    // null list leaves that combo without icons.
    for (auto [combo, images] : {std::pair{cbTodoStatus, status}, std::pair{cbPriority, priority}})
        if (images)
            for (int i = 0; i < combo->count() && images->isValidIndex(i); ++i)
                combo->setItemIcon(i, images->icon(i));
}

void TfrmTodo::FormShow()
{
    markOpen();
    FillEstimatedTimes();
    bool lockedElsewhere = false;
    m_ui.RunReported([&] { lockedElsewhere = m_controller.FormShow(); });
    // A task locked elsewhere only warns; the values are still loaded and the edit state decides
    // what may change.
    if (lockedElsewhere)
        m_ui.Dialog().Warning(QString::fromUtf8(TTodoEditorController::LockedText));
    LoadValues();
    ApplyEditState();
    // A new task starts in its subject, a task the user may change in its description.
    if (m_controller.Mode() == TTodoMode::tmAdd)
        edDescription->setFocus();
    else if (m_controller.CanEdit())
        rvText->setFocus();
    // Last, so the values just loaded are not taken as the user's changes.
    forgetChanges();
}

void TfrmTodo::FillEstimatedTimes()
{
    const QString lines = DM.Clients->GlobalSettings().values().todoTime;
    // Cleared first, as the editor may be shown again and would otherwise repeat the items.
    cbTimeValued->clear();
    // Each item keeps its minutes as data, which LoadValues and cbTimeValuedChange use to match
    // and store GESCHAETZT_ZEIT.
    for (const auto& [text, minutes] : TTodoEditorController::EstimatedTimes(lines))
        cbTimeValued->addItem(text, minutes);
}

void TfrmTodo::LoadValues()
{
    // Raised for the whole load so the progress spin box's valueChanged is ignored.
    ++m_loading;
    TJEXDataSet& q = m_controller.qryTodo();
    // A row counts when the set is open and either being edited or not empty; otherwise every
    // control gets its empty default.
    const bool row = q.isOpen() && (q.isEditing() || !q.isEmpty());
    cbTodoStatus->setCurrentIndex(row ? m_controller.CurrentStatusIndex() : 0);
    cbPriority->setCurrentIndex(row ? q.value(QStringLiteral("PRIORITAET")).toInt() : 0);
    const int progress = row ? q.value(QStringLiteral("FORTSCHRITT")).toInt() : 0;
    edProgress->setValue(progress);
    // The spin box shows the stored number; only the bar gets the clamped value.
    Progress->setValue(TTodoEditorController::ClampProgress(progress));
    // findData returns -1 when the stored minutes match no item, so the combo shows no selection.
    cbTimeValued->setCurrentIndex(row ? cbTimeValued->findData(q.value(QStringLiteral("GESCHAETZT_ZEIT")).toInt()) : -1);
    dbStart->setText(row ? dateTimeText(q.value(QStringLiteral("START"))) : QString());
    dbEnde->setText(row ? dateTimeText(q.value(QStringLiteral("ENDE"))) : QString());
    txCreate->setText(row ? dateTimeText(q.value(QStringLiteral("ERSTELLT"))) : QString());
    txCreateBy->setText(row ? q.value(QStringLiteral("ERSTELLT_VON")).toString() : QString());
    --m_loading;
}

void TfrmTodo::CanEditTodo(bool CanEdit)
{
    // The status combo is not in this list; ApplyEditState enables it by its own rule.
    for (QWidget* w : {static_cast<QWidget*>(edDescription), static_cast<QWidget*>(cbPriority),
                       static_cast<QWidget*>(edProgress), tlb1, static_cast<QWidget*>(dtTodoDue),
                       static_cast<QWidget*>(cbTimeValued)})
        w->setEnabled(CanEdit);
    // The description stays readable but read-only instead of disabled.
    rvText->setReadOnly(!CanEdit);
    btnTextModul->setEnabled(CanEdit);
}

void TfrmTodo::ApplyEditState()
{
    const TTodoEditState s = m_controller.EditState();
    CanEditTodo(s.contentsEnabled);
    cbTodoStatus->setEnabled(s.statusEnabled);
    btnSave->setVisible(s.saveVisible);
    btnClose->setVisible(s.closeVisible);
}

void TfrmTodo::cbTodoStatusChange()
{
    const int index = cbTodoStatus->currentIndex();
    // A status that reopens the task is applied only after the user agrees.
    bool applied = !m_controller.StatusIndexReopens(index) || ReopenAgreed();
    if (applied)
        applied = m_ui.RunReported([&] { m_controller.SetStatusIndex(index); });
    // Declined or failed: the combo is set back to the stored status under m_loading.
    if (!applied) {
        ++m_loading;
        cbTodoStatus->setCurrentIndex(m_controller.CurrentStatusIndex());
        --m_loading;
    }
    // Runs in every case so the fields show the row as it now stands.
    LoadValues();
}

bool TfrmTodo::ReopenAgreed()
{
    TGUXDialog& dialog = m_ui.Dialog();
    dialog.setErrorType(TGUXErrorType::etWarning);
    dialog.setDialogType(TGUXDialogTyp::dtYesNo);
    // True only for Yes; the dialog is set to a yes/no warning first.
    return dialog.Show(QString::fromUtf8(TTodoEditorController::ReopenQuestion)) == TGUXButtonId::Yes;
}

void TfrmTodo::cbPriorityChange()
{
    m_ui.RunReported([this] { m_controller.SetPriority(cbPriority->currentIndex()); });
}

void TfrmTodo::edProgressChange()
{
    if (m_loading > 0)
        return;
    // Clamped before it goes to the row and the bar.
    const int value = TTodoEditorController::ClampProgress(edProgress->value());
    m_ui.RunReported([&] { m_controller.SetProgress(value); });
    showProgress(edProgress, Progress, value);
}

void TfrmTodo::cbTimeValuedChange()
{
    TJEXDataSet& q = m_controller.qryTodo();
    m_ui.RunReported([&] {
        // Puts the row into edit mode if needed; an item without data stores 0, as an invalid
        // QVariant's toInt is 0.
        if (!q.isEditing())
            q.edit();
        q.setValue(QStringLiteral("GESCHAETZT_ZEIT"), cbTimeValued->currentData().toInt());
    });
}

void TfrmTodo::btnTextModulClick()
{
    TfrmTextComponent dialog(DM.Connection(), DM.Clients->Settings.ActiveUserName, m_ui, this);
    // The chosen text is inserted only when the text module dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        insertTextBlock(dialog.RichStream());
}

void TfrmTodo::btnSaveClick(bool byKey)
{
    TTodoEditorController::TSaveResult result = TTodoEditorController::TSaveResult::NotOffered;
    if (!m_ui.RunReported([&] { result = m_controller.Save(byKey); }))
        return;  // the task stays being edited and the dialog open
    if (result == TTodoEditorController::TSaveResult::SubjectMissing) {
        TGUXDialog& dialog = m_ui.Dialog();
        dialog.setErrorType(TGUXErrorType::etFatal);
        dialog.Show(QString::fromUtf8(TTodoEditorController::SubjectMissingText));
        // The red border marks the missing subject until a later save gets past this check or the
        // record is closed.
        edDescription->setStyleSheet(QStringLiteral("border: 1px solid red;"));
        edDescription->setFocus();
        return;
    }
    if (result == TTodoEditorController::TSaveResult::StampRunning) {
        // Nothing stored: the editor stays open with what the user chose.
        TGUXDialog& dialog = m_ui.Dialog();
        dialog.setErrorType(TGUXErrorType::etWarning);
        dialog.setDialogType(TGUXDialogTyp::dtNone);
        dialog.Show(m_controller.StampRunningMessage());
        cbTodoStatus->setFocus();
        return;
    }
    // Any other result clears the mark, but only Saved closes the dialog; other results leave it
    // open.
    edDescription->setStyleSheet(QString());
    if (result == TTodoEditorController::TSaveResult::Saved)
        done(1);
}

void TfrmTodo::saveByKey()
{
    // The key path passes true, so Save can tell a key press from the button.
    btnSaveClick(true);
}

bool TfrmTodo::saveOffered() const
{
    return m_controller.SaveByKeyOffered();
}

void TfrmTodo::closeRecord()
{
    // Clears the missing-subject mark so the kept editor opens clean next time, then the
    // controller closes the row.
    edDescription->setStyleSheet(QString());
    m_controller.FormClose();
}
