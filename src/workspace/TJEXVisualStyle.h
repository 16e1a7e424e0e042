#pragma once

#include <QColor>
#include <QString>

// The program's visual styles: "Windows", the platform's light default, and
// "JEX Dark", a dark palette with a style sheet read from the file
// "JEX_Dark.qss" in the program's folder (never the working directory).
class TJEXVisualStyle {
public:
    static const char* const DarkName;     // "JEX Dark"
    static const char* const DefaultName;  // "Windows"
    static const char* const FileName;     // "JEX_Dark.qss"

    // Reads the style file from the folder; false when it is missing or unreadable.
    bool Load(const QString& folder);
    bool IsLoaded() const { return !FStyleSheet.isEmpty(); }
    // Activates the dark style for the whole application (after Load).
    void ActivateDark();
    QString ActiveName() const { return FActive; }

    // Colours the progress bars and active grid rows take from the style.
    QColor ProgressFill() const;
    QColor ProgressBorder() const;
    QColor Highlight() const;
    // The dark style's text of disabled controls (the style file uses the same).
    static QColor DisabledText();

private:
    QString FStyleSheet;
    QString FActive = QString::fromLatin1(DefaultName);
};
