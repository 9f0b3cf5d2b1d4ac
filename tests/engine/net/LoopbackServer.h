#pragma once
// A tiny HTTP server on 127.0.0.1 for the client's tests: one request per connection,
// answered with whatever the handler returns, then closed. It stops by itself after a
// number of connections or a few seconds, so a broken test cannot leave it running.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

class LoopbackServer {
public:
    // Gets the request head ("GET /path HTTP/1.1\r\n...\r\n\r\n"), returns the raw answer.
    using Handler = std::function<std::string(const std::string& request)>;

    explicit LoopbackServer(Handler handler, int maxConnections = 16);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path = "/") const;
    std::vector<std::string> Requests() const;
    // Connections whose answer has been written in full.
    int Answered() const { return _answered; }

private:
    void Serve(Handler handler, int maxConnections);
    void Answer(int connection, const Handler& handler);

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _answered{0};
    mutable std::mutex _mutex;
    std::vector<std::string> _requests;
    std::thread _thread;
};

// A port on 127.0.0.1 that accepts connections (the kernel completes them) but never answers.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    int Port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

// A port on 127.0.0.1 that is bound but not listening: connecting is refused.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    int Port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

// "HTTP/1.1 <status>" with the given header lines, a Content-Length and the body.
std::string Answer(const std::string& status, const std::string& headerLines, const std::string& body);

}  // namespace nettest
