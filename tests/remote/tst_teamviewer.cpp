/*
 * Tests TJEXTeamviewer against a LocalHttpServer on the loopback address: each test queues canned
 * answers, makes one or more calls, then checks the returned text, any ETeamviewerError message,
 * and the request lines and headers the server recorded. init builds a fresh server before every
 * test and writes its port into the base-address setting, so each TJEXTeamviewer built afterwards
 * talks to it. Tests that need a refused connection drop the server but keep writing its old port,
 * so nothing listens there any more. Failures are always checked by catching ETeamviewerError and
 * comparing its message text, which is German.
 */
#include "platform/ProgramSettings.h"
#include "remote/ETeamviewerError.h"
#include "remote/TJEXTeamviewer.h"

#include "LocalHttpServer.h"

#include <QLocale>
#include <QStandardPaths>
#include <QtTest>

class TstTeamviewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void defaultBaseAddressIsTheVendorsApi();
    void pingSendsOneBearerHeader();
    void pingJudgesStatusAndTokenValid_data();
    void pingJudgesStatusAndTokenValid();
    void pingFailures_data();
    void pingFailures();
    void connectionsQuery_data();
    void connectionsQuery();
    void connectionsErrors();
    void sessionListResource();
    void twoCallsDoNotAccumulate();
    void baseAddressWithPath();
    void plainHttpOnlyToThisMachine();
    void redirectToAnotherOriginIsNotFollowed();
    void slowOrEndlessAnswersEnd_data();
    void slowOrEndlessAnswersEnd();

private:
    void useServer(const QString& path = QStringLiteral("/"));
    std::unique_ptr<LocalHttpServer> m_server;
};

void TstTeamviewer::initTestCase()
{
    // Test mode makes QStandardPaths resolve writable locations to test directories instead of the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TstTeamviewer::init()
{
    // A new server per test brings a new port, an empty request log and an empty answer queue, so
    // nothing from one test leaks into the next.
    m_server = std::make_unique<LocalHttpServer>();
    useServer();
}

void TstTeamviewer::useServer(const QString& path)
{
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::BaseAddressKey),
                              QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->port()).arg(path));
}

void TstTeamviewer::defaultBaseAddressIsTheVendorsApi()
{
    // With the stored key removed, BaseAddress() has nothing to read and must fall back to its
    // built-in HTTPS address.
    QSettings(QStringLiteral("Orbeka"), QStringLiteral("Tempalo"))
        .remove(QString::fromLatin1(TJEXTeamviewer::BaseAddressKey));
    QCOMPARE(TJEXTeamviewer::BaseAddress(), QUrl(QStringLiteral("https://webapi.teamviewer.com/")));
}

void TstTeamviewer::pingSendsOneBearerHeader()
{
    m_server->respond(200, "OK", R"({"token_valid":true})");
    TJEXTeamviewer tv;
    // The token has a space and mixed case so the check shows it is sent exactly as set after
    // "Bearer ". The one-element list shows the header appears only once.
    tv.SetaccessToken(QStringLiteral("1234-AbC xyz"));
    QVERIFY(tv.PingAPI());
    QVERIFY(tv.isValidToken());
    QCOMPARE(m_server->requestLine(), QByteArray("GET /api/v1/ping HTTP/1.1"));
    QCOMPARE(m_server->headers("Authorization"), QList<QByteArray>{"Bearer 1234-AbC xyz"});
}

void TstTeamviewer::pingJudgesStatusAndTokenValid_data()
{
    // result is what PingAPI returns and valid is isValidToken() afterwards. The rows show the
    // return value follows only the status, true only for 200. The flag follows only a JSON
    // boolean token_valid member: a 403 saying true still sets it, while a missing member or the
    // string "true" leaves it false.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid") << 200 << QByteArray(R"({"token_valid":true})") << true << true;
    QTest::newRow("200 but invalid") << 200 << QByteArray(R"({"token_valid":false})") << true << false;
    QTest::newRow("member missing") << 200 << QByteArray("{}") << true << false;
    QTest::newRow("member not boolean") << 200 << QByteArray(R"({"token_valid":"true"})") << true << false;
    QTest::newRow("401 with answer") << 401 << QByteArray(R"({"token_valid":false})") << false << false;
    QTest::newRow("403 says valid") << 403 << QByteArray(R"({"token_valid":true})") << false << true;
    QTest::newRow("503 empty") << 503 << QByteArray() << false << false;
}

