#pragma once

#include <QStringList>
#include <QTemporaryDir>

// A MariaDB server of a test's own, for server settings the shared test
// server must not have (scripts/testdb.sh in a temporary folder; stopped and
// removed with the object).
class TestServer {
public:
    // Starts a fresh server with these extra mariadbd options; qFatal when it cannot.
    explicit TestServer(const QStringList& serverOptions);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    QString dir() const { return m_dir.path(); }

private:
    void runScript(const QStringList& args) const;

    QTemporaryDir m_dir;
};
