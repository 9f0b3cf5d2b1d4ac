/*
 * Runs HTTP requests on one background thread and hands the answers back on the thread that calls
 * DeliverCompleted. Send checks the request, builds a Transfer, registers the callback under an id
 * and queues the transfer; the worker drives it through libcurl and queues a Completed;
 * DeliverCompleted matches the id to its callback and calls it. Refused requests take that same
 * last step, so no callback runs inside Send. One mutex guards what the two threads share and is
 * released while callbacks run. The worker starts with the first transfer that can be built, and
 * again for one sent after Shutdown.
 */
#include "engine/net/Http.h"

#include "engine/log/Log.h"

#include "engine/net/CurlApi.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr double kDefaultTimeoutSeconds = 10.0;
constexpr double kLongestTimeoutSeconds = 24 * 60 * 60;

// Reached only once a transfer is being prepared, which first checks the library is there.
const CurlApi& Curl() { return *CurlApi::Get(); }

struct UrlDeleter {
    void operator()(CURLU* url) const { Curl().url_cleanup(url); }
};
using UrlPtr = std::unique_ptr<CURLU, UrlDeleter>;

// Returns an empty string for a part the address lacks. The text is allocated by libcurl, so it is
// copied and then released with libcurl's own free.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (Curl().url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string result(text);
    Curl().free(text);
    return result;
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values, hence the cast for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsLoopbackV4(const in_addr& address) { return (ntohl(address.s_addr) >> 24) == 127; }

bool IsLoopbackV6(const in6_addr& address) {
    if (IN6_IS_ADDR_LOOPBACK(&address)) return true;
    if (IN6_IS_ADDR_V4MAPPED(&address)) return address.s6_addr[12] == 127;
    return false;
}

// The host part of an address as the URL parser gives it: a name, a dotted IPv4 address or
// a bracketed IPv6 one.
bool IsLoopbackHost(std::string host) {
    host = Lower(std::move(host));
    // A fully qualified name may end in a dot, so "localhost." is treated as "localhost".
    if (!host.empty() && host.back() == '.') host.pop_back();
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return IsLoopbackV4(v4);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        std::string inner = host.substr(1, host.size() - 2);
        in6_addr v6{};
        if (inet_pton(AF_INET6, inner.c_str(), &v6) == 1) return IsLoopbackV6(v6);
    }
    // Other names are turned down without a lookup, even one that would resolve to this machine.
    return false;
}

bool IsLoopbackAddress(const sockaddr* address) {
    if (address->sa_family == AF_INET) return IsLoopbackV4(reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
    if (address->sa_family == AF_INET6)
        return IsLoopbackV6(reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    return false;
}

// The result is a view into the caller's characters and must not outlive them.
std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A line break inside a header would end it and start another one in the request.
bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// One request in flight. Owned by the main thread until it is queued for the worker, then by
// the worker; the callback never leaves the main thread.
struct Transfer {
    std::uint64_t id = 0;
    // The easy handle refers to this URL rather than owning it. The destructor body cleans up the
    // easy handle first, and members are destroyed only after that.
    UrlPtr url;
    CURL* easy = nullptr;
    // libcurl does not copy the list, so it has to live until the easy handle is gone.
    curl_slist* headers = nullptr;
    bool offline = false;
    HttpResponse response;
    // libcurl writes here during the transfer. Its address, like that of the Transfer itself, is
    // given to libcurl, so a Transfer is held by unique_ptr and never relocated.
    char errorText[CURL_ERROR_SIZE] = {};
    std::size_t headerBytes = 0;
    // These flags record why a callback stopped the transfer, since libcurl's result code alone
    // would not tell Finish.
    bool bodyTooLarge = false;
    bool headersTooLarge = false;
    bool addressRefused = false;

    ~Transfer() {
        if (easy) Curl().easy_cleanup(easy);
        if (headers) Curl().slist_free_all(headers);
    }
};

// libcurl passes one complete header line per call; returning anything but its length aborts the
// transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t length = size * count;
    // The count is not reset on a new status line, so the limit covers the headers of all
    // redirects together.
    t.headerBytes += length;
    if (t.headerBytes > Http::MaxHeaderBytes) {
        t.headersTooLarge = true;
        return 0;
    }
    std::string_view line = Trim(std::string_view(data, length));
    if (line.substr(0, 5) == "HTTP/") {
        // A new status line: an interim or redirect answer came before; keep only the last.
        t.response.Headers.clear();
        t.response.Body.clear();
        return length;
    }
    size_t colon = line.find(':');
    // Skips the blank line that ends the headers and lines without a name. Only the first colon
    // splits: "Host: a:80" gives "Host" and "a:80". Repeated names stay as separate entries.
    if (colon == std::string_view::npos || colon == 0) return length;
    t.response.Headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                    std::string(Trim(line.substr(colon + 1))));
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t length = size * count;
    // A body of exactly MaxBodyBytes is accepted. Counting here also covers answers that announce
    // no length, which the size option set in Prepare cannot refuse up front.
    if (t.response.Body.size() + length > Http::MaxBodyBytes) {
        t.bodyTooLarge = true;
        return 0;
    }
    t.response.Body.append(data, length);
    return length;
}

