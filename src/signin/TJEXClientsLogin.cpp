// Sign-in of a staff member and the rights queries of the client manager.
#include "signin/TJEXClients.h"

#include "platform/TJEXClock.h"

#include "platform/EDatabaseError.h"
#include "signin/TranslateText.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace {
// The password travels as its digest only; the server compares digests.
const char* const kAccountSql =
    "SELECT MA_ID,LOGIN_NAME, DATE(GUELTIG_BIS) AS GUELTIG_BIS, ANZEIGE_NAME, MAX_POSRABATT, "
    "LENGTH(USER_PASSWORD)=32 as PASSWORD_VALID, :USER_PASSWORD_MD5=USER_PASSWORD AS PASSWORD_OK "
    "FROM MITARBEITER WHERE LOGIN_NAME=:USER_NAME";
// The group row and both kinds of rights rows in one statement, told apart by
// ROW_KIND: 0 the user's group rows (exactly one makes the group), 1 the
// user's own rows, 2 the rows of that one group.
const char* const kRightsSql =
    "SELECT 0 AS ROW_KIND, GRUPPEN_ID, MODUL_ID, SUBMODUL_ID, RECHTE FROM BENUTZERRECHTE "
    "WHERE USER_ID=:USERID AND MODUL_ID=0 AND SUBMODUL_ID=0 "
    "UNION ALL "
    "SELECT 1, GRUPPEN_ID, MODUL_ID, SUBMODUL_ID, RECHTE FROM BENUTZERRECHTE "
    "WHERE USER_ID=:USERID AND GRUPPEN_ID=-1 AND MODUL_ID > 0 "
    "UNION ALL "
    "SELECT 2, GRUPPEN_ID, MODUL_ID, SUBMODUL_ID, RECHTE FROM BENUTZERRECHTE "
    "WHERE USER_ID=-1 AND MODUL_ID > 0 AND GRUPPEN_ID=(SELECT MIN(GRUPPEN_ID) FROM BENUTZERRECHTE "
    "WHERE USER_ID=:USERID AND MODUL_ID=0 AND SUBMODUL_ID=0 HAVING COUNT(*)=1) "
    "ORDER BY ROW_KIND, MODUL_ID, SUBMODUL_ID";
}  // namespace

