#pragma once

#include "GUX/TDBJEXGridColumn.h"
#include "GUX/TJEXColumnStates.h"

#include "platform/TJEXDataSet.h"

#include <QColor>
#include <QMenu>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class TDBJEXGridModel;

// The data grid of every list. The form defines its columns and binds a data
// set; the grid service (TJEXGridHelper) sets it up and keeps its layout.
//
//   grd = new TDBJEXGrid(this);
//   grd->setRegistryKey("ZEITEN_PROJEKTE");             // name of the stored layout
//   grd->AddColumn("NAME", "Projekt", 180);
//   grd->AddColumn("CALC_STATUS", "Status", 80);
//   grd->AddColumn("EK_PREIS", "EK", 70, 10);           // optional purchase-price column
//   grd->setDataSet(&qryProjects);
//   grd->OnCanSort = [this](int) { qryProjects.setOrderBy(grd->OrderByText()); qryProjects.open(); };
//
// Rows are counted as the platform grid counts them: row 0 is the header,
// data rows start at 1 (GetValue, CellColor). Column 0 is the fixed
// indicator column; data columns start at 1.
//
// The sort state is text for an ORDER BY. OrderByText() gives it only when
// the sort expression is one of this grid's own column sort expressions and
// the direction is "" or " DESC"; SetSort refuses anything else.
class TDBJEXGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QString RegistryKey READ RegistryKey WRITE setRegistryKey)
    Q_PROPERTY(QString JEXColumnStates READ JEXColumnStates WRITE setJEXColumnStates)
    Q_PROPERTY(QString JEXSortField READ JEXSortField WRITE setJEXSortField)
    Q_PROPERTY(QString JEXFieldName READ JEXFieldName WRITE setJEXFieldName)
    Q_PROPERTY(QString JEXSortDirection READ JEXSortDirection WRITE setJEXSortDirection)
    Q_PROPERTY(int JEXMinRowHeight READ JEXMinRowHeight WRITE setJEXMinRowHeight)
    Q_PROPERTY(int JEXMaxRowHeight READ JEXMaxRowHeight WRITE setJEXMaxRowHeight)
    Q_PROPERTY(bool JEXStadiumElipse READ JEXStadiumElipse WRITE setJEXStadiumElipse)
    Q_PROPERTY(int JEXStadiumBorder READ JEXStadiumBorder WRITE setJEXStadiumBorder)
    Q_PROPERTY(bool JEXActiveRowShow READ JEXActiveRowShow WRITE setJEXActiveRowShow)

