#pragma once
// A TCP relay that holds every chunk it passes for a fixed time, each way: a server at a
// network's distance for the benches and the shop floor run (0.25 ms each way is a round
// trip of about 0.5 ms, as on a switched LAN). It listens on 127.0.0.1 (port 0: any free
// one) and opens one connection to the target per client; when either side closes, so does
// the other. A chunk is never sent before its time, and leaves within a few µs of it; the
// hand-over between the relay's threads and its own hop on the loopback still add a little.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bench {

class DelayRelay {
public:
    DelayRelay(const std::string& host, int port, double delayMs, int listenPort = 0)
        : host_(host), port_(port), delay_(std::chrono::nanoseconds(static_cast<long long>(delayMs * 1e6)))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(listenPort));
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 64) != 0)
            throw std::runtime_error("relay: cannot listen: " + std::string(std::strerror(errno)));
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        listenPort_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~DelayRelay()
    {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        std::lock_guard<std::mutex> g(pipesMutex_);
        for (auto& p : pipes_)
            p->stop();
        for (auto& p : pipes_)
            p->join();
    }
    DelayRelay(const DelayRelay&) = delete;
    DelayRelay& operator=(const DelayRelay&) = delete;

    int port() const { return listenPort_; }

private:
    // One direction of one connection: a reader that stamps each chunk and a writer that
    // sends it when its time has come.
    class Pipe {
    public:
        Pipe(int from, int to, std::chrono::nanoseconds delay) : from_(from), to_(to), delay_(delay)
        {
            reader_ = std::thread([this] { read(); });
            writer_ = std::thread([this] { write(); });
        }
        void stop()
        {
            ::shutdown(from_, SHUT_RDWR);
            ::shutdown(to_, SHUT_RDWR);
            {
                std::lock_guard<std::mutex> g(m_);
                done_ = true;
            }
            cv_.notify_all();
        }
        void join()
        {
            reader_.join();
            writer_.join();
        }

    private:
        using Clock = std::chrono::steady_clock;
        struct Chunk {
            Clock::time_point due;
            std::vector<char> bytes;
        };
        void read()
        {
            std::vector<char> buf(64 * 1024);
            for (;;) {
                const ssize_t n = ::recv(from_, buf.data(), buf.size(), 0);
                if (n <= 0)
                    break;
                {
                    std::lock_guard<std::mutex> g(m_);
                    queue_.push_back({Clock::now() + delay_, std::vector<char>(buf.begin(), buf.begin() + n)});
                }
                cv_.notify_one();
            }
            {
                std::lock_guard<std::mutex> g(m_);
                eof_ = true;
            }
            cv_.notify_one();
        }
        // A plain sleep wakes up to some 50 µs late (the thread's timer slack) and more on a
        // busy machine: the last stretch is waited out on the clock, so a chunk goes within a
        // few µs of its time.
        static void holdUntil(Clock::time_point due)
        {
            constexpr auto kSpin = std::chrono::microseconds(60);
            if (due - Clock::now() > kSpin)
                std::this_thread::sleep_until(due - kSpin);
            while (Clock::now() < due)
                std::this_thread::yield();
        }
        void write()
        {
            ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
            for (;;) {
                Chunk c;
                {
                    std::unique_lock<std::mutex> g(m_);
                    cv_.wait(g, [&] { return done_ || eof_ || !queue_.empty(); });
                    if (done_ || queue_.empty())
                        break;
                    c = std::move(queue_.front());
                    queue_.pop_front();
                }
                holdUntil(c.due);
                for (size_t sent = 0; sent < c.bytes.size();) {
                    const ssize_t n = ::send(to_, c.bytes.data() + sent, c.bytes.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) {
                        stop();
                        return;
                    }
                    sent += size_t(n);
                }
            }
            // The other side hears the close once everything before it arrived.
            ::shutdown(to_, SHUT_WR);
            ::shutdown(from_, SHUT_RD);
        }

        int from_, to_;
        std::chrono::nanoseconds delay_;
        std::mutex m_;
        std::condition_variable cv_;
        std::deque<Chunk> queue_;
        bool done_ = false, eof_ = false;
        std::thread reader_, writer_;
    };

    static void noDelay(int fd)
    {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

    int connectTarget() const
    {
        addrinfo hints{}, *found = nullptr;
        hints.ai_socktype = SOCK_STREAM;
        if (::getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found) != 0)
            return -1;
        int fd = -1;
        for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
            fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
            if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
                ::close(fd);
                fd = -1;
            }
        }
        ::freeaddrinfo(found);
        return fd;
    }

    void acceptLoop()
    {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) {
                if (stopping_)
                    return;
                continue;
            }
            const int server = connectTarget();
            if (server < 0) {
                ::close(client);
                continue;
            }
            noDelay(client);
            noDelay(server);
            std::lock_guard<std::mutex> g(pipesMutex_);
            // Closed descriptors of finished connections are left to the process's end: the
            // benches and the shop floor open a few dozen at most.
            pipes_.push_back(std::make_unique<Pipe>(client, server, delay_));
            pipes_.push_back(std::make_unique<Pipe>(server, client, delay_));
        }
    }

    std::string host_;
    int port_;
    std::chrono::nanoseconds delay_;
    int listener_ = -1;
    int listenPort_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex pipesMutex_;
    std::vector<std::unique_ptr<Pipe>> pipes_;
};

}  // namespace bench
