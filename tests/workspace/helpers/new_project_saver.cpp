// Another workstation that enters a new project and saves it, the way the
// project page does, then ends. It prints "SAVED <project number>", or
// "REFUSED <message>" when the save was refused (every message is recorded,
// nothing waits for an answer).
// Arguments: the test database's short name and the project's name; a third
// argument "wait" has it print "READY" once the new row is filled in and
// save only after a line on its standard input (saves started together), a
// fourth how many projects of that name it then saves one after the other
// (a line "SAVED <number>" each).

#include "SignedInSession.h"
#include "TestDatabase.h"

#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/TProjectQuestions.h"
#include "workspace/project/core/TJEXProjectRecord.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>

namespace {

int report(const char* outcome, const QString& text)
{
    std::printf("%s %s\n", outcome, qPrintable(text));
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const TestDatabase db = TestDatabase::existing(QString::fromLocal8Bit(argv[1]));
    TGUXScriptedPresenter messages;
    const TGUXPresenterGuard guard(&messages);
    SignedInSession session(db, QStringLiteral("saver"));
    TJEXProjectController list(session.dm());
    list.UpdateProjectQuery();
    TJEXProjectRecord record(session.dm(), list);
    TProjectQuestions questions(session.dm(), session.ui(), list, record, nullptr);
    record.setUser(&questions, &questions);
    // Waits for the go with the first row filled in, then saves one after
    // the other, each as soon as the one before is stored.
    const bool waits = argc > 3 && qstrcmp(argv[3], "wait") == 0;
    const int saves = waits && argc > 4 ? std::max(1, QString::fromLocal8Bit(argv[4]).toInt()) : 1;
    for (int i = 0; i < saves; ++i) {
        if (!record.AddProject())
            return report("REFUSED", QStringLiteral("no new row"));
        record.Row().setValue(QStringLiteral("NAME"), QString::fromLocal8Bit(argv[2]));
        if (waits && i == 0) {
            report("READY", QString());
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 6;
        }
        try {
            if (!record.Save())
                return report("REFUSED", messages.contents().join(QLatin1Char(' ')));
        } catch (const EDatabaseError& error) {
            return report("REFUSED", error.message());
        }
        report("SAVED", record.Row().value(QStringLiteral("PROJEKTNUMMER")).toString());
    }
    return 0;
}
