#pragma once

#include <QApplication>

// The program's application object. An exception that escapes an event
// handler or a slot ends here: it is reported (TJEXTopLevel) and the event
// loop goes on, instead of ending the program without a word.
class TJEXApplication : public QApplication {
public:
    TJEXApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
