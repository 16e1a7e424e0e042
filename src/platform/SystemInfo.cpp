/*
 * Reads the effective user's name, the short upper-case host name, environment variables, and
 * whether a tracer is attached to this process, using POSIX calls and /proc.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QSysInfo>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

QString SystemInfo::userName()
{
    // The user's password entry is preferred; $USER is used only when there is none.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString SystemInfo::computerName()
{
    // Takes the part before the first dot, cut to 15 characters: "workstation-number-7.lan" gives
    // "WORKSTATION-NUM".
    return QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).left(15).toUpper();
}

QString SystemInfo::environmentValue(const QString& name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

bool SystemInfo::isDebuggerPresent()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toInt() != 0;
    return false;
}
