/*
 * Adapts a data set to the grid's column layout. A TJEXDataSetModel built over the data set holds
 * the bound fields, and each grid column after the fixed column 0 is mapped to its source column
 * by field name. The source's reset, insert, remove and change signals are passed on as this
 * model's own, and a value change is widened to its whole row. Text visibility, colours, fonts,
 * tips, pictures and edit rights are asked of the grid per cell, using 1-based rows, while raw
 * values and edits go through the source. After the grid's columns change, columnsChanged has to
 * run so the source serves exactly the bound fields.
 */
#include "GUX/TDBJEXGridModel.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TJEXGridBitmaps.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXDataSetModel.h"

#include <QFont>
#include <QPixmap>
#include <QSignalBlocker>

// m_source starts null, so a null data set leaves a model with no rows.
TDBJEXGridModel::TDBJEXGridModel(TDBJEXGrid* grid, TJEXDataSet* dataSet) : m_grid(grid), m_source(nullptr)
{
    connectSource(dataSet);
}

void TDBJEXGridModel::setDataSet(TJEXDataSet* dataSet)
{
    // The reset brackets the swap, so views drop their indexes into the old source before it is
    // deleted. A null data set leaves m_source null and rowCount at 0.
    beginResetModel();
    delete m_source;
    m_source = nullptr;
    connectSource(dataSet);
    endResetModel();
}

