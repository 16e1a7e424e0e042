#pragma once

#include "platform/DbConnectParams.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A fresh database on the private MariaDB server that CTest starts for the
// test run (scripts/testdb.sh). Each test program uses its own database name,
// so test programs can run in parallel.
class TestDatabase {
public:
    enum Content { SchemaOnly, Seeded, Demo };

    // Drops and creates the database "t_<name>" from the Orbeka fixture files.
    // Fails the running test (QFAIL-style, via qFatal) when no server is running.
    static TestDatabase create(const QString& name, Content content = Seeded);
    // The database "t_<name>" that another program of the run created, as it is.
    static TestDatabase existing(const QString& name);
    // The same two on another server started by scripts/testdb.sh in serverDir.
    static TestDatabase createOn(const QString& serverDir, const QString& name, Content content = Seeded);
    static TestDatabase existingOn(const QString& serverDir, const QString& name);

    static bool serverAvailable();
    static QString fixturePath(const QString& relative);

    DbConnectParams params() const;
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString user() const { return QStringLiteral("tempalo"); }
    QString password() const { return QStringLiteral("tempalo"); }
    QString databaseName() const { return m_name; }
    QString socketPath() const { return m_socket; }
    // A file of the server's test certificates ("ca.pem", "other-ca.pem", ...).
    QString tlsFile(const QString& name) const { return m_serverDir + QStringLiteral("/tls/") + name; }

    // Opens a new MariaDB connection with this name (closing an older one of that name).
    QSqlDatabase connect(const QString& connectionName) const;
    // Runs SQL as the server's root user through the command-line client.
    void runSql(const QString& sql) const;
    void loadFile(const QString& path) const;

private:
    void fill(Content content) const;

    QString m_serverDir;
    QString m_name;
    QString m_socket;
    int m_port = 0;
};
