/*
 * Manages the client list and the connection to the chosen client's database. ReadClients fills
 * FClients from the list file, SetConnect copies one entry into FActiveClient, and Connect opens
 * the named connection with that entry's data. After opening, Connect rebinds the four working
 * queries and runs the checks, so the calls go in that order. Every query is recreated by
 * BindQueries whenever the connection name changes or the connection opens. LastError and
 * LastErrorCode hold the outcome of the last Connect.
 */
#include "signin/TJEXClients.h"

#include "crypto/TJEXScrambler.h"
#include "platform/DbConnection.h"
#include "platform/EDatabaseError.h"
#include "platform/IniFile.h"
#include "platform/ProgramSettings.h"
#include "signin/ClientsLog.h"
#include "signin/EDatabaseVersionToHigh.h"
#include "signin/EDatabaseVersionToLow.h"
#include "platform/JexFunctions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

Q_LOGGING_CATEGORY(lcClients, "tempalo.clients")

namespace {
const QString kClientListName = QStringLiteral("jex15.cfg");
const QString kClientSection = QStringLiteral("MANDANTEN");
// readString returns this marker when a key is absent. That keeps a missing entry apart from one
// with an empty name, which still counts.
const QString kMissing = QStringLiteral("@EOF@");
// Entry keys have three digits, M001 to M999, so reading stops at 999.
constexpr int kMaxClients = 999;

// Bound with KEY and NAME. HASHSTRING joins the row's columns with '|', with '-' standing for each
// NULL column.
const QString kRegistryRowSql = QStringLiteral(
    "SELECT *,CONCAT_WS('|','V1',MAINKEY,NAME,IFNULL(VAL_CHAR,'-'),IFNULL(VAL_DATE,'-'),IFNULL(VAL_INT,'-'),"
    "IFNULL(VAL_INT2,'-'),IFNULL(VAL_INT3,'-'),IFNULL(VAL_DOUBLE,'-'),IFNULL(VAL_BLOB,'-'),IFNULL(VAL_BIN,'-'),"
    "IFNULL(VAL_TYP,'-'),CACHABLE,READONLY) AS HASHSTRING  FROM REGISTRY WHERE MAINKEY=:KEY and NAME=:NAME");

// Only '/' is tested: "C:/prog" becomes "C:/prog/", and "C:/prog/" stays as it is.
QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The client manager sits below the message dialog service; without a
// receiver installed by the layer above, a notice goes to the log.
void logServerNotice(TJEXClients::ServerNotice, const QString& text)
{
    qCWarning(lcClients).noquote() << text;
}
}  // namespace

TJEXClients::TJEXClients(QObject* owner)
    : QObject(owner)
    , FGlobalSettings(std::make_unique<TJEXGlobalSettings>(*this))
    , FUserSettings(std::make_unique<TJEXUserSettings>(*this))
{
    // The directory paths and the default notice hook are set before the queries are bound.
    FInstallPath = withSeparator(QCoreApplication::applicationDirPath());
    const QString commonDocuments = GetSpecialFolder(CSIDL_COMMON_DOCUMENTS);
    FPublicDirectory = commonDocuments + QStringLiteral("Orbeka");
    Settings.PublicDirectory = FPublicDirectory;
    // Without a common documents folder, no directory is created.
    if (!commonDocuments.isEmpty())
        QDir().mkpath(FPublicDirectory);
    FAppName = QCoreApplication::applicationName();
    FWinUserName = GetWindowsUserName();
    FMachineName = GetWindowsComputerName();
    FDBConfig = FPublicDirectory + QStringLiteral("/JEXConfig.db");
    FServerNoticeHook = logServerNotice;
    // No connection name is set yet, so the queries are bound to an invalid database handle until
    // SetConnection or Connect rebinds them.
    BindQueries();
    InstallRegValueLog();
}

