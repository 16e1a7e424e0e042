#include "platform/RtfWriter.h"

#include "platform/RtfCodePage.h"
#include "platform/RtfFormatWords.h"
#include "platform/RtfKeptPart.h"
#include "platform/RtfPicture.h"
#include "platform/RtfReader.h"
#include "platform/Windows1252.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>
#include <utility>

namespace {
constexpr double kTwipsPerPixel = 15.0;
constexpr int kTableTwips = 9000;  // a table without fixed widths spans about a page's text width

int twips(double pixels) { return int(std::lround(pixels * kTwipsPerPixel)); }

QByteArray word(const char* name, int value) { return QByteArray("\\") + name + QByteArray::number(value); }

QByteArray hexByte(int value)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray out("\\'");
    out.append(digits[(value >> 4) & 0xF]);
    out.append(digits[value & 0xF]);
    return out;
}

QByteArray escapeCharacter(QChar c)
{
    const char16_t u = c.unicode();
    switch (u) {
    case u'\\': return "\\\\";
    case u'{': return "\\{";
    case u'}': return "\\}";
    case u'\t': return "\\tab ";
    case 0x2028: return "\\line ";
    case 0x00A0: return "\\~";
    case 0x00AD: return "\\-";
    case 0x2011: return "\\_";
    case QChar::ObjectReplacementCharacter: return {};  // an object without a picture
    default: break;
    }
    if (u < 0x20)
        return {};
    if (u < 0x80)
        return QByteArray(1, char(u));
    const int byte = Windows1252::byteFor(c);
    if (byte >= 0x80 && !(byte >= 0x80 && byte <= 0x9F && byte == u))
        return hexByte(byte);
    // \u takes a signed 16-bit number; surrogates go out one by one.
    return "\\u" + QByteArray::number(int(qint16(u))) + "?";
}
// In the font table ";" ends a name, and readers take control symbols there
// as words: the table's special characters go out as hex bytes.
// Other characters are written in the font's own code page (its \fcharset),
// which is how readers take the name's bytes; one it lacks as \uN.
QByteArray escapeFontName(const QString& name, int codePage)
{
    QByteArray out;
    for (const QChar c : name) {
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('\\')) {
            out.append(hexByte(c.unicode()));
            continue;
        }
        if (c.unicode() >= 0x20 && c.unicode() < 0x80) {
            out.append(char(c.unicode()));
            continue;
        }
        const QByteArray bytes = RtfCodePage::encode(QString(c), codePage);
        if (bytes.isEmpty()) {
            out.append("\\u" + QByteArray::number(int(qint16(c.unicode()))) + "?");
            continue;
        }
        for (const char byte : bytes)
            out.append(hexByte(static_cast<unsigned char>(byte)));
    }
    return out;
}

// A link's field instruction as read, escaped for the body of the text.
QByteArray escapeInstruction(const QString& instruction)
{
    QByteArray out;
    for (const QChar c : instruction) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            out += hexByte(u);
        else if (u == 0x2028 || u == QChar::ObjectReplacementCharacter || u == 0x00A0 || u == 0x00AD || u == 0x2011)
            out += "\\u" + QByteArray::number(int(qint16(u))) + "?";
        else
            out += escapeCharacter(c);
    }
    return out;
}

// A hyperlink's target within the quotes of its field instruction: a quote
// and a backslash escaped for the field (\" and \\), and every character
// in a form the instruction keeps (control characters as \'hh).
QByteArray escapeTarget(const QString& target)
{
    QByteArray out;
    for (const QChar c : target) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += "\\\\\\\\";
        else if (u == u'"')
            out += "\\\\\"";
        else if (u < 0x20)
            out += hexByte(u);
        else if (u == 0x2028 || u == QChar::ObjectReplacementCharacter)
            out += "\\u" + QByteArray::number(int(qint16(u))) + "?";
        else
            out += escapeCharacter(c);
    }
    return out;
}

QByteArray underlineWord(const QTextCharFormat& format)
{
    switch (format.underlineStyle()) {
    case QTextCharFormat::NoUnderline: return {};
    case QTextCharFormat::DashUnderline: return "\\uldash";
    case QTextCharFormat::DotLine: return "\\uld";
    case QTextCharFormat::DashDotLine: return "\\uldashd";
    case QTextCharFormat::DashDotDotLine: return "\\uldashdd";
    case QTextCharFormat::WaveUnderline: return "\\ulwave";
    default: break;
    }
    // A kind Qt draws as a single line keeps its word.
    return format.hasProperty(RtfFormatWords::kUnderlineWord)
        ? format.property(RtfFormatWords::kUnderlineWord).toByteArray() : QByteArray("\\ul");
}

