/*
 * Turns a ReportLayout and the rows of its pipelines into a ReportDocument of pages, with a cursor
 * m_y that moves down the current page. run prints the visible sections in order and recursively:
 * a fields section prints label and value lines for each row, then its children; a table prints
 * its header, each row followed by its children, and then a totals row. placeRow does all page
 * breaking: it repeats the innermost table's header on new pages and cuts rows taller than the
 * page between lines. Footers are added last, once the page count is known. layoutProblem repeats
 * the start-of-page heights on its own to refuse layouts that can never print.
 */
#include "print/engine/ReportPaginator.h"

#include "print/engine/ReportValueFormat.h"

#include <QFontMetricsF>
#include <QLocale>
#include <algorithm>

namespace {
// All of these are millimetres; kTolerance absorbs rounding when m_y is compared with a row's top.
constexpr double kCellPadding = 0.6;    // mm above and below a table row's text
constexpr double kColumnGap = 1.5;      // mm between columns
constexpr double kSectionGap = 3.0;     // mm before a section's caption
constexpr double kNestIndent = 6.0;     // mm a nested section moves right
constexpr double kFieldLabelWidth = 40; // mm of a fields line's label
constexpr double kLogoHeight = 15;      // mm
constexpr double kFooterHeight = 8;     // mm kept free at the bottom for the footer
constexpr double kTolerance = 0.001;    // mm

// Uses German number format with one decimal, e.g. 12.34 gives "12,3 mm".
QString mmText(double mm)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(mm, 'f', 1) + QStringLiteral(" mm");
}

// Font height in pixels at ReportUnits::kDpi, turned into mm at 25.4 mm per inch.
double lineHeightMm(const QFont& font)
{
    return QFontMetricsF(font).height() * 25.4 / ReportUnits::kDpi;
}
}  // namespace

ReportPaginator::ReportPaginator(const ReportLayout& layout, ReportDataSource& data, const QDate& printDate,
                                 int maxPages)
    : m_layout(layout), m_data(data), m_printDate(printDate), m_maxPages(maxPages)
{
    m_font = ReportUnits::font(layout.fontFamily, layout.fontSize);
    m_bold = ReportUnits::font(layout.fontFamily, layout.fontSize, true);
    m_titleFont = ReportUnits::font(layout.fontFamily, layout.fontSize * 1.6, true);
}

ReportDocument ReportPaginator::run()
{
    // Geometry goes into m_doc first because bodyWidth and bodyBottom read it.
    m_doc.pageSize = m_layout.page.size;
    m_doc.orientation = m_layout.page.orientation;
    m_doc.widthMm = m_layout.pageWidthMm();
    m_doc.heightMm = m_layout.pageHeightMm();
    m_doc.title = m_layout.title;
    try {
        startPage();
        bool first = true;
        for (const ReportSection& section : m_layout.sections) {
            if (!section.visible) continue;
            // Only the first visible section decides mainPipelineEmpty.
            if (first) m_doc.mainPipelineEmpty = m_data.rowCount(section.pipeline) == 0;
            first = false;
            printSection(section, 0);
        }
    } catch (const PageLimitReached&) {
        // Hitting the limit yields no pages at all, only abortReason, so a partial report is never
        // returned.
        m_doc.pages.clear();
        m_doc.abortReason =
            QStringLiteral("Der Bericht würde mehr als %1 Seiten umfassen und wird nicht ausgegeben. "
                           "Bitte die Auswahl einschränken oder das Formular prüfen.")
                .arg(QLocale(QLocale::German, QLocale::Germany).toString(m_maxPages));
        return m_doc;
    }
    // Footers run after every page exists because they print "Seite i von n".
    addFooters();
    return m_doc;
}

double ReportPaginator::bodyWidth() const
{
    return m_doc.widthMm - m_layout.page.margins.left - m_layout.page.margins.right;
}

// With a footer, kFooterHeight above the bottom margin stays free, so body rows never reach the
// band addFooters fills later.
double ReportPaginator::bodyBottom() const
{
    return m_doc.heightMm - m_layout.page.margins.bottom - (m_layout.footer ? kFooterHeight : 0);
}

