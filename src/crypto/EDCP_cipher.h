#pragma once

#include <QString>
#include <stdexcept>

// Raised by the cipher classes (for example "Invalid key size").
class EDCP_cipher : public std::runtime_error {
public:
    explicit EDCP_cipher(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
