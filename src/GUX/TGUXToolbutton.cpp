#include "GUX/TGUXToolbutton.h"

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
    button.setFontColor(warn ? 0x000080 : clBlack);
    button.setTransparent(true);
    button.setBorderStyle(bsNone);
}

void TGUXToolbutton::paintEvent(QPaintEvent* event)
{
    TGUXGlowButton::paintEvent(event);
    // Tool buttons stay square whatever was assigned.
    if (Rounded())
        setRounded(false);
}
