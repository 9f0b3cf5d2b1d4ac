// The game side of the publisher SDK: the Java bridge's two paths, the ad manager's
// callbacks and audio, result records, native placement and the configuration answer.
#include <gtest/gtest.h>

#include <array>

#include "engine/audio/AudioListener.h"
#include "engine/device/JavaBridge.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/Vorn/ADParam.h"
#include "monetisation/Vorn/AndroidBridge.h"
#include "monetisation/Vorn/CoreManager.h"
#include "monetisation/Vorn/PayManager.h"
#include "monetisation/Vorn/ToolManager.h"
#include "tests/monetisation/MonetisationTest.h"

using engine::LogLevel;
using engine::ScopedLogCapture;
using SdkPath = SimulatedVornSdk::BridgePath;

namespace pf::test {
namespace {

// Tests the game's managers against the simulated SDK, from the Java call going out to the message
// coming back. A request registers its callback under the placement's name, the bridge carries the
// call, and the result returns as text through the message router in a later frame. The managers
// are singletons and the audio pause is global, so one request's leftovers could reach the next.
// Tests that need control over the answer stop the SDK from replying and send the message
// themselves.
class VornBridgeTest : public MonetisationTest {
protected:
    Vorn::ADManager& Ads() { return *Vorn::ADManager::Instance(); }
    // A placement the SDK has, answering `result` when shown.
    void Ready(const std::string& place, int result = 0) {
        // The result is the SDK's own code, where 0 is success and 1 is failure, not the game's
        // enum.
        SimulatedVornSdk::Placement(place).ready = true;
        SimulatedVornSdk::Placement(place).result = result;
    }
};

// One way for calls to reach Java. The warnings count the classes looked for in vain before it:
// none for the bridge class, one for the fallback, two when the activity has to serve.
struct PathCase {
    const char* name;
    SdkPath path;
    const char* recorded;
    int missingClassWarnings;
};
// GoogleTest finds this by argument type, so it has to stay in the struct's namespace. Without it
// a failing case would be printed as raw bytes.
inline void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }


class BridgePathTest : public VornBridgeTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(BridgePathTest, CallsReachTheSdkOnTheBridgeClassItsFallbackOrTheActivity) {
    const PathCase c = GetParam();
    SimulatedVornSdk::Install("stub", c.path);
    SimulatedVornSdk::Settings().channel = "oppo";
    ScopedLogCapture log;

    EXPECT_EQ(Vorn::CoreManager::Instance()->GetChannel(), "oppo");
    Vorn::ToolManager::Instance()->ShockPhone();

