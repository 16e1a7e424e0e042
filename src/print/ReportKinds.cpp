/*
 * Maps each report kind to fixed strings and one number through plain switches, and layoutKey,
 * userSettingName and pdfBaseName build on word and safeFilePart. Every switch names all six
 * kinds. A value outside them falls through to an empty string, or to 12010 in editModule.
 */
#include "print/ReportKinds.h"

QString ReportKinds::word(JEXTimePrintType kind)
{
    switch (kind) {
    case tpTodoList: return QStringLiteral("AUFGABENLISTE");
    case tpProjectList: return QStringLiteral("PROJEKTLISTE");
    case tpTimeList: return QStringLiteral("ZEITSTEMPELLISTE");
    case tpTime: return QStringLiteral("ZEITSTEMPEL");
    case tpTodo: return QStringLiteral("AUFGABE");
    case tpProject: return QStringLiteral("PROJEKT");
    }
    return {};
}

QString ReportKinds::layoutKey(JEXTimePrintType kind)
{
    // For tpTodoList this gives MAIN\REPORT\ZEITEN_PROJEKT\AUFGABENLISTE, the key under which that
    // kind's stored layouts are kept.
    return QStringLiteral("MAIN\\REPORT\\ZEITEN_PROJEKT\\") + word(kind);
}

QString ReportKinds::userSettingName(JEXTimePrintType kind)
{
    // tpTime has no per-user value name, so callers get an empty string for it.
    return kind == tpTime ? QString() : QStringLiteral("E_") + word(kind);
}

int ReportKinds::editModule(JEXTimePrintType kind)
{
    switch (kind) {
    case tpTodoList: return 12020;
    case tpTimeList:
    case tpTime: return 12030;
    // These three kinds share the fallback value below with any value outside the enum.
    case tpProjectList:
    case tpTodo:
    case tpProject: break;
    }
    return 12010;
}

QString ReportKinds::spoolerName(JEXTimePrintType kind)
{
    switch (kind) {
    case tpTodoList: return QStringLiteral("Orbeka Aufgabenliste");
    case tpProjectList: return QStringLiteral("Orbeka Projektliste");
    case tpTimeList: return QStringLiteral("Orbeka Zeitstempelliste");
    case tpTime: return QStringLiteral("Orbeka Zeitstempel");
    case tpTodo: return QStringLiteral("Orbeka Aufgabe");
    case tpProject: return QStringLiteral("Orbeka Projekt");
    }
    return {};
}

QString ReportKinds::safeFilePart(const QString& text)
{
    QString safe = text;
    // ".." is replaced before the per-character pass, so "12/..x" first becomes "12/_x" and then
    // "12__x".
    safe.replace(QStringLiteral(".."), QStringLiteral("_"));
    for (QChar& c : safe)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return safe;
}

QString ReportKinds::pdfBaseName(JEXTimePrintType kind, const QString& projectNumber)
{
    // Only the two list kinds that belong to a project, and tpProject, append the number; for
    // example, tpTodoList with "P:7" gives "JEX_Aufgabenliste_P_7".
    const QString number = safeFilePart(projectNumber);
    switch (kind) {
    case tpTodoList: return QStringLiteral("JEX_Aufgabenliste_") + number;
    case tpProjectList: return QStringLiteral("JEX_Projektliste");
    case tpTimeList: return QStringLiteral("JEX_Zeitstempelliste_") + number;
    case tpTime: return QStringLiteral("JEX_Zeitstempel");
    case tpTodo: return QStringLiteral("JEX_Aufgabe");
    case tpProject: return QStringLiteral("JEX_Projekt_") + number;
    }
    return {};
}

QString ReportKinds::pdfTitle(JEXTimePrintType kind, const QString& projectNumber)
{
    // The title is not a file name, so the number goes in as given, without safeFilePart.
    switch (kind) {
    case tpTodoList: return QStringLiteral("JEX Aufgabenliste zu Projekt ") + projectNumber;
    case tpProjectList: return QStringLiteral("JEX Projektliste");
    case tpTimeList: return QStringLiteral("JEX Zeitstempel zu Projekt ") + projectNumber;
    case tpTime: return QStringLiteral("JEX Zeitstempel");
    case tpTodo: return QStringLiteral("JEX Aufgabe");
    case tpProject: return QStringLiteral("JEX Projekt");
    }
    return {};
}
