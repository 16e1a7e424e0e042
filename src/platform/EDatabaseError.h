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
    // A value of one field refused before anything was sent (field: the data set's field name).
    static EDatabaseError forField(const QString& message, const QString& field);

    QString message() const { return m_message; }
    int nativeCode() const { return m_nativeCode; }
    QString sqlState() const { return m_sqlState; }
    // The field whose value was refused (its data set or column name), where
    // the refusal names one: the form puts the focus there. Empty otherwise.
    QString field() const;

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
    QString m_field;
};
