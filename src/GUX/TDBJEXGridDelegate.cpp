/*
 * Paints each cell of a TDBJEXGrid. Column 0 gets the button colour and, on the current row only,
 * a triangle. Data cells first get the grid's own ground: the active row colour, otherwise a band
 * colour, with the model's background role taking precedence over both. Picture and progress cells
 * are then drawn entirely here. Text cells go through the style and may get a status mark on top.
 * Every grid query takes a 1-based row, so view row 0 is grid row 1.
 */
#include "GUX/TDBJEXGridDelegate.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TDBJEXGridModel.h"

#include <QPainter>
#include <QPolygon>

TDBJEXGridDelegate::TDBJEXGridDelegate(TDBJEXGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void TDBJEXGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The grid counts row 0 as the header, so view row n is grid data row n + 1.
    const int row = index.row() + 1;
    const bool current = m_grid->currentIndex().isValid() && m_grid->currentIndex().row() == index.row();
    QStyleOptionViewItem opt(option);
    if (index.column() == 0) {
        painter->fillRect(opt.rect, m_grid->palette().button());
        paintIndicator(painter, opt.rect, current);
        return;
    }
    // Own background first: the active row, else the bands; a cell colour of the model wins.
    QColor back;
    if (current && m_grid->ActiveRowShown())
        back = m_grid->ActiveRowColor();
    else if (m_grid->Bands())
        back = (index.row() % 2 == 0) ? m_grid->PrimaryBandColor() : m_grid->SecondaryBandColor();
    const QVariant cellBrush = index.data(Qt::BackgroundRole);
    if (cellBrush.isValid())
        back = cellBrush.value<QColor>();
    // Selected cells keep the style's highlight, so the own ground is not painted under them.
    if (back.isValid() && !(opt.state & QStyle::State_Selected))
        painter->fillRect(opt.rect, back);
    const TDBJEXCellKind kind = m_grid->Column(index.column()).Kind;
    if (kind != TDBJEXCellKind::Text) {
        // Drawn here alone: the style would add the picture a second time at the left.
        if (opt.state & QStyle::State_Selected)
            painter->fillRect(opt.rect, opt.palette.highlight());
        if (kind == TDBJEXCellKind::Picture)
            DrawPicture(painter, opt.rect, row, index.column());
        else
            DrawProgress(painter, opt.rect, row, index.column());
        return;
    }
    QStyledItemDelegate::paint(painter, opt, index);
    DrawStatusMark(painter, opt.rect, row, index.column());
}

void TDBJEXGridDelegate::DrawPicture(QPainter* painter, const QRect& rect, int row, int column) const
{
    const QPixmap picture = m_grid->CellPicture(row, column);
    if (picture.isNull())
        return;
    // A picture larger than the cell is shrunk only as far as the cell needs; for example, a 32x32
    // picture in a 40x22 cell is drawn into a 32x22 rect centred on the cell.
    const QSize size = picture.deviceIndependentSize().toSize().boundedTo(rect.size());
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect.center());
    painter->drawPixmap(target, picture);
}

void TDBJEXGridDelegate::DrawProgress(QPainter* painter, const QRect& rect, int row, int column) const
{
    const int percent = m_grid->CellProgress(row, column);
    if (percent < 0)
        return;
    // Margins are 2 px at the sides and 3 px at the top and bottom; a cell too small for them gets
    // no bar.
    const QRect bar = rect.adjusted(2, 3, -2, -3);
    if (!bar.isValid())
        return;
    const QColor fill = TDBJEXGrid::FromStoredColor(m_grid->Column(column).ProgressColor);
    painter->save();
    painter->setPen(fill.darker(130));
    painter->setBrush(Qt::white);
    painter->drawRect(bar.adjusted(0, 0, -1, -1));
    QRect done = bar.adjusted(1, 1, -1, -1);
    // Integer arithmetic truncates: an inner width of 95 at 42 % gives 95 * 42 / 100 = 39 px.
    done.setWidth(done.width() * percent / 100);
    if (done.width() > 0)
        painter->fillRect(done, fill);
    painter->setPen(m_grid->palette().text().color());
    painter->drawText(bar, Qt::AlignCenter, m_grid->CellProgressText(row, column));
    painter->restore();
}

void TDBJEXGridDelegate::DrawStatusMark(QPainter* painter, const QRect& rect, int row, int column) const
{
    // Only data cells whose text the grid hides get a mark.
    if (row <= 0 || column <= 0 || !m_grid->CellTextHidden(row, column))
        return;
    // The column named LIEF_STATUS takes its colours from the delivery list; every other column
    // uses the status list.
    const bool delivery = m_grid->Column(column).Name.compare(QLatin1String("LIEF_STATUS"), Qt::CaseInsensitive) == 0;
    // This is the hidden cell text, the value looked up in the colour list.
    const QString value = m_grid->model()->index(row - 1, column).data(TDBJEXGridModel::CellTextRole).toString();
    const int border = m_grid->JEXStadiumBorder();
    const QRect mark = rect.adjusted(border, border, -border, -border);
    if (!mark.isValid())
        return;
    painter->save();
    // Antialiasing is switched on only for the ellipse shape.
    painter->setRenderHint(QPainter::Antialiasing, m_grid->JEXStadiumElipse());
    painter->setPen(QColor(0x80, 0x80, 0x80));
    painter->setBrush(m_grid->StatusColor(delivery, value));
    if (m_grid->JEXStadiumElipse())
        painter->drawEllipse(mark);
    else
        painter->drawRect(mark);
    painter->restore();
}

void TDBJEXGridDelegate::paintIndicator(QPainter* painter, const QRect& rect, bool current) const
{
    if (!current)
        return;
    const QPoint c = rect.center();
    QPolygon tri;
    // The triangle points right: 5 px wide and 9 px tall around the cell centre.
    tri << QPoint(c.x() - 3, c.y() - 4) << QPoint(c.x() + 2, c.y()) << QPoint(c.x() - 3, c.y() + 4);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_grid->palette().text());
    painter->drawPolygon(tri);
    painter->restore();
}
