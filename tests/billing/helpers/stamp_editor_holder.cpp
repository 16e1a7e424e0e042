// Another workstation with a time stamp open in the stamp editor: signs in as
// "test", opens the stamp the way the editor does (taking its record lock),
// prints "OPEN 1" (lock held) or "OPEN 0", and waits. A line "SAVE <text>" on
// standard input puts the text into the comment and saves; the answer is
// "SAVED <result of the save>" and one line "MESSAGE <text>" per message the
// editor showed. Then the editor closes and the program ends.
// Arguments: the test database's short name, the project id and the stamp id.

#include "SignedInSession.h"
#include "TestDatabase.h"

#include "platform/TJEXDataSet.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/times/core/TTimeEditorController.h"

#include <QApplication>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const TestDatabase db = TestDatabase::existing(QString::fromLocal8Bit(argv[1]));
    TGUXScriptedPresenter messages;
    TGUXPresenterGuard guard(&messages);
    SignedInSession session(db, QStringLiteral("holder"), QStringLiteral("test"));
    TTimeEditorController editor(session.dm());
    editor.SetProjectId(QString::fromLocal8Bit(argv[2]).toInt());
    editor.SetTimeId(QString::fromLocal8Bit(argv[3]).toInt());
    editor.SetMode(TTimeMode::tmEdit);
    editor.FormShow();
    say(QStringLiteral("OPEN %1").arg(editor.SaveOffered() ? 1 : 0));

    std::string line;
    if (!std::getline(std::cin, line) || line.rfind("SAVE ", 0) != 0)
        return 3;
    editor.qryTime().setValue(QStringLiteral("KOMMENTAR"), QString::fromStdString(line.substr(5)));
    const auto result = editor.Save();
    say(QStringLiteral("SAVED %1").arg(int(result)));
    for (const QString& message : messages.contents())
        say(QStringLiteral("MESSAGE ") + QString(message).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    editor.FormClose();
    return 0;
}
