#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

// A one-request-per-connection HTTP server on 127.0.0.1 that answers from a
// queue of canned responses and keeps every request it received.
class LocalHttpServer {
public:
    LocalHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server.serverPort(); }
    void respond(int status, const QByteArray& reason, const QByteArray& body)
    {
        m_responses << "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: application/json"
                           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                           + body;
    }
    // Answers with a recorded body from tests/fixtures/remote/.
    void respondRecorded(int status, const QByteArray& reason, const QString& name)
    {
        respond(status, reason, recorded(name));
    }
    static QByteArray recorded(const QString& name)
    {
        QFile file(qEnvironmentVariable("TEMPALO_FIXTURES") + QStringLiteral("/remote/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Silent: a request with no answer queued is taken and never answered
    // (the client's time-out ends the call).
    void setSilent(bool silent) { m_silent = silent; }
    // A redirect to another address (Location header).
    void redirect(const QByteArray& location)
    {
        m_responses << "HTTP/1.1 302 Found\r\nLocation: " + location
                           + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    // The next unscripted request is answered 200 with a body of `size` bytes,
    // sent one byte every `intervalMs` ms.
    void respondDripping(int size, int intervalMs)
    {
        m_stream = [size, intervalMs](QTcpSocket* socket) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(size) + "\r\n\r\n");
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, left = size]() mutable {
                socket->write(" ");
                if (--left == 0)
                    timer->stop();
            });
            timer->start(intervalMs);
        };
    }
    // The next unscripted request is answered 200 without a length, then
    // `pieces` pieces of `pieceSize` bytes, one every `intervalMs` ms, each
    // small enough to be read on its own; then the server hangs up.
    void respondInPieces(int pieceSize, int pieces, int intervalMs)
    {
        m_stream = [pieceSize, pieces, intervalMs](QTcpSocket* socket) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, pieceSize, left = pieces]() mutable {
                socket->write(QByteArray(pieceSize, ' '));
                if (--left > 0)
                    return;
                timer->stop();
                socket->disconnectFromHost();
            });
            timer->start(intervalMs);
        };
    }
    // The next unscripted request is answered 200 without a length, then data
    // as fast as the client takes it, until it hangs up (at most `limit` bytes).
    void respondEndless(qint64 limit)
    {
        m_stream = [limit](QTcpSocket* socket) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
            auto sent = std::make_shared<qint64>(0);
            auto more = [socket, sent, limit] {
                if (socket->bytesToWrite() > 65536 || *sent >= limit)
                    return;
                const QByteArray chunk(16384, 'x');
                *sent += socket->write(chunk);
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        };
    }
    const QList<QByteArray>& requests() const { return m_requests; }
    QByteArray requestLine(int i = -1) const
    {
        const QByteArray r = i < 0 ? m_requests.last() : m_requests.at(i);
        return r.left(r.indexOf("\r\n"));
    }
    QList<QByteArray> headers(const QByteArray& name, int i = -1) const
    {
        QList<QByteArray> found;
        const QByteArray r = i < 0 ? m_requests.last() : m_requests.at(i);
        for (const QByteArray& line : r.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                found << line.mid(colon + 1).trimmed();
        }
        return found;
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray& buffer = m_buffers[socket];
                buffer += socket->readAll();
                if (!buffer.contains("\r\n\r\n"))
                    return;
                m_requests << buffer;
                if (m_stream && m_responses.isEmpty()) {
                    buffer.clear();
                    std::exchange(m_stream, {})(socket);
                    return;
                }
                if (m_silent && m_responses.isEmpty()) {
                    buffer.clear();
                    return;
                }
                socket->write(m_responses.isEmpty() ? QByteArray("HTTP/1.1 500 Nothing Scripted\r\n"
                                                                 "Content-Length: 0\r\nConnection: close\r\n\r\n")
                                                    : m_responses.takeFirst());
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer m_server;
    QList<QByteArray> m_responses;
    QList<QByteArray> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    bool m_silent = false;
    std::function<void(QTcpSocket*)> m_stream;
};
