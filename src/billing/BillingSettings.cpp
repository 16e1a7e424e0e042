/*
 * Reads the three billing values stored under the ZEITEN_STEMPEL key through the clients object;
 * an unset value takes the default passed here, an empty article number or mode 0.
 */
#include "billing/BillingSettings.h"

#include "signin/TJEXClients.h"

BillingSettings BillingSettings::read(TJEXClients& clients)
{
    const QString key = QStringLiteral("ZEITEN_STEMPEL");
    BillingSettings settings;
    settings.defaultArticleNumber = clients.GetRegValue(key, QStringLiteral("DEFAULT_ARTNUM"), QString());
    settings.dateTimeMode = clients.GetRegValue(key, QStringLiteral("SET_DATETIME"), 0);
    settings.projectNameMode = clients.GetRegValue(key, QStringLiteral("SET_PROJECTNAME"), 0);
    return settings;
}
