/*
 * Paints and drives a flat button whose colours follow its state. Clicks reach nextCheckState(),
 * which moves the button's own Down flag (m_down) according to its group and style and then opens
 * the drop-down menu. setDown() releases group siblings and, for check style, mirrors Down into
 * Qt's checked state, which checkStateSet() mirrors back. State() picks one colour group from
 * enabled, pressed, Down and hover. paintEvent() draws fill, border, icon and caption from that
 * group, then the border lines.
 */
#include "GUX/TGUXGlowButton.h"

#include "GUX/TGUXBorderLinePainter.h"
#include "GUX/TGUXButtonAccessible.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int captionPadding = 6;
constexpr int iconTextGap = 4;

TColor orFontColor(TColor color, TColor fontColor) { return color == clNone ? fontColor : color; }

QBrush bandBrush(TColor from, TColor to, const QRectF& band)
{
    // A to colour of clNone, or one equal to from, gives a solid fill; otherwise the gradient runs
    // from the top to the bottom of the band.
    if (to == clNone || to == from)
        return QBrush(GUXColor::toQColor(from));
    QLinearGradient gradient(band.topLeft(), band.bottomLeft());
    gradient.setColorAt(0, GUXColor::toQColor(from));
    gradient.setColorAt(1, GUXColor::toQColor(to));
    return QBrush(gradient);
}
} // namespace

TGUXGlowButton::TGUXGlowButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Down is kept by the button itself; being checkable routes clicks through nextCheckState.
    setCheckable(true);
    // Told to assistive technology as a push button, not as the check box the platform would see.
    TGUXButtonAccessible::install();
    // Makes hover enter and leave repaint the button; the hot flag itself is kept by enterEvent()
    // and leaveEvent().
    setAttribute(Qt::WA_Hover);
    // Focus comes by Tab only; a click does not take it.
    setFocusPolicy(Qt::TabFocus);
    resize(sizeHint());
}

void TGUXGlowButton::setAppearance(const TGUXGlowAppearance& appearance)
{
    m_appearance = appearance;
    update();
}

void TGUXGlowButton::setDown(bool down)
{
    if (m_down == down)
        return;
    m_down = down;
    // Only going down releases the other members of a group; a group index of 0 or below means no
    // group.
    if (down && m_groupIndex > 0)
        releaseGroupSiblings();
    // A check button is a toggle button: its checked state is its Down state,
    // so toggled() reaches whoever listens.
    if (m_style == tasCheck && isChecked() != down)
        setChecked(down);
    update();
}

void TGUXGlowButton::checkStateSet()
{
    QAbstractButton::checkStateSet();
    // An outside setChecked() updates Down here. When setDown() itself called setChecked(), Down
    // already matches, so the nested setDown() returns at once and the two never loop.
    if (m_style == tasCheck)
        setDown(isChecked());
}

void TGUXGlowButton::setLayout(TGUXGlyphLayout layout)
{
    m_layout = layout;
    update();
}

void TGUXGlowButton::setRounded(bool rounded)
{
    m_rounded = rounded;
    update();
}

void TGUXGlowButton::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void TGUXGlowButton::setBorderStyle(TGUXButtonBorderStyle style)
{
    m_borderStyle = style;
    update();
}

void TGUXGlowButton::setShowCaption(bool show)
{
    if (m_showCaption == show)
        return;
    m_showCaption = show;
    // The size hint counts the caption only while it shows.
    updateGeometry();
    update();
}

void TGUXGlowButton::setHint(const QString& hint)
{
    m_ownHint = hint;
    // A blocked reason wins the tool tip; the own hint shows only while no reason is set.
    setToolTip(m_blockedReason.isEmpty() ? m_ownHint : m_blockedReason);
}

// Only the step from no reason to a reason captures the current tool tip as the own hint. For
// example, setToolTip("Save") then setBlockedReason("Read-only") shows the reason, and
// setBlockedReason("") brings "Save" back.
void TGUXGlowButton::setBlockedReason(const QString& reason)
{
    if (m_blockedReason.isEmpty() && !reason.isEmpty())
        m_ownHint = toolTip();  // a hint set directly is the own one too
    m_blockedReason = reason;
    setToolTip(m_blockedReason.isEmpty() ? m_ownHint : m_blockedReason);
}

