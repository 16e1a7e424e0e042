/*
 * Holds the group's and the user's rights rows, added one by one after Clear. For a module and
 * submodule it answers the 16-bit rights word or one bit of it.
 */
#include "signin/TJEXRights.h"

void TJEXRights::Clear()
{
    FGroupPermissions.clear();
    FUserPermissions.clear();
}

TJEXPermissions TJEXRights::Row(int moduleId, int subModuleId, qint64 rights)
{
    TJEXPermissions row;
    row.ModuleID = moduleId;
    row.SubModuleID = subModuleId;
    row.Permissions = quint16(rights & 0xFFFF);  // only the low 16 bits count
    return row;
}

void TJEXRights::AddGroupRow(int moduleId, int subModuleId, qint64 rights)
{
    FGroupPermissions.push_back(Row(moduleId, subModuleId, rights));
}

void TJEXRights::AddUserRow(int moduleId, int subModuleId, qint64 rights)
{
    FUserPermissions.push_back(Row(moduleId, subModuleId, rights));
}

const TJEXPermissions* TJEXRights::Find(const std::vector<TJEXPermissions>& rows, int moduleId, int subModuleId)
{
    // A linear scan: the first row added for a pair wins.
    for (const auto& row : rows) {
        if (row.ModuleID == moduleId && row.SubModuleID == subModuleId)
            return &row;
    }
    return nullptr;
}

// Group 1 starts with every bit set, other groups with their row or 0. A user row then replaces
// the word whole, so 0x00FF over group 1 gives 0x00FF, not 0xFFFF.
quint16 TJEXRights::Word(int groupId, int moduleId, int subModuleId) const
{
    quint16 word = 0;
    if (groupId == 1)
        word = 0xFFFF;
    else if (const TJEXPermissions* groupRow = Find(FGroupPermissions, moduleId, subModuleId))
        word = groupRow->Permissions;
    if (const TJEXPermissions* userRow = Find(FUserPermissions, moduleId, subModuleId))
        word = userRow->Permissions;
    return word;
}

bool TJEXRights::Has(int groupId, int moduleId, int subModuleId, Bit bit) const
{
    return (Word(groupId, moduleId, subModuleId) >> bit) & 1u;
}
