#pragma once

// What the task list asks of the time list of the same project.
class IJEXTodoTimes {
public:
    virtual ~IJEXTodoTimes() = default;

    // Re-reads the stamps when another session changed them; true when it did.
    virtual bool timesOutOfDate() = 0;
    // False, with the reason shown, while deleting a task of the project is refused.
    virtual bool rowDeleteAllowed() = 0;
};
