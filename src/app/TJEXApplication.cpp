#include "app/TJEXApplication.h"

#include "app/TJEXTopLevel.h"
#include "platform/TJEXLocale.h"

TJEXApplication::TJEXApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    TJEXLocale::install();  // German numbers, dates and Qt texts from the first window on
}

bool TJEXApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        TJEXTopLevel::report(std::current_exception());
        return false;  // the event counts as not handled
    }
}
