// Another workstation that starts a stamp on a task the way the task list's
// start does (the task's status and start first, under the task's lock),
// signed in as "test", and then waits to be killed. It prints
// "STARTED <stamp id> <task row: WRITTEN, UNCHANGED or HELD>".
// Arguments: the test database's short name, the project id and the task id.

#include "SignedInSession.h"
#include "TestDatabase.h"

#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/times/core/TTimeListController.h"
#include "workspace/times/core/TTimeRecordingController.h"

#include <QApplication>
#include <QThread>
#include <cstdio>

namespace {

const char* rowText(TStartRowWrite write)
{
    switch (write) {
    case TStartRowWrite::Written: return "WRITTEN";
    case TStartRowWrite::HeldElsewhere: return "HELD";
    default: return "UNCHANGED";
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const TestDatabase db = TestDatabase::existing(QString::fromLocal8Bit(argv[1]));
    const int project = QString::fromLocal8Bit(argv[2]).toInt();
    const int todo = QString::fromLocal8Bit(argv[3]).toInt();
    SignedInSession session(db, QStringLiteral("starter"), QStringLiteral("test"));
    TTimeListController times(session.dm());
    TTimeRecordingController clock(session.dm(), times);
    times.SetProjectId(project);
    times.UpdateTimeQuery();
    // The task as this workstation's list reads it.
    SqlQuery task(session->Connection());
    task.exec(QStringLiteral("SELECT STATUS, START FROM ZEITEN_AUFGABEN WHERE ZA_ID=:ID"), {{QStringLiteral("ID"), todo}});
    const TTodoStartPlan plan = TTimeRecordingController::TodoStartPlan(task.asInt(QStringLiteral("STATUS")),
                                                                        task.value(QStringLiteral("START")).isNull());
    if (plan.refused)
        return 3;
    const TStartRowWrite written = clock.PrepareTodoStart(todo, project, plan);
    TTimeStartRequest request;
    request.projectId = project;
    request.type = QString::fromLatin1(TJEXTimeCodes::StampOnTodo);
    request.todoId = todo;
    const TJEXLastTime started = clock.StartTime(request);
    std::printf("STARTED %d %s\n", started.id, rowText(written));
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
