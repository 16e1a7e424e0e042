#pragma once

// Open tasks due around the boundaries of the task views and due periods,
// seen from Wednesday 10 June 2026: yesterday, today, a week ahead, the
// current week's Monday and Sunday, and one in review. Each test adds the
// rows its own cases need after these.
struct BoundaryDueTasks {
    struct Row {
        const char* subject;
        int status;
        const char* due;  // empty: no due date
    };
    static constexpr Row rows[] = {
        {"ohne", 0, ""},
        {"gestern", 0, "2026-06-09 12:00"},
        {"heute", 0, "2026-06-10 18:00"},
        {"plus7spaet", 0, "2026-06-17 23:30"},
        {"plus8", 0, "2026-06-18 00:00"},
        {"montag", 0, "2026-06-08 00:00"},
        {"sonntag", 0, "2026-06-14 23:59"},
        {"pruefung", 10, "2026-06-09 08:00"},
    };
};
