#pragma once

#include "platform/DbSessionState.h"
#include "platform/SqlQuery.h"
#include "signin/JexGlobals.h"
#include "signin/TJEXGlobalSettings.h"
#include "signin/TJEXRegistryGroup.h"
#include "signin/TJEXClientStructure.h"
#include "signin/TJEXCountedProjects.h"
#include "signin/TJEXRights.h"
#include "signin/TJEXSettings.h"
#include "signin/TJEXUserSettings.h"

#include <QByteArray>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IniFile;
class QComboBox;

// The client (tenant) and sign-in manager: the client list, the connection to
// the chosen client's database with its checks, the ERP settings, the REGISTRY
// settings and per-user values, and further operations added by topic below.
//
// Database errors pass to the caller as EDatabaseError, except where an
// operation says it reports by its result (Connect, the setting writes).
class TJEXClients : public QObject {
    Q_OBJECT

public:
    explicit TJEXClients(QObject* owner = nullptr);
    ~TJEXClients() override;

    // ---- Connection and client list --------------------------------------
    // The program's connection is a named Qt connection; setting it binds the
    // working queries to it.
    void SetConnection(const QString& connectionName);
    QString ConnectionName() const { return FConnectionName; }
    QSqlDatabase Connection() const;
    bool IsConnected() const;

    bool ReadClientsFromConfig();
    bool ReadClients(const QString& fileName, const QString& folder);
    bool GetClientNames(QComboBox* combo) const;
    QStringList ClientNames() const;
    // Why the last read of the client list found fewer clients than it has
    // entries (file, entry, reason), one line each; empty when all was read.
    QStringList ClientListProblems() const { return FClientListProblems; }
    int GetClientCount() const { return int(FClients.size()); }
    int ClientCount() const { return GetClientCount(); }
    const std::vector<TJEXClientStructure>& Clients() const { return FClients; }

    bool SetConnect(const QString& clientName);
    const TJEXClientStructure& ActiveClient() const { return FActiveClient; }
    void SetActiveClient(const TJEXClientStructure& client) { FActiveClient = client; }
    // Opens the active client's database and runs the checks after connecting.
    // False with LastError (and LastErrorCode for schema versions) on failure.
    bool Connect();

    QString LastError() const { return FLastError; }
    void SetLastError(const QString& text) { FLastError = text; }
    QString LastErrorCode() const { return FLastErrorCode; }
    void SetLastErrorCode(const QString& code) { FLastErrorCode = code; }

    bool ClientActive() const { return FClientActive; }
    bool DBDeprecated() const { return FDBDeprecated; }
    bool CheckDBVersion() const { return FCheckDBVersion; }
    void SetCheckDBVersion(bool value) { FCheckDBVersion = value; }
    bool CheckJEXDBVersion() const { return FCheckJEXDBVersion; }
    void SetCheckJEXDBVersion(bool value) { FCheckJEXDBVersion = value; }
    bool LocalRegistry() const { return FLocalRegistry; }
    void SetLocalRegistry(bool value) { FLocalRegistry = value; }
    int JEXVersion() const { return FJEXVersion; }
    void SetJEXVersion(int value) { FJEXVersion = value; }
    int MinDBMinor() const { return FMinDBMinor; }
    void SetMinDBMinor(int value) { FMinDBMinor = value; }
    int MinDBMajor() const { return FMinDBMajor; }
    void SetMinDBMajor(int value) { FMinDBMajor = value; }
    int MaxDBMinor() const { return FMaxDBMinor; }
    void SetMaxDBMinor(int value) { FMaxDBMinor = value; }
    int MaxDBMajor() const { return FMaxDBMajor; }
    void SetMaxDBMajor(int value) { FMaxDBMajor = value; }

    QString InstallPath() const { return FInstallPath; }
    QString PublicDirectory() const { return FPublicDirectory; }
    QString AppName() const { return FAppName; }
    QString ConfigGuid() const { return FGuid; }

    // The additive scrambler of the client list passwords. An empty key means
    // the program's scrambler key (setting Security/ScrambleKey).
    static QString EncodeString(const QString& text, const QString& key = {});
    static QString DecodeString(const QString& text, const QString& key = {});
    // True when every pair DecodeString reads is two hexadecimal digits.
    static bool IsScrambledText(const QString& text);

