/*
 * Builds database errors from a QSqlError or from a refused field value. DatabaseErrorTexts turns
 * their native code and server text into a field name and a German text for the user.
 */
#include "platform/EDatabaseError.h"

#include "platform/DatabaseErrorTexts.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDatabase, "tempalo.database")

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
    // A native code that is not a number becomes 0. userText() then logs nothing, and field()
    // treats the message as the program's own text.
    const int code = error.nativeErrorCode().toInt(&ok);
    return EDatabaseError(text, ok ? code : 0);
}

EDatabaseError EDatabaseError::forField(const QString& message, const QString& field)
{
    EDatabaseError error(message);
    error.m_field = field;
    return error;
}

QString EDatabaseError::field() const
{
    // A field set by forField() wins. With code 0 the message is the program's own, so no column
    // name is looked for in it.
    if (!m_field.isEmpty() || m_nativeCode == 0)
        return m_field;
    return DatabaseErrorTexts::columnOf(m_message);
}

bool EDatabaseError::isConnectionLost() const
{
    return DatabaseErrorTexts::losesConnection(m_nativeCode);
}

QString EDatabaseError::userText() const
{
    if (m_nativeCode != 0)
        qCWarning(lcDatabase).noquote() << QStringLiteral("Datenbankfehler %1: %2").arg(m_nativeCode).arg(m_message);
    const QString german = DatabaseErrorTexts::forUser(m_nativeCode, m_message);
    return german.isEmpty() ? m_message : german;
}
