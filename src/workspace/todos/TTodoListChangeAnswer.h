#pragma once

#include "workspace/todos/core/TTodoListChange.h"

class TGUXDialog;

// Tells the user what the task list's change check found.
class TTodoListChangeAnswer {
public:
    // Shows the message of the finding; true when the list is out of date.
    static bool answer(TGUXDialog& dialog, TTodoListChange found);
};