void TstTeamviewer::pingJudgesStatusAndTokenValid()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, result);
    QFETCH(bool, valid);
    m_server->respond(status, "Reason", body);
    TJEXTeamviewer tv;
    tv.SetisValidToken(true);  // must not survive a call
    // The flag starts opposite to the expected value. For rows expecting true it starts false, so
    // the check proves PingAPI sets it rather than leaving it alone.
    if (valid)
        tv.SetisValidToken(false);
    QCOMPARE(tv.PingAPI(), result);
    QCOMPARE(tv.isValidToken(), valid);
    // StatusCode() holds the HTTP status even when PingAPI returns false.
    QCOMPARE(tv.StatusCode(), status);
}

void TstTeamviewer::pingFailures_data()
{
    // Every row must make PingAPI throw the same ping error: a body that is not JSON, a refused
    // connection, or a token holding a CR/LF pair or another control character. reachesServer is
    // the number of requests the server may log, so the token rows demand that nothing at all is
    // sent.
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<bool>("reachesServer");
    QTest::newRow("answer is no JSON") << "t" << QByteArray("<html>") << false << true;
    QTest::newRow("connection refused") << "t" << QByteArray() << true << false;
    QTest::newRow("line break in token") << "t\r\nX-Injected: 1" << QByteArray("{}") << false << false;
    QTest::newRow("control character") << QString(QChar(7)) << QByteArray("{}") << false << false;
}

void TstTeamviewer::pingFailures()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, body);
    QFETCH(bool, serverDown);
    QFETCH(bool, reachesServer);
    m_server->respond(200, "OK", body);
    if (serverDown) {
        // Resetting the server closes its listening socket. Writing its old port back keeps the
        // address pointing at a port that now refuses connections.
        const quint16 port = m_server->port();
        m_server.reset();
        ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::BaseAddressKey),
                                  QStringLiteral("http://127.0.0.1:%1/").arg(port));
    }
    TJEXTeamviewer tv;
    tv.SetaccessToken(token);
    try {
        // Reaching QFAIL would mean PingAPI returned instead of throwing.
        tv.PingAPI();
        QFAIL("no exception");
    } catch (const ETeamviewerError& e) {
        QCOMPARE(e.message(), QStringLiteral("Fehler beim Pingen der Teamviewer API."));
    }
    // After the server was dropped there is no request log left to check.
    if (m_server)
        QCOMPARE(m_server->requests().size(), reachesServer ? 1 : 0);
}

void TstTeamviewer::connectionsQuery_data()
{
    // line is the exact request line expected. The username comes first in the query and is left
    // out when empty. Separators in the name are percent-encoded from UTF-8 (space %20, Ö %C3%96,
    // & %26, = %3D, + %2B, # %23), so they can neither add query members nor cut the query off.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("no user") << QString()
                             << QByteArray("GET /api/v1/reports/connections?from_date=2024-03-01&to_date=2024-03-31 "
                                           "HTTP/1.1");
    QTest::newRow("user") << "Dora"
                          << QByteArray("GET /api/v1/reports/connections?username=Dora&from_date=2024-03-01"
                                        "&to_date=2024-03-31 HTTP/1.1");
    QTest::newRow("user with separators")
        << "D Ö&x=1+#"
        << QByteArray("GET /api/v1/reports/connections?username=D%20%C3%96%26x%3D1%2B%23&from_date=2024-03-01"
                      "&to_date=2024-03-31 HTTP/1.1");
}

void TstTeamviewer::connectionsQuery()
{
    QFETCH(QString, user);
    QFETCH(QByteArray, line);
    // GetConnections must return the body text unchanged.
    const QByteArray body = R"({"records":[{"username":"Dora"}]})";
    m_server->respond(200, "OK", body);
    TJEXTeamviewer tv;
    tv.SetaccessToken(QStringLiteral("tok"));
    tv.SetUserName(user);
    // Time parts are dropped: only the dates are sent.
    QCOMPARE(tv.GetConnections(QDateTime(QDate(2024, 3, 1), QTime(23, 59)), QDateTime(QDate(2024, 3, 31), QTime(0, 1))),
             QString::fromUtf8(body));
    QCOMPARE(m_server->requestLine(), line);
    QCOMPARE(m_server->headers("Authorization"), QList<QByteArray>{"Bearer tok"});
}