QByteArray cellEnd(int depth) { return depth > 1 ? "\\nestcell\r\n" : "\\cell\r\n"; }

// A cell's border lines: its own, or the table's where the cell has none.
QByteArray cellBorders(const QTextTableCell& cell, const QTextTable* table)
{
    const QTextTableFormat tableFormat = table->format();
    const double tableBorder
        = tableFormat.borderStyle() != QTextFrameFormat::BorderStyle_None ? tableFormat.border() : 0.0;
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    static const std::pair<QTextFormat::Property, const char*> sides[] = {
        {QTextFormat::TableCellTopBorder, "t"}, {QTextFormat::TableCellLeftBorder, "l"},
        {QTextFormat::TableCellBottomBorder, "b"}, {QTextFormat::TableCellRightBorder, "r"},
    };
    QByteArray out;
    for (const auto& [property, side] : sides) {
        const double pixels = format.hasProperty(property) ? format.doubleProperty(property) : tableBorder;
        if (pixels > 0)
            out += QByteArray("\\clbrdr") + side + "\\brdrs" + word("brdrw", qMax(1, twips(pixels)));
    }
    return out;
}
}  // namespace

QByteArray RtfWriter::write(const QTextDocument* document)
{
    RtfWriter writer(document);
    return writer.run();
}

QByteArray RtfWriter::escapeText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(escapeCharacter(c));
    return out;
}

RtfWriter::RtfWriter(const QTextDocument* document)
    : m_document(document)
{
}

QByteArray RtfWriter::run()
{
    collectTables();
    return header() + frame(m_document->rootFrame()) + "}";
}

QByteArray RtfWriter::frame(const QTextFrame* frame) const
{
    QByteArray out;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const auto* child = qobject_cast<const QTextTable*>(it.currentFrame())) {
            out += table(child, 1);
            continue;
        }
        if (it.currentFrame()) {
            out += this->frame(it.currentFrame());
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (RtfReader::isTableFiller(block))
            continue;
        // Every paragraph ends with its mark, the last one too, as RichEdit
        // writes it; a section break read there stays in its place.
        QByteArray sectionBreak;
        out += paragraph(block, 0, &sectionBreak);
        const QTextBlock next = block.next();
        const bool pageBreak = next.isValid()
            && (next.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            && !next.blockFormat().boolProperty(RtfFormatWords::kPageBreakWord);
        if (!sectionBreak.isEmpty())
            out += sectionBreak + "\r\n";
        else
            out += pageBreak ? "\\page\r\n" : "\\par\r\n";
    }
    return out;
}

// Each row: its definition, then every cell's paragraphs, the last one of a
// cell closed by \cell instead of \par. A table within a cell (depth 2 and
// more) closes its cells by \nestcell and gives each row's definition after
// its cells, in \nesttableprops; readers without such tables read the
// \nonesttables paragraph instead.
QByteArray RtfWriter::table(const QTextTable* table, int depth) const
{
    QByteArray out;
    const QList<int> edges = columnEdges(table);
    for (int r = 0; r < table->rows(); ++r) {
        const QByteArray definition = rowDefinition(table, r, edges);
        if (depth == 1)
            out += definition;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() != c || RtfReader::isMissingCell(cell))
                continue;  // part of a cell merged across, or no cell of this row
            if (cell.row() != r)
                out += tableParagraphStart(depth) + cellEnd(depth);  // part of a cell merged down
            else
                out += cellContent(cell, depth);
        }
        if (depth == 1)
            out += "\\row\r\n";
        else
            out += "{\\*\\nesttableprops" + definition + "\\nestrow}{\\nonesttables\\par}\r\n";
    }
    return out;
}

QByteArray RtfWriter::cellContent(const QTextTableCell& cell, int depth) const
{
    QByteArray out;
    const QTextBlock last = cell.lastCursorPosition().block();
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (const auto* inner = qobject_cast<const QTextTable*>(it.currentFrame())) {
            out += table(inner, depth + 1);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isValid() || RtfReader::isTableFiller(block))
            continue;
        out += paragraph(block, depth, nullptr);
        out += block == last ? cellEnd(depth) : QByteArray("\\par\r\n");
    }
    return out;
}

