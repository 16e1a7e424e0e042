/*
 * Base dialog for editing one project record. Subclasses build the header with addHeader, then the
 * description and the save/close bar with addDescriptionAndButtons into the same column, and
 * connect the record with bindRecord. Esc and Ctrl+S are taken by formKeyDown, both from the
 * dialog's own key events and, via eventFilter, from every child that showEvent registers. m_open,
 * m_loading and m_changed decide whether closing asks about unsaved edits, and done closes the
 * record only once.
 */
#include "workspace/TJEXEditorDialog.h"

#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXTabOrder.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXFieldBinder.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditActions.h"
#include "platform/TJEXRichEditBinding.h"
#include "ui/TGUXDialog.h"
#include "workspace/TJEXEditorParts.h"
#include "ui/TJEXUiContext.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QSpinBox>
#include <QVBoxLayout>

// Kept as UTF-8 bytes and turned into a QString with fromUtf8 where the question is asked.
const char* const TJEXEditorDialog::SaveChangesQuestion = "Sollen die Änderungen gespeichert werden?";

TJEXEditorDialog::TJEXEditorDialog(TDM1& dm, TJEXUiContext& ui, const QString& objectName, const QString& title,
                                   QWidget* parent)
    : QDialog(parent), DM(dm), m_ui(ui)
{
    setObjectName(objectName);
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(title);
    setMinimumSize(650, 430);
}

QVBoxLayout* TJEXEditorDialog::addHeader(const QString& headline, int imageIndex)
{
    // Giving the dialog as parent makes this column the dialog's layout, so addHeader belongs
    // before anything else is added.
    auto* column = new QVBoxLayout(this);
    pnlMain = new TGUXInfoPanel(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setHeadline(headline);
    pnlMain->setHeadtext(QStringLiteral("Projekt"));
    // The header picture is set only when a valid index is given and the image module exists.
    if (imageIndex >= 0 && dmImages) {
        pnlMain->setHeaderImageCollection(dmImages->imgCollect48);
        pnlMain->setHeaderImageIndex(imageIndex);
    }
    column->addWidget(pnlMain);
    return column;
}

TGUXGroupBox* TJEXEditorDialog::addDescriptionAndButtons(QVBoxLayout* column)
{
    const TJEXDescriptionParts description = TJEXEditorParts::addDescription(this, column, &m_ui.ActionList());
    tlb1 = description.toolbar;
    btnTextModul = description.textBlock;
    rvText = description.editor;

    const TJEXSaveCloseParts saveClose = TJEXEditorParts::addSaveCloseBar(this, column);
    btnSave = saveClose.save;
    btnClose = saveClose.close;
    return description.group;
}

void TJEXEditorDialog::bindRecord(TJEXDataSet* record, const QString& textField, const QString& plainTextField)
{
    // Binder and binding have the dialog as parent and are deleted with it.
    m_binder = new TJEXFieldBinder(record, this);
    new TJEXRichEditBinding(record, m_binder, rvText, textField, plainTextField, this);
    m_binder->onError = [this](const EDatabaseError& error) { m_ui.ShowDatabaseError(error); };
}

void TJEXEditorDialog::SetDefaultRichText()
{
    rvText->setDefaultRichText(TJEXRichEditStyle::fromUserValues(m_ui.RichTextFont(), m_ui.RichTextSize(), m_ui.RichTextColor()));
}

int TJEXEditorDialog::ShowModal()
{
    // FormShow runs before the dialog is shown, so whatever it loads is in place when exec starts.
    FormShow();
    return exec();
}

// The chosen text block goes in at the caret of the description.
void TJEXEditorDialog::insertTextBlock(const QByteArray& rtf)
{
    if (!rtf.isEmpty())
        rvText->insertTextBlock(rtf);
}

void TJEXEditorDialog::showProgress(QSpinBox* editor, QProgressBar* bar, int value)
{
    // Any row change that setting the spin box causes is not counted as the user's edit, since the
    // change watcher ignores changes while m_loading is above 0.
    ++m_loading;
    editor->setValue(value);
    --m_loading;
    bar->setValue(value);
}

bool TJEXEditorDialog::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Exactly Ctrl is required; Ctrl+Shift+S is passed on to the widget.
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
        saveByKey();
        return true;
    }
    return false;
}

void TJEXEditorDialog::keyPressEvent(QKeyEvent* event)
{
    if (!formKeyDown(event))
        QDialog::keyPressEvent(event);
}

// The dialog sees Esc and Ctrl+S before its controls: a combo box would keep
// Ctrl+S for itself. Installing twice keeps one filter.
void TJEXEditorDialog::showEvent(QShowEvent* event)
{
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    TGUXTabOrder::followLayout(this);
    QDialog::showEvent(event);
}

bool TJEXEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Popups (a combo's open list, the calendar) keep their own keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Popups are their own windows, so their window() is not this dialog and their keys pass on.
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this
        && formKeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TJEXEditorDialog::watchChanges(TJEXDataSet* dataSet)
{
    connect(dataSet, &TJEXDataSet::rowValuesChanged, this, [this] {
        // Only changes after the editor has opened, and outside programmatic loading, mark the
        // record as changed.
        if (m_open && m_loading == 0)
            m_changed = true;
    });
}

void TJEXEditorDialog::reject()
{
    // Asks only when the editor is open, something was changed and the subclass offers saving;
    // otherwise it closes at once.
    if (m_open && m_changed && saveOffered()) {
        const int answer = m_ui.Dialog().QuestionCancel(QString::fromUtf8(SaveChangesQuestion));
        if (answer == TGUXButtonId::Yes) {
            saveByKey();  // closes when saved; a refused save leaves the editor open with its message
            return;
        }
        // Only No closes without saving; any other answer keeps the editor open.
        if (answer != TGUXButtonId::No)
            return;  // Abbrechen: the user goes on editing
    }
    QDialog::reject();
}

void TJEXEditorDialog::done(int result)
{
    // The dialog is closed before the record; m_open is cleared before closeRecord, so a second
    // call does not close the record again.
    QDialog::done(result);
    if (!m_open)
        return;
    m_open = false;
    try {
        closeRecord();
    } catch (const EDatabaseError&) {
        // A lost connection took the lock with it.
    }
}
