/*
 * Converts between packed colour values and QColor, and reads colour names. Plain values keep red,
 * green and blue in the lowest three bytes. Values that isSystemColor accepts instead carry an
 * index in the low byte into a table of defaults, and setSystemColors can override entries of that
 * table. fromName looks the name up in a fixed lowercase table before parsing it as a number. The
 * overrides are process-wide state read by toQColor, so each call to setSystemColors changes every
 * later conversion.
 */
#include "GUX/GUXColor.h"

#include <QHash>

namespace {

// Default values of the system colours (RGB), in the order of their indexes.
constexpr QRgb systemColorDefaults[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

// System colours of the active visual style that differ from the defaults.
QHash<quint32, QRgb>& systemColorOverrides()
{
    // A function-local static, created on first use; toQColor and setSystemColors share this one
    // map.
    static QHash<quint32, QRgb> overrides;
    return overrides;
}

const QHash<QString, TColor>& namedColors()
{
    // Keys are lowercase because fromName lowercases its input before the lookup.
    static const QHash<QString, TColor> names = {
        {"clnone", clNone}, {"cldefault", clDefault},
        {"clblack", clBlack}, {"clmaroon", clMaroon}, {"clgreen", clGreen}, {"clolive", clOlive},
        {"clnavy", clNavy}, {"clpurple", clPurple}, {"clteal", clTeal}, {"clgray", clGray},
        {"clsilver", clSilver}, {"clred", clRed}, {"cllime", clLime}, {"clyellow", clYellow},
        {"clblue", clBlue}, {"clfuchsia", clFuchsia}, {"claqua", clAqua}, {"clwhite", clWhite},
        {"clscrollbar", clScrollBar}, {"clbackground", clBackground},
        {"clactivecaption", clActiveCaption}, {"clinactivecaption", clInactiveCaption},
        {"clmenu", clMenu}, {"clwindow", clWindow}, {"clwindowframe", clWindowFrame},
        {"clmenutext", clMenuText}, {"clwindowtext", clWindowText}, {"clcaptiontext", clCaptionText},
        {"clactiveborder", clActiveBorder}, {"clinactiveborder", clInactiveBorder},
        {"clappworkspace", clAppWorkSpace}, {"clhighlight", clHighlight},
        {"clhighlighttext", clHighlightText}, {"clbtnface", clBtnFace}, {"clbtnshadow", clBtnShadow},
        {"clgraytext", clGrayText}, {"clbtntext", clBtnText},
        {"clinactivecaptiontext", clInactiveCaptionText}, {"clbtnhighlight", clBtnHighlight},
        {"cl3ddkshadow", cl3DDkShadow}, {"cl3dlight", cl3DLight}, {"clinfotext", clInfoText},
        {"clinfobk", clInfoBk}, {"clhotlight", clHotLight},
        {"clgradientactivecaption", clGradientActiveCaption},
        {"clgradientinactivecaption", clGradientInactiveCaption},
        {"clmenuhighlight", clMenuHighlight}, {"clmenubar", clMenuBar},
    };
    return names;
}

} // namespace

QColor GUXColor::toQColor(TColor color)
{
    // Both markers mean no colour, so the caller gets an invalid QColor.
    if (color == clNone || color == clDefault)
        return {};
    if (isSystemColor(color)) {
        const quint32 index = color & 0xFFu;
        // An index past the table gives an invalid colour, even if an override was stored for that
        // index.
        if (index >= std::size(systemColorDefaults))
            return {};
        const auto overridden = systemColorOverrides().constFind(index);
        return QColor::fromRgb(overridden != systemColorOverrides().constEnd() ? *overridden
                                                                              : systemColorDefaults[index]);
    }
    // Example: 0x563412 gives red 0x12, green 0x34 and blue 0x56; any bits above the third byte
    // are ignored.
    const int red = int(color & 0xFFu);
    const int green = int((color >> 8) & 0xFFu);
    const int blue = int((color >> 16) & 0xFFu);
    return QColor(red, green, blue);
}

TColor GUXColor::fromQColor(const QColor& color)
{
    if (!color.isValid())
        return clNone;
    // Reverses the plain-colour packing, so alpha is lost; an invalid colour maps to clNone.
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

TColor GUXColor::fromName(const QString& name)
{
    const QString key = name.trimmed().toLower();
    const auto found = namedColors().constFind(key);
    if (found != namedColors().constEnd())
        return found.value();
    bool ok = false;
    TColor value = 0;
    // "$ff" parses as hex 255, which is pure red; any other text is read as a signed decimal and
    // cast to TColor.
    if (key.startsWith(QLatin1Char('$')))
        value = key.mid(1).toUInt(&ok, 16);
    else
        value = TColor(key.toLongLong(&ok));
    // Unparsable text, such as "$" alone or "red", gives clNone.
    return ok ? value : clNone;
}

void GUXColor::setSystemColors(const QHash<TColor, QColor>& colors)
{
    QHash<quint32, QRgb>& overrides = systemColorOverrides();
    // Clearing first makes each call replace the whole set, so system colours missing from the
    // hash fall back to their defaults; keys that are not system colours are skipped.
    overrides.clear();
    for (auto it = colors.cbegin(); it != colors.cend(); ++it)
        if (isSystemColor(it.key()))
            overrides.insert(it.key() & 0xFFu, it.value().rgb());
}
