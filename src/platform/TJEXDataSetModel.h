#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class TJEXDataSet;

// Table model over a data set for the grids: one row per buffered row, one
// column per visible field (or the fields named with setColumns). Display
// texts come from the data set (formats, onGetText, calculated fields);
// Boolean fields also give a check state. Nothing is read from the database
// per cell.
class TJEXDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int FieldNameRole = Qt::UserRole + 1;   // header: the field name
    static constexpr int ValueRole = Qt::UserRole + 2;       // cell: the raw value

    explicit TJEXDataSetModel(TJEXDataSet* dataSet, QObject* parent = nullptr);

    void setColumns(const QStringList& fieldNames);  // empty: every visible field
    QStringList columns() const { return m_columnNames; }
    int fieldIndexOfColumn(int column) const;
    int columnOfField(const QString& fieldName) const;
    void setEditable(bool on) { m_editable = on; }   // cells editable through setData (check boxes of lists)
    TJEXDataSet* dataSet() const { return m_ds; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void rebuildColumns();
    void onAboutToReset();
    void onResetDone();
    void onRowValuesChanged(int row);

    QPointer<TJEXDataSet> m_ds;
    QStringList m_wanted;
    QStringList m_columnNames;
    QList<int> m_fieldIndexes;
    bool m_editable = false;
    bool m_resetting = false;
};
