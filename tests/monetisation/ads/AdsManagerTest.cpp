// The older ad layer: the interstitial cool-down, its inert show requests, its console
// commands and the banner pause count.
#include <gtest/gtest.h>

#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "monetisation/AdsManager.h"
#include "monetisation/BannerRefresher.h"
#include "tests/monetisation/MonetisationTest.h"

using engine::ScopedLogCapture;

namespace pf::test {
namespace {

class AdsManagerTest : public MonetisationTest {
protected:
    AdsManager* Add() { return engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>(); }
};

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
    game->SecondsBetweenInterstitials = 45;  // the remote configuration's pacing
    RunFor(44.5);
    EXPECT_FALSE(ads->IsInterstitialCooldownElapsed());
    RunFor(1);
    EXPECT_TRUE(ads->IsInterstitialCooldownElapsed());
}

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
    AddGame();
    Step();
    EXPECT_TRUE(engine::Console::Execute("TestInterstitial true"));
    EXPECT_TRUE(log.Contains("Show Interstitial : star"));
    EXPECT_TRUE(log.Contains(">>> Should show IS ? elpased : "));
    EXPECT_TRUE(log.Contains("Interstitial not loaded"));

    engine::Object::Destroy(ads->gameObject());
    Step();
    EXPECT_FALSE(engine::Console::Has("TestRewarded"));
    EXPECT_FALSE(AdsManager::IsInitialized());
}

TEST_F(AdsManagerTest, BannerPauseCountNeverGoesBelowZero) {
    AdsManager* ads = Add();
    ads->ResumeBanner();
    ads->PauseBanner();
    ads->PauseBanner();
    ads->ResumeBanner();
    EXPECT_EQ(ads->BannerPauseCount(), 1);

    auto* screen = engine::GameObject::Create("Shop");
    screen->AddComponent<BannerRefresher>();
    EXPECT_EQ(ads->BannerPauseCount(), 2);
    screen->SetActive(false);
    screen->SetActive(false);
    EXPECT_EQ(ads->BannerPauseCount(), 1);
}

}  // namespace
}  // namespace pf::test
