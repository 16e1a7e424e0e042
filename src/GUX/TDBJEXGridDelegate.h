#pragma once

#include <QStyledItemDelegate>

class TDBJEXGrid;

// Paints the cells of a data grid: bands and the active row behind the
// text, the row indicator in the fixed column, and the status marks in the
// "STADIUM" and "LIEF_STATUS" columns, pictures and progress bars.
class TDBJEXGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDBJEXGridDelegate(TDBJEXGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The status mark of a cell (row 1-based); nothing when none is drawn there.
    void DrawStatusMark(QPainter* painter, const QRect& rect, int row, int column) const;

    // A picture cell: the image chosen by the cell's value, centred.
    void DrawPicture(QPainter* painter, const QRect& rect, int row, int column) const;
    // A progress cell: the bar filled to the value, with the percentage centred on it.
    void DrawProgress(QPainter* painter, const QRect& rect, int row, int column) const;

private:
    void paintIndicator(QPainter* painter, const QRect& rect, bool current) const;

    TDBJEXGrid* m_grid;
};
