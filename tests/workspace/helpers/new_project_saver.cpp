// Another workstation that enters a new project and saves it, the way the
// project page does, then ends. It prints "SAVED <project number>", or
// "REFUSED <message>" when the save was refused (every message is recorded,
// nothing waits for an answer).
// Arguments: the test database's short name and the project's name.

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
    if (!record.AddProject())
        return report("REFUSED", QStringLiteral("no new row"));
    record.Row().setValue(QStringLiteral("NAME"), QString::fromLocal8Bit(argv[2]));
    try {
        if (!record.Save())
            return report("REFUSED", messages.contents().join(QLatin1Char(' ')));
    } catch (const EDatabaseError& error) {
        return report("REFUSED", error.message());
    }
    return report("SAVED", record.Row().value(QStringLiteral("PROJEKTNUMMER")).toString());
}
