/*
 * Exercises the HTTP client against small servers on the loopback interface and against ports that
 * stay silent or closed. A test hands a request and a callback to Http::Send, and the callback
 * runs later, when the test's own thread calls Http::DeliverCompleted. PumpUntil repeats that call
 * until a condition holds, and Fetch joins sending and waiting into one step. Tests about timing
 * and cancelling call Send and DeliverCompleted themselves, because the moment of delivery is what
 * they check.
 */
#include "engine/net/Http.h"
#include "engine/net/HttpDate.h"

#include "engine/log/Log.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>

namespace engine {
// Readable names in failure messages.
void PrintTo(HttpError kind, std::ostream* os) {
    // Indexed by the enum's numeric value, so the list has to keep the order of HttpError and grow
    // with it, or the lookup gives a wrong name or reads past the end. gtest finds this function
    // through the enum's namespace, which is why it stands in engine.
    const char* names[] = {"None", "BadRequest", "Offline", "Timeout", "Connect", "TooLarge", "Status", "Transfer"};
    *os << names[static_cast<int>(kind)];
}
}  // namespace engine

using namespace engine;
using namespace std::chrono_literals;
using nettest::Answer;
using nettest::ClosedPort;
using nettest::LoopbackServer;
using nettest::SilentListener;

namespace {

// Calls DeliverCompleted the way the frame loop does until `done` holds (or a generous limit).
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = 5000ms) {
    // steady_clock keeps the limit right even if the system time is changed during the wait.
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Http::DeliverCompleted();
        // The condition is tested before the deadline, so an answer delivered in the last round
        // still counts. At least one delivery happens, whatever the limit.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
}

void PumpFor(std::chrono::milliseconds span) {
    // The condition never holds, so this delivers for the whole span. It is used to show that
    // nothing more arrives.
    PumpUntil([] { return false; }, span);
}

HttpRequest Get(std::string url) {
    HttpRequest request;
    request.Url = std::move(url);
    // Shorter than the 5 s limit of PumpUntil, so a stuck transfer comes back as a time-out answer
    // and not as no answer at all.
    request.TimeoutSeconds = 3;
    return request;
}

// Sends and waits for the answer; none when it never came.
std::optional<HttpResponse> Fetch(HttpRequest request) {
    std::optional<HttpResponse> answer;
    // The response is copied out, because the callback only receives a reference to it.
    Http::Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
    PumpUntil([&] { return answer.has_value(); });
    return answer;
}

// The client is static and outlives a single test. Each test therefore sets offline mode for
// itself, and the shutdown afterwards drops whatever it left unanswered, so that no callback runs
// during a later test.
class HttpTest : public ::testing::Test {
protected:
    // Nothing here may leave this machine.
    void SetUp() override { Http::SetOffline(true); }
    void TearDown() override { Http::Shutdown(); }
};

TEST_F(HttpTest, GetReturnsStatusBodyAndSendsHeaders) {
    LoopbackServer server([](const std::string&) { return Answer("200 OK", "", "hello farm"); });
    HttpRequest request = Get(server.Url("/crops?id=7"));
    request.Headers = {{"X-Parcel", "north field"}};
    auto r = Fetch(request);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Ok) << r->Error;
    EXPECT_EQ(r->ErrorKind, HttpError::None);
    EXPECT_EQ(r->StatusCode, 200);
    EXPECT_EQ(r->Body, "hello farm");
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string sent = server.Requests()[0];
    // rfind with position 0 can match only at the very start, which makes this a starts-with check
    // on the request line.
    EXPECT_EQ(sent.rfind("GET /crops?id=7 HTTP/1.1\r\n", 0), 0u) << sent;
    // The line breaks on both sides make sure the header stands as a whole line of its own.
    EXPECT_NE(sent.find("\r\nX-Parcel: north field\r\n"), std::string::npos) << sent;
}

TEST_F(HttpTest, HeadReadsTheDateHeader) {
    // A HEAD answer announces a length but carries no body; the client must not wait for one.
    LoopbackServer server([](const std::string&) {
        // Written out by hand because the announced 5000 bytes must not match the body, which is
        // missing.
        return std::string("HTTP/1.1 200 OK\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
                           "Content-Length: 5000\r\n\r\n");
    });
    HttpRequest request = Get(server.Url());
    request.Method = HttpMethod::Head;
    auto r = Fetch(request);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Ok) << r->Error;
    EXPECT_TRUE(r->Body.empty());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind("HEAD / HTTP/1.1\r\n", 0), 0u);
    auto date = r->Header("date");
    ASSERT_TRUE(date);
    auto when = ParseHttpDate(*date);
    ASSERT_TRUE(when);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(when->time_since_epoch()).count(), 784111777);
}

