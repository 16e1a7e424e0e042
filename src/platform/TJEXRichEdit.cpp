#include "platform/TJEXRichEdit.h"

#include "platform/RtfInsertion.h"
#include "platform/RtfKeptPart.h"
#include "platform/RtfMimeData.h"
#include "platform/RtfPlainText.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// The names other programs give RTF on the clipboard, the usual one first.
const char* const kRtfTypes[] = {RtfMimeData::kRtfType, "application/rtf", "text/richtext"};

// Asks for the names only: the paste action asks whether it can paste on
// every move of the caret, and reading the data from another program costs.
bool offersRtf(const QMimeData* source)
{
    for (const char* type : kRtfTypes)
        if (source->hasFormat(QString::fromLatin1(type)))
            return true;
    return false;
}

QByteArray rtfOf(const QMimeData* source)
{
    for (const char* type : kRtfTypes) {
        if (!source->hasFormat(QString::fromLatin1(type)))
            continue;
        const QByteArray rtf = source->data(QString::fromLatin1(type));
        if (RtfReader::isRtf(rtf))
            return rtf;
    }
    return {};
}
}  // namespace

TJEXRichEdit::TJEXRichEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(true);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (m_programChanges == 0)
            emit userTextChanged();
    });
    setDefaultRichText(TJEXRichEditStyle::standard());
    RtfKeptPart::showIn(document());  // also for kept parts a pasted text block brings
}

void TJEXRichEdit::keyPressEvent(QKeyEvent* event)
{
    // Tab moves on (the editor lets Tab change the focus): Ctrl+Tab types the tab.
    const bool ctrlTab =
        event->key() == Qt::Key_Tab && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (ctrlTab && !isReadOnly()) {
        insertPlainText(QStringLiteral("\t"));
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TJEXRichEdit::clear()
{
    const ProgramChange change(this);
    QTextEdit::clear();
    applyStyleToEmptyText();
    document()->setModified(false);
}

void TJEXRichEdit::loadStoredText(const QString& value)
{
    const ProgramChange change(this);
    RtfReader::readStoredText(value, document());
    if (isEmptyText())
        applyStyleToEmptyText();
    document()->setModified(false);
    showFromTheTop();
}

void TJEXRichEdit::loadRtf(const QByteArray& rtf)
{
    const ProgramChange change(this);
    RtfReader::read(rtf, document());
    if (isEmptyText())
        applyStyleToEmptyText();
    document()->setModified(false);
    showFromTheTop();
}

void TJEXRichEdit::showFromTheTop()
{
    // The caret would otherwise stay where the previous text had it, and the
    // view would follow it into the middle of the new one.
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

QByteArray TJEXRichEdit::rtf() const
{
    return RtfWriter::write(document());
}

QString TJEXRichEdit::rtfText() const
{
    return QString::fromLatin1(rtf());
}

QString TJEXRichEdit::plainTextTwin() const
{
    return RtfPlainText::fromDocument(document());
}

bool TJEXRichEdit::isEmptyText() const
{
    return document()->isEmpty();
}

bool TJEXRichEdit::insertRtf(const QByteArray& rtf)
{
    QTextDocument block;
    block.setDefaultFont(document()->defaultFont());
    RtfReader::read(rtf, &block);
    return insertDocument(&block);
}

bool TJEXRichEdit::insertRtf(const QString& rtf)
{
    QTextDocument block;
    block.setDefaultFont(document()->defaultFont());
    RtfReader::readStoredText(rtf, &block);
    return insertDocument(&block);
}

bool TJEXRichEdit::insertDocument(QTextDocument* block)
{
    if (isReadOnly() || block->isEmpty())
        return false;
    QTextCursor cursor = textCursor();
    RtfInsertion::insert(block, cursor);
    setTextCursor(cursor);
    return true;
}

QMimeData* TJEXRichEdit::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return QTextEdit::createMimeDataFromSelection();
    return new RtfMimeData(RtfInsertion::copyOf(selection));
}

bool TJEXRichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return offersRtf(source) || QTextEdit::canInsertFromMimeData(source);
}

void TJEXRichEdit::insertFromMimeData(const QMimeData* source)
{
    const QByteArray rtf = rtfOf(source);
    if (!rtf.isEmpty()) {
        QTextDocument block;
        block.setDefaultFont(document()->defaultFont());
        RtfReader::read(rtf, &block);
        if (insertDocument(&block)) {
            ensureCursorVisible();
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

QTextCharFormat TJEXRichEdit::fontAtCaret() const
{
    QTextCharFormat font;
    if (isEmptyText()) {
        font.setFontFamilies(QStringList{m_style.fontName});
        font.setFontPointSize(m_style.fontSize);
        return font;
    }
    // The format of the character before the caret; at a paragraph's start that of the one after it.
    QTextCursor caret = textCursor();
    if (caret.atBlockStart() && !caret.atBlockEnd())
        caret.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat around = caret.charFormat();
    const QFont fallback = document()->defaultFont();
    const QStringList families = around.fontFamilies().toStringList();
    font.setFontFamilies(families.isEmpty() ? QStringList{fallback.family()} : families);
    font.setFontPointSize(around.fontPointSize() > 0 ? around.fontPointSize() : fallback.pointSizeF());
    return font;
}

bool TJEXRichEdit::insertTextBlock(const QByteArray& rtf)
{
    QTextDocument block;
    block.setDefaultFont(document()->defaultFont());
    RtfReader::read(rtf, &block);
    // The closing paragraph mark of the block is ours to place.
    QTextCursor tail(&block);
    tail.movePosition(QTextCursor::End);
    while (block.blockCount() > 1 && tail.block().text().isEmpty()) {
        tail.deletePreviousChar();
        tail.movePosition(QTextCursor::End);
    }
    if (isReadOnly() || block.isEmpty() || block.toPlainText().trimmed().isEmpty())
        return false;
    QTextCursor all(&block);
    all.select(QTextCursor::Document);
    all.mergeCharFormat(fontAtCaret());

    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    if (!cursor.atBlockStart())
        cursor.insertBlock();
    RtfInsertion::insert(&block, cursor);
    if (!cursor.atBlockEnd()) {
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::PreviousCharacter);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

void TJEXRichEdit::setDefaultRichText(const TJEXRichEditStyle& style)
{
    const ProgramChange change(this);
    m_style = style;
    document()->setDefaultFont(style.font());
    applyStyleToEmptyText();
}

void TJEXRichEdit::applyStyleToEmptyText()
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{m_style.fontName});
    format.setFontPointSize(m_style.fontSize);
    // Without a colour of its own the text follows the palette (dark style).
    if (m_style.color.isValid())
        format.setForeground(m_style.color);
    if (!isEmptyText())
        return;  // a stored text keeps its own formats
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(format);
    cursor.setBlockCharFormat(format);
    setCurrentCharFormat(format);
}
