#pragma once

#include "workspace/project/core/TJEXProjectRowRules.h"

#include <QString>

// The words the project and archive pages show for what the row rules found.
class TProjectRowTexts {
public:
    // Why "Abrechnen" is greyed; empty while billing may run.
    static QString finishHint(TJEXFinishRefusal refusal);
    // The archive page's label before the document, or the note that there is none.
    static QString documentLabel(bool documentLinked);
};
