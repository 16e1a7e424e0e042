#pragma once

#include <QList>
#include <QString>
#include <optional>

// The column-state text of a data grid, as stored per user in REGISTRY:
//   count # widths # order # flags
// e.g. "4#20,120,80,0#0,1,2,3#1,1,1,1" for the fixed column and three data
// columns, the third hidden (width 0). The order lists the column index at
// each visual position; a flag "0" marks a column that an old version removed
// instead of hiding it.
//
// Stored texts come from any workstation and version, so reading is strict
// about the shape and lenient about the size: counts and lists are capped,
// and callers fit the lists to their grid before applying them.
class TJEXColumnStates {
public:
    static constexpr int kMaxColumns = 512;
    static constexpr int kMaxWidth = 10000;

    int Count = 0;
    QList<int> Widths;
    QList<int> Order;
    QList<int> Flags;

    // Nothing when the text is empty or damaged (not four parts, a count or
    // entry that is no number, a count outside 1..kMaxColumns).
    static std::optional<TJEXColumnStates> Parse(const QString& text);
    QString ToString() const;

    // Old texts: every column with flag 0 becomes flag 1 with width 0.
    // True when something changed.
    bool ConvertOldFlags();
    // Fits the lists to a grid of columnCount columns: columns the text does
    // not know are appended hidden (width 0, flag 1, order entry Count + n);
    // entries beyond the grid are dropped. Count becomes columnCount.
    void FitTo(int columnCount);
    // True when each list has an entry for every one of the Count columns the
    // text names; a shorter list is a damaged text, not a partial layout.
    bool IsComplete() const;
    // True when Order holds each of 0..n-1 exactly once and starts with the
    // fixed column 0.
    bool OrderIsValid(int n) const;
};
