#pragma once

#include <QString>
#include <stdexcept>

// A failed call of the remote-support web service. Its message is meant for
// the user and never contains the access token.
class ETeamviewerError : public std::runtime_error {
public:
    explicit ETeamviewerError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};

// The user stopped the call: nothing to report, nothing was read.
class ETeamviewerCanceled : public ETeamviewerError {
public:
    ETeamviewerCanceled() : ETeamviewerError(QStringLiteral("Das Auslesen wurde abgebrochen.")) {}
};
