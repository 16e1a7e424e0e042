#pragma once

#include "signin/JexGlobals.h"

#include <QString>

// The fixed facts of each report kind: its word in layout keys and per-user
// values, the right that allows editing its layouts, its spooler and PDF names.
class ReportKinds {
public:
    static constexpr JEXTimePrintType all[] = {tpTodoList, tpProjectList, tpTimeList, tpTime, tpTodo, tpProject};

    static QString word(JEXTimePrintType kind);            // "AUFGABENLISTE", ...
    static QString layoutKey(JEXTimePrintType kind);       // "MAIN\REPORT\ZEITEN_PROJEKT\" + word
    static QString userSettingName(JEXTimePrintType kind);  // "E_" + word; empty for tpTime
    static int editModule(JEXTimePrintType kind);           // module id of "Bearbeiten"
    static QString spoolerName(JEXTimePrintType kind);     // "Orbeka Aufgabenliste", ...
    // PDF file base name (without ".pdf") and title; the number is the project's PROJEKTNUMMER.
    static QString pdfBaseName(JEXTimePrintType kind, const QString& projectNumber);
    static QString pdfTitle(JEXTimePrintType kind, const QString& projectNumber);
    // A project number made safe as part of a file name: path separators,
    // "..", ":" and control characters become "_".
    static QString safeFilePart(const QString& text);
};
