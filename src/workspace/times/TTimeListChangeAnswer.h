#pragma once

#include "workspace/times/core/TTimeListChange.h"

class TGUXDialog;

// Tells the user what the time list's checks found.
class TTimeListChangeAnswer {
public:
    // Shows the message of the finding; true when the list is out of date.
    static bool answer(TGUXDialog& dialog, TTimeListChange found);
    // Tells that the project has no times left to bill; false then.
    static bool answerOpenTimes(TGUXDialog& dialog, bool hasOpenTimes);
};