    int warnings = 0;
    for (auto& e : log.Sink().Entries())
        if (e.line.find("AndroidBridge:OnsingletonInit can't find '") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, c.missingClassWarnings);
    // One call from GetChannel and one from ShockPhone; an extra or repeated call on another path
    // would break the count.
    ASSERT_EQ(SimulatedVornSdk::Calls().size(), 2u);
    for (const auto& call : SimulatedVornSdk::Calls()) EXPECT_EQ(call.path, c.recorded) << call.method;
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, BridgePathTest,
                         ::testing::Values(PathCase{"bridge_class", SdkPath::BridgeClass, "bridge", 0},
                                           PathCase{"fallback_class", SdkPath::FallbackClass, "fallback", 1},
                                           PathCase{"activity", SdkPath::Activity, "activity", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VornBridgeTest, WithoutBridgeClassOrActivityCallsDoNothingAfterTheError) {
    SimulatedVornSdk::Install("stub", SdkPath::Activity);
    // An empty class in place of the player has no current activity to give. The bridge is
    // released afterwards because it looks its classes up when it is created, and an instance made
    // earlier would keep the old ones.
    engine::JavaBridge::RegisterClass(engine::AndroidSimulation::kPlayerClass, std::make_shared<engine::SimpleJavaClass>());
    Vorn::AndroidBridge::Release();
    ScopedLogCapture log;

    // With nowhere to send the call, the answers are the return types' empty values: an empty text
    // and false.
    EXPECT_EQ(Vorn::CoreManager::Instance()->GetChannel(), "");
    EXPECT_FALSE(Vorn::PayManager::Instance()->IsSupportExit());
    Vorn::AndroidBridge::Instance().CallActivityFun("screenDebugDialog");

    EXPECT_TRUE(log.Contains("AndroidManger curActivity is null !", LogLevel::Error));
    EXPECT_TRUE(SimulatedVornSdk::Calls().empty());
}

TEST_F(VornBridgeTest, ArgumentsCrossInTheirJavaTypesAndOrder) {
    Vorn::CoreManager::Instance()->InitGameConfig(1);
    Vorn::CoreManager::Instance()->OpenActivityWeb("https://example.invalid/tx", "提现说明");
    Vorn::AndroidBridge::Instance().CallActivityFun("screenDebugDialog");

    const auto& calls = SimulatedVornSdk::Calls();
    // The count has to stop the test when wrong, since the lines below index the first three
    // calls.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "initGameConfig");
    // The argument's type is compared along with its value, so a 1 passed as another Java type
    // would not match.
    EXPECT_EQ(calls[0].args, engine::JavaArgs{std::int32_t{1}});
    EXPECT_EQ(calls[1].args, (engine::JavaArgs{std::string("https://example.invalid/tx"), std::string("提现说明")}));
    EXPECT_EQ(calls[2].method, "screenDebugDialog");
    EXPECT_EQ(calls[2].path, "activity");
}

TEST_F(VornBridgeTest, ResultComesInALaterFrameNeverInsideTheCall) {
    Ready("box_zozi");
    int called = 0;
    Vorn::ADResult got = Vorn::ADResult::Failed;
    Ads().OpenAd("box_zozi", [&](Vorn::ADResult r, const Vorn::ADParam* p) {
        ++called;
        got = r;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->adName, "box_zozi");
    });
    // The caller can finish its own set-up after OpenAd, because the callback hasn't run yet. One
    // step delivers it and empties the table, and ten more must not repeat it.
    EXPECT_EQ(called, 0);
    Step();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(got, Vorn::ADResult::Success);
    EXPECT_TRUE(Ads().callFunDt.empty());
    Step(10);
    EXPECT_EQ(called, 1);
}

TEST_F(VornBridgeTest, NotReadyAnswersAtOnceWithoutAskingToOpen) {
    int called = 0;
    Ads().OpenAd("box_zozi", [&](Vorn::ADResult r, const Vorn::ADParam* p) {
        ++called;
        EXPECT_EQ(r, Vorn::ADResult::NotReady);
        // This answer comes inside the call and without a record, unlike a real result. A callback
        // has to check the result before it touches the pointer, and since nothing was opened the
        // audio was not paused.
        EXPECT_EQ(p, nullptr);
    });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(SimulatedVornSdk::CallCount("openAd"), 0);
    EXPECT_FALSE(engine::AudioListener::IsPaused());
}

TEST_F(VornBridgeTest, BannerIsAskedForEvenWhenNotReady) {
    Ads().OpenAd("banner");
    // The banner skips the readiness question and goes straight to the SDK, and here it is asked
    // for without a callback.
    EXPECT_EQ(SimulatedVornSdk::CallCount("isAdReady"), 0);
    EXPECT_TRUE(SimulatedVornSdk::Ad("banner").shown);
    Ads().CloseAd("banner");
    EXPECT_FALSE(SimulatedVornSdk::Ad("banner").shown);
}

TEST_F(VornBridgeTest, TwoRequestsBeforeTheResultAreBothAnsweredByOneResult) {
    Ready("shop_zozi");
    // The SDK stays silent so that both requests are registered before the one result sent by
    // hand. Callbacks for the same name are added together; replacing the first would leave it
    // unanswered.
    SimulatedVornSdk::Placement("shop_zozi").answer = false;
    int first = 0, second = 0;
    Ads().OpenAd("shop_zozi", [&](Vorn::ADResult, const Vorn::ADParam*) { ++first; });
    Ads().OpenAd("shop_zozi", [&](Vorn::ADResult, const Vorn::ADParam*) { ++second; });
    engine::MessageRouter::Send("ADManager", "VideoCallBack", R"({"adName":"shop_zozi","adResult":0})");
    Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(Ads().callFunDt.empty());
}

TEST_F(VornBridgeTest, ACallbackThatAsksAgainGetsTheNextResult) {
    Ready("home_zozi");
    std::vector<Vorn::ADResult> results;
    Ads().OpenAd("home_zozi", [&](Vorn::ADResult r, const Vorn::ADParam*) {
        results.push_back(r);
        // The finished entry has to leave the table before its callbacks run. Clearing it
        // afterwards would also throw away this new request, and only one result would be
        // collected.
        Ads().OpenAd("home_zozi", [&](Vorn::ADResult again, const Vorn::ADParam*) { results.push_back(again); });
    });
    Step(3);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(engine::AudioListener::IsPaused());
}

// One way for muted audio to come back. A wait of 0 means the first step must be enough; a
// positive value is the time after which the manager gives up on an answer.
struct AudioCase {
    const char* name;
    bool sdkAnswers;
    const char* injected;  // a result the test sends instead, or none
    double waitSeconds;
};
inline void PrintTo(const AudioCase& c, std::ostream* os) { *os << c.name; }


class AdAudioTest : public VornBridgeTest, public ::testing::WithParamInterface<AudioCase> {};

TEST_P(AdAudioTest, AudioMutedForAnAdAlwaysComesBack) {
    const AudioCase c = GetParam();
    Ready("rotary_zozi");
    SimulatedVornSdk::Placement("rotary_zozi").answer = c.sdkAnswers;
    Ads().OpenAd("rotary_zozi", [](Vorn::ADResult, const Vorn::ADParam*) {});
    EXPECT_TRUE(engine::AudioListener::IsPaused());
    // The injected result names another placement and must still release the audio, even though it
    // doesn't answer the callback registered here.
    if (c.injected) engine::MessageRouter::Send("ADManager", "VideoCallBack", c.injected);
    Step();
    if (c.waitSeconds > 0) {
        // Brackets the timeout from both sides: one second before it the audio must still be
        // paused, and two seconds later, one past it, it must be back.
        RunFor(c.waitSeconds - 1.0);
        EXPECT_TRUE(engine::AudioListener::IsPaused()) << "too early";
        RunFor(2.0);
    }
    EXPECT_FALSE(engine::AudioListener::IsPaused());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdAudioTest,
    ::testing::Values(AudioCase{"result", true, nullptr, 0},
                      AudioCase{"result_of_another_placement", false, R"({"adName":"skin_zozi","adResult":0})", 0},
                      AudioCase{"no_result_ever", false, nullptr, Vorn::ADManager::AudioHoldTimeout}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VornBridgeTest, AudioAlreadyPausedIsRestoredToTheRememberedState) {
    Ready("dj_zozi");
    // The pause was there before the ad, so the manager has to restore that state instead of
    // simply unpausing.
    engine::AudioListener::SetPause(true);
    Ads().OpenAd("dj_zozi", [](Vorn::ADResult, const Vorn::ADParam*) {});
    Step();
    EXPECT_TRUE(engine::AudioListener::IsPaused());
}

TEST_F(VornBridgeTest, MessagesThatAreNotResultsChangeNothing) {
    Ready("box_zozi");
    SimulatedVornSdk::Placement("box_zozi").answer = false;
    int called = 0;
    Ads().OpenAd("box_zozi", [&](Vorn::ADResult, const Vorn::ADParam*) { ++called; });
    ScopedLogCapture log;
    // Cut-off JSON, separated text and an array are none of them a result record. They must leave
    // the callback registered and the audio paused, so that the proper result sent later still
    // finds its receiver.
    engine::MessageRouter::Send("ADManager", "VideoCallBack", R"({"adName":"box_zozi","adResult":)");
    engine::MessageRouter::Send("ADManager", "VideoCallBack", "a#b#c#d#e#f");
    engine::MessageRouter::Send("ADManager", "VideoCallBack", "[1,2]");
    engine::MessageRouter::Send("ADManager", "AdClicked", "box_zozi");
    engine::MessageRouter::Send("ADManager", "AdStart", "true");
    Step();
    EXPECT_TRUE(log.Contains("ADManger result ignored", LogLevel::Warning));
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(engine::AudioListener::IsPaused());
    ASSERT_EQ(Ads().callFunDt.count("box_zozi"), 1u);

    engine::MessageRouter::Send("ADManager", "VideoCallBack", R"({"adName":"box_zozi","adResult":1})");
    Step();
    EXPECT_EQ(called, 1);
}

TEST_F(VornBridgeTest, ABlankResultReachesOnlyTheEmptyNameAsFailed) {
    Vorn::ADResult got = Vorn::ADResult::Success;
    Ads().AddCallBackFun("", [&](Vorn::ADResult r, const Vorn::ADParam*) { got = r; });
    // Blank text counts as a record with default values: an empty name and a failed result. It
    // therefore reaches the callback registered under the empty name.
    Ads().VideoCallBack("  ");
    EXPECT_EQ(got, Vorn::ADResult::Failed);
}

TEST_F(VornBridgeTest, StartMessageCallsItsCallbackOnce) {
    Ready("gift_zozi");
    SimulatedVornSdk::Settings().sendAdStart = true;
    std::vector<std::pair<bool, std::string>> starts;
    Ads().OpenAd("gift_zozi", [](Vorn::ADResult, const Vorn::ADParam*) {},
                 [&](bool play, const std::string& name) { starts.emplace_back(play, name); });
    Step(3);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].first);
    EXPECT_EQ(starts[0].second, "gift_zozi");
    // The message is a flag and a name joined by #. The start callback was used up by the first
    // message, so a second one for the same placement finds nobody to call.
    Ads().AdStart("false#gift_zozi");
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(VornBridgeTest, MissingCallbackIsRefused) {
    auto& ads = Ads();
    ScopedLogCapture log;
    ads.AddCallBackFun("box_zozi", nullptr);
    ads.AddPlayCallBackFun("box_zozi", nullptr);
    // One error for each refused registration. Storing an empty function instead would fail much
    // later, when the result arrives.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("AddCallBackFun callBackFun is null !", LogLevel::Error));
    EXPECT_TRUE(Ads().callFunDt.empty());
}

TEST(ADParamTest, ReadsTheSdksRecordWithDefaultsForMissingKeys) {
    auto p = Vorn::ADParam::FromJson(R"({"palatformName":"pangle","adName":"box_zozi","adResult":0,"isPlayAgain":0,"rewardStatus":3,"extra":1})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetAgentName(), "pangle");
    EXPECT_EQ(p->GetPositionName(), "box_zozi");
    EXPECT_EQ(p->GetResult(), Vorn::ADResult::Success);
    // The flag is inverted: 0 in the record means play again, while a record without the key
    // answers no.
    EXPECT_TRUE(p->GetIsPlayAgain());
    // Reward codes are one ahead of the stage number, so 3 is stage 2 and 4 is stage 3; code 1 is
    // Plaque.
    EXPECT_EQ(p->GetRewardStatus(), Vorn::ADRewardStatus::Stage2);
    EXPECT_EQ(p->code, 0);
    EXPECT_EQ(p->status, 0);

    Vorn::ADParam d;
    EXPECT_EQ(d.GetResult(), Vorn::ADResult::Failed);
    EXPECT_FALSE(d.GetIsPlayAgain());
    // Writing, reading and writing again must give the same text, which covers the default values
    // too.
    EXPECT_EQ(Vorn::ADParam::FromJson(d.ToString())->ToString(), d.ToString());
}

TEST(ADParamTest, ResultAndRewardCodesMapAsTheSdkDefinesThem) {
    // Codes outside the known ones don't fail: an unknown result such as -1 reads as not ready,
    // and an unknown reward such as 5 or -2 as no reward.
    const std::pair<int, Vorn::ADResult> results[] = {
        {0, Vorn::ADResult::Success}, {1, Vorn::ADResult::Failed}, {2, Vorn::ADResult::NotReady}, {-1, Vorn::ADResult::NotReady}};
    for (auto [code, want] : results) {
        Vorn::ADParam p;
        p.adResult = code;
        EXPECT_EQ(p.GetResult(), want) << code;
    }
    const std::pair<int, Vorn::ADRewardStatus> rewards[] = {
        {0, Vorn::ADRewardStatus::NoReward}, {1, Vorn::ADRewardStatus::Plaque}, {4, Vorn::ADRewardStatus::Stage3},
        {5, Vorn::ADRewardStatus::NoReward}, {-2, Vorn::ADRewardStatus::NoReward}};
    for (auto [code, want] : rewards) {
        Vorn::ADParam p;
        p.rewardStatus = code;
        EXPECT_EQ(p.GetRewardStatus(), want) << code;
    }
}

TEST_F(VornBridgeTest, NativeAdIsPlacedInScreenPixelsFromTheTopLeft) {
    Ads().OpenYsAd({300, 200, 100, 50, 1080, 1920, 540, 960}, "load_msg");
    auto ad = SimulatedVornSdk::Ad("load_msg");
    EXPECT_TRUE(ad.shown);
    // Each value is scaled by screen size over canvas size, 540/1080 across and 960/1920 down: 300
    // becomes 150, 200 becomes 100, and the offsets 100 and 50 become 50 and 25.
    EXPECT_EQ((std::array{ad.width, ad.height, ad.x, ad.y}), (std::array{150, 100, 50, 25}));
    EXPECT_EQ(SimulatedVornSdk::Calls().back().args.back(), engine::JavaValue{std::int32_t{1}});

    // A canvas size of 0 would mean dividing by zero. The ad is then sent with a rectangle of
    // zeros.
    Ads().OpenYsAd({300, 200, 100, 50, 0, 0, 540, 960}, "load_msg");
    ad = SimulatedVornSdk::Ad("load_msg");
    EXPECT_EQ((std::array{ad.width, ad.height, ad.x, ad.y}), (std::array{0, 0, 0, 0}));
}

TEST_F(VornBridgeTest, NativeAdWaitsUntilReadyAndOnlyOnceAPosition) {
    ScopedLogCapture log;
    engine::RectTransform* rect = engine::RectTransform::Create("Slot", nullptr);
    Ads().OpenYsAdWhenReady(rect, "mini_video");
    Ads().OpenYsAdWhenReady(rect, "mini_video");
    EXPECT_TRUE(log.Contains("Don't open same positionName repeated!", LogLevel::Warning));
    RunFor(2.5);
    // The first check is made at once and then one a second, at 0, 1 and 2 seconds. A second
    // waiter from the repeated request would have doubled the count.
    EXPECT_EQ(SimulatedVornSdk::CallCount("isAdReady", "mini_video"), 3);
    SimulatedVornSdk::Placement("mini_video").ready = true;
    // Long enough to include the next check, which opens the ad and removes the position from the
    // waiting table.
    RunFor(1.1);
    EXPECT_TRUE(SimulatedVornSdk::Ad("mini_video").shown);
    EXPECT_EQ(SimulatedVornSdk::CallCount("openYsAd"), 1);
    EXPECT_TRUE(Ads().ysEnumDics.empty());
}

TEST_F(VornBridgeTest, ClosingAWaitingNativeAdStopsTheWait) {
    Ads().OpenYsAdWhenReady(engine::RectTransform::Create("Slot", nullptr), "mini_video");
    Ads().CloseAd("mini_video");
    SimulatedVornSdk::Placement("mini_video").ready = true;
    RunFor(3);
    EXPECT_EQ(SimulatedVornSdk::CallCount("openYsAd"), 0);
    // The one check is the immediate one made before the close. A wait that went on would have
    // asked again and opened the ad, which is ready by now.
    EXPECT_EQ(SimulatedVornSdk::CallCount("isAdReady"), 1);
}

TEST_F(VornBridgeTest, ConfigurationAnswerServesOneRegistration) {
    auto* core = Vorn::CoreManager::Instance();
    std::vector<bool> answers;
    core->getGameConfigCallFun = [&](bool ok) { answers.push_back(ok); };
    SimulatedVornSdk::Settings().configAnswer = "1";
    core->InitGameConfig(1);
    Step();
    engine::MessageRouter::Send("CoreManager", "GetGameConfigCallBack", "0");
    Step();
    // The answer text 0 means success and 1 means failure, so the first answer is false. The later
    // 0 would have added true, but the callback was dropped after its first use.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(core->getGameConfigCallFun);
}

TEST_F(VornBridgeTest, TheLastConfigurationRegistrationWins) {
    auto* core = Vorn::CoreManager::Instance();
    int first = 0, second = 0;
    SimulatedVornSdk::Settings().configAnswer = "0";
    core->getGameConfigCallFun = [&](bool) { ++first; };
    core->InitGameConfig(1);
    // Adding 1 for success and 100 for failure makes the total tell how it was called: exactly 1
    // means one successful answer, 2 would mean two, and 100 a failure.
    core->getGameConfigCallFun = [&](bool ok) { second += ok ? 1 : 100; };
    core->InitGameConfig(2);
    Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace pf::test
