#pragma once

#include "workspace/times/core/TTimeRecordingController.h"

// What the time list asks of the task list beside it: the current task (a
// task stamp, the task view, the printed list) and whether the tasks changed
// since they were read (checked before a task stamp starts). Implemented by
// whoever ties the two lists together.
class IJEXTimeTodos {
public:
    virtual ~IJEXTimeTodos() = default;

    virtual TTimeTodo currentTodo() = 0;
    // True when the project's tasks or the task changed or vanished since the list read them.
    virtual bool todosChanged(int projectId, int todoId) = 0;
};
