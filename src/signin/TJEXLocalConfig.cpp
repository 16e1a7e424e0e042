/*
 * Remembers one program's last client, sign-in and visual style in the machine-local store. Each
 * row's key is built from the Identity and its NAME is the application name.
 */
#include "signin/TJEXLocalConfig.h"

#include "platform/JexFunctions.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXLocalRegistry.h"

#include <QCoreApplication>

namespace {
// Returned when the client row is missing; an empty stored client is treated the same way.
const QString kNoClient = QStringLiteral("@ERROR@");

QString clientKey(const TJEXLocalConfig::Identity& who)
{
    // Keyed by the program folder only, so every Windows user of that folder shares the last
    // client.
    return QStringLiteral("AKTMANDANT_") + who.programFolderName;
}
}  // namespace

TJEXLocalConfig::Identity TJEXLocalConfig::Identity::Current(const QString& appName)
{
    return {appName, GetProgramFolderName(), QCoreApplication::applicationFilePath(), GetWindowsUserName(),
            GetWindowsComputerName()};
}

void TJEXLocalConfig::Read(TJEXSettings& settings, const Identity& who, const QString& file)
{
    TJEXLocalRegistry store(file);
    const QString client = store.Read(clientKey(who), who.appName, kNoClient);
    if (!client.isEmpty() && client != kNoClient) {
        const QString suffix = who.Suffix();
        settings.RegClient = client;
        settings.RegUser = store.Read(QStringLiteral("LOGIN_USER_") + suffix, who.appName, QString());
        settings.RegPassword =
            TJEXClients::DecodeString(store.Read(QStringLiteral("LOGIN_PASS_") + suffix, who.appName, QString()));
        // Auto sign-in follows whether a password was stored, since Write stores one only when
        // auto sign-in is on.
        settings.RegAutoLogin = !settings.RegPassword.isEmpty();
        settings.Theme = store.Read(QStringLiteral("THEME_") + suffix, who.appName, QStringLiteral("Windows"));
        return;
    }
    // First start of this program folder (or an emptied client): nothing to remember.
    settings.RegClient.clear();
    settings.RegUser.clear();
    settings.RegPassword.clear();
    store.Write(QStringLiteral("APPLICATION"), who.appName, who.programFile);
    // Stores an empty client, so each later Read takes this branch again until a client is
    // written.
    store.Write(clientKey(who), who.appName, QString());
}

void TJEXLocalConfig::Write(const TJEXSettings& settings, const Identity& who, const QString& file)
{
    TJEXLocalRegistry store(file);
    Write(settings, who, store);
}

void TJEXLocalConfig::Write(const TJEXSettings& settings, const Identity& who, TJEXLocalRegistry& store)
{
    // Without auto sign-in an empty password goes in, and WriteLogin then deletes the stored one
    // without writing a new one.
    store.WriteLogin(who.appName, settings.RegUser, settings.RegAutoLogin ? settings.RegPassword : QString(),
                     who.Suffix());
    store.Write(clientKey(who), who.appName, settings.RegClient);
    store.Write(QStringLiteral("THEME_") + who.Suffix(), who.appName, settings.Theme);
}
