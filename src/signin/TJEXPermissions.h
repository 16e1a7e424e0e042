#pragma once

#include <QString>
#include <QtGlobal>

// One row of Orbeka's access rights (BENUTZERRECHTE) as the client manager keeps it.
struct TJEXPermissions {
    int ModuleID = 0;
    int SubModuleID = 0;
    QString ModuleName;     // not filled by this program
    QString SubModuleName;  // not filled by this program
    bool CanOpen = false;   // the four flags are not filled by this program
    bool CanEdit = false;
    bool CanInsert = false;
    bool CanDelete = false;
    quint16 Permissions = 0;  // the rights word: low 16 bits of RECHTE
    quint16 Mask = 0;         // not filled by this program
};
