/*
 * Sets up the shared fixture in order: a freshly filled database, the signed-in session, a second
 * connection with the suffix _other, then the presenter guard. exec runs statements on that second
 * connection.
 */
#include "SignedInSessionTest.h"

#include "platform/SqlQuery.h"

SignedInSessionTest::SignedInSessionTest() = default;
SignedInSessionTest::~SignedInSessionTest() = default;

void SignedInSessionTest::setUpSession(const QString& name)
{
    m_db = TestDatabase::create(name);
    m_session = std::make_unique<SignedInSession>(m_db, name);
    m_other = m_db.connect(name + QStringLiteral("_other"));
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
}

int SignedInSessionTest::exec(const QString& sql, const QVariantMap& params)
{
    return SqlQuery::execute(m_other, sql, params);
}
