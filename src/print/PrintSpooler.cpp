/*
 * Returns the installed spooler when one is set, and otherwise a function-local CUPS spooler made
 * at the first call.
 */
#include "print/PrintSpooler.h"

#include "print/CupsPrintSpooler.h"

namespace {
PrintSpooler* g_installed = nullptr;
}

PrintSpooler& PrintSpooler::instance()
{
    static CupsPrintSpooler cups;
    return g_installed ? *g_installed : cups;
}

void PrintSpooler::setInstance(PrintSpooler* spooler) { g_installed = spooler; }
