#pragma once

#include "TestDatabase.h"
#include "signin/TJEXClients.h"

#include <QDir>
#include <QFile>

// Writes "jex15.cfg" into the folder with one client "Demo" on the test database
// (reached through another port, a relay's, when one is given).
inline bool writeDemoClientList(const TestDatabase& db, const QString& folder, int port = 0)
{
    QFile list(QDir(folder).filePath(QStringLiteral("jex15.cfg")));
    if (!list.open(QIODevice::WriteOnly))
        return false;
    list.write(QStringLiteral("[MANDANTEN]\r\nM001=Demo\r\nM001_SERVER=%1\r\nM001_USER=%2\r\nM001_PASS_C=%3\r\n"
                              "M001_DB=%4\r\nM001_PORT=%5\r\n")
                   .arg(db.host(), db.user(), TJEXClients::EncodeString(db.password()), db.databaseName())
                   .arg(port > 0 ? port : db.port())
                   .toLatin1());
    return true;
}

// The remembered sign-in of the machine-local store: the main window signs in silently.
inline void rememberSignIn(TJEXClients& clients, const QString& user, const QString& password)
{
    clients.Settings.RegClient = QStringLiteral("Demo");
    clients.Settings.RegUser = user;
    clients.Settings.RegPassword = password;
    clients.Settings.RegAutoLogin = true;
    clients.WriteUserConfigRegistry();
}
