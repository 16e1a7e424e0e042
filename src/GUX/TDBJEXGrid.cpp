/*
 * Shows a TJEXDataSet's rows in a QTableView through a TDBJEXGridModel. View column 0 is a narrow
 * fixed column with no field, and data columns follow in m_columns order, so m_columns indices
 * match view columns. The public API counts rows from 1 and uses row 0 for the header, while model
 * indices count data rows from 0. The m_adjusting flag marks size and move changes the grid makes
 * itself, so handlers treat only the rest as user actions. Column widths, hidden state and order
 * round-trip through a state string, which setDataSet saves before swapping models and applies
 * again afterwards.
 */
#include "GUX/TDBJEXGrid.h"

#include "GUX/GUXColor.h"
#include "GUX/TDBJEXGridDelegate.h"
#include "GUX/TDBJEXGridModel.h"
#include "GUX/TGUXStyle.h"
#include "GUX/TJEXSortFieldMap.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "GUX/TGUXReport.h"
#include "platform/TJEXDisplayFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QStyle>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {
const QString kStadium = QStringLiteral("STADIUM");
const QString kLiefStatus = QStringLiteral("LIEF_STATUS");
// The only non-empty sort direction that IsAllowedSort accepts; it is appended straight to the
// sort expression.
const QString kDesc = QStringLiteral(" DESC");
// Also the header's minimum section size, so no column can be dragged narrower than the fixed
// column.
constexpr int kFixedColumnWidth = 20;
constexpr int kRowGrip = 3;  // pixels around a row border that take a drag

// Replaces "\r\n" before the single characters, so a Windows line break becomes one space, not
// two: "a\r\nb" gives "a b".
QString oneLine(QString text)
{
    // A cell's own tabs and line breaks would split the copied table.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}
}  // namespace

TDBJEXGrid::TDBJEXGrid(QWidget* parent) : QTableView(parent)
{
    // The fixed column has no field; RowBorderAt only offers row borders for drag-sizing inside
    // this column.
    TDBJEXGridColumn fixed;
    fixed.DesignWidth = kFixedColumnWidth;
    m_columns.push_back(fixed);

    // Stored $BBGGRR values pass through the same GUXColor conversion as colours set later.
    m_activeRowColor = FromStoredColor(0xF8F8F8);
    m_band1 = FromStoredColor(0xFFFFFF);
    m_band2 = FromStoredColor(0xF5F5F5);
    setItemDelegate(new TDBJEXGridDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    viewport()->setMouseTracking(true);  // the row-size cursor over row borders

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(kFixedColumnWidth);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this, &TDBJEXGrid::DoCanSort);
    connect(header, &QHeaderView::sectionResized, this, &TDBJEXGrid::onSectionResized);
    // The remembered fill width only changes when the fill column itself gets a positive size from
    // outside fillWidth. m_filling drops the resizes that fillWidth makes, so a stretched width is
    // never stored as the minimum. Each resize of any column then lets the fill column take up or
    // give back space.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int newSize) {
        if (m_filling)
            return;
        if (column == fillColumn() && newSize > 0)
            m_fillWidth = newSize;
        fillWidth();
    });
    connect(header, &QHeaderView::sectionMoved, this, &TDBJEXGrid::onSectionMoved);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &TDBJEXGrid::onRowResized);
    // Both click signals hand the form a 1-based row and the view column, where column 0 is the
    // fixed column.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (OnDblClickCell)
            OnDblClickCell(index.row() + 1, index.column());
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (OnClickCell)
            OnClickCell(index.row() + 1, index.column());
    });
    // With no model yet, this creates the empty model and connects the selection. The first real
    // data set then goes into that model by a reset.
    setDataSet(nullptr);
    setRowHeight(m_minRowHeight);
}

// m_model is destroyed before the QTableView base, so the view drops it first. The selection model
// belongs to the old model and is deleted by hand, the same way setDataSet does it.
TDBJEXGrid::~TDBJEXGrid()
{
    QItemSelectionModel* selection = selectionModel();
    setModel(nullptr);
    delete selection;
}

// The header's geometry needs its size hint, which measures every column
// title. Grids are set up long before anyone sees them (forms created at
// start, pages not yet chosen), so a hidden grid leaves that to its first show.
void TDBJEXGrid::updateGeometries()
{
    if (!isVisible()) {
        m_geometriesPending = true;
        return;
    }
    // Cleared before the base call, so a later hide can mark the geometry as pending again.
    m_geometriesPending = false;
    QTableView::updateGeometries();
}

void TDBJEXGrid::showEvent(QShowEvent* event)
{
    // Captions are fitted first so that the geometry computed next includes any widened columns.
    // fillWidth runs after the base show because it needs the grid visible and its viewport sized.
    FitCaptions();
    if (m_geometriesPending)
        updateGeometries();
    QTableView::showEvent(event);
    fillWidth();
}

void TDBJEXGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // A hidden grid gets its captions fitted on its next show instead.
    if (isVisible() && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        FitCaptions();
}

// Widens only columns that still sit at their design width. With a design width of 60 and a header
// hint of 74, both the column and its DesignWidth become 74, so RestoreDesign returns to the
// fitted width. A column the user set to 80 is skipped.
void TDBJEXGrid::FitCaptions()
{
    QHeaderView* header = horizontalHeader();
    // The rollback restores the earlier value on return, so a guard inside an outer guard leaves
    // the flag set for the caller.
    QScopedValueRollback guard(m_adjusting, true);
    for (int c = 1; c < ColumnCount(); ++c) {
        TDBJEXGridColumn& column = m_columns[size_t(c)];
        // A width the user or a stored layout chose stays as it is.
        if (column.DesignWidth <= 0 || isColumnHidden(c) || columnWidth(c) != column.DesignWidth)
            continue;
        const int needed = header->sectionSizeHint(c);
        if (needed > column.DesignWidth) {
            column.DesignWidth = needed;
            setColumnWidth(c, needed);
        }
    }
}

