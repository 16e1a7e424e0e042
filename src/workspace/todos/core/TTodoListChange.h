#pragma once

// What the task list's change check found of other sessions' work, for the
// page to tell the user (TTodoListChangeAnswer).
enum class TTodoListChange {
    Unchanged,
    Vanished,     // the current task (or the whole list) is gone
    ListChanged,  // tasks were added or removed
    RowChanged,   // the current task was edited
};
