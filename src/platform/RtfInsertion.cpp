/*
 * Moves rich text between documents while keeping the meaning of font and colour numbers.
 * TableMapping pairs a source document's font and colour tables with a target's, translating each
 * number on first use and appending the entries the target lacks. adoptTables walks every
 * paragraph mark, run and table of the block, rewriting the numbers inside carried format words
 * and kept parts through renumbered, which tokenizes the RTF and swaps only the parameters that
 * change. The new formats are applied after the walk and the grown tables are stored last. insert
 * wraps this and the fragment insertion in one edit block, while copyOf builds a standalone
 * document from a selection.
 */
#include "platform/RtfInsertion.h"

#include "platform/RtfFormatWords.h"
#include "platform/RtfKeptPart.h"
#include "platform/RtfPicture.h"
#include "platform/RtfTokenizer.h"

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

namespace {
bool isFontWord(const QByteArray& word) { return word == "f" || word == "af"; }

bool isColorWord(const QByteArray& word)
{
    // Control words whose parameter is a colour table index. A word missing from this set keeps
    // its source number in the target.
    static const QSet<QByteArray> words = {
        "cf", "cb", "highlight", "chcbpat", "chcfpat", "cbpat", "cfpat", "brdrcf", "ulc",
        "clcbpat", "clcfpat", "clcbpatraw", "clcfpatraw", "trcbpat", "trcfpat",
    };
    return words.contains(word);
}

// The numbers the fonts and colours of one document have in another's
// tables; what the other lacks is added to its tables.
class TableMapping {
public:
    // Reads both documents' tables once; only the target's lists change afterwards. Source fonts
    // are keyed by number, so a source table that lists one number twice keeps its last entry.
    TableMapping(const QTextDocument* from, QTextDocument* to)
        : m_target(to)
        , m_targetFonts(RtfKeptPart::fontTableOf(to))
        , m_sourceColors(RtfKeptPart::colorTableOf(from))
        , m_targetColors(RtfKeptPart::colorTableOf(to))
    {
        for (const RtfKeptPart::Font& font : RtfKeptPart::fontTableOf(from))
            m_sourceFonts.insert(font.number, font);
    }

    // Remembers each source number's target number, so every occurrence of a font maps the same
    // way and targetFont appends a given font at most once. Numbers absent from the source table
    // pass through unchanged.
    int font(int number)
    {
        const auto known = m_fonts.constFind(number);
        if (known != m_fonts.constEnd())
            return *known;
        const auto source = m_sourceFonts.constFind(number);
        const int mapped = source == m_sourceFonts.constEnd() ? number : targetFont(*source);
        m_fonts.insert(number, mapped);
        return mapped;
    }

    // Keeps the index where the target holds the same colour there, otherwise reuses the first
    // equal target colour, otherwise appends; indices outside the source table are left alone.
    // Example: with source [auto, blue] and an empty target, index 1 finds no match, the target
    // becomes [auto, blue] and 1 is returned. Index 0 (an invalid colour) with an empty target is
    // appended alone as entry 0.
    int color(int index)
    {
        if (index < 0 || index >= m_sourceColors.size())
            return index;
        const QColor& color = m_sourceColors[index];
        if (index < m_targetColors.size() && m_targetColors[index] == color)
            return index;  // the same number where it means the same
        const qsizetype found = m_targetColors.indexOf(color);
        if (found >= 0)
            return int(found);
        if (m_targetColors.isEmpty() && color.isValid())
            m_targetColors.append(QColor());  // entry 0 stays "auto", as the writer has it
        m_targetColors.append(color);
        m_changed = true;
        return int(m_targetColors.size() - 1);
    }

    // Writes both tables back only when an entry was added, so a target whose tables already held
    // everything keeps its frame format untouched.
    void store() const
    {
        if (m_changed)
            RtfKeptPart::setTables(m_target, m_targetFonts, m_targetColors);
    }

private:
    // Finds a target font with the same family and code page, preferring one that also has the
    // source's number. Otherwise it adds the font, keeping its number if no target font uses it,
    // or else taking one past the highest. Example: with target fonts 0 and 3 and a source font 3
    // of another family, number 3 is taken, so the font is added as 4.
    int targetFont(const RtfKeptPart::Font& font)
    {
        auto same = [&font](const RtfKeptPart::Font& other) {
            return other.family == font.family && other.codePage == font.codePage;
        };
        int found = -1;
        int next = 0;
        bool numberFree = true;
        for (const RtfKeptPart::Font& other : std::as_const(m_targetFonts)) {
            if (same(other) && (found < 0 || other.number == font.number))
                found = other.number;
            numberFree = numberFree && other.number != font.number;
            next = qMax(next, other.number + 1);
        }
        if (found >= 0)
            return found;
        // A number the target does not use yet stays as it is.
        const int number = numberFree ? font.number : next;
        m_targetFonts.append(RtfKeptPart::Font{number, font.family, font.codePage});
        m_changed = true;
        return number;
    }

