#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// Synchronous client of the remote-support vendor's web API: the token check
// and the connection report of a date range. The caller creates one client
// per action, sets the token (and user filter), calls one operation and
// frees the client. Calls wait on the user-interface thread in a local event
// loop that takes no user input, until the answer or the time-out.
//
// Failures are thrown as ETeamviewerError with the texts the forms show.
// The token goes only into the Authorization header; it is never logged.
class TJEXTeamviewer : public QObject {
    Q_OBJECT

public:
    explicit TJEXTeamviewer(QObject* parent = nullptr);
    ~TJEXTeamviewer() override;

    QString accessToken() const { return FAccessToken; }
    void SetaccessToken(const QString& value) { FAccessToken = value; }
    bool isValidToken() const { return FisValidToken; }
    void SetisValidToken(bool value) { FisValidToken = value; }
    QString UserName() const { return FUserName; }
    void SetUserName(const QString& value) { FUserName = value; }

    // True exactly when the service answers 200; isValidToken then holds its
    // "token_valid" member (false when missing).
    bool PingAPI();
    // JSON text of the connection report; only the dates of the arguments count.
    QString GetConnections(const QDate& AFrom, const QDate& ATo);
    QString GetConnections(const QDateTime& AFrom, const QDateTime& ATo);
    QString GetSessionList();

    // The last answer.
    int StatusCode() const { return FStatusCode; }
    QString StatusText() const { return FStatusText; }
    QString Content() const { return QString::fromUtf8(FContent); }

    // The web service's base address: program setting Remote/TeamviewerBaseAddress.
    static QUrl BaseAddress();
    static const char* const BaseAddressKey;
    static const char* const DefaultBaseAddress;
    static constexpr const char* ApiVersion = "v1";

    // Time-out of one call in milliseconds (default 30 s).
    void setTimeout(int milliseconds) { FTimeout = milliseconds; }
    // The time-out the forms give their clients: program setting
    // Remote/TeamviewerTimeout in seconds (default 30), in milliseconds.
    static int ConfiguredTimeout();
    static const char* const TimeoutKey;

private:
    // Runs one GET; throws ETeamviewerError(networkFailure) when no HTTP
    // answer arrived. HTTP error statuses are answers, not failures.
    void Execute(const QString& resource, const QString& query);
    QString Resource(const QString& path) const;
    QByteArray AuthorizationValue() const;
    QString RunStatusCall(const QString& resource, const QString& query);

    QNetworkAccessManager* FManager;
    QString FAccessToken;
    bool FisValidToken = false;
    QString FUserName;
    int FStatusCode = 0;
    QString FStatusText;
    QByteArray FContent;
    int FTimeout = 30000;
};
