/*
 * Draws a framed group box with a header and an optional expand button that folds the box to its
 * header height. The header holds a caption and an optional icon, filled solid, as a gradient, or
 * in a separator style with a slanted line. Painting reads the colour and layout fields the
 * setters store. Off the Windows style, the first paint takes the style's colours once, and that
 * first paint also applies the stored expanded value. Folding saves the height and its limits and
 * fixes the height; unfolding restores them; both emit OnExpand. Contents margins keep laid-out
 * children below the header, and resizes may widen tagged children.
 */
#include "GUX/TGUXGroupBox.h"

#include "GUX/TGUXImageList.h"
#include "GUX/TGUXResources.h"
#include "GUX/TGUXStyle.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <stdexcept>

namespace {
constexpr int buttonWidth = 22;
constexpr int iconSize = 16;

QColor qc(TColor color) { return GUXColor::toQColor(color); }
} // namespace

TGUXGroupBox::TGUXGroupBox(QWidget* parent)
    : QWidget(parent)
    , m_headerFont(font())
{
    // Resources are made ready before any paint asks for the built-in expand bitmaps.
    TGUXResources::init();
    // Mouse tracking lets moves without a pressed button update the hover bitmap.
    setMouseTracking(true);
    resize(185, 105);
    // The margins depend on the font and the separator, so they are set before any child is laid
    // out.
    updateClientMargins();
}

TGUXGroupBox::TGUXGroupBox(const QString& caption, QWidget* parent)
    : TGUXGroupBox(parent)
{
    m_caption = caption;
}

void TGUXGroupBox::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TGUXGroupBox::setFrameColor(TColor color)
{
    if (m_frameColor == color)
        return;
    m_frameColor = color;
    update();
}

void TGUXGroupBox::setHeaderColorFrom(TColor color)
{
    m_headerColorFrom = color;
    update();
}

void TGUXGroupBox::setHeaderColorTo(TColor color)
{
    m_headerColorTo = color;
    update();
}

void TGUXGroupBox::setHeaderColor(TColor color)
{
    m_headerColor = color;
    update();
}

void TGUXGroupBox::setColor(TColor color)
{
    m_color = color;
    update();
}

void TGUXGroupBox::setSeparatorColor(TColor color)
{
    if (m_separatorColor == color)
        return;
    m_separatorColor = color;
    update();
}

void TGUXGroupBox::setHorizontal(bool on)
{
    m_horizontal = on;
    update();
}

void TGUXGroupBox::setHeaderGradient(bool on)
{
    m_headerGradient = on;
    update();
}

void TGUXGroupBox::setHeaderFlat(bool on)
{
    if (m_headerFlat == on)
        return;
    m_headerFlat = on;
    update();
}

void TGUXGroupBox::setHeaderFontBold(bool bold)
{
    m_headerFontBold = bold;
    update();
}

void TGUXGroupBox::setDefaultHeaderFont(bool on)
{
    m_defaultHeaderFont = on;
    update();
}

void TGUXGroupBox::setHeaderFont(const QFont& font)
{
    m_headerFont = font;
    update();
}

void TGUXGroupBox::setHeaderPadding(int padding)
{
    m_headerPadding = padding;
    updateClientMargins();
    update();
}

void TGUXGroupBox::setSeparator(bool on)
{
    if (m_separator == on)
        return;
    m_separator = on;
    updateClientMargins();
    update();
}

void TGUXGroupBox::setBorderStyle(int style)
{
    // Any value other than bsNone or bsSingle becomes bsSingle.
    m_borderStyle = (style == bsNone || style == bsSingle) ? style : bsSingle;
    update();
}

void TGUXGroupBox::setCtl3D(bool on)
{
    m_ctl3D = on;
    // Ctl3D only adds one pixel to each side margin and does not change painting, so there is no
    // repaint.
    updateClientMargins();
}

void TGUXGroupBox::setImages(TGUXImageList* images)
{
    m_images = images;
    update();
}

void TGUXGroupBox::setImageIndex(int index)
{
    if (m_imageIndex == index)
        return;
    m_imageIndex = index;
    update();
}

void TGUXGroupBox::setExpandImages(TGUXImageList* images)
{
    m_expandImages = images;
    update();
}

void TGUXGroupBox::setExpandImageIndexButtonUp(int index)
{
    if (m_expandIndexUp == index)
        return;
    m_expandIndexUp = index;
    update();
}

void TGUXGroupBox::setExpandImagesIndexButtoDown(int index)
{
    if (m_expandIndexDown == index)
        return;
    m_expandIndexDown = index;
    update();
}