TJEXClients::~TJEXClients()
{
    // The queries are released before their connection is closed. The connection is fetched with
    // open = false, so fetching it does not reopen it.
    FQuery.reset();
    FLogSql.reset();
    FLogQuery.reset();
    FRegistryQuery.reset();
    if (!FConnectionName.isEmpty() && QSqlDatabase::contains(FConnectionName))
        QSqlDatabase::database(FConnectionName, false).close();
}

// ---- Connection -----------------------------------------------------------

void TJEXClients::SetConnection(const QString& connectionName)
{
    FConnectionName = connectionName;
    BindQueries();
}

QSqlDatabase TJEXClients::Connection() const
{
    // An empty or unregistered name gives a default, invalid handle. For such a handle IsConnected
    // is false.
    if (FConnectionName.isEmpty() || !QSqlDatabase::contains(FConnectionName))
        return {};
    return QSqlDatabase::database(FConnectionName, false);
}

bool TJEXClients::IsConnected() const
{
    return Connection().isOpen();
}

void TJEXClients::BindQueries()
{
    const QSqlDatabase db = Connection();
    // All four queries are replaced. A reference obtained earlier from RegistryQuery() then refers
    // to a destroyed object.
    FQuery = std::make_unique<SqlQuery>(db);
    FLogSql = std::make_unique<SqlQuery>(db);
    FLogQuery = std::make_unique<SqlQuery>(db);
    FRegistryQuery = std::make_unique<SqlQuery>(db);
    FRegistryQuery->setSql(kRegistryRowSql);
}

std::unique_ptr<SqlQuery> TJEXClients::GetQuery() const
{
    return std::make_unique<SqlQuery>(Connection());
}

std::unique_ptr<SqlQuery> TJEXClients::GetSql() const
{
    return std::make_unique<SqlQuery>(Connection());
}

// ---- Client list ----------------------------------------------------------

QString TJEXClients::ClientListFolder() const
{
    // A list file in the program folder takes precedence. Otherwise the per-user local application
    // data folder is used.
    if (QFileInfo::exists(FInstallPath + kClientListName))
        return FInstallPath;
    return GetSpecialFolder(CSIDL_LOCAL_APPDATA) + QStringLiteral("Orbeka/") + GetProgramFolderName()
           + QLatin1Char('/');
}

bool TJEXClients::ReadClientsFromConfig()
{
    // Only version 15 reads from ClientListFolder. Any other version reads the default name in the
    // public directory. The result reflects FClients, so a list kept from an earlier read also
    // counts as success.
    if (FJEXVersion == 15)
        ReadClients(kClientListName, ClientListFolder());
    else
        ReadClients({}, {});
    return !FClients.empty();
}

