#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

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
//
// What must wait for the transaction's end registers with afterEnd(): record
// and range locks given back inside a transaction are given back only once
// what was written under them is committed or rolled back, so nobody who
// takes the lock next reads the rows as they were before.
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
    // Runs the step once the transaction open on the connection has ended
    // (after the outermost guard's commit or rollback, also a failed one), or
    // at once when none is open. Waiting steps run in the order given; one
    // that throws then is logged and does not stop the others.
    static void afterEnd(const QSqlDatabase& db, std::function<void()> step);
    // Runs the step once the transaction open on the connection has committed
    // (after the steps waiting for its end), or at once when none is open. A
    // rollback or a failed commit drops it: nothing it would report happened.
    static void afterCommit(const QSqlDatabase& db, std::function<void()> step);

private:
    void finishRollback();

    QSqlDatabase m_db;
    QString m_connection;
    bool m_outermost = false;
    bool m_done = false;
};
