#pragma once

// What the time list's change check found of other sessions' work, for the
// page to tell the user (TTimeListChangeAnswer).
enum class TTimeListChange {
    Unchanged,
    Vanished,       // the current stamp is gone
    StampsChanged,  // stamps were added or removed (list without a current stamp)
    RowChanged,     // the current stamp was edited
    CountChanged,   // stamps were added or removed beside the current stamp
};
