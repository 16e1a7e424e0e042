#include "platform/TJEXTransaction.h"

#include "platform/EDatabaseError.h"

#include <QHash>
#include <QLoggingCategory>

#include <exception>
#include <utility>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcTransaction, "tempalo.transaction")

using EndSteps = std::vector<std::function<void()>>;

struct OpenTransaction {
    int depth = 0;
    bool failed = false;  // an inner guard rolled back
    EndSteps afterEnd;
    EndSteps afterCommit;
};

// Per connection name. A connection is used only by the thread that opened
// it, so each thread keeps its own.
QHash<QString, OpenTransaction>& openTransactions()
{
    static thread_local QHash<QString, OpenTransaction> open;
    return open;
}

// Runs the steps that waited for the transaction's end when it leaves its
// scope, after the server's commit or rollback, also on the way out of a
// failed one.
class StepsAtEnd {
public:
    explicit StepsAtEnd(EndSteps steps) : m_steps(std::move(steps)) {}
    ~StepsAtEnd()
    {
        for (const auto& step : m_steps) {
            try {
                step();
            } catch (const std::exception& e) {
                qCWarning(lcTransaction) << "step after the transaction failed:" << e.what();
            } catch (...) {
                qCWarning(lcTransaction) << "step after the transaction failed";
            }
        }
    }
    StepsAtEnd(const StepsAtEnd&) = delete;
    StepsAtEnd& operator=(const StepsAtEnd&) = delete;

private:
    EndSteps m_steps;
};

// The step waits in the open transaction's list, or runs at once without one.
void leaveStep(const QSqlDatabase& db, EndSteps OpenTransaction::*steps, std::function<void()> step)
{
    auto it = openTransactions().find(db.connectionName());
    if (it == openTransactions().end()) {
        step();
        return;
    }
    ((*it).*steps).push_back(std::move(step));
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
    EndSteps whenCommitted = std::move(it->afterCommit);
    {
        const StepsAtEnd atEnd(std::move(it->afterEnd));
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
    const StepsAtEnd committed(std::move(whenCommitted));
}

void TJEXTransaction::rollback()
{
    if (m_done)
        return;
    finishRollback();
}

int TJEXTransaction::depth(const QSqlDatabase& db)
{
    const auto it = openTransactions().constFind(db.connectionName());
    return it == openTransactions().cend() ? 0 : it->depth;
}

void TJEXTransaction::afterEnd(const QSqlDatabase& db, std::function<void()> step)
{
    leaveStep(db, &OpenTransaction::afterEnd, std::move(step));
}

void TJEXTransaction::afterCommit(const QSqlDatabase& db, std::function<void()> step)
{
    leaveStep(db, &OpenTransaction::afterCommit, std::move(step));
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
    const StepsAtEnd atEnd(std::move(it->afterEnd));
    openTransactions().erase(it);
    if (!m_db.rollback())
        qCWarning(lcTransaction) << "rollback failed:" << m_db.lastError().text();
}