// Offline, every connection is checked again at the socket: a redirect or a name that
// resolves elsewhere must not leave this machine either.
curl_socket_t OnOpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address) {
    auto& t = *static_cast<Transfer*>(user);
    if (t.offline && !IsLoopbackAddress(&address->addr)) {
        t.addressRefused = true;
        return CURL_SOCKET_BAD;
    }
    // This callback replaces libcurl's own socket creation, so it must open the socket itself.
    // SOCK_CLOEXEC keeps the descriptor out of programs started by exec.
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

void Fail(HttpResponse& response, HttpError kind, std::string error) {
    response.Ok = false;
    response.ErrorKind = kind;
    response.Error = std::move(error);
}

// Turns libcurl's result into the response. It needs the easy handle still alive, as the status
// code is read from it.
void Finish(Transfer& t, CURLcode result) {
    HttpResponse& r = t.response;
    long status = 0;
    Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.StatusCode = status;
    if (result == CURLE_OK) {
        // An answer of 400 or above is a failure, but its headers and body stay in the response
        // for the callback to read.
        if (status >= 400)
            Fail(r, HttpError::Status, "HTTP " + std::to_string(status));
        else
            r.Ok = true;
        return;
    }
    std::string detail = t.errorText[0] ? std::string(Trim(t.errorText)) : Curl().easy_strerror(result);
    // The flags are tested before the result codes: a refused socket would otherwise look like a
    // failed connection, and a body cut off by OnBody like a general transfer error.
    if (t.addressRefused) {
        Fail(r, HttpError::Offline, "offline: the address is not this machine");
    } else if (t.bodyTooLarge || t.headersTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        Fail(r, HttpError::TooLarge, t.headersTooLarge ? "response headers too large" : "response body too large");
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        Fail(r, HttpError::Timeout, detail);
    } else if (result == CURLE_COULDNT_CONNECT || result == CURLE_COULDNT_RESOLVE_HOST ||
               result == CURLE_COULDNT_RESOLVE_PROXY || result == CURLE_RECV_ERROR ||
               result == CURLE_SEND_ERROR || result == CURLE_GOT_NOTHING) {
        Fail(r, HttpError::Connect, detail);
    } else {
        Fail(r, HttpError::Transfer, detail);
    }
}

struct Completed {
    std::uint64_t id = 0;
    HttpResponse response;
};

// Waits under the request's id until DeliverCompleted, Cancel or Stop takes it out. The method is
// kept as a bare pointer, so it must point to text that outlives the request.
struct Pending {
    HttpCallback callback;
    const char* method = "GET";
    std::string target;  // scheme, host and port only: paths and queries may hold secrets
};

class Client {
public:
    ~Client() { Stop(); }

    // Guards the containers, both flags, and the starting and stopping of the worker. The two
    // atomics are used without it.
    std::mutex mutex;
    std::unordered_map<std::uint64_t, Pending> pending;
    std::deque<Completed> completed;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<std::uint64_t> cancels;
    bool stopping = false;
    // True while DeliverCompleted is working through a batch, so that a callback calling it again
    // returns at once.
    bool delivering = false;
    // Set before the worker starts and cleared only after it is joined, which is why Run can use
    // it without the lock.
    CURLM* multi = nullptr;
    std::thread worker;
    std::atomic<bool> offline{false};
    // Starts at 1, so the default id 0 in Transfer and Completed belongs to no request.
    std::atomic<std::uint64_t> nextId{1};

    // Caller holds the lock.
    bool EnsureWorker() {
        // A joinable thread means the worker is running; Stop moves it out, so the next request
        // starts a new one.
        if (worker.joinable()) return true;
        multi = Curl().multi_init();
        if (!multi) return false;
        stopping = false;
        worker = std::thread([this] { Run(); });
        return true;
    }

    // Ends the worker and drops everything outstanding without calling any callback. The client
    // can be used again afterwards.
    void Stop() {
        std::thread running;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            // Cuts short the worker's poll, which could otherwise delay the join by up to a
            // second.
            if (multi) Curl().multi_wakeup(multi);
            running = std::move(worker);
        }
        // Joined without the lock, because Run takes the mutex to see `stopping` and would
        // otherwise never get there.
        if (running.joinable()) running.join();
        // Dropped outside the lock: a callback's captures may do anything when destroyed.
        std::unordered_map<std::uint64_t, Pending> droppedPending;
        std::deque<Completed> droppedCompleted;
        std::vector<std::unique_ptr<Transfer>> droppedIncoming;
        {
            std::lock_guard lock(mutex);
            // By now Run has removed its transfers from the multi handle and destroyed them, as
            // must happen before the handle is cleaned up.
            if (multi) Curl().multi_cleanup(multi);
            multi = nullptr;
            stopping = false;
            droppedPending.swap(pending);
            droppedCompleted.swap(completed);
            droppedIncoming.swap(incoming);
            cancels.clear();
        }
    }

private:
    void Run() {
        std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> active;
        auto remove = [&](Transfer& t) { Curl().multi_remove_handle(multi, t.easy); };
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> arrived;
            std::vector<std::uint64_t> cancelled;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Both queues are taken under one lock and arrivals are added first, so a cancel
                // always finds its transfer in `active` unless that transfer has already ended.
                arrived.swap(incoming);
                cancelled.swap(cancels);
            }
            for (auto& t : arrived) {
                if (Curl().multi_add_handle(multi, t->easy) != CURLM_OK) {
                    Fail(t->response, HttpError::Transfer, "could not start the transfer");
                    std::lock_guard lock(mutex);
                    // Reported like any other failure; the Transfer itself is destroyed when
                    // `arrived` goes out of scope.
                    completed.push_back({t->id, std::move(t->response)});
                    continue;
                }
                std::uint64_t id = t->id;
                active.emplace(id, std::move(t));
            }
            for (std::uint64_t id : cancelled) {
                auto it = active.find(id);
                // The transfer finished before the cancel was seen. Its Completed may still be
                // queued, but DeliverCompleted finds no callback for it.
                if (it == active.end()) continue;
                remove(*it->second);
                active.erase(it);
            }

            int running = 0;
            Curl().multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = Curl().multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                char* data = nullptr;
                // The private pointer set in Prepare leads from the easy handle back to its
                // Transfer.
                Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &data);
                auto* t = reinterpret_cast<Transfer*>(data);
                if (!t) continue;
                CURLcode result = message->data.result;  // read before the handle is removed
                Finish(*t, result);
                remove(*t);
                {
                    std::lock_guard lock(mutex);
                    completed.push_back({t->id, std::move(t->response)});
                }
                active.erase(t->id);
            }
            // Sleeps until a socket is ready, a libcurl timer is due, a wakeup arrives or a second
            // passes. A wakeup sent before the poll begins is remembered, so a request queued in
            // between is not left waiting.
            Curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Handles must leave the multi handle before the map destroys their transfers.
        for (auto& [id, t] : active) remove(*t);
    }
};

