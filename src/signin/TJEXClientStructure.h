#pragma once

#include <QString>

// One entry of the client list "jex15.cfg": where a client's database lives.
struct TJEXClientStructure {
    QString sName;       // display name, the key of the selection
    QString sServer;     // server host
    QString sUser;       // database user
    QString sPassword;   // database password, unscrambled (never log or show it)
    QString sDatabase;   // database name
    int iPort = 3306;
    QString sDBProvider = QStringLiteral("MySQL");
    bool UseSSL = false;
    bool Test = false;   // test client flag; kept for completeness
};