QColor TDBJEXGrid::FromStoredColor(quint32 bgr)
{
    return GUXColor::toQColor(bgr);
}

// ---- data and columns -------------------------------------------------------

void TDBJEXGrid::setDataSet(TJEXDataSet* dataSet)
{
    // The layout is saved while the old columns still exist, so widths and order survive the
    // change of data set. A grid without a model has nothing to save.
    const bool hadModel = m_model != nullptr;
    const bool hadDataSet = hadModel && m_model->sourceModel();
    const QString state = hadModel ? ColumnStatesToString() : QString();
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (hadModel && !hadDataSet) {
        // The first data set goes into the empty model of construction: handing
        // the view a new model costs far more than a reset.
        m_model->setDataSet(dataSet);
    } else {
        // Later changes get a new model. The view is switched before the old model and its
        // selection model are destroyed, so it never holds a dangling pointer. The new selection
        // model has no connections, so connectSelection must run again.
        QItemSelectionModel* oldSelection = selectionModel();
        auto oldModel = std::move(m_model);
        m_model = std::make_unique<TDBJEXGridModel>(this, dataSet);
        setModel(m_model.get());
        delete oldSelection;
        oldModel.reset();
        connectSelection();
    }
    // Design widths come first, then the saved state replaces them. StringToColumnStates changes
    // nothing when the text does not parse.
    m_model->columnsChanged();
    {
        QScopedValueRollback guard(m_adjusting, true);
        for (int c = 0; c < ColumnCount(); ++c)
            setColumnWidth(c, Column(c).DesignWidth);
    }
    if (hadModel)
        StringToColumnStates(state);

    if (!dataSet)
        return;
    connect(dataSet, &TJEXDataSet::currentRowChanged, this, &TDBJEXGrid::syncCurrentFromDataSet);
    // After a reset the columns may follow the new fields, and the count and current row are read
    // again, because the reset can change both.
    connect(dataSet, &TJEXDataSet::resetDone, this, [this] {
        if (m_autoCreateColumns)
            buildColumnsFromDataSet();
        GridGetRecordCount();
        syncCurrentFromDataSet(m_dataSet ? m_dataSet->currentRow() : -1);
    });
    connect(dataSet, &TJEXDataSet::rowInserted, this, [this] { GridGetRecordCount(); });
    connect(dataSet, &TJEXDataSet::rowRemoved, this, [this] { GridGetRecordCount(); });
    connect(dataSet, &TJEXDataSet::stateChanged, this, [this] { GridGetRecordCount(); });
    GridGetRecordCount();
    syncCurrentFromDataSet(dataSet->currentRow());
}

// Moving the view to another row moves the data set too, which can post an edited row. When the
// data set stays on another row, whether refused or failed, OnRowChanged is skipped. The view is
// then put back on the next event-loop turn, outside this signal of the selection model.
void TDBJEXGrid::connectSelection()
{
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // An invalid current index, for example during a model reset, changes nothing.
                if (!current.isValid())
                    return;
                if (m_dataSet && m_dataSet->isOpen() && m_dataSet->currentRow() != current.row()) {
                    // Leaving an edited row posts it. A refused post comes from the
                    // event loop, so it is reported here; the grid goes back to the
                    // row the data set stays on.
                    try {
                        m_dataSet->moveTo(current.row());
                    } catch (const EDatabaseError& error) {
                        TGUXReport::Error(error.userText());
                    }
                    if (m_dataSet->currentRow() != current.row()) {
                        QTimer::singleShot(0, this, [this] {
                            if (m_dataSet)
                                syncCurrentFromDataSet(m_dataSet->currentRow());
                        });
                        return;
                    }
                }
                // Repaints so that row-dependent drawing follows the new current row; OnRowChanged
                // gets the row counted from 1.
                viewport()->update();
                if (OnRowChanged)
                    OnRowChanged(current.row() + 1);
            });
}

bool TDBJEXGrid::HasOpenDataSet() const
{
    return m_dataSet && m_dataSet->isOpen();
}

// Zero without an open data set; the range checks below accept rows 1 to RecordCount only.
int TDBJEXGrid::RecordCount() const
{
    return HasOpenDataSet() ? m_dataSet->rowCount() : 0;
}

// The Design copies keep what RestoreDesign goes back to. Name falls back to the field name so
// ColumnByName finds bound columns. The column is shown explicitly in case the header still holds
// a hidden state for that index. Returns the new column's view index.
int TDBJEXGrid::AddColumn(const QString& fieldName, const QString& header, int width, int tag, const QString& name)
{
    TDBJEXGridColumn c;
    c.FieldName = fieldName;
    c.Name = name.isEmpty() ? fieldName : name;
    c.Header = header;
    c.DesignHeader = header;
    c.Tag = tag;
    c.DesignTag = tag;
    c.DesignWidth = width;
    m_columns.push_back(c);
    columnsChanged();
    const int index = ColumnCount() - 1;
    QScopedValueRollback guard(m_adjusting, true);
    setColumnHidden(index, false);
    setColumnWidth(index, width);
    return index;
}

void TDBJEXGrid::ClearColumns()
{
    // Keeps only the fixed column.
    m_columns.resize(1);
    columnsChanged();
}

void TDBJEXGrid::columnsChanged()
{
    // A sort column past the new end would point at nothing, so it is dropped.
    if (m_sortColumn >= ColumnCount())
        m_sortColumn = -1;
    if (m_model)
        m_model->columnsChanged();
}

