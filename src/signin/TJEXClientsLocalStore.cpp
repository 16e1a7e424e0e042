// The client manager's remembered values in the machine-local store.

#include "signin/TJEXClients.h"

#include "signin/TJEXLocalConfig.h"
#include "signin/TJEXLocalRegistry.h"

// The program folder's name is taken afresh for the row names; FInstallPath
// keeps the full folder, where the client list is looked for.
void TJEXClients::ReadUserConfigRegistry()
{
    TJEXLocalConfig::Read(Settings, TJEXLocalConfig::Identity::Current(FAppName), TJEXLocalRegistry::DefaultFile());
}

namespace {
// What a write puts into the store: the password only when it is remembered.
QStringList storedValues(const TJEXSettings& settings)
{
    return {settings.RegUser, settings.RegAutoLogin ? settings.RegPassword : QString(), settings.RegClient,
            settings.Theme};
}
}  // namespace

void TJEXClients::WriteUserConfigRegistry()
{
    FStoredBySignIn.clear();
    TJEXLocalConfig::Write(Settings, TJEXLocalConfig::Identity::Current(FAppName), TJEXLocalRegistry::DefaultFile());
}

// One opening of the store per sign-in (each write commits to disk): the
// remembered values go in, the counts this user left on this database come out.
void TJEXClients::WriteUserConfigRegistryAfterSignIn()
{
    const QStringList values = storedValues(Settings);
    FStoredBySignIn.clear();
    TJEXLocalRegistry store(TJEXLocalRegistry::DefaultFile());
    TJEXLocalConfig::Write(Settings, TJEXLocalConfig::Identity::Current(FAppName), store);
    FCountedProjects.load(store, *this);
    FStoredBySignIn = values;
}

void TJEXClients::UpdateUserConfigRegistry()
{
    const bool stored = !FStoredBySignIn.isEmpty() && FStoredBySignIn == storedValues(Settings);
    FStoredBySignIn.clear();
    if (!stored)
        WriteUserConfigRegistry();
}
