#pragma once

#include "workspace/project/core/TJEXProjectChange.h"

// The window's answer to a project others changed meanwhile: the user's
// message, the reload of the lists and the page to show. The lists and the
// record rules below the window ask it through TJEXProjectController::
// ProjectOutOfDate and act on the answer (an interface, not a signal: the
// caller needs the answer).
class TJEXProjectChangeReaction {
public:
    virtual ~TJEXProjectChangeReaction() = default;
    // True when what the caller holds of the project is out of date.
    virtual bool answerChange(int projectId, TJEXProjectChange found) = 0;
};
