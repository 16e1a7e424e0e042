#pragma once

// What the task list asks of the time list of the same project.
class IJEXTodoTimes {
public:
    virtual ~IJEXTodoTimes() = default;

    // Re-reads the stamps when another session changed them; true when it did.
    virtual bool timesOutOfDate() = 0;
    // Re-reads the stamps: another session changed the project's tasks, and
    // with them maybe their stamps.
    virtual void refreshTimes() = 0;
    // False, with the reason shown, while deleting a task of the project is refused.
    virtual bool rowDeleteAllowed() = 0;
};