TEST_F(HttpTest, HeaderLookupIgnoresLetterCase) {
    LoopbackServer server([](const std::string&) {
        // The value has blanks on both sides that must be trimmed, and Set-Cookie comes twice in
        // different case to show that the first one wins.
        return Answer("200 OK", "x-FARM-token:   abc  \r\nSet-Cookie: first\r\nSET-COOKIE: second\r\n", "");
    });
    auto r = Fetch(Get(server.Url()));
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->Ok) << r->Error;
    for (const char* name : {"x-farm-token", "X-Farm-Token", "X-FARM-TOKEN"}) {
        auto value = r->Header(name);
        ASSERT_TRUE(value) << name;
        EXPECT_EQ(*value, "abc") << name;
    }
    EXPECT_EQ(r->Header("set-cookie"), "first");
    // A name has to match as a whole: neither a shorter prefix nor a longer name may find the
    // header.
    EXPECT_FALSE(r->Header("x-farm"));
    EXPECT_FALSE(r->Header("x-farm-token-2"));
}

TEST_F(HttpTest, ErrorStatusFailsButKeepsTheAnswer) {
    LoopbackServer server([](const std::string&) { return Answer("404 Not Found", "X-Why: gone\r\n", "no crop"); });
    auto r = Fetch(Get(server.Url()));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    // A 404 is a failure of its own kind, yet status, body and headers stay readable for the
    // caller.
    EXPECT_EQ(r->ErrorKind, HttpError::Status);
    EXPECT_EQ(r->StatusCode, 404);
    EXPECT_EQ(r->Body, "no crop");
    EXPECT_EQ(r->Header("x-why"), "gone");
}

TEST_F(HttpTest, RedirectsFollowedOnlyWhenAsked) {
    LoopbackServer server([](const std::string& request) {
        // The blank after the path keeps this from matching a longer path that starts the same
        // way.
        if (request.rfind("GET /old ", 0) == 0)
            return Answer("302 Found", "Location: /new\r\nX-Hop: first\r\n", "moving");
        return Answer("200 OK", "", "arrived");
    });
    struct Case {
        bool follow;
        long status;
        const char* body;
        bool hasLocation;
    };
    // When redirects are followed the client ends at /new with status 200. When they are not, the
    // 302 itself is the answer and counts as Ok, with its Location left for the caller to read.
    for (Case c : {Case{true, 200, "arrived", false}, Case{false, 302, "moving", true}}) {
        HttpRequest request = Get(server.Url("/old"));
        request.FollowRedirects = c.follow;
        auto r = Fetch(request);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->Ok) << r->Error;
        EXPECT_EQ(r->StatusCode, c.status);
        EXPECT_EQ(r->Body, c.body);
        // Only the last answer's headers are kept.
        EXPECT_EQ(r->Header("location").has_value(), c.hasLocation);
        EXPECT_EQ(r->Header("x-hop").has_value(), c.hasLocation);
    }
}

TEST_F(HttpTest, RedirectLoopIsCutOff) {
    LoopbackServer server([](const std::string&) { return Answer("302 Found", "Location: /again\r\n", ""); }, 32);
    // Get leaves FollowRedirects untouched, so the request count below also shows that following
    // is the default.
    auto r = Fetch(Get(server.Url("/again")));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(r->ErrorKind, HttpError::Transfer);
    // The first request plus MaxRedirects followed ones.
    EXPECT_EQ(server.Requests().size(), static_cast<size_t>(Http::MaxRedirects + 1));
}

TEST_F(HttpTest, RedirectToAnotherSchemeIsRefused) {
    LoopbackServer server([](const std::string&) { return Answer("302 Found", "Location: file:///etc/passwd\r\n", ""); });
    auto r = Fetch(Get(server.Url()));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(r->ErrorKind, HttpError::Transfer);
    // A client that followed the redirect would have the file's text in its body.
    EXPECT_EQ(r->Body.find("root:"), std::string::npos);
}

TEST_F(HttpTest, TimesOutAgainstAServerThatNeverAnswers) {
    SilentListener silent;
    HttpRequest request = Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    request.TimeoutSeconds = 0.3;
    auto r = Fetch(request);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(r->ErrorKind, HttpError::Timeout) << r->Error;
    // No status line ever arrived, so the status stays 0.
    EXPECT_EQ(r->StatusCode, 0);
}

