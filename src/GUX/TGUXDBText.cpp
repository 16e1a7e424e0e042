/*
 * Shows one field of a data source's current record as plain text in a label. It refreshes on each
 * dataChanged of the source and on each source or field change. When Border is on, paintEvent
 * draws a one-pixel frame in the colour frameColor picks.
 */
#include "GUX/TGUXDBText.h"

#include "GUX/TGUXDataSource.h"
#include "GUX/TGUXStyle.h"

#include <QPainter>

TGUXDBText::TGUXDBText(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    resize(121, 20);
}

void TGUXDBText::setDataSource(TGUXDataSource* source)
{
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = source;
    if (source)
        connect(source, &TGUXDataSource::dataChanged, this, &TGUXDBText::dataChanged);
    dataChanged();
}

void TGUXDBText::setDataField(const QString& field)
{
    m_dataField = field;
    dataChanged();
}

void TGUXDBText::setBorderColor(TColor color)
{
    m_borderColor = color;
    update();
}

void TGUXDBText::setBorder(bool on)
{
    m_border = on;
    update();
}

QString TGUXDBText::fieldText() const
{
    // No source, an inactive one or an unknown field gives an empty text.
    if (!m_dataSource || !m_dataSource->active() || !m_dataSource->hasField(m_dataField))
        return {};
    return m_dataSource->fieldText(m_dataField);
}

QString TGUXDBText::GetLabelText() const
{
    const bool centred = alignment() & Qt::AlignHCenter;
    // Left or default alignment puts WhiteSpaces + 1 blanks in front and right alignment puts them
    // after; centred text or a negative count gets none. setWhiteSpaces takes effect only at the
    // next refresh.
    const QString pad = (centred || m_whiteSpaces < 0) ? QString() : QString(m_whiteSpaces + 1, QLatin1Char(' '));
    if (alignment() & Qt::AlignRight)
        return fieldText() + pad;
    return pad + fieldText();
}

void TGUXDBText::dataChanged() { setText(GetLabelText()); }

TColor TGUXDBText::frameColor() const
{
    // A style grid cell colour takes precedence over BorderColor, except under the Windows style.
    if (!TGUXStyle::isWindowsStyle() && TGUXStyle::gridCellColor() != clNone)
        return TGUXStyle::gridCellColor();
    return m_borderColor;
}

void TGUXDBText::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!m_border)
        return;
    QPainter painter(this);
    painter.setPen(GUXColor::toQColor(frameColor()));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
