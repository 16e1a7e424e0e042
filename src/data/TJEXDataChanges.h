#pragma once

#include <QObject>
#include <QSqlDatabase>

// The one notice after a committed write: whoever writes a project, a stamp
// or a task tells it here, and the lists, pages and views that show the row
// listen and refresh what they show. The notice goes out once the write's
// transaction has committed (at once when none is open); a rollback sends
// none, so nobody re-reads a row that did not change.
// A write that changes many stamps or tasks of one project at once (a project
// deleted, billed or unlinked from its document) announces them with the id 0:
// "several of this project"; a list showing the project reads it again.
class TJEXDataChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The project's row changed (or was inserted or deleted).
    void projectWritten(const QSqlDatabase& db, int projectId);
    // A stamp of the project changed (or was inserted or deleted); 0: several.
    void stampWritten(const QSqlDatabase& db, int stampId, int projectId);
    // A task of the project changed (or was inserted or deleted); 0: several.
    void todoWritten(const QSqlDatabase& db, int todoId, int projectId);

    // The id of a notice for several stamps or tasks of one project.
    static constexpr int Several = 0;

signals:
    void projectChanged(int projectId);
    void stampChanged(int stampId, int projectId);
    void todoChanged(int todoId, int projectId);
};
