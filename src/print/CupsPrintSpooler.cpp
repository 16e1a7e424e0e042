/*
 * Submits print jobs and lists trays through CUPS functions that are resolved once, at the first
 * use, into a function-local static table. Each call fetches the destination list, picks the named
 * or default printer, works on it and frees the list again. When any function fails to resolve,
 * every later call gives the same load error (print) or just "Default" (trays) without trying
 * again, because the static is built once per run.
 */
#include "print/CupsPrintSpooler.h"

#include "print/OnDemandLibrary.h"

#include <QFile>
#include <cups/cups.h>

namespace {

const QString kDefault = QStringLiteral("Default");

// The functions of CUPS this class uses, from the library opened at the first print.
struct Cups {
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsGetDest) getDest = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsPrintFile2) printFile = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&cupsFindDestSupported) findDestSupported = nullptr;
    decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&ippGetCount) ippCount = nullptr;
    decltype(&ippGetString) ippString = nullptr;
    QString loadError;

    // The && chain stops at the first missing function; loadError then holds that reason and the
    // later pointers stay null, so every caller checks loadError before using any of them.
    Cups()
    {
        OnDemandLibrary lib(QStringLiteral("cups"), TEMPALO_CUPS_VERSION);
        const bool all = lib.resolve(getDests, "cupsGetDests2") && lib.resolve(getDest, "cupsGetDest")
                         && lib.resolve(freeDests, "cupsFreeDests") && lib.resolve(addOption, "cupsAddOption")
                         && lib.resolve(freeOptions, "cupsFreeOptions") && lib.resolve(printFile, "cupsPrintFile2")
                         && lib.resolve(lastErrorString, "cupsLastErrorString")
                         && lib.resolve(copyDestInfo, "cupsCopyDestInfo")
                         && lib.resolve(findDestSupported, "cupsFindDestSupported")
                         && lib.resolve(freeDestInfo, "cupsFreeDestInfo") && lib.resolve(ippCount, "ippGetCount")
                         && lib.resolve(ippString, "ippGetString");
        if (!all)
            loadError = QStringLiteral("CUPS ist nicht verfügbar: %1").arg(lib.error());
    }
};

const Cups& cups()
{
    static const Cups api;  // the library stays loaded for the rest of the run
    return api;
}

// The destination of a printer name; "Default" (or empty) is the system's default printer.
cups_dest_t* findDest(const Cups& api, const QString& printer, cups_dest_t* dests, int count)
{
    // A null name makes cupsGetDest pick the default destination from the list.
    if (printer.isEmpty() || printer == kDefault) return api.getDest(nullptr, nullptr, count, dests);
    return api.getDest(printer.toUtf8().constData(), nullptr, count, dests);
}

}  // namespace

bool CupsPrintSpooler::print(const Job& job, QString* error)
{
    const Cups& api = cups();
    if (!api.loadError.isEmpty()) {
        if (error) *error = api.loadError;
        return false;
    }
    cups_dest_t* dests = nullptr;
    // The destination list is owned here and freed on both the not-found path and the normal path.
    const int count = api.getDests(CUPS_HTTP_DEFAULT, &dests);
    cups_dest_t* dest = findDest(api, job.printer, dests, count);
    if (!dest) {
        api.freeDests(count, dests);
        if (error) *error = QStringLiteral("Drucker \"%1\" nicht gefunden").arg(job.printer);
        return false;
    }
    cups_option_t* options = nullptr;
    int optionCount = 0;
    // A copy count of 0 or below is sent as 1.
    optionCount = api.addOption("copies", QByteArray::number(qMax(1, job.copies)).constData(), optionCount, &options);
    // Both "Default" and an empty tray leave the media source to the printer.
    if (!job.tray.isEmpty() && job.tray != kDefault)
        optionCount = api.addOption(CUPS_MEDIA_SOURCE, job.tray.toUtf8().constData(), optionCount, &options);
    // The file name goes through QFile::encodeName so that its bytes match the file system's
    // encoding.
    const int jobId = api.printFile(CUPS_HTTP_DEFAULT, dest->name, QFile::encodeName(job.file).constData(),
                                    job.title.toUtf8().constData(), optionCount, options);
    api.freeOptions(optionCount, options);
    api.freeDests(count, dests);
    // cupsPrintFile2 returns job id 0 when no job was created; only then is the CUPS error text
    // copied out.
    if (jobId == 0 && error) *error = QString::fromUtf8(api.lastErrorString());
    return jobId != 0;
}

QStringList CupsPrintSpooler::trays(const QString& printer)
{
    // "Default" always heads the list, even when CUPS is missing or the printer is unknown.
    QStringList trays{kDefault};
    const Cups& api = cups();
    if (!api.loadError.isEmpty())
        return trays;
    cups_dest_t* dests = nullptr;
    const int count = api.getDests(CUPS_HTTP_DEFAULT, &dests);
    if (cups_dest_t* dest = findDest(api, printer, dests, count)) {
        if (cups_dinfo_t* info = api.copyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            // The printer's supported media sources are appended without duplicates, e.g. reported
            // auto, tray-1, auto gives Default, auto, tray-1.
            if (ipp_attribute_t* sources = api.findDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE))
                for (int i = 0; i < api.ippCount(sources); ++i) {
                    const QString name = QString::fromUtf8(api.ippString(sources, i, nullptr));
                    if (!trays.contains(name)) trays << name;
                }
            // info is freed inside its own check, after the media sources taken from it are no
            // longer read.
            api.freeDestInfo(info);
        }
    }
    api.freeDests(count, dests);
    return trays;
}
