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

    // 2006 "server has gone away", 2013 "lost connection during query" and
    // their kin: the session (and every advisory lock it held) is gone.
    bool isConnectionLost() const;

    // What a user is shown: the common server refusals in German, naming the
    // field where the server names a column; the program's own texts and
    // other server errors as they are. The server's text and code go to the
    // log ("tempalo.database").
    QString userText() const;

private:
    QString m_message;
    int m_nativeCode;
    QString m_sqlState;
};
