#pragma once

#include "TestDatabase.h"

#include <QString>
#include <memory>

class TDM1;
class TJEXUiContext;

// A data module on its own connection to a test database with a user signed
// in, like the program after its sign-in: its own server session, so record
// locks and statements of two sessions meet as they do between workstations.
class SignedInSession {
public:
    SignedInSession(const TestDatabase& db, const QString& connectionName, const QString& user = QStringLiteral("demo"));
    ~SignedInSession();

    TDM1& dm() { return *m_dm; }
    TDM1* operator->() { return m_dm.get(); }
    // The window services of this session's forms, as the program makes them.
    TJEXUiContext& ui() { return *m_ui; }
    // The server's id of this session (for KILL).
    qint64 connectionId();

private:
    std::unique_ptr<TJEXUiContext> m_ui;  // outlives the data module that refers to it
    std::unique_ptr<TDM1> m_dm;
};