public:
    explicit TDBJEXGrid(QWidget* parent = nullptr);
    ~TDBJEXGrid() override;

    // ---- data and columns ------------------------------------------------
    void setDataSet(TJEXDataSet* dataSet);
    TJEXDataSet* DataSet() const { return m_dataSet; }
    bool HasOpenDataSet() const;
    int RecordCount() const;  // rows of the open data set, 0 otherwise

    // Adds a data column; returns its index (1 for the first data column).
    int AddColumn(const QString& fieldName, const QString& header, int width = 64, int tag = 0,
                  const QString& name = {});
    void ClearColumns();      // keeps the fixed column 0
    int ColumnCount() const { return int(m_columns.size()); }  // fixed column included
    const TDBJEXGridColumn& Column(int index) const { return m_columns.at(size_t(index)); }
    int ColumnTag(int index) const { return Column(index).Tag; }
    void setColumnTag(int index, int tag);
    void setColumnHeader(int index, const QString& header);
    int ColumnByName(const QString& name) const;      // -1 when missing
    int ColumnOfField(const QString& fieldName) const;  // -1 when no column is bound to it
    // Columns created and removed to match the data set's visible fields when it opens.
    bool AutoCreateColumns() const { return m_autoCreateColumns; }
    void setAutoCreateColumns(bool on);

    // Cell kinds of a data column (see TDBJEXCellKind). A picture column
    // shows images->pixmap(cell value); a progress column a bar in `color`
    // ($BBGGRR) with the value as "42 %". Both keep the value as cell text
    // (GetValue, copy) and hide it on screen.
    void SetPictureColumn(int column, TGUXImageList* images);
    void SetProgressColumn(int column, quint32 color = 8232525);
    QPixmap CellPicture(int row, int column) const;  // null when the cell shows none
    int CellProgress(int row, int column) const;     // 0..100; -1 for other cells
    QString CellProgressText(int row, int column) const;
    QString CellHint(int row, int column) const;     // OnGridHint's text for a data row; empty otherwise
    bool CanEditCell(int row, int column) const;     // Editing(), the field, then OnCanEditCell

    // ---- column state ----------------------------------------------------
    bool IsColumnSuppressed(int index) const { return isColumnHidden(index); }
    void SuppressColumn(int index, bool suppressed);
    void ShowAllColumns();
    void ResetColumnOrder();
    QList<int> ColumnOrder() const;  // column index at each visual position
    QString ColumnStatesToString() const;
    // Widths (0 hides), order (a wrong one gives the designed order). Lists
    // longer or shorter than the grid are fitted by the caller.
    void ApplyColumnStates(const TJEXColumnStates& states);
    // False (and nothing changed) when the text is damaged.
    bool StringToColumnStates(const QString& text);
    // Design tags, widths, order, visibility and row height as the form made them.
    void RestoreDesign();
    // The column (by field) that takes the width the other columns leave in
    // the view; its own width (designed, stored or dragged) is its least one
    // and is what the layout stores.
    void SetFillField(const QString& field);
    // The grid never gets less height than these rows need with their header
    // and a horizontal scroll bar (0: no such least height).
    void setMinimumVisibleRows(int rows);
    QSize minimumSizeHint() const override;

    // ---- stored layout and sort state -----------------------------------
    QString RegistryKey() const { return m_registryKey; }
    void setRegistryKey(const QString& key) { m_registryKey = key; }
    QString JEXColumnStates() const { return m_columnStates; }
    void setJEXColumnStates(const QString& text) { m_columnStates = text; }
    QString JEXSortField() const { return m_sortField; }
    void setJEXSortField(const QString& field);  // JEXSort := field + direction
    QString JEXFieldName() const { return m_fieldName; }
    void setJEXFieldName(const QString& name) { m_fieldName = name; }
    QString JEXSortDirection() const { return m_sortDirection; }
    void setJEXSortDirection(const QString& direction) { m_sortDirection = direction; }  // JEXSort stays
    QString JEXSort() const { return m_sort; }
    void setJEXSort(const QString& sort) { m_sort = sort; }

    // Header click: toggles the sort state (see the class comment), then OnCanSort.
    void DoCanSort(int column);
    // Sort state from stored values; refused (false, nothing changed) unless
    // the field is one of the grid's sort expressions and the direction "" or " DESC".
    bool SetSort(const QString& sortField, const QString& sortDirection, const QString& fieldName);
    QStringList SortExpressions() const;  // the sort expression of every data column
    bool IsAllowedSort(const QString& sortField, const QString& sortDirection) const;
    // "<expression><direction>" for an ORDER BY, or empty when the state is not allowed.
    QString OrderByText() const;
    // The sort glyph in the header (the service's Sort).
    bool SortIndicatorShown() const { return m_sortIndicatorShown; }
    void setSortIndicatorShown(bool on);
    int SortIndicatorColumn() const { return m_sortColumn; }
    bool SortIndicatorAscending() const { return m_sortAscending; }

    // ---- look -------------------------------------------------------------
    int JEXMinRowHeight() const { return m_minRowHeight; }
    void setJEXMinRowHeight(int h) { m_minRowHeight = h; }
    int JEXMaxRowHeight() const { return m_maxRowHeight; }
    void setJEXMaxRowHeight(int h) { m_maxRowHeight = h; }
    // All rows have one height. The user sizes them by dragging a row border
    // in the fixed column; that height is kept within JEXMinRowHeight and
    // JEXMaxRowHeight (-1: no upper limit) and given to every row.
    int RowHeight() const;
    void setRowHeight(int height);
    // The row whose lower border lies under a viewport point of the fixed
    // column, -1 elsewhere.
    int RowBorderAt(const QPoint& pos) const;
    bool JEXStadiumElipse() const { return m_stadiumElipse; }
    void setJEXStadiumElipse(bool on) { m_stadiumElipse = on; }
    int JEXStadiumBorder() const { return m_stadiumBorder; }
    void setJEXStadiumBorder(int px) { m_stadiumBorder = px; }
    bool JEXActiveRowShow() const { return m_activeRowShowRule; }
    void setJEXActiveRowShow(bool on);
    bool JEXGridEnabled() const { return m_gridEnabled; }
    void setJEXGridEnabled(bool on);
    // "status=colour" comma lists; a value may be "caption|colour".
    QString JEXStadiumFarben() const { return m_stadiumFarben; }
    void setJEXStadiumFarben(const QString& text);
    QString JEXLiefStadiumFarben() const { return m_liefStadiumFarben; }
    void setJEXLiefStadiumFarben(const QString& text);
    // Colour of a status value ($BBGGRR as stored); white for an unknown value.
    QColor StatusColor(bool delivery, const QString& value) const;
    bool HasStatusList(bool delivery) const { return delivery ? m_hasLiefList : m_hasStadiumList; }

    bool ActiveRowShown() const { return m_activeRowShown; }
    void setActiveRowShown(bool on);  // the set-up's choice; an open data set applies its own rule
    // Row grounds as painted: the set colours, or the dark style's own while it is active
    // (whichever style was active when the grid was made), since its text is light.
    QColor ActiveRowColor() const { return styledColor(m_activeRowColor, QPalette::Highlight); }
    void setActiveRowColor(const QColor& c) { m_activeRowColor = c; viewport()->update(); }
    bool Bands() const { return m_bands; }
    void setBands(bool on);
    QColor PrimaryBandColor() const { return styledColor(m_band1, QPalette::Base); }
    QColor SecondaryBandColor() const { return styledColor(m_band2, QPalette::AlternateBase); }
    void setBandColors(const QColor& primary, const QColor& secondary);
    bool Ellipsis() const { return textElideMode() != Qt::ElideNone; }
    void setEllipsis(bool on) { setTextElideMode(on ? Qt::ElideRight : Qt::ElideNone); }
    bool EnterAdvances() const { return m_enterAdvances; }
    void setEnterAdvances(bool on) { m_enterAdvances = on; }
    // The field of the list's tick column: Space on a row acts as a click on
    // its tick cell (OnClickCell), so a tick is set by keyboard too. Empty: none.
    QString TickField() const { return m_tickField; }
    void setTickField(const QString& fieldName) { m_tickField = fieldName; }
    bool Editing() const { return m_editing; }
    void setEditing(bool on);
    bool ColumnMoving() const;
    void setColumnMoving(bool on);

    // Per cell, for the model and the painter (row 0 = header).
    struct CellLook {
        QColor text;
        QColor brush;
        bool strikeOut = false;
        bool bold = false;
    };
    CellLook CellColor(int row, int column) const;
    bool CellTextHidden(int row, int column) const;  // a status mark is drawn instead

    // ---- values --------------------------------------------------------
    QString GetValue(const QString& fieldName, int row, const QString& defaultValue) const;
    QString GetValue(const QString& fieldName, int row, const char* defaultValue) const;
    int GetValue(const QString& fieldName, int row, int defaultValue) const;
    double GetValue(const QString& fieldName, int row, double defaultValue) const;
    int Row() const;  // current data row, 1-based; 0 without rows

    // ---- context menu and clipboard ------------------------------------
    QMenu* PopupMenu() const { return m_popup; }
    void setPopupMenu(QMenu* menu) { m_popup = menu; }
    // Called with the menu before it shows (the form's or the service's handler).
    std::function<void(QMenu*)> PopupHandler;
    // The menu ready to show for this grid, or nullptr when it is suppressed
    // (no menu; an open data set without records).
    QMenu* PreparePopup();
    // Selected cells as text: visible columns in visual order, tab-separated,
    // one line per row; the current cell when nothing is selected.
    QString SelectionText() const;
    void CopyToClipboard() const;

    // ---- events forms hook ----------------------------------------------
    std::function<void(int column)> OnCanSort;                   // after a header click
    std::function<void(int row, int column, CellLook&)> OnGetCellColor;
    std::function<void(int column, bool& allow)> OnColumnSize;    // a user resize of a column
    std::function<void(int count)> OnGetRecordCount;             // after the grid counted the records
    std::function<void(int row)> OnRowChanged;                    // current data row (1-based)
    std::function<void(int row, int column)> OnDblClickCell;
    std::function<void(int row, int column)> OnClickCell;         // a click on a cell (row 1-based)
    // The tool tip of a data cell of a non-empty list; leave `hint` empty for none.
    std::function<void(int row, int column, QString& hint)> OnGridHint;
    // Narrows editing per cell: called only for cells that could be edited
    // (Editing() on, field writable); set `canEdit` false to refuse.
    std::function<void(int row, int column, bool& canEdit)> OnCanEditCell;
    std::function<void()> OnEndRowSize;                           // a row border drag ended

    static QColor FromStoredColor(quint32 bgr);

    // Brings the cell's row into view; sideways only when its column is out of
    // view, so a click on a row (whose cell is always in view) keeps the
    // indicator and the first columns where they are.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    bool viewportEvent(QEvent* event) override;
    void updateGeometries() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Follows the view's current row into the data set (once per selection model).
    void connectSelection();
    // Widens a column still at its designed width to its caption in the
    // header's font and style, so no default caption is cut in any style.
    void FitCaptions();
    bool m_geometriesPending = false;  // header geometry waits for the first show
    void buildColumnsFromDataSet();
    void GridGetRecordCount();
    void syncCurrentFromDataSet(int row);
    void onSectionResized(int column, int oldSize, int newSize);
    void fillWidth();
    int fillColumn() const;
    int storedColumnWidth(int column) const;
    void onSectionMoved(int logical, int oldVisual, int newVisual);
    void onRowResized(int row, int oldSize, int newSize);
    void setUserRowHeight(int height);
    void columnsChanged();
    QHash<QString, QColor> parseStatusList(const QString& text) const;
    QString cellText(int dataRow, int column) const;
    QVariant cellValue(int row, int column) const;  // the field's value (row 1-based)

    std::vector<TDBJEXGridColumn> m_columns;
    QPointer<TJEXDataSet> m_dataSet;
    std::unique_ptr<TDBJEXGridModel> m_model;
    QPointer<QMenu> m_popup;
    bool m_autoCreateColumns = false;

    QString m_registryKey;
    QString m_columnStates;
    QString m_sortField;
    QString m_sortDirection;
    QString m_fieldName;
    QString m_sort;
    bool m_sortIndicatorShown = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;

    int m_minRowHeight = 22;
    int m_maxRowHeight = -1;
    bool m_stadiumElipse = false;
    int m_stadiumBorder = 4;
    bool m_activeRowShowRule = false;
    bool m_activeRowShown = false;
    bool m_gridEnabled = false;
    QString m_stadiumFarben;
    QString m_liefStadiumFarben;
    QHash<QString, QColor> m_stadiumList;
    QHash<QString, QColor> m_liefList;
    bool m_hasStadiumList = false;
    bool m_hasLiefList = false;
    static QColor styledColor(const QColor& set, QPalette::ColorRole darkRole);
    QColor m_activeRowColor;
    QColor m_band1;
    QColor m_band2;
    bool m_bands = false;
    bool m_enterAdvances = true;
    QString m_tickField;
    bool m_editing = false;
    bool m_adjusting = false;
    QString m_fillField;
    int m_fillWidth = -1;   // the fill column's own width; -1: its shown width
    int m_minimumRows = 0;
    bool m_filling = false;
    int m_rowDragStartY = -1;  // viewport y where a row border drag began; -1: none
    int m_rowDragStartHeight = 0;
};