void TGUXGroupBox::setExpandedBox(bool on)
{
    if (m_expandedBox != on) {
        m_expandedBox = on;
        update();
    }
    // Without a button the box cannot stay folded.
    if (!m_expandedBox && !m_expanded) {
        m_expanded = false;
        applyExpanded(true);
        if (m_heightBeforeFold > 0)
            resize(width(), m_heightBeforeFold);
        update();
    }
}

void TGUXGroupBox::setExpanded(bool expanded)
{
    if (!m_painted) {
        // The first paint applies the stored value.
        m_expanded = expanded;
        return;
    }
    // A box without an expand button stays open, whatever is asked.
    if (!m_expandedBox) {
        m_expanded = true;
        return;
    }
    // Folding a folded box would remember the header height as the open height.
    if (m_expanded == expanded)
        return;
    applyExpanded(expanded);
}

void TGUXGroupBox::applyExpanded(bool expanded)
{
    m_expanded = expanded;
    if (!expanded) {
        // The height and its limits are saved before setFixedHeight() overwrites both limits with
        // the header height, for example 24 for a 16-pixel font without separator.
        m_heightBeforeFold = height();
        m_savedMinHeight = minimumHeight();
        m_savedMaxHeight = maximumHeight();
        setFixedHeight(headerHeight());
    } else {
        // Equal limits are taken as the fixed header height from folding and replaced by the saved
        // ones.
        if (minimumHeight() == maximumHeight()) {
            setMinimumHeight(m_savedMinHeight);
            setMaximumHeight(m_savedMaxHeight);
        }
        if (m_heightBeforeFold > 0)
            resize(width(), m_heightBeforeFold);
        // A set expanded height wins over the height before folding.
        if (m_expandedHeight > 0)
            resize(width(), m_expandedHeight);
    }
    update();
    // OnExpand goes out after both folding and unfolding.
    DoExpand();
}

void TGUXGroupBox::DoExpand() { emit OnExpand(); }

QFont TGUXGroupBox::headerPaintFont()
{
    QFont paintFont = font();
    // Boldness applies only to the widget's own font. A header font of its own keeps its weight
    // but takes the widget's point size.
    paintFont.setBold(m_headerFontBold);
    if (!m_defaultHeaderFont) {
        paintFont = m_headerFont;
        paintFont.setPointSizeF(font().pointSizeF());
        // A header font of its own brings its own weight, for good.
        m_headerFontBold = false;
    }
    return paintFont;
}

int TGUXGroupBox::textHeight(const QFont& f) const { return QFontMetrics(f).height(); }

int TGUXGroupBox::headerHeight() const
{
    QFont f = m_defaultHeaderFont ? font() : m_headerFont;
    if (!m_defaultHeaderFont)
        f.setPointSizeF(font().pointSizeF());
    f.setBold(m_defaultHeaderFont && m_headerFontBold);
    // This matches the header painted in paintEvent: font height plus 4 with separator, plus 8
    // without, so 16 gives 20 or 24. It is also the folded height.
    return textHeight(f) + (m_separator ? 4 : 8);
}

// The icon takes 16 pixels only with an image list and an index of 0 or more. Both drawIcon() and
// the caption's x depend on it.
int TGUXGroupBox::iconOffset() const { return (m_images && m_imageIndex >= 0) ? iconSize : 0; }

QRect TGUXGroupBox::buttonRect(bool wholeHeader) const
{
    const QRect client = rect();
    // The whole-header rectangle spans x=1 to width-2 and y up to 21. Otherwise only the
    // 22-pixel-wide button at the right edge, y 1 to 18, is used.
    if (wholeHeader)
        return QRect(QPoint(client.left() + 1, client.top()), QPoint(client.right() - 1, 22 - 1));
    return QRect(QPoint(width() - buttonWidth, 1), QPoint(width() - 1, 19 - 1));
}

QString TGUXGroupBox::expandBitmapName() const
{
    if (m_expanded)
        return m_hover ? QStringLiteral("GUX_BUTTON_UP_HOVER") : QStringLiteral("GUX_BUTTON_UP");
    return m_hover ? QStringLiteral("GUX_BUTTON_DOWN_HOVER") : QStringLiteral("GUX_BUTTON_DOWN");
}