    // ---- Checks after connecting -------------------------------------------
    // Runs right after the Qt connection opened; throws on a failed check.
    void ConnectionAfterConnect();
    void LoadErpSettings();
    // The locale whose decimal separator the schema version is read with.
    void SetLocale(const QLocale& locale) { FLocale = locale; }
    QLocale Locale() const { return FLocale; }
    // The two notices about servers whose support has ended. The data module
    // hands them to the message dialog service; the default only logs them.
    enum class ServerNotice { MySqlEnded, MariaDbEnded };
    using ServerNoticeHook = std::function<void(ServerNotice kind, const QString& text)>;
    void SetServerNoticeHook(ServerNoticeHook hook);
    // Where the server's full version text comes from: what the connection
    // learnt at log-in unless replaced (tests pose as other servers).
    using ServerVersionSource = std::function<QString(const QSqlDatabase& connection)>;
    void SetServerVersionSource(ServerVersionSource source) { FServerVersionSource = std::move(source); }
    // What the checks read from the database after connecting, with one
    // statement: the schema version and ERP values, the table names (upper
    // case) and whether Galera replicates the server's sessions (wsrep_on).
    struct ServerState {
        TJEXRegistryGroup erp;
        QSet<QString> tables;
        bool galeraReplication = false;
        DbSessionState session;
    };
    static ServerState ReadServerState(const QSqlDatabase& connection);
    // Replaces ReadServerState (tests pose as servers in a Galera cluster).
    using ServerStateReader = std::function<ServerState(const QSqlDatabase& connection)>;
    void SetServerStateReader(ServerStateReader reader) { FServerStateReader = std::move(reader); }

    TJEXSettings Settings;

    // ---- REGISTRY settings and per-user values ------------------------------
    // Keys contain backslashes ("MAIN\MWST"); they are always bound, never
    // written into SQL text. Reads throw EDatabaseError; writes return false
    // (and log the driver's text) when nothing was stored. Only a change-log
    // row that cannot be written (log = true) throws, before anything changed.
    QString GetRegValue(const QString& key, const QString& name, const QString& defaultValue);
    QString GetRegValue(const QString& key, const QString& name, const char* defaultValue);
    bool GetRegValue(const QString& key, const QString& name, bool defaultValue);
    int GetRegValue(const QString& key, const QString& name, int defaultValue);
    double GetRegValue(const QString& key, const QString& name, double defaultValue);
    qint64 GetRegValue(const QString& key, const QString& name, qint64 defaultValue);
    QString GetRegValueLong(const QString& key, const QString& name, const QString& defaultValue);
    QByteArray GetRegValueBin(const QString& key, const QString& name, const QByteArray& defaultValue = {});

    bool setRegValue(const QString& key, const QString& name, const QString& value, bool log = false);
    bool setRegValue(const QString& key, const QString& name, const char* value, bool log = false);
    bool setRegValue(const QString& key, const QString& name, bool value, bool log = false);
    bool setRegValue(const QString& key, const QString& name, int value, bool log = false);
    bool setRegValue(const QString& key, const QString& name, qint64 value, bool log = false);
    bool setRegValue(const QString& key, const QString& name, double value, bool log = false);
    bool setRegValueLong(const QString& key, const QString& name, const QString& value, bool log = false);

    // The first matching row with all columns and HASHSTRING; none when missing.
    std::optional<QSqlRecord> ReadRegRow(const QString& key, const QString& name);
    // Writes the given REGISTRY columns (VAL_CHAR, VAL_INT, VAL_INT2, VAL_INT3,
    // VAL_DOUBLE, VAL_BLOB, VAL_BIN, VAL_TYP, VAL_DATE) into the first matching
    // row, or appends a row. For grid layouts and report layouts.
    bool WriteRegRow(const QString& key, const QString& name, const QVariantMap& columns);
    // NAMEs under a key whose VAL_TYP is above minTyp, in the server's order.
    QStringList GetRegNames(const QString& key, int minTyp);

    void DeleteRegKey(const QString& key, const QString& name);
    bool RegKeyExists(const QString& key, const QString& name);

    QString GetUserKey(const QString& section) const;
    QString GetUserValue(const QString& section, const QString& name, const QString& defaultValue);
    QString GetUserValue(const QString& section, const QString& name, const char* defaultValue);
    bool GetUserValue(const QString& section, const QString& name, bool defaultValue);
    int GetUserValue(const QString& section, const QString& name, int defaultValue);
    double GetUserValue(const QString& section, const QString& name, double defaultValue);
    qint64 GetUserValue(const QString& section, const QString& name, qint64 defaultValue);
    QString GetUserValueLong(const QString& section, const QString& name, const QString& defaultValue);

