#include "platform/TJEXRichEditBinding.h"

#include "platform/RtfPlainText.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXFieldBinder.h"
#include "platform/TJEXRichEdit.h"

TJEXRichEditBinding::TJEXRichEditBinding(TJEXDataSet* dataSet, TJEXFieldBinder* binder, TJEXRichEdit* editor, const QString& memoField,
                                         const QString& twinField, QObject* parent)
    : QObject(parent ? parent : editor)
    , m_dataSet(dataSet)
    , m_binder(binder)
    , m_editor(editor)
    , m_memoField(memoField)
    , m_twinField(twinField)
{
    m_shownValue = QStringLiteral("\x01");  // matches no stored value: the first load always shows
    binder->bind(editor, memoField, [this](const QVariant& v) { load(v); },
                 [this] { return m_editor ? QVariant(m_editor->rtfText()) : QVariant(); });
    // Only the user's edits change the row: a new default font on window
    // activation or loading another row must not put it into edit.
    connect(editor, &TJEXRichEdit::userTextChanged, this, &TJEXRichEditBinding::onTextChanged);
}

QVariant TJEXRichEditBinding::plainTwinOf(const QVariant& memoValue)
{
    return memoValue.isNull() ? QVariant() : QVariant(plainTextOf(memoValue));
}

QString TJEXRichEditBinding::plainTextOf(const QVariant& memoValue)
{
    return RtfPlainText::fromStoredText(memoValue.toString());
}

void TJEXRichEditBinding::load(const QVariant& value)
{
    if (!m_editor)
        return;
    const QString text = value.toString();
    // Entering edit state reloads every bound widget; the editor already
    // shows this value (and perhaps the user's first keystroke), so it stays.
    if (text == m_shownValue)
        return;
    m_loading = true;
    m_editor->loadStoredText(text);
    m_loading = false;
    m_shownValue = text;
}

void TJEXRichEditBinding::onTextChanged()
{
    if (m_loading || !m_binder || !m_editor || m_editor->isReadOnly())
        return;
    const QString rtf = m_editor->rtfText();
    m_shownValue = rtf;
    m_binder->commit(m_editor);
    // A refused edit (read-only, locked elsewhere) has reloaded the editor.
    if (m_dataSet && m_dataSet->isEditing() && !m_twinField.isEmpty() && m_dataSet->hasField(m_twinField))
        m_dataSet->setValue(m_twinField, m_editor->plainTextTwin());
}
