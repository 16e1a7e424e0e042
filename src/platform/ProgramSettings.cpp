/*
 * Reads and writes program-wide values through a QSettings store that is opened afresh on each
 * call with the same organisation and application names, so every accessor sees what setValue or
 * remove last wrote. Each named accessor passes its key and a default to value, which returns that
 * default when the key is absent.
 */
#include "platform/ProgramSettings.h"

#include <QSettings>
#include <QStandardPaths>

const char* const ProgramSettings::defaultScrambleKey = "Wb5kQz7pLm2xRt8vN";
const char* const ProgramSettings::defaultLogChainKey = "7E1B0F93-4A6D-4C28-9E51-B0D3A8F26C47";

QVariant ProgramSettings::value(const QString& key, const QVariant& defaultValue)
{
    // A new QSettings object on each call keeps no state between calls. The three methods must use
    // the same names, or they would reach different stores.
    QSettings settings(QStringLiteral("Orbeka"), QStringLiteral("Tempalo"));
    return settings.value(key, defaultValue);
}

void ProgramSettings::setValue(const QString& key, const QVariant& value)
{
    QSettings settings(QStringLiteral("Orbeka"), QStringLiteral("Tempalo"));
    settings.setValue(key, value);
}

void ProgramSettings::remove(const QString& key)
{
    QSettings settings(QStringLiteral("Orbeka"), QStringLiteral("Tempalo"));
    settings.remove(key);
}

QString ProgramSettings::scrambleKey()
{
    return value(QStringLiteral("Security/ScrambleKey"), QString::fromLatin1(defaultScrambleKey)).toString();
}

QString ProgramSettings::logChainKey()
{
    return value(QStringLiteral("Security/LogChainKey"), QString::fromLatin1(defaultLogChainKey)).toString();
}

QString ProgramSettings::commonDocuments()
{
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return value(QStringLiteral("Paths/CommonDocuments"), fallback).toString();
}

QString ProgramSettings::sslCaFile()
{
    return value(QStringLiteral("Database/SslCaFile"), QString()).toString();
}

bool ProgramSettings::showCalendar()
{
    return value(QStringLiteral("Workspace/ShowCalendar"), false).toBool();
}
