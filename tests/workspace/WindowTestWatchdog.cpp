#include "ModalWatchdog.h"

#include <QCoreApplication>

// Every window test program runs with the modal watchdog: a form the test
// does not answer ends the test function with a failure instead of holding
// the program until CTest's time-out.
static void installWindowTestWatchdog()
{
    ModalWatchdog::installForApplication();
}
Q_COREAPP_STARTUP_FUNCTION(installWindowTestWatchdog)
