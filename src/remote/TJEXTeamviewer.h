#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Synchronous client of the remote-support vendor's web API: the token check
// and the connection report of a date range. The caller creates one client
// per action, sets the token (and user filter), calls one operation and
// frees the client. Calls wait on the user-interface thread in a local event
// loop that takes no user input, until the answer, the time-out, the overall
// deadline or the size cap ends them. A call that takes longer than a moment
// announces itself (waitStarted); a cancelable client then also lets user
// input through, so that a modal wait dialog can call Cancel().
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

    // Time without any data after which a call gives up, in milliseconds.
    void setTimeout(int milliseconds) { FTimeout = milliseconds; }
    // Time a whole call may take, however steadily data arrives.
    void setDeadline(int milliseconds) { FDeadline = milliseconds; }
    // Largest answer read; a longer one ends the call.
    void setMaxContentSize(qint64 bytes) { FMaxContentSize = bytes; }
    // Time a call runs before it announces itself with waitStarted.
    void setWaitDelay(int milliseconds) { FWaitDelay = milliseconds; }
    // Whether user input reaches the program while a call waits: only with a
    // modal wait dialog shown on waitStarted, which offers Cancel.
    void setCancelable(bool value) { FCancelable = value; }

    // Program settings read by every new client: Remote/TeamviewerTimeout
    // and Remote/TeamviewerDeadline in seconds, Remote/TeamviewerMaxSize in
    // kilobytes; the results in milliseconds and bytes.
    static int ConfiguredTimeout();
    static int ConfiguredDeadline();
    static qint64 ConfiguredMaxContentSize();
    static const char* const TimeoutKey;
    static const char* const DeadlineKey;
    static const char* const MaxSizeKey;

public slots:
    // Ends the running call; it throws ETeamviewerCanceled.
    void Cancel();

signals:
    void waitStarted();
    void waitEnded();

private:
    enum class AbortReason { None, Deadline, TooLarge, Canceled };
    void waitFor(QNetworkReply* reply);
    void takeData(QNetworkReply* reply);
    void abortCall(AbortReason reason);
    void throwFailure(QNetworkReply* reply);

    // Runs one GET; throws ETeamviewerError when no HTTP answer arrived (the
    // time-out, the deadline, the size cap or a network failure) and
    // ETeamviewerCanceled when the user ended the call. HTTP error statuses are
    // answers, not failures.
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
    int FTimeout;
    int FDeadline;
    qint64 FMaxContentSize;
    int FWaitDelay = 400;
    bool FCancelable = false;
    QNetworkReply* FReply = nullptr;
    AbortReason FAbortReason = AbortReason::None;
};
