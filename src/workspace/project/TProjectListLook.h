#pragma once

#include "workspace/project/core/TJEXProjectRowRules.h"

#include <QColor>
#include <QString>

// How the list page draws a project row and what its cells' hints say: the
// row rules tell what a row is, this class gives it colour and words.
class TProjectListLook {
public:
    struct RowLook {
        QColor text;  // invalid: the default colour
        bool strikeOut = false;
    };
    // Deleted rows red and struck out; closed ones among others silver.
    static RowLook rowLook(TJEXProjectRowMark mark);
    // The hint of a status, priority or document cell; empty for other columns and values.
    static QString cellHint(const QString& fieldName, int value);
};