Client& TheClient() {
    static Client client;
    return client;
}

void GlobalInit() {
    static std::once_flag once;
    // Send comes here before anything else, so libcurl's global setup is done before the worker
    // exists.
    std::call_once(once, [] {
        if (const CurlApi* api = CurlApi::Get()) api->global_init(CURL_GLOBAL_DEFAULT);
    });
}

// Builds the transfer, or fills `response` with the reason it cannot be made.
std::unique_ptr<Transfer> Prepare(const HttpRequest& request, bool offline, std::string& target,
                                  HttpResponse& response) {
    if (!CurlApi::Get()) {
        Fail(response, HttpError::Transfer, "the HTTP library is not available");
        return nullptr;
    }
    UrlPtr url(Curl().url());
    // The flag lets the parser accept unknown schemes, so that they reach the scheme check below
    // and get its clearer message.
    if (!url || Curl().url_set(url.get(), CURLUPART_URL, request.Url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        Fail(response, HttpError::BadRequest, "malformed address");
        return nullptr;
    }
    std::string scheme = Lower(UrlPart(url.get(), CURLUPART_SCHEME));
    std::string host = UrlPart(url.get(), CURLUPART_HOST);
    std::string port = UrlPart(url.get(), CURLUPART_PORT);
    if (scheme != "http" && scheme != "https") {
        Fail(response, HttpError::BadRequest, "only http and https addresses are allowed");
        return nullptr;
    }
    if (host.empty()) {
        Fail(response, HttpError::BadRequest, "malformed address");
        return nullptr;
    }
    // The port appears only if the address spells it out.
    target = scheme + "://" + host + (port.empty() ? "" : ":" + port);
    if (offline && !IsLoopbackHost(host)) {
        Fail(response, HttpError::Offline, "offline: " + host + " is not this machine");
        return nullptr;
    }

    auto t = std::make_unique<Transfer>();
    // The setting is copied per transfer: switching it later does not affect requests already
    // built.
    t->offline = offline;
    for (const auto& [name, value] : request.Headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
            Fail(response, HttpError::BadRequest, "malformed request header");
            return nullptr;
        }
        std::string line = name + ": " + value;
        // On failure slist_append returns null and leaves the old list intact, so the result is
        // checked before it replaces t->headers and the destructor can still free the list.
        curl_slist* grown = Curl().slist_append(t->headers, line.c_str());
        if (!grown) {
            Fail(response, HttpError::Transfer, "out of memory");
            return nullptr;
        }
        t->headers = grown;
    }

    t->easy = Curl().easy_init();
    if (!t->easy) {
        Fail(response, HttpError::Transfer, "could not start the transfer");
        return nullptr;
    }
    double timeout = request.TimeoutSeconds;
    // Zero, negative, infinite and NaN timeouts all fall back to the default.
    if (!std::isfinite(timeout) || timeout <= 0) timeout = kDefaultTimeoutSeconds;
    timeout = std::min(timeout, kLongestTimeoutSeconds);
    // libcurl reads 0 as no timeout, so very short values become 1 ms: 0.0001 s rounds to 0 and is
    // raised to 1.
    long timeoutMs = std::max(1L, static_cast<long>(std::lround(timeout * 1000.0)));

    CURL* e = t->easy;
    CURLcode rc = CURLE_OK;
    // The first failure sticks and later calls do nothing, so one check after the last option is
    // enough. easy_setopt is variadic: each value must already have the type its option expects,
    // hence 1L rather than 1.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = Curl().easy_setopt(e, option, value);
    };
    // Ownership moves into the Transfer before its pointer is handed to libcurl.
    t->url = std::move(url);
    set(CURLOPT_CURLU, t->url.get());
    set(CURLOPT_PRIVATE, static_cast<void*>(t.get()));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, request.FollowRedirects ? 1L : 0L);
    set(CURLOPT_MAXREDIRS, Http::MaxRedirects);
    set(CURLOPT_TIMEOUT_MS, timeoutMs);
    set(CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // HEAD asks for headers only; every other method value is sent as GET.
    if (request.Method == HttpMethod::Head)
        set(CURLOPT_NOBODY, 1L);
    else
        set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_HEADERFUNCTION, &OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(t.get()));
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(t.get()));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Http::MaxBodyBytes));
    set(CURLOPT_ERRORBUFFER, t->errorText);
    set(CURLOPT_OPENSOCKETFUNCTION, &OnOpenSocket);
    set(CURLOPT_OPENSOCKETDATA, static_cast<void*>(t.get()));
    set(CURLOPT_USERAGENT, "ParcelFarm");
    if (t->headers) set(CURLOPT_HTTPHEADER, t->headers);
    // Offline means no proxy from the environment either: the loopback host is the target.
    if (offline) set(CURLOPT_PROXY, "");
