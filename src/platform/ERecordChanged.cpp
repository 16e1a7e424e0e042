/*
 * Gives the row-conflict error its fixed German message with native code 0, and keeps the table it
 * concerns.
 */
#include "platform/ERecordChanged.h"

ERecordChanged::ERecordChanged(const QString& table) : EDatabaseError(text()), m_table(table)
{
}

QString ERecordChanged::text()
{
    return QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht. "
                          "Ihre Änderung wurde nicht gespeichert; bitte laden Sie die Daten neu.");
}
