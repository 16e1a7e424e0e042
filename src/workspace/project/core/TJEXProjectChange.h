#pragma once

// What the change check found about a project since the list read it.
enum class TJEXProjectChange {
    Unchanged,
    Changed,        // its values (the hash over them)
    StatusChanged,  // another status, not closed
    Closed,         // closed meanwhile
    Vanished,       // removed or deleted
};
