// Sign-in of a staff member and the rights queries of the client manager.
#include "signin/TJEXClients.h"

#include "platform/TJEXClock.h"

#include "platform/EDatabaseError.h"
#include "signin/TranslateText.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <vector>

namespace {
// The account and its group and rights rows come with one statement, told
// apart by ROW_KIND: 0 the account rows (the first counts), 1 the user's
// group rows (exactly one makes the group), 2 the user's own rights rows, 3
// the rows of that one group. The rights rows belong to the first account
// (lowest MA_ID among those of the name); they take effect only once the
// account has passed its checks. The password travels as its digest only;
// the server compares digests.
const char* const kSignInSql =
    "SELECT 0 AS ROW_KIND, MA_ID, LOGIN_NAME, DATE(GUELTIG_BIS) AS GUELTIG_BIS, ANZEIGE_NAME, MAX_POSRABATT, "
    "LENGTH(USER_PASSWORD)=32 as PASSWORD_VALID, :USER_PASSWORD_MD5=USER_PASSWORD AS PASSWORD_OK, "
    "NULL AS GRUPPEN_ID, NULL AS MODUL_ID, NULL AS SUBMODUL_ID, NULL AS RECHTE "
    "FROM MITARBEITER WHERE LOGIN_NAME=:USER_NAME "
    "UNION ALL "
    "SELECT 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, R.GRUPPEN_ID, R.MODUL_ID, R.SUBMODUL_ID, R.RECHTE "
    "FROM BENUTZERRECHTE R JOIN (SELECT MA_ID FROM MITARBEITER WHERE LOGIN_NAME=:USER_NAME ORDER BY MA_ID LIMIT 1) U "
    "ON R.USER_ID=U.MA_ID WHERE R.MODUL_ID=0 AND R.SUBMODUL_ID=0 "
    "UNION ALL "
    "SELECT 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, R.GRUPPEN_ID, R.MODUL_ID, R.SUBMODUL_ID, R.RECHTE "
    "FROM BENUTZERRECHTE R JOIN (SELECT MA_ID FROM MITARBEITER WHERE LOGIN_NAME=:USER_NAME ORDER BY MA_ID LIMIT 1) U "
    "ON R.USER_ID=U.MA_ID WHERE R.GRUPPEN_ID=-1 AND R.MODUL_ID > 0 "
    "UNION ALL "
    "SELECT 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, R.GRUPPEN_ID, R.MODUL_ID, R.SUBMODUL_ID, R.RECHTE "
    "FROM BENUTZERRECHTE R WHERE R.USER_ID=-1 AND R.MODUL_ID > 0 AND R.GRUPPEN_ID=("
    "SELECT MIN(G.GRUPPEN_ID) FROM BENUTZERRECHTE G JOIN (SELECT MA_ID FROM MITARBEITER WHERE LOGIN_NAME=:USER_NAME "
    "ORDER BY MA_ID LIMIT 1) U ON G.USER_ID=U.MA_ID WHERE G.MODUL_ID=0 AND G.SUBMODUL_ID=0 HAVING COUNT(*)=1) "
    "ORDER BY ROW_KIND, MA_ID, MODUL_ID, SUBMODUL_ID";

struct RightsRow {
    int kind = 0;
    int groupId = 0;
    int moduleId = 0;
    int subModuleId = 0;
    qint64 rights = 0;
};
}  // namespace

QString TJEXClients::PasswordDigest(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool TJEXClients::Login(const QString& userName, const QString& password, bool remember)
{
    FClientActive = false;
    FQuery->close();

    FQuery->setSql(QString::fromLatin1(kSignInSql));
    FQuery->bind(QStringLiteral("USER_NAME"), userName);
    FQuery->bind(QStringLiteral("USER_PASSWORD_MD5"), PasswordDigest(password));
    FQuery->open();
    if (FQuery->eof() || FQuery->asInt(QStringLiteral("ROW_KIND")) != 0) {
        FQuery->close();
        FLastError = TranslateText(QStringLiteral("LOGIN_ERROR_NOUSER"),
                                   QStringLiteral("Es existiert kein Benutzerkonto mit diesem Namen"));
        return false;
    }
    const bool passwordValid = FQuery->asInt(QStringLiteral("PASSWORD_VALID")) == 1;
    const bool passwordOk = FQuery->asInt(QStringLiteral("PASSWORD_OK")) == 1;
    const QVariant validUntil =
        FQuery->isNull(QStringLiteral("GUELTIG_BIS")) ? QVariant() : FQuery->value(QStringLiteral("GUELTIG_BIS"));
    const QString loginName = FQuery->asString(QStringLiteral("LOGIN_NAME"));
    const QString displayName = FQuery->asString(QStringLiteral("ANZEIGE_NAME"));
    const int userId = FQuery->asInt(QStringLiteral("MA_ID"));
    const double maxDiscount = FQuery->asDouble(QStringLiteral("MAX_POSRABATT"));
    std::vector<RightsRow> rights;
    while (FQuery->next()) {
        const int kind = FQuery->asInt(QStringLiteral("ROW_KIND"));
        if (kind == 0)
            continue;  // further accounts of the same name do not count
        rights.push_back({kind, FQuery->asInt(QStringLiteral("GRUPPEN_ID")), FQuery->asInt(QStringLiteral("MODUL_ID")),
                          FQuery->asInt(QStringLiteral("SUBMODUL_ID")), FQuery->asInt64(QStringLiteral("RECHTE"))});
    }
    FQuery->close();

    if (!passwordValid) {
        FLastError = TranslateText(QStringLiteral("LOGIN_ERROR_NOPW"), QStringLiteral("Kennwort ist Leer!"));
        return false;
    }
    if (!passwordOk) {
        FLastError = TranslateText(QStringLiteral("LOGIN_ERROR_PW"), QStringLiteral("Kennwort falsch!"));
        return false;
    }
    // Usable up to the end of the day before GUELTIG_BIS; NULL means no end.
    if (validUntil.isValid() && TJEXClock::now() >= validUntil.toDate().startOfDay()) {
        FLastError = TranslateText(QStringLiteral("LOGIN_ERROR_DENIED"), QStringLiteral("Der Zugang wurde verweigert!"));
        return false;
    }

    FClientActive = true;
    Settings.ActiveUser = loginName;
    Settings.ActiveUserName = displayName;
    Settings.ActiveUserId = userId;
    Settings.UserMaxDiscount = maxDiscount;
    Settings.ActiveUserGroupId = -1;
    // A user switch may come with a client switch: both are read anew.
    FGlobalSettings->invalidate();
    FUserSettings->invalidate();
    FSettingsJustRead = false;

    Settings.RegUser = Settings.ActiveUser;
    Settings.RegPassword = password;
    Settings.RegClient = FActiveClient.sName;
    Settings.RegAutoLogin = remember;
    WriteUserConfigRegistryAfterSignIn();  // stores the password only when remember is set

    // The group (only when the user has exactly one group row) and the
    // rights rows, in the order the rights word rules expect.
    FRights.Clear();
    int groupRows = 0;
    int groupId = -1;
    for (const RightsRow& row : rights) {
        if (row.kind == 1) {
            ++groupRows;
            groupId = row.groupId;
        } else if (row.kind == 2) {
            FRights.AddUserRow(row.moduleId, row.subModuleId, row.rights);
        } else {
            FRights.AddGroupRow(row.moduleId, row.subModuleId, row.rights);
        }
    }
    if (groupRows == 1)
        Settings.ActiveUserGroupId = groupId;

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