QString TJEXClients::PasswordDigest(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool TJEXClients::Login(const QString& userName, const QString& password, bool remember)
{
    FClientActive = false;
    FQuery->close();

    FQuery->setSql(QString::fromLatin1(kAccountSql));
    FQuery->bind(QStringLiteral("USER_NAME"), userName);
    FQuery->bind(QStringLiteral("USER_PASSWORD_MD5"), PasswordDigest(password));
    FQuery->open();
    if (FQuery->eof()) {
        FLastError = TranslateText(QStringLiteral("LOGIN_ERROR_NOUSER"),
                                   QStringLiteral("Es existiert kein Benutzerkonto mit diesem Namen"));
        return false;
    }
    if (FQuery->asInt(QStringLiteral("PASSWORD_VALID")) != 1) {
        FLastError = TranslateText(QStringLiteral("LOGIN_ERROR_NOPW"), QStringLiteral("Kennwort ist Leer!"));
        return false;
    }
    if (FQuery->asInt(QStringLiteral("PASSWORD_OK")) != 1) {
        FLastError = TranslateText(QStringLiteral("LOGIN_ERROR_PW"), QStringLiteral("Kennwort falsch!"));
        return false;
    }
    // Usable up to the end of the day before GUELTIG_BIS; NULL means no end.
    if (!FQuery->isNull(QStringLiteral("GUELTIG_BIS"))) {
        const QDate validUntil = FQuery->value(QStringLiteral("GUELTIG_BIS")).toDate();
        if (TJEXClock::now() >= validUntil.startOfDay()) {
            FLastError = TranslateText(QStringLiteral("LOGIN_ERROR_DENIED"), QStringLiteral("Der Zugang wurde verweigert!"));
            return false;
        }
    }

    FClientActive = true;
    Settings.ActiveUser = FQuery->asString(QStringLiteral("LOGIN_NAME"));
    Settings.ActiveUserName = FQuery->asString(QStringLiteral("ANZEIGE_NAME"));
    Settings.ActiveUserId = FQuery->asInt(QStringLiteral("MA_ID"));
    Settings.UserMaxDiscount = FQuery->asDouble(QStringLiteral("MAX_POSRABATT"));
    Settings.ActiveUserGroupId = -1;
    FQuery->close();
    // A user switch may come with a client switch: both are read anew.
    FGlobalSettings->invalidate();
    FUserSettings->invalidate();

    Settings.RegUser = Settings.ActiveUser;
    Settings.RegPassword = password;
    Settings.RegClient = FActiveClient.sName;
    Settings.RegAutoLogin = remember;
    WriteUserConfigRegistryAfterSignIn();  // stores the password only when remember is set

    LoadGroupAndPermissions();

    if (Settings.ActiveUserGroupId > 0) {
        Settings.CardGUID.clear();
        return true;
    }
    FLastError = TranslateText(
        QStringLiteral("LOGIN_ERROR_NOGROUP"),
        QStringLiteral("Der Benutzer ist keiner Gruppe zugeordnet.<br>Ordnen Sie im JEX-Admin den Benutzer einer Gruppe "
                       "zu und starten Sie Orbeka anschließend erneut."));
    // No rights of an earlier user may stay in force after a refused sign-in.
    ClearSignIn();
    return false;
}

void TJEXClients::ClearSignIn()
{
    FClientActive = false;
    FRights.Clear();
}

// One statement: the group (only when the user has exactly one group row) and
// the rights rows, in the order the rights word rules expect.
void TJEXClients::LoadGroupAndPermissions()
{
    FRights.Clear();
    int groupRows = 0;
    int groupId = -1;
    FQuery->setSql(QString::fromLatin1(kRightsSql));
    FQuery->bind(QStringLiteral("USERID"), Settings.ActiveUserId);
    FQuery->open();
    for (; !FQuery->eof(); FQuery->next()) {
        const int kind = FQuery->asInt(QStringLiteral("ROW_KIND"));
        const int moduleId = FQuery->asInt(QStringLiteral("MODUL_ID"));
        const int subModuleId = FQuery->asInt(QStringLiteral("SUBMODUL_ID"));
        const qint64 rights = FQuery->asInt64(QStringLiteral("RECHTE"));
        if (kind == 0) {
            ++groupRows;
            groupId = FQuery->asInt(QStringLiteral("GRUPPEN_ID"));
        } else if (kind == 1) {
            FRights.AddUserRow(moduleId, subModuleId, rights);
        } else {
            FRights.AddGroupRow(moduleId, subModuleId, rights);
        }
    }
    FQuery->close();
    if (groupRows == 1)
        Settings.ActiveUserGroupId = groupId;
}

quint16 TJEXClients::PermissionWord(int moduleId, int subModuleId) const
{
    return FRights.Word(Settings.ActiveUserGroupId, moduleId, subModuleId);
}

bool TJEXClients::CanOpenModul(int moduleId, int /*subModuleId*/) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, 0, TJEXRights::Open);
}

bool TJEXClients::CanEdit(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::Edit);
}

bool TJEXClients::CanInsert(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::Insert);
}

bool TJEXClients::CanDelete(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::Delete);
}

bool TJEXClients::CanEKView(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::EKView);
}

bool TJEXClients::CanEKEdit(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::EKEdit);
}

bool TJEXClients::CanImport(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::Import);
}

bool TJEXClients::CanExport(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::Export);
}

bool TJEXClients::CanFinish(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::Finish);
}

bool TJEXClients::CanPrint(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::Print);
}

bool TJEXClients::CanEditPrintForm(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::EditPrintForm);
}

bool TJEXClients::CanAssign(int moduleId, int subModuleId) const
{
    return FRights.Has(Settings.ActiveUserGroupId, moduleId, subModuleId, TJEXRights::Assign);
}