bool TJEXClients::ReadClients(const QString& fileName, const QString& folder)
{
    FClientListProblems.clear();
    const QString name = fileName.isEmpty() ? kClientListName : fileName;
    const QString dir = folder.isEmpty() ? FPublicDirectory + QLatin1Char('/') : withSeparator(folder);
    QString path = dir + name;
    // If the list file is missing, the copy in the program folder is tried next; if both are
    // missing, the read fails.
    if (!QFileInfo::exists(path)) {
        const QString fallback = FInstallPath + kClientListName;
        if (!QFileInfo::exists(fallback)) {
            FClientListProblems << QStringLiteral("Keine Mandantenliste gefunden: %1, %2").arg(path, fallback);
            return false;
        }
        path = fallback;
    }
    // Only the two sections read here: whatever else the file holds is passed over.
    const QString update = QStringLiteral("UPDATE");
    IniFile ini;
    if (!ini.load(path, {kClientSection, update})) {
        qCWarning(lcClients).noquote() << "Mandantenliste nicht lesbar:" << path;
        FClientListProblems << QStringLiteral("%1: nicht lesbar").arg(path);
        return false;
    }
    for (const QString& warning : ini.warnings())
        FClientListProblems << QStringLiteral("%1, %2").arg(path, warning);

    // Counts the numbered entries without gaps. With M001, M002 and M004, the count is 2 and M004
    // is never read.
    int count = 0;
    while (count < kMaxClients
           && ini.readString(kClientSection, QStringLiteral("M%1").arg(count + 1, 3, 10, QLatin1Char('0')), kMissing)
                  != kMissing)
        ++count;
    if (count == 0)
        FClientListProblems << QStringLiteral("%1: kein Eintrag M001 im Abschnitt [%2]").arg(path, kClientSection);

    // A file without clients leaves the list as it was.
    if (count > 0) {
        std::vector<TJEXClientStructure> clients;
        clients.reserve(count);
        for (int n = 1; n <= count; ++n) {
            TJEXClientStructure client;
            QString skipReason;
            if (ReadClientEntry(ini, n, client, skipReason)) {
                clients.push_back(client);
                continue;
            }
            const QString entry = QStringLiteral("M%1").arg(n, 3, 10, QLatin1Char('0'));
            qCWarning(lcClients).noquote() << "Mandant" << entry << "übersprungen:" << skipReason;
            FClientListProblems << QStringLiteral("%1, Mandant %2 (%3) übersprungen: %4")
                                       .arg(path, entry, client.sName, skipReason);
        }
        FClients = std::move(clients);
    }

    // Proxy values are read only when the section exists, and the port defaults to 3128.
    if (ini.hasSection(update)) {
        Settings.ProxyPort = ini.readInteger(update, QStringLiteral("PROXY_PORT"), 3128);
        Settings.ProxyIp = ini.readString(update, QStringLiteral("PROXY_IP"));
        Settings.ProxyUser = ini.readString(update, QStringLiteral("PROXY_USER"));
        Settings.ProxyPass = ini.readString(update, QStringLiteral("PROXY_PASS"));
    }
    // Returns true once the file was loaded, even when it held no clients.
    return true;
}

// Fills one entry; false with the reason when its port or scrambled password
// cannot be read, so one broken entry does not stop the program.
bool TJEXClients::ReadClientEntry(const IniFile& ini, int number, TJEXClientStructure& client,
                                  QString& skipReason) const
{
    // A zero-filled number of width 3: entry 7 gives "M007".
    const QString m = QStringLiteral("M%1").arg(number, 3, 10, QLatin1Char('0'));
    const auto text = [&](const QString& suffix, const QString& def = {}) {
        return ini.readString(kClientSection, m + suffix, def);
    };
    // The bare key, such as "M007", holds the display name.
    client.sName = text({});
    client.sServer = text(QStringLiteral("_SERVER"));
    client.sUser = text(QStringLiteral("_USER"));
    const QString scrambled = text(QStringLiteral("_PASS_C"));
    client.sDatabase = text(QStringLiteral("_DB"));
    const QString portText = text(QStringLiteral("_PORT"), QStringLiteral("3306"));
    client.UseSSL = ini.readBool(kClientSection, m + QStringLiteral("_SSL"), false);
    client.Test = ini.readBool(kClientSection, m + QStringLiteral("_TEST"), false);
    client.sDBProvider = text(QStringLiteral("_PROVIDER"), QStringLiteral("MySQL"));
    // Only the first occurrence of "MariaDB/MySQL" is replaced, so the provider reads "MySQL".
    const QString mariaMySql = QStringLiteral("MariaDB/MySQL");
    const int at = client.sDBProvider.indexOf(mariaMySql);
    if (at >= 0)
        client.sDBProvider.replace(at, mariaMySql.size(), QStringLiteral("MySQL"));

    bool portOk = false;
    // The port text is trimmed first, so " 3307 " gives 3307. Only the first failing test sets the
    // reason. The name is already read at that point, so the skip message can show it.
    client.iPort = portText.trimmed().toInt(&portOk);
    if (!portOk)
        skipReason = QStringLiteral("Port ist keine ganze Zahl");
    else if (client.iPort < 1 || client.iPort > 65535)
        skipReason = QStringLiteral("Port liegt nicht zwischen 1 und 65535");
    else if (!IsScrambledText(scrambled))
        skipReason = QStringLiteral("Passwort ist nicht lesbar");
    if (!skipReason.isEmpty())
        return false;
    // The password is decoded only after every test has passed.
    client.sPassword = DecodeString(scrambled);
    return true;
}