void TDBJEXGrid::setColumnTag(int index, int tag)
{
    // The fixed column and out-of-range indices are ignored silently.
    if (index > 0 && index < ColumnCount())
        m_columns[size_t(index)].Tag = tag;
}

void TDBJEXGrid::setColumnHeader(int index, const QString& header)
{
    if (index <= 0 || index >= ColumnCount())
        return;
    m_columns[size_t(index)].Header = header;
    m_model->headerChanged();
}

// Case-insensitive, first match wins, -1 when none; the fixed column never matches.
int TDBJEXGrid::ColumnByName(const QString& name) const
{
    for (int c = 1; c < ColumnCount(); ++c)
        if (Column(c).Name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int TDBJEXGrid::ColumnOfField(const QString& fieldName) const
{
    // Unbound columns have an empty FieldName, so an empty name would otherwise match the first of
    // them.
    if (fieldName.isEmpty())
        return -1;
    for (int c = 1; c < ColumnCount(); ++c)
        if (Column(c).FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void TDBJEXGrid::setAutoCreateColumns(bool on)
{
    m_autoCreateColumns = on;
    if (on && HasOpenDataSet())
        buildColumnsFromDataSet();
}

// Keeps the fixed column and every column whose field the data set still has, then appends a
// column for each visible field not yet shown. With columns A and B and fields B, C (visible) and
// D (hidden), the result is fixed, B, C, and index 2 is added. When nothing changed, the model is
// not notified.
void TDBJEXGrid::buildColumnsFromDataSet()
{
    if (!m_dataSet || m_dataSet->fieldCount() == 0)
        return;
    std::vector<TDBJEXGridColumn> kept{m_columns.front()};
    for (size_t i = 1; i < m_columns.size(); ++i)
        if (m_dataSet->hasField(m_columns[i].FieldName))
            kept.push_back(m_columns[i]);
    // Columns are only ever dropped from the copy, so a smaller size means some were removed.
    const bool removed = kept.size() != m_columns.size();
    QList<int> added;
    for (int f = 0; f < m_dataSet->fieldCount(); ++f) {
        const TJEXFieldDef& def = m_dataSet->fieldAt(f);
        const bool present = std::any_of(kept.begin(), kept.end(), [&](const TDBJEXGridColumn& c) {
            return c.FieldName.compare(def.name, Qt::CaseInsensitive) == 0;
        });
        if (present || !def.visible)
            continue;
        TDBJEXGridColumn c;
        c.FieldName = def.name;
        c.Name = def.name;
        c.Header = c.DesignHeader = def.label();
        kept.push_back(c);
        added << int(kept.size()) - 1;
    }
    if (!removed && added.isEmpty())
        return;
    m_columns = kept;
    columnsChanged();
    QScopedValueRollback guard(m_adjusting, true);
    // Only new columns get their design width; kept columns are not resized here.
    for (const int c : std::as_const(added))
        setColumnWidth(c, Column(c).DesignWidth);
}

// ---- cell kinds ---------------------------------------------------------------

void TDBJEXGrid::SetPictureColumn(int column, TGUXImageList* images)
{
    if (column <= 0 || column >= ColumnCount())
        return;
    // The fixed column cannot change kind; the repaint shows the new kind at once.
    m_columns[size_t(column)].Kind = TDBJEXCellKind::Picture;
    m_columns[size_t(column)].Images = images;
    viewport()->update();
}

void TDBJEXGrid::SetProgressColumn(int column, quint32 color)
{
    if (column <= 0 || column >= ColumnCount())
        return;
    m_columns[size_t(column)].Kind = TDBJEXCellKind::Progress;
    m_columns[size_t(column)].ProgressColor = color;
    viewport()->update();
}

// The row counts from 1. The field is looked up by name on each call, so a column whose field the
// data set lacks gives a null value.
QVariant TDBJEXGrid::cellValue(int row, int column) const
{
    if (row <= 0 || row > RecordCount() || column <= 0 || column >= ColumnCount())
        return {};
    const int field = m_dataSet->fieldIndex(Column(column).FieldName);
    return field < 0 ? QVariant() : m_dataSet->value(row - 1, field);
}

QPixmap TDBJEXGrid::CellPicture(int row, int column) const
{
    if (column <= 0 || column >= ColumnCount() || Column(column).Kind != TDBJEXCellKind::Picture
        || !Column(column).Images)
        return {};
    const QVariant value = cellValue(row, column);
    bool ok = false;
    const int index = value.toInt(&ok);
    // A null or non-numeric value draws no picture.
    if (value.isNull() || !ok)
        return {};
    return Column(column).Images->pixmap(index);
}

int TDBJEXGrid::CellProgress(int row, int column) const
{
    if (column <= 0 || column >= ColumnCount() || Column(column).Kind != TDBJEXCellKind::Progress
        || row <= 0 || row > RecordCount())
        return -1;
    // Values are clamped to 0..100: 130 gives 100, -5 gives 0. Non-progress columns and rows out
    // of range give -1.
    return std::clamp(cellValue(row, column).toInt(), 0, 100);
}

QString TDBJEXGrid::CellProgressText(int row, int column) const
{
    // -1 means the cell is not a progress cell, so it gets no text.
    const int percent = CellProgress(row, column);
    return percent < 0 ? QString() : TJEXDisplayFormat::text(percent, TJEXFieldKind::Integer, QStringLiteral("0 %"));
}

QString TDBJEXGrid::CellHint(int row, int column) const
{
    QString hint;
    // Unlike most cell methods this accepts column 0, so the fixed column can have a hint. The
    // handler fills the text by reference.
    if (OnGridHint && row > 0 && row <= RecordCount() && column >= 0 && column < ColumnCount())
        OnGridHint(row, column, hint);
    return hint;
}

bool TDBJEXGrid::CanEditCell(int row, int column) const
{
    if (!m_editing || !m_model || row <= 0 || row > RecordCount() || column <= 0 || column >= ColumnCount())
        return false;
    // The form is only asked when the model allows editing, so it can veto an edit but never make
    // a read-only cell editable.
    bool canEdit = m_model->sourceEditable(m_model->index(row - 1, column));
    if (canEdit && OnCanEditCell)
        OnCanEditCell(row, column, canEdit);
    return canEdit;
}

// ---- column state -----------------------------------------------------------

void TDBJEXGrid::SuppressColumn(int index, bool suppressed)
{
    if (index <= 0 || index >= ColumnCount())
        return;  // the fixed column always shows
    // Hiding a section resizes it to zero. The guard keeps onSectionResized from treating that as
    // a user drag.
    QScopedValueRollback guard(m_adjusting, true);
    setColumnHidden(index, suppressed);
}

void TDBJEXGrid::ShowAllColumns()
{
    for (int c = 1; c < ColumnCount(); ++c)
        SuppressColumn(c, false);
}

// Moving logical column c to position c in ascending order leaves positions 0..c in design order
// after each step, so one pass restores the whole order.
void TDBJEXGrid::ResetColumnOrder()
{
    QScopedValueRollback guard(m_adjusting, true);
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < ColumnCount(); ++c) {
        const int from = header->visualIndex(c);
        if (from != c && from >= 0)
            header->moveSection(from, c);
    }
}

QList<int> TDBJEXGrid::ColumnOrder() const
{
    QList<int> order;
    for (int p = 0; p < ColumnCount(); ++p)
        order << horizontalHeader()->logicalIndex(p);
    return order;
}

QString TDBJEXGrid::ColumnStatesToString() const
{
    TJEXColumnStates s;
    s.Count = ColumnCount();
    for (int c = 0; c < ColumnCount(); ++c) {
        // A hidden column is stored as width 0. The fill column stores its remembered width, not
        // the stretched one, so a layout saved in a wide window does not come back as a wide
        // minimum.
        s.Widths << (isColumnHidden(c) ? 0 : storedColumnWidth(c));
        s.Flags << 1;
    }
    s.Order = ColumnOrder();
    return s.ToString();
}

void TDBJEXGrid::ApplyColumnStates(const TJEXColumnStates& states)
{
    QScopedValueRollback guard(m_adjusting, true);
    // Starts at 1 because the fixed column is never hidden. Extra stored entries are ignored, and
    // columns without an entry keep their state. A width of 0 or a flag of 0 hides the column.
    for (int c = 1; c < ColumnCount() && c < states.Widths.size(); ++c) {
        const int width = states.Widths.at(c);
        const bool removed = c < states.Flags.size() && states.Flags.at(c) == 0;
        if (width <= 0 || removed) {
            setColumnHidden(c, true);
        } else {
            setColumnHidden(c, false);
            setColumnWidth(c, width);
        }
    }
    if (!states.Widths.isEmpty() && states.Widths.first() > 0)
        setColumnWidth(0, states.Widths.first());
    // An order that does not fit the current columns falls back to the design order, not a partial
    // move.
    if (!states.OrderIsValid(ColumnCount())) {
        ResetColumnOrder();
        return;
    }
    QHeaderView* header = horizontalHeader();
    for (int p = 0; p < ColumnCount(); ++p) {
        // Same one-pass placement as ResetColumnOrder: after each move, positions 0..p already
        // hold the stored order.
        const int from = header->visualIndex(states.Order.at(p));
        if (from != p)
            header->moveSection(from, p);
    }
}

bool TDBJEXGrid::StringToColumnStates(const QString& text)
{
    const auto states = TJEXColumnStates::Parse(text);
    if (!states)
        return false;
    ApplyColumnStates(*states);
    return true;
}

// Goes back to design headers, tags, widths and order, shows every column and resets the row
// height.
void TDBJEXGrid::RestoreDesign()
{
    QScopedValueRollback guard(m_adjusting, true);
    ResetColumnOrder();
    for (int c = 0; c < ColumnCount(); ++c) {
        TDBJEXGridColumn& col = m_columns[size_t(c)];
        col.Tag = col.DesignTag;
        col.Header = col.DesignHeader;
        setColumnHidden(c, false);
        setColumnWidth(c, col.DesignWidth);
    }
    setRowHeight(m_minRowHeight);  // the height every grid starts with
    m_model->headerChanged();
}

// ---- sort state -------------------------------------------------------------

void TDBJEXGrid::setJEXSortField(const QString& field)
{
    m_sortField = field;
    // m_sort holds field plus direction, such as "NAME DESC".
    m_sort = m_sortField + m_sortDirection;
}

// Clicking the column whose expression is current while ascending switches to descending; any
// other click sorts ascending. Clicking NAME gives "NAME", a second click gives "NAME DESC" and a
// third gives "NAME" again. m_fieldName keeps the raw field name, while m_sortField keeps the
// mapped expression.
void TDBJEXGrid::DoCanSort(int column)
{
    if (column <= 0 || column >= ColumnCount())
        return;
    // The grid never sorts its rows itself: the form re-reads its query ordered by JEXSort.
    m_sortDirection.clear();
    const TDBJEXGridColumn& c = Column(column);
    m_fieldName = c.FieldName;
    // An unbound column sorts by its designed header, never by a caption the user typed.
    const QString name = c.FieldName.isEmpty() ? c.DesignHeader : c.FieldName;
    const QString expression = TJEXSortFieldMap::MapSortField(name.toUpper());
    if (expression != m_sortField || !m_sortAscending) {
        m_sortAscending = true;
    } else {
        m_sortAscending = false;
        m_sortDirection = kDesc;
    }
    setJEXSortField(expression);
    m_sortColumn = column;
    // Repaints the header, which shows the sort column bold.
    m_model->headerChanged();
    if (OnCanSort)
        OnCanSort(column);
}

// The mapped sort expressions of all data columns; unbound columns with a blank design header are
// left out. IsAllowedSort uses this as its list of accepted sorts.
QStringList TDBJEXGrid::SortExpressions() const
{
    QStringList expressions;
    for (int c = 1; c < ColumnCount(); ++c) {
        const QString name = Column(c).FieldName.isEmpty() ? Column(c).DesignHeader : Column(c).FieldName;
        if (!name.trimmed().isEmpty())
            expressions << TJEXSortFieldMap::MapSortField(name.toUpper());
    }
    return expressions;
}

bool TDBJEXGrid::IsAllowedSort(const QString& sortField, const QString& sortDirection) const
{
    // The direction must be empty or exactly " DESC", so " desc" is refused. The field must equal
    // one column's expression.
    if (sortField.isEmpty() || (!sortDirection.isEmpty() && sortDirection != kDesc))
        return false;
    return SortExpressions().contains(sortField);
}

QString TDBJEXGrid::OrderByText() const
{
    // Empty when the stored sort no longer matches any column, for example after the columns
    // changed.
    return IsAllowedSort(m_sortField, m_sortDirection) ? m_sortField + m_sortDirection : QString();
}

bool TDBJEXGrid::SetSort(const QString& sortField, const QString& sortDirection, const QString& fieldName)
{
    if (!IsAllowedSort(sortField, sortDirection))
        return false;
    if (!fieldName.isEmpty() && ColumnOfField(fieldName) < 0)
        return false;
    m_sortAscending = sortDirection != kDesc;
    // The header marks the column of fieldName when it differs from the expression, otherwise the
    // column whose field is the expression itself. When neither exists, the previous sort column
    // stays marked.
    const int column = (!fieldName.isEmpty() && fieldName != sortField) ? ColumnOfField(fieldName)
                                                                        : ColumnOfField(sortField);
    if (column >= 0)
        m_sortColumn = column;
    m_sortDirection = sortDirection;
    setJEXSortField(sortField);
    m_fieldName = fieldName;
    m_model->headerChanged();
    return true;
}

void TDBJEXGrid::setSortIndicatorShown(bool on)
{
    m_sortIndicatorShown = on;
    m_model->headerChanged();
}

// ---- look -------------------------------------------------------------------

int TDBJEXGrid::RowHeight() const
{
    // The default section size is what setRowHeight gives every row.
    return verticalHeader()->defaultSectionSize();
}

void TDBJEXGrid::setRowHeight(int height)
{
    // Heights of zero or less are ignored.
    if (height <= 0)
        return;
    QScopedValueRollback guard(m_adjusting, true);
    // A minimum of 1 keeps the header's own minimum from raising small heights.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    // The default only applies to sections created later, so existing rows are resized one by one.
    // The guard keeps onRowResized from turning these into user sizes.
    for (int r = 0; r < verticalHeader()->count(); ++r)
        verticalHeader()->resizeSection(r, height);
}

void TDBJEXGrid::setJEXActiveRowShow(bool on)
{
    m_activeRowShowRule = on;
    // The recount decides again whether the active row shows, using the new rule.
    GridGetRecordCount();
}

void TDBJEXGrid::setJEXGridEnabled(bool on)
{
    m_gridEnabled = on;
    GridGetRecordCount();
}

void TDBJEXGrid::setActiveRowShown(bool on)
{
    m_activeRowShown = on;
    GridGetRecordCount();
    viewport()->update();
}

void TDBJEXGrid::setBands(bool on)
{
    m_bands = on;
    viewport()->update();
}

QColor TDBJEXGrid::styledColor(const QColor& set, QPalette::ColorRole darkRole)
{
    // Under the Windows style the given colour is used; under other styles the application
    // palette's role replaces it.
    return TGUXStyle::isWindowsStyle() ? set : QApplication::palette().color(darkRole);
}

void TDBJEXGrid::setBandColors(const QColor& primary, const QColor& secondary)
{
    m_band1 = primary;
    m_band2 = secondary;
    viewport()->update();
}

void TDBJEXGrid::setEditing(bool on)
{
    m_editing = on;
    // Editing mode also changes what Enter does in keyPressEvent and is required by CanEditCell.
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

bool TDBJEXGrid::ColumnMoving() const
{
    return horizontalHeader()->sectionsMovable();
}

void TDBJEXGrid::setColumnMoving(bool on)
{
    horizontalHeader()->setSectionsMovable(on);
}

// Entries look like "key=text|colour", separated by commas. The colour is the text after the last
// '|', or the whole value when there is none, because lastIndexOf gives -1 and mid(0) keeps
// everything. So "3=Open|clRed" maps "3" to red. Entries without '=' are skipped, and unknown
// colours become white.
QHash<QString, QColor> TDBJEXGrid::parseStatusList(const QString& text) const
{
    QHash<QString, QColor> list;
    const QStringList entries = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const int eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = entry.left(eq).trimmed();
        QString value = entry.mid(eq + 1);
        value = value.mid(value.lastIndexOf(QLatin1Char('|')) + 1).trimmed();
        const TColor colour = GUXColor::fromName(value);
        list.insert(name, colour == clNone ? QColor(Qt::white) : GUXColor::toQColor(colour));
    }
    return list;
}

void TDBJEXGrid::setJEXStadiumFarben(const QString& text)
{
    m_stadiumFarben = text;
    m_stadiumList = parseStatusList(text);
    // Set even for an empty list, so CellTextHidden hides the column's text as soon as a list was
    // given.
    m_hasStadiumList = true;
    viewport()->update();
}

void TDBJEXGrid::setJEXLiefStadiumFarben(const QString& text)
{
    m_liefStadiumFarben = text;
    m_liefList = parseStatusList(text);
    m_hasLiefList = true;
    viewport()->update();
}

QColor TDBJEXGrid::StatusColor(bool delivery, const QString& value) const
{
    const QHash<QString, QColor>& list = delivery ? m_liefList : m_stadiumList;
    // Keys are compared trimmed; a value with no entry gives white.
    return list.value(value.trimmed(), QColor(Qt::white));
}

// Without an open data set or rows, every cell keeps the default look. Row 0 is the header, which
// is bold for the sort column while a sort field is set. For data rows, the STADIUM cell of the
// row colours the text of every column in that row, before OnGetCellColor can change it.
TDBJEXGrid::CellLook TDBJEXGrid::CellColor(int row, int column) const
{
    CellLook look;
    if (!HasOpenDataSet() || RecordCount() == 0)
        return look;
    if (row == 0) {
        look.bold = column == m_sortColumn && !m_sortField.isEmpty();
        return look;
    }
    const int stadium = ColumnByName(kStadium);
    if (stadium >= 0) {
        const QString status = cellText(row - 1, stadium);
        if (status == QLatin1String("127")) {
            look.text = FromStoredColor(clSilver);
            look.strikeOut = true;
        } else if (status == QLatin1String("126")) {
            look.text = FromStoredColor(clNavy);
        }
    }
    if (OnGetCellColor)
        OnGetCellColor(row, column, look);
    return look;
}

bool TDBJEXGrid::CellTextHidden(int row, int column) const
{
    if (row <= 0 || column <= 0 || column >= ColumnCount() || RecordCount() == 0)
        return false;
    // Columns named STADIUM or LIEF_STATUS hide their text once the matching colour list has been
    // set.
    const QString& name = Column(column).Name;
    if (m_hasStadiumList && name.compare(kStadium, Qt::CaseInsensitive) == 0)
        return true;
    return m_hasLiefList && name.compare(kLiefStatus, Qt::CaseInsensitive) == 0;
}

// ---- record count -------------------------------------------------------------

void TDBJEXGrid::GridGetRecordCount()
{
    if (!HasOpenDataSet())
        return;
    const int count = RecordCount();
    m_activeRowShown = count > 1 && m_activeRowShowRule;
    setEnabled(m_gridEnabled || count > 0 || m_dataSet->state() == TJEXDataSetState::Insert);
    viewport()->update();
    if (OnGetRecordCount)
        OnGetRecordCount(count);
}

// The row here counts from 0. Rows out of range, or the row already current, change nothing. The
// current column is kept, otherwise column 1 is used, or 0 when there are no data columns.
// ClearAndSelect drops a wider selection. The selection handler then finds the data set already on
// that row and does not move it again.
void TDBJEXGrid::syncCurrentFromDataSet(int row)
{
    if (row < 0 || row >= model()->rowCount() || currentIndex().row() == row)
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : 1;
    if (column <= 0 || column >= ColumnCount())
        column = std::min(1, ColumnCount() - 1);
    selectionModel()->setCurrentIndex(model()->index(row, column), QItemSelectionModel::ClearAndSelect);
}

// ---- values -------------------------------------------------------------------

QString TDBJEXGrid::cellText(int dataRow, int column) const
{
    // Rows here count from 0, unlike the public GetValue overloads.
    return m_model->index(dataRow, column).data(TDBJEXGridModel::CellTextRole).toString();
}

QString TDBJEXGrid::GetValue(const QString& fieldName, int row, const QString& defaultValue) const
{
    const int column = ColumnOfField(fieldName);
    // Checks the row against the model's row count, not RecordCount.
    if (column < 0 || row < 1 || row > m_model->rowCount())
        return defaultValue;
    return cellText(row - 1, column);
}

QString TDBJEXGrid::GetValue(const QString& fieldName, int row, const char* defaultValue) const
{
    return GetValue(fieldName, row, QString::fromUtf8(defaultValue));
}

// An unknown field gives -1, not the default. A cell with a check state gives 1 or 0. Otherwise
// the trimmed text must parse as an integer: " 12 " gives 12, and "1.5" gives the default.
int TDBJEXGrid::GetValue(const QString& fieldName, int row, int defaultValue) const
{
    const int column = ColumnOfField(fieldName);
    if (column < 0)
        return -1;
    // A check box cell shows no text: its state is the value (DEL_FLAG, ABGERECHNET, ...).
    if (row >= 1 && row <= m_model->rowCount()) {
        const QVariant checked = m_model->index(row - 1, column).data(Qt::CheckStateRole);
        if (checked.isValid())
            return checked.toInt() == Qt::Checked ? 1 : 0;
    }
    bool ok = false;
    const int value = GetValue(fieldName, row, QString()).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

double TDBJEXGrid::GetValue(const QString& fieldName, int row, double defaultValue) const
{
    // As in the int overload, an unknown field gives -1 rather than the default.
    if (ColumnOfField(fieldName) < 0)
        return -1;
    const QString text = GetValue(fieldName, row, QString()).trimmed();
    // Cells show numbers the German way, as the data sets format them.
    bool ok = false;
    // "1,5" parses as 1.5 under the German locale. Text it rejects gets a second try under the C
    // locale before the default applies.
    double value = QLocale(QLocale::German, QLocale::Germany).toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    return ok ? value : defaultValue;
}

int TDBJEXGrid::Row() const
{
    // Counts from 1; 0 means there is no current cell.
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

// ---- context menu and clipboard ---------------------------------------------

QMenu* TDBJEXGrid::PreparePopup()
{
    // No menu for a disabled grid or an open but empty data set. A grid without an open data set
    // still gets one.
    if (!m_popup || !isEnabled())
        return nullptr;
    if (HasOpenDataSet() && RecordCount() == 0)
        return nullptr;
    // The property lets menu actions find the grid that opened the menu; PopupHandler may adjust
    // the menu first.
    m_popup->setProperty("PopupComponent", QVariant::fromValue<QObject*>(this));
    if (PopupHandler)
        PopupHandler(m_popup);
    return m_popup;
}

void TDBJEXGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = PreparePopup())
        menu->popup(event->globalPos());
    // Accepted even without a menu, so the event does not reach the parent widget.
    event->accept();
}

void TDBJEXGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A left press on a row border in the fixed column starts a row-height drag;
        // m_rowDragStartY at 0 or more marks the drag.
        const int border = RowBorderAt(pos);
        if (border >= 0) {
            m_rowDragStartY = pos.y();
            m_rowDragStartHeight = rowHeight(border);
            event->accept();
            return;
        }
    }
    if (event->button() != Qt::RightButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    // A right click selects the cell under the mouse unless it is part of the selection.
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && !selectionModel()->isSelected(index))
        setCurrentIndex(index);
    event->accept();
}

void TDBJEXGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_rowDragStartY >= 0) {
        // The height follows the mouse: a start height of 20, a press at y=100 and the mouse now
        // at 112 give 32, which setUserRowHeight then clamps.
        setUserRowHeight(m_rowDragStartHeight + pos.y() - m_rowDragStartY);
        event->accept();
        return;
    }
    // Mouse tracking, set in the constructor, lets the cursor change on hover without a button
    // pressed.
    if (RowBorderAt(pos) >= 0)
        viewport()->setCursor(Qt::SizeVerCursor);
    else
        viewport()->unsetCursor();
    QTableView::mouseMoveEvent(event);
}

void TDBJEXGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_rowDragStartY < 0 || event->button() != Qt::LeftButton) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    // Ending the drag lets OnEndRowSize act on the final height, which is the same for every row.
    m_rowDragStartY = -1;
    event->accept();
    if (OnEndRowSize)
        OnEndRowSize();
}

// Only column 0 offers borders, and a point below the last row counts as that row. For a row with
// top 80 and height 20, y=98 gives that row, y=82 gives the row above, and y=90 gives -1.
int TDBJEXGrid::RowBorderAt(const QPoint& pos) const
{
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0 || columnAt(pos.x()) != 0)
        return -1;
    int row = rowAt(pos.y());
    if (row < 0)
        row = rows - 1;  // just below the last row
    const int top = rowViewportPosition(row);
    const int bottom = top + rowHeight(row);
    if (std::abs(bottom - pos.y()) <= kRowGrip)
        return row;
    if (row > 0 && pos.y() - top <= kRowGrip)
        return row - 1;
    return -1;
}

void TDBJEXGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Computed before the base call moves anything. A target column already at least partly in
    // view keeps the horizontal position, so moving between rows never jumps sideways.
    const int left = columnViewportPosition(index.column());
    const bool columnInView = index.isValid() && !isColumnHidden(index.column()) && left < viewport()->width()
                              && left + columnWidth(index.column()) > 0;
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (columnInView)
        horizontalScrollBar()->setValue(sideways);
}