#if LIBCURL_VERSION_NUM >= 0x075700
    // Do not wait for a name lookup still running when a transfer is dropped (exit, cancel).
    set(CURLOPT_QUICK_EXIT, 1L);
#endif
    if (rc != CURLE_OK) {
        Fail(response, HttpError::Transfer, std::string("could not set up the transfer: ") + Curl().easy_strerror(rc));
        return nullptr;
    }
    return t;
}

}  // namespace

// Returns a handle even when the request is refused; the reason then arrives through the callback
// at a later DeliverCompleted.
HttpHandle Http::Send(HttpRequest request, HttpCallback callback) {
    GlobalInit();
    Client& c = TheClient();
    HttpHandle handle{c.nextId.fetch_add(1)};
    Pending entry{std::move(callback), HttpMethodName(request.Method), {}};
    HttpResponse refused;
    // Done before taking the lock, so the worker is not held up while the request is checked and
    // built.
    auto transfer = Prepare(request, c.offline.load(), entry.target, refused);
    if (transfer) transfer->id = handle.Id;
    Log::Debugf("Http: {} {}", entry.method, entry.target.empty() ? "(bad address)" : entry.target);

    std::lock_guard lock(c.mutex);
    if (transfer && !c.EnsureWorker()) {
        transfer.reset();
        Fail(refused, HttpError::Transfer, "could not start the HTTP client");
    }
    // The callback is registered under the same lock that queues the transfer or the refusal, so a
    // result cannot be delivered before its entry exists.
    c.pending.emplace(handle.Id, std::move(entry));
    if (!transfer) {
        c.completed.push_back({handle.Id, std::move(refused)});
        return handle;
    }
    c.incoming.push_back(std::move(transfer));
    Curl().multi_wakeup(c.multi);
    return handle;
}