// The left edge of the table, then the right edge of each column (twips).
QList<int> RtfWriter::columnEdges(const QTextTable* table) const
{
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    int right = RtfReader::tableLeft(table);
    QList<int> edges{right};
    for (int c = 0; c < table->columns(); ++c) {
        const QTextLength width = c < widths.size() ? widths[c] : QTextLength();
        if (width.type() == QTextLength::FixedLength)
            right += twips(width.rawValue());
        else if (width.type() == QTextLength::PercentageLength)
            right += int(std::lround(kTableTwips * width.rawValue() / 100));
        else
            right += kTableTwips / table->columns();
        edges.append(right);
    }
    return edges;
}

// A row's definition: per cell whether it continues the cell above it
// (\clvmrg) or goes on below (\clvmgf), its border lines and its right edge;
// a cell merged across ends at the edge of its last column.
QByteArray RtfWriter::rowDefinition(const QTextTable* table, int row, const QList<int>& edges) const
{
    QByteArray out = "\\trowd" + word("trgaph", twips(table->format().cellPadding()));
    // A row indented from the table's edge begins at its first cell.
    int left = edges.first();
    for (int c = 0; c < table->columns(); ++c) {
        if (!RtfReader::isMissingCell(table->cellAt(row, c))) {
            left = edges.value(c, left);
            break;
        }
    }
    if (left != 0)
        out += word("trleft", left);
    out += table->format().property(RtfFormatWords::kRowWords).toList().value(row).toByteArray();
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (cell.column() != c || RtfReader::isMissingCell(cell))
            continue;
        out += cellDefinition(cell, row);
        out += cellBorders(cell, table);
        out += word("cellx", edges.value(c + cell.columnSpan(), edges.last()));
    }
    return out + "\r\n";
}

// Whether the cell joins the one above or goes on below, and its words as read.
QByteArray RtfWriter::cellDefinition(const QTextTableCell& cell, int row) const
{
    const QTextCharFormat format = cell.format();
    QByteArray out;
    if (cell.row() != row || format.boolProperty(RtfFormatWords::kStrayMerge))
        out += "\\clvmrg";
    else if (cell.rowSpan() > 1)
        out += "\\clvmgf";
    return out + format.property(RtfFormatWords::kCellWords).toByteArray();
}

QString RtfWriter::familyOf(const QTextCharFormat& format) const
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return m_document->defaultFont().family();
}

double RtfWriter::pointSizeOf(const QTextCharFormat& format) const
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    const double size = m_document->defaultFont().pointSizeF();
    return size > 0 ? size : 10.0;
}

// The fonts and colours read keep their numbers, which kept parts name;
// the others follow.
void RtfWriter::collectTables()
{
    int next = 0;
    for (const RtfKeptPart::Font& font : RtfKeptPart::fontTableOf(m_document)) {
        m_fonts.append(Font{font.family, font.codePage});
        m_fontNumbers.append(font.number);
        next = qMax(next, font.number + 1);
    }
    auto addFont = [&](const Font& font) {
        if (!m_fonts.contains(font)) {
            m_fonts.append(font);
            m_fontNumbers.append(next++);
        }
    };
    addFont(Font{m_document->defaultFont().family(), RtfCodePage::kWindows1252});
    m_colors = RtfKeptPart::colorTableOf(m_document);
    if (m_colors.isEmpty())
        m_colors.append(QColor());  // entry 0: "auto"
    auto addColor = [this](const QBrush& brush) {
        if (brush.style() != Qt::NoBrush && !m_colors.contains(brush.color()))
            m_colors.append(brush.color());
    };
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BackgroundBrush))
            addColor(block.blockFormat().background());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            addFont(fontOf(format));
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                addColor(format.foreground());
            if (format.hasProperty(QTextFormat::BackgroundBrush))
                addColor(format.background());
        }
    }
}

RtfWriter::Font RtfWriter::fontOf(const QTextCharFormat& format) const
{
    return Font{familyOf(format), RtfReader::codePageOf(format)};
}

// Text in a font of another code page: every character beyond ASCII as \uN,
// which no code page changes.
QByteArray RtfWriter::escapeRun(const QString& text, int codePage)
{
    if (codePage == RtfCodePage::kWindows1252)
        return escapeText(text);
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QByteArray escaped = escapeCharacter(c);
        if (escaped.startsWith("\\'"))
            out += "\\u" + QByteArray::number(int(qint16(c.unicode()))) + "?";
        else
            out += escaped;
    }
    return out;
}

int RtfWriter::fontIndex(const QTextCharFormat& format) const
{
    const qsizetype index = m_fonts.indexOf(fontOf(format));
    return m_fontNumbers.value(index < 0 ? 0 : index);
}