void TGUXGroupBox::takeStyleColors()
{
    if (TGUXStyle::isWindowsStyle() || m_styleColorsTaken)
        return;
    // Once taken, the style's colours stay with the box.
    m_styleColorsTaken = true;
    // Each colour read from the style overwrites what a setter stored before; setter calls after
    // this point stand.
    m_frameColor = TGUXStyle::borderColor();
    m_headerColor = TGUXStyle::disabledEditColor();
    m_headerColorFrom = TGUXStyle::gradientBaseColor();
    m_headerColorTo = TGUXStyle::gradientEndColor();
    m_separatorColor = TGUXStyle::borderColor();
    m_fontColor = TGUXStyle::windowTextColor();
    // The panel colour is taken only when the style has one.
    if (TGUXStyle::panelBackgroundColor() != clNone)
        m_color = TGUXStyle::panelBackgroundColor();
}

void TGUXGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The painter's font is set first, since the header height t comes from it.
    painter.setFont(headerPaintFont());
    takeStyleColors();
    QRect area = rect();
    // With a single border, the whole rect is filled with the frame colour and the inset area is
    // painted over it, leaving a 1-pixel frame. The inner offset b is 1 with separator, 2 without,
    // and 0 with no border.
    if (m_borderStyle == bsSingle) {
        painter.fillRect(area, qc(m_frameColor));
        area.adjust(1, 1, -1, -1);
        m_innerBorder = m_separator ? 1 : 2;
    } else {
        m_innerBorder = 0;
    }
    painter.fillRect(area, qc(m_color));

    const int t = textHeight(painter.font());
    const int iconX = iconOffset();
    const int w = width();
    const int b = m_innerBorder;
    if (m_separator) {
        const int header = t + 4;
        Q_UNUSED(header);
        // An empty caption still leaves 20 pixels before the slanted line.
        const int textWidth = m_caption.isEmpty() ? 20 : painter.fontMetrics().horizontalAdvance(m_caption);
        drawSeparatorHeader(painter, t, textWidth, iconX);
        if (!m_caption.isEmpty())
            drawCaption(painter, iconX + 8, m_headerPadding / 2 + 2);
        drawExpandButton(painter);
        drawIcon(painter, 1);
    } else {
        const int header = t + 8;
        if (!m_headerGradient) {
            // A flat header covers the frame too, from the widget's corner; the inner fill that
            // follows paints the same colour inside the border.
            if (m_headerFlat)
                painter.fillRect(QRect(QPoint(0, 0), QPoint(w - 1, header - 1)), qc(m_headerColor));
            painter.fillRect(QRect(QPoint(b, b), QPoint(w - b - 1, header - 1)), qc(m_headerColor));
        } else {
            // The gradient band is the full header when flat; otherwise it starts inside the
            // border.
            const QRect band = m_headerFlat ? QRect(QPoint(0, 0), QPoint(w - 1, header - 1))
                                            : QRect(QPoint(b, b), QPoint(w - 1, header - 1));
            DrawGradient(painter, {qc(m_headerColorFrom), qc(m_headerColorTo)}, band, m_horizontal);
        }
        drawExpandButton(painter);
        if (!m_caption.isEmpty())
            drawCaption(painter, iconX + 8, m_headerPadding / 2 + 4);
        drawIcon(painter, 2);
    }
    if (!m_painted) {
        m_painted = true;
        // The stored value goes through the setter's rules: a box without an
        // expand button stays open and reports nothing.
        if (m_expandedBox)
            applyExpanded(m_expanded);
        else
            m_expanded = true;
    }
}

void TGUXGroupBox::drawSeparatorHeader(QPainter& painter, int t, int textWidth, int iconX)
{
    const int b = m_innerBorder;
    const int header = t + 4;
    // The separator header, font height plus 4, is filled inside the border.
    painter.fillRect(QRect(QPoint(b, b), QPoint(width() - b - 1, header - 1)), qc(m_headerColor));
    painter.setPen(QPen(qc(m_separatorColor), 1));
    // The line rises from just below the text line, 12 pixels past caption and icon, to the top
    // edge. For example, a caption 50 wide with no icon and t=16 draws from (62,17) to (79,0).
    painter.drawLine(textWidth + iconX + 12, t + 1, textWidth + iconX + t + 13, 0);
}

