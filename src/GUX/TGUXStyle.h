#pragma once

#include "GUX/GUXColor.h"

#include <QColor>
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
    // The face of a pressed (checked) tool button; clNone: the button's own.
    static TColor checkedToolFaceColor();
    static const TColor darkCheckedFace;  // that face in the dark style

    // Text colours of grid rows, readable on the style's rows (also in "Windows"):
    // red for deleted rows and refusals, grey for rows shown dimmed (closed projects).
    static QColor alertTextColor();
    static QColor dimmedTextColor();

    static const char* const windowsStyleName;
    static const char* const darkStyleName;
};
