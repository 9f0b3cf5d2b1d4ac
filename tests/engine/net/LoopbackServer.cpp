#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace nettest {

namespace {

// A TCP socket bound to 127.0.0.1 on a free port.
int BindLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        throw std::runtime_error("bind");
    }
    // Port 0 made the kernel choose the port, so the number is read back.
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler, int maxConnections) {
    _listener = BindLoopback(_port);
    // Listening starts before the thread does, so a client can connect as soon as the constructor
    // returns and waits in the backlog until accepted.
    listen(_listener, 16);
    _thread = std::thread([this, handler = std::move(handler), maxConnections] { Serve(handler, maxConnections); });
}

LoopbackServer::~LoopbackServer() {
    _stop = true;
    // The thread uses the listener until it sees _stop, so join comes before close.
    _thread.join();
    close(_listener);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<std::string> LoopbackServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

void LoopbackServer::Serve(Handler handler, int maxConnections) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int served = 0;
    while (!_stop && served < maxConnections && std::chrono::steady_clock::now() < deadline) {
        pollfd p{_listener, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        int connection = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection, handler);
        close(connection);
        ++served;
    }
}

void LoopbackServer::Answer(int connection, const Handler& handler) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{connection, POLLIN, 0};
        // A client silent for two seconds is dropped unrecorded, though Serve still counts the
        // connection.
        if (poll(&p, 1, 2000) <= 0) return;
        ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    {
        // Recorded before the answer goes out, so a client holding its answer finds its request in
        // Requests(). The lock ends before the handler runs, so the handler may call Requests()
        // too.
        std::lock_guard lock(_mutex);
        _requests.push_back(request);
    }
    std::string answer = handler(request);
    size_t sent = 0;
    while (sent < answer.size()) {
        ssize_t n = send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the client gave up (a body over its limit, say)
        sent += static_cast<size_t>(n);
    }
    shutdown(connection, SHUT_WR);
    ++_answered;
}

SilentListener::SilentListener() {
    _fd = BindLoopback(_port);
    listen(_fd, 16);
}

SilentListener::~SilentListener() { close(_fd); }

ClosedPort::ClosedPort() { _fd = BindLoopback(_port); }

ClosedPort::~ClosedPort() { close(_fd); }

std::string Answer(const std::string& status, const std::string& headerLines, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\n" + headerLines + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace nettest
