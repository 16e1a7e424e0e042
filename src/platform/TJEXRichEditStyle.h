#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The text style of a rich-text editor: font name, size in points and text
// colour. The data module keeps the program's standard style (Tahoma 8) and
// the signed-in user's default font for new texts.
class TJEXRichEditStyle {
public:
    QString fontName = QStringLiteral("Tahoma");
    int fontSize = 8;
    QColor color;  // invalid: the system's window-text colour

    static TJEXRichEditStyle standard();
    // The user's defaults as stored: "RICHTEXTFONT", "RICHTEXTSIZE", "RICHTEXTCOLOR".
    static TJEXRichEditStyle fromUserValues(const QString& fontName, int fontSize, qint64 storedColor);
    // The same with the colour already read; a missing name or size gives "Segoe UI" or 9.
    static TJEXRichEditStyle fromUserValues(const QString& fontName, int fontSize, const QColor& color);
    static TJEXRichEditStyle userDefault();  // "Segoe UI", 9, window text

    // A colour stored as $BBGGRR; values with the high byte set name system
    // colours, of which only the window text is used for texts.
    static QColor colorFromStored(qint64 stored);
    static qint64 colorToStored(const QColor& color);

    static constexpr qint64 kWindowTextColor = 0xFF000008;

    QFont font() const;
    bool operator==(const TJEXRichEditStyle&) const = default;
};
