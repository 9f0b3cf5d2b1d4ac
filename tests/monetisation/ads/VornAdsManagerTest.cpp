// The ad facade against the stub profile (scripted per placement) and the demo profile.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "monetisation/GiftTimeCount.h"
#include "monetisation/IAPHandler.h"
#include "monetisation/RefreshADIcon.h"
#include "tests/monetisation/MonetisationTest.h"

using engine::LogLevel;
using engine::ScopedLogCapture;

namespace pf::test {
namespace {

// Runs the static facade against a simulated SDK whose placements are scripted one by one, then
// checks the answers the game gets and the calls the SDK received. SetUp lets the facade start and
// clears the recorded calls, so the counts in a test begin at zero. Readiness is cached in the
// facade, which is why many tests compare the number of isAdReady calls and not just the returned
// value. Tests that must script the SDK before the facade starts use the fixtures further down
// that derive from MonetisationTest directly.
class VornAdsManagerTest : public MonetisationTest {
protected:
    void SetUp() override {
        MonetisationTest::SetUp();
        AddFacade();
        Step();  // the facade starts: banner timer, configuration request, icon switch
        SimulatedVornSdk::ClearCalls();
    }
    // Scripts what the SDK will say from now on. It does not touch an answer the facade has
    // already cached, which the stale answer test relies on.
    static void Ready(const std::string& place, bool ready = true) { SimulatedVornSdk::Placement(place).ready = ready; }
    // Every answer the game got for one showRewarded, after the frames of its result.
    std::vector<bool> Show(const std::string& place) {
        // Shared with the callback, so an answer that came after this function had returned would
        // still write to a live vector.
        auto answers = std::make_shared<std::vector<bool>>();
        VornAdsManager::showRewarded(place, [answers](bool watched) { answers->push_back(watched); });
        Step(3);
        return *answers;
    }
};

// One way for a video to end: the SDK's result code and what the game must be told. Code 0 counts
// as watched, 1 and 2 do not.
struct ResultCase {
    const char* name;
    int adResult;
    bool watched;
};
// Lets the test framework print a case by its name when a check fails.
inline void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }


class RewardedResultTest : public VornAdsManagerTest, public ::testing::WithParamInterface<ResultCase> {};

// The answer comes in a later frame, not inside showRewarded, and exactly once. Whatever the
// result, the facade then opens the activity_fail interstitial, so that placement is made ready
// too; the order of the openAd calls is checked as well as their number.
TEST_P(RewardedResultTest, CallsBackOnceWithWhetherTheVideoWasWatchedThenAnInterstitialFollows) {
    const ResultCase c = GetParam();
    Ready("box_zozi");
    Ready("activity_fail");
    SimulatedVornSdk::Placement("box_zozi").result = c.adResult;
    ScopedLogCapture log;

    bool answeredInsideTheCall = false;
    auto answers = std::make_shared<std::vector<bool>>();
    VornAdsManager::showRewarded("box_zozi", [answers](bool watched) { answers->push_back(watched); });
    // Noted before any frame runs, as the vector is filled by the time of the checks below.
    answeredInsideTheCall = !answers->empty();
    Step(3);

    EXPECT_FALSE(answeredInsideTheCall);
    EXPECT_EQ(*answers, std::vector<bool>{c.watched});
    EXPECT_TRUE(log.Contains("准备打开视频box_zozi"));
    const auto& calls = SimulatedVornSdk::Calls();
    std::vector<std::string> opened;
    for (const auto& call : calls)
        if (call.method == "openAd") opened.push_back(std::get<std::string>(call.args[0]));
    EXPECT_EQ(opened, (std::vector<std::string>{"box_zozi", "activity_fail"}));
    // Opening an ad pauses the sound, so both the video and the interstitial have to be over with
    // the sound given back.
    EXPECT_FALSE(engine::AudioListener::IsPaused());
}

INSTANTIATE_TEST_SUITE_P(Results, RewardedResultTest,
                         ::testing::Values(ResultCase{"watched", 0, true}, ResultCase{"skipped", 1, false},
                                           ResultCase{"refused", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a ready video the callback is not called at all, not even with false, so a caller must
// not wait for an answer. The two extra seconds would show a late interstitial, and the last check
// proves that the facade does not even ask whether one is ready.
TEST_F(VornAdsManagerTest, NoVideoReadyMeansNoCallbackAndNoInterstitial) {
    ScopedLogCapture log;
    EXPECT_TRUE(Show("dj_zozi").empty());
    RunFor(2);
    EXPECT_TRUE(log.Contains("准备打开视频 视频没有准备好dj_zozi"));
    EXPECT_EQ(SimulatedVornSdk::CallCount("openAd", "dj_zozi"), 0);
    EXPECT_EQ(SimulatedVornSdk::CallCount("isAdReady", "activity_fail"), 0);
}

// The 180 frames are three seconds of polling. A ready answer is kept for all of them, unlike a
// refusal, which is asked again after a second.
TEST_F(VornAdsManagerTest, CacheAsksOnceWhileReady) {
    Ready("home_zozi");
    for (int i = 0; i < 180; ++i) {
        EXPECT_TRUE(VornAdsManager::isRewardedAvailable("home_zozi"));
        Step();
    }
    EXPECT_EQ(SimulatedVornSdk::CallCount("isAdReady", "home_zozi"), 1);
}

TEST_F(VornAdsManagerTest, CacheAsksAgainAfterANotReadyAnswerOnlyAfterASecond) {
    // A button polling every frame for 2.5 s of frames.
    std::vector<int> askedAt;
    for (int frame = 0; frame < 150; ++frame) {
        // Comparing the count around the query shows whether this poll reached the SDK or was
        // answered from the cache.
        const int before = SimulatedVornSdk::CallCount("isAdReady", "shop_zozi");
        EXPECT_FALSE(VornAdsManager::isRewardedAvailable("shop_zozi"));
        if (SimulatedVornSdk::CallCount("isAdReady", "shop_zozi") > before) askedAt.push_back(frame);
        Step();
    }
    // Questions fall at frame 0, about 61 and about 122. A fourth would come near frame 183, after
    // the loop has ended.
    ASSERT_EQ(askedAt.size(), 3u);
    EXPECT_EQ(askedAt[0], 0);
    // More than one second of frames between two questions, and not much more.
    EXPECT_GT(askedAt[1] - askedAt[0], 60);
    EXPECT_LE(askedAt[1] - askedAt[0], 62);
    EXPECT_GT(askedAt[2] - askedAt[1], 60);

    // Once the SDK has one, the next question finds it.
    Ready("shop_zozi");
    // Slightly over a second, so that the last cached refusal has certainly run out.
    RunFor(1.1);
    EXPECT_TRUE(VornAdsManager::isRewardedAvailable("shop_zozi"));
}

// Watching the video uses it up, so the cached yes is dropped and the next query costs one more
// SDK call. Without that the button would go on offering a video that has already been played.
TEST_F(VornAdsManagerTest, AfterAWatchedVideoThePlacementIsAskedAgainAFrameLater) {
    Ready("skin_zozi");
    EXPECT_TRUE(VornAdsManager::isRewardedAvailable("skin_zozi"));
    EXPECT_EQ(Show("skin_zozi"), std::vector<bool>{true});
    const int asked = SimulatedVornSdk::CallCount("isAdReady", "skin_zozi");
    EXPECT_TRUE(VornAdsManager::isRewardedAvailable("skin_zozi"));
    EXPECT_EQ(SimulatedVornSdk::CallCount("isAdReady", "skin_zozi"), asked + 1);
}

// A skip, result 1, leaves the cached yes in place. The two seconds show that it does not run out
// with time either, so the SDK is not asked again.
TEST_F(VornAdsManagerTest, ASkippedVideoKeepsTheCachedReadiness) {
    Ready("skin_zozi");
    SimulatedVornSdk::Placement("skin_zozi").result = 1;
    EXPECT_TRUE(VornAdsManager::isRewardedAvailable("skin_zozi"));
    EXPECT_EQ(Show("skin_zozi"), std::vector<bool>{false});
    const int asked = SimulatedVornSdk::CallCount("isAdReady", "skin_zozi");
    RunFor(2);
    EXPECT_TRUE(VornAdsManager::isRewardedAvailable("skin_zozi"));
    EXPECT_EQ(SimulatedVornSdk::CallCount("isAdReady", "skin_zozi"), asked);
}

TEST_F(VornAdsManagerTest, AStaleReadyAnswerIsAskedAgainInsteadOfFailingEveryPress) {
    Ready("buff_zozi");
    EXPECT_TRUE(VornAdsManager::isRewardedAvailable("buff_zozi"));
    // The SDK's video expires while the button still shows it.
    Ready("buff_zozi", false);
    // The cached yes lets the press through, and the failure comes back as a single false. That
    // failure also clears the cache, so the next query asks the SDK and learns that nothing is
    // ready.
    EXPECT_EQ(Show("buff_zozi"), std::vector<bool>{false});
    EXPECT_FALSE(VornAdsManager::isRewardedAvailable("buff_zozi"));
    // The next press finds no video and so calls nothing back.
    EXPECT_TRUE(Show("buff_zozi").empty());
    // A new video is found within a second.
    Ready("buff_zozi");
    RunFor(1.1);
    EXPECT_TRUE(VornAdsManager::isRewardedAvailable("buff_zozi"));
    EXPECT_EQ(Show("buff_zozi"), std::vector<bool>{true});
}

// A condition under which rewards are given without an ad: a channel name or the debug switch.
struct FreeCase {
    const char* name;
    const char* channel;
    bool noAds;
};
inline void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.name; }


class FreeRewardTest : public VornAdsManagerTest, public ::testing::WithParamInterface<FreeCase> {};

// The reward is given inside the call and the SDK is asked nothing, neither for readiness nor to
// open an ad. The channel and switch are set after the facade has started and still take effect.
TEST_P(FreeRewardTest, GrantsAtOnceWithoutVideoOrInterstitial) {
    const FreeCase c = GetParam();
    SimulatedVornSdk::Settings().channel = c.channel;
    DebugOptions::SetNoAds(c.noAds);
    int granted = 0;
    // A true adds 1 and a false adds 100, so a total of 1 means exactly one positive answer. The
    // second check after three frames would catch a late duplicate.
    VornAdsManager::showRewarded("world_zozi", [&](bool watched) { granted += watched ? 1 : 100; });
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(VornAdsManager::isRewardedAvailableImmediately("world_zozi"));
    EXPECT_FALSE(VornAdsManager::showInterstitial("level_win"));
    Step(3);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(SimulatedVornSdk::CallCount("openAd"), 0);
    EXPECT_EQ(SimulatedVornSdk::CallCount("isAdReady"), 0);
}

INSTANTIATE_TEST_SUITE_P(Channels, FreeRewardTest,
                         ::testing::Values(FreeCase{"sucai", "sucai", false}, FreeCase{"common", "common", false},
                                           FreeCase{"no_ads_switch", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VornAdsManagerTest, ChannelTestsAskTheSdkEachTime) {
    struct Case {
        const char* channel;
        bool oppo, xiaomi, common, test;
    };
    // The oppo test is not a plain prefix match: oppo2 and oppoml count, opposd does not. The
    // channel changes between rows without a frame or a restart, so a cached channel would fail
    // from the second row on.
    const Case cases[] = {{"oppo", true, false, false, false},    {"oppo2", true, false, false, false},
                          {"oppoml", true, false, false, false},  {"opposd", false, false, false, false},
                          {"xiaomily", false, true, false, false}, {"common", false, false, true, false},
                          {"sucai", false, false, false, true},   {"", false, false, false, false}};
    for (const Case& c : cases) {
        SimulatedVornSdk::Settings().channel = c.channel;
        EXPECT_EQ(VornAdsManager::IsOppoChannel(), c.oppo) << c.channel;
        EXPECT_EQ(VornAdsManager::IsXiaoMiChannel(), c.xiaomi) << c.channel;
        EXPECT_EQ(VornAdsManager::IsCommonChannel(), c.common) << c.channel;
        EXPECT_EQ(VornAdsManager::IsTest(), c.test) << c.channel;
    }
    SimulatedVornSdk::Settings().channel = "";
    // The project id alone can also make IsTest true, whatever the channel says.
    SimulatedVornSdk::Settings().prjid = "pf-test-3";
    EXPECT_TRUE(VornAdsManager::IsTest());
}

// The return value tells that the interstitial was asked for. The callback is not called for
// either placement in the frames run here, so game flow must not hang on it. The exit_game one
// leaves the gift mode at 0, and activity_win sets it to 1.
TEST_F(VornAdsManagerTest, InterstitialIsAskedForAndOnlyANormalOneChangesTheGiftMode) {
    Ready("exit_game");
    Ready("activity_win");
    ScopedLogCapture log;
    int called = 0;
    EXPECT_TRUE(VornAdsManager::showInterstitial("exit_game", [&](bool) { ++called; }));
    Step(2);
    EXPECT_EQ(GiftTimeCount::GiftMode(), 0);
    EXPECT_TRUE(VornAdsManager::showInterstitial("activity_win", [&](bool) { ++called; }));
    Step(2);
    EXPECT_EQ(GiftTimeCount::GiftMode(), 1);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log.Contains("准备打开插屏exit_game"));
}

// The fixture has already run one frame, so the checks fall just before and just after the full
// second.
TEST_F(VornAdsManagerTest, BannerComesASecondAfterTheFacadeStarts) {
    RunFor(0.9);
    EXPECT_FALSE(SimulatedVornSdk::Ad("banner").shown);
    RunFor(0.2);
    EXPECT_TRUE(SimulatedVornSdk::Ad("banner").shown);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
}

// Both reports share one event id but carry the placement differently: the shown button puts it in
// the ad_pos attribute, the ready video in the label. The query for double_zozi, which is not
// ready, adds no event.
TEST_F(VornAdsManagerTest, VideoButtonShownAndReadyVideoAreReported) {
    VornAdsManager::OnShowRewardedVideoBtn("");
    VornAdsManager::OnShowRewardedVideoBtn("box_zozi");
    Ready("gift_zozi");
    EXPECT_TRUE(VornAdsManager::isRewardedAvailableImmediately_withEvent("gift_zozi"));
    EXPECT_FALSE(VornAdsManager::isRewardedAvailableImmediately_withEvent("double_zozi"));
    auto events = SimulatedVornSdk::CustomEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, "ad_video_ready");
    EXPECT_EQ(events[0].attributes, (engine::JavaMap{{"ad_pos", "box_zozi"}}));
    EXPECT_EQ(events[1].id, "ad_video_ready");
    EXPECT_EQ(events[1].label, "gift_zozi");
}

// Starts without a facade, because the facade asks for the configuration as it starts and the
// answer has to be scripted before that.
class GameConfigTest : public MonetisationTest {
protected:
    // The order matters: first the scripted answer, then the game that receives the pacing, then
    // the facade that asks. The three frames let the answer arrive. Seconds may be called only
    // after this, since it reads through the game pointer set here.
    void Answer(std::map<std::string, std::string> values, const char* answer = "0") {
        auto& s = SimulatedVornSdk::Settings();
        s.configAnswer = answer;
        s.configValues = std::move(values);
        game = AddGame();
        AddFacade();
        Step(3);
    }
    float Seconds() const { return game->SecondsBetweenInterstitials; }
    GameManager<FarmSave>* game = nullptr;
    // The order is tz, dog, cat, house, with 3, 5, 5, 5 as the values SetUp restores. They are
    // static, so without that reset one test's configuration would leak into the next.
    static std::array<int, 4> Counts() {
        return {IAPHandler::tzRVNum, IAPHandler::dogRVNum, IAPHandler::catRVNum, IAPHandler::houseRVNum};
    }
};

// Values are applied in the order jy, tz, dog, cat, house, and the first bad one ends the run.
// Here jy becomes 45, x fails for tz, and the valid 9s behind it are not used. What was applied
// before the failure stays.
TEST_F(GameConfigTest, ValuesApplyInOrderUntilOneDoesNotParse) {
    ScopedLogCapture log;
    int refreshed = 0;
    VornAdsManager::OnConfigRefreshed.Subscribe([&] { ++refreshed; });
    Answer({{"jy", "45"}, {"tz", "x"}, {"dog", "9"}, {"cat", "9"}, {"house", "9"}});
    EXPECT_FLOAT_EQ(Seconds(), 45);
    EXPECT_EQ(Counts(), (std::array{3, 5, 5, 5}));
    EXPECT_TRUE(log.Contains("GetGameParamInfo,result: True,jy:45,tz:x,dog:9,cat:9,house:9"));
    EXPECT_EQ(refreshed, 2);  // the channel read at start, then the configuration
}

TEST_F(GameConfigTest, AllValuesApply) {
    // The spaces around 90 are deliberate: they must not stop the number from being read.
    Answer({{"jy", " 90 "}, {"tz", "4"}, {"dog", "6"}, {"cat", "7"}, {"house", "8"}});
    EXPECT_FLOAT_EQ(Seconds(), 90);
    EXPECT_EQ(Counts(), (std::array{4, 6, 7, 8}));
}

// The answer code 1 marks a failed request, so the values are ignored even though they would
// parse, and the pacing stays at 60.
TEST_F(GameConfigTest, AFailedAnswerChangesNothing) {
    Answer({{"jy", "45"}, {"tz", "4"}}, "1");
    EXPECT_FLOAT_EQ(Seconds(), 60);
    EXPECT_EQ(Counts(), (std::array{3, 5, 5, 5}));
}

// A zero is refused with a warning and ends the run just like text that does not parse: dog stays
// at 5 although its 2 is valid, while jy has already become 30.
TEST_F(GameConfigTest, CountsBelowOneAreRefused) {
    ScopedLogCapture log;
    Answer({{"jy", "30"}, {"tz", "0"}, {"dog", "2"}});
    EXPECT_FLOAT_EQ(Seconds(), 30);
    EXPECT_EQ(Counts(), (std::array{3, 5, 5, 5}));
    EXPECT_TRUE(log.Contains("tz = 0 refused", LogLevel::Warning));
}

TEST_F(VornAdsManagerTest, WithFreeRainNoBannerOrInterstitialButVideosStillPlay) {
    AddGame();
    Step();
    // The flag lives in the save, which exists once the game has started, hence the Step above.
    Farm()->FreeRain = true;
    Ready("level_win");
    Ready("box_zozi");
    // Made ready so that readiness cannot be the reason the interstitial stays away after the
    // video. The single openAd call at the end is the video itself.
    Ready("activity_fail");
    EXPECT_FALSE(VornAdsManager::showInterstitial("level_win"));
    RunFor(1.1);
    EXPECT_FALSE(SimulatedVornSdk::Ad("banner").shown);
    EXPECT_EQ(Show("box_zozi"), std::vector<bool>{true});
    EXPECT_EQ(SimulatedVornSdk::CallCount("openAd"), 1);
}

// Adds no facade in SetUp, since the facade asks for the icon switch as it starts and the answers
// must be scripted first.
class IconSwitchTest : public MonetisationTest {};

TEST_F(IconSwitchTest, SettlesOnTheFirstClearAnswer) {
    // One entry is used per question, and the third is the first clear one. With about three
    // seconds between questions they fall near 0, 3 and 6 seconds, so the event comes between the
    // checks at 5.9 and 6.2.
    SimulatedVornSdk::Settings().customSwitches["vlogo"] = {"", "", "0"};
    int raised = 0;
    VornAdsManager::OnGetADIconSwitch.Subscribe([&] { ++raised; });
    AddFacade();
    RunFor(5.9);
    EXPECT_EQ(raised, 0);
    RunFor(0.3);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(VornAdsManager::showADIcon);
    EXPECT_EQ(SimulatedVornSdk::CallCount("getCustomSwitch", "vlogo"), 3);
}

TEST_F(IconSwitchTest, GivesUpAfterFourQuestionsAndKeepsTheIcon) {
    ScopedLogCapture log;
    int raised = 0;
    VornAdsManager::OnGetADIconSwitch.Subscribe([&] { ++raised; });
    AddFacade();
    // Four questions three seconds apart are over after about nine seconds. The remaining time
    // would expose a fifth question or a second event. The event is raised even on giving up, so
    // subscribers still hear that the matter is settled.
    RunFor(20);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(VornAdsManager::showADIcon);
    EXPECT_EQ(SimulatedVornSdk::CallCount("getCustomSwitch", "vlogo"), 4);
    EXPECT_TRUE(log.Contains("视频图标 获取失败4", LogLevel::Error));
}

TEST_F(IconSwitchTest, ASubscriberDestroyedIsNotCalled) {
    auto* listener = engine::GameObject::Create("Icon");
    int raised = 0;
    // The second argument ties the subscription to an object's life. The switch is scripted to
    // answer at the first question, so the event would reach this handler if its owner were still
    // alive.
    VornAdsManager::OnGetADIconSwitch.Subscribe([&] { ++raised; }, listener);
    SimulatedVornSdk::Settings().customSwitches["vlogo"] = {"1"};
    engine::Object::Destroy(listener);
    AddFacade();
    RunFor(1);
    EXPECT_EQ(raised, 0);
}

TEST_F(IconSwitchTest, AnIconFollowsASwitchThatArrivesLater) {
    SimulatedVornSdk::Settings().customSwitches["vlogo"] = {"", "0"};
    auto* icon = engine::GameObject::Create("VideoIcon");
    icon->AddComponent<RefreshADIcon>();
    AddFacade();
    Step(2);
    EXPECT_TRUE(icon->activeSelf());
    // The second answer comes about three seconds in and hides the icon, which was already on
    // screen and has to react to the event.
    RunFor(3.5);
    EXPECT_FALSE(icon->activeSelf());
}

class DemoProfileTest : public MonetisationTest {};

TEST_F(DemoProfileTest, RewardedVideoEndToEnd) {
    // Replaces the stub that SetUp installed, and does so before the facade is added so that the
    // facade starts against the demo.
    ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
    AddFacade();
    Step();
    std::vector<bool> answers;
    VornAdsManager::showRewarded("box_zozi", [&](bool watched) { answers.push_back(watched); });

    auto standIn = SimulatedVornSdk::CurrentStandIn();
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->adName, "box_zozi");
    EXPECT_DOUBLE_EQ(standIn->length, 2.0);
    EXPECT_TRUE(engine::AudioListener::IsPaused());
    RunFor(1.95);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(SimulatedVornSdk::CurrentStandIn());
    // 1.95 plus 0.1 seconds passes the length of 2.0, so the video ends and the answer arrives.
    // The following interstitial has also opened by then.
    RunFor(0.1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The interstitial that follows every video, then play goes on with the sound back.
    standIn = SimulatedVornSdk::CurrentStandIn();
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->adName, "activity_fail");
    RunFor(2.1);
    EXPECT_FALSE(SimulatedVornSdk::CurrentStandIn());
    EXPECT_FALSE(engine::AudioListener::IsPaused());
    // The end of the interstitial must not call the reward callback a second time.
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(DemoProfileTest, ClosingTheVideoEarlyGrantsNothing) {
    ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
    AddFacade();
    Step();
    std::vector<bool> answers;
    VornAdsManager::showRewarded("dj_zozi", [&](bool watched) { answers.push_back(watched); });
    // A quarter of the two second length, so closing now counts as skipped and the answer is a
    // single false.
    RunFor(0.5);
    SimulatedVornSdk::CloseStandIn();
    Step();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
}  // namespace pf::test
