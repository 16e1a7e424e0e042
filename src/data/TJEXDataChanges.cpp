/*
 * Defers each change signal until the open transaction on db commits, through
 * TJEXTransaction::afterCommit, capturing only the ids and a QPointer to this object.
 */
#include "data/TJEXDataChanges.h"

#include "platform/TJEXTransaction.h"

#include <QPointer>

void TJEXDataChanges::projectWritten(const QSqlDatabase& db, int projectId)
{
    // The QPointer lets the deferred callback drop the signal when this object was destroyed
    // before the commit.
    TJEXTransaction::afterCommit(db, [self = QPointer(this), projectId] {
        if (self)
            emit self->projectChanged(projectId);
    });
}

void TJEXDataChanges::stampWritten(const QSqlDatabase& db, int stampId, int projectId)
{
    TJEXTransaction::afterCommit(db, [self = QPointer(this), stampId, projectId] {
        if (self)
            emit self->stampChanged(stampId, projectId);
    });
}

void TJEXDataChanges::todoWritten(const QSqlDatabase& db, int todoId, int projectId)
{
    TJEXTransaction::afterCommit(db, [self = QPointer(this), todoId, projectId] {
        if (self)
            emit self->todoChanged(todoId, projectId);
    });
}
