#include "platform/RtfPlainText.h"

#include "platform/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {
QString plainBlockText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar::LineSeparator)
            plain.append(QLatin1String("\r\n"));
        else if (c == QChar::ObjectReplacementCharacter || c.unicode() == 0x00AD)
            continue;  // pictures and soft hyphens have no plain text
        else
            plain.append(c);
    }
    return plain;
}

QString cellText(const QTextTableCell& cell)
{
    QStringList paragraphs;
    const QTextBlock last = cell.lastCursorPosition().block();
    for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
        paragraphs.append(plainBlockText(block.text()));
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
                for (int c = 0; c < table->columns(); ++c)
                    cells.append(cellText(table->cellAt(r, c)));
                lines.append(cells.join(u'\t'));
            }
        } else if (it.currentFrame()) {
            appendFrame(it.currentFrame(), lines);
        } else if (!RtfReader::isTableFiller(it.currentBlock())) {
            lines.append(plainBlockText(it.currentBlock().text()));
        }
    }
}

QString RtfPlainText::fromStoredText(const QString& value)
{
    QTextDocument document;
    RtfReader::readStoredText(value, &document);
    return fromDocument(&document);
}
