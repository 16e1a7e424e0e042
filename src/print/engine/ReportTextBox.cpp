#include "print/engine/ReportTextBox.h"

#include "platform/RtfKeptPart.h"
#include "platform/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <iterator>

namespace {

// Qt's line breaking measures from every line's start up to the next break
// opportunity: a long paragraph whose words are long (runs without blanks,
// pasted part numbers or links) costs the square of its length. Such a
// paragraph is laid out in pieces of at most kPieceLength characters.
constexpr int kPieceLength = 1000;
constexpr int kLongWord = 200;
// Marks a block that continues the paragraph of the block before it.
constexpr int kContinuedProperty = QTextFormat::UserProperty + 0x5280;

// Turns every point size of a read rich text into a pixel size on the
// reference, so the document measures and paints alike on every device;
// pictures get their size on the reference too. The runs are collected first
// and changed in one edit block: the document is laid out once, not again
// after every run.
void toReferencePixels(QTextDocument& document, const QFont& baseFont)
{
    document.setDefaultFont(baseFont);
    struct Run {
        int position, length;
        QTextCharFormat change;
    };
    constexpr double kScreenDpi = 96.0;  // the reader's pixels
    QList<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QTextCharFormat change;
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                QTextImageFormat sized;
                if (image.width() > 0) sized.setWidth(image.width() * ReportUnits::kDpi / kScreenDpi);
                if (image.height() > 0) sized.setHeight(image.height() * ReportUnits::kDpi / kScreenDpi);
                change = sized;
            } else if (format.fontPointSize() > 0) {
                change.setProperty(QTextFormat::FontPixelSize,
                                   qMax(1, qRound(format.fontPointSize() * ReportUnits::kDpi / 72.0)));
            }
            if (change.propertyCount() > 0) runs.append({fragment.position(), fragment.length(), change});
        }
    }
    if (runs.isEmpty()) return;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Run& run : std::as_const(runs)) {
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(run.change);
    }
    cursor.endEditBlock();
}

bool hasLongWord(const QString& text)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype previous = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - previous > kLongWord) return true;
        previous = at;
    }
    return false;
}

// Cuts every paragraph outside tables longer than a piece and with long
// words into blocks of a piece each. The blocks after the first continue the paragraph: no first
// line indent, no paragraph spacing or page break between them.
void splitLongParagraphs(QTextDocument& document)
{
    QList<QTextBlock> longBlocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.length() > kPieceLength + 1 && !QTextCursor(block).currentTable() && hasLongWord(block.text()))
            longBlocks.append(block);
    if (longBlocks.isEmpty()) return;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // From the end, so the positions still to cut stay where they are.
    for (auto it = longBlocks.crbegin(); it != longBlocks.crend(); ++it) {
        const QTextBlock block = *it;
        const QString text = block.text();
        QTextBlockFormat continued = block.blockFormat();
        continued.setTextIndent(0);
        continued.setTopMargin(0);
        continued.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        continued.setProperty(kContinuedProperty, true);
        QList<int> cuts;
        for (int cut = kPieceLength; cut < text.size(); cut += kPieceLength)
            cuts.append(text[cut - 1].isHighSurrogate() ? cut + 1 : cut);
        QTextBlockFormat middle = continued;
        middle.setBottomMargin(0);
        for (auto cut = cuts.crbegin(); cut != cuts.crend(); ++cut) {
            if (*cut >= text.size()) continue;
            cursor.setPosition(block.position() + *cut);
            cursor.insertBlock(cut == cuts.crbegin() ? continued : middle, cursor.charFormat());
        }
        QTextBlockFormat noSpaceAfter;
        noSpaceAfter.setBottomMargin(0);
        QTextCursor(block).mergeBlockFormat(noSpaceAfter);
    }
    cursor.endEditBlock();
}

// The places in `text` from `from` on where a line may break, counted from `from`.
QList<qsizetype> breaksFrom(const QString& text, qsizetype from)
{
    QList<qsizetype> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    finder.setPosition(from);
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) breaks.append(at - from);
    return breaks;
}

