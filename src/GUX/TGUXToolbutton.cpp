#include "GUX/TGUXToolbutton.h"

#include "GUX/TGUXStyle.h"

#include <QPainter>

TGUXToolbutton::TGUXToolbutton(QWidget* parent)
    : TGUXGlowButton(parent)
{
    setAntiAlias(false);
    setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIconSize(QSize(16, 16));
    // A button made in code starts with the house look, as a newly placed one does.
    applyToolLook(*this, false);
    setRounded(false);
}

TGUXToolbutton::TGUXToolbutton(const QString& caption, QWidget* parent)
    : TGUXToolbutton(parent)
{
    setText(caption);
    resize(sizeHint());
}

void TGUXToolbutton::setAppearanceWarn(bool warn)
{
    if (m_appearanceWarn == warn)
        return;
    m_appearanceWarn = warn;
    applyToolLook(*this, warn);
}

TGUXGlowAppearance TGUXToolbutton::toolAppearance(bool warn)
{
    TGUXGlowAppearance a;
    a.BorderColor = clSilver;
    a.BorderColorDown = a.BorderColorHot = a.BorderColorFocused = a.BorderColorChecked = 0xBB843F;
    a.BorderColorDisabled = clGray;
    a.Color = a.ColorTo = a.ColorMirror = a.ColorMirrorTo = 0xFBF7F3;
    a.ColorChecked = a.ColorCheckedTo = a.ColorMirrorChecked = a.ColorMirrorCheckedTo = 0xC1B8AC;
    const TColor active = warn ? 0x6C6CFF : 0xFDD5AB;
    a.ColorDown = a.ColorDownTo = a.ColorMirrorDown = a.ColorMirrorDownTo = active;
    a.ColorHot = a.ColorHotTo = a.ColorMirrorHot = a.ColorMirrorHotTo = active;
    a.ColorDisabled = a.ColorDisabledTo = a.ColorMirrorDisabled = a.ColorMirrorDisabledTo = 0xDFDFDF;
    a.GradientHot = a.GradientMirrorHot = a.GradientDown = a.GradientMirrorDown = a.GradientChecked = ggVertical;
    a.TextColorChecked = clWhite;
    a.TextColorDisabled = clGray;
    a.TextColorDown = a.TextColorHot = warn ? clWhite : clBlack;
    a.SystemFont = false;
    return a;
}

void TGUXToolbutton::applyToolLook(TGUXGlowButton& button, bool warn)
{
    button.setAppearance(toolAppearance(warn));
    // The window text colour: black in the plain style, light in the dark one.
    button.setFontColor(warn ? 0x000080 : clWindowText);
    button.setTransparent(true);
    button.setBorderStyle(bsNone);
}

void TGUXToolbutton::paintEvent(QPaintEvent* event)
{
    // The warning caption: dark red on the plain style, light red on the dark one.
    if (m_appearanceWarn) {
        const TColor warnText = TGUXStyle::isWindowsStyle() ? TColor(0x000080) : TColor(0x8080FF);
        if (FontColor() != warnText)
            setFontColor(warnText);
    }
    // The dark style has no light faces: a disabled tool face lets the window
    // show through, a pressed one takes the style's own face under its white caption;
    // the plain style's light pressed face carries a black caption.
    const bool darkFaces = !TGUXStyle::isWindowsStyle();
    if (!m_facesApplied || darkFaces != m_seeThroughDisabled) {
        const TGUXGlowAppearance house = toolAppearance(false);
        const TColor disabledFrom = darkFaces ? house.ColorDisabled : TColor(clNone);
        const TColor disabledTo = darkFaces ? TColor(clNone) : house.ColorDisabled;
        const TColor checkedFrom = darkFaces ? house.ColorChecked : TGUXStyle::darkCheckedFace;
        const TColor checkedTo = darkFaces ? TGUXStyle::darkCheckedFace : house.ColorChecked;
        TGUXGlowAppearance look = Appearance();
        if (look.ColorDisabled == disabledFrom)
            look.ColorDisabled = look.ColorDisabledTo = look.ColorMirrorDisabled = look.ColorMirrorDisabledTo = disabledTo;
        if (look.ColorChecked == checkedFrom)
            look.ColorChecked = look.ColorCheckedTo = look.ColorMirrorChecked = look.ColorMirrorCheckedTo = checkedTo;
        // White reads on the dark face only; the light one takes a black caption.
        if (look.ColorChecked == checkedTo)
            look.TextColorChecked = darkFaces ? TColor(clWhite) : TColor(clBlack);
        if (!(look == Appearance()))
            setAppearance(look);
        m_seeThroughDisabled = darkFaces;
        m_facesApplied = true;
    }
    TGUXGlowButton::paintEvent(event);
    // At rest the see-through button has no face of its own: a thin frame in
    // its border colour shows that it can be clicked.
    if (Transparent() && BorderStyle() == bsNone && State() == bsNormal) {
        QPainter painter(this);
        const TColor frame = TGUXStyle::isWindowsStyle() ? Appearance().BorderColor : TGUXStyle::borderColor();
        painter.setPen(GUXColor::toQColor(frame));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Tool buttons stay square whatever was assigned.
    if (Rounded())
        setRounded(false);
}