int RtfWriter::colorIndex(const QColor& color) const
{
    const qsizetype index = m_colors.indexOf(color);
    return index < 0 ? 0 : int(index);
}

QByteArray RtfWriter::header() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    out += "{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        const int charset = RtfCodePage::charsetFor(m_fonts[i].codePage);
        const QByteArray codePage = charset >= 0 ? word("fcharset", charset)
                                                 : "\\fcharset0" + word("cpg", m_fonts[i].codePage);
        out += "{" + word("f", m_fontNumbers[i]) + "\\fnil" + codePage + " "
            + escapeFontName(m_fonts[i].family, m_fonts[i].codePage) + ";}";
    }
    out += "}\r\n{\\colortbl ";
    for (const QColor& color : m_colors) {
        if (color.isValid())
            out += word("red", color.red()) + word("green", color.green()) + word("blue", color.blue());
        out += ";";
    }
    out += "}\r\n";
    const QByteArray kept = RtfKeptPart::headerOf(m_document);
    if (!kept.isEmpty())
        out += kept + "\r\n";
    return out;
}

QByteArray RtfWriter::tableParagraphStart(int depth)
{
    if (depth <= 0)
        return "\\pard";
    return depth == 1 ? "\\pard\\intbl" : "\\pard\\intbl" + word("itap", depth);
}

QByteArray RtfWriter::paragraphFormat(const QTextBlock& block, int depth) const
{
    const QTextBlockFormat format = block.blockFormat();
    QByteArray out = tableParagraphStart(depth);
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        out += "\\qc";
    else if (horizontal & Qt::AlignJustify)
        out += "\\qj";
    else if (horizontal & Qt::AlignRight)
        out += "\\qr";
    if (format.leftMargin() != 0)
        out += word("li", twips(format.leftMargin()));
    if (format.rightMargin() != 0)
        out += word("ri", twips(format.rightMargin()));
    if (format.textIndent() != 0)
        out += word("fi", twips(format.textIndent()));
    if (format.topMargin() != 0)
        out += word("sb", twips(format.topMargin()));
    if (format.bottomMargin() != 0)
        out += word("sa", twips(format.bottomMargin()));
    out += lineSpacing(format);
    if ((format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        && format.boolProperty(RtfFormatWords::kPageBreakWord))
        out += "\\pagebb";
    out += format.property(RtfFormatWords::kParaWords).toByteArray();
    out += paragraphFrame(format);
    // Qt measures tab stops from where the first line starts, RTF from the
    // left margin; the stop at a hanging indent is implied in RTF.
    const double lineStart = format.leftMargin() + format.textIndent();
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        if (format.textIndent() < 0 && tab.type == QTextOption::LeftTab
            && twips(tab.position) == twips(-format.textIndent()))
            continue;
        out += tabLeader(format, twips(lineStart + tab.position));
        if (tab.type == QTextOption::RightTab)
            out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            out += "\\tqdec";
        out += word("tx", twips(lineStart + tab.position));
    }
    return out;
}

// Line spacing: \slmult1 in 240ths of a line, else at least or (negative) exactly twips.
QByteArray RtfWriter::lineSpacing(const QTextBlockFormat& format)
{
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (format.lineHeight() == 100)
            return {};
        return word("sl", int(std::lround(format.lineHeight() * 2.4))) + "\\slmult1";
    case QTextBlockFormat::MinimumHeight:
        return word("sl", twips(format.lineHeight())) + "\\slmult0";
    case QTextBlockFormat::FixedHeight:
        return word("sl", -twips(format.lineHeight())) + "\\slmult0";
    default:
        return {};
    }
}

// Borders and shading as read while the paragraph shows the ground they
// gave it; a ground of its own otherwise.
QByteArray RtfWriter::paragraphFrame(const QTextBlockFormat& format) const
{
    QByteArray frame = format.property(RtfFormatWords::kParaFrame).toByteArray();
    const bool ground = format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush;
    const QVariant shown = format.property(RtfFormatWords::kParaShownBackground);
    if (ground && (!shown.isValid() || shown.value<QColor>() != format.background().color()))
        frame += word("cbpat", colorIndex(format.background().color()));
    return frame;
}

QByteArray RtfWriter::tabLeader(const QTextBlockFormat& format, int position)
{
    for (const QVariant& entry : format.property(RtfFormatWords::kTabLeaders).toList()) {
        const QVariantList leader = entry.toList();
        if (leader.size() == 2 && leader[0].toInt() == position)
            return leader[1].toByteArray();
    }
    return {};
}

