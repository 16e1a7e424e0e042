/*
 * Builds a signed-in session in order: open the named connection, create the data module on it and
 * a UI context over its clients, pick an active client, then sign in with the user name as the
 * password. A failed sign-in ends the program with qFatal.
 */
#include "SignedInSession.h"

#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "ui/TJEXUiContext.h"

SignedInSession::SignedInSession(const TestDatabase& db, const QString& connectionName, const QString& user)
{
    db.connect(connectionName);
    m_dm = std::make_unique<TDM1>(nullptr, connectionName);
    m_ui = std::make_unique<TJEXUiContext>(m_dm->Clients.get());
    TJEXClientStructure client;
    client.sName = QStringLiteral("Testmandant");
    m_dm->Clients->SetActiveClient(client);
    if (!m_dm->Clients->Login(user, user, false))
        qFatal("sign-in of %s failed: %s", qPrintable(user), qPrintable(m_dm->Clients->LastError()));
}

SignedInSession::~SignedInSession() = default;

qint64 SignedInSession::connectionId()
{
    return SqlQuery::scalar(m_dm->Connection(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
}