void ReportPaginator::startPage()
{
    // The check runs before appending, so a document holds at most m_maxPages pages.
    if (m_doc.pages.size() >= m_maxPages) throw PageLimitReached{};
    m_doc.pages.append(ReportPage());
    m_y = m_layout.page.margins.top;
    if (m_layout.companyHeader) addCompanyHeader();
    if (!m_layout.title.isEmpty()) {
        addText(m_layout.title, m_titleFont, 0, bodyWidth(), ReportAlignment::Left);
        m_y += 2;
    }
    // m_bodyTop and m_rowTop mark the first free y below the company header and title; callers
    // compare m_y with them to tell whether the page already holds body content.
    m_bodyTop = m_y;
    m_rowTop = m_y;
}

void ReportPaginator::breakPage(TableState* table)
{
    startPage();
    ensureHeader(table);
    // Moving m_rowTop below the repeated header makes the next row count as first on its page, so
    // placeRow places or cuts it instead of breaking again.
    m_rowTop = m_y;
}

void ReportPaginator::addCompanyHeader()
{
    const QString company = QString::fromLatin1(kCompanyPipeline);
    // The header is skipped silently when the company pipeline is missing or empty; otherwise the
    // last row is used, and moveTo also fires the data source's move hook.
    if (!m_data.hasPipeline(company) || m_data.rowCount(company) == 0) return;
    m_data.moveTo(company, m_data.rowCount(company) - 1);
    const double top = m_y;
    const QImage logo = QImage::fromData(m_data.value(company, "IMAGE1").toByteArray());
    double logoWidth = 0;
    if (!logo.isNull()) {
        // The logo keeps its aspect ratio at kLogoHeight: a 300×100 image becomes 45 mm wide,
        // right-aligned in the body.
        logoWidth = kLogoHeight * logo.width() / qMax(1, logo.height());
        ReportItem item;
        item.kind = ReportItem::Kind::Image;
        item.rect = QRectF(m_layout.page.margins.left + bodyWidth() - logoWidth, top, logoWidth, kLogoHeight);
        item.image = logo;
        page().items.append(item);
    }
    // The name and address wrap in the width left of the logo, minus 2 mm.
    const double textWidth = bodyWidth() - logoWidth - 2;
    addText(m_data.value(company, "NAME1").toString(), m_bold, 0, textWidth, ReportAlignment::Left);
    const QString street = m_data.value(company, "STRASSE").toString();
    // Postcode and town are joined and trimmed, so a missing one leaves no stray space.
    const QString town = QStringList{m_data.value(company, "PLZ").toString(), m_data.value(company, "ORT").toString()}
                             .join(QLatin1Char(' '))
                             .trimmed();
    const QString address = QStringList{street, town}.join(QStringLiteral(", "));
    if (!street.isEmpty() || !town.isEmpty()) addText(address, m_font, 0, textWidth, ReportAlignment::Left);
    // The header ends below the lower of the text and the logo, plus 1 mm, then a rule and a 2 mm
    // gap.
    m_y = qMax(m_y, top + (logo.isNull() ? 0 : kLogoHeight)) + 1;
    addLine(0, bodyWidth(), m_y);
    m_y += 2;
}

void ReportPaginator::addFooters()
{
    if (!m_layout.footer) return;
    const int total = int(m_doc.pages.size());
    // The footer rule sits 2 mm below the top of the reserved band; the date fills the left half
    // and the page number the right half, 1 mm below the rule.
    const double y = m_doc.heightMm - m_layout.page.margins.bottom - kFooterHeight + 2;
    for (int i = 0; i < total; ++i) {
        QList<ReportItem>& items = m_doc.pages[i].items;
        const double left = m_layout.page.margins.left;
        ReportItem line;
        line.kind = ReportItem::Kind::Line;
        line.rect = QRectF(QPointF(left, y), QPointF(left + bodyWidth(), y));
        items.append(line);
        const ReportTextBox date(m_printDate.toString(QStringLiteral("dd.MM.yyyy")), m_font, bodyWidth() / 2,
                                 ReportAlignment::Left);
        date.emitItems(0, date.heightMm(), left, y + 1, items);
        const ReportTextBox number(QStringLiteral("Seite %1 von %2").arg(i + 1).arg(total), m_font, bodyWidth() / 2,
                                   ReportAlignment::Right);
        number.emitItems(0, number.heightMm(), left + bodyWidth() / 2, y + 1, items);
    }
}