// Where a line may break depends on the characters before (numbers, slashes,
// quotes): a piece that starts within a word would find breaks the whole
// paragraph does not have ("7/7/7" breaks after its first "7/"), or miss
// some. An invisible word joiner takes away a break the paragraph lacks, a
// zero width space adds one it has. `cursor` stands at the piece's start;
// `joined` is the text before it in the paragraph plus the piece, which
// starts at `start` in it.
void keepParagraphBreaks(QTextCursor& cursor, const QString& joined, qsizetype start)
{
    const QList<qsizetype> whole = breaksFrom(joined, start);
    const QList<qsizetype> own = breaksFrom(joined.mid(start), 0);
    QList<qsizetype> extra, missing;
    std::set_difference(own.cbegin(), own.cend(), whole.cbegin(), whole.cend(), std::back_inserter(extra));
    std::set_difference(whole.cbegin(), whole.cend(), own.cbegin(), own.cend(), std::back_inserter(missing));
    if (extra.isEmpty() && missing.isEmpty()) return;
    QList<std::pair<qsizetype, QChar>> marks;
    for (const qsizetype at : std::as_const(extra)) marks.append({at, QChar(0x2060)});
    for (const qsizetype at : std::as_const(missing)) marks.append({at, QChar(0x200B)});
    // From the end, so the places still to mark stay where they are.
    std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const int pieceStart = cursor.position();
    for (const auto& [at, mark] : std::as_const(marks)) {
        cursor.setPosition(pieceStart + int(at));
        cursor.insertText(QString(mark));
    }
}

// A cut ends its piece's last line early. Once laid out, that last line
// moves on to the next piece, which then starts where the paragraph's line
// starts and breaks where the paragraph breaks; only the two pieces are laid
// out again. A piece of one line (a very wide column) takes in the next piece
// instead.
void mendPieces(QTextDocument& document)
{
    auto* layout = document.documentLayout();
    layout->documentSize();  // the whole text laid out: later edits lay out only what they change
    QTextBlock block = document.begin();
    while (block.isValid()) {
        const QTextBlock next = block.next();
        if (!next.isValid() || !next.blockFormat().boolProperty(kContinuedProperty)) {
            block = next;
            continue;
        }
        layout->blockBoundingRect(block);  // laid out
        const QTextLayout* lines = block.layout();
        const bool moveLastLine = lines->lineCount() >= 2;
        const int lastLineStart = moveLastLine ? lines->lineAt(lines->lineCount() - 1).textStart() : -1;
        const QString joined = block.text() + next.text();
        const QTextBlockFormat ownFormat = block.blockFormat();
        const QTextBlockFormat nextFormat = next.blockFormat();
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        cursor.setPosition(next.position());
        cursor.deletePreviousChar();
        if (moveLastLine) {
            cursor.setPosition(block.position() + lastLineStart);
            cursor.insertBlock(nextFormat, cursor.charFormat());
            keepParagraphBreaks(cursor, joined, lastLineStart);
        }
        QTextCursor(block).setBlockFormat(ownFormat);
        cursor.endEditBlock();
        if (moveLastLine) block = block.next();
    }
}

}  // namespace

ReportTextBox::ReportTextBox(const QString& text, const QFont& font, double widthMm, ReportAlignment alignment)
    : m_font(font), m_width(widthMm)
{
    if (text.isEmpty()) return;
    if (RtfReader::isRtf(text))
        layoutRich(text);
    else
        layoutPlain(text, alignment);
}

