#pragma once

#include "signin/JexGlobals.h"

// What one print is about: the kind and the ids its entry operation was given.
struct ReportRequest {
    JEXTimePrintType kind = tpTodoList;
    int projectId = 0;     // ZP_ID: task list, time list, project
    int stampId = 0;       // ZS_ID: one time stamp
    int todoId = 0;        // ZA_ID: one task, or the task of the time list's filter 3
    int userId = 0;        // MA_ID: the project list shows this user's and all public projects
    int filter = 1;        // time list: 1 all stamps, 2 the project's own only, 3 one task's
    bool hideBilled = false;

    static ReportRequest forProject(JEXTimePrintType kind, int projectId)
    {
        ReportRequest r;
        r.kind = kind;
        r.projectId = projectId;
        return r;
    }
    static ReportRequest forProjectList(int userId)
    {
        ReportRequest r;
        r.kind = tpProjectList;
        r.userId = userId;
        return r;
    }
    static ReportRequest forTimeList(int projectId, int filter, int todoId, bool hideBilled)
    {
        ReportRequest r = forProject(tpTimeList, projectId);
        r.filter = filter;
        r.todoId = todoId;
        r.hideBilled = hideBilled;
        return r;
    }
    static ReportRequest forStamp(int stampId)
    {
        ReportRequest r;
        r.kind = tpTime;
        r.stampId = stampId;
        return r;
    }
    static ReportRequest forTodo(int todoId)
    {
        ReportRequest r;
        r.kind = tpTodo;
        r.todoId = todoId;
        return r;
    }
};
