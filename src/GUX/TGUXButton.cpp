#include "GUX/TGUXButton.h"

#include "GUX/TGUXStyle.h"

#include <QPainter>

TGUXButton::TGUXButton(QWidget* parent)
    : TGUXGlowButton(parent)
{
    // A button made in code starts with the house look, as a newly placed one does.
    setButtonAppearance();
    setRounded(false);
}

TGUXButton::TGUXButton(const QString& caption, QWidget* parent)
    : TGUXButton(parent)
{
    setText(caption);
    resize(sizeHint());
}

void TGUXButton::setNavigationButton(bool on)
{
    if (m_navigationButton == on)
        return;
    m_navigationButton = on;
    setButtonAppearance();
}

TGUXGlowAppearance TGUXButton::normalAppearance()
{
    TGUXGlowAppearance a;
    a.BorderColor = clSilver;
    a.BorderColorDown = a.BorderColorHot = a.BorderColorFocused = a.BorderColorChecked = 0xBB843F;
    a.BorderColorDisabled = clGray;
    a.Color = a.ColorTo = a.ColorMirror = a.ColorMirrorTo = 0xFBF7F3;
    a.ColorChecked = a.ColorMirrorChecked = 0xFF9933;
    a.ColorCheckedTo = a.ColorMirrorCheckedTo = clNone;
    a.ColorDown = a.ColorDownTo = a.ColorMirrorDown = a.ColorMirrorDownTo = 0xFDD5AB;
    a.ColorHot = a.ColorHotTo = a.ColorMirrorHot = a.ColorMirrorHotTo = 0xFDD5AB;
    a.ColorDisabled = a.ColorDisabledTo = a.ColorMirrorDisabled = a.ColorMirrorDisabledTo = 0xDFDFDF;
    a.GradientHot = a.GradientMirrorHot = a.GradientDown = a.GradientMirrorDown = a.GradientChecked = ggVertical;
    a.TextColorChecked = clWhite;
    return a;
}

TGUXGlowAppearance TGUXButton::navigationAppearance()
{
    TGUXGlowAppearance a;
    a.BorderColor = clBtnFace;
    a.BorderColorDown = a.BorderColorHot = a.BorderColorFocused = a.BorderColorChecked = clBtnFace;
    a.BorderColorDisabled = clGray;
    a.Color = a.ColorTo = a.ColorMirror = a.ColorMirrorTo = clBtnShadow;
    a.ColorChecked = a.ColorMirrorChecked = clBtnFace;
    a.ColorCheckedTo = a.ColorMirrorCheckedTo = clBtnFace;
    a.ColorDown = a.ColorDownTo = a.ColorMirrorDown = a.ColorMirrorDownTo = clBtnFace;
    a.ColorHot = a.ColorHotTo = a.ColorMirrorHot = a.ColorMirrorHotTo = clBtnFace;
    a.ColorDisabled = a.ColorDisabledTo = a.ColorMirrorDisabled = a.ColorMirrorDisabledTo = clBtnShadow;
    a.GradientHot = a.GradientMirrorHot = a.GradientDown = a.GradientMirrorDown = a.GradientChecked = ggVertical;
    // The page shown, and a page button under the mouse or pressed: the face
    // colour with the button text of the style (the white caption of the
    // resting button would vanish on the light face).
    a.TextColorChecked = a.TextColorHot = a.TextColorDown = clBtnText;
    return a;
}

TGUXGlowAppearance TGUXButton::darkAppearance()
{
    TGUXGlowAppearance a = normalAppearance();
    a.Color = a.ColorTo = a.ColorMirror = a.ColorMirrorTo = TGUXStyle::gradientBaseColor();
    const TColor active = TGUXStyle::checkedToolFaceColor();
    a.ColorDown = a.ColorDownTo = a.ColorMirrorDown = a.ColorMirrorDownTo = active;
    a.ColorHot = a.ColorHotTo = a.ColorMirrorHot = a.ColorMirrorHotTo = active;
    a.ColorChecked = a.ColorMirrorChecked = active;
    a.TextColorDown = a.TextColorHot = a.TextColorChecked = clWhite;
    a.ColorDisabled = a.ColorDisabledTo = a.ColorMirrorDisabled = a.ColorMirrorDisabledTo = TGUXStyle::disabledEditColor();
    a.TextColorDisabled = clGrayText;
    return a;
}

void TGUXButton::setButtonAppearance()
{
    if (m_navigationButton) {
        setAppearance(navigationAppearance());
        setBorderStyle(bsNone);
        setStyle(tasCheck);
        setFontColor(clWhite);
        QFont plain = font();
        plain.setBold(false);
        plain.setItalic(false);
        plain.setUnderline(false);
        plain.setStrikeOut(false);
        setFont(plain);
    } else {
        setAppearance(normalAppearance());
        setBorderStyle(bsSingle);
        setFontColor(clBlack);
        m_darkLook = false;
    }
}

void TGUXButton::followStyle()
{
    // Buttons are made before the user's style is activated: a plain button
    // still wearing the house look of the other style takes that of the active one.
    const bool dark = !TGUXStyle::isWindowsStyle();
    if (m_navigationButton || dark == m_darkLook)
        return;
    m_darkLook = dark;
    if (dark && Appearance() == normalAppearance() && FontColor() == clBlack) {
        m_wornDarkLook = darkAppearance();
        setAppearance(m_wornDarkLook);
        setFontColor(clBtnText);
    } else if (!dark && Appearance() == m_wornDarkLook && FontColor() == clBtnText) {
        setAppearance(normalAppearance());
        setFontColor(clBlack);
    }
}

void TGUXButton::paintEvent(QPaintEvent* event)
{
    followStyle();
    TGUXGlowButton::paintEvent(event);
    if (m_navigationButton && hasFocus())
        paintFocusFrame();
}

// A page button has no border of its own: the keyboard focus shows as a frame
// in the caption's colour, which stands out on the face of every state.
void TGUXButton::paintFocusFrame()
{
    const TGUXStateColors colors = stateColors(State());
    QPainter painter(this);
    painter.setPen(GUXColor::toQColor(colors.text == clNone ? FontColor() : colors.text));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}
