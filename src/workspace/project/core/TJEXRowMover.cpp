/*
 * Writes row moves and restores for the project workspace through the data module's connection.
 * AssignTimeToProject, AssignTodoToProject and RestoreRow each open a TJEXTransaction, run their
 * UPDATE through ExecTouching so a missing row throws before the commit, send a change notice
 * through m_dm.Changes, and commit last. PreparePicker sets up the list of target projects a move
 * is chosen from. Restore puts a record lock in front of a project restore and leaves stamps and
 * tasks unlocked.
 */
#include "workspace/project/core/TJEXRowMover.h"

#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXServerLock.h"
#include "workspace/TJEXTimeCodes.h"

// Kept as UTF-8 byte strings; RestoreQuestion decodes the one for the kind each time it is asked.
const char* const TJEXRowMover::TimeQuestion = "Soll dieser Zeitstempel wieder hergestellt werden?";
const char* const TJEXRowMover::TodoQuestion = "Soll diese Aufgabe wieder hergestellt werden?";
const char* const TJEXRowMover::ProjectQuestion = "Soll dieses Project wieder hergestellt werden?";

// Only a reference is held: the TDM1 must outlive the mover.
TJEXRowMover::TJEXRowMover(TDM1& dm)
    : m_dm(dm)
{
}

QString TJEXRowMover::PickerSql()
{
    // KUNDE joins the three customer name parts with single spaces; CONCAT_WS skips NULL parts, so
    // a missing third name leaves no trailing space.
    return QStringLiteral("SELECT CONCAT_WS(' ',ZP.KUN_NAME1,ZP.KUN_NAME2,ZP.KUN_NAME3) AS KUNDE, ZP.* "
                          "FROM ZEITEN_PROJEKT ZP ");
}

void TJEXRowMover::PreparePicker(TJEXDataSet& picker, int userId, int sourceProjectId)
{
    // The data set is closed before its SQL changes, and deleteWhere drops the conditions of an
    // earlier call, so preparing the same picker twice does not stack filters.
    picker.close();
    picker.setSql(PickerSql());
    picker.deleteWhere();
    // STATUS=0 keeps only active projects; PRIVAT=0 admits other users' public projects next to
    // the user's own.
    picker.addWhere(QStringLiteral("ZP.DEL_FLAG=0 AND (ZP.MA_ID = :MA_ID OR ZP.PRIVAT = 0) AND ZP.STATUS=0"));
    picker.setParam(QStringLiteral("MA_ID"), userId);
    // The source is bound, never pasted into the statement.
    if (sourceProjectId > 0) {
        // With a sourceProjectId of 0 or less no project is excluded.
        picker.addWhere(QStringLiteral("ZP.ZP_ID <> :SRC"));
        picker.setParam(QStringLiteral("SRC"), sourceProjectId);
    }
}

void TJEXRowMover::ExecTouching(const QString& sql, const QVariantMap& params)
{
    // Zero affected rows throws EDatabaseError; in every caller this happens before tx.commit(),
    // so the commit is never reached.
    if (SqlQuery::execute(m_dm.Connection(), sql, params) == 0)
        throw EDatabaseError(QStringLiteral("Der Datensatz wurde nicht gefunden."));
}

// The project a stamp or task belongs to before it moves (0: none).
int TJEXRowMover::ProjectOf(Kind kind, int id)
{
    auto query = m_dm.GetQuery();
    query->setSql(kind == Kind::Time ? QStringLiteral("SELECT ZP_ID FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID")
                                     : QStringLiteral("SELECT ZP_ID FROM ZEITEN_AUFGABEN WHERE ZA_ID=:ID"));
    query->bind(QStringLiteral("ID"), id);
    query->exec();
    // A missing row gives 0, the same value as a row without a project.
    return query->isEmpty() ? 0 : query->asInt(QStringLiteral("ZP_ID"));
}

void TJEXRowMover::Announce(Kind kind, int id, int projectId)
{
    const QSqlDatabase db = m_dm.Connection();
    switch (kind) {
    // Stamps and tasks name the project their notice concerns; a project notice takes only its own
    // id, and None sends nothing.
    case Kind::Time: m_dm.Changes.stampWritten(db, id, projectId); break;
    case Kind::Todo: m_dm.Changes.todoWritten(db, id, projectId); break;
    case Kind::Project: m_dm.Changes.projectWritten(db, id); break;
    case Kind::None: break;
    }
}

