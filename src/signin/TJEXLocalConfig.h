#pragma once

#include "signin/TJEXSettings.h"

#include <QString>

class TJEXLocalRegistry;

// Reads and writes the remembered values of one program in the machine-local
// store: the last client (per program folder), the remembered sign-in and the
// visual style (per Windows user, computer and program folder).
class TJEXLocalConfig {
public:
    // Who is asking: the rows are named after these values.
    struct Identity {
        QString appName;            // NAME column of every row
        QString programFolderName;  // last element of the program's folder
        QString programFile;        // full path of the program file
        QString userName;           // Windows user name
        QString computerName;

        QString Suffix() const { return userName + QLatin1Char('_') + computerName + QLatin1Char('_') + programFolderName; }
        // This process: the given application name, the program's folder and file,
        // the Windows user and computer.
        static Identity Current(const QString& appName);
    };

    // Fills RegClient, RegUser, RegPassword, RegAutoLogin and Theme; without a
    // stored client it clears the sign-in and records the program's path.
    static void Read(TJEXSettings& settings, const Identity& who, const QString& file);
    // Stores RegUser, RegPassword (only when RegAutoLogin), RegClient and Theme.
    static void Write(const TJEXSettings& settings, const Identity& who, const QString& file);
    // The same into a store that is open already.
    static void Write(const TJEXSettings& settings, const Identity& who, TJEXLocalRegistry& store);
};
