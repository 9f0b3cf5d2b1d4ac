// The game controller's start-up, world hand-over, saving, pause and quit, through stand-ins.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/LegacySave.h"
#include "engine/device/AndroidSimulation.h"
#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "monetisation/AndroidTriggerHaptics.h"
#include "tests/core/gamecontroller/GameControllerFakes.h"

namespace fs = std::filesystem;
using engine::DateTime;
using namespace pf::test;

namespace {

using StartUpTest = GameControllerTest;

std::vector<std::string> HandOverOf(int world, const std::string& balance) {
    return {"world:load " + std::to_string(world),
            "owl:revoke instant",
            "world:bigbarns off",
            "ui:clearinventory",
            "ui:reorder",
            "ui:coin " + balance,
            "ui:hc",
            "ui:parcel 0",
            "owl:resetparcels",
            "player:mapdot",
            "rig:init Player",
            "preset x0",
            "player:freeze",
            "player:unfreeze",
            "recap",
            "player:bike off",
            "world:loaded"};
}

TEST_F(StartUpTest, AFirstRunBuildsTheGameInOrder) {
    engine::ScopedLogCapture log;
    FarmScene s = Start();

    std::vector<std::string> expected = {"superfarmer 4"};
    for (auto& c : HandOverOf(0, HugeNumber(7).ToPreciseString())) expected.push_back(c);
    for (const char* c : {"map:init", "tuto:init", "tuto:hand infinity", "tuto:refresh", "player:init", "pets:rented",
                          "pets:saved", "ui:initialized", "adaptive"})
        expected.push_back(c);
    EXPECT_EQ(Calls(), expected);

    auto save = GameController::GameSave();
    ASSERT_TRUE(save);
    EXPECT_TRUE(s.game->isInitialized);
    EXPECT_EQ(DesignEvent(log, "GameLaunched"), 0.0f);
    EXPECT_EQ(save->UnlockedSkins, (std::vector<std::string>{"BasePlayer", "BaseWorker"}));
    EXPECT_EQ(save->PlayerSkinID, "BasePlayer");
    EXPECT_FALSE(save->NeverCompensated);
    EXPECT_EQ(save->HCBalance, 30);
    EXPECT_EQ(save->SessionsPlayed, 1);
    EXPECT_EQ(save->LastSessionEndDT, DateTime::Now());
    EXPECT_EQ(s.game->CurrencyAmount(), HugeNumber(7));
    EXPECT_EQ(s.player->transform()->Position(), s.world->World->Start);
    ASSERT_TRUE(s.game->SpriteDropsPool && s.game->GainPool);
    EXPECT_EQ(s.game->SpriteDropsPool->Name(), "SpriteDrop");
    EXPECT_EQ(s.game->GainPool->Name(), "GainPoppingText");
}

TEST_F(StartUpTest, ALaterRunReportsItsSessionAndLoadsTheLastWorldWithinTheCap) {
    GenericGameSave<FarmSave> root;
    for (int i = 0; i < 5; ++i) root.GameSave->WorldSaves.push_back(std::make_shared<WorldSave>());
    root.GameSave->SessionsPlayed = 3;
    root.GameSave->TutoFinished = true;
    root.GameSave->NeverCompensated = false;
    root.GameSave->LastSessionEndDT = DateTime::Now().AddSeconds(-120);
    root.GameSave->UnlockedSkins = {"BasePlayer", "BaseWorker", "Farmer2"};
    WriteSave(root);

    engine::ScopedLogCapture log;
    FarmScene s = Start([](FarmScene& scene) { scene.game->MaxAuthorizedLevel = 2; });

    EXPECT_EQ(CallsStarting("world:load "), std::vector<std::string>{"world:load 2"});
    EXPECT_EQ(IndexOf("tuto:init"), -1);  // the tutorial is over
    EXPECT_NE(IndexOf("tuto:hand infinity"), -1);
    auto started = DesignEvent(log, "Session:3:Started");
    ASSERT_TRUE(started);
    EXPECT_NEAR(*started, 120, 0.05);  // the first frame runs before start-up
    auto save = GameController::GameSave();
    EXPECT_EQ(save->SessionsPlayed, 4);
    EXPECT_EQ(save->UnlockedSkins.size(), 3u);
    EXPECT_EQ(save->WorldSaves.size(), 5u);
}

TEST_F(StartUpTest, AnOldSaveIsCompensatedOnceEvenWhenTheRunStopsRightAfter) {
    // A save of the version before the compensation: no NeverCompensated key.
    const std::string old = R"({"GameSave": {"PlayTime": 4000, "HCBalance": 30, "WorldSaves": [
        {"UnlockedParcels": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 2, "y": 0}]}]}})";
    ASSERT_TRUE(JSONUtils::WriteText("save.json", old, false));
    auto configure = [](FarmScene& scene) {
        scene.game->UnlockHCGainAmount = 100;
        scene.game->SecondThreshold = 500;
    };
    Start(configure);
    auto save = GameController::GameSave();
    EXPECT_EQ(save->HCBalance, 330);
    EXPECT_EQ(save->PiggyBankBalance, 33);  // 4000 s / 60 / 2

    // The process ends without another save; the next start reads what the compensation wrote.
    engine::SceneManager::Instance().Reset();
    GameControllerHooks::Reset();
    Start(configure);
    save = GameController::GameSave();
    EXPECT_EQ(save->HCBalance, 330);
    EXPECT_FALSE(save->NeverCompensated);
}

