/*
 * Static folder lookups: programFolderName takes the last component of the executable's folder,
 * localAppData asks Qt's generic data location, and commonDocuments cleans a program setting.
 */
#include "platform/Paths.h"

#include "platform/ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString Paths::programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString Paths::programFolderName()
{
    return QFileInfo(programFolder()).fileName();
}

QString Paths::localAppData()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString Paths::commonDocuments()
{
    return QDir::cleanPath(ProgramSettings::commonDocuments());
}
