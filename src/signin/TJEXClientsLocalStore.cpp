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

void TJEXClients::WriteUserConfigRegistry()
{
    TJEXLocalConfig::Write(Settings, TJEXLocalConfig::Identity::Current(FAppName), TJEXLocalRegistry::DefaultFile());
}
