#pragma once

#include "platform/TJEXTableInfo.h"

#include <QString>

// Whether a text fits the table column it is to be saved in: its character
// set must have every character, a CHAR/VARCHAR column counts characters
// (code points, an emoji is one), a TEXT column counts bytes. Checked before
// a save so the user gets a message he can act on instead of the server's.
class TJEXTextFit {
public:
    // Empty when the text fits; else a German message naming the field by
    // its caption and the limit.
    static QString problem(const TJEXTableInfo::Column& column, const QString& caption, const QString& text);
};
