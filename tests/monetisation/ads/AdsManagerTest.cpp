// The older ad layer: the interstitial cool-down, its inert show requests, its console
// commands, the banner pause count, the rewarded reload back-off and the network's listener.
#include <gtest/gtest.h>

#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "ui/IdleUI.h"
#include "monetisation/AdsEventListener.h"
#include "monetisation/AdsManager.h"
#include "monetisation/BannerRefresher.h"
#include "tests/monetisation/MonetisationTest.h"

using engine::ScopedLogCapture;

namespace pf::test {
namespace {

// Drives the manager through simulated time and direct calls, then reads its state, its callbacks
// or the captured log. Time passes through RunFor and Step, so each cool-down or retry delay is
// checked just before and just after its end. The game manager is added separately and gets
// initialised in the frame after it is added. A test that needs its pacing or its save therefore
// takes a Step first.
class AdsManagerTest : public MonetisationTest {
protected:
    AdsManager* Add() { return engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>(); }
};

// The default wait is 60 seconds, counted from the game's initialisation. The 30 seconds run
// beforehand do not count: the check at 59.5 fails although the manager has then existed for
// almost 90, and the one at 60.5 passes.
TEST_F(AdsManagerTest, CoolDownElapsesAMinuteAfterTheGameHasInitialised) {
    AdsManager* ads = Add();
    RunFor(30);
    auto* game = AddGame();
    Step();
    ASSERT_TRUE(GameManagerBase::IsGameInitialized());
    RunFor(59.5);
    EXPECT_FALSE(ads->IsInterstitialCooldownElapsed("Rain", false));
    RunFor(1);
    EXPECT_TRUE(ads->IsInterstitialCooldownElapsed("Rain", true));

    ads->ResetInterstitialCoolDown(false);
    // Set after the reset on purpose. The wait is over at 45.5 seconds, so the interval is read
    // from the game later and is not fixed when the cool-down restarts.
    game->SecondsBetweenInterstitials = 45;  // the remote configuration's pacing
    RunFor(44.5);
    EXPECT_FALSE(ads->IsInterstitialCooldownElapsed());
    RunFor(1);
    EXPECT_TRUE(ads->IsInterstitialCooldownElapsed());
}

// 60 seconds times 1.5 gives 90, so the checks sit at 89.5 and 90.5.
TEST_F(AdsManagerTest, TheTimingMultiplierStretchesTheCoolDown) {
    AdsManager* ads = Add();
    auto* game = AddGame();
    game->InterstitalTimingMultiplier = 1.5f;
    Step();
    RunFor(89.5);
    EXPECT_FALSE(ads->IsInterstitialCooldownElapsed());
    RunFor(1);
    EXPECT_TRUE(ads->IsInterstitialCooldownElapsed());
}

// No AdsModuleInitialized has been reported here, so the resume does not restart the cool-down.
// The last listener steps further down show the opposite result once it has.
TEST_F(AdsManagerTest, ALongPauseLeavesTheCoolDownAlone) {
    AdsManager* ads = Add();
    ads->ResetInterstitialCoolDown(true);
    RunFor(30);
    engine::Application::Pause(true);
    engine::Clock::Advance(20 * 60);
    engine::Application::Pause(false);
    Step();
    EXPECT_TRUE(ads->IsInterstitialCooldownElapsed());
}

// Both callbacks arrive inside the calls, with no frame run in between, and each request gives
// exactly one false. A caller must be ready for its callback to run before the show call returns.
TEST_F(AdsManagerTest, ItsOwnShowsAnswerFalse) {
    AdsManager* ads = Add();
    std::vector<bool> answers;
    ads->ShowRewarded("star", [&](bool ok) { answers.push_back(ok); });
    ads->ShowInterstitial("star", [&](bool ok) { answers.push_back(ok); }, true);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(ads->IsInAd());
    EXPECT_FALSE(ads->IsRewardedAdAvailable());
}

TEST_F(AdsManagerTest, ConsoleCommandsComeAndGoWithTheManager) {
    AdsManager* ads = Add();
    ScopedLogCapture log;
    EXPECT_TRUE(engine::Console::Execute("TestRewarded"));
    EXPECT_TRUE(log.Contains("Show RV"));
    EXPECT_TRUE(log.Contains("Callback: False"));
    // TestRewarded above ran without a game. The interstitial command is tried once a game manager
    // has started, which takes the Step after adding it.
    AddGame();
    Step();
    EXPECT_TRUE(engine::Console::Execute("TestInterstitial true"));
    EXPECT_TRUE(log.Contains("Show Interstitial : star"));
    EXPECT_TRUE(log.Contains(">>> Should show IS ? elpased : "));
    EXPECT_TRUE(log.Contains("Interstitial not loaded"));

    engine::Object::Destroy(ads->gameObject());
    // Destruction is given a frame to take effect before the command table and the static
    // initialised state are checked.
    Step();
    EXPECT_FALSE(engine::Console::Has("TestRewarded"));
    EXPECT_FALSE(AdsManager::IsInitialized());
}

// The first resume comes at zero and must be ignored. The count then goes 1, 2, 1, whereas letting
// it fall to -1 would end at 0 and let the banner back while one pause is still open.
TEST_F(AdsManagerTest, BannerPauseCountNeverGoesBelowZero) {
    AdsManager* ads = Add();
    ads->ResumeBanner();
    ads->PauseBanner();
    ads->PauseBanner();
    ads->ResumeBanner();
    EXPECT_EQ(ads->BannerPauseCount(), 1);

    auto* screen = engine::GameObject::Create("Shop");
    // The component pauses the banner as soon as it is added to an active object and resumes it
    // when the object is switched off. The repeated SetActive(false) changes nothing, so one pause
    // is matched by one resume.
    screen->AddComponent<BannerRefresher>();
    EXPECT_EQ(ads->BannerPauseCount(), 2);
    screen->SetActive(false);
    screen->SetActive(false);
    EXPECT_EQ(ads->BannerPauseCount(), 1);
}

// RewardedRequestDelay gives the delay for the next retry, already doubled. After the first
// failure the retry waits 2 seconds and the value reads 4; after the second it waits 4 and the
// value reads 8. Passing false as the first argument drops the waiting retry and puts the delay
// back to 2.
TEST_F(AdsManagerTest, AFailedLoadRetriesWithADoublingDelayAndOtherRequestsStartOver) {
    AdsManager* ads = Add();
    ads->RequestRewardedVideo(true, false);
    EXPECT_TRUE(ads->IsRewardedRetryPending());
    EXPECT_FLOAT_EQ(ads->RewardedRequestDelay(), 4);
    ads->RequestRewardedVideo(true, false);  // ignored while a retry waits
    EXPECT_FLOAT_EQ(ads->RewardedRequestDelay(), 4);

    RunFor(2.1);
    EXPECT_FALSE(ads->IsRewardedRetryPending()) << "the retry ran after 2 s";
    ads->RequestRewardedVideo(true, false);
    EXPECT_FLOAT_EQ(ads->RewardedRequestDelay(), 8);
    RunFor(3.9);
    EXPECT_TRUE(ads->IsRewardedRetryPending()) << "the second retry waits 4 s";

    ads->RequestRewardedVideo(false, false);
    EXPECT_FALSE(ads->IsRewardedRetryPending());
    EXPECT_FLOAT_EQ(ads->RewardedRequestDelay(), 2);
}

// Stands in for the game's interface and keeps each message box with its callback unanswered, so a
// test decides when a box closes and with which answer.
class RecordingShell : public IdleUI {
public:
    struct Box {
        std::string description, accept, decline;
        PopupCompleteCallback callback;
    };
    std::vector<Box> boxes;
    void ShowMessage(const std::string&, const std::string& description, const std::string& acceptButton,
                     const std::string& declineButton, const std::shared_ptr<engine::Sprite>&,
                     PopupCompleteCallback callback) override {
        boxes.push_back({description, acceptButton, declineButton, std::move(callback)});
    }
};

TEST_F(AdsManagerTest, TheStandInInterstitialIsAMessageBoxThatAnswersTrue) {
    auto* shell = engine::GameObject::Create("Canvas")->AddComponent<RecordingShell>();
    AdsManager* ads = Add();
    std::vector<bool> answers;
    ads->ShowFakeInterstitial([&](bool ok) { answers.push_back(ok); });
    ads->ShowErrorPopup("Video failed.");
    ASSERT_EQ(shell->boxes.size(), 2u);
    EXPECT_EQ(shell->boxes[0].description, "Interstitial Ad");
    EXPECT_EQ(shell->boxes[0].accept, "Ok");
    EXPECT_EQ(shell->boxes[0].decline, "");
    EXPECT_EQ(shell->boxes[1].description, "Video failed.");
    EXPECT_TRUE(answers.empty());
    shell->boxes[0].callback(false);  // however it is closed
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// Notes the ad units reported to the game. The override does not call the base version, so
// recording is all that happens on a completed ad.
class RecordingGame : public GameManager<FarmSave> {
public:
    std::vector<std::string> completed;
    void OnAdCompleted(const std::string& adUnitID) override { completed.push_back(adUnitID); }
};

TEST_F(AdsManagerTest, TheListenerLogsTheNetworksCallbacksAndPassesOnTheTwoThatMatter) {
    AdsManager* ads = Add();
    auto* listener = ads->gameObject()->AddComponent<AdsEventListener>();
    auto* game = engine::GameObject::Create("GameController")->AddComponent<RecordingGame>();
    Step();
    // Read after the Step, since the save is loaded when the game starts in that frame.
    const int savedVideos = game->GetSave()->RewardedAdSeen;

    ScopedLogCapture log;
    listener->BannerFailedToLoad("no fill");
    listener->InterstitialAdFailedToLoad("timeout");
    listener->RewardedVideoClosed("rv-unit");
    EXPECT_TRUE(log.Contains("BannerFailedToLoad:no fill"));
    EXPECT_TRUE(log.Contains("InterstitialAdFailedToLoad: timeout"));
    EXPECT_TRUE(log.Contains("  rv-unit"));

    // A reward with no ad of this layer on: the cool-down restarts, the manager warns, the
    // game's tuning still hears of it, and nothing is counted.
    RunFor(90);
    EXPECT_TRUE(ads->IsInterstitialCooldownElapsed());
    // The cool-down was over just before this call and no time passes until the next check, so the
    // reward itself must have restarted it.
    listener->RewardedVideoRewardUser("rv-unit");
    EXPECT_TRUE(log.Contains("Ad complete"));
    EXPECT_TRUE(log.Contains("Current Ad unit is missing", engine::LogLevel::Warning));
    EXPECT_FALSE(ads->IsInterstitialCooldownElapsed());
    EXPECT_EQ(game->completed, std::vector<std::string>{"rv-unit"});
    EXPECT_EQ(game->GetSave()->RewardedAdSeen, savedVideos);

    // Once the module reports ready, a long pause restarts the cool-down on resume.
    listener->AdsModuleInitialized();
    EXPECT_TRUE(log.Contains("Ads Module Correctly Initialized!"));
    RunFor(90);
    engine::Application::Pause(true);
    // The clock jumps 1200 seconds, far beyond the 60 second wait. The cool-down can be running
    // afterwards only if the resume restarted it.
    engine::Clock::Advance(20 * 60);
    engine::Application::Pause(false);
    Step();
    EXPECT_FALSE(ads->IsInterstitialCooldownElapsed());
}

// The listener looks for the manager when it starts, so the error appears after one frame. It
// removes just its own component; the object it sat on stays and can still be queried.
TEST_F(AdsManagerTest, AListenerWithoutAManagerSaysSoAndRemovesItself) {
    ScopedLogCapture log;
    auto* go = engine::GameObject::Create("Ads");
    go->AddComponent<AdsEventListener>();
    Step();
    EXPECT_TRUE(log.Contains("Missing reference to AdsManagerScript.  Please fix in the editor.", engine::LogLevel::Error));
    EXPECT_EQ(go->GetComponent<AdsEventListener>(), nullptr);
}

}  // namespace
}  // namespace pf::test
