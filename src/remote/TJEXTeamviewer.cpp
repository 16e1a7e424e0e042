/*
 * Runs single GET requests against the remote-support web service and keeps the last answer's
 * status, reason phrase and body. Execute builds the address from the configured base, a versioned
 * resource and an optional query, then adds the bearer header. waitFor then spins a local event
 * loop until the reply finishes, with takeData collecting the body piece by piece. FReply and
 * FAbortReason are shared by waitFor, takeData, abortCall and Cancel, so whichever limit or the
 * user stops a call first decides the failure that throwFailure raises. PingAPI and RunStatusCall
 * wrap Execute, pass cancellation through unchanged and turn other failures into their own
 * messages.
 */
#include "remote/TJEXTeamviewer.h"

#include "platform/ProgramSettings.h"
#include "remote/ETeamviewerError.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QLocale>
#include <QTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

const char* const TJEXTeamviewer::BaseAddressKey = "Remote/TeamviewerBaseAddress";
const char* const TJEXTeamviewer::DefaultBaseAddress = "https://webapi.teamviewer.com/";

namespace {

const char* const PingFailedText = "Fehler beim Pingen der Teamviewer API.";

// Year-month-day with zero padding, independent of the user's locale.
QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Values go into the address percent-encoded, so a user name can never add
// parameters or change the path.
QString queryItem(const QString& name, const QString& value)
{
    return name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The token travels in a header: plain HTTP only to this machine (a local
// relay or test service), never across the network.
bool isAllowedBase(const QUrl& base)
{
    // Only https and http are considered; any other scheme, or none, is refused.
    if (base.scheme() == QLatin1String("https"))
        return true;
    if (base.scheme() != QLatin1String("http"))
        return false;
    const QString host = base.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

int settingInt(const char* key, int fallback)
{
    bool ok = false;
    const int value = ProgramSettings::value(QString::fromLatin1(key), fallback).toInt(&ok);
    // Text that is not a number, zero and negative values all give the fallback: a stored "0" for
    // the time-out yields 30.
    return ok && value > 0 ? value : fallback;
}

QString secondsText(int milliseconds)
{
    // Up to four significant digits with the locale's decimal separator: 30000 ms gives "30", 1500
    // ms gives "1,5" in a German locale.
    return QLocale().toString(milliseconds / 1000.0, 'g', 4);
}

QString silenceText(int milliseconds)
{
    return QStringLiteral("Zeitüberschreitung: Der Teamviewer-Webdienst hat %1 Sekunden lang nicht geantwortet.")
        .arg(secondsText(milliseconds));
}

QString deadlineText(int milliseconds)
{
    return QStringLiteral("Zeitüberschreitung: Der Teamviewer-Webdienst hat nicht innerhalb von %1 Sekunden "
                          "vollständig geantwortet.")
        .arg(secondsText(milliseconds));
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 megabyte = 1024 * 1024;
    // Exact multiples of a megabyte read as MB, anything else as kilobytes rounded up: 16777216
    // gives "16 MB", 1500 gives "2 KB".
    if (bytes >= megabyte && bytes % megabyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / megabyte);
    return QStringLiteral("%1 KB").arg(QLocale().toString((bytes + 1023) / 1024));
}

QString tooLargeText(qint64 bytes)
{
    return QStringLiteral("Die Antwort des Teamviewer-Webdienstes ist größer als %1 und wurde nicht weiter gelesen.")
        .arg(sizeText(bytes));
}

bool hasControlCharacters(const QString& text)
{
    // Catches CR and LF as well as tab, every other C0 control and DEL.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

}  // namespace

// The limits are read from the settings once, here; the setters change them afterwards for this
// client only. The manager is a child object and goes with the client.
TJEXTeamviewer::TJEXTeamviewer(QObject* parent)
    : QObject(parent),
      FManager(new QNetworkAccessManager(this)),
      FTimeout(ConfiguredTimeout()),
      FDeadline(ConfiguredDeadline()),
      FMaxContentSize(ConfiguredMaxContentSize())
{
}

TJEXTeamviewer::~TJEXTeamviewer() = default;

const char* const TJEXTeamviewer::TimeoutKey = "Remote/TeamviewerTimeout";
const char* const TJEXTeamviewer::DeadlineKey = "Remote/TeamviewerDeadline";
const char* const TJEXTeamviewer::MaxSizeKey = "Remote/TeamviewerMaxSize";

int TJEXTeamviewer::ConfiguredTimeout()
{
    // Seconds into milliseconds: the default 30 becomes 30000.
    return settingInt(TimeoutKey, 30) * 1000;
}

int TJEXTeamviewer::ConfiguredDeadline()
{
    // The default 60 seconds becomes 60000 ms.
    return settingInt(DeadlineKey, 60) * 1000;
}

qint64 TJEXTeamviewer::ConfiguredMaxContentSize()
{
    // A week's report is a few hundred kilobytes; 16 MB leaves ample room.
    return qint64(settingInt(MaxSizeKey, 16 * 1024)) * 1024;
}

// Read afresh on every Execute, so a changed setting takes effect with the next call.
QUrl TJEXTeamviewer::BaseAddress()
{
    QString address =
        ProgramSettings::value(QString::fromLatin1(BaseAddressKey), QString::fromLatin1(DefaultBaseAddress)).toString();
    // Resources are resolved relative to the base; without the slash its last
    // path segment would be replaced.
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    // Strict parsing makes malformed text an invalid URL, which Execute refuses before sending
    // anything.
    return QUrl(address, QUrl::StrictMode);
}

QString TJEXTeamviewer::Resource(const QString& path) const
{
    // No leading slash, so the resource resolves beneath the base path: "/ping" gives
    // "api/v1/ping", and a base ending in "relay/" gives ".../relay/api/v1/ping".
    return QStringLiteral("api/") + QString::fromLatin1(ApiVersion) + path;
}

QByteArray TJEXTeamviewer::AuthorizationValue() const
{
    // A line break in the token would start a header of its own.
    if (hasControlCharacters(FAccessToken))
        throw ETeamviewerError(QStringLiteral("Das Access-Token enthält ungültige Zeichen."));
    // Thrown before any request exists, so a bad token never reaches the network.
    return QByteArrayLiteral("Bearer ") + FAccessToken.toUtf8();
}

void TJEXTeamviewer::Execute(const QString& resource, const QString& query)
{
    // Cleared first, so a call that throws leaves no status or body from an earlier call.
    FStatusCode = 0;
    FStatusText.clear();
    FContent.clear();

    const QUrl base = BaseAddress();
    if (!base.isValid() || !isAllowedBase(base))
        throw ETeamviewerError(QStringLiteral("Ungültige Adresse des Webdienstes."));
    // A resource may carry its own query, as the session list does; that query stays unless a
    // non-empty query replaces it.
    QUrl url = base.resolved(QUrl(resource, QUrl::StrictMode));
    if (!query.isEmpty())
        url.setQuery(query, QUrl::StrictMode);

    // A fresh request per call: one Authorization header, no parameters left
    // over from an earlier call.
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("Authorization"), AuthorizationValue());
    // HTTP/1.1 answers carry the status text the error messages quote.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Qt ends the reply once no data has arrived for this long; the timer restarts with each piece
    // of data.
    request.setTransferTimeout(FTimeout);
    // A redirect would carry the token along: only within the service's own origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkReply* reply = FManager->get(request);
    // Collects data that arrived together with the finish and so was not delivered through
    // readyRead.
    waitFor(reply);
    takeData(reply);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status attribute means no HTTP answer at all. throwFailure always throws, so the reply is
    // scheduled for deletion first; deferred deletion still lets it read the reply's error.
    if (FAbortReason != AbortReason::None || !status.isValid()) {
        reply->deleteLater();
        throwFailure(reply);
    }
    // Error statuses such as 401 are stored here like 200; judging them is left to the callers.
    FStatusCode = status.toInt();
    FStatusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    reply->deleteLater();
}

void TJEXTeamviewer::waitFor(QNetworkReply* reply)
{
    // Gives abortCall, and with it Cancel, a reply to abort; it is reset after the loop so a late
    // Cancel does nothing.
    FReply = reply;
    FAbortReason = AbortReason::None;
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The answer is taken as it comes, so that its size is known all along.
    connect(reply, &QNetworkReply::readyRead, &loop, [this, reply] { takeData(reply); });
    // A declared Content-Length above the cap aborts before any of the body is read.
    connect(reply, &QNetworkReply::metaDataChanged, &loop, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > FMaxContentSize)
            abortCall(AbortReason::TooLarge);
    });
    // Bounds the whole call, unlike the transfer time-out, which a steady trickle of data keeps
    // restarting.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, [this] { abortCall(AbortReason::Deadline); });
    deadline.start(FDeadline);
    QTimer announce;
    announce.setSingleShot(true);
    // Exit code 1 tells the wait loop that the announcement delay, 400 ms by default, has passed;
    // it is distinct from the 0 that finished gives.
    connect(&announce, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    announce.start(FWaitDelay);

    bool announced = false;
    // exec returns on finish, on an abort (abort emits finished) or on the announcement; after the
    // announcement the loop is entered again. Only then, and only for a cancelable client, does
    // user input get through, so a wait dialog can be clicked.
    while (!reply->isFinished()) {
        if (loop.exec(FCancelable && announced ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) == 1) {
            announced = true;
            emit waitStarted();
        }
    }
    FReply = nullptr;
    // waitEnded pairs with waitStarted: a call that ends before the delay emits neither.
    if (announced)
        emit waitEnded();
}

void TJEXTeamviewer::takeData(QNetworkReply* reply)
{
    // After an abort, whatever data still arrives is dropped.
    if (FAbortReason != AbortReason::None)
        return;
    // Checked before reading: with 20 bytes held and 30 available under a 40-byte cap, the call
    // aborts and nothing is appended; a total exactly equal to the cap is still accepted.
    if (FContent.size() + reply->bytesAvailable() > FMaxContentSize) {
        abortCall(AbortReason::TooLarge);
        return;
    }
    FContent += reply->readAll();
}

void TJEXTeamviewer::abortCall(AbortReason reason)
{
    // The first reason wins: a deadline that fires after the user cancelled leaves the reason at
    // Canceled.
    if (!FReply || FAbortReason != AbortReason::None)
        return;
    FAbortReason = reason;
    FReply->abort();
}

void TJEXTeamviewer::Cancel()
{
    abortCall(AbortReason::Canceled);
}

void TJEXTeamviewer::throwFailure(QNetworkReply* reply)
{
    // The abort reason is checked first because every abort also sets the reply's error to
    // OperationCanceledError.
    switch (FAbortReason) {
    case AbortReason::Canceled:
        throw ETeamviewerCanceled();
    case AbortReason::Deadline:
        throw ETeamviewerError(deadlineText(FDeadline));
    case AbortReason::TooLarge:
        throw ETeamviewerError(tooLargeText(FMaxContentSize));
    case AbortReason::None:
        break;
    }
    // The transfer time-out ends the reply as "canceled".
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        throw ETeamviewerError(silenceText(FTimeout));
    // Any other network failure uses Qt's own error text.
    throw ETeamviewerError(reply->errorString());
}

bool TJEXTeamviewer::PingAPI()
{
    try {
        Execute(Resource(QStringLiteral("/ping")), {});
        // Reset before parsing, so an empty body, a parse error or a missing member leaves it
        // false.
        FisValidToken = false;
        const QByteArray body = FContent.trimmed();
        if (!body.isEmpty()) {
            QJsonParseError error{};
            const QJsonDocument json = QJsonDocument::fromJson(body, &error);
            if (error.error != QJsonParseError::NoError)
                throw ETeamviewerError(error.errorString());
            const QJsonValue valid = json.object().value(QStringLiteral("token_valid"));
            // Only a JSON boolean true counts: a string "true", the number 1, or a document that
            // is not an object all give false.
            FisValidToken = valid.isBool() && valid.toBool();
        }
        // A non-200 answer returns false without throwing; ReadConnections reports that case as
        // unreachable.
        return FStatusCode == 200;
    } catch (const ETeamviewerCanceled&) {
        throw;
    } catch (const ETeamviewerError&) {
        // Every failure, including the JSON parse error thrown above, becomes the one fixed ping
        // message; cancellation alone keeps its own type.
        throw ETeamviewerError(QString::fromUtf8(PingFailedText));
    }
}

QString TJEXTeamviewer::RunStatusCall(const QString& resource, const QString& query)
{
    try {
        Execute(resource, query);
    } catch (const ETeamviewerCanceled&) {
        throw;
    } catch (const ETeamviewerError& error) {
        throw ETeamviewerError(QStringLiteral("Unerwarteter Fehler: ") + error.message());
    }
    // Unlike PingAPI, any status other than 200 is a failure here; the message gives the code and
    // the reason phrase on a line of their own.
    if (FStatusCode != 200)
        throw ETeamviewerError(QStringLiteral("Unerwarteter Status-Code: ") + QString::number(FStatusCode)
                               + QStringLiteral("\r\nRückgabe: ") + FStatusText);
    return QString::fromUtf8(FContent);
}

QString TJEXTeamviewer::GetConnections(const QDate& AFrom, const QDate& ATo)
{
    QStringList items;
    // Left out entirely when empty, rather than sent as an empty value.
    if (!FUserName.isEmpty())
        items << queryItem(QStringLiteral("username"), FUserName);
    items << queryItem(QStringLiteral("from_date"), dateText(AFrom));
    items << queryItem(QStringLiteral("to_date"), dateText(ATo));
    // With the name "a&b" the query begins "username=a%26b&from_date=", so the ampersand stays
    // part of the value.
    return RunStatusCall(Resource(QStringLiteral("/reports/connections")), items.join(QLatin1Char('&')));
}

QString TJEXTeamviewer::GetConnections(const QDateTime& AFrom, const QDateTime& ATo)
{
    // The time parts are dropped; the report is requested by whole days.
    return GetConnections(AFrom.date(), ATo.date());
}

QString TJEXTeamviewer::GetSessionList()
{
    // The query travels inside the resource; with an empty query argument Execute keeps it as
    // resolved.
    return RunStatusCall(Resource(QStringLiteral("/sessions?full_list=true")), {});
}
