#pragma once

#include "workspace/project/core/TJEXProjectChange.h"

// The answer of the project pages to a project others changed meanwhile
// (the user's message, the lists read again, the page to show), handed to
// whoever checks a project before acting on it: the record rules, the ERP
// link, the time and task lists.
class IJEXProjectChangeAnswer {
public:
    virtual ~IJEXProjectChangeAnswer() = default;
    // True when what the caller holds of the project is out of date.
    virtual bool answerChange(TJEXProjectChange found) = 0;

    // What TJEXProjectController::ProjectChanged found, answered; without
    // anyone to answer, any change leaves the caller out of date.
    static bool outOfDate(IJEXProjectChangeAnswer* answer, TJEXProjectChange found)
    {
        if (found == TJEXProjectChange::Unchanged)
            return false;
        return answer ? answer->answerChange(found) : true;
    }
};
