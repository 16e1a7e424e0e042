/*
 * Adapts a TJEXDataSet to Qt's table model for the grids. The constructor turns the data set's
 * reset, row insert and remove, and value-change signals into the matching begin/end calls and
 * dataChanged, so views follow the rows without reading the database themselves. Columns are
 * worked out again at every reset, because a data set's fields exist only once it is open. Cells
 * are read through value and displayText by row, and edits go through moveTo, edit and setValue on
 * the current row.
 */
#include "platform/TJEXDataSetModel.h"

#include "platform/TJEXDataSet.h"

TJEXDataSetModel::TJEXDataSetModel(TJEXDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), m_ds(dataSet)
{
    connect(dataSet, &TJEXDataSet::aboutToReset, this, &TJEXDataSetModel::onAboutToReset);
    connect(dataSet, &TJEXDataSet::resetDone, this, &TJEXDataSetModel::onResetDone);
    // Each signal pair carries one row, so the begin call names a single-row range; the data set
    // has to emit the "about to" signal before its rows change and the matching done signal after.
    connect(dataSet, &TJEXDataSet::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(dataSet, &TJEXDataSet::rowInserted, this, [this](int) { endInsertRows(); });
    connect(dataSet, &TJEXDataSet::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataSet, &TJEXDataSet::rowRemoved, this, [this](int) { endRemoveRows(); });
    connect(dataSet, &TJEXDataSet::rowValuesChanged, this, &TJEXDataSetModel::onRowValuesChanged);
    rebuildColumns();
}

void TJEXDataSetModel::setColumns(const QStringList& fieldNames)
{
    beginResetModel();
    m_wanted = fieldNames;
    rebuildColumns();
    endResetModel();
}

void TJEXDataSetModel::rebuildColumns()
{
    m_columnNames.clear();
    m_fieldIndexes.clear();
    if (!m_ds)
        return;
    // With no named columns, every field whose visible flag is set becomes a column, in field
    // order. Named columns keep the given order, even names the data set does not know.
    if (m_wanted.isEmpty()) {
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            if (m_ds->fieldAt(i).visible) {
                m_columnNames << m_ds->fieldAt(i).name;
                m_fieldIndexes << i;
            }
        return;
    }
    for (const QString& name : std::as_const(m_wanted)) {
        m_columnNames << name;
        m_fieldIndexes << m_ds->fieldIndex(name);  // -1 until the field exists (set before open)
    }
}

void TJEXDataSetModel::onAboutToReset()
{
    // Only the first of several aboutToReset signals opens a model reset; onResetDone closes it
    // once, so begin and end calls stay paired.
    if (!m_resetting) {
        m_resetting = true;
        beginResetModel();
    }
}

void TJEXDataSetModel::onResetDone()
{
    // The new result may list its fields at other indexes, so columns are looked up again before
    // the reset ends.
    rebuildColumns();
    if (m_resetting) {
        m_resetting = false;
        endResetModel();
    }
}

void TJEXDataSetModel::onRowValuesChanged(int row)
{
    // A row the model does not count, or a model with no columns, emits nothing, because index()
    // would be invalid there.
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TJEXDataSetModel::fieldIndexOfColumn(int column) const
{
    return m_fieldIndexes.value(column, -1);
}

int TJEXDataSetModel::columnOfField(const QString& fieldName) const
{
    for (int c = 0; c < m_columnNames.size(); ++c)
        if (m_columnNames.at(c).compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int TJEXDataSetModel::rowCount(const QModelIndex& parent) const
{
    // A closed data set shows no rows, whatever its row count says.
    if (parent.isValid() || !m_ds || !m_ds->isOpen())
        return 0;
    return m_ds->rowCount();
}

int TJEXDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columnNames.size());
}

QVariant TJEXDataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_ds || index.row() >= rowCount())
        return {};
    const int field = fieldIndexOfColumn(index.column());
    if (field < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // A Boolean field without onGetText shows only its check state, so its display text is
        // left empty.
        if (m_ds->fieldAt(field).kind == TJEXFieldKind::Boolean && !m_ds->fieldAt(field).onGetText)
            return {};  // shown as a check box
        return m_ds->displayText(index.row(), field);
    case Qt::EditRole:
    case ValueRole:
        return m_ds->value(index.row(), field);
    case Qt::CheckStateRole:
        if (m_ds->fieldAt(field).kind != TJEXFieldKind::Boolean)
            return {};
        return m_ds->value(index.row(), field).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        const TJEXFieldKind kind = m_ds->fieldAt(field).kind;
        if (kind == TJEXFieldKind::Integer || kind == TJEXFieldKind::LargeInt || kind == TJEXFieldKind::Float)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    default:
        return {};
    }
}

QVariant TJEXDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const int field = fieldIndexOfColumn(section);
    if (role == FieldNameRole)
        return m_columnNames.at(section);
    if (role == Qt::DisplayRole)
        return field >= 0 ? m_ds->fieldAt(field).label() : m_columnNames.at(section);
    return {};
}

Qt::ItemFlags TJEXDataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int field = fieldIndexOfColumn(index.column());
    // A cell can be changed only when the model is editable, the data set is not read-only, and
    // the column names a known field that is neither read-only nor calculated. Boolean fields
    // become checkable rather than editable.
    if (m_editable && m_ds && !m_ds->isReadOnly() && field >= 0 && !m_ds->fieldAt(field).readOnly
        && !m_ds->fieldAt(field).calculated) {
        f |= m_ds->fieldAt(field).kind == TJEXFieldKind::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
}

bool TJEXDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int field = fieldIndexOfColumn(index.column());
    QVariant v = value;
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    // Moving may post or cancel a row still being edited. If that is refused, the current row
    // stays elsewhere; if edit() is refused, nothing is changed either way.
    m_ds->moveTo(index.row());
    if (m_ds->currentRow() != index.row() || !m_ds->edit())
        return false;
    // The value only goes into the edit buffer; it is saved when the data set posts the row.
    m_ds->setValue(field, v);
    return true;
}
