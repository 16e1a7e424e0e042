/*
 * Keeps the installed dialog in a plain pointer, which setInstance replaces and instance reads.
 */
#include "print/IJEXPrintDialog.h"

namespace {
IJEXPrintDialog* g_printDialog = nullptr;
}

IJEXPrintDialog* IJEXPrintDialog::instance() { return g_printDialog; }

void IJEXPrintDialog::setInstance(IJEXPrintDialog* dialog) { g_printDialog = dialog; }