TEST_F(HttpTest, ConnectionRefused) {
    ClosedPort closed;
    auto r = Fetch(Get("http://127.0.0.1:" + std::to_string(closed.Port()) + "/"));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(r->ErrorKind, HttpError::Connect) << r->Error;
    EXPECT_FALSE(r->Error.empty());
}

TEST_F(HttpTest, CallbacksRunOnlyInDeliverCompletedOnTheCallingThread) {
    LoopbackServer server([](const std::string&) { return Answer("200 OK", "", "x"); });
    int calls = 0;
    std::thread::id callbackThread;
    Http::Send(Get(server.Url()), [&](const HttpResponse&) {
        ++calls;
        callbackThread = std::this_thread::get_id();
    });
    // Waits up to 2500 * 2 ms = 5 s for the server without delivering anything, so that the
    // transfer finishes while the callback is still held back.
    for (int i = 0; i < 2500 && server.Answered() == 0; ++i) std::this_thread::sleep_for(2ms);
    ASSERT_EQ(server.Answered(), 1);
    std::this_thread::sleep_for(200ms);  // time for the worker to finish the transfer
    // The answer has arrived by now, but the callback must still wait for a call to
    // DeliverCompleted.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // Further deliveries must not run the same callback again.
    PumpFor(50ms);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, OfflineRefusesEveryHostButThisMachine) {
    ClosedPort closed;
    const std::string port = std::to_string(closed.Port());
    struct Case {
        std::string url;
        bool refused;
    };
    // Names that merely begin like a local address belong to other hosts and are refused, as is an
    // outside IPv4 address written in IPv6 form. The whole 127 block, the IPv6 loopback address
    // and localhost in any letter case count as this machine.
    const Case cases[] = {
        {"http://example.com/", true},
        {"https://93.184.216.34/", true},
        {"http://10.0.0.1:" + port + "/", true},
        {"http://[2001:db8::1]/", true},
        {"http://[::ffff:10.0.0.1]/", true},
        {"http://127.0.0.1.example.com/", true},
        {"http://localhost.example/", true},
        {"http://127.0.0.1:" + port + "/", false},
        {"http://127.7.7.7:" + port + "/", false},
        {"http://LOCALHOST:" + port + "/", false},
        {"http://[::1]:" + port + "/", false},
    };
    for (const Case& c : cases) {
        std::optional<HttpResponse> answer;
        HttpRequest request = Get(c.url);
        request.TimeoutSeconds = 2;
        Http::Send(request, [&](const HttpResponse& r) { answer = r; });
        // Send must not call back by itself, even when it can refuse the request straight away.
        EXPECT_FALSE(answer) << c.url;
        if (c.refused) {
            Http::DeliverCompleted();  // refused at once: the very next delivery answers
            ASSERT_TRUE(answer) << c.url;
        } else {
            ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); })) << c.url;
        }
        EXPECT_FALSE(answer->Ok) << c.url;
        // The local addresses fail too, but for another reason. Comparing the two booleans checks
        // both directions: Offline for each refused host and for none of the others.
        EXPECT_EQ(answer->ErrorKind == HttpError::Offline, c.refused) << c.url << ": " << answer->Error;
    }
}

TEST_F(HttpTest, OfflineRefusesARedirectToAnOutsideAddress) {
    // 192.0.2.1 is a documentation address: nothing answers there, so without the guard this
    // would end in a time-out instead.
    LoopbackServer server([](const std::string&) { return Answer("302 Found", "Location: http://192.0.2.1/\r\n", ""); });
    // The first address is local and allowed, so this passes only if the rule is applied again to
    // the target of the redirect.
    auto r = Fetch(Get(server.Url()));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(r->ErrorKind, HttpError::Offline) << r->Error;
}

TEST_F(HttpTest, OnlyHttpAndHttpsAddressesAreAccepted) {
    // Covers other schemes in both letter cases, texts without a scheme or host, a port above
    // 65535, and a line break that would otherwise put an extra header into the request.
    for (const char* url : {"file:///etc/passwd", "FILE:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/",
                            "javascript:alert(1)", "", "not an address", "127.0.0.1:80/", "http://",
                            "http://127.0.0.1:99999/", "http://127.0.0.1/\r\nX-Evil: 1"}) {
        std::optional<HttpResponse> answer;
        Http::Send(Get(url), [&](const HttpResponse& r) { answer = r; });
        EXPECT_FALSE(answer) << url;
        // A single delivery has to be enough: a bad address is answered without any transfer.
        Http::DeliverCompleted();
        ASSERT_TRUE(answer) << url;
        EXPECT_FALSE(answer->Ok) << url;
        EXPECT_EQ(answer->ErrorKind, HttpError::BadRequest) << url << ": " << answer->Error;
    }
}