TEST_F(StartUpTest, TheFirstVersionsFileBecomesTheSave) {
    ASSERT_TRUE(JSONUtils::WriteText("save2.json", R"({"HCBalance": 77, "SessionsPlayed": 2, "Balance": {"m": 5.0, "e": 0}})", false));
    Start();
    EXPECT_TRUE(fs::exists(TempDir() / "save.json"));
    EXPECT_TRUE(fs::exists(TempDir() / "save2.json"));
    EXPECT_EQ(GameController::GameSave()->HCBalance, 77);
    EXPECT_EQ(GameController::GameSave()->SessionsPlayed, 3);
}

TEST_F(StartUpTest, QuittingReportsTheRunAndSavesAndTheNextRunReadsItBack) {
    engine::ScopedLogCapture log;
    FarmScene s = Start();
    s.game->AddMoney(HugeNumber(35));
    RunFor(30);
    engine::SceneManager::Instance().BroadcastQuit();

    auto played = DesignEvent(log, "Session:1:Played");
    ASSERT_TRUE(played);
    EXPECT_NEAR(*played, 30, 0.01);
    const std::string text = engine::ReadTextFile((TempDir() / "save.json").string()).value_or("");
    EXPECT_NE(text.find("\"GameSave\""), std::string::npos);
    EXPECT_NE(text.find("\"WorldSaves\""), std::string::npos);
    auto root = ReadSave();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GameSave->SessionsPlayed, 1);
    EXPECT_EQ(root->GameSave->LastSessionEndDT, DateTime::Now());
    ASSERT_EQ(root->GameSave->WorldSaves.size(), 1u);
    EXPECT_EQ(root->GameSave->WorldSaves[0]->Balance, HugeNumber(42));
    EXPECT_EQ(root->GameSave->WorldSaves[0]->LastSavedTime, DateTime::Now());
    EXPECT_NEAR(root->GameSave->PlayTime, 30, 0.1);

    engine::SceneManager::Instance().Reset();
    GameControllerHooks::Reset();
    Calls().clear();
    FarmScene again = Start();
    EXPECT_EQ(again.game->CurrencyAmount(), HugeNumber(42));
    EXPECT_EQ(GameController::GameSave()->SessionsPlayed, 2);
}

TEST_F(StartUpTest, SavingCatchesUpSleepingSectionsFirst) {
    FarmScene s = Start();
    s.world->World->OwnSections[3]->Awake = false;
    RunFor(5);
    Calls().clear();
    s.game->SaveGame();
    EXPECT_EQ(Calls(), std::vector<std::string>{"section:fastforward S3"});
    EXPECT_EQ(ReadSave()->GameSave->WorldSaves[0]->LastSavedTime, DateTime::Now());
}

TEST_F(StartUpTest, AResetSaveWritesANewRecordWithNoWorldStamped) {
    FarmScene s = Start();
    s.game->AddHC(100);
    s.game->ResetSave();
    auto root = ReadSave();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GameSave->HCBalance, 30);
    EXPECT_TRUE(root->GameSave->WorldSaves.empty());
}

TEST_F(StartUpTest, TravelFliesTheCameraInAndTheFirstTravelBringsTheOwlHalfASecondLaterInRealTime) {
    FarmScene s = Start();
    s.game->TweenCameraWhenLoaded = true;
    Calls().clear();
    s.world->LoadWorld(1);
    std::vector<std::string> tail(Calls().begin() + IndexOf("player:freeze"), Calls().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"player:freeze", "preset x0", "rig:distance 40 real", "preset x2",
                                              "recap", "player:bike off", "world:loaded"}));
    EXPECT_FALSE(s.game->TweenCameraWhenLoaded);
    EXPECT_TRUE(GameController::GameSave()->EverTraveled);
    EXPECT_TRUE(s.player->Frozen);

    engine::Time::SetTimeScale(0);
    Step(27);
    EXPECT_EQ(IndexOf("owl:firstarrival"), -1);
    Step(5);
    EXPECT_NE(IndexOf("owl:firstarrival"), -1);
    engine::Time::SetTimeScale(1);

    // Later travels only fly the camera in.
    s.game->TweenCameraWhenLoaded = true;
    Calls().clear();
    s.world->LoadWorld(2);
    Step(60);
    EXPECT_EQ(IndexOf("owl:firstarrival"), -1);
    EXPECT_FALSE(s.player->Frozen);
}

