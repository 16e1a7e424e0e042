// Starts a project stamp at 10:00 the way the main window does and then waits
// to be killed: the tests end it with SIGKILL, the recovery test like a crash.
// Arguments: the test database's short name and the project id.

#include "SignedInSession.h"
#include "TestDatabase.h"

#include "data/TDM1.h"
#include "platform/TJEXClock.h"
#include "workspace/times/core/TTimeListController.h"
#include "workspace/times/core/TTimeRecordingController.h"

#include <QApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const TestDatabase db = TestDatabase::existing(QString::fromLocal8Bit(argv[1]));
    const int project = QString::fromLocal8Bit(argv[2]).toInt();
    SignedInSession session(db, QStringLiteral("starter"));
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    TTimeListController times(session.dm());
    TTimeRecordingController clock(session.dm(), times);
    times.SetProjectId(project);
    times.UpdateTimeQuery();
    TTimeStartRequest request;
    request.projectId = project;
    request.projectNumber = QStringLiteral("000042");
    const TJEXLastTime started = clock.StartTime(request);
    std::printf("STARTED %d\n", started.id);
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