TEST_F(HttpTest, RequestHeadersWithLineBreaksAreRefused) {
    LoopbackServer server([](const std::string&) { return Answer("200 OK", "", ""); });
    // A line break in a name or value would end the header and begin another, and a colon inside
    // the name would move the point where name and value part. An empty name is refused as well.
    const std::pair<std::string, std::string> headers[] = {
        {"X-Farm", "a\r\nX-Evil: 1"}, {"X-Farm\nX-Evil", "1"}, {"X-Farm: 1", "2"}, {"", "1"}};
    for (const auto& header : headers) {
        HttpRequest request = Get(server.Url());
        request.Headers = {header};
        auto r = Fetch(request);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->ErrorKind, HttpError::BadRequest) << header.first;
    }
    // The refusal has to come before anything is sent, so the server must not have seen a single
    // request.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTest, BodySizeIsBounded) {
    // The limit itself is still allowed, and one byte more is too much.
    const std::string atLimit(Http::MaxBodyBytes, 'a');
    const std::string overLimit(Http::MaxBodyBytes + 1, 'a');
    struct Case {
        std::string answer;
        bool ok;
    };
    const Case cases[] = {
        {Answer("200 OK", "", atLimit), true},
        {Answer("200 OK", "", overLimit), false},  // refused from its announced length
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + overLimit, false},  // no length: cut while reading
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string answer = cases[i].answer;
        LoopbackServer server([&](const std::string&) { return answer; });
        auto r = Fetch(Get(server.Url()));
        ASSERT_TRUE(r) << i;
        EXPECT_EQ(r->Ok, cases[i].ok) << i << ": " << r->Error;
        if (cases[i].ok) {
            EXPECT_EQ(r->Body.size(), Http::MaxBodyBytes);
        } else {
            EXPECT_EQ(r->ErrorKind, HttpError::TooLarge) << i << ": " << r->Error;
            // Even when the transfer is cut short, what was kept of the body stays within the
            // limit.
            EXPECT_LE(r->Body.size(), Http::MaxBodyBytes);
        }
    }
}

TEST_F(HttpTest, CancelledRequestsNeverCallBack) {
    SilentListener silent;
    LoopbackServer server([](const std::string&) { return Answer("200 OK", "", "x"); });
    int calls = 0;
    HttpRequest waiting = Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    // Long enough that this request cannot time out, and so be answered, while the test runs.
    waiting.TimeoutSeconds = 30;
    // The three requests are cancelled at different stages: one still waiting for the silent
    // server, one answered but not yet delivered, and one refused before it was sent. All raise
    // the same counter, which must stay 0.
    HttpHandle inFlight = Http::Send(waiting, [&](const HttpResponse&) { ++calls; });
    HttpHandle finished = Http::Send(Get(server.Url()), [&](const HttpResponse&) { ++calls; });
    HttpHandle refused = Http::Send(Get("file:///x"), [&](const HttpResponse&) { ++calls; });
    // Sleeps without delivering, so the finished request stays pending and can still be cancelled.
    for (int i = 0; i < 2500 && server.Answered() == 0; ++i) std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(Http::Cancel(inFlight));
    EXPECT_TRUE(Http::Cancel(finished));
    EXPECT_TRUE(Http::Cancel(refused));
    // A second cancel finds nothing left to do, and a default handle names no request. Both report
    // false.
    EXPECT_FALSE(Http::Cancel(inFlight));
    EXPECT_FALSE(Http::Cancel(HttpHandle{}));
    PumpFor(300ms);
    EXPECT_EQ(calls, 0);
    // A delivered request can no longer be cancelled.
    HttpHandle done = Http::Send(Get("file:///y"), [&](const HttpResponse&) { ++calls; });
    // The address is refused at once, so this one delivery runs the callback, and the handle is
    // spent from then on.
    Http::DeliverCompleted();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Http::Cancel(done));
}

