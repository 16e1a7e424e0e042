#pragma once

#include <QString>
#include <QVariant>

// Values that the Windows build carries built in or takes from Windows-only
// places. They live in one QSettings file (organisation "Orbeka", application
// "Tempalo") with the same defaults, so data written elsewhere keeps working.
class ProgramSettings {
public:
    static QString scrambleKey();      // Security/ScrambleKey
    static QString logChainKey();      // Security/LogChainKey
    static QString commonDocuments();  // Paths/CommonDocuments
    static QString sslCaFile();        // Database/SslCaFile: CA for encrypted client connections, empty: none
    static bool showCalendar();        // Workspace/ShowCalendar: the main window offers its calendar page (off)

    static QVariant value(const QString& key, const QVariant& defaultValue);
    static void setValue(const QString& key, const QVariant& value);
    static void remove(const QString& key);

    static const char* const defaultScrambleKey;
    static const char* const defaultLogChainKey;
};