    bool setUserValue(const QString& section, const QString& name, const QString& value);
    bool setUserValue(const QString& section, const QString& name, const char* value);
    bool setUserValue(const QString& section, const QString& name, bool value);
    bool setUserValue(const QString& section, const QString& name, int value);
    bool setUserValue(const QString& section, const QString& name, qint64 value);
    bool setUserValue(const QString& section, const QString& name, double value);
    bool setUserValueLong(const QString& section, const QString& name, const QString& value);

    // Fresh query objects on the program's connection; the caller owns them.
    std::unique_ptr<SqlQuery> GetQuery() const;
    std::unique_ptr<SqlQuery> GetSql() const;
    // The registry row query (parameters KEY and NAME, computed HASHSTRING).
    SqlQuery& RegistryQuery() { return *FRegistryQuery; }

    // The typed settings, read once per session: after a connect or a
    // sign-in they are read again on first use.
    TJEXGlobalSettings& GlobalSettings() { return *FGlobalSettings; }
    TJEXUserSettings& UserSettings() { return *FUserSettings; }
    // Reads the global and the signed-in user's values anew, with one statement
    // (none when ReadSettingsWith read them in the same turn of the event loop).
    void ReloadSettings();
    // Reads the global and the user's values together with the named rows of
    // one more key (the user's grid layouts at sign-in), in one statement, and
    // returns all rows. The values take effect at once; a ReloadSettings in the
    // same turn of the event loop (the sign-in's own) sends nothing.
    TJEXRegistryGroup ReadSettingsWith(const QString& key, const QStringList& names);

    // Writes a change-log row for a setting about to change (old value, VAL_TYP
    // of the write). Called only when a write passes log = true; installed by
    // the change-log writer. The registry query is positioned on the old row.
    using RegValueLogger = std::function<void(const QString& key, const QString& name, const QVariant& oldValue,
                                              int valTyp, TJEXRegValueLogType logType)>;
    void SetRegValueLogger(RegValueLogger logger) { FRegValueLogger = std::move(logger); }

    // ---- Sign-in and rights (TJEXClientsLogin.cpp) --------------------------
    // Signs a staff member in on the open connection: account, password (as
    // MD5 digest, computed here), validity date, user group, then the rights.
    // False with LastError on a refused sign-in; database errors are thrown.
    bool Login(const QString& userName, const QString& password, bool remember);
    // Rights of the signed-in user; all false before the first sign-in.
    // CanOpenModul always asks sub-module 0.
    bool CanOpenModul(int moduleId, int subModuleId = 0) const;
    bool CanEdit(int moduleId, int subModuleId = 0) const;
    bool CanInsert(int moduleId, int subModuleId = 0) const;
    bool CanDelete(int moduleId, int subModuleId = 0) const;
    bool CanEKView(int moduleId, int subModuleId = 0) const;
    bool CanEKEdit(int moduleId, int subModuleId = 0) const;
    bool CanImport(int moduleId, int subModuleId = 0) const;
    bool CanExport(int moduleId, int subModuleId = 0) const;
    bool CanFinish(int moduleId, int subModuleId = 0) const;
    bool CanPrint(int moduleId, int subModuleId = 0) const;
    bool CanEditPrintForm(int moduleId, int subModuleId = 0) const;
    bool CanAssign(int moduleId, int subModuleId = 0) const;
    quint16 PermissionWord(int moduleId, int subModuleId) const;
    const TJEXRights& Rights() const { return FRights; }
    // MD5 of the UTF-8 password as 32 lower-case hex digits (USER_PASSWORD).
    static QString PasswordDigest(const QString& password);

private:
    void ClearSignIn();
    TJEXRights FRights;

public:

    // ==== Number ranges, change logs and the machine-local store =============
    // (TJEXClientsNumberRanges.cpp, TJEXClientsChangeLog.cpp, TJEXClientsLocalStore.cpp)