// Places a wrapped text box at m_y, with x measured from the left margin, and advances m_y by its
// height; it never checks bodyBottom.
void ReportPaginator::addText(const QString& text, const QFont& font, double x, double width,
                              ReportAlignment alignment)
{
    const ReportTextBox box(text, font, width, alignment);
    box.emitItems(0, box.heightMm(), m_layout.page.margins.left + x, m_y, page().items);
    m_y += box.heightMm();
}

void ReportPaginator::addLine(double x1, double x2, double y)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Line;
    const double left = m_layout.page.margins.left;
    item.rect = QRectF(QPointF(left + x1, y), QPointF(left + x2, y));
    page().items.append(item);
}

void ReportPaginator::printSection(const ReportSection& section, double indent)
{
    if (!section.caption.isEmpty()) {
        // A caption needs the section gap plus three caption heights, or a new page starts; on a
        // page with no body content yet it is placed anyway, otherwise every new page would break
        // again.
        const double captionHeight = QFontMetricsF(m_bold).height() * 25.4 / ReportUnits::kDpi;
        // A caption never stands alone at the foot of a page.
        if (m_y + kSectionGap + captionHeight * 3 > bodyBottom() && m_y > m_bodyTop) {
            ensureHeader(nullptr);
            startPage();
        } else if (m_y > m_bodyTop) {
            m_y += kSectionGap;
        }
        addText(section.caption, m_bold, indent, bodyWidth() - indent, ReportAlignment::Left);
        m_y += 0.5;
    }
    if (section.type == ReportSectionType::Table) {
        printTable(section, indent);
        return;
    }
    // Each row is made current before its lines print, so the move hook can reload child pipelines
    // before the children print.
    const int rows = m_data.rowCount(section.pipeline);
    for (int row = 0; row < rows; ++row) {
        m_data.moveTo(section.pipeline, row);
        printFieldsRow(section, indent);
        for (const ReportSection& child : section.sections)
            if (child.visible) printSection(child, indent + kNestIndent);
    }
}

void ReportPaginator::printFieldsRow(const ReportSection& section, double indent)
{
    const double valueX = indent + kFieldLabelWidth;
    for (const ReportColumn& column : section.columns) {
        // A width of 0 or less means all the room to the right of the label; a positive width is
        // capped to that room.
        const double width = column.width > 0 ? qMin(column.width, bodyWidth() - valueX) : bodyWidth() - valueX;
        const QString value = ReportValueFormat::text(m_data.value(section.pipeline, column.field), column.format);
        QList<Cell> cells;
        cells.append({ReportTextBox(column.header, m_bold, kFieldLabelWidth - kColumnGap, ReportAlignment::Left),
                      indent});
        cells.append({ReportTextBox(value, m_font, width, column.alignment), valueX});
        // Passing m_innermost makes a fields section nested in a table repeat that table's header
        // after a break.
        placeRow(cells, m_innermost, 0.3);
    }
}

void ReportPaginator::computeColumns(TableState& table) const
{
    computeColumns(table.section->columns, bodyWidth(), table.indent, table.columnX, table.columnWidth);
}

// Positive widths are fixed mm; the others share what is left after the gaps. With body 180,
// indent 0 and columns 50, 0, 0: available is 177, the share is 63.5, and x is 0, 51.5 and 116.5.
void ReportPaginator::computeColumns(const QList<ReportColumn>& columns, double bodyWidth, double indent,
                                     QList<double>& columnX, QList<double>& columnWidth)
{
    const double available = bodyWidth - indent - kColumnGap * qMax<qsizetype>(0, columns.size() - 1);
    double fixed = 0;
    int shared = 0;
    for (const ReportColumn& c : columns) {
        fixed += c.width;
        if (c.width <= 0) ++shared;
    }
    // Fixed widths that exceed the room shrink proportionally: 100 and 100 in 177 become 88.5
    // each, and shared columns then get 0.
    const double scale = fixed > available ? available / fixed : 1.0;
    const double share = shared > 0 ? qMax(0.0, available - fixed * scale) / shared : 0;
    double x = indent;
    for (const ReportColumn& c : columns) {
        const double width = c.width > 0 ? c.width * scale : share;
        columnX.append(x);
        columnWidth.append(width);
        x += width + kColumnGap;
    }
}

