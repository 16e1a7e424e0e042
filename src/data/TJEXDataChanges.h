#pragma once

#include <QObject>
#include <QSqlDatabase>

// The one notice after a committed write: whoever writes a project, a stamp
// or a task tells it here, and the lists, pages and views that show the row
// listen and refresh what they show. The notice goes out once the write's
// transaction has committed (at once when none is open); a rollback sends
// none, so nobody re-reads a row that did not change.
class TJEXDataChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The project's row changed (or was inserted or deleted).
    void projectWritten(const QSqlDatabase& db, int projectId);
    // A stamp of the project changed (or was inserted or deleted).
    void stampWritten(const QSqlDatabase& db, int stampId, int projectId);
    // A task of the project changed (or was inserted or deleted).
    void todoWritten(const QSqlDatabase& db, int todoId, int projectId);

signals:
    void projectChanged(int projectId);
    void stampChanged(int stampId, int projectId);
    void todoChanged(int todoId, int projectId);
};