void ReportTextBox::layoutPlain(const QString& text, ReportAlignment alignment)
{
    QString prepared = text;
    prepared.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    prepared.replace(QLatin1Char('\r'), QChar::LineSeparator);
    while (prepared.endsWith(QChar::LineSeparator)) prepared.chop(1);

    QTextLayout layout(prepared, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    const double widthPx = ReportUnits::mmToPx(m_width);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthPx);
        line.setPosition(QPointF(0, y));
        Line l;
        l.top = ReportUnits::pxToMm(y);
        l.height = ReportUnits::pxToMm(line.height());
        l.ascent = ReportUnits::pxToMm(line.ascent());
        l.text = prepared.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
        const double free = widthPx - line.naturalTextWidth();
        if (alignment == ReportAlignment::Right) l.x = ReportUnits::pxToMm(free);
        if (alignment == ReportAlignment::Center) l.x = ReportUnits::pxToMm(free / 2);
        m_lines.append(l);
        y += line.height();
    }
    layout.endLayout();
}

void ReportTextBox::layoutRich(const QString& rtf)
{
    m_document = std::make_shared<QTextDocument>();
    RtfReader::read(rtf, m_document.get());
    toReferencePixels(*m_document, m_font);
    splitLongParagraphs(*m_document);
    m_document->setDocumentMargin(0);
    m_document->setTextWidth(ReportUnits::mmToPx(m_width));
    RtfKeptPart::showIn(m_document.get());  // a field's result prints as it shows
    mendPieces(*m_document);
    auto* docLayout = m_document->documentLayout();
    for (auto it = m_document->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
            addTableRows(table);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isValid()) continue;
        const QRectF blockRect = docLayout->blockBoundingRect(block);
        QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            Line l;
            l.top = ReportUnits::pxToMm(blockRect.top() + line.y());
            l.height = ReportUnits::pxToMm(line.height());
            m_lines.append(l);
        }
    }
    // Paragraph spacing after the last line belongs to the box too.
    if (!m_lines.isEmpty()) {
        const double total = ReportUnits::pxToMm(docLayout->documentSize().height());
        if (total > heightMm()) m_lines.last().height += total - heightMm();
    }
}

// A table row is cut as a whole: one line from the top of its highest cell
// to the bottom of its lowest.
void ReportTextBox::addTableRows(const QTextTable* table)
{
    auto* docLayout = m_document->documentLayout();
    for (int r = 0; r < table->rows(); ++r) {
        double top = -1, bottom = -1;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            const QRectF first = docLayout->blockBoundingRect(cell.firstCursorPosition().block());
            const QRectF last = docLayout->blockBoundingRect(cell.lastCursorPosition().block());
            top = top < 0 ? first.top() : qMin(top, first.top());
            bottom = qMax(bottom, last.bottom());
        }
        if (top < 0) continue;
        Line l;
        l.top = ReportUnits::pxToMm(top);
        l.height = ReportUnits::pxToMm(bottom - top);
        m_lines.append(l);
    }
}

QList<double> ReportTextBox::lineBottoms() const
{
    QList<double> bottoms;
    for (const Line& l : m_lines) bottoms.append(l.top + l.height);
    return bottoms;
}

void ReportTextBox::emitItems(double from, double to, double x, double y, QList<ReportItem>& out) const
{
    constexpr double kTolerance = 0.001;
    double richTop = -1, richBottom = -1;
    for (const Line& l : m_lines) {
        if (l.top < from - kTolerance || l.top >= to - kTolerance) continue;
        if (m_document) {
            if (richTop < 0) richTop = l.top;
            richBottom = l.top + l.height;
            continue;
        }
        ReportItem item;
        item.kind = ReportItem::Kind::Text;
        item.rect = QRectF(x + l.x, y + l.top - from, m_width - l.x, l.height);
        item.text = l.text;
        item.font = m_font;
        item.ascent = l.ascent;
        out.append(item);
    }
    if (m_document && richTop >= 0) {
        ReportItem item;
        item.kind = ReportItem::Kind::Rich;
        item.rect = QRectF(x, y + richTop - from, m_width, richBottom - richTop);
        item.document = m_document;
        item.documentTop = ReportUnits::mmToPx(richTop);
        out.append(item);
    }
}
