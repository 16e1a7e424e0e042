#pragma once

#include <QPixmap>
#include <QString>

// The library's own bitmaps ("GUX_BUTTON_UP", ...), kept in its resource file.
class TGUXResources {
public:
    // Links the resources into the program; called by every loader.
    static void init();
    // The named bitmap; null when there is none of that name.
    static QPixmap bitmap(const QString& name);
};
