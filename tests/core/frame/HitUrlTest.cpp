// HitURL sends a fire-and-forget GET with the given probability; the answer is ignored.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/core/frame/FrameTestSupport.h"
#include "engine/net/Http.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/EngineTest.h"

namespace {

class HitUrlTest : public pf::test::EngineTest {};

TEST_F(HitUrlTest, OnlyARatioAboveTheDrawSendsAndTheAnswerIsIgnored) {
    nettest::LoopbackServer server([](const std::string&) { return nettest::Answer("500 Oops", "", "ignored"); });
    auto scene = pf::test::BuildFrameScene();
    GameManagerBase& manager = *scene.game;
    for (int i = 0; i < 20; ++i) manager.HitURL(server.Url("/never"), 0.0f);
    manager.HitURL(server.Url("/always"), 1.01f);  // above any draw in [0, 1]

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.Answered() < 1 && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 10; ++i) Step();  // the finished request is released without a callback

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /always ", 0), 0u) << requests[0];
}

}  // namespace
