#pragma once

#include <QString>

// What it takes to reach one MariaDB/MySQL database.
struct DbConnectParams {
    QString host;
    int port = 3306;
    QString user;
    QString password;
    QString database;
    bool useSsl = false;
    // With an encrypted session: the CA file the server's certificate must be
    // signed by (empty: the certificate is not checked).
    QString sslCaFile;
    int connectTimeoutSeconds = 10;
};
