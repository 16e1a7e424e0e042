#pragma once

// A TCP relay on 127.0.0.1 between the program and a database server that
// cuts the line as a lost network would. Armed with two texts, it passes the
// first request holding the first text, and at the next request holding the
// second one it closes both ends of that connection instead of passing it on:
// the server ends the session (its locks go with it, what it committed
// stays), and the program learns of it at the statement it sent. Connections
// made afterwards pass as before.
//
// Runs on threads of its own: the program waits in the client library on the
// user-interface thread while the relay passes the bytes.

#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CuttingRelay {
public:
    explicit CuttingRelay(int serverPort) : m_serverPort(serverPort)
    {
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    ~CuttingRelay()
    {
        m_stopping = true;
        m_listener.stop();
        m_acceptor.join();
        std::vector<std::unique_ptr<Link>> links;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            links.swap(m_links);
        }
        for (auto& link : links) {
            ::shutdown(link->client, SHUT_RDWR);
            ::shutdown(link->server, SHUT_RDWR);
            link->thread.join();
            ::close(link->client);
            ::close(link->server);
        }
    }

    CuttingRelay(const CuttingRelay&) = delete;
    CuttingRelay& operator=(const CuttingRelay&) = delete;

    int port() const { return m_listener.port(); }

    void cutAt(const QByteArray& after, const QByteArray& at)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_after = after;
        m_at = at;
        m_seenAfter = false;
        m_armed = true;
    }
    bool hasCut() const { return m_cut; }

private:
    struct Link {
        int client = -1;
        int server = -1;
        std::thread thread;
    };

    void acceptLoop()
    {
        while (!m_stopping) {
            const int client = m_listener.accept();
            if (client < 0)
                return;
            const int server = LoopbackListener::connectTo(m_serverPort);
            if (server < 0) {
                ::close(client);
                continue;
            }
            auto link = std::make_unique<Link>();
            link->client = client;
            link->server = server;
            Link* l = link.get();
            std::lock_guard<std::mutex> lock(m_mutex);
            l->thread = std::thread([this, l] { pass(*l); });
            m_links.push_back(std::move(link));
        }
    }

    // True when this request from the client is the one to cut at.
    bool cutsAt(const QByteArray& request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_armed)
            return false;
        if (!m_seenAfter) {
            m_seenAfter = request.contains(m_after);
            return false;
        }
        if (!request.contains(m_at))
            return false;
        m_armed = false;
        m_cut = true;
        return true;
    }

    void pass(Link& link)
    {
        std::vector<char> buffer(1 << 16);
        pollfd ends[2] = {{link.client, POLLIN, 0}, {link.server, POLLIN, 0}};
        for (;;) {
            if (::poll(ends, 2, -1) < 0)
                return;
            for (int i = 0; i < 2; ++i) {
                if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::read(ends[i].fd, buffer.data(), buffer.size());
                if (n <= 0) {
                    ::shutdown(link.client, SHUT_RDWR);
                    ::shutdown(link.server, SHUT_RDWR);
                    return;
                }
                if (i == 0 && cutsAt(QByteArray(buffer.data(), n))) {
                    ::shutdown(link.client, SHUT_RDWR);
                    ::shutdown(link.server, SHUT_RDWR);
                    return;
                }
                const int to = i == 0 ? link.server : link.client;
                for (ssize_t sent = 0; sent < n;) {
                    const ssize_t w = ::send(to, buffer.data() + sent, size_t(n - sent), MSG_NOSIGNAL);
                    if (w <= 0)
                        return;
                    sent += w;
                }
            }
        }
    }

    int m_serverPort;
    LoopbackListener m_listener;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_cut{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    QByteArray m_after;
    QByteArray m_at;
    bool m_seenAfter = false;
    bool m_armed = false;
    std::vector<std::unique_ptr<Link>> m_links;
};
