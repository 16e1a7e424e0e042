#pragma once

#include <QString>

// One user's print choices for one report kind, kept as a small INI text in
// a per-user value: section ZEITEN_PROJEKT with FORMULAR, PRINTER, TRAY,
// COPYS and PDFPATH, in this order, lines ended by CR LF.
struct PrintUserSettings {
    QString form;
    QString printer;
    QString tray;
    int copies = 1;
    QString pdfPath;

    QString toIni() const;
    // Reads the text (CR LF or LF); keys that are missing keep their defaults
    // (copies 1, pdfPath empty: the caller puts the export folder there).
    static PrintUserSettings fromIni(const QString& text);
};
