#pragma once

#include "SignedInSession.h"
#include "TestDatabase.h"

#include "ui/TGUXScriptedPresenter.h"

#include <QObject>
#include <QSqlDatabase>
#include <QVariant>
#include <memory>

// The common ground of the controller tests on a test database: a session
// signed in as demo, a second connection for setting up and checking rows
// (another workstation), and a scripted presenter for every dialog.
class SignedInSessionTest : public QObject {
protected:
    SignedInSessionTest();
    ~SignedInSessionTest() override;

    // From initTestCase: the database of the name, the demo session on the
    // connection of that name, the second connection and the presenter.
    void setUpSession(const QString& name);

    int exec(const QString& sql, const QVariantMap& params = {});

    TestDatabase m_db;
    std::unique_ptr<SignedInSession> m_session;
    QSqlDatabase m_other;
    TGUXScriptedPresenter m_script;
    std::unique_ptr<TGUXPresenterGuard> m_guard;
};
