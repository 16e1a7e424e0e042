/*
 * Builds text styles from the user's stored settings, converts between QColor and the stored
 * $BBGGRR number, and turns a style into a QFont.
 */
#include "platform/TJEXRichEditStyle.h"

TJEXRichEditStyle TJEXRichEditStyle::standard()
{
    return TJEXRichEditStyle{};
}

TJEXRichEditStyle TJEXRichEditStyle::userDefault()
{
    return fromUserValues(QStringLiteral("Segoe UI"), 9, kWindowTextColor);
}

TJEXRichEditStyle TJEXRichEditStyle::fromUserValues(const QString& fontName, int fontSize, qint64 storedColor)
{
    return fromUserValues(fontName, fontSize, colorFromStored(storedColor));
}

TJEXRichEditStyle TJEXRichEditStyle::fromUserValues(const QString& fontName, int fontSize, const QColor& color)
{
    TJEXRichEditStyle style;
    // An empty name or a size of zero or less falls back to Segoe UI at 9 points.
    style.fontName = fontName.isEmpty() ? QStringLiteral("Segoe UI") : fontName;
    style.fontSize = fontSize > 0 ? fontSize : 9;
    style.color = color;
    return style;
}

QColor TJEXRichEditStyle::colorFromStored(qint64 stored)
{
    // Example: stored 0x336699 gives red 0x99, green 0x66 and blue 0x33.
    const quint32 value = quint32(stored);
    if (value & 0xFF000000u)
        return QColor();  // a system colour: the palette decides
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 TJEXRichEditStyle::colorToStored(const QColor& color)
{
    // An invalid colour is stored as kWindowTextColor, whose high byte is set, so colorFromStored
    // turns it back into an invalid colour.
    if (!color.isValid())
        return kWindowTextColor;
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

QFont TJEXRichEditStyle::font() const
{
    QFont font(fontName);
    font.setPointSize(fontSize);
    return font;
}
