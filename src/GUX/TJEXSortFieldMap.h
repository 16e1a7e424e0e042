#pragma once

#include <QString>

// Turns the name of a grid column (its field name, or its header when it is
// bound to no field) into the SQL expression that sorts by it: calculated
// columns sort by the stored column they are computed from.
class TJEXSortFieldMap {
public:
    static QString MapSortField(const QString& name);
};