void ReportPaginator::drawTableHeader(TableState& table)
{
    QList<Cell> cells;
    const QList<ReportColumn>& columns = table.section->columns;
    for (int i = 0; i < columns.size(); ++i)
        cells.append({ReportTextBox(columns[i].header, m_bold, table.columnWidth[i], columns[i].alignment),
                      table.columnX[i]});
    placeRow(cells, nullptr, kCellPadding);
    // A header taller than a page ends on a later one: that page has it.
    table.headerPage = int(m_doc.pages.size()) - 1;
    addLine(table.indent, bodyWidth(), m_y);
}

// A table's rows need its header on every page they appear on.
void ReportPaginator::ensureHeader(TableState* table)
{
    // A null table, or a header already drawn on the last page, adds nothing.
    if (table && table->headerPage != int(m_doc.pages.size()) - 1) drawTableHeader(*table);
}

void ReportPaginator::printTable(const ReportSection& section, double indent)
{
    TableState table;
    table.section = &section;
    table.indent = indent;
    computeColumns(table);
    // m_innermost is restored at the end, so rows nested below this table repeat this header and
    // later rows repeat the outer one's.
    TableState* outer = m_innermost;
    m_innermost = &table;
    drawTableHeader(table);

    // One ReportTotal per column; each gets every row's value, whether or not the column
    // aggregates.
    QList<ReportTotal> totals(section.columns.size());
    const int rows = m_data.rowCount(section.pipeline);
    for (int row = 0; row < rows; ++row) {
        m_data.moveTo(section.pipeline, row);
        QList<Cell> cells;
        for (int i = 0; i < section.columns.size(); ++i) {
            const ReportColumn& column = section.columns[i];
            const QVariant value = m_data.value(section.pipeline, column.field);
            totals[i].add(value);
            cells.append({ReportTextBox(ReportValueFormat::text(value, column.format), m_font, table.columnWidth[i],
                                        column.alignment),
                          table.columnX[i]});
        }
        placeRow(cells, &table, kCellPadding);
        for (const ReportSection& child : section.sections)
            if (child.visible) printSection(child, indent + kNestIndent);
    }
    printTotals(table, totals);
    m_innermost = outer;
}

// No totals row prints unless some column has an aggregate; the other columns get empty cells.
void ReportPaginator::printTotals(TableState& table, const QList<ReportTotal>& totals)
{
    const QList<ReportColumn>& columns = table.section->columns;
    const bool any = std::any_of(columns.begin(), columns.end(),
                                 [](const ReportColumn& c) { return c.aggregate != ReportAggregate::None; });
    if (!any) return;
    QList<Cell> cells;
    for (int i = 0; i < columns.size(); ++i) {
        const ReportColumn& c = columns[i];
        QString text;
        if (c.aggregate == ReportAggregate::Count) text = QString::number(totals[i].count());
        if (c.aggregate == ReportAggregate::Sum) {
            const Decimal& sum = totals[i].sum();
            // For minutes, the sum is truncated to whole units before formatting: 90.7 gives
            // minutesText(90).
            const qint64 wholeMinutes = sum.round(0, Decimal::Truncate).raw() / Decimal::Scale;
            text = c.format == ReportFormat::Minutes ? ReportValueFormat::minutesText(wholeMinutes)
                                                     : ReportValueFormat::text(sum.toString(), c.format);
        }
        cells.append({ReportTextBox(text, m_bold, table.columnWidth[i], c.alignment), table.columnX[i]});
    }
    // The totals stay with the line above them.
    addLine(table.indent, bodyWidth(), m_y);
    placeRow(cells, &table, kCellPadding);
}

