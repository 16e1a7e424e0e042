#include "platform/TJEXTransaction.h"

#include "platform/EDatabaseError.h"

#include <QHash>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcTransaction, "tempalo.transaction")

struct OpenTransaction {
    int depth = 0;
    bool failed = false;  // an inner guard rolled back
};

// Per connection name; everything runs on the user-interface thread.
QHash<QString, OpenTransaction>& openTransactions()
{
    static QHash<QString, OpenTransaction> open;
    return open;
}

} // namespace

TJEXTransaction::TJEXTransaction(const QSqlDatabase& db)
    : m_db(db), m_connection(db.connectionName())
{
    OpenTransaction& open = openTransactions()[m_connection];
    if (open.depth == 0) {
        if (!m_db.transaction()) {
            openTransactions().remove(m_connection);
            throw EDatabaseError::fromSqlError(m_db.lastError());
        }
        open.failed = false;
        m_outermost = true;
    }
    ++open.depth;
}

TJEXTransaction::~TJEXTransaction()
{
    if (m_done)
        return;
    try {
        finishRollback();
    } catch (...) {
        // A destructor must not throw; the server drops the transaction with
        // the session anyway.
    }
}

void TJEXTransaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    auto it = openTransactions().find(m_connection);
    if (it == openTransactions().end()) {
        // The outer guard has ended the transaction already (rolled back
        // while this one was open): what ran since went unguarded.
        throw EDatabaseError(QStringLiteral("Die Änderungen wurden zurückgenommen, weil die Transaktion bereits "
                                            "beendet war."));
    }
    if (!m_outermost) {
        --it->depth;
        return;
    }
    const bool innerFailed = it->failed;
    openTransactions().erase(it);
    if (innerFailed) {
        m_db.rollback();
        throw EDatabaseError(QStringLiteral("Die Änderungen wurden zurückgenommen, weil ein Teil davon nicht "
                                            "gespeichert werden konnte."));
    }
    if (!m_db.commit()) {
        const QSqlError error = m_db.lastError();
        m_db.rollback();
        throw EDatabaseError::fromSqlError(error);
    }
}

void TJEXTransaction::rollback()
{
    if (m_done)
        return;
    finishRollback();
}

int TJEXTransaction::depth(const QSqlDatabase& db)
{
    return openTransactions().value(db.connectionName()).depth;
}

void TJEXTransaction::finishRollback()
{
    m_done = true;
    auto it = openTransactions().find(m_connection);
    if (it == openTransactions().end())
        return;
    if (!m_outermost) {
        it->failed = true;
        --it->depth;
        return;
    }
    openTransactions().erase(it);
    if (!m_db.rollback())
        qCWarning(lcTransaction) << "rollback failed:" << m_db.lastError().text();
}