// Returns false if the callback has already been taken for delivery, cancelled or dropped. After
// true, the callback will not run.
bool Http::Cancel(HttpHandle handle) {
    if (!handle.IsValid()) return false;
    Client& c = TheClient();
    // Declared outside the locked block so that the callback and any unstarted transfer are
    // destroyed after the mutex is released.
    std::unordered_map<std::uint64_t, Pending>::node_type callback;
    std::unique_ptr<Transfer> notStarted;
    {
        std::lock_guard lock(c.mutex);
        callback = c.pending.extract(handle.Id);
        if (!callback) return false;
        auto it = std::find_if(c.incoming.begin(), c.incoming.end(),
                               [&](const auto& t) { return t->id == handle.Id; });
        // Still queued means the worker has not seen it and it can be dropped here; otherwise it
        // may be running, and only the worker may touch it.
        if (it != c.incoming.end()) {
            notStarted = std::move(*it);
            c.incoming.erase(it);
        } else if (c.multi) {
            c.cancels.push_back(handle.Id);
            Curl().multi_wakeup(c.multi);
        }
    }
    return true;
}

void Http::DeliverCompleted() {
    Client& c = TheClient();
    std::deque<Completed> batch;
    {
        std::lock_guard lock(c.mutex);
        if (c.delivering) return;
        c.delivering = true;
        // Only results present now are handled. Those added by a callback, such as a refused Send,
        // wait for the next call.
        batch.swap(c.completed);
    }
    for (Completed& item : batch) {
        Pending entry;
        {
            // The entry is looked up per item and removed before its callback runs, so an earlier
            // callback in the batch can still cancel a later one.
            std::lock_guard lock(c.mutex);
            auto it = c.pending.find(item.id);
            if (it == c.pending.end()) continue;  // cancelled, or dropped by Shutdown
            entry = std::move(it->second);
            c.pending.erase(it);
        }
        const HttpResponse& r = item.response;
        if (r.Ok)
            Log::Debugf("Http: {} {} answered {}", entry.method, entry.target, r.StatusCode);
        else
            Log::Debugf("Http: {} {} failed: {}", entry.method,
                        entry.target.empty() ? "(bad address)" : entry.target, r.Error);
        if (!entry.callback) continue;
        // An exception is logged and goes no further, so the remaining callbacks run and
        // `delivering` is cleared at the end.
        try {
            entry.callback(r);
        } catch (const std::exception& e) {
            Log::Errorf("Http: callback of {} {} threw: {}", entry.method, entry.target, e.what());
        } catch (...) {
            Log::Errorf("Http: callback of {} {} threw", entry.method, entry.target);
        }
    }
    std::lock_guard lock(c.mutex);
    c.delivering = false;
}

void Http::Shutdown() { TheClient().Stop(); }

// Takes effect for requests sent from now on.
void Http::SetOffline(bool offline) { TheClient().offline = offline; }

bool Http::IsOffline() { return TheClient().offline; }

}  // namespace engine
