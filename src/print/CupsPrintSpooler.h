#pragma once

#include "print/PrintSpooler.h"

// Printing through CUPS: a job per print (cupsPrintFile2) with the copies and
// the tray ("media-source") as options; trays are the printer's supported
// media sources.
class CupsPrintSpooler : public PrintSpooler {
public:
    bool print(const Job& job, QString* error) override;
    QStringList trays(const QString& printer) override;
};