void TJEXRowMover::AssignTimeToProject(int stampId, int projectId)
{
    TJEXTransaction tx(m_dm.Connection());
    // The old project is read before the UPDATE changes ZP_ID; afterwards only the target could be
    // read.
    const int source = ProjectOf(Kind::Time, stampId);
    // ZA_ID=-1 detaches the stamp from any task, TYP='P' marks it a project stamp, and POS_ID=-1
    // drops its billing position.
    ExecTouching(QStringLiteral("UPDATE ZEITEN_STEMPEL SET ZP_ID=:ZP_ID, ZA_ID=-1,POS_ID=-1, TYP='P' WHERE ZS_ID=:ZS_ID"),
                 {{QStringLiteral("ZP_ID"), projectId}, {QStringLiteral("ZS_ID"), stampId}});
    // Both the old and the new project get a notice, the old one first; a stamp that had no
    // project announces with source 0.
    Announce(Kind::Time, stampId, source);
    Announce(Kind::Time, stampId, projectId);
    tx.commit();
}

void TJEXRowMover::AssignTodoToProject(int todoId, int projectId)
{
    // One map binds both statements: stamps and task match on the same ZA_ID and get the same
    // ZP_ID.
    const QVariantMap params{{QStringLiteral("ZP_ID"), projectId}, {QStringLiteral("ZA_ID"), todoId}};
    TJEXTransaction tx(m_dm.Connection());
    const int source = ProjectOf(Kind::Todo, todoId);
    // A task without stamps moves too: only the task's own row must be there.
    SqlQuery::execute(m_dm.Connection(), QStringLiteral("UPDATE ZEITEN_STEMPEL SET ZP_ID=:ZP_ID,POS_ID=-1 WHERE ZA_ID=:ZA_ID"),
                      params);
    // The task row goes through ExecTouching after the stamps: a missing task throws here, before
    // the commit, after the stamps statement has already run inside the transaction.
    ExecTouching(QStringLiteral("UPDATE ZEITEN_AUFGABEN SET ZP_ID=:ZP_ID, POS_ID=-1, VORGANG_ID=-1 WHERE ZA_ID=:ZA_ID"),
                 params);
    Announce(Kind::Todo, todoId, source);
    Announce(Kind::Todo, todoId, projectId);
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
    // Kind::None falls out of the switch and yields an empty string.
    return {};
}

TJEXRowMover::RestoreOutcome TJEXRowMover::Restore(Kind kind, int id)
{
    // Kind::None or an id of 0 or less writes nothing and returns Nothing.
    if (kind == Kind::None || id <= 0)
        return RestoreOutcome::Nothing;
    // Stamps and tasks are written without a record lock.
    if (kind != Kind::Project) {
        RestoreRow(kind, id);
        return RestoreOutcome::Restored;
    }
    // The project's record lock guards the write against a user editing it elsewhere.
    const TJEXServerLock projectLock = m_dm.Lock(TJEXTimeCodes::ModuleProjects, id);
    // A refused lock returns Locked before RestoreRow runs, so nothing is written.
    if (!projectLock)
        return RestoreOutcome::Locked;
    // projectLock stays in scope until the return, so the write happens while it is held.
    RestoreRow(kind, id);
    return RestoreOutcome::Restored;
}

void TJEXRowMover::RestoreRow(Kind kind, int id)
{
    const QString sql = kind == Kind::Time   ? QStringLiteral("UPDATE ZEITEN_STEMPEL SET DEL_FLAG=0 WHERE ZS_ID=:ID")
                        : kind == Kind::Todo ? QStringLiteral("UPDATE ZEITEN_AUFGABEN SET DEL_FLAG=0 WHERE ZA_ID=:ID")
                                             : QStringLiteral("UPDATE ZEITEN_PROJEKT SET DEL_FLAG=0 WHERE ZP_ID=:ID");
    TJEXTransaction tx(m_dm.Connection());
    ExecTouching(sql, {{QStringLiteral("ID"), id}});
    // For stamps and tasks ProjectOf runs after the UPDATE, inside the same transaction, and gives
    // the project the row belongs to; a project announces its own id.
    Announce(kind, id, kind == Kind::Project ? id : ProjectOf(kind, id));
    tx.commit();
}
