// The network clock against web sites on this machine: the offset read from a "date" header,
// four sites tried in a row from a random one, quiet retries while offline or refused, and
// nothing asked at all without a site set.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/net/Http.h"
#include "engine/scene/GameObject.h"
#include "monetisation/InternetTime.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/EngineTest.h"

namespace pf::test {
namespace {

using namespace std::chrono;
using nettest::LoopbackServer;

// Builds a whole response with an empty body. Each header passed in must bring its own line end,
// because "Content-Length" follows it directly; the blank line at the end closes the head.
std::string Answer(const std::string& status, const std::string& headers = "") {
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: 0\r\n\r\n";
}

// The path asked in a request head ("HEAD /3 HTTP/1.1...").
std::string PathOf(const std::string& request) {
    // In "HEAD /3 HTTP/1.1" the spaces are at 4 and 7, so two characters are taken from position
    // 5: "/3".
    const size_t a = request.find(' ');
    const size_t b = request.find(' ', a + 1);
    return request.substr(a + 1, b - a - 1);
}

// Gives the clock under test a known device time, a reachable network and a loop that delivers web
// answers. Each test sets its own sites before it creates the clock.
class InternetTimeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Http::SetOffline(true);  // this machine only
        // Requests finish on another thread; this hook hands the finished ones over during a
        // frame, so the tests must keep stepping the loop to see an answer.
        _hook = engine::Loop::AddHook(engine::FrameStage::Messages, [] { engine::Http::DeliverCompleted(); }, 0, "http");
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // Thursday 1 January 2026, 08:00:10 on a device eight hours east of Greenwich.
        engine::Clock::UseVirtual(sys_days(year_month_day(year(2026), month(1), day(1))) + seconds(10), hours(8));
    }
    void TearDown() override {
        // The list is static and outlives the component; left filled, it would give sites to the
        // test that needs none.
        InternetTime::reputableSites.clear();
        engine::Loop::RemoveHook(_hook);
        engine::Http::Shutdown();
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        EngineTest::TearDown();
    }
    InternetTime* Clock() {
        auto* go = engine::GameObject::Create("InternetTime");
        auto* clock = go->AddComponent<InternetTime>();
        Step();
        return clock;
    }
    // Frames with a little real time each, so answers from the other thread come in.
    bool WaitFor(const std::function<bool()>& done, int frames = 2000) {
        // Real time has to pass as well as game time, since the server answers on its own thread.
        // The limit on frames makes a missing answer fail the test instead of hanging it.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
            std::this_thread::sleep_for(milliseconds(1));
        }
        // Looks once more, because the last frame may have brought the answer.
        return done();
    }

private:
    engine::Loop::HookId _hook{};
};

TEST_F(InternetTimeTest, TheDateHeaderGivesTheOffsetFromTheDevicesLocalClock) {
    LoopbackServer server([](const std::string&) { return Answer("200 OK", "Date: Thu, 01 Jan 2026 00:00:00 GMT\r\n"); });
    InternetTime::reputableSites = {server.Url("/")};
    InternetTime* clock = Clock();
    EXPECT_FALSE(clock->GetInternetTime()) << "no time before the answer";
    EXPECT_TRUE(clock->Loading());
    ASSERT_TRUE(WaitFor([&] { return clock->Synched(); }));
    EXPECT_FALSE(clock->Loading());
    // Ten seconds behind, less the few frames the answer took.
    const std::int64_t second = engine::TimeSpan::TicksPerSecond;
    // Server time less device time: 00:00:00 - 00:00:10 is -10 s. Frames that pass before the
    // answer make the device later still, so the offset lies at -10 s or a little below, never
    // above.
    EXPECT_LE(clock->TicksOffset(), -10 * second);
    EXPECT_GT(clock->TicksOffset(), -11 * second);
    const auto now = clock->GetInternetTime();
    ASSERT_TRUE(now);
    // Device local time 08:00:10 with the ten seconds taken off is 08:00:00; a result in UTC would
    // show hour 0.
    EXPECT_EQ(now->Hour(), 8) << "local time";
    EXPECT_EQ(now->Minute(), 0);
    EXPECT_EQ(now->Second(), 0);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind("HEAD ", 0), 0u) << server.Requests()[0];
}

