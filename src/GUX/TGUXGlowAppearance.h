#pragma once

#include "GUX/GUXColor.h"

// Direction of a button's gradient fills.
enum TGUXGradientDirection { ggVertical, ggHorizontal };

// The colour set of a glow button, one group per state. A "To" colour of
// clNone gives a solid fill; a text colour of clNone uses the font colour.
struct TGUXGlowAppearance {
    TColor BorderColor = clSilver;
    TColor BorderColorDown = 0xBB843F;
    TColor BorderColorHot = 0xBB843F;
    TColor BorderColorFocused = 0xBB843F;
    TColor BorderColorChecked = 0xBB843F;
    TColor BorderColorDisabled = clGray;

    TColor Color = 0xFBF7F3;
    TColor ColorTo = 0xFBF7F3;
    TColor ColorMirror = 0xFBF7F3;
    TColor ColorMirrorTo = 0xFBF7F3;

    TColor ColorChecked = 0xFF9933;
    TColor ColorCheckedTo = clNone;
    TColor ColorMirrorChecked = 0xFF9933;
    TColor ColorMirrorCheckedTo = clNone;

    TColor ColorDown = 0xFDD5AB;
    TColor ColorDownTo = 0xFDD5AB;
    TColor ColorMirrorDown = 0xFDD5AB;
    TColor ColorMirrorDownTo = 0xFDD5AB;

    TColor ColorHot = 0xFDD5AB;
    TColor ColorHotTo = 0xFDD5AB;
    TColor ColorMirrorHot = 0xFDD5AB;
    TColor ColorMirrorHotTo = 0xFDD5AB;

    TColor ColorDisabled = 0xDFDFDF;
    TColor ColorDisabledTo = 0xDFDFDF;
    TColor ColorMirrorDisabled = 0xDFDFDF;
    TColor ColorMirrorDisabledTo = 0xDFDFDF;

    TGUXGradientDirection GradientHot = ggVertical;
    TGUXGradientDirection GradientMirrorHot = ggVertical;
    TGUXGradientDirection GradientDown = ggVertical;
    TGUXGradientDirection GradientMirrorDown = ggVertical;
    TGUXGradientDirection GradientChecked = ggVertical;

    TColor TextColorChecked = clWhite;
    TColor TextColorDisabled = clGray;
    TColor TextColorDown = clNone;
    TColor TextColorHot = clNone;

    bool SystemFont = false;

    bool operator==(const TGUXGlowAppearance&) const = default;
};
