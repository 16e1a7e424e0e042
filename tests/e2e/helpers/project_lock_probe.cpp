// Another workstation that wants to edit a project: it signs in as "test"
// and asks for the project's record lock the way an edit does. It prints
// "FREE" when it got the lock (and gives it back at once), "HELD" when
// another session holds it.
// Arguments: the test database's short name and the project id.

#include "SignedInSession.h"
#include "TestDatabase.h"

#include "data/TDM1.h"
#include "signin/TJEXServerLock.h"
#include "workspace/TJEXTimeCodes.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const TestDatabase db = TestDatabase::existing(QString::fromLocal8Bit(argv[1]));
    const int project = QString::fromLocal8Bit(argv[2]).toInt();
    SignedInSession session(db, QStringLiteral("probe"), QStringLiteral("test"));
    TJEXServerLock lock = session->Lock(TJEXTimeCodes::ModuleProjects, project);
    std::printf("%s\n", lock ? "FREE" : "HELD");
    std::fflush(stdout);
    lock.release();
    return 0;
}