QByteArray RtfWriter::characterFormat(const QTextCharFormat& format) const
{
    QByteArray out = "\\plain" + word("f", fontIndex(format)) + word("fs", int(std::lround(pointSizeOf(format) * 2)));
    if (format.fontWeight() >= QFont::DemiBold)
        out += "\\b";
    if (format.fontItalic())
        out += "\\i";
    out += underlineWord(format);
    if (format.fontStrikeOut())
        out += format.hasProperty(RtfFormatWords::kStrikeWord)
            ? format.property(RtfFormatWords::kStrikeWord).toByteArray() : QByteArray("\\strike");
    if (format.fontCapitalization() == QFont::AllUppercase)
        out += "\\caps";
    else if (format.fontCapitalization() == QFont::SmallCaps)
        out += "\\scaps";
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        out += word("cf", colorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        out += word("highlight", colorIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += "\\sub";
    return out + format.property(RtfFormatWords::kCharWords).toByteArray();
}

// A link's field instruction: as read while it names the same target, so
// that its \\l mark, tip and switches stay; else the target in quotes.
QByteArray RtfWriter::linkInstruction(const QTextCharFormat& format)
{
    const QString read = format.stringProperty(RtfFormatWords::kLinkInstruction);
    if (!read.isEmpty() && RtfReader::hyperlinkTargetOf(read) == format.anchorHref())
        return escapeInstruction(read);
    return "HYPERLINK \"" + escapeTarget(format.anchorHref()) + "\"";
}

QByteArray RtfWriter::paragraph(const QTextBlock& block, int depth, QByteArray* sectionBreak) const
{
    return paragraphStart(block, depth) + fragments(block, depth, sectionBreak);
}

QByteArray RtfWriter::paragraphStart(const QTextBlock& block, int depth) const
{
    // The empty paragraph keeps its font size, so its line has the right height.
    return paragraphFormat(block, depth) + " " + characterFormat(block.charFormat()) + " ";
}

// One group per run; pictures as \pict groups; the runs of one hyperlink in
// one field; kept parts as they were read, a character a writer fills in
// (a footnote's number) within the format around it. A section break goes
// to `sectionBreak`, which ends the paragraph.
QByteArray RtfWriter::fragments(const QTextBlock& block, int depth, QByteArray* sectionBreak) const
{
    QByteArray out;
    QString href;  // of the field being written
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString target = format.isAnchor() ? format.anchorHref() : QString();
        if (target != href) {
            if (!href.isEmpty())
                out += "}}}";
            if (!target.isEmpty())
                out += "{\\field{\\*\\fldinst{" + linkInstruction(format) + "}}{\\fldrslt{";
            href = target;
        }
        if (format.isImageFormat()) {
            // Within the format around it as read, which text typed after it takes.
            const QByteArray picture = "{" + characterFormat(format) + " "
                + RtfPicture::rtfOf(format.toImageFormat(), m_document) + "}";
            for (int i = 0; i < fragment.length(); ++i)
                out += picture;
            continue;
        }
        if (RtfKeptPart::isKept(format)) {
            // Within the format around it: a field's result set in a font
            // outside its own group keeps that font's code page, bold, italics.
            const RtfKeptPart part = RtfKeptPart::of(format);
            const QByteArray rtf = "{" + characterFormat(format) + " " + part.source + "}";
            auto next = it;
            const bool lastFragment = (++next).atEnd();
            for (int i = 0; i < fragment.length(); ++i) {
                if (part.endsParagraph && sectionBreak && lastFragment && i == fragment.length() - 1) {
                    *sectionBreak += part.source;
                } else if (part.endsParagraph && sectionBreak) {
                    // Text after a section break is a paragraph of the section it begins.
                    if (!href.isEmpty())
                        out += "}}}";
                    href.clear();
                    out += part.source + "\r\n" + paragraphStart(block, depth);
                } else {
                    out += rtf;
                }
            }
            continue;
        }
        QString plain = fragment.text();
        if (format.boolProperty(RtfFormatWords::kListText)) {
            // The bullet or number up to its tab; what was typed after it is text.
            const qsizetype end = plain.lastIndexOf(u'\t') + 1;
            if (end > 0)
                out += "{\\listtext" + characterFormat(format) + " "
                    + escapeRun(plain.left(end), RtfReader::codePageOf(format)) + "}";
            plain = plain.mid(end);
        }
        const QByteArray text = escapeRun(plain, RtfReader::codePageOf(format));
        if (!text.isEmpty())
            out += "{" + characterFormat(format) + " " + text + "}";
    }
    if (!href.isEmpty())
        out += "}}}";
    return out;
}
