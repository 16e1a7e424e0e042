#pragma once

// A TCP relay on 127.0.0.1 between the program and a database server, for the
// latency benchmark: every byte is delivered a chosen time after it arrived
// (each way), like a VPN to the company's server, and the relay counts round
// trips.
//
// A round trip is one turn of the conversation: the client sends after it has
// received something (or first on a connection) and waits for the answer. The
// opening of a connection counts as one (the TCP handshake; the server's
// greeting is its answer), and each statement, the log-in exchange and every
// other request the client library sends counts one more. Requests that get
// no answer (closing a prepared statement, quitting) travel along with the
// next turn and add no waiting, as on a real network.
//
// Runs on threads of its own: the program waits in the client library on the
// user-interface thread while the relay delivers.

#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class LatencyRelay {
public:
    LatencyRelay(int serverPort, std::chrono::microseconds oneWayDelay)
        : m_serverPort(serverPort)
        , m_delay(oneWayDelay)
    {
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    ~LatencyRelay()
    {
        m_stopping = true;
        m_listener.stop();
        m_acceptor.join();
        std::lock_guard<std::mutex> lock(m_pairsMutex);
        for (auto& pair : m_pairs)
            pair->stop();
        m_pairs.clear();
    }

    LatencyRelay(const LatencyRelay&) = delete;
    LatencyRelay& operator=(const LatencyRelay&) = delete;

    int port() const { return m_listener.port(); }
    void setDelay(std::chrono::microseconds oneWay) { m_delay = oneWay; }
    int roundTrips() const { return m_roundTrips; }
    int connections() const { return m_connections; }
    void resetCounts()
    {
        m_roundTrips = 0;
        m_connections = 0;
    }

private:
    using Clock = std::chrono::steady_clock;

    // One direction of one connection: bytes read are written out once their
    // delay has passed, in order.
    struct Pipe {
        int from = -1;
        int to = -1;
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::pair<Clock::time_point, std::vector<char>>> queue;
        bool closed = false;
    };

    struct Pair {
        Pipe up;    // client to server
        Pipe down;  // server to client
        std::vector<std::thread> threads;
        std::atomic<bool> answered{true};  // the server spoke since the client's last turn

        void stop()
        {
            ::shutdown(up.from, SHUT_RDWR);
            ::shutdown(down.from, SHUT_RDWR);
            for (auto& t : threads)
                t.join();
            ::close(up.from);
            ::close(down.from);
        }
    };

    void acceptLoop()
    {
        while (!m_stopping) {
            const int client = m_listener.accept();
            if (client < 0)
                return;
            ++m_connections;
            ++m_roundTrips;  // the handshake; the greeting answers it
            // The client's connect travels to the server first.
            std::this_thread::sleep_for(m_delay.load());
            const int server = LoopbackListener::connectTo(m_serverPort);
            if (server < 0) {
                ::close(client);
                continue;
            }
            int yes = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            auto pair = std::make_unique<Pair>();
            pair->up.from = client;
            pair->up.to = server;
            pair->down.from = server;
            pair->down.to = client;
            pair->answered = false;  // the greeting is still to come
            Pair* p = pair.get();
            p->threads.emplace_back([this, p] { readLoop(p->up, p, true); });
            p->threads.emplace_back([this, p] { writeLoop(p->up); });
            p->threads.emplace_back([this, p] { readLoop(p->down, p, false); });
            p->threads.emplace_back([this, p] { writeLoop(p->down); });
            std::lock_guard<std::mutex> lock(m_pairsMutex);
            m_pairs.push_back(std::move(pair));
        }
    }

    void readLoop(Pipe& pipe, Pair* pair, bool fromClient)
    {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t n = ::read(pipe.from, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            if (fromClient) {
                // A new turn when the server answered since the last one.
                if (pair->answered.exchange(false))
                    ++m_roundTrips;
            } else {
                pair->answered = true;
            }
            std::lock_guard<std::mutex> lock(pipe.mutex);
            pipe.queue.emplace_back(Clock::now() + m_delay.load(), std::vector<char>(buffer.begin(), buffer.begin() + n));
            pipe.ready.notify_one();
        }
        std::lock_guard<std::mutex> lock(pipe.mutex);
        pipe.closed = true;
        pipe.ready.notify_one();
    }

    static void writeLoop(Pipe& pipe)
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(pipe.mutex);
            pipe.ready.wait(lock, [&] { return pipe.closed || !pipe.queue.empty(); });
            if (pipe.queue.empty()) {
                ::shutdown(pipe.to, SHUT_WR);
                return;
            }
            auto [due, bytes] = std::move(pipe.queue.front());
            pipe.queue.pop_front();
            lock.unlock();
            std::this_thread::sleep_until(due);
            size_t sent = 0;
            while (sent < bytes.size()) {
                const ssize_t n = ::write(pipe.to, bytes.data() + sent, bytes.size() - sent);
                if (n <= 0)
                    return;
                sent += size_t(n);
            }
        }
    }

    int m_serverPort;
    std::atomic<std::chrono::microseconds> m_delay;
    LoopbackListener m_listener;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_roundTrips{0};
    std::atomic<int> m_connections{0};
    std::thread m_acceptor;
    std::mutex m_pairsMutex;
    std::vector<std::unique_ptr<Pair>> m_pairs;
};
