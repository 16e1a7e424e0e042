#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class TDBJEXGrid;
class TJEXDataSet;
class TJEXDataSetModel;

// The table model of a data grid: the grid's columns over the data set model,
// with the fixed indicator column 0 in front. Header texts, sort glyph and
// the status colouring of rows come from the grid.
class TDBJEXGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int CellTextRole = Qt::UserRole + 10;  // the cell's text, also where a mark is drawn

    TDBJEXGridModel(TDBJEXGrid* grid, TJEXDataSet* dataSet);

    TJEXDataSetModel* sourceModel() const { return m_source; }
    // Serves another data set (a model reset; the view keeps its model).
    void setDataSet(TJEXDataSet* dataSet);
    void columnsChanged();
    void headerChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Whether the bound field itself takes edits (writable, not calculated).
    bool sourceEditable(const QModelIndex& index) const;

private:
    QModelIndex sourceIndex(const QModelIndex& index) const;
    void connectSource(TJEXDataSet* dataSet);
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    TDBJEXGrid* m_grid;
    TJEXDataSetModel* m_source;
};
