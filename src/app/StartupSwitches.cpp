/*
 * Checks for a switch by exact comparison after locale upper-casing; only the argument is
 * upper-cased, so name must be passed in upper case.
 */
#include "app/StartupSwitches.h"

#include <QLocale>

bool HasStartupSwitch(const QStringList& arguments, const QString& name)
{
    const QLocale locale;
    for (const QString& argument : arguments) {
        if (locale.toUpper(argument) == name)
            return true;
    }
    return false;
}
