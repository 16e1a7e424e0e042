// Prints a client list "jex15.cfg" with one client, written the way the
// Windows client tools write it (CRLF lines, password scrambled).
//
//   jexcfg --host 127.0.0.1 --port 3306 --user tempalo --password tempalo
//          --database orbeka_demo --name Demo > jex15.cfg
#include "signin/TJEXClients.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a Tempalo client list to standard output."));
    parser.addHelpOption();
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Client name."), QStringLiteral("name"),
                                  QStringLiteral("Demo"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Server host."), QStringLiteral("host"),
                                  QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("port"),
                                  QStringLiteral("3306"));
    // --user, --password and --database have no defaults. Only --database is checked below, so a
    // missing user or password is written out as an empty value.
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Database user."), QStringLiteral("user"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Database password."),
                                      QStringLiteral("password"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Database name."),
                                      QStringLiteral("database"));
    const QCommandLineOption ssl(QStringLiteral("ssl"), QStringLiteral("Ask for an encrypted connection."));
    parser.addOptions({name, host, port, user, password, database, ssl});
    parser.process(app);

    bool portOk = false;
    // The port is parsed only to check that it is numeric; the text as given, e.g. "3306", is what
    // goes into the file.
    parser.value(port).toInt(&portOk);
    if (!portOk || !parser.isSet(database)) {
        std::fputs("jexcfg: --database and a numeric --port are required\n", stderr);
        // Usage errors exit with 2, apart from the 0 of success.
        return 2;
    }
    const QString pass = parser.value(password);
    // A password is accepted only if scrambling it and unscrambling the result gives it back
    // unchanged. Otherwise the client could not sign in with what is written.
    if (TJEXClients::DecodeString(TJEXClients::EncodeString(pass)) != pass) {
        std::fputs("jexcfg: the password cannot be scrambled (use printable ASCII)\n", stderr);
        return 2;
    }

    // Every line, the last included, ends in CR LF.
    const QString eol = QStringLiteral("\r\n");
    QString text;
    text += QStringLiteral("[MANDANTEN]") + eol;
    // The one client is written under the key prefix M001, with its name taken from --name.
    text += QStringLiteral("M001=") + parser.value(name) + eol;
    text += QStringLiteral("M001_SERVER=") + parser.value(host) + eol;
    text += QStringLiteral("M001_USER=") + parser.value(user) + eol;
    text += QStringLiteral("M001_PASS_C=") + TJEXClients::EncodeString(pass) + eol;
    text += QStringLiteral("M001_DB=") + parser.value(database) + eol;
    text += QStringLiteral("M001_PORT=") + parser.value(port) + eol;
    text += QStringLiteral("M001_SSL=") + (parser.isSet(ssl) ? QStringLiteral("1") : QStringLiteral("0")) + eol;
    // TEST and PROVIDER are always written with these fixed values.
    text += QStringLiteral("M001_TEST=0") + eol;
    text += QStringLiteral("M001_PROVIDER=MariaDB/MySQL") + eol;
    text += QStringLiteral("[LANGUAGE]") + eol;
    text += QStringLiteral("IDENT=DE") + eol;

    QTextStream out(stdout);
    // UTF-8 is set explicitly, so a client or host name outside ASCII is written as UTF-8 bytes.
    out.setEncoding(QStringConverter::Utf8);
    out << text;
    return 0;
}