    QTextDocument* m_target;
    QHash<int, RtfKeptPart::Font> m_sourceFonts;
    QList<RtfKeptPart::Font> m_targetFonts;
    QList<QColor> m_sourceColors;
    QList<QColor> m_targetColors;
    QHash<int, int> m_fonts;
    bool m_changed = false;
};

// The RTF with the number of every font and colour word changed to the
// target's; unchanged bytes where nothing changes.
QByteArray renumbered(const QByteArray& rtf, TableMapping& mapping)
{
    RtfTokenizer tokenizer(rtf);
    QByteArray out;
    qsizetype copied = 0;
    // Only control words with a parameter can carry a number. \bin's binary data are skipped so
    // that their bytes are not read as words.
    for (RtfToken token = tokenizer.next(); token.kind != RtfToken::End; token = tokenizer.next()) {
        if (token.kind != RtfToken::ControlWord || !token.hasParam)
            continue;
        if (token.word == "bin") {
            tokenizer.skipBytes(token.param);
            continue;
        }
        int number = token.param;
        if (isFontWord(token.word))
            number = mapping.font(token.param);
        else if (isColorWord(token.word))
            number = mapping.color(token.param);
        if (number == token.param)
            continue;
        // The token's end is found again in the raw bytes, past the backslash, the word, an
        // optional minus sign and the digits. This way the delimiter after the number is copied as
        // it was.
        qsizetype end = tokenizer.tokenStart() + 1 + token.word.size();
        if (end < rtf.size() && rtf[end] == '-')
            ++end;
        while (end < rtf.size() && rtf[end] >= '0' && rtf[end] <= '9')
            ++end;
        out += rtf.mid(copied, tokenizer.tokenStart() - copied);
        out += "\\" + token.word + QByteArray::number(number);
        copied = end;
    }
    // When nothing was replaced, the input itself is returned, so callers can compare it and see
    // no change.
    if (copied == 0)
        return rtf;
    return out + rtf.mid(copied);
}

// Changes the font and colour numbers the carried words of `format` name
// (a border's colour, a paragraph's or cell's shading, a run's underline
// colour); whether any changed.
bool renumberWords(QTextFormat& format, TableMapping& mapping)
{
    bool changed = false;
    for (const int property : {RtfFormatWords::kCharWords, RtfFormatWords::kParaWords, RtfFormatWords::kParaFrame,
                               RtfFormatWords::kCellWords}) {
        if (!format.hasProperty(property))
            continue;
        const QByteArray words = format.property(property).toByteArray();
        const QByteArray changedWords = renumbered(words, mapping);
        if (changedWords != words) {
            format.setProperty(property, changedWords);
            changed = true;
        }
    }
    if (format.hasProperty(RtfFormatWords::kRowWords)) {
        QVariantList rows = format.property(RtfFormatWords::kRowWords).toList();
        bool rowsChanged = false;
        for (QVariant& row : rows) {
            const QByteArray words = row.toByteArray();
            const QByteArray changedWords = renumbered(words, mapping);
            if (changedWords != words) {
                row = changedWords;
                rowsChanged = true;
            }
        }
        if (rowsChanged)
            format.setProperty(RtfFormatWords::kRowWords, rows);
        changed = changed || rowsChanged;
    }
    return changed;
}

// A run's kept part and carried words with the target's numbers; whether any changed.
bool renumberRun(QTextCharFormat& format, TableMapping& mapping)
{
    bool changed = renumberWords(format, mapping);
    // A kept part's own RTF names fonts and colours too. Its format is rebuilt from the renumbered
    // source on top of the current format, so the format's other properties stay.
    if (!RtfKeptPart::isKept(format))
        return changed;
    RtfKeptPart part = RtfKeptPart::of(format);
    const QByteArray source = renumbered(part.source, mapping);
    if (source == part.source)
        return changed;
    part.source = source;
    format = part.toFormat(format);
    return true;
}

// The tables within `frame` (at any depth) whose row words name other numbers in the target.
void collectTableChanges(QTextFrame* frame, TableMapping& mapping,
                         QList<QPair<QTextTable*, QTextTableFormat>>* changes)
{
    // Recurses into every child frame, so tables nested in cells or other frames are found as
    // well.
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            if (renumberWords(format, mapping))
                changes->append({table, format});
        }
        collectTableChanges(child, mapping, changes);
    }
}

