/*
 * Finds the shared test server through the folder named in TEMPALO_TEST_DB_DIR, whose socket and
 * port files give the connection data. Databases are named t_ plus the lowercased name. Filling
 * drops and recreates the database, then loads the schema, seed and demo fixture files in that
 * order with the mariadb command-line client, as root over the socket. Qt connections use the
 * host, port and fixed credentials instead. A missing server, fixture file or client, or a failed
 * client run, ends the program with qFatal.
 */
#include "TestDatabase.h"

#include "platform/DbConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtGlobal>

namespace {
QString serverDir()
{
    return qEnvironmentVariable("TEMPALO_TEST_DB_DIR");
}

QString readFirstLine(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty string, so a missing port file leaves port 0 after toInt.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

void runClient(const QString& socket, const QStringList& args, const QByteArray& input)
{
    QProcess client;
    // Fixtures are written with backslash escapes, whatever mode the server runs in.
    QStringList all{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket, QStringLiteral("-uroot"),
                    QStringLiteral("--init-command=SET SESSION sql_mode = REPLACE(@@SESSION.sql_mode, "
                                   "'NO_BACKSLASH_ESCAPES', '')")};
    all += args;
    client.start(QStringLiteral("mariadb"), all);
    if (!client.waitForStarted())
        qFatal("mariadb client not found");
    client.write(input);
    client.closeWriteChannel();
    client.waitForFinished(120000);
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        qFatal("mariadb client failed: %s", client.readAllStandardError().constData());
}
}  // namespace

bool TestDatabase::serverAvailable()
{
    // Both the variable and the port file must be there, so a folder without a started server
    // counts as no server.
    return !serverDir().isEmpty() && QFile::exists(serverDir() + QStringLiteral("/port"));
}

QString TestDatabase::fixturePath(const QString& relative)
{
    QString root = qEnvironmentVariable("TEMPALO_FIXTURES");
    if (root.isEmpty())
        root = QStringLiteral(TEMPALO_SOURCE_DIR "/tests/fixtures");
    return QDir(root).filePath(relative);
}

TestDatabase TestDatabase::existing(const QString& name)
{
    if (!serverAvailable())
        qFatal("No test MariaDB running (TEMPALO_TEST_DB_DIR=%s); run the tests through ctest",
               qPrintable(serverDir()));
    return existingOn(serverDir(), name);
}

TestDatabase TestDatabase::existingOn(const QString& serverDir, const QString& name)
{
    TestDatabase db;
    db.m_serverDir = serverDir;
    // For example, the name "DialogService" becomes t_dialogservice, which is the name both create
    // and existing use.
    db.m_name = QStringLiteral("t_") + name.toLower();
    db.m_socket = readFirstLine(serverDir + QStringLiteral("/socket"));
    db.m_port = readFirstLine(serverDir + QStringLiteral("/port")).toInt();
    return db;
}

TestDatabase TestDatabase::create(const QString& name, Content content)
{
    TestDatabase db = existing(name);
    db.fill(content);
    return db;
}

TestDatabase TestDatabase::createOn(const QString& serverDir, const QString& name, Content content)
{
    TestDatabase db = existingOn(serverDir, name);
    db.fill(content);
    return db;
}

void TestDatabase::fill(Content content) const
{
    // Dropping first keeps rows of an earlier run out of the new database.
    runSql(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET utf8mb4;").arg(m_name));
    loadFile(fixturePath(QStringLiteral("orbeka/schema.sql")));
    // Seeded and Demo both load the seed file, and only Demo adds the demo file on top of it.
    if (content != SchemaOnly)
        loadFile(fixturePath(QStringLiteral("orbeka/seed.sql")));
    if (content == Demo)
        loadFile(fixturePath(QStringLiteral("orbeka/demo.sql")));
}

DbConnectParams TestDatabase::params() const
{
    DbConnectParams p;
    p.host = host();
    p.port = m_port;
    p.user = user();
    p.password = password();
    p.database = m_name;
    return p;
}

QSqlDatabase TestDatabase::connect(const QString& connectionName) const
{
    return DbConnection::openMySql(connectionName, params());
}

void TestDatabase::runSql(const QString& sql) const
{
    // No database argument is given, so the statements have no default database and must name one
    // themselves.
    runClient(m_socket, {}, sql.toUtf8());
}

void TestDatabase::loadFile(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture file missing: %s", qPrintable(path));
    // The database name as the client's argument makes it the default for every statement in the
    // file.
    runClient(m_socket, {m_name}, f.readAll());
}
