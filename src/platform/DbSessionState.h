#pragma once

#include <QString>
#include <QStringList>

// What a MariaDB session runs with, as its variables say after the log-in
// (the server's defaults and its init_connect included). Read together with the
// server checks; DbConnection::settleSession puts right what the program cannot
// work with.
struct DbSessionState {
    // The session variables to read, by the names information_schema uses.
    static QStringList variableNames()
    {
        return {QStringLiteral("SQL_MODE"), QStringLiteral("CHARACTER_SET_CLIENT"),
                QStringLiteral("CHARACTER_SET_CONNECTION"), QStringLiteral("CHARACTER_SET_RESULTS"),
                QStringLiteral("MAX_ALLOWED_PACKET"), QStringLiteral("AUTOCOMMIT")};
    }

    // Takes one variable's value; false when the name is none of variableNames().
    bool take(const QString& name, const QString& value)
    {
        const QString upper = name.toUpper();
        if (upper == QLatin1String("SQL_MODE"))
            sqlMode = value;
        else if (upper == QLatin1String("CHARACTER_SET_CLIENT"))
            characterSetClient = value;
        else if (upper == QLatin1String("CHARACTER_SET_CONNECTION"))
            characterSetConnection = value;
        else if (upper == QLatin1String("CHARACTER_SET_RESULTS"))
            characterSetResults = value;
        else if (upper == QLatin1String("MAX_ALLOWED_PACKET"))
            maxAllowedPacket = value.toLongLong();
        else if (upper == QLatin1String("AUTOCOMMIT"))
            autocommit = value.compare(QLatin1String("OFF"), Qt::CaseInsensitive) != 0 && value != QLatin1String("0");
        else
            return false;
        known = true;
        return true;
    }

    bool known = false;  // nothing was read: nothing to settle
    QString sqlMode;
    QString characterSetClient;
    QString characterSetConnection;
    QString characterSetResults;
    qint64 maxAllowedPacket = 0;  // bytes; 0 unknown
    bool autocommit = true;       // off by the server's default or its init_connect
};
