#pragma once
// The game's HTTP client. Send starts a transfer on the client's background thread; the
// answer is queued and handed to the callback by DeliverCompleted, which the frame loop calls
// once per frame on the main thread. Callbacks never run on the background thread, and a
// request refused up front (bad address, offline) is answered on the next DeliverCompleted
// too, never inside Send.
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

struct HttpHandle {
    std::uint64_t Id = 0;
    bool IsValid() const { return Id != 0; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class Http {
public:
    static constexpr std::size_t MaxBodyBytes = 4 * 1024 * 1024;
    static constexpr std::size_t MaxHeaderBytes = 256 * 1024;
    static constexpr long MaxRedirects = 5;

    // The callback may be empty (fire and forget).
    static HttpHandle Send(HttpRequest request, HttpCallback callback);
    // The callback of that request will not be called. False when it was already delivered,
    // cancelled or never existed.
    static bool Cancel(HttpHandle handle);
    // Main thread only: calls the callbacks of the transfers finished so far. Answers that
    // arrive while it runs (a callback's own refused request, say) wait for the next call.
    static void DeliverCompleted();
    // Stops every transfer and drops every undelivered answer; no callback runs afterwards.
    // Send starts the client again. Also done at exit.
    static void Shutdown();

    // Offline: only this machine (localhost, 127.0.0.0/8, ::1) may be contacted; anything
    // else fails at once with HttpError::Offline. Tests and headless runs set it.
    static void SetOffline(bool offline);
    static bool IsOffline();
};

}  // namespace engine
