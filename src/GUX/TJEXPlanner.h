#pragma once

#include "GUX/TJEXPlannerItem.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <optional>

class QScrollBar;
class QTextDocument;
class QToolButton;

// A small painted planner: items as bars over the days of a month, a week or
// a four-week time line, or as blocks on the hours of one day with the
// resources side by side. The user moves an item by dragging it and changes
// its end by dragging its last edge; the planner then reports the new times
// through itemChanged and keeps showing its items as they were given: the
// owner decides, and hands over the new items when the change was accepted.
// A double click on an item is reported too. Where the month's day cells have
// no room for every bar, a cell shows "+n" and lists the others on hover;
// the week and the time line grow with their bars and scroll (bar and wheel).
// The planner knows nothing of where its items come from.
class TJEXPlanner : public QWidget {
    Q_OBJECT

public:
    explicit TJEXPlanner(QWidget* parent = nullptr);

    TJEXPlannerView view() const { return m_view; }
    void setView(TJEXPlannerView view);
    // The title above the grid; HTML.
    QString title() const { return m_title; }
    void setTitle(const QString& html);
    QList<TJEXPlannerItem> items() const { return m_items; }
    void setItems(const QList<TJEXPlannerItem>& items);
    QList<TJEXPlannerResource> resources() const { return m_resources; }
    void setResources(const QList<TJEXPlannerResource>& resources);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // A day of the shown period; the view shows the month, week, day or time line around it.
    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    QDate firstDay() const;
    int dayCount() const;
    void showPrevious();
    void showNext();

    // Where the planner paints a day (day-based views) and an item's pieces;
    // empty when not shown.
    QRect dayRect(const QDate& day) const;
    QList<QRect> itemRects(int key) const;
    // The items a day cell has no room for (month view), and where its "+n" sits.
    QList<int> hiddenItems(const QDate& day) const;
    QRect overflowRect(const QDate& day) const;
    // The visible part of the rows (below the headers, left of the scroll bar).
    QRect gridRect() const;
    // The captions over the day columns as shown (a narrow column's short form) and where their texts lie.
    QStringList columnCaptions() const;
    QList<QRect> columnCaptionRects() const;

    QSize sizeHint() const override { return {700, 480}; }

signals:
    // The user dragged an item to new times (moved, or its end changed).
    void itemChanged(int key, const QDateTime& start, const QDateTime& end);
    // The user double-clicked an item.
    void itemDoubleClicked(int key);
    // The shown period changed (another view, date or page).
    void periodChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    // An item's piece on a band: the days it covers there and its lane.
    struct Bar {
        int key = 0;
        QDate from;
        QDate to;
        int lane = 0;
        bool holdsEnd = false;
        QString subject;
        QColor fill;
    };
    // A run of consecutive days painted as one horizontal strip; bars lie in lanes on it.
    struct Band {
        QDate first;
        int days = 0;
        int resource = -1;   // only items of this resource; -1 all
        bool filtered = false;
        QRect area{};        // the whole strip (hit testing)
        QRect lanes{};       // where bars are drawn
        QList<Bar> bars{};
        int laneCount = 0;
    };
    // A day cell of the month that cannot show all its bars.
    struct Overflow {
        QDate day;
        QRect cell;
        QRect marker;        // the "+n"
        QList<int> keys;     // the items not drawn in the cell
    };
    // A painted piece of an item.
    // What painting needs of the item is taken at layout, not looked up per paint.
    struct Segment {
        int key = 0;
        QRect rect;
        bool holdsEnd = false;  // the item's end lies in this piece: its edge resizes
        QString subject;
        QColor fill;
    };
    // A column's caption over the first band.
    struct ColumnHead {
        QRect cell;
        QString caption;
    };
    struct Drag {
        int key = 0;
        bool resize = false;
        qint64 fromSlot = 0;
        qint64 delta = 0;
    };

    QRect gridArea(bool scrollBarShown) const;
    void layOut();
    void buildBands(const QList<TJEXPlannerItem>& shown);
    void assignLanes(Band& band, const QList<TJEXPlannerItem>& shown) const;
    int bandTopPadding() const;
    QList<int> bandHeights(int visibleHeight) const;
    void sizeBands();
    void updateScrollBar(int contentHeight);
    void placeBars();
    void hideBar(const Band& band, const Bar& bar);
    void placeOverflowMarkers();
    const Overflow* overflowAt(const QPoint& point) const;
    QString overflowToolTip(const Overflow& overflow) const;
    QString itemToolTip(const TJEXPlannerItem& item) const;
    QFont smallFont() const;
    QList<ColumnHead> columnHeads() const;
    void placeBlocks(const QList<TJEXPlannerItem>& shown);
    QList<TJEXPlannerItem> shownItems() const;
    std::optional<TJEXPlannerItem> changedItem(const TJEXPlannerItem& item, const Drag& drag) const;
    std::optional<qint64> slotAt(const QPoint& point) const;
    qint64 slotSeconds() const;
    int resourceColumn(int resource) const;
    int dayColumnCount() const;
    const TJEXPlannerItem* itemByKey(int key) const;
    const Segment* segmentAt(const QPoint& point) const;
    // The piece under the point when its item may be dragged.
    const Segment* movableAt(const QPoint& point) const;
    bool onEndEdge(const Segment& segment, const QPoint& point) const;
    void paintBands(QPainter& painter) const;
    void paintDayGrid(QPainter& painter) const;
    void paintSegments(QPainter& painter) const;
    void paintOverflowMarkers(QPainter& painter) const;
    QColor itemColor(const TJEXPlannerItem& item) const;
    QColor todayColor() const;
    QColor weekendColor() const;
    void updateNavigation();

    TJEXPlannerView m_view = TJEXPlannerView::Month;
    QString m_title;
    QTextDocument* m_titleDocument = nullptr;  // the title, parsed once per change
    QList<TJEXPlannerItem> m_items;
    QList<TJEXPlannerResource> m_resources;
    QDate m_date;
    bool m_readOnly = false;
    QList<Band> m_bands;
    QList<Segment> m_segments;
    QList<Overflow> m_overflows;
    QScrollBar* m_rowScroll = nullptr;  // the rows of the week and the time line
    bool m_scrolls = false;
    std::optional<Drag> m_drag;
    QToolButton* m_previous = nullptr;
    QToolButton* m_today = nullptr;
    QToolButton* m_next = nullptr;
};
