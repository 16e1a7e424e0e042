#pragma once

#include <QLocale>

// The language of every number and date the program shows: the system's own
// when it is a German-speaking one, German (Germany) otherwise. Values written
// to SQL or files keep the C locale; only what users read follows this one.
class TJEXLocale {
public:
    // Chosen for a system locale.
    static QLocale chosenFor(const QLocale& system);
    // Makes the chosen locale the default of every QLocale() and loads Qt's own
    // German texts (dialogs such as the print preview). Run once at start-up,
    // after the application object exists and before the first window.
    static void install();
    // Qt's texts were found and loaded.
    static bool qtTextsLoaded();
};
