// remotestandin: a stand-in of the remote-support web service for the demo.
// Listens on 127.0.0.1 only, answers the token check as valid and the
// connection report from a recorded file, its dates moved into the requested
// week. Writes its port to the given file and runs until it is ended.
//
//   remotestandin <recorded report.json> <port file>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Each response is a full HTTP/1.1 reply with a JSON type and Content-Length counted in bytes of
// the body. "Connection: close" matches the server closing each socket after one answer.
QByteArray answer(int status, const QByteArray& reason, const QByteArray& body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
           + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\nConnection: close\r\n\r\n" + body;
}

// dayOfWeek runs from 1 for Monday to 7 for Sunday, so adding 1 - dayOfWeek lands on that week's
// Monday. A Thursday (4) goes back 3 days and a Sunday (7) goes back 6.
QDate mondayOf(const QDate& day)
{
    return day.addDays(1 - day.dayOfWeek());
}

// The recorded report with every date moved by whole weeks, so that its first
// connection falls into the week of `from`.
QByteArray reportFor(const QByteArray& recorded, const QDate& from)
{
    // Text that does not parse as a JSON object gives an empty object and therefore no records, so
    // the recording is returned unchanged.
    QJsonObject report = QJsonDocument::fromJson(recorded).object();
    QJsonArray records = report.value(QStringLiteral("records")).toArray();
    if (records.isEmpty() || !from.isValid())
        return recorded;
    const QDateTime first =
        QDateTime::fromString(records.first().toObject().value(QStringLiteral("start_date")).toString(), Qt::ISODate);
    // Both ends are Mondays, so the shift is a whole number of weeks and keeps each record's
    // weekday and time of day. For example, a first record in one week and a requested Wednesday
    // two weeks later give 14 days.
    const qint64 days = mondayOf(first.date()).daysTo(mondayOf(from));
    for (qsizetype i = 0; i < records.size(); ++i) {
        QJsonObject record = records.at(i).toObject();
        for (const char* name : {"start_date", "end_date"}) {
            const QString member = QString::fromLatin1(name);
            const QDateTime at = QDateTime::fromString(record.value(member).toString(), Qt::ISODate);
            // A missing or unparseable date is left as it is. A shifted one is rewritten as an ISO
            // string in UTC, so a time-zone offset in the recording becomes UTC.
            if (at.isValid())
                record.insert(member, at.addDays(days).toUTC().toString(Qt::ISODate));
        }
        // toObject() returned a copy, so the changed record has to be written back into the array.
        records[i] = record;
    }
    report.insert(QStringLiteral("records"), records);
    return QJsonDocument(report).toJson();
}

QByteArray respond(const QByteArray& request, const QByteArray& recorded)
{
    // The request line, e.g. "GET /api/v1/ping HTTP/1.1", is split on spaces into the method and
    // the target.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    if (line.size() < 2 || line.at(0) != "GET")
        return answer(405, "Method Not Allowed", "{}");
    const QUrl url(QString::fromLatin1(line.at(1)));
    // Matching on the end of the path accepts any prefix in front of the API path.
    if (url.path().endsWith(QLatin1String("/api/v1/ping")))
        return answer(200, "OK", R"({"token_valid":true})");
    if (url.path().endsWith(QLatin1String("/api/v1/reports/connections"))) {
        // A missing or malformed from_date gives an invalid QDate, and reportFor then returns the
        // recording unshifted.
        const QDate from =
            QDate::fromString(QUrlQuery(url).queryItemValue(QStringLiteral("from_date")), Qt::ISODate);
        return answer(200, "OK", reportFor(recorded, from));
    }
    return answer(404, "Not Found", "{}");
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: remotestandin <recorded report.json> <port file>\n";
        return 2;
    }
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << args.at(1) << '\n';
        return 1;
    }
    const QByteArray recorded = file.readAll();

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost)) {
        QTextStream(stderr) << "cannot listen: " << server.errorString() << '\n';
        return 1;
    }
    // Bytes are collected per socket until the request headers are complete; the entry is removed
    // when the socket disconnects.
    QHash<QTcpSocket*, QByteArray> buffers;  // one request per connection
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &buffers, &recorded] {
                QByteArray& buffer = buffers[socket];
                buffer += socket->readAll();
                // Only the blank line that ends the headers is waited for. A request body is never
                // read, since only GET is answered.
                if (!buffer.contains("\r\n\r\n"))
                    return;
                socket->write(respond(buffer, recorded));
                // disconnectFromHost first sends the data still waiting from write() and then
                // closes, which fits the "Connection: close" header.
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, &buffers] {
                buffers.remove(socket);
                // deleteLater is used because this runs inside the socket's own signal.
                socket->deleteLater();
            });
        }
    });
    QFile portFile(args.at(2));
    // If the port file cannot be opened, the tool exits with 1 and prints nothing.
    if (!portFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    // listen() was given no port, so the system chose one. It is written as decimal text, and the
    // file is closed before the event loop starts, so a reader finds it complete.
    portFile.write(QByteArray::number(server.serverPort()));
    portFile.close();
    return app.exec();
}