void TGUXGlowButton::setFontColor(TColor color)
{
    m_fontColor = color;
    update();
}

void TGUXGlowButton::setCaptionAlignment(Qt::Alignment alignment)
{
    m_captionAlignment = alignment;
    update();
}

TGUXButtonState TGUXGlowButton::State() const
{
    if (!isEnabled())
        return bsDisabled;
    // isDown() is Qt's pressed state while the mouse holds the button, unlike m_down, the kept
    // Down flag. The order is therefore disabled, then pressed, then kept down (checked colours),
    // then hover.
    if (isDown())
        return bsDown;
    if (m_down)
        return bsChecked;
    if (m_hot)
        return bsHot;
    return bsNormal;
}

TGUXStateColors TGUXGlowButton::stateColors(TGUXButtonState state) const
{
    const TGUXGlowAppearance& a = m_appearance;
    switch (state) {
    case bsDisabled:
        // In each state a text colour left at clNone falls back to the font colour.
        return {a.ColorDisabled, a.ColorDisabledTo, a.ColorMirrorDisabled, a.ColorMirrorDisabledTo,
                a.BorderColorDisabled, orFontColor(a.TextColorDisabled, m_fontColor)};
    case bsDown:
        return {a.ColorDown, a.ColorDownTo, a.ColorMirrorDown, a.ColorMirrorDownTo, a.BorderColorDown,
                orFontColor(a.TextColorDown, m_fontColor)};
    case bsChecked:
        return {a.ColorChecked, a.ColorCheckedTo, a.ColorMirrorChecked, a.ColorMirrorCheckedTo,
                a.BorderColorChecked, orFontColor(a.TextColorChecked, m_fontColor)};
    case bsHot:
        return {a.ColorHot, a.ColorHotTo, a.ColorMirrorHot, a.ColorMirrorHotTo, a.BorderColorHot,
                orFontColor(a.TextColorHot, m_fontColor)};
    case bsNormal:
        break;
    }
    // Only the normal state shows focus, and it does so through its border colour.
    const TColor border = hasFocus() ? a.BorderColorFocused : a.BorderColor;
    return {a.Color, a.ColorTo, a.ColorMirror, a.ColorMirrorTo, border, m_fontColor};
}

QSize TGUXGlowButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Width is the padding on both sides plus icon, caption, and the gap when both show. For
    // example, a 50-pixel caption without icon gives 62. The width is never less than 28.
    int width = 2 * captionPadding;
    if (!icon().isNull())
        width += iconSize().width();
    if (m_showCaption && !text().isEmpty())
        width += metrics.size(Qt::TextShowMnemonic, text()).width() + (icon().isNull() ? 0 : iconTextGap);
    // Height is the font height plus 8, but at least 28.
    return QSize(qMax(width, 28), qMax(28, metrics.height() + 8));
}

QSize TGUXGlowButton::minimumSizeHint() const { return QSize(16, 16); }

void TGUXGlowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Antialiasing only serves the rounded corners, so square buttons are drawn without it.
    painter.setRenderHint(QPainter::Antialiasing, m_antiAlias && m_rounded);
    const TGUXStateColors colors = stateColors(State());
    // A transparent button shows neither fill nor border in the normal state; icon, caption and
    // border lines still paint.
    if (!(m_transparent && State() == bsNormal))
        paintBackground(painter, colors);
    paintContent(painter, colors);
    paintBorderLines(painter);
}