// The images the pictures of `to` show, taken from `from`.
void copyImagesShown(const QTextDocument* from, QTextDocument* to)
{
    for (QTextBlock block = to->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            const QVariant image = from->resource(QTextDocument::ImageResource, name);
            if (image.isValid())
                to->addResource(QTextDocument::ImageResource, name, image);
        }
    }
}
}  // namespace

void RtfInsertion::insert(QTextDocument* block, QTextCursor& cursor)
{
    QTextDocument* target = cursor.document();
    // Tables are adopted before the fragment is built, so the inserted formats already carry the
    // target's numbers.
    cursor.beginEditBlock();
    adoptTables(block, target);
    RtfPicture::copyImages(*block, target);
    cursor.insertFragment(QTextDocumentFragment(block));
    cursor.endEditBlock();
}

void RtfInsertion::adoptTables(QTextDocument* block, QTextDocument* target)
{
    struct Change {
        int position, length;
        QTextCharFormat format;
    };
    struct BlockChange {
        int position;
        QTextBlockFormat format;
        QTextCharFormat charFormat;
    };
    TableMapping mapping(block, target);
    // Formats are set once all are worked out: setting them while walking
    // would change the fragments walked.
    QList<Change> changes;
    QList<BlockChange> blockChanges;
    for (QTextBlock paragraph = block->begin(); paragraph.isValid(); paragraph = paragraph.next()) {
        // A cell's format is the character format of its first paragraph's mark.
        BlockChange blockChange{paragraph.position(), paragraph.blockFormat(), paragraph.charFormat()};
        // The block format is renumbered first, and the char format's call stands left of the ||,
        // so both calls always run.
        const bool blockChanged = renumberWords(blockChange.format, mapping);
        if (renumberWords(blockChange.charFormat, mapping) || blockChanged)
            blockChanges.append(blockChange);
        for (auto it = paragraph.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // Each fragment is one run in a single char format. Its position and length are kept
            // for the pass below.
            if (renumberRun(format, mapping))
                changes.append({fragment.position(), fragment.length(), format});
        }
    }
    QList<QPair<QTextTable*, QTextTableFormat>> tableChanges;
    collectTableChanges(block->rootFrame(), mapping, &tableChanges);

    // Block formats go first, then run formats over their stored ranges, then table formats.
    // Setting formats changes no positions, so the stored ranges stay valid.
    QTextCursor cursor(block);
    for (const BlockChange& change : std::as_const(blockChanges)) {
        cursor.setPosition(change.position);
        cursor.setBlockFormat(change.format);
        cursor.setBlockCharFormat(change.charFormat);
    }
    for (const Change& change : std::as_const(changes)) {
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
    for (const auto& [table, format] : std::as_const(tableChanges))
        table->setFormat(format);
    // Stored last, once every number has been mapped, so one write carries all additions.
    mapping.store();
}

std::unique_ptr<QTextDocument> RtfInsertion::copyOf(const QTextCursor& selection)
{
    const QTextDocument* source = selection.document();
    auto copy = std::make_unique<QTextDocument>();
    // The default font and the source's tables go in before the text, so the copy's runs and kept
    // parts resolve as they do in the source. Tables are set only when the source has any.
    copy->setDefaultFont(source->defaultFont());
    const QList<RtfKeptPart::Font> fonts = RtfKeptPart::fontTableOf(source);
    const QList<QColor> colors = RtfKeptPart::colorTableOf(source);
    if (!fonts.isEmpty() || !colors.isEmpty())
        RtfKeptPart::setTables(copy.get(), fonts, colors);
    QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(selection));
    copyImagesShown(source, copy.get());
    return copy;
}