TEST_F(HttpTest, CancelFromAnEarlierCallbackOfTheSameDelivery) {
    int laterCalls = 0;
    HttpHandle later;
    // Both requests are refused at once, so both are due in the same delivery, in the order they
    // were sent. The callback takes `later` by reference because the handle is assigned only after
    // this call.
    Http::Send(Get("file:///first"), [&](const HttpResponse&) { Http::Cancel(later); });
    later = Http::Send(Get("file:///second"), [&](const HttpResponse&) { ++laterCalls; });
    Http::DeliverCompleted();
    // The second delivery shows that the cancelled callback was dropped and not just put off.
    Http::DeliverCompleted();
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(HttpTest, RequestSentFromACallbackIsAnsweredOnTheNextDelivery) {
    int first = 0, second = 0;
    Http::Send(Get("file:///a"), [&](const HttpResponse&) {
        ++first;
        // This answer is ready at once but must wait for the next delivery; otherwise a callback
        // that keeps sending could hold one DeliverCompleted call for ever.
        Http::Send(Get("file:///b"), [&](const HttpResponse&) { ++second; });
    });
    Http::DeliverCompleted();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    Http::DeliverCompleted();
    EXPECT_EQ(second, 1);
}

TEST_F(HttpTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    ScopedLogCapture log;
    int calls = 0;
    // The throwing callback is sent first, so the counter of the second one shows that delivery
    // goes on after the exception.
    Http::Send(Get("file:///a"), [](const HttpResponse&) { throw std::runtime_error("crop blight"); });
    Http::Send(Get("file:///b"), [&](const HttpResponse&) { ++calls; });
    EXPECT_NO_THROW(Http::DeliverCompleted());
    EXPECT_EQ(calls, 1);
    // The exception's own text has to reach the log, at Error level.
    EXPECT_TRUE(log.Contains("crop blight", LogLevel::Error));
}

TEST_F(HttpTest, ShutdownDropsPendingAnswersAndTheClientStartsAgain) {
    SilentListener silent;
    int calls = 0;
    HttpRequest waiting = Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    waiting.TimeoutSeconds = 30;
    Http::Send(waiting, [&](const HttpResponse&) { ++calls; });
    Http::Send(Get("file:///x"), [&](const HttpResponse&) { ++calls; });
    // One request is in flight and one is refused but not yet delivered. Shutdown has to discard
    // both kinds.
    Http::Shutdown();
    PumpFor(100ms);
    EXPECT_EQ(calls, 0);

    LoopbackServer server([](const std::string&) { return Answer("200 OK", "", "again"); });
    // No separate start call is needed: the first Send after a shutdown brings the client back up.
    auto r = Fetch(Get(server.Url()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Body, "again");
}

TEST_F(HttpTest, LogLinesNameTheHostButNoCredentialsOrQuery) {
    LoopbackServer server([](const std::string&) { return Answer("200 OK", "", ""); });
    ClosedPort closed;
    ScopedLogCapture log;
    const std::string base = "farmer:s3cret@127.0.0.1:";
    // An open and a closed port, so that the log lines of a success and of a failure are both
    // covered.
    for (int port : {server.Port(), closed.Port()}) {
        auto r = Fetch(Get("http://" + base + std::to_string(port) + "/barn/secretpath?token=hunter2"));
        ASSERT_TRUE(r);
    }
    EXPECT_TRUE(log.Contains("127.0.0.1:" + std::to_string(server.Port())));
    EXPECT_TRUE(log.Contains("127.0.0.1:" + std::to_string(closed.Port())));
    // User name, password, path and query each have their own distinct word, so a failure shows
    // which part got into the log.
    for (const char* secret : {"farmer", "s3cret", "secretpath", "hunter2"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

// Leaving the program with a transfer in flight must not wait for it.
TEST(HttpExitDeathTest, ExitWithATransferInFlightDoesNotHang) {
    // In this style gtest runs the test program afresh for the child and does not merely fork. A
    // fork copies only the calling thread, which does not suit a client that works on another one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SilentListener silent;
    // std::exit runs the static destructors, where a client could end up waiting for its transfer.
    // The request may take 60 s, far longer than the alarm, so such a wait cannot pass as a clean
    // exit. Offline mode is set inside the block because no fixture does it here.
    EXPECT_EXIT(
        {
            alarm(10);  // a hang ends in SIGALRM instead of a clean exit
            Http::SetOffline(true);
            HttpRequest request = Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
            request.TimeoutSeconds = 60;
            Http::Send(request, [](const HttpResponse&) {});
            std::this_thread::sleep_for(50ms);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
