#include "print/CupsPrintSpooler.h"

#include <QFile>
#include <cups/cups.h>

namespace {

const QString kDefault = QStringLiteral("Default");

// The destination of a printer name; "Default" (or empty) is the system's default printer.
cups_dest_t* findDest(const QString& printer, cups_dest_t* dests, int count)
{
    if (printer.isEmpty() || printer == kDefault) return cupsGetDest(nullptr, nullptr, count, dests);
    return cupsGetDest(printer.toUtf8().constData(), nullptr, count, dests);
}

}  // namespace

bool CupsPrintSpooler::print(const Job& job, QString* error)
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cups_dest_t* dest = findDest(job.printer, dests, count);
    if (!dest) {
        cupsFreeDests(count, dests);
        if (error) *error = QStringLiteral("Drucker \"%1\" nicht gefunden").arg(job.printer);
        return false;
    }
    cups_option_t* options = nullptr;
    int optionCount = 0;
    optionCount = cupsAddOption("copies", QByteArray::number(qMax(1, job.copies)).constData(), optionCount, &options);
    if (!job.tray.isEmpty() && job.tray != kDefault)
        optionCount = cupsAddOption(CUPS_MEDIA_SOURCE, job.tray.toUtf8().constData(), optionCount, &options);
    const int jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, QFile::encodeName(job.file).constData(),
                                     job.title.toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    cupsFreeDests(count, dests);
    if (jobId == 0 && error) *error = QString::fromUtf8(cupsLastErrorString());
    return jobId != 0;
}

QStringList CupsPrintSpooler::trays(const QString& printer)
{
    QStringList trays{kDefault};
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (cups_dest_t* dest = findDest(printer, dests, count)) {
        if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            if (ipp_attribute_t* sources = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE))
                for (int i = 0; i < ippGetCount(sources); ++i) {
                    const QString name = QString::fromUtf8(ippGetString(sources, i, nullptr));
                    if (!trays.contains(name)) trays << name;
                }
            cupsFreeDestInfo(info);
        }
    }
    cupsFreeDests(count, dests);
    return trays;
}
