/*
 * Starts a private server in a fresh temporary folder through the test database script on
 * construction and stops it on destruction. A script that does not start, runs longer than two
 * minutes or exits abnormally or non-zero ends the program with qFatal, which prints the script's
 * standard output.
 */
#include "TestServer.h"

#include <QProcess>

namespace {
const QString kScript = QStringLiteral(TEMPALO_SOURCE_DIR "/scripts/testdb.sh");
}

// A short folder under /tmp: the server's socket path must stay below 108 characters.
TestServer::TestServer(const QStringList& serverOptions) : m_dir(QStringLiteral("/tmp/tempalo-server-XXXXXX"))
{
    if (!m_dir.isValid())
        qFatal("no temporary folder for a test server");
    runScript(QStringList{QStringLiteral("start"), m_dir.path()} + serverOptions);
}

TestServer::~TestServer()
{
    runScript({QStringLiteral("stop"), m_dir.path()});
}

void TestServer::runScript(const QStringList& args) const
{
    QProcess script;
    script.start(kScript, args);
    if (!script.waitForStarted() || !script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit
        || script.exitCode() != 0)
        qFatal("testdb.sh %s failed: %s", qPrintable(args.join(QLatin1Char(' '))),
               script.readAllStandardOutput().constData());
}
