#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextFormat>
#include <memory>

// What the RTF reader gathers of a text before it becomes part of a
// document: paragraphs as runs of text, and tables as rows of cells with
// their definitions (\trowd ... \cellx), which may hold tables of their own.

struct RtfRun {
    QString text;
    QTextCharFormat format;
};

struct RtfParagraph {
    QTextBlockFormat block;
    QTextCharFormat chars;
    QList<RtfRun> runs;
};

// Border widths in twips: -1 not given, 0 none.
struct RtfBorders {
    int top = -1, left = -1, bottom = -1, right = -1;
    int horizontal = -1, vertical = -1;  // a row's inner borders
};

struct RtfCellDefinition {
    int right = 0;                // \cellx
    bool merged = false;          // \clmrg: part of the cell before it
    bool verticalMerged = false;  // \clvmrg: part of the cell above it
    RtfBorders borders;
    QByteArray words;  // shading, vertical alignment and the like, as read
    int shadingColor = -1, patternColor = -1, shading = 0;  // \clcbpat, \clcfpat, \clshdng
};

struct RtfTable;

// A paragraph of a cell, or a table within it.
struct RtfCellItem {
    RtfParagraph paragraph;
    std::shared_ptr<RtfTable> table;
};
using RtfCell = QList<RtfCellItem>;

struct RtfTableRow {
    QList<RtfCell> cells;
    QList<RtfCellDefinition> definitions;
    int left = 0;  // \trleft
    int gap = 0;   // \trgaph: half the space between cells
    RtfBorders borders;
    QByteArray words;  // height, alignment and the like, as read
};

struct RtfTable {
    QList<RtfTableRow> rows;
};
