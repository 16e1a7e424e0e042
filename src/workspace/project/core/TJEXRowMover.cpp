#include "workspace/project/core/TJEXRowMover.h"

#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXServerLock.h"
#include "ui/TGUXDialog.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/TJEXTimeCodes.h"

const char* const TJEXRowMover::TimeQuestion = "Soll dieser Zeitstempel wieder hergestellt werden?";
const char* const TJEXRowMover::TodoQuestion = "Soll diese Aufgabe wieder hergestellt werden?";
const char* const TJEXRowMover::ProjectQuestion = "Soll dieses Project wieder hergestellt werden?";

TJEXRowMover::TJEXRowMover(TDM1& dm)
    : DM(dm)
{
}

QString TJEXRowMover::PickerSql()
{
    return QStringLiteral("SELECT CONCAT_WS(' ',ZP.KUN_NAME1,ZP.KUN_NAME2,ZP.KUN_NAME3) AS KUNDE, ZP.* "
                          "FROM ZEITEN_PROJEKT ZP ");
}

void TJEXRowMover::PreparePicker(TJEXDataSet& picker, int userId, int sourceProjectId)
{
    picker.close();
    picker.setSql(PickerSql());
    picker.deleteWhere();
    picker.addWhere(QStringLiteral("ZP.DEL_FLAG=0 AND (ZP.MA_ID = :MA_ID OR ZP.PRIVAT = 0) AND ZP.STATUS=0"));
    picker.setParam(QStringLiteral("MA_ID"), userId);
    // The source is bound, never pasted into the statement.
    if (sourceProjectId > 0) {
        picker.addWhere(QStringLiteral("ZP.ZP_ID <> :SRC"));
        picker.setParam(QStringLiteral("SRC"), sourceProjectId);
    }
}

void TJEXRowMover::ExecTouching(const QString& sql, const QVariantMap& params)
{
    if (SqlQuery::execute(DM.Connection(), sql, params) == 0)
        throw EDatabaseError(QStringLiteral("Der Datensatz wurde nicht gefunden."));
}

void TJEXRowMover::AssignTimeToProject(int stampId, int projectId)
{
    TJEXTransaction tx(DM.Connection());
    ExecTouching(QStringLiteral("UPDATE ZEITEN_STEMPEL SET ZP_ID=:ZP_ID, ZA_ID=-1,POS_ID=-1, TYP='P' WHERE ZS_ID=:ZS_ID"),
                 {{QStringLiteral("ZP_ID"), projectId}, {QStringLiteral("ZS_ID"), stampId}});
    tx.commit();
}

void TJEXRowMover::AssignTodoToProject(int todoId, int projectId)
{
    const QVariantMap params{{QStringLiteral("ZP_ID"), projectId}, {QStringLiteral("ZA_ID"), todoId}};
    TJEXTransaction tx(DM.Connection());
    // A task without stamps moves too: only the task's own row must be there.
    SqlQuery::execute(DM.Connection(), QStringLiteral("UPDATE ZEITEN_STEMPEL SET ZP_ID=:ZP_ID,POS_ID=-1 WHERE ZA_ID=:ZA_ID"),
                      params);
    ExecTouching(QStringLiteral("UPDATE ZEITEN_AUFGABEN SET ZP_ID=:ZP_ID, POS_ID=-1, VORGANG_ID=-1 WHERE ZA_ID=:ZA_ID"),
                 params);
    tx.commit();
}

QString TJEXRowMover::RestoreQuestion(Kind kind)
{
    switch (kind) {
    case Kind::Time:
        return QString::fromUtf8(TimeQuestion);
    case Kind::Todo:
        return QString::fromUtf8(TodoQuestion);
    case Kind::Project:
        return QString::fromUtf8(ProjectQuestion);
    case Kind::None:
        break;
    }
    return {};
}

bool TJEXRowMover::Restore(Kind kind, int id)
{
    const QString question = RestoreQuestion(kind);
    if (question.isEmpty() || id <= 0)
        return false;
    if (DM.Dialog->Question(question) != TGUXButtonId::Yes)
        return false;
    if (kind != Kind::Project) {
        RestoreRow(kind, id);
        return true;
    }
    // The project's record lock guards the write against a user editing it elsewhere.
    const TJEXServerLock projectLock = DM.Lock(TJEXTimeCodes::ModuleProjects, id);
    if (!projectLock) {
        DM.Dialog->Error(QString::fromUtf8(TJEXProjectRecord::LockedText));
        return false;
    }
    RestoreRow(kind, id);
    return true;
}

void TJEXRowMover::RestoreRow(Kind kind, int id)
{
    const QString sql = kind == Kind::Time   ? QStringLiteral("UPDATE ZEITEN_STEMPEL SET DEL_FLAG=0 WHERE ZS_ID=:ID")
                        : kind == Kind::Todo ? QStringLiteral("UPDATE ZEITEN_AUFGABEN SET DEL_FLAG=0 WHERE ZA_ID=:ID")
                                             : QStringLiteral("UPDATE ZEITEN_PROJEKT SET DEL_FLAG=0 WHERE ZP_ID=:ID");
    TJEXTransaction tx(DM.Connection());
    ExecTouching(sql, {{QStringLiteral("ID"), id}});
    tx.commit();
}
