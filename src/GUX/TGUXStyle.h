#pragma once

#include "GUX/GUXColor.h"

#include <QString>

// The active visual style of the program. "Windows" is the plain look; any
// other style hands its own colours to the controls that ask.
class TGUXStyle {
public:
    static QString activeStyleName();
    static void setActiveStyleName(const QString& name);
    static bool isWindowsStyle();

    // Colours of the active style (meaningful when it is not "Windows").
    static TColor borderColor();
    static TColor disabledEditColor();
    static TColor gradientBaseColor();
    static TColor gradientEndColor();
    static TColor windowTextColor();
    // clNone when the style defines no such fill.
    static TColor panelBackgroundColor();
    static TColor gridCellColor();
    static TColor editBorderColor();

    static const char* const windowsStyleName;
    static const char* const darkStyleName;
};