TEST_F(StartUpTest, PlayTimeKeepsCountingLongAfterAFloatWouldStop) {
    GenericGameSave<FarmSave> root;
    root.GameSave->PlayTime = 524288;  // 2^19 s: a 60th of a second is below a float's step here
    root.GameSave->GetWorldSave(0, true);
    root.GameSave->NeverCompensated = false;
    WriteSave(root);
    Start();
    RunFor(60);
    EXPECT_NEAR(GameController::GameSave()->PlayTime, 524288 + 60, 0.07);
}

TEST_F(StartUpTest, PauseSavesNothingAndResumeRedrawsTheAnimalAndChecksTheRecap) {
    FarmScene s = Start();
    Calls().clear();
    s.game->TestOnPause(true);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(fs::exists(TempDir() / "save.json"));
    s.game->TestOnPause(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"pig", "recap"}));
}

TEST_F(StartUpTest, TheRatingPromptHidesTheButtonsAndFreezesThePlayerWhileOpen) {
    FarmScene s = Start();
    Calls().clear();
    s.game->OnPopUpRatingOpen();
    s.game->OnPopUpRatingClose();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ui:buttons off", "player:freeze", "ui:buttons on", "player:unfreeze"}));
}

TEST_F(StartUpTest, NormalGameplayNeedsAFreePlayerNoMiniGameAndTheMapClosed) {
    FarmScene s = Start();
    struct Case {
        bool frozen, miniGame, mapOpen, expected;
    } cases[] = {{false, false, false, true}, {true, false, false, false}, {false, true, false, false},
                 {false, false, true, false}};
    for (const auto& c : cases) {
        s.player->Frozen = c.frozen;
        s.game->IsInMiniGame = c.miniGame;
        s.map->Open = c.mapOpen;
        EXPECT_EQ(GameController::IsInNormalGameplay(), c.expected) << c.frozen << c.miniGame << c.mapOpen;
    }
    s.game->Player = {};
    EXPECT_FALSE(GameController::IsInNormalGameplay());
}

TEST_F(StartUpTest, TheFieldOfViewWidensOnlyForTallScreens) {
    struct Case {
        int w, h;
        float fov;
    } cases[] = {{1080, 1920, 60}, {1080, 2340, 73.125f}, {1920, 1080, 60}, {0, 0, 60}};
    for (const auto& c : cases) EXPECT_NEAR(GameController::ComputeFOV(c.w, c.h), c.fov, 1e-3) << c.w << "x" << c.h;
}

TEST_F(StartUpTest, HapticsPlayOnlyWithTheSwitchOnAndASave) {
    engine::AndroidSimulation::Install();
    engine::GameObject::Create("Haptics")->AddComponent<AndroidTriggerHaptics>();
    AndroidTriggerHaptics::Play(HapticKind::Success);
    const std::vector<std::string> success = engine::AndroidSimulation::Calls();
    ASSERT_FALSE(success.empty());

    engine::AndroidSimulation::ClearCalls();
    GameController::TriggerHaptics(HapticKind::Success);  // no controller yet
    EXPECT_TRUE(engine::AndroidSimulation::Calls().empty());

    Start();
    GameController::TriggerHaptics(HapticKind::Success);
    EXPECT_EQ(engine::AndroidSimulation::Calls(), success);

    engine::AndroidSimulation::ClearCalls();
    GameController::GameSave()->HapticsActive = false;
    GameController::TriggerHaptics(HapticKind::Success);
    EXPECT_TRUE(engine::AndroidSimulation::Calls().empty());
}

#ifdef PF_DEV_TOOLS
TEST_F(StartUpTest, ConsoleCommandsComeWithTheControllerAndGoWhenItIsDisabled) {
    FarmScene s = Start();
    ASSERT_TRUE(engine::Console::Execute("SetCurrency 5 2"));
    EXPECT_EQ(s.game->CurrencyAmount(), HugeNumber(5, 2));
    ASSERT_TRUE(engine::Console::Execute("AddHC 12"));
    EXPECT_EQ(GameController::GameSave()->HCBalance, 42);
    s.game->SetEnabled(false);
    EXPECT_FALSE(engine::Console::Has("AddHC"));
}
#endif

}  // namespace
