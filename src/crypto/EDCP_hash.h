#pragma once

#include <QString>
#include <stdexcept>

// Raised by the hash classes (for example "Hash not initialized").
class EDCP_hash : public std::runtime_error {
public:
    explicit EDCP_hash(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
