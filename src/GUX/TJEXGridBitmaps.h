#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The glyphs of the data grid and the grid service's context menu
// ("NAVIGATE_UP", "NAVIGATE_DOWN", "KOPIEREN", "SPEICHERN", "LADEN",
// "LOESCHEN", "SPALTEN"). They are painted here at 16 x 16 pixels on a
// transparent ground, so the program carries no image files for them.
class TJEXGridBitmaps {
public:
    // The named glyph; a null pixmap for an unknown name.
    static QPixmap bitmap(const QString& name);
    static QStringList names();
};
