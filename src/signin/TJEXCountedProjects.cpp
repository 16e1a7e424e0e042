#include "signin/TJEXCountedProjects.h"

#include "platform/EDatabaseError.h"
#include "platform/JexFunctions.h"
#include "signin/ClientsLog.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXLocalRegistry.h"

#include <QStringList>

QString TJEXCountedProjects::KeyOf(const TJEXClients& clients)
{
    const TJEXClientStructure& client = clients.ActiveClient();
    return QStringLiteral("ZAEHLER_%1_%2_%3:%4/%5_%6")
        .arg(GetWindowsUserName(), GetWindowsComputerName(), client.sServer)
        .arg(client.iPort)
        .arg(client.sDatabase)
        .arg(clients.Settings.ActiveUserId);
}

void TJEXCountedProjects::load(TJEXLocalRegistry& store, const TJEXClients& clients)
{
    m_file = store.FileName();
    m_appName = clients.AppName();
    m_key = KeyOf(clients);
    m_projects.clear();
    for (const QString& id : store.Read(m_key, m_appName, QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const int projectId = id.toInt(); projectId > 0)
            m_projects << projectId;
}

void TJEXCountedProjects::add(int projectId)
{
    m_projects << projectId;
    store();
}

void TJEXCountedProjects::remove(int projectId)
{
    if (m_projects.removeOne(projectId))
        store();
}

void TJEXCountedProjects::store() const
{
    if (m_file.isEmpty())
        return;
    QStringList ids;
    for (const int id : m_projects)
        ids << QString::number(id);
    try {
        TJEXLocalRegistry registry(m_file);
        if (ids.isEmpty())
            registry.Delete(m_key, m_appName);
        else
            registry.Write(m_key, m_appName, ids.join(QLatin1Char(',')));
    } catch (const EDatabaseError& error) {
        qCWarning(lcClients).noquote() << "Gezählte Projekte nicht gespeichert:" << error.message();
    }
}