void TDBJEXGrid::keyPressEvent(QKeyEvent* event)
{
    // Ctrl or Alt with Enter passes to the base class.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A list the user cannot edit in place opens its row on Enter, as a double click does.
    if (enter && !m_editing && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (currentIndex().isValid())
            emit doubleClicked(currentIndex());
        event->accept();
        return;
    }
    const bool plainSpace = event->key() == Qt::Key_Space
                            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Space on a grid with a tick field acts like a click on that field's cell in the current row,
    // outside in-place editing.
    if (plainSpace && !m_tickField.isEmpty() && state() != QAbstractItemView::EditingState) {
        const int column = ColumnOfField(m_tickField);
        const QModelIndex current = currentIndex();
        if (column >= 0 && current.isValid() && OnClickCell) {
            OnClickCell(current.row() + 1, column);
            event->accept();
            return;
        }
    }
    // Enter outside editing mode was already handled above, so this cell advance only applies
    // while editing is on and no editor is open.
    if (enter && m_enterAdvances && state() != QAbstractItemView::EditingState
        && !(event->modifiers() & Qt::ControlModifier)) {
        const QModelIndex next = moveCursor(QAbstractItemView::MoveNext, event->modifiers());
        if (next.isValid())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDBJEXGrid::paintEvent(QPaintEvent* event)
{
    // The frame is drawn after the base painting, so it lies on top of the cells.
    QTableView::paintEvent(event);
    if (!hasFocus())
        return;
    // The grid that has the keyboard says so in every style: a frame in the highlight colour.
    QPainter painter(viewport());
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The one-pixel inset keeps the 2-pixel pen inside the viewport.
    painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}

void TDBJEXGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Repaints so the focus frame appears or disappears.
    viewport()->update();
}

void TDBJEXGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

// Builds a rectangle from the selection: rows in ascending order, columns in the order the user
// sees them. Every column holding a selected cell appears in every selected row, so selecting B2
// and C4 copies two lines with B and C each. The fixed and hidden columns are left out, and the
// text is empty when no data column is selected.
QString TDBJEXGrid::SelectionText() const
{
    QModelIndexList selected = selectionModel()->selectedIndexes();
    // With nothing selected, the current cell is copied.
    if (selected.isEmpty() && currentIndex().isValid())
        selected << currentIndex();
    QSet<int> columns;
    QList<int> rows;
    for (const QModelIndex& index : std::as_const(selected)) {
        columns.insert(index.column());
        if (!rows.contains(index.row()))
            rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    QList<int> shown;  // visible data columns in the order the user sees them
    for (const int c : ColumnOrder())
        if (c > 0 && !isColumnHidden(c) && columns.contains(c))
            shown << c;
    QStringList lines;
    for (const int r : std::as_const(rows)) {
        QStringList cells;
        for (const int c : std::as_const(shown))
            cells << oneLine(cellText(r, c));
        lines << cells.join(QLatin1Char('\t'));
    }
    return shown.isEmpty() ? QString() : lines.join(QLatin1Char('\n'));
}

void TDBJEXGrid::CopyToClipboard() const
{
    QApplication::clipboard()->setText(SelectionText());
}

// ---- header and row sizing ----------------------------------------------------

void TDBJEXGrid::SetFillField(const QString& field)
{
    m_fillField = field;
    // Forgetting the remembered width makes fillWidth take the new column's present width as its
    // minimum.
    m_fillWidth = -1;
    fillWidth();
}

void TDBJEXGrid::setMinimumVisibleRows(int rows)
{
    m_minimumRows = rows;
    // Makes layouts ask minimumSizeHint again.
    updateGeometry();
}

// Counted with the scroll bar: a narrow window shows it and must not take a row for it.
QSize TDBJEXGrid::minimumSizeHint() const
{
    QSize hint = QTableView::minimumSizeHint();
    if (m_minimumRows <= 0)
        return hint;
    const QHeaderView* columns = horizontalHeader();
    const int header = columns->isHidden() ? 0 : qMax(columns->sizeHint().height(), columns->height());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The rows as tall as they are shown (the user's row height), not only as designed.
    const int shownRow = model() && model()->rowCount() > 0 ? QTableView::rowHeight(0) : 0;
    const int rows = m_minimumRows * qMax(verticalHeader()->defaultSectionSize(), shownRow);
    hint.setHeight(qMax(hint.height(), 2 * frameWidth() + header + rows + scrollBar));
    return hint;
}

int TDBJEXGrid::fillColumn() const
{
    // -1 when no fill field is set or no column shows that field.
    return m_fillField.isEmpty() ? -1 : ColumnOfField(m_fillField);
}

int TDBJEXGrid::storedColumnWidth(int column) const
{
    return column == fillColumn() && m_fillWidth > 0 ? m_fillWidth : columnWidth(column);
}

// The fill column widens to the view's right edge, never below its own width.
void TDBJEXGrid::fillWidth()
{
    const int fill = fillColumn();
    if (fill < 0 || isColumnHidden(fill) || !isVisible() || m_filling)
        return;
    // The first fill takes the column's present width as its minimum.
    if (m_fillWidth <= 0)
        m_fillWidth = columnWidth(fill);
    int others = 0;
    for (int c = 0; c < ColumnCount(); ++c)
        if (c != fill && !isColumnHidden(c))
            others += columnWidth(c);
    const int width = qMax(m_fillWidth, viewport()->width() - others);
    if (width == columnWidth(fill))
        return;
    QScopedValueRollback adjusting(m_adjusting, true);
    QScopedValueRollback filling(m_filling, true);
    setColumnWidth(fill, width);
}

bool TDBJEXGrid::viewportEvent(QEvent* event)
{
    const bool done = QTableView::viewportEvent(event);
    // Refills after the base has handled the resize, when the viewport has its new width.
    if (event->type() == QEvent::Resize)
        fillWidth();
    return done;
}

// The pressed left button tells a drag from program changes that happen outside m_adjusting.
// During a drag the handler may be asked at each step. A veto puts back the size the section had
// before that step.
void TDBJEXGrid::onSectionResized(int column, int oldSize, int newSize)
{
    Q_UNUSED(newSize);
    // Only a user's drag asks the form; the program's own changes pass.
    if (m_adjusting || !OnColumnSize || !(QApplication::mouseButtons() & Qt::LeftButton))
        return;
    bool allow = true;
    OnColumnSize(column, allow);
    if (!allow) {
        QScopedValueRollback guard(m_adjusting, true);
        horizontalHeader()->resizeSection(column, oldSize);
    }
}

void TDBJEXGrid::onSectionMoved(int logical, int oldVisual, int newVisual)
{
    Q_UNUSED(logical);
    Q_UNUSED(oldVisual);
    Q_UNUSED(newVisual);
    // Any move that takes column 0 out of first place is undone; the guard keeps that undo from
    // coming back here.
    if (m_adjusting || horizontalHeader()->visualIndex(0) == 0)
        return;
    // The fixed indicator column stays in front.
    QScopedValueRollback guard(m_adjusting, true);
    horizontalHeader()->moveSection(horizontalHeader()->visualIndex(0), 0);
}

void TDBJEXGrid::onRowResized(int row, int oldSize, int newSize)
{
    Q_UNUSED(row);
    Q_UNUSED(oldSize);
    // Resizes made by setRowHeight itself come back here under the guard and stop.
    if (m_adjusting)
        return;
    setUserRowHeight(newSize);
}

void TDBJEXGrid::setUserRowHeight(int height)
{
    // Sizing one row sizes all rows alike, within the designed limits.
    const int upper = m_maxRowHeight > 0 ? m_maxRowHeight : INT_MAX;
    // The lower bound is min(m_minRowHeight, upper), so the bounds can never cross, which
    // std::clamp requires. With a minimum of 18 and a maximum of 40, 50 gives 40 and 10 gives 18.
    // With no maximum, only the minimum applies.
    setRowHeight(std::clamp(height, std::min(m_minRowHeight, upper), upper));
}
