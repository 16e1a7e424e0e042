#pragma once

#include "signin/TJEXPermissions.h"

#include <QtGlobal>
#include <vector>

// The signed-in user's rights: the rows of the user's group and the user's
// own rows, both in the order module, sub-module.
class TJEXRights {
public:
    // Bits of the rights word.
    enum Bit : int {
        Open = 0,
        Edit = 1,
        Insert = 2,
        Delete = 3,
        EKView = 8,
        EKEdit = 9,
        Import = 10,
        Export = 11,
        Finish = 12,
        Print = 13,
        EditPrintForm = 14,
        Assign = 15,
    };

    void Clear();
    void AddGroupRow(int moduleId, int subModuleId, qint64 rights);
    void AddUserRow(int moduleId, int subModuleId, qint64 rights);

    // Group 1 starts with every right; other groups with their first row for
    // the module and sub-module (0 without one). The user's own first row
    // replaces the word, for group 1 too.
    quint16 Word(int groupId, int moduleId, int subModuleId) const;
    bool Has(int groupId, int moduleId, int subModuleId, Bit bit) const;

    const std::vector<TJEXPermissions>& GroupPermissions() const { return FGroupPermissions; }
    const std::vector<TJEXPermissions>& UserPermissions() const { return FUserPermissions; }

private:
    static const TJEXPermissions* Find(const std::vector<TJEXPermissions>& rows, int moduleId, int subModuleId);
    static TJEXPermissions Row(int moduleId, int subModuleId, qint64 rights);

    std::vector<TJEXPermissions> FGroupPermissions;
    std::vector<TJEXPermissions> FUserPermissions;
};
