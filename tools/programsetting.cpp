// programsetting: sets or removes one program setting (Tempalo.conf in
// $XDG_CONFIG_HOME/Orbeka, else ~/.config/Orbeka) and keeps all others as
// they are; scripts/demo-settings.sh gives the demo its keys with it.
//
//   programsetting KEY VALUE
//   programsetting --remove KEY
#include "platform/ProgramSettings.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: programsetting KEY VALUE | programsetting --remove KEY\n");
        return 2;
    }
    if (args.first() == QLatin1String("--remove"))
        ProgramSettings::remove(args.at(1));
    else
        ProgramSettings::setValue(args.at(0), args.at(1));
    return 0;
}