void TstTeamviewer::connectionsErrors()
{
    // A 401 becomes an exception whose message carries both the status code and the reason phrase
    // from the status line.
    m_server->respond(401, "Unauthorized", R"({"error":"invalid_token"})");
    TJEXTeamviewer tv;
    try {
        tv.GetConnections(QDate(2024, 1, 1), QDate(2024, 1, 2));
        QFAIL("no exception");
    } catch (const ETeamviewerError& e) {
        QCOMPARE(e.message(), QStringLiteral("Unerwarteter Status-Code: 401\r\nRückgabe: Unauthorized"));
    }

    // A token with a line break must fail under the generic prefix, and the message must not echo
    // the token.
    tv.SetaccessToken(QStringLiteral("a\nb"));
    try {
        tv.GetSessionList();
        QFAIL("no exception");
    } catch (const ETeamviewerError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Unerwarteter Fehler: ")), qPrintable(e.message()));
        QVERIFY(!e.message().contains(QStringLiteral("a\nb")));
    }

    // With the server gone, a refused connection also fails under the generic prefix. The prefix
    // is 21 characters, so size() > 21 demands some detail after it.
    const quint16 port = m_server->port();
    m_server.reset();
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::BaseAddressKey),
                              QStringLiteral("http://127.0.0.1:%1/").arg(port));
    tv.SetaccessToken(QStringLiteral("tok"));
    try {
        tv.GetConnections(QDate(2024, 1, 1), QDate(2024, 1, 2));
        QFAIL("no exception");
    } catch (const ETeamviewerError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Unerwarteter Fehler: ")) && e.message().size() > 21,
                 qPrintable(e.message()));
    }
}

void TstTeamviewer::sessionListResource()
{
    // No token is set here. headers() trims values, so the expected "Bearer" matches a header with
    // nothing after the scheme.
    m_server->respond(200, "OK", R"({"sessions":[]})");
    TJEXTeamviewer tv;
    QCOMPARE(tv.GetSessionList(), QStringLiteral(R"({"sessions":[]})"));
    QCOMPARE(m_server->requestLine(), QByteArray("GET /api/v1/sessions?full_list=true HTTP/1.1"));
    QCOMPARE(m_server->headers("Authorization"), QList<QByteArray>{"Bearer"});
}

void TstTeamviewer::twoCallsDoNotAccumulate()
{
    // Answers are taken in queue order: the first goes to the report, the second to the ping.
    m_server->respond(200, "OK", R"({"records":[]})");
    m_server->respond(200, "OK", R"({"token_valid":true})");
    TJEXTeamviewer tv;
    tv.SetaccessToken(QStringLiteral("first"));
    tv.SetUserName(QStringLiteral("u"));
    tv.GetConnections(QDate(2024, 1, 1), QDate(2024, 1, 2));
    tv.SetaccessToken(QStringLiteral("second"));
    QVERIFY(tv.PingAPI());
    QCOMPARE(m_server->requests().size(), 2);
    // The exact line shows the ping carries no query left over from the earlier report, and the
    // header shows only the second token.
    QCOMPARE(m_server->requestLine(1), QByteArray("GET /api/v1/ping HTTP/1.1"));
    QCOMPARE(m_server->headers("Authorization", 1), QList<QByteArray>{"Bearer second"});
}

void TstTeamviewer::baseAddressWithPath()
{
    useServer(QStringLiteral("/gateway"));
    m_server->respond(200, "OK", R"({"token_valid":true})");
    TJEXTeamviewer tv;
    QVERIFY(tv.PingAPI());
    QCOMPARE(m_server->requestLine(), QByteArray("GET /gateway/api/v1/ping HTTP/1.1"));
}

// The token travels in a header: never in plain text across the network.
void TstTeamviewer::plainHttpOnlyToThisMachine()
{
    // An http address off this machine and an ftp address on it must both be refused with the same
    // invalid-address message.
    for (const QString& address : {QStringLiteral("http://example.invalid/"), QStringLiteral("ftp://127.0.0.1/")}) {
        ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::BaseAddressKey), address);
        TJEXTeamviewer tv;
        tv.SetaccessToken(QStringLiteral("tok"));
        try {
            tv.GetSessionList();
            QFAIL(qPrintable(address));
        } catch (const ETeamviewerError& e) {
            QCOMPARE(e.message(), QStringLiteral("Unerwarteter Fehler: Ungültige Adresse des Webdienstes."));
        }
    }
}

