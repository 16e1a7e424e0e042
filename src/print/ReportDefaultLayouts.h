#pragma once

#include "print/engine/ReportLayout.h"
#include "signin/JexGlobals.h"

// The built-in layout of each kind (program resources): what prints when no
// layout is stored, or a stored one cannot be read.
class ReportDefaultLayouts {
public:
    static ReportLayout forKind(JEXTimePrintType kind);
};