void TGUXGlowButton::paintBackground(QPainter& painter, const TGUXStateColors& colors) const
{
    // The half-pixel inset puts the 1-pixel border stroke on whole pixels instead of across two.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_rounded ? 3.0 : 0.0;
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    // A from colour of clNone skips the fill, while the border may still be drawn.
    if (colors.from != clNone) {
        painter.save();
        painter.setClipPath(shape);
        // The upper band and the lower mirror band each take half the height, both clipped to the
        // shape. For example, a height of 25 gives two bands 12.5 tall, the lower starting at
        // y=12.5.
        const QRectF upper(rect().left(), rect().top(), rect().width(), rect().height() / 2.0);
        const QRectF lower(rect().left(), upper.bottom(), rect().width(), rect().height() - upper.height());
        painter.fillRect(upper, bandBrush(colors.from, colors.to, upper));
        // A mirror colour of clNone repeats the upper band's start colour.
        const TColor mirror = colors.mirrorFrom == clNone ? colors.from : colors.mirrorFrom;
        painter.fillRect(lower, bandBrush(mirror, colors.mirrorTo, lower));
        painter.restore();
    }
    if (m_borderStyle == bsSingle && colors.border != clNone) {
        painter.setPen(GUXColor::toQColor(colors.border));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

void TGUXGlowButton::paintContent(QPainter& painter, const TGUXStateColors& colors) const
{
    QRect area = rect().adjusted(captionPadding, 0, -captionPadding, 0);
    const bool withText = m_showCaption && !text().isEmpty();
    const QFontMetrics metrics(font());
    // The mnemonic's "&" is drawn as an underline, not as a character.
    const int textWidth = withText ? metrics.size(Qt::TextShowMnemonic, text()).width() : 0;
    const QSize glyph = icon().isNull() ? QSize() : iconSize();
    const int contentWidth = glyph.width() + textWidth + (glyph.isValid() && withText ? iconTextGap : 0);
    int x = area.left();
    // Content is centred when the alignment asks for it or when only an icon shows. For example,
    // an area 88 wide from x=6 with content 60 wide gives x=20.
    if (m_captionAlignment & Qt::AlignHCenter || !withText)
        x = area.left() + (area.width() - contentWidth) / 2;
    else if (m_captionAlignment & Qt::AlignRight)
        x = area.right() - contentWidth;
    if (glyph.isValid()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pixmap = icon().pixmap(glyph, devicePixelRatioF(), mode);
        // The icon is centred vertically, and the caption follows it after the gap.
        painter.drawPixmap(x, (height() - glyph.height()) / 2, pixmap);
        x += glyph.width() + iconTextGap;
    }
    if (withText) {
        painter.setPen(GUXColor::toQColor(colors.text == clNone ? m_fontColor : colors.text));
        painter.setFont(font());
        painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    }
}

void TGUXGlowButton::paintBorderLines(QPainter& painter)
{
    // A colour left at silver takes the style's border colour for good.
    m_borderLinesColor = TGUXBorderLinePainter::styledColor(m_borderLinesColor);
    TGUXBorderLinePainter::paint(painter, m_borderLines, size(), frameOrigin(), m_borderLinesColor,
                                 m_borderLinesWidth);
}

void TGUXGlowButton::enterEvent(QEnterEvent* event)
{
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TGUXGlowButton::leaveEvent(QEvent* event)
{
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TGUXGlowButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // sizeHint() depends on the font metrics, so layouts must ask again.
        updateGeometry();
        update();
    }
    QAbstractButton::changeEvent(event);
}

void TGUXGlowButton::nextCheckState()
{
    // Grouped buttons act like radio buttons whatever their style: a click puts one down, and a
    // click on the down one raises it only with AllowAllUp. Qt's own toggle is not called, so a
    // plain button's checked state never changes here.
    if (m_groupIndex > 0) {
        if (!m_down)
            setDown(true);
        else if (m_allowAllUp)
            setDown(false);
    } else if (m_style == tasCheck) {
        setDown(!m_down);
    }
    // The menu opens after the Down state has changed.
    if (m_dropDownMenu)
        showDropDownMenu();
}

void TGUXGlowButton::releaseGroupSiblings()
{
    // Siblings are the parent's direct child glow buttons; a button without a parent has none.
    if (!parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<TGUXGlowButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (TGUXGlowButton* sibling : siblings) {
        // Raising a sibling goes through setDown(false), which releases nothing further.
        if (sibling != this && sibling->m_groupIndex == m_groupIndex && sibling->m_down)
            sibling->setDown(false);
    }
}

void TGUXGlowButton::showDropDownMenu()
{
    // Emitted before the menu opens, so listeners can fill or change it. exec() blocks until the
    // menu closes, and DroppedDown() is true only during that time.
    emit DropDown();
    m_droppedDown = true;
    m_dropDownMenu->exec(mapToGlobal(rect().bottomLeft()));
    m_droppedDown = false;
}