    // ---- Number ranges and change logs ---------------------------------------
    // Draws the next number of a range under "MAIN\NUMBERS"-style keys. The draw
    // holds an advisory lock around read and write, so two programs never get
    // the same number; a failed counter write raises EDatabaseError.
    QString IncrementStringNumberRange(int source, const QString& key, const QString& rangeName, int documentId);
    qint64 IncrementNumberRange(int source, const QString& key, int documentId);
    QString GetNumberFormat(int source);
    // Appends a chained row to NUMMERN_LOG for the logged sources (3, 4, 5, 22, 25, 29).
    void LogNumberRange(int source, int documentId, const QString& number);
    // Appends a chained row with the old value to REGISTRY_LOG; the registry
    // row query must be positioned on the row before its change.
    void LogRegValue(const QString& key, const QString& name, const QString& oldValue, int valueType,
                     TJEXLogType logType);
    void LogRegValue(const QString& key, const QString& name, const char* oldValue, int valueType,
                     TJEXLogType logType);
    void LogRegValue(const QString& key, const QString& name, bool oldValue, int valueType, TJEXLogType logType);
    void LogRegValue(const QString& key, const QString& name, int oldValue, int valueType, TJEXLogType logType);
    void LogRegValue(const QString& key, const QString& name, double oldValue, int valueType, TJEXLogType logType);
    void LogRegValue(const QString& key, const QString& name, qint64 oldValue, int valueType, TJEXLogType logType);
    void LogRegValueLong(const QString& key, const QString& name, const QString& oldValue, int valueType,
                         TJEXLogType logType);
    static QString GetLogRegSql(TJEXRegValueLogType valueLogType);
    static QString GetLogRegText(TJEXLogType logType);
    QString GetUserName() const;
    // Blowfish (CFB-8) keyed with the SHA-1 of the log chain key, as Base64.
    static QByteArray CryptHashString(const QByteArray& text);
    static QByteArray DecryptHashString(const QByteArray& text);
    // Lets the setting writes with log = true write their change-log row.
    void InstallRegValueLog();

    // ---- Machine-local store ---------------------------------------------------
    // Last client, remembered sign-in and visual style in "registry.jex".
    void ReadUserConfigRegistry();
    void WriteUserConfigRegistry();
    // Writes the remembered values unless the sign-in just stored the very
    // same ones: one sign-in, one write of the store (each write commits to
    // disk).
    void UpdateUserConfigRegistry();
    // The open counts this program raised as the signed-in user on this
    // database and has not taken back yet (read at the sign-in).
    TJEXCountedProjects& CountedProjects() { return FCountedProjects; }
    // ==== end of number ranges, change logs and machine-local store ============

private:
    void WriteUserConfigRegistryAfterSignIn();
    void BindQueries();
    QString ClientListFolder() const;
    bool ReadClientEntry(const IniFile& ini, int number, TJEXClientStructure& client, QString& skipReason) const;
    void CheckNoGaleraReplication(const ServerState& state);
    void CheckSchemaVersion();
    void CheckRequiredTables(const QSet<QString>& present);
    TJEXRegistryGroup ReadErpSettings();
    void ApplyErpSettings(const TJEXRegistryGroup& rows);
    void ShowServerNotice(ServerNotice kind, const QString& text);

    // Registry helpers (TJEXClientsRegistry.cpp).
    int PositionRegistryRow(const QString& key, const QString& name);
    bool WriteRegValue(const QString& key, const QString& name, const char* column, const QVariant& value,
                       int valTyp, bool changed, const QVariant& oldValue, TJEXRegValueLogType logType, bool log);

protected:
    // Shared with the topic files of this class.
    QString FConnectionName;
    std::unique_ptr<SqlQuery> FQuery;          // working query (sign-in, rights, table check, number ranges)
    std::unique_ptr<SqlQuery> FLogSql;         // change-log inserts
    std::unique_ptr<SqlQuery> FLogQuery;       // reads the last change-log row
    std::unique_ptr<SqlQuery> FRegistryQuery;  // the registry row query
    std::unique_ptr<TJEXGlobalSettings> FGlobalSettings;
    std::unique_ptr<TJEXUserSettings> FUserSettings;
    std::vector<TJEXClientStructure> FClients;
    QStringList FClientListProblems;
    TJEXClientStructure FActiveClient;
    QString FLastError;
    QString FLastErrorCode;
    bool FClientActive = false;
    QString FInstallPath;      // program folder with trailing separator
    QString FPublicDirectory;  // common documents + "Orbeka"
    QString FDBConfig;
    QString FGuid;
    QString FHash;             // chaining value of the settings change log
    QString FAppName;
    QString FWinUserName;
    QString FMachineName;
    int FMinDBMinor = 0;
    int FMinDBMajor = 0;
    int FMaxDBMinor = 0;
    int FMaxDBMajor = 0;
    int FJEXVersion = 0;
    bool FCheckJEXDBVersion = true;
    bool FCheckDBVersion = true;
    bool FLocalRegistry = true;
    bool FDBDeprecated = false;
    QLocale FLocale;
    ServerNoticeHook FServerNoticeHook;
    ServerVersionSource FServerVersionSource;
    ServerStateReader FServerStateReader;
    QStringList FStoredBySignIn;  // what the last sign-in stored, until the next write
    TJEXCountedProjects FCountedProjects;
    bool FSettingsJustRead = false;  // by ReadSettingsWith, until the event loop turns
    RegValueLogger FRegValueLogger;
};
