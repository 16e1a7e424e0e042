#pragma once

#include <QString>
#include <QStringList>

// Command-line switches: an argument (the program path included) matches when
// it equals the switch after upper-casing with the user's locale.
bool HasStartupSwitch(const QStringList& arguments, const QString& name);
