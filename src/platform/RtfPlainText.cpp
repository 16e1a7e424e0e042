/*
 * Builds the plain text of a rich-text document by walking its root frame. Each ordinary paragraph
 * becomes a line, each table row a line of tab-joined cells, and nested frames are walked in turn.
 * Lines are joined with CR LF, which also replaces line separators within a paragraph. Kept parts
 * give their shown text, while object characters and soft hyphens drop out. Filler paragraphs and
 * grid places that RtfReader marked as missing add nothing, so the text follows the cells that
 * were read.
 */
#include "platform/RtfPlainText.h"

#include "platform/RtfKeptPart.h"
#include "platform/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

namespace {
// Pictures and soft hyphens have no plain text; a kept part has the text it
// shows (a field's result).
QString plainBlockText(const QTextBlock& block)
{
    QString plain;
    plain.reserve(block.length());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (RtfKeptPart::isKept(fragment.charFormat())) {
            const RtfKeptPart part = RtfKeptPart::of(fragment.charFormat());
            if (!part.hidden)
                plain.append(part.shownText.repeated(fragment.length()));
            continue;
        }
        for (const QChar c : fragment.text()) {
            if (c == QChar::LineSeparator)
                plain.append(QLatin1String("\r\n"));
            else if (c != QChar::ObjectReplacementCharacter && c.unicode() != 0x00AD)
                plain.append(c);
        }
    }
    return plain;
}

QString cellText(const QTextTableCell& cell)
{
    QStringList paragraphs;
    // A cell's blocks run from its first to its last cursor position; the break stops the walk
    // from running into the next cell.
    const QTextBlock last = cell.lastCursorPosition().block();
    for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
        paragraphs.append(plainBlockText(block));
        if (block == last)
            break;
    }
    return paragraphs.join(u' ');
}
}  // namespace

QString RtfPlainText::fromDocument(const QTextDocument* document)
{
    QStringList lines;
    appendFrame(document->rootFrame(), lines);
    return lines.join(QLatin1String("\r\n"));
}

// Paragraphs one a line; a table one row a line, its cells separated by tabs
// (the paragraphs of a cell by blanks).
void RtfPlainText::appendFrame(const QTextFrame* frame, QStringList& lines)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    // A merged cell's text once; the places it covers stay empty.
                    const QTextTableCell cell = table->cellAt(r, c);
                    // cellAt gives a merged cell's top-left place for every place it covers, and
                    // only that place writes the text. E.g. a cell spanning two columns gives
                    // "text" then an empty entry, "text\t" for those places.
                    const bool own = cell.row() == r && cell.column() == c && !RtfReader::isMissingCell(cell);
                    cells.append(own ? cellText(cell) : QString());
                }
                lines.append(cells.join(u'\t'));
            }
        } else if (it.currentFrame()) {
            appendFrame(it.currentFrame(), lines);
        } else if (!RtfReader::isTableFiller(it.currentBlock())) {
            // The empty paragraph Qt keeps just before or after a table adds no line.
            lines.append(plainBlockText(it.currentBlock()));
        }
    }
}

QString RtfPlainText::fromStoredText(const QString& value)
{
    // A temporary document: the reader clears and fills it, and it goes when the text has been
    // taken.
    QTextDocument document;
    RtfReader::readStoredText(value, &document);
    return fromDocument(&document);
}
