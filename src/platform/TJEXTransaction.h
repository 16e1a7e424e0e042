#pragma once

#include <QSqlDatabase>
#include <QString>

// The program's one way to run several statements as a whole.
//
//   TJEXTransaction tx(db);      // begins (or joins the guard already open on db)
//   ... statements ...
//   tx.commit();                 // only the outermost guard really commits
//
// A guard that leaves its scope without commit() rolls back. A guard created
// while another one is open on the same connection joins it: the depth is
// counted and only the outermost guard talks to the server. When an inner
// guard rolls back, the whole transaction is marked failed; the outer
// commit() then rolls back and throws, so nothing half-done is reported as
// saved. An inner guard's commit() after the outer guard has already ended
// throws too (what ran in between was not guarded). Begin and commit failures
// throw EDatabaseError with the server's text; a lost session loses the whole
// transaction on the server.
// Never call QSqlDatabase::transaction()/commit()/rollback() anywhere else:
// on MariaDB a nested START TRANSACTION silently commits the outer one.
class TJEXTransaction {
public:
    explicit TJEXTransaction(const QSqlDatabase& db);
    ~TJEXTransaction();

    TJEXTransaction(const TJEXTransaction&) = delete;
    TJEXTransaction& operator=(const TJEXTransaction&) = delete;

    void commit();
    void rollback();

    bool isOutermost() const { return m_outermost; }
    // How many guards are open on the connection (0 = none).
    static int depth(const QSqlDatabase& db);

private:
    void finishRollback();

    QSqlDatabase m_db;
    QString m_connection;
    bool m_outermost = false;
    bool m_done = false;
};