QStringList TJEXClients::ClientNames() const
{
    QStringList names;
    for (const auto& client : FClients)
        names << client.sName;
    return names;
}

bool TJEXClients::GetClientNames(QComboBox* combo) const
{
    // If the list is empty or the combo is null, the combo is left untouched. Otherwise it is
    // filled in list order, with the first entry selected.
    if (FClients.empty() || !combo)
        return false;
    combo->clear();
    combo->addItems(ClientNames());
    combo->setCurrentIndex(0);
    return true;
}

bool TJEXClients::SetConnect(const QString& clientName)
{
    // Cleared on every call, and this method never sets it. The first exact name match wins. If no
    // name matches, FActiveClient is left unchanged and the result is false.
    FClientActive = false;
    for (const auto& client : FClients) {
        if (client.sName == clientName) {
            FActiveClient = client;
            return true;
        }
    }
    return false;
}

// ---- Scrambler ------------------------------------------------------------

QString TJEXClients::EncodeString(const QString& text, const QString& key)
{
    return TJEXScrambler::EncodeString(text, key);
}

QString TJEXClients::DecodeString(const QString& text, const QString& key)
{
    return TJEXScrambler::DecodeString(text, key);
}

bool TJEXClients::IsScrambledText(const QString& text)
{
    return TJEXScrambler::IsScrambledText(text);
}

// ---- Connect --------------------------------------------------------------

bool TJEXClients::Connect()
{
    // Each attempt starts with invalidated settings and cleared error fields, so nothing is left
    // over from an earlier attempt.
    FGlobalSettings->invalidate();  // another client has settings of its own
    FUserSettings->invalidate();
    FSettingsJustRead = false;
    FLastError.clear();
    FLastErrorCode.clear();
    // The name "tempalo" is used when no connection name was set.
    if (FConnectionName.isEmpty())
        SetConnection(QStringLiteral("tempalo"));

    DbConnectParams params;
    params.host = FActiveClient.sServer;
    params.port = FActiveClient.iPort;
    params.user = FActiveClient.sUser;
    params.password = FActiveClient.sPassword;
    params.database = FActiveClient.sDatabase;
    params.useSsl = FActiveClient.UseSSL;
    params.sslCaFile = ProgramSettings::sslCaFile();
    try {
        // Opening closes the connection first when it is still open.
        DbConnection::openMySql(FConnectionName, params);
        // The queries are rebound only after the open succeeded. Checks that throw still leave
        // them bound to the opened connection.
        BindQueries();
        ConnectionAfterConnect();
        return true;
    } catch (const EDatabaseVersionToHigh& e) {
        FLastError = e.message();
        FLastErrorCode = FDBDeprecated ? QString() : QStringLiteral("DATABASE_VERSION_TO_HIGH");
    } catch (const EDatabaseVersionToLow& e) {
        FLastError = e.message();
        FLastErrorCode = FDBDeprecated ? QString() : QStringLiteral("DATABASE_VERSION_TO_LOW");
    } catch (const EDatabaseError& e) {
        // Other database errors report userText and leave LastErrorCode empty.
        FLastError = e.userText();
    }
    return false;
}

void TJEXClients::SetServerNoticeHook(ServerNoticeHook hook)
{
    // A null hook puts back the default, which logs the notice.
    FServerNoticeHook = hook ? std::move(hook) : ServerNoticeHook(logServerNotice);
}

void TJEXClients::ShowServerNotice(ServerNotice kind, const QString& text)
{
    if (FServerNoticeHook)
        FServerNoticeHook(kind, text);
}