// The row height is the tallest cell plus padding above and below.
void ReportPaginator::placeRow(const QList<Cell>& cells, TableState* table, double padding)
{
    double height = 0;
    for (const Cell& c : cells) height = qMax(height, c.box.heightMm());
    height += 2 * padding;

    // A caption's page break in printSection starts a page without the table header, so it is
    // added here before the row.
    ensureHeader(table);
    // Only a row that is not first on its page moves to a new page; a first row that still does
    // not fit is cut below.
    if (m_y + height > bodyBottom() && m_y > m_rowTop + kTolerance) breakPage(table);
    const double left = m_layout.page.margins.left;
    if (m_y + height <= bodyBottom()) {
        for (const Cell& c : cells) c.box.emitItems(0, c.box.heightMm(), left + c.x, m_y + padding, page().items);
        m_y += height;
        return;
    }
    // Taller than the room on a page: cut between lines, as much as fits on
    // each page. Each pass places lines or starts a page where rows start;
    // there, a line that still does not fit is placed alone (cut off at the
    // page's foot), so the loop always ends.
    const double total = height - 2 * padding;
    // from and cut are content offsets within the cells, without padding; fresh means m_y is at
    // the top of a page's rows.
    double from = 0;
    bool fresh = m_y <= m_rowTop + kTolerance;
    while (from < total - kTolerance) {
        const double room = bodyBottom() - m_y - padding;
        // With no room left below the top padding, nothing fits and the page must break.
        double cut = room > 0 ? cutBelow(cells, from, room) : from;
        if (cut <= from) {
            if (!fresh) {
                breakPage(table);
                fresh = true;
                continue;
            }
            // On a fresh page a room of 0 forces each cell's next line, which is placed even if it
            // runs past the foot.
            cut = cutBelow(cells, from, 0);
            if (cut <= from) break;  // no line left in any cell
        }
        for (const Cell& c : cells) c.box.emitItems(from, cut, left + c.x, m_y + padding, page().items);
        const bool last = cut >= total - kTolerance;
        // Each slice adds its height plus the top padding; the bottom padding is added once, after
        // the last slice.
        m_y += cut - from + padding;
        from = cut;
        fresh = false;
        // If lines remain, a page break follows each slice, so the rest starts below the repeated
        // header.
        if (!last) {
            breakPage(table);
            fresh = true;
        }
    }
    m_y += padding;
}

// Where a row can be cut so that every cell's lines from `from` up to the cut
// fit into `room`: the lowest of the cells' own last fitting line ends. With
// no room at all it is the lowest end of each cell's next line (progress for
// lines taller than a page).
double ReportPaginator::cutBelow(const QList<Cell>& cells, double from, double room)
{
    // -1 marks that no cell has lines left yet.
    double cut = -1;
    for (const Cell& c : cells) {
        double cellCut = from;
        bool remaining = false;
        for (double bottom : c.box.lineBottoms()) {
            // Lines ending at or above from (with 0.001 mm slack) were already placed.
            if (bottom <= from + 0.001) continue;
            remaining = true;
            if (room <= 0) {
                cellCut = bottom;
                break;
            }
            // The last line that fits is kept; if a cell's first remaining line does not fit,
            // cellCut stays at from, which pulls the whole cut back to from.
            if (bottom - from <= room) cellCut = bottom;
        }
        // Cells with nothing left do not limit the cut. With cells whose lines end at 5, 10, 15
        // and 8, 16, from 0 and room 12, the cut is min(10, 8) = 8.
        if (remaining) cut = cut < 0 ? cellCut : qMin(cut, cellCut);
    }
    return cut < 0 ? from : cut;
}

