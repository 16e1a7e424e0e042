#include "platform/EDatabaseError.h"

EDatabaseError::EDatabaseError(const QString& message, int nativeCode, const QString& sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_nativeCode(nativeCode), m_sqlState(sqlState)
{
}

EDatabaseError EDatabaseError::fromSqlError(const QSqlError& error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    else if (!error.driverText().isEmpty() && error.type() == QSqlError::ConnectionError)
        text = error.databaseText();
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return EDatabaseError(text, ok ? code : 0);
}

const char* const EDatabaseError::ConnectionLostText = "Die Verbindung zur Datenbank ist unterbrochen.";

QString EDatabaseError::userText() const
{
    if (!isConnectionLost())
        return m_message;
    return QString::fromUtf8(ConnectionLostText) + QStringLiteral("\r\n") + m_message;
}
