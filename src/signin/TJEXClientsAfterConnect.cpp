// Checks that run right after the client's database was opened, and the ERP
// settings loaded after they passed.
#include "signin/TJEXClients.h"

#include "platform/EDatabaseError.h"
#include "signin/EDatabaseVersionToHigh.h"
#include "signin/EDatabaseVersionToLow.h"
#include "signin/JexDbData.h"
#include "signin/TranslateText.h"

#include <QSet>

#include <cmath>

namespace {
const QString kUpgradeHint = QStringLiteral(
    "Datensicherungen lassen sich über das Programm JEX-ADMIN durchführen, um auf eine neuere Datenbankversion zu "
    "wechseln.");
}  // namespace

void TJEXClients::ConnectionAfterConnect()
{
    if (!IsConnected())
        return;

    // VERSION() names the product; the protocol greeting ("5.5.5-...") would
    // make every MariaDB look like a MySQL server.
    const QString fullVersion = FServerVersionSource
        ? FServerVersionSource(Connection())
        : SqlQuery::scalar(Connection(), QStringLiteral("SELECT VERSION()")).toString();
    const QString shortVersion = ShortServerVersion(fullVersion);
    bool deprecated = false;
    const bool supported = CheckServerVersion(shortVersion, fullVersion, deprecated);
    FDBDeprecated = deprecated;

    if (!supported && deprecated) {
        if (!fullVersion.toUpper().contains(QLatin1String("MARIADB")))
            ShowServerNotice(ServerNotice::MySqlEnded,
                             QStringLiteral("Die Unterstützung für MySQL ist eingestellt. \r\n"
                                            "Wechseln Sie auf MariaDB in Version 10.3.x oder höher.\r\n\r\n")
                                 + kUpgradeHint);
        else
            ShowServerNotice(ServerNotice::MariaDbEnded,
                             QStringLiteral("Die Unterstützung für MariaDB Version ") + shortVersion
                                 + QStringLiteral("  ist eingestellt. \r\n"
                                                  "Bitte wechseln Sie auf MariaDB in Version 10.3.x oder höher.\r\n\r\n")
                                 + kUpgradeHint);
    }
    if (FDBDeprecated)
        return;

    if (!supported && FCheckDBVersion)
        throw EDatabaseError(
            TranslateText(QStringLiteral("WRONG_DATABASE_VERSION"),
                          QStringLiteral("Der angewählte Server: %s wird von Orbeka nicht unterstützt !"))
                .replace(QLatin1String("%s"), shortVersion));

    // The schema version and the ERP values come with one statement; the
    // values take effect only once the checks have passed.
    const TJEXRegistryGroup erp = ReadErpSettings();
    Settings.DBVersion = erp.text(QStringLiteral("MAIN"), QStringLiteral("DB_VERSION"), QStringLiteral("0.00"));
    CheckSchemaVersion();
    CheckRequiredTables();
    ApplyErpSettings(erp);
}

void TJEXClients::CheckSchemaVersion()
{
    if (!FCheckJEXDBVersion)
        return;

    const QString separator = FLocale.decimalPoint();
    if (separator != QLatin1String("."))
        Settings.DBVersion.replace(QLatin1Char('.'), separator);
    // Read like the platform's float conversion: no thousands separators.
    QLocale locale = FLocale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double version = locale.toDouble(Settings.DBVersion, &ok);
    // "nan" and "inf" convert, but compare false both ways: refuse them like text.
    if (!ok || !std::isfinite(version))
        throw EDatabaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(Settings.DBVersion));

    if (version > RequiredJEXDBVersion)
        throw EDatabaseVersionToHigh(
            TranslateText(QStringLiteral("DATABASE_VERSION_TOHIGH"), QStringLiteral("Datenbankversion %s zu neu"))
                .replace(QLatin1String("%s"), Settings.DBVersion));
    if (version < RequiredJEXDBVersion)
        throw EDatabaseVersionToLow(
            TranslateText(QStringLiteral("DATABASE_VERSION_TOLOW"), QStringLiteral("Datenbankversion %s zu alt"))
                .replace(QLatin1String("%s"), Settings.DBVersion));
}

// One SHOW TABLES, every required name looked up in its result.
void TJEXClients::CheckRequiredTables()
{
    FQuery->setSql(QStringLiteral("SHOW TABLES"));
    FQuery->open();
    QSet<QString> present;
    for (bool row = !FQuery->eof(); row; row = FQuery->next())
        present.insert(FQuery->value(0).toString().toUpper());
    FQuery->close();

    QStringList missing;
    for (const QString& table : RequiredTables()) {
        if (!present.contains(table.toUpper()))
            missing << table;
    }
    if (!missing.isEmpty())
        throw EDatabaseError(TranslateText(QStringLiteral("DATABASE_MISSING_TABLES"),
                                           QStringLiteral("Folgende Tabellen fehlen<br><br>%s"))
                                 .replace(QLatin1String("%s"), missing.join(QStringLiteral(", "))));
}

namespace {
const QString kMain = QStringLiteral("MAIN");
const QString kVat = QStringLiteral("MAIN\\MWST");
const QString kDocuments = QStringLiteral("MAIN\\BELEGE");
const QString kPaths = QStringLiteral("MAIN\\PFADE");
}  // namespace

TJEXRegistryGroup TJEXClients::ReadErpSettings()
{
    TJEXRegistryGroup rows;
    rows.readNames(Connection(), {{kMain, QStringLiteral("DB_VERSION")},
                                  {kVat, QStringLiteral("0")},
                                  {kVat, QStringLiteral("1")},
                                  {kVat, QStringLiteral("2")},
                                  {kVat, QStringLiteral("3")},
                                  {kMain, QStringLiteral("LEITWAEHRUNG")},
                                  {kDocuments, QStringLiteral("BRUTTO_RUNDUNG_WERT")},
                                  {kPaths, QStringLiteral("TMP_DIR")}});
    return rows;
}

void TJEXClients::LoadErpSettings()
{
    ApplyErpSettings(ReadErpSettings());
}

void TJEXClients::ApplyErpSettings(const TJEXRegistryGroup& rows)
{
    const double vatDefaults[4] = {0, 19, 7, 0};
    for (int code = 0; code < 4; ++code)
        Settings.VatTable[code] = rows.number(kVat, QString::number(code), vatDefaults[code]);
    Settings.AnchorCurrency = rows.text(kMain, QStringLiteral("LEITWAEHRUNG"), QStringLiteral("€"));
    Settings.GrossRounding = rows.integer(kDocuments, QStringLiteral("BRUTTO_RUNDUNG_WERT"), 0);
    Settings.MainDirectory = FInstallPath;
    Settings.TempDirectory = rows.text(kPaths, QStringLiteral("TMP_DIR"), Settings.MainDirectory + QStringLiteral("TMP/"));
}