void TDBJEXGridModel::connectSource(TJEXDataSet* dataSet)
{
    if (!dataSet)
        return;
    // The source is parented to this model. setEditable opens its fields to edits, which flags and
    // setData then narrow per cell.
    m_source = new TJEXDataSetModel(dataSet, this);
    m_source->setEditable(true);
    // Row signals are forwarded one to one because this model numbers its rows like the source.
    // Columns are not forwarded, since they are remapped on every read.
    connect(m_source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(m_source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(m_source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(m_source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(m_source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(m_source, &QAbstractItemModel::dataChanged, this, &TDBJEXGridModel::onSourceDataChanged);
}

void TDBJEXGridModel::columnsChanged()
{
    beginResetModel();
    if (m_source) {
        // The source serves exactly the bound fields, hidden ones included.
        QStringList fields;
        // Column 0 is the indicator column and is skipped, as are columns without a field. For
        // grid columns [indicator, "A", "", "B"] the source serves A and B.
        for (int c = 1; c < m_grid->ColumnCount(); ++c)
            if (!m_grid->Column(c).FieldName.isEmpty())
                fields << m_grid->Column(c).FieldName;
        // The blocker keeps the source's own reset signals away from the lambdas above, which
        // would otherwise nest a second begin/endResetModel inside this one.
        QSignalBlocker block(m_source);
        m_source->setColumns(fields);
    }
    endResetModel();
}

void TDBJEXGridModel::headerChanged()
{
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TDBJEXGridModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // A changed value may change the row's colouring, so the whole row repaints.
    if (columnCount() > 0 && topLeft.isValid())
        emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
}

int TDBJEXGridModel::rowCount(const QModelIndex& parent) const
{
    // Only the top level has rows, and the table is empty without a source.
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int TDBJEXGridModel::columnCount(const QModelIndex& parent) const
{
    // Columns are counted from the grid, not the source, so the indicator column and unbound
    // columns are included.
    return parent.isValid() ? 0 : m_grid->ColumnCount();
}

QModelIndex TDBJEXGridModel::sourceIndex(const QModelIndex& index) const
{
    // Column 0, columns out of range and columns whose field the source does not serve
    // (columnOfField below 0) all yield an invalid source index.
    if (!m_source || !index.isValid() || index.column() <= 0 || index.column() >= m_grid->ColumnCount())
        return {};
    const int column = m_source->columnOfField(m_grid->Column(index.column()).FieldName);
    return column < 0 ? QModelIndex() : m_source->index(index.row(), column);
}

QVariant TDBJEXGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_source)
        return {};
    // Grid rows are 1-based with row 0 as the header (headerData asks CellColor for row 0), so
    // model row 0 is grid row 1.
    const int gridRow = index.row() + 1;
    switch (role) {
    // CellTextRole returns the raw value even where DisplayRole is suppressed, so the value can
    // still be read where a mark replaces the text.
    case CellTextRole:
        return m_source->data(sourceIndex(index), Qt::DisplayRole);
    case Qt::DisplayRole:
        // Picture cells show no text because the image comes through DecorationRole. Progress
        // cells show the grid's progress text, and text cells go on to the checks below.
        switch (m_grid->Column(index.column()).Kind) {
        case TDBJEXCellKind::Picture:
            return {};
        case TDBJEXCellKind::Progress:
            return m_grid->CellProgressText(gridRow, index.column());
        case TDBJEXCellKind::Text:
            break;
        }
        // The grid can blank a text cell's shown value while the raw value stays readable through
        // CellTextRole.
        if (m_grid->CellTextHidden(gridRow, index.column()))
            return {};
        return m_source->data(sourceIndex(index), Qt::DisplayRole);
    case Qt::DecorationRole: {
        const QPixmap picture = m_grid->CellPicture(gridRow, index.column());
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    case Qt::TextAlignmentRole:
        // Picture and progress cells are centred, and text cells take the source's alignment.
        if (m_grid->Column(index.column()).Kind != TDBJEXCellKind::Text)
            return QVariant(Qt::AlignCenter);
        return m_source->data(sourceIndex(index), role);
    case Qt::ToolTipRole: {
        const QString hint = m_grid->CellHint(gridRow, index.column());
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    // Each colouring role returns an empty variant when the grid sets no valid colour, so the
    // view's default applies.
    case Qt::ForegroundRole: {
        const QColor c = m_grid->CellColor(gridRow, index.column()).text;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor c = m_grid->CellColor(gridRow, index.column()).brush;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: {
        // A font is built only when strike-out or bold is set. It starts from the grid's font so
        // family and size match the rest of the grid.
        const TDBJEXGrid::CellLook look = m_grid->CellColor(gridRow, index.column());
        if (!look.strikeOut && !look.bold)
            return {};
        QFont f = m_grid->font();
        f.setStrikeOut(look.strikeOut);
        f.setBold(look.bold);
        return f;
    }
    default:
        return m_source->data(sourceIndex(index), role);
    }
}

QVariant TDBJEXGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the grid's columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_grid->ColumnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    // The sort arrow appears only on the indicated column and only while the grid shows the
    // indicator. Its direction follows SortIndicatorAscending.
    const bool sortColumn = m_grid->SortIndicatorShown() && section == m_grid->SortIndicatorColumn();
    switch (role) {
    case Qt::DisplayRole:
        return m_grid->Column(section).Header;
    case Qt::DecorationRole:
        if (!sortColumn)
            return {};
        return TJEXGridBitmaps::bitmap(m_grid->SortIndicatorAscending() ? QStringLiteral("NAVIGATE_UP")
                                                                        : QStringLiteral("NAVIGATE_DOWN"));
    case Qt::FontRole: {
        QFont f = m_grid->font();
        // Header boldness comes from the grid's look for row 0.
        f.setBold(m_grid->CellColor(0, section).bold);
        return f;
    }
    // FieldNameRole lets a view map a header section back to its bound field.
    case TJEXDataSetModel::FieldNameRole:
        return m_grid->Column(section).FieldName;
    default:
        return {};
    }
}

Qt::ItemFlags TDBJEXGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Every valid cell is enabled and selectable. The edit and check flags are added only where
    // the grid allows editing the cell and the source field also grants them, so both have to
    // agree.
    if (m_grid->CanEditCell(index.row() + 1, index.column()))
        f |= m_source->flags(sourceIndex(index)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    return f;
}

bool TDBJEXGridModel::sourceEditable(const QModelIndex& index) const
{
    const QModelIndex src = sourceIndex(index);
    // Unlike flags, this skips the grid's CanEditCell and asks only the bound field.
    return src.isValid() && (m_source->flags(src) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
}

bool TDBJEXGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const QModelIndex src = sourceIndex(index);
    // flags() applies both the grid's check and the field's check, so a write to a read-only cell
    // returns false.
    if (!src.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QVariant v = value;
    // The field kind is read from the data set through the source column's field index. Without a
    // data set or a field index the value is written as given.
    TJEXDataSet* ds = m_source->dataSet();
    const int field = m_source->fieldIndexOfColumn(src.column());
    // Text cells lose their line feeds (carriage returns stay), as the ERP's grids store them.
    if (role == Qt::EditRole && ds && field >= 0 && ds->fieldAt(field).kind == TJEXFieldKind::String)
        v = value.toString().remove(QLatin1Char('\n'));
    // Example: an EditRole write of "a\r\nb" into a String field stores "a\rb". Other roles and
    // field kinds pass unchanged.
    return m_source->setData(src, v, role);
}
