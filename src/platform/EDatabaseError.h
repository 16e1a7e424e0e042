#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

// A failed database operation: the server's (or driver's) text and its native
// error code. Shared services let it pass; the calling form reports it.
class EDatabaseError : public std::runtime_error {
public:
    EDatabaseError(const QString& message, int nativeCode = 0, const QString& sqlState = {});

    static EDatabaseError fromSqlError(const QSqlError& error);

    QString message() const { return m_message; }
    int nativeCode() const { return m_nativeCode; }
    QString sqlState() const { return m_sqlState; }

    // 2006 "server has gone away", 2013 "lost connection during query": the
    // session (and every advisory lock it held) is gone.
    bool isConnectionLost() const { return m_nativeCode == 2006 || m_nativeCode == 2013; }

    // What a user is shown: a lost connection gets the German lead sentence
    // before the server's text, every other error the server's text alone.
    QString userText() const;
    static const char* const ConnectionLostText;  // "Die Verbindung zur Datenbank ist unterbrochen."

private:
    QString m_message;
    int m_nativeCode;
    QString m_sqlState;
};
