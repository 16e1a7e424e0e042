#include "signin/TJEXCountedProjects.h"

#include "platform/EDatabaseError.h"
#include "platform/JexFunctions.h"
#include "signin/ClientsLog.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXLocalRegistry.h"

#include <QStringList>

TJEXCountedProjects::TJEXCountedProjects(const TJEXClients& clients)
    : TJEXCountedProjects(TJEXLocalRegistry::DefaultFile(), clients.AppName(), KeyOf(clients))
{
}

TJEXCountedProjects::TJEXCountedProjects(const QString& file, const QString& appName, const QString& key)
    : m_file(file), m_appName(appName), m_key(key)
{
}

QString TJEXCountedProjects::KeyOf(const TJEXClients& clients)
{
    const TJEXClientStructure& client = clients.ActiveClient();
    return QStringLiteral("ZAEHLER_%1_%2_%3:%4/%5_%6")
        .arg(GetWindowsUserName(), GetWindowsComputerName(), client.sServer)
        .arg(client.iPort)
        .arg(client.sDatabase)
        .arg(clients.Settings.ActiveUserId);
}

namespace {
QList<int> readIds(TJEXLocalRegistry& registry, const QString& key, const QString& appName)
{
    QList<int> ids;
    for (const QString& id : registry.Read(key, appName, QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const int projectId = id.toInt(); projectId > 0)
            ids << projectId;
    return ids;
}
}  // namespace

QList<int> TJEXCountedProjects::projects() const
{
    try {
        TJEXLocalRegistry registry(m_file);
        return readIds(registry, m_key, m_appName);
    } catch (const EDatabaseError& error) {
        qCWarning(lcClients).noquote() << "Gezählte Projekte nicht gelesen:" << error.message();
        return {};
    }
}

void TJEXCountedProjects::add(int projectId)
{
    change([projectId](QList<int>& ids) {
        ids << projectId;
        return true;
    });
}

void TJEXCountedProjects::remove(int projectId)
{
    change([projectId](QList<int>& ids) { return ids.removeOne(projectId); });
}

// One opening of the store reads the list, changes it and writes it back.
void TJEXCountedProjects::change(const std::function<bool(QList<int>&)>& edit) const
{
    try {
        TJEXLocalRegistry registry(m_file);
        QList<int> ids = readIds(registry, m_key, m_appName);
        if (!edit(ids))
            return;
        QStringList texts;
        for (const int id : ids)
            texts << QString::number(id);
        if (texts.isEmpty())
            registry.Delete(m_key, m_appName);
        else
            registry.Write(m_key, m_appName, texts.join(QLatin1Char(',')));
    } catch (const EDatabaseError& error) {
        qCWarning(lcClients).noquote() << "Gezählte Projekte nicht gespeichert:" << error.message();
    }
}
