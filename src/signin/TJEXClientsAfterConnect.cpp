// Checks that run right after the client's database was opened, and the ERP
// settings loaded after they passed.
#include "signin/TJEXClients.h"

#include "platform/DbConnection.h"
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

const QString kMain = QStringLiteral("MAIN");
const QString kVat = QStringLiteral("MAIN\\MWST");
const QString kDocuments = QStringLiteral("MAIN\\BELEGE");
const QString kPaths = QStringLiteral("MAIN\\PFADE");

const QList<QPair<QString, QString>>& erpNames()
{
    static const QList<QPair<QString, QString>> names{{kMain, QStringLiteral("DB_VERSION")},
                                                      {kVat, QStringLiteral("0")},
                                                      {kVat, QStringLiteral("1")},
                                                      {kVat, QStringLiteral("2")},
                                                      {kVat, QStringLiteral("3")},
                                                      {kMain, QStringLiteral("LEITWAEHRUNG")},
                                                      {kDocuments, QStringLiteral("BRUTTO_RUNDUNG_WERT")},
                                                      {kPaths, QStringLiteral("TMP_DIR")}};
    return names;
}

// What the checks after connecting need, in one statement: the schema version
// and the ERP values (kind 0), the database's tables (kind 1) and the session's
// variables as NAME=VALUE (kind 2): whether the server replicates through
// Galera (WSREP_ON; no row on a server built without it) and what the session
// runs with. Each kind has columns of its own, so no collations meet in the
// union. The ERP texts come as bytes of utf8mb4, so they read right even while
// an init_connect has the session speak another character set.
const char* const kServerStateSql =
    "SELECT 0 AS ROW_KIND, REC_ID, MAINKEY, NAME, CAST(CONVERT(VAL_CHAR USING utf8mb4) AS BINARY) AS VAL_CHAR, VAL_INT, "
    "VAL_DOUBLE, CAST(CONVERT(VAL_BLOB USING utf8mb4) AS BINARY) AS VAL_BLOB, NULL AS FACT "
    "FROM REGISTRY WHERE (MAINKEY, NAME) IN (%1) "
    "UNION ALL SELECT 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, TABLE_NAME FROM information_schema.TABLES "
    "WHERE TABLE_SCHEMA = DATABASE() "
    "UNION ALL SELECT 2, 0, NULL, NULL, NULL, NULL, NULL, NULL, CONCAT(VARIABLE_NAME, '=', VARIABLE_VALUE) "
    "FROM information_schema.SESSION_VARIABLES WHERE VARIABLE_NAME IN ('WSREP_ON', %2) "
    "ORDER BY ROW_KIND, REC_ID";

// The ERP texts arrive as bytes (see above).
QVariant utf8Text(const QVariant& value)
{
    return value.isNull() || value.typeId() != QMetaType::QByteArray ? value
                                                                       : QVariant(QString::fromUtf8(value.toByteArray()));
}

// The session's variables asked for: fixed names, checked letters only.
QString sessionVariableList()
{
    QStringList quoted;
    for (const QString& name : DbSessionState::variableNames())
        quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}
}  // namespace

TJEXClients::ServerState TJEXClients::ReadServerState(const QSqlDatabase& connection)
{
    QStringList pairs;
    SqlQuery q(connection);
    const auto& names = erpNames();
    for (int i = 0; i < names.size(); ++i)
        pairs << QStringLiteral("(:K%1,:N%1)").arg(i);
    q.setSql(QString::fromLatin1(kServerStateSql).arg(pairs.join(QLatin1Char(',')), sessionVariableList()));
    for (int i = 0; i < names.size(); ++i) {
        q.bind(QStringLiteral("K%1").arg(i), names.at(i).first);
        q.bind(QStringLiteral("N%1").arg(i), names.at(i).second);
    }
    ServerState state;
    q.open();
    for (bool row = !q.eof(); row; row = q.next()) {
        switch (q.asInt(QStringLiteral("ROW_KIND"))) {
        case 0:
            state.erp.add(q.asString(QStringLiteral("MAINKEY")), q.asString(QStringLiteral("NAME")),
                          utf8Text(q.value(QStringLiteral("VAL_CHAR"))), q.value(QStringLiteral("VAL_INT")),
                          q.value(QStringLiteral("VAL_DOUBLE")), utf8Text(q.value(QStringLiteral("VAL_BLOB"))));
            break;
        case 1:
            state.tables.insert(q.asString(QStringLiteral("FACT")).toUpper());
            break;
        default: {
            const QString fact = q.asString(QStringLiteral("FACT"));
            const qsizetype eq = fact.indexOf(QLatin1Char('='));
            const QString name = fact.left(eq);
            const QString value = fact.mid(eq + 1);
            if (name.compare(QLatin1String("WSREP_ON"), Qt::CaseInsensitive) == 0)
                state.galeraReplication = value.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
            else
                state.session.take(name, value);
            break;
        }
        }
    }
    return state;
}

void TJEXClients::ConnectionAfterConnect()
{
    if (!IsConnected())
        return;

    // The connection learnt the full version text (which names the product)
    // at log-in; asking the server again would cost a round trip.
    const QString fullVersion = FServerVersionSource ? FServerVersionSource(Connection())
                                                     : DbConnection::serverVersion(Connection());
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

    // The schema version, the ERP values, the table list and the replication
    // flag come with one statement; the values take effect only once the
    // checks have passed.
    const ServerState state = FServerStateReader ? FServerStateReader(Connection()) : ReadServerState(Connection());
    // Before anything is written: the session strict and speaking the
    // driver's character set, the driver knowing the server's size limit.
    QSqlDatabase connection = Connection();
    DbConnection::settleSession(connection, state.session);
    CheckNoGaleraReplication(state);
    Settings.DBVersion = state.erp.text(kMain, QStringLiteral("DB_VERSION"), QStringLiteral("0.00"));
    CheckSchemaVersion();
    CheckRequiredTables(state.tables);
    ApplyErpSettings(state.erp);
}

// Galera refuses GET_LOCK and RELEASE_LOCK while it replicates (error 1235),
// so every record lock would fail at its first use: no sign-in there.
void TJEXClients::CheckNoGaleraReplication(const ServerState& state)
{
    if (state.galeraReplication)
        throw EDatabaseError(QString::fromUtf8(GaleraRefusalText));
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

// Every required name looked up in the one table list read after connecting.
void TJEXClients::CheckRequiredTables(const QSet<QString>& present)
{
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

TJEXRegistryGroup TJEXClients::ReadErpSettings()
{
    TJEXRegistryGroup rows;
    rows.readNames(Connection(), erpNames());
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