// Estimates the start of each visible section: caption plus 0.5, then for tables the header,
// padding and one body line, or for fields one line plus 0.3 padding on each side. Children of
// hidden sections are skipped.
ReportPaginator::SectionStart ReportPaginator::tallestStart(const QList<ReportSection>& sections, const QFont& font,
                                                            const QFont& bold, double bodyWidth, double indent)
{
    SectionStart tallest;
    for (const ReportSection& section : sections) {
        if (!section.visible) continue;
        SectionStart start;
        start.name = section.caption.isEmpty() ? section.pipeline : section.caption;
        if (!section.caption.isEmpty())
            start.height += ReportTextBox(section.caption, bold, bodyWidth - indent, ReportAlignment::Left).heightMm() + 0.5;
        if (section.type == ReportSectionType::Table) {
            QList<double> columnX, columnWidth;
            computeColumns(section.columns, bodyWidth, indent, columnX, columnWidth);
            double header = 0;
            for (int i = 0; i < section.columns.size(); ++i)
                header = qMax(header, ReportTextBox(section.columns[i].header, bold, columnWidth[i],
                                                    section.columns[i].alignment)
                                          .heightMm());
            // Header cells are measured at the widths computeColumns gives, as drawTableHeader
            // does; the body row is one line of the plain font.
            start.height += header + 2 * kCellPadding + lineHeightMm(font) + 2 * kCellPadding;
        } else if (!section.columns.isEmpty()) {
            start.height += qMax(lineHeightMm(bold), lineHeightMm(font)) + 2 * 0.3;
        }
        // The tallest single start wins; starts are compared, not added.
        if (start.height > tallest.height) tallest = start;
        const SectionStart child = tallestStart(section.sections, font, bold, bodyWidth, indent + kNestIndent);
        if (child.height > tallest.height) tallest = child;
    }
    return tallest;
}

// An empty result means the layout fits. Width is checked first, then the fixed heights every page
// needs, built as startPage builds them, against the same room that bodyBottom leaves.
QString ReportPaginator::layoutProblem(const ReportLayout& layout)
{
    const ReportMargins& margins = layout.page.margins;
    const double width = layout.pageWidthMm();
    const double bodyWidth = width - margins.left - margins.right;
    if (bodyWidth < kMinBodyWidth)
        return QStringLiteral("Das Formular passt nicht auf die Seite: Zwischen dem linken Rand (%1) und dem rechten "
                              "Rand (%2) bleiben auf der %3 breiten Seite %4, nötig sind mindestens %5.")
            .arg(mmText(margins.left), mmText(margins.right), mmText(width), mmText(qMax(0.0, bodyWidth)),
                 mmText(kMinBodyWidth));

    const QFont font = ReportUnits::font(layout.fontFamily, layout.fontSize);
    const QFont bold = ReportUnits::font(layout.fontFamily, layout.fontSize, true);
    const QFont titleFont = ReportUnits::font(layout.fontFamily, layout.fontSize * 1.6, true);
    QStringList parts;
    double needed = 0;
    // Company header estimate: name and address lines or the logo, whichever is taller, plus 1 and
    // 2 mm around the rule.
    if (layout.companyHeader) {
        needed += qMax(lineHeightMm(bold) + lineHeightMm(font), kLogoHeight) + 3;
        parts << QStringLiteral("Firmenkopf");
    }
    if (!layout.title.isEmpty()) {
        needed += ReportTextBox(layout.title, titleFont, bodyWidth, ReportAlignment::Left).heightMm() + 2;
        parts << QStringLiteral("Titel");
    }
    const SectionStart start = tallestStart(layout.sections, font, bold, bodyWidth, 0);
    // The name stays empty when no visible section adds any height, and then nothing is added for
    // sections.
    if (!start.name.isEmpty()) {
        needed += start.height;
        parts << QStringLiteral("Überschrift, Kopfzeile und eine Zeile von \"%1\"").arg(start.name);
    }
    const double height = layout.pageHeightMm();
    const double available = height - margins.top - margins.bottom - (layout.footer ? kFooterHeight : 0);
    if (needed <= available) return {};
    if (parts.isEmpty()) parts << QStringLiteral("der Inhalt");
    // Parts are listed as "A, B sowie C"; with none listed, the message names "der Inhalt".
    const QString last = parts.takeLast();
    const QString what = parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" sowie ") + last;
    return QStringLiteral("Das Formular passt nicht auf die Seite: Zwischen dem oberen Rand (%1) und dem unteren "
                          "Rand (%2)%3 bleiben auf der %4 hohen Seite %5, %6 brauchen aber %7. Bitte Ränder, "
                          "Schriftgröße, Titel oder Spaltenköpfe verkleinern.")
        .arg(mmText(margins.top), mmText(margins.bottom),
             layout.footer ? QStringLiteral(" mit der Fußzeile") : QString(), mmText(height),
             mmText(qMax(0.0, available)), what, mmText(needed));
}
