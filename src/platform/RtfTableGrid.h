#pragma once

#include "platform/RtfTableModel.h"

#include <QList>

// The grid of a table read from RTF: its columns are the union of the cell
// edges of all rows, so rows with cells of other widths and merged cells
// (\clmgf/\clmrg, \clvmgf/\clvmrg) each keep their own cells, which span
// columns and rows of the grid. No cell, and no text of a merged cell, is
// dropped.
class RtfTableGrid {
public:
    struct Cell {
        int row = 0, column = 0;
        int rowSpan = 1, columnSpan = 1;
        RtfCell content;
        RtfBorders borders;  // as drawn: every side given (0: none)
        RtfCellDefinition definition;  // as read (shading, alignment words)
        bool strayMerge = false;  // marked to join the cell above, where there is none
    };

    explicit RtfTableGrid(const QList<RtfTableRow>& rows);

    int rows() const { return m_rows; }
    int columns() const { return int(m_edges.size()) - 1; }
    const QList<int>& edges() const { return m_edges; }  // the table's left edge, then each column's right edge
    int gap() const { return m_gap; }
    bool hasBorders() const { return m_hasBorders; }
    const QList<Cell>& cells() const { return m_cells; }

    // Consecutive rows whose grid stays within `maxCells` places and within a
    // few places for each cell read, so that a text of many rows with ever
    // other cell edges never makes a grid of millions of empty places; every
    // row is in one of them (a part of its own is a table of its own).
    static QList<QList<RtfTableRow>> split(const QList<RtfTableRow>& rows, qsizetype maxCells);

private:
    struct Placed {
        int left = 0, right = 0;
        RtfCell content;
        RtfCellDefinition definition;
    };
    static QList<Placed> place(const RtfTableRow& row);
    static RtfBorders drawnBorders(const RtfTableRow& row, const RtfBorders& cell);

    QList<int> m_edges;
    int m_rows = 0;
    int m_gap = 0;
    bool m_hasBorders = false;
    QList<Cell> m_cells;
};
