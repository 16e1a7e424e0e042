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
    int connectTimeoutSeconds = 10;
};