void TstTeamviewer::redirectToAnotherOriginIsNotFollowed()
{
    // A second server on another port is a different origin, and the redirect points at it.
    LocalHttpServer elsewhere;
    elsewhere.respond(200, "OK", R"({"token_valid":true})");
    m_server->redirect("http://127.0.0.1:" + QByteArray::number(elsewhere.port()) + "/api/v1/ping");
    TJEXTeamviewer tv;
    tv.SetaccessToken(QStringLiteral("tok"));
    try {
        // Whether PingAPI returns false or throws does not matter. The checks after it do: one
        // request reached the first server and none the second.
        QVERIFY(!tv.PingAPI());  // the redirect itself is the answer, or no answer at all
    } catch (const ETeamviewerError&) {
    }
    QCOMPARE(m_server->requests().size(), 1);
    QVERIFY(elsewhere.requests().isEmpty());
}

void TstTeamviewer::slowOrEndlessAnswersEnd_data()
{
    // message is compared exactly, and its seconds are printed with a decimal comma, hence the
    // German default locale set in the test.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // A report sent one byte at a time never falls silent long enough for the
    // time-out: only the overall deadline ends it.
    QTest::newRow("drip") << "drip"
                          << "Unerwarteter Fehler: Zeitüberschreitung: Der Teamviewer-Webdienst hat nicht innerhalb "
                             "von 1,5 Sekunden vollständig geantwortet.";
    QTest::newRow("endless stream") << "endless"
                                    << "Unerwarteter Fehler: Die Antwort des Teamviewer-Webdienstes ist größer als "
                                       "64 KB und wurde nicht weiter gelesen.";
    // Pieces each far below the cap that add up to more than it.
    QTest::newRow("pieces add up") << "pieces"
                                   << "Unerwarteter Fehler: Die Antwort des Teamviewer-Webdienstes ist größer als "
                                      "64 KB und wurde nicht weiter gelesen.";
    QTest::newRow("announced too large") << "large"
                                         << "Unerwarteter Fehler: Die Antwort des Teamviewer-Webdienstes ist größer "
                                            "als 64 KB und wurde nicht weiter gelesen.";
    QTest::newRow("never answers") << "silent"
                                   << "Unerwarteter Fehler: Zeitüberschreitung: Der Teamviewer-Webdienst hat 1,5 "
                                      "Sekunden lang nicht geantwortet.";
}

void TstTeamviewer::slowOrEndlessAnswersEnd()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // The German locale makes 1500 ms read "1,5". The locale is set back to C at the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Drip sends 200 bytes one per 300 ms, which takes about 60 s; each gap stays far under the
    // 2000 ms timeout. Endless offers up to 64 MiB in 16 KiB chunks. Pieces sends 12 × 8 KiB = 96
    // KiB, above the 64 KiB cap. Large announces 81920 bytes. Silent never answers.
    if (kind == QLatin1String("drip"))
        m_server->respondDripping(200, 300);
    else if (kind == QLatin1String("endless"))
        m_server->respondEndless(64 * 1024 * 1024);
    else if (kind == QLatin1String("pieces"))
        m_server->respondInPieces(8 * 1024, 12, 20);
    else if (kind == QLatin1String("large"))
        m_server->respond(200, "OK", QByteArray(80 * 1024, ' '));
    else
        m_server->setSilent(true);

    TJEXTeamviewer tv;
    // Only the silent row uses 1500 ms, so its message names 1,5 seconds. The others get 2000 ms,
    // so the timeout does not end them.
    tv.setTimeout(kind == QLatin1String("silent") ? 1500 : 2000);
    // Drip gets a 1500 ms overall deadline. The others get 20 s, so only the size cap can end them
    // within that time.
    tv.setDeadline(kind == QLatin1String("drip") ? 1500 : 20000);
    tv.setMaxContentSize(64 * 1024);
    try {
        tv.GetConnections(QDate(2024, 1, 1), QDate(2024, 1, 2));
        QFAIL("no exception");
    } catch (const ETeamviewerError& e) {
        QCOMPARE(e.message(), message);
    }
    // Whatever was read before stopping must stay within the 64 KiB cap.
    QVERIFY(tv.Content().size() <= 64 * 1024);
    QLocale::setDefault(QLocale::c());
}

QTEST_MAIN(TstTeamviewer)
#include "tst_teamviewer.moc"
