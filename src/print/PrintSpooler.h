#pragma once

#include <QString>
#include <QStringList>

// Hands a finished PDF to the printing system. The program's spooler talks
// to CUPS; tests install one that records what it was given.
class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;

    struct Job {
        QString printer;   // "Default" or a printer's name
        QString file;      // the PDF to print
        QString title;     // the spooler's document name
        int copies = 1;
        QString tray;      // "Default", a tray's name, or empty
    };
    // False with a reason when the job was not accepted.
    virtual bool print(const Job& job, QString* error) = 0;
    // The trays of a printer as the printing system names them ("Default" first).
    virtual QStringList trays(const QString& printer) = 0;

    // The spooler in use (the CUPS one unless a test installed another).
    static PrintSpooler& instance();
    static void setInstance(PrintSpooler* spooler);  // nullptr: back to CUPS
};
