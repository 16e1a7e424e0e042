/*
 * Keeps the active style's name in one function-local string, and every colour getter compares it
 * with the dark style's name on each call. A later style change therefore shows on the next call
 * without further work. setActiveStyleName also hands GUXColor a table of system colours. The
 * table is filled for the dark style and empty for any other name, so controls that draw with
 * system colours switch together with the style.
 */
#include "GUX/TGUXStyle.h"

const char* const TGUXStyle::windowsStyleName = "Windows";
const char* const TGUXStyle::darkStyleName = "JEX Dark";

namespace {
// Initialised on first use, so any query made before setActiveStyleName already sees the "Windows"
// name.
QString& activeName()
{
    static QString name = QString::fromLatin1(TGUXStyle::windowsStyleName);
    return name;
}

// An exact, case-sensitive comparison: only the name held in darkStyleName turns on the dark
// colours.
bool isDark() { return activeName() == QLatin1String(TGUXStyle::darkStyleName); }
} // namespace

QString TGUXStyle::activeStyleName() { return activeName(); }

void TGUXStyle::setActiveStyleName(const QString& name)
{
    // An empty name falls back to the plain style rather than leaving a style without a name.
    activeName() = name.isEmpty() ? QString::fromLatin1(windowsStyleName) : name;
    // Controls that draw with system colours follow the dark style as well.
    if (!isDark()) {
        // Every style other than the dark one gets an empty table, including named styles that are
        // not "Windows".
        GUXColor::setSystemColors({});
        return;
    }
    const QColor text(0xE6, 0xE6, 0xE6);
    const QColor face(0x2B, 0x2B, 0x2B);
    const QColor field(0x1E, 0x1E, 0x1E);
    const QColor line(0x50, 0x50, 0x50);
    GUXColor::setSystemColors({{clWindowText, text},   {clBtnText, text},       {clMenuText, text},
                               {clCaptionText, text},  {clInfoText, text},      {clHighlightText, Qt::white},
                               {clBtnFace, face},      {clMenu, face},          {clMenuBar, face},
                               {clWindow, field},      {clInfoBk, QColor(0x32, 0x32, 0x32)},
                               {clBtnShadow, line},    {clBtnHighlight, line},  {cl3DLight, line},
                               {cl3DDkShadow, line},   {clWindowFrame, line},   {clGrayText, QColor(0x9A, 0x9A, 0x9A)},
                               {clHighlight, QColor(0x3D, 0x6A, 0xA8)},        {clHotLight, QColor(0x8A, 0xB4, 0xF8)}});
}

// A name that is neither "Windows" nor the dark style makes this false while isDark is also false,
// so such a style gets the neutral greys.
bool TGUXStyle::isWindowsStyle() { return activeName() == QLatin1String(windowsStyleName); }

// The dark style's palette; other named styles fall back to neutral greys.
TColor TGUXStyle::borderColor() { return isDark() ? 0x505050u : 0xA0A0A0u; }
TColor TGUXStyle::disabledEditColor() { return isDark() ? 0x3C3C3Cu : 0xE0E0E0u; }
TColor TGUXStyle::gradientBaseColor() { return isDark() ? 0x404040u : 0xF0F0F0u; }
TColor TGUXStyle::gradientEndColor() { return isDark() ? 0x303030u : 0xD8D8D8u; }
TColor TGUXStyle::windowTextColor() { return isDark() ? 0xE6E6E6u : clBlack; }
TColor TGUXStyle::panelBackgroundColor() { return isDark() ? 0x2D2D2Du : clNone; }
TColor TGUXStyle::gridCellColor() { return isDark() ? 0x5A5A5Au : clNone; }
TColor TGUXStyle::editBorderColor() { return isDark() ? 0x5A5A5Au : clNone; }
const TColor TGUXStyle::darkCheckedFace = 0xA86A3Du;  // the highlight #3D6AA8
TColor TGUXStyle::checkedToolFaceColor() { return isDark() ? darkCheckedFace : clNone; }

QColor TGUXStyle::alertTextColor() { return isDark() ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xFF, 0x00, 0x00); }
QColor TGUXStyle::dimmedTextColor() { return isDark() ? QColor(0x80, 0x80, 0x80) : QColor(0xC0, 0xC0, 0xC0); }