TEST_F(InternetTimeTest, FourSitesInARowAreTriedThenTheClockWaitsFourSecondsAndTriesAgain) {
    LoopbackServer server([](const std::string&) { return Answer("503 Service Unavailable"); }, 64);
    for (int i = 0; i < 9; ++i) InternetTime::reputableSites.push_back(server.Url("/" + std::to_string(i)));
    InternetTime* clock = Clock();
    // The server sees the fourth request before the clock has its answer, so the wait also asks
    // that loading has ended.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() >= 4u && !clock->Loading(); }));
    std::vector<std::string> asked;
    for (const auto& r : server.Requests()) asked.push_back(PathOf(r));
    ASSERT_EQ(asked.size(), 4u);
    // The first site is random, so the expected order is worked out from it. Starting at "/7", the
    // four are /7, /8, /0 and /1: the row wraps round after the ninth site.
    const int first = std::stoi(asked[0].substr(1));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(asked[i], "/" + std::to_string((first + i) % 9)) << i;
    EXPECT_FALSE(clock->GetInternetTime());
    // The next round comes after four seconds of real time, even with the game stopped.
    engine::Time::SetTimeScale(0);
    // Half a second short of the pause, so no fifth request may have come. With the time scale at
    // zero, a pause counted in scaled time would never end and the wait below would fail.
    RunFor(3.5);
    EXPECT_EQ(server.Requests().size(), 4u);
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() >= 8u && !clock->Loading(); }));
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(clock->Synched());
}

TEST_F(InternetTimeTest, AnswersThatAreNoTimeCountAsFailedTries) {
    // Refused, an unreadable date, no date at all, then a good one.
    int n = 0;
    // The counter picks the answer by the order of requests, and with a single site all the tries
    // come here. The 404 carries a good date on purpose: the status alone must make it fail.
    LoopbackServer server([&n](const std::string&) {
        switch (n++) {
            case 0: return Answer("404 Not Found", "Date: Thu, 01 Jan 2026 00:00:00 GMT\r\n");
            case 1: return Answer("200 OK", "Date: yesterday\r\n");
            case 2: return Answer("200 OK");
            default: return Answer("200 OK", "Date: Thu, 01 Jan 2026 00:00:05 GMT\r\n");
        }
    });
    InternetTime::reputableSites = {server.Url("/")};
    InternetTime* clock = Clock();
    ASSERT_TRUE(WaitFor([&] { return clock->Synched(); }));
    EXPECT_EQ(server.Requests().size(), 4u);
    // 00:00:05 less 00:00:10 is -5 s. The upper side also shows that the failed tries followed
    // each other at once: a four-second pause between them would have taken the offset to about -9
    // s.
    EXPECT_LE(clock->TicksOffset(), -5 * engine::TimeSpan::TicksPerSecond);
    EXPECT_GT(clock->TicksOffset(), -6 * engine::TimeSpan::TicksPerSecond);
}

TEST_F(InternetTimeTest, OfflineTheClockAsksNobodyAndRetriesQuietlyUntilTheNetworkIsBack) {
    LoopbackServer server([](const std::string&) { return Answer("200 OK", "Date: Thu, 01 Jan 2026 00:00:00 GMT\r\n"); });
    InternetTime::reputableSites = {server.Url("/")};
    // Set before the clock exists, so that even its first try finds no network.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    InternetTime* clock = Clock();
    // Long enough for two of the four-second pauses to pass without a request.
    RunFor(9);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(clock->Loading());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(WaitFor([&] { return clock->Synched(); }));
    // The tries missed while offline are not made up for: one request is enough once the network
    // is back.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(InternetTimeTest, APauseForgetsTheOffsetAndTheResumeMeasuresAgain) {
    LoopbackServer server([](const std::string&) { return Answer("200 OK", "Date: Thu, 01 Jan 2026 00:00:00 GMT\r\n"); });
    InternetTime::reputableSites = {server.Url("/")};
    InternetTime* clock = Clock();
    ASSERT_TRUE(WaitFor([&] { return clock->Synched(); }));
    engine::Application::Pause(true);
    Step();
    // The old offset must go at the pause, not at the resume, so that nobody reads a time measured
    // before it.
    EXPECT_FALSE(clock->Synched());
    EXPECT_TRUE(clock->Loading());
    EXPECT_FALSE(clock->GetInternetTime());
    engine::Application::Pause(false);
    ASSERT_TRUE(WaitFor([&] { return clock->Synched(); }));
    // One request before the pause and one after it.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(InternetTimeTest, WithoutASiteNothingIsAskedAndNothingRetried) {
    InternetTime* clock = Clock();
    // More than two retry pauses, so a retry would have shown itself.
    RunFor(10);
    EXPECT_FALSE(clock->Loading());
    EXPECT_FALSE(clock->GetInternetTime());
    // With this switch a time is given though no offset was ever measured. Hour 8 is the virtual
    // device's local hour.
    clock->UseMachineTime = true;
    const auto now = clock->GetInternetTime();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->Hour(), 8) << "the device's own local time";
}

}  // namespace
}  // namespace pf::test