void TGUXGroupBox::drawCaption(QPainter& painter, int left, int top)
{
    // A font colour left at clWindowText follows the palette until style colours are taken; any
    // other colour is used as set.
    painter.setPen(m_styleColorsTaken || m_fontColor != clWindowText ? qc(m_fontColor)
                                                                      : palette().color(QPalette::WindowText));
    const QRect bounds = painter.fontMetrics().boundingRect(m_caption);
    // The box is the caption's bounding width plus 2 and one font height tall, anchored top-left
    // at the given point.
    const QRect target(left, top, bounds.width() + 2, painter.fontMetrics().height());
    painter.drawText(target, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
}

void TGUXGroupBox::drawIcon(QPainter& painter, int top)
{
    if (iconOffset() == 0)
        return;
    // The icon sits at x=3, inside the 16 pixels iconOffset() keeps before the caption at x=24.
    painter.drawPixmap(3, top, m_images->pixmap(m_imageIndex, QSize(iconSize, iconSize)));
}

void TGUXGroupBox::drawExpandButton(QPainter& painter)
{
    if (!m_expandedBox)
        return;
    // The up image shows while open and the down image while folded. A custom image list with an
    // index of 0 or more replaces the built-in bitmaps and their hover variants.
    const int index = m_expanded ? m_expandIndexUp : m_expandIndexDown;
    QPixmap bitmap;
    if (m_expandImages && index >= 0)
        bitmap = m_expandImages->pixmap(index);
    else
        bitmap = TGUXResources::bitmap(expandBitmapName());
    // The button is drawn 22 pixels from the right edge, one pixel below the inner border.
    painter.drawPixmap(width() - buttonWidth, m_innerBorder + 1, bitmap);
}

void TGUXGroupBox::DrawGradient(QPainter& painter, const QList<QColor>& colors, const QRect& band, bool horizontal)
{
    if (colors.size() < 2)
        throw std::domain_error("Es müssen mindestens zwei Farben angegeben werden.");
    const int n = int(colors.size()) - 1;
    const int length = horizontal ? band.width() : band.height();
    const int step = int(std::nearbyint(double(length) / n));
    const QPen saved = painter.pen();
    for (int k = 0; k < n; ++k) {
        const int count = (k == n - 1) ? length - k * step - 1 : step;
        const QColor& c0 = colors.at(k);
        const QColor& c1 = colors.at(k + 1);
        for (int p = 0; p <= count; ++p) {
            const int position = k * step + p;
            // A one-pixel band has nothing to blend: it shows the first colour.
            const double fraction = count > 0 ? double(p) / count : 0.0;
            // Channels blend linearly; alpha is not carried over, so every line is opaque.
            const QColor c(int(c0.red() + (c1.red() - c0.red()) * fraction),
                           int(c0.green() + (c1.green() - c0.green()) * fraction),
                           int(c0.blue() + (c1.blue() - c0.blue()) * fraction));
            painter.setPen(QPen(c, 1));
            if (horizontal)
                painter.drawLine(band.left() + position, band.top(), band.left() + position, band.bottom());
            else
                painter.drawLine(band.left(), band.top() + position, band.right(), band.top() + position);
        }
    }
    // The caller's pen is restored, since each line replaced it.
    painter.setPen(saved);
}

void TGUXGroupBox::updateClientMargins()
{
    // The widget's own font height sets the top margin, not the header font. For example, height
    // 16 without Ctl3D or separator gives sides of 2 and a top of 23.
    const int t = QFontMetrics(font()).height();
    const int side = 2 + (m_ctl3D ? 1 : 0);
    const int top = t + side + (m_separator ? 2 : 5);
    setContentsMargins(side, top, side, side);
}

void TGUXGroupBox::changeEvent(QEvent* event)
{
    // The margins follow the font height.
    if (event->type() == QEvent::FontChange)
        updateClientMargins();
    QWidget::changeEvent(event);
}

void TGUXGroupBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_doAnchors)
        anchorChildren();
}

void TGUXGroupBox::anchorChildren()
{
    // Direct child widgets whose integer Tag property is above 0 are stretched so their right edge
    // stays 8 pixels inside the box; their position and height stay. For example, a box 200 wide
    // with a child at x=10 gives width 182. Children without a Tag read as 0 and are left alone.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QWidget* child = *it;
        if (child->property("Tag").toInt() > 0)
            child->resize(width() - child->x() - 8, child->height());
    }
}

void TGUXGroupBox::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // A press counts only when the box has an expand button and the press is inside buttonRect().
    m_pressed = m_expandedBox && buttonRect().contains(event->position().toPoint());
}

void TGUXGroupBox::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // Hover tracks only the 22-pixel-wide button rectangle at the right.
    setHover(buttonRect(false).contains(event->position().toPoint()));
}

void TGUXGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Released anywhere: a press inside the button toggles the box.
    if (m_pressed) {
        m_pressed = false;
        setExpanded(!m_expanded);
    }
}

void TGUXGroupBox::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving the box clears the hover bitmap.
    setHover(false);
}

void TGUXGroupBox::setHover(bool hover)
{
    // The box repaints only when hover actually changes, since mouse moves arrive constantly with
    // tracking on.
    if (m_hover == hover)
        return;
    m_hover = hover;
    update();
}
