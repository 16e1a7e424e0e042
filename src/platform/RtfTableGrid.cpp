#include "platform/RtfTableGrid.h"

#include <QSet>
#include <algorithm>

namespace {
constexpr int kDefaultCellTwips = 1440;  // a cell without \cellx: an inch
constexpr int kMinCellTwips = 15;        // a pixel
// Cell edges go further than a page, but not without end: an edge beyond is
// taken as this one, and the cells after it are a pixel wide each, so that a
// row written back is placed the same again.
constexpr int kMaxEdgeTwips = 2000000;

bool hasContent(const RtfCell& cell)
{
    for (const RtfCellItem& item : cell) {
        if (item.table)
            return true;
        for (const RtfRun& run : item.paragraph.runs)
            if (!run.text.isEmpty())
                return true;
    }
    return false;
}

int firstGiven(int a, int b, int c)
{
    for (const int value : {a, b, c})
        if (value >= 0)
            return value;
    return 0;
}
}  // namespace

// The cells of a row with their edges; a cell merged into the one before it
// widens that one and gives it its text.
QList<RtfTableGrid::Placed> RtfTableGrid::place(const RtfTableRow& row)
{
    QList<Placed> placed;
    const qsizetype count = qMax(row.cells.size(), row.definitions.size());
    int previous = row.left;
    for (qsizetype i = 0; i < count; ++i) {
        const RtfCellDefinition definition = i < row.definitions.size() ? row.definitions[i] : RtfCellDefinition{};
        const int unDefined = previous + kDefaultCellTwips <= kMaxEdgeTwips ? previous + kDefaultCellTwips
                                                                           : previous + kMinCellTwips;
        const int given = i < row.definitions.size() ? qBound(-kMaxEdgeTwips, definition.right, kMaxEdgeTwips)
                                                     : unDefined;
        const int right = qMax(given, previous + kMinCellTwips);
        const RtfCell content = i < row.cells.size() ? row.cells[i] : RtfCell{};
        if (definition.merged && !placed.isEmpty()) {
            placed.last().right = right;
            if (hasContent(content))
                placed.last().content += content;
        } else {
            placed.append(Placed{previous, right, content, definition});
        }
        previous = right;
    }
    return placed;
}

RtfBorders RtfTableGrid::drawnBorders(const RtfTableRow& row, const RtfBorders& cell)
{
    const RtfBorders& r = row.borders;
    RtfBorders drawn;
    drawn.top = firstGiven(cell.top, r.top, r.horizontal);
    drawn.bottom = firstGiven(cell.bottom, r.bottom, r.horizontal);
    drawn.left = firstGiven(cell.left, r.left, r.vertical);
    drawn.right = firstGiven(cell.right, r.right, r.vertical);
    return drawn;
}

RtfTableGrid::RtfTableGrid(const QList<RtfTableRow>& rows)
{
    QList<QList<Placed>> placedRows;
    placedRows.reserve(rows.size());
    QSet<int> edges;
    for (const RtfTableRow& row : rows) {
        placedRows.append(place(row));
        edges.insert(row.left);
        for (const Placed& cell : std::as_const(placedRows.last())) {
            edges.insert(cell.left);
            edges.insert(cell.right);
        }
    }
    m_edges = QList<int>(edges.begin(), edges.end());
    std::sort(m_edges.begin(), m_edges.end());
    m_rows = int(rows.size());
    m_gap = rows.isEmpty() ? 0 : rows.first().gap;

    QHash<int, int> columnOf;
    for (int i = 0; i < m_edges.size(); ++i)
        columnOf.insert(m_edges[i], i);
    QList<int> lastCellAt(qMax(0, columns()), -1);  // per column: the cell that last started there
    for (int r = 0; r < m_rows; ++r) {
        for (const Placed& placed : std::as_const(placedRows[r])) {
            const int column = columnOf.value(placed.left);
            const int span = columnOf.value(placed.right) - column;
            const int above = lastCellAt.value(column, -1);
            if (placed.definition.verticalMerged && above >= 0 && m_cells[above].columnSpan == span
                && m_cells[above].row + m_cells[above].rowSpan == r) {
                Cell& merged = m_cells[above];
                ++merged.rowSpan;
                if (hasContent(placed.content))
                    merged.content += placed.content;
                continue;
            }
            Cell cell{r, column, 1, span, placed.content, drawnBorders(rows[r], placed.definition.borders),
                      placed.definition, placed.definition.verticalMerged};
            m_hasBorders = m_hasBorders || cell.borders.top > 0 || cell.borders.bottom > 0 || cell.borders.left > 0
                || cell.borders.right > 0;
            lastCellAt[column] = int(m_cells.size());
            m_cells.append(cell);
        }
    }
}

QList<QList<RtfTableRow>> RtfTableGrid::split(const QList<RtfTableRow>& rows, qsizetype maxCells)
{
    // A place costs a character of the document, a cell at least five bytes
    // of the text read (its \cell or \cellx): a grid of at most four places
    // for each cell never grows beyond its text.
    constexpr qsizetype kPlacesPerCell = 4;
    QList<QList<RtfTableRow>> chunks;
    QSet<int> edges;
    qsizetype cells = 0;
    for (const RtfTableRow& row : rows) {
        QSet<int> rowEdges{row.left};
        const QList<Placed> placed = place(row);
        for (const Placed& cell : placed)
            rowEdges.insert(cell.right);
        // Counted as placed, so that the rows written back split alike.
        const qsizetype rowCells = placed.size();
        const QSet<int> joined = edges + rowEdges;
        const qsizetype places = (joined.size() - 1) * (chunks.isEmpty() ? 1 : chunks.last().size() + 1);
        if (!chunks.isEmpty() && places <= maxCells && places <= kPlacesPerCell * (cells + rowCells)) {
            edges = joined;
            cells += rowCells;
            chunks.last().append(row);
            continue;
        }
        chunks.append({row});
        edges = rowEdges;
        cells = rowCells;
    }
    return chunks;
}
