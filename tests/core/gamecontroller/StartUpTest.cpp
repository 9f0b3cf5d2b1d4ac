// The game controller's start-up, world hand-over, saving, pause and quit, in the farm scene.
#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/LegacySave.h"
#include "engine/console/Console.h"
#include "engine/device/AndroidSimulation.h"
#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"
#include "monetisation/AndroidTriggerHaptics.h"
#include "tests/core/gamecontroller/GameControllerTest.h"
#include "ui/MiniMapController.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "actors/WorkerController.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"
#include "world/SuperFarmerManager.h"

namespace fs = std::filesystem;
using engine::DateTime;
using namespace pf::test;

namespace {

using StartUpTest = GameControllerTest;

// No save file exists here, so the values checked are the defaults plus what start-up itself
// changes.
TEST_F(StartUpTest, AFirstRunBuildsTheGameAndHandsTheWorldOver) {
    engine::ScopedLogCapture log;
    Start();

    auto save = Save();
    ASSERT_TRUE(save);
    EXPECT_TRUE(game->isInitialized);
    EXPECT_EQ(DesignEvent(log, "GameLaunched"), 0.0f);
    EXPECT_EQ(save->UnlockedSkins, (std::vector<std::string>{"BasePlayer", "BaseWorker"}));
    EXPECT_EQ(save->PlayerSkinID, "BasePlayer");
    // Start-up clears the flag for a new player too, so a later start has nothing to compensate.
    EXPECT_FALSE(save->NeverCompensated);
    EXPECT_EQ(save->HCBalance, 30);
    EXPECT_EQ(save->SessionsPlayed, 1);
    // The end of the session is stamped at the start already. Exact equality holds because the
    // clock moves only when the test moves it.
    EXPECT_EQ(save->LastSessionEndDT, DateTime::Now());
    ASSERT_TRUE(game->SpriteDropsPool && game->GainPool);
    EXPECT_EQ(game->SpriteDropsPool->Name(), "SpriteDrop");
    EXPECT_EQ(game->GainPool->Name(), "GainPoppingText");
    EXPECT_TRUE(game->SuperFarmerManager);

    // World 0 is built and handed over: its balance, the player at its start, the camera on it.
    ASSERT_TRUE(worlds->CurrentWorld());
    EXPECT_EQ(worlds->CurrentWorldIndex, 0);
    ASSERT_EQ(save->WorldSaves.size(), 1u);
    // This compares pointers: the current world must be the very record in the list, or changes to
    // it would not reach the save.
    EXPECT_EQ(save->CurrentWorld(), save->WorldSaves[0]);
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(7));
    EXPECT_EQ(scene.player->transform()->Position(), worlds->CurrentWorld()->PlayerStartPos);
    EXPECT_FALSE(scene.player->IsFreeze);
    EXPECT_EQ(scene.rig->Target.Get(), scene.player->transform());
    EXPECT_EQ(scene.rig->transform()->Position(), scene.player->transform()->Position());
    // The map is shut, the tutorial hand shows its stick gesture.
    EXPECT_FALSE(scene.map->gameObject()->activeSelf());
    EXPECT_EQ(scene.tutorial->CurrentTutoState, TutoManager::TutoState::Infinity);
    // Every part of the farm scene is there.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(StartUpTest, AMissingPartOfTheSceneIsNamedOnce) {
    engine::ScopedLogCapture log;
    // The callback changes the scene before the controller starts, so start-up already meets an
    // inactive camera rig and an empty player reference.
    Start([](FarmScene& s) {
        s.rig->gameObject()->SetActive(false);
        s.game->Player = {};
    });
    EXPECT_TRUE(game->isInitialized);
    EXPECT_TRUE(log.Contains("The scene has no CameraRig", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("The scene has no PlayerController", engine::LogLevel::Error));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    // Further frames must not repeat the two messages, which a look-up made per frame would do.
    Step(10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(StartUpTest, TheSessionCountStopsAtTheEndOfItsRange) {
    GenericGameSave<FarmSave> root;
    root.GameSave->WorldSaves.push_back(std::make_shared<WorldSave>());
    // One more session would overflow the int, which is undefined for signed values, so the count
    // has to stay where it is.
    root.GameSave->SessionsPlayed = std::numeric_limits<int>::max();
    root.GameSave->NeverCompensated = false;
    WriteSave(root);
    Start();
    EXPECT_EQ(Save()->SessionsPlayed, std::numeric_limits<int>::max());
}

TEST_F(StartUpTest, ALaterRunReportsItsSessionAndLoadsTheLastWorldWithinTheCap) {
    GenericGameSave<FarmSave> root;
    // The last world is taken from the number of records: five give index 4, which the cap of 2
    // set below brings down to world 2.
    for (int i = 0; i < 5; ++i) root.GameSave->WorldSaves.push_back(std::make_shared<WorldSave>());
    root.GameSave->SessionsPlayed = 3;
    root.GameSave->TutoFinished = true;
    root.GameSave->NeverCompensated = false;
    // The start event carries the seconds since this moment, 120 here, so it must be read before
    // start-up stamps the new session.
    root.GameSave->LastSessionEndDT = DateTime::Now().AddSeconds(-120);
    root.GameSave->UnlockedSkins = {"BasePlayer", "BaseWorker", "Farmer2"};
    WriteSave(root);

    engine::ScopedLogCapture log;
    FarmTest::Start(Worlds(5), [](FarmScene& s) { s.game->MaxAuthorizedLevel = 2; });

    EXPECT_EQ(worlds->CurrentWorldIndex, 2);
    EXPECT_EQ(worlds->CurrentWorld()->Name(), "World2");
    // The event names the count as saved, 3, and the count goes up to 4 afterwards.
    auto started = DesignEvent(log, "Session:3:Started");
    ASSERT_TRUE(started);
    EXPECT_NEAR(*started, 120, 0.05);  // the first frame runs before start-up
    auto save = Save();
    EXPECT_EQ(save->SessionsPlayed, 4);
    // The two base skins are in the save already and must not be added a second time.
    EXPECT_EQ(save->UnlockedSkins.size(), 3u);
    EXPECT_EQ(save->WorldSaves.size(), 5u);
}

TEST_F(StartUpTest, ASaveFromALongerTravelListStartsInTheLastWorldOfThisOne) {
    GenericGameSave<FarmSave> root;
    for (int i = 0; i < 5; ++i) root.GameSave->WorldSaves.push_back(std::make_shared<WorldSave>());
    // Only this record has a balance of its own, so finding 900 below proves that world 2 plays
    // with record 2 and not with the last one, record 4.
    root.GameSave->WorldSaves[2]->Balance = HugeNumber(900);
    root.GameSave->NeverCompensated = false;
    WriteSave(root);

    engine::ScopedLogCapture log;
    FarmTest::Start(Worlds(3));
    ASSERT_TRUE(worlds->CurrentWorld());
    EXPECT_EQ(worlds->CurrentWorldIndex, 2);
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(900));
    EXPECT_TRUE(log.Contains("beyond the 3 worlds", engine::LogLevel::Warning));
    // The records of the worlds beyond stay as they were.
    EXPECT_EQ(Save()->WorldSaves.size(), 5u);
}

TEST_F(StartUpTest, AnOldSaveIsCompensatedOnceEvenWhenTheRunStopsRightAfter) {
    // A save of the version before the compensation: no NeverCompensated key.
    const std::string old = R"({"GameSave": {"PlayTime": 4000, "HCBalance": 30, "WorldSaves": [
        {"UnlockedParcels": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 2, "y": 0}]}]}})";
    ASSERT_TRUE(JSONUtils::WriteText("save.json", old, false));
    auto configure = [](FarmScene& s) {
        s.game->UnlockHCGainAmount = 100;
        s.game->SecondThreshold = 500;
    };
    Start(configure);
    // The 30 in the file plus 100 for each of the three unlocked parcels.
    EXPECT_EQ(Save()->HCBalance, 330);
    EXPECT_EQ(Save()->PiggyBankBalance, 33);  // 4000 s / 60 / 2

    // The process ends without another save; the next start reads what the compensation wrote.
    EndScene();
    // The same settings apply again, so a flag that had not reached the file would pay another 300
    // and give 630.
    Start(configure);
    EXPECT_EQ(Save()->HCBalance, 330);
    EXPECT_FALSE(Save()->NeverCompensated);
}

TEST_F(StartUpTest, TheFirstVersionsFileBecomesTheSave) {
    // The old file is flat, without the GameSave object around its values. It is read into the new
    // layout and left in place, and the start then counts its session: 2 becomes 3.
    ASSERT_TRUE(JSONUtils::WriteText("save2.json", R"({"HCBalance": 77, "SessionsPlayed": 2, "Balance": {"m": 5.0, "e": 0}})", false));
    Start();
    EXPECT_TRUE(fs::exists(TempDir() / "save.json"));
    EXPECT_TRUE(fs::exists(TempDir() / "save2.json"));
    EXPECT_EQ(Save()->HCBalance, 77);
    EXPECT_EQ(Save()->SessionsPlayed, 3);
}

// The start reads the save file twice, one step after the other: each kind of file gives the
// same lines each time (a warning twice, a repair once) and the record the game then plays.
TEST_F(StartUpTest, TheStartsTwoReadingsOfTheSaveSayTheSameAndGiveItsRecord) {
    // Within this test the name hides the world controller that other tests reach as worlds.
    const std::string worlds = R"("WorldSaves": [{"UnlockedParcels": [{"x": 0, "y": 0}, {"x": 1, "y": 0}]}])";
    const std::string clean = R"({"GameSave": {"HCBalance": 41, "SessionsPlayed": 4, )" + worlds + "}}";
    // One value of the wrong kind costs only that value: HCBalance falls back to its default of
    // 30, while SessionsPlayed is still read as 4.
    const std::string warned = R"({"GameSave": {"HCBalance": "lots", "SessionsPlayed": 4, )" + worlds + "}}";
    struct Case {
        const char* what;
        // An empty optional means that the file is not written at all, which differs from a file
        // with empty text.
        std::optional<std::string> file, backup;
        std::vector<std::string> lines;  // the save's lines, each by its start
        // Expected after the start, so the session count includes the one just begun: 4 in the
        // file gives 5, no file gives 1.
        int hc, sessions;
    };
    const std::vector<std::string> twice{"JSON> Loading save.json", "JSON> Loading save.json"};
    for (const Case& c : {
             // The damaged file shows why the order counts: the first reading restores the backup,
             // so the second finds a clean file and logs just its loading line, five lines in all.
             Case{"a clean file", clean, std::nullopt, twice, 41, 5},
             Case{"a file with a value of the wrong kind", warned, std::nullopt,
                  {"JSON> Loading save.json", "JSON> GameSave.HCBalance: expected", "JSON> Loading save.json",
                   "JSON> GameSave.HCBalance: expected"},
                  30, 5},
             Case{"a damaged file with a clean backup", std::string("{\"GameSave\": {"), clean,
                  {"JSON> Loading save.json", "Failed parsing json", "JSON> save.json is damaged; it is kept as",
                   "JSON> save.json restored from save.json.bak", "JSON> Loading save.json"},
                  41, 5},
             Case{"no file", std::nullopt, std::nullopt,
                  {"JSON> Loading save.json", "JSON> File not found", "JSON> Loading save.json", "JSON> File not found"},
                  30, 1},
         }) {
        std::error_code ec;
        // Both files of the round before must go. A backup left behind would be restored in the
        // case without a file.
        for (const char* name : {"save.json", "save.json.bak"}) fs::remove(TempDir() / name, ec);
        if (c.file) ASSERT_TRUE(JSONUtils::WriteText("save.json", *c.file, false)) << c.what;
        if (c.backup) ASSERT_TRUE(JSONUtils::WriteText("save.json.bak", *c.backup, false)) << c.what;
        // The capture opens after the files are written, so it holds the lines of this round's
        // start and none from the preparation.
        engine::ScopedLogCapture log;
        Start();
        std::vector<std::string> lines;
        // The parse error does not have to name the file, so it is picked out by how it starts;
        // unrelated start-up lines are passed over.
        for (const auto& e : log.Sink().Entries())
            if (e.line.find("save.json") != std::string::npos || e.line.find("GameSave.") != std::string::npos ||
                e.line.rfind("Failed parsing", 0) == 0)
                lines.push_back(e.line);
        // A fatal check, because the loop below indexes the expected lines by the number found.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
        // Calling rfind with position 0 tests for a prefix, so the varying ends of the lines do
        // not matter.
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << c.what << ": " << lines[i];
        EXPECT_EQ(Save()->HCBalance, c.hc) << c.what;
        EXPECT_EQ(Save()->SessionsPlayed, c.sessions) << c.what;
        EndScene(true);
    }
}

TEST_F(StartUpTest, QuittingReportsTheRunAndSavesAndTheNextRunReadsItBack) {
    engine::ScopedLogCapture log;
    Start();
    // The world starts with 7 coins, so 35 more make the 42 expected in the file and in the next
    // run.
    game->AddMoney(HugeNumber(35));
    RunFor(30);
    engine::SceneManager::Instance().BroadcastQuit();

    auto played = DesignEvent(log, "Session:1:Played");
    ASSERT_TRUE(played);
    EXPECT_NEAR(*played, 30, 0.01);
    // The raw text is searched as well, because reading back through the same classes would not
    // notice a renamed key.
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

    EndScene();
    Start();
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(42));
    EXPECT_EQ(Save()->SessionsPlayed, 2);
}

TEST_F(StartUpTest, SavingCatchesUpSleepingSectionsFirst) {
    // A barn of corn workers in a section two away from the player's, asleep for two minutes.
    TinyMap m;
    // One row of 21 columns: the start at column 0, a gap of 19, and the barn's parcel at column
    // 20, which falls into the third section.
    m.rows = {"S" + std::string(19, ' ') + "."};
    m.top = -3;
    m.sections = {{"Farm_1", 0}, {"Middle_2", 10}, {"Far_3", 20}};
    m.barns[{20, -3}] = TinyBarn{};
    StartTiny(m);
    WorldSection* far = Section("Far_3");
    Barn* barn = far->SectionBarn();
    ASSERT_TRUE(barn);
    auto* field = engine::GameObject::Create("Field", far->transform())->AddComponent<Field>();
    field->Crop = Crop("Corn");
    auto* worker = engine::GameObject::Create("Worker", far->transform())->AddComponent<WorkerController>();
    worker->Fields = {field};
    barn->Workers = {worker};
    HireInRecord(*barn);
    CropInventory stock;
    stock.Set(Crop("Corn"), 0);
    // The purse starts with an entry of 0 corn, so what it holds later comes from the catch-up
    // alone.
    barn->SetPurseDico(stock);
    // Equal bounds leave nothing to chance, so the result after the sleep is a fixed number.
    game->WorkerFillSpeedMin = game->WorkerFillSpeedMax = 3;
    Step();
    ASSERT_FALSE(far->IsAwake());
    // The clock jumps without any frame being run, so the section gets no update and SaveGame
    // itself has to work off the 125 s.
    engine::Clock::Advance(125);
    game->SaveGame();
    EXPECT_EQ(barn->PurseDico().Count(Crop("Corn")), 6);
    // The save is stamped with the present, so the time slept through before it must already be in
    // the purse.
    EXPECT_EQ(ReadSave()->GameSave->WorldSaves[0]->LastSavedTime, DateTime::Now());
}

TEST_F(StartUpTest, AResetSaveWritesANewRecordWithNoWorldStamped) {
    Start();
    // This makes the balance 130, so the 30 read back comes from a new record and not from the old
    // one.
    game->AddHC(100);
    game->ResetSave();
    auto root = ReadSave();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GameSave->HCBalance, 30);
    // Saving normally stamps the current world's record; after a reset that must not create one in
    // the empty list.
    EXPECT_TRUE(root->GameSave->WorldSaves.empty());
}

TEST_F(StartUpTest, OnlyTheFirstTravelKeepsThePlayerFrozenForTheArrival) {
    FarmTest::Start(Worlds(3));
    // The load uses this flag up, as the check after it shows, so it has to be set again for the
    // second travel.
    game->TweenCameraWhenLoaded = true;
    worlds->LoadWorld(1);
    EXPECT_FALSE(game->TweenCameraWhenLoaded);
    EXPECT_TRUE(Save()->EverTraveled);
    // The first arrival's greeting sets the player free (with the owl).
    EXPECT_TRUE(scene.player->IsFreeze);

    game->TweenCameraWhenLoaded = true;
    worlds->LoadWorld(2);
    // The second arrival has no greeting to wait for, so the player must be free within this
    // second.
    Step(60);
    EXPECT_FALSE(scene.player->IsFreeze);
    EXPECT_EQ(scene.player->transform()->Position(), worlds->CurrentWorld()->PlayerStartPos);
}

TEST_F(StartUpTest, AWorldLoadRestoresTheBikeTheTravelLeftOn) {
    FarmTest::Start(Worlds(2));
    scene.player->SetBikeState(true);
    worlds->ChangeWorld(1);  // remembers the bike
    scene.player->SetBikeState(false);  // the seaplane's flight
    // ChangeWorld does not load at once; the new world is there after these frames, and the bike
    // state must survive until then.
    Step(2);
    ASSERT_EQ(worlds->CurrentWorldIndex, 1);
    // Saving again overwrites what the travel stored, so the getter tells the state after the load
    // and not the remembered one.
    scene.player->SaveBikeState();
    EXPECT_TRUE(scene.player->GetBikePreviousState());
    EXPECT_FALSE(scene.player->IsFreeze);
}

TEST_F(StartUpTest, PlayTimeKeepsCountingLongAfterAFloatWouldStop) {
    GenericGameSave<FarmSave> root;
    // A float's step at this size is 1/16 s. A frame of 1/60 s is less than half of that, so each
    // addition would round away and the minute below would count as nothing.
    root.GameSave->PlayTime = 524288;  // 2^19 s: a 60th of a second is below a float's step here
    root.GameSave->GetWorldSave(0, true);
    root.GameSave->NeverCompensated = false;
    WriteSave(root);
    Start();
    RunFor(60);
    EXPECT_NEAR(Save()->PlayTime, 524288 + 60, 0.07);
}

TEST_F(StartUpTest, PauseSavesNothing) {
    Start();
    game->TestOnPause(true);
    // No file exists yet, so this also shows that the start of a first run has written none by
    // itself.
    EXPECT_FALSE(fs::exists(TempDir() / "save.json"));
    game->TestOnPause(false);
    EXPECT_FALSE(fs::exists(TempDir() / "save.json"));
}

TEST_F(StartUpTest, TheRatingPromptHidesTheButtonsAndFreezesThePlayerWhileOpen) {
    Start();
    engine::GameObject* buttons = scene.ui->ButtonRoot.Get();
    game->OnPopUpRatingOpen();
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_TRUE(scene.player->IsFreeze);
    game->OnPopUpRatingClose();
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_FALSE(scene.player->IsFreeze);
}

TEST_F(StartUpTest, NormalGameplayNeedsAFreePlayerNoMiniGameAndTheMapClosed) {
    Start();
    struct Case {
        bool frozen, miniGame, mapOpen, expected;
    } cases[] = {{false, false, false, true}, {true, false, false, false}, {false, true, false, false},
                 {false, false, true, false}};
    // Each round sets all three conditions anew, so a block from the round before does not carry
    // over. The three failing cases have one block each, which shows that any single one is
    // enough.
    for (const auto& c : cases) {
        if (c.frozen) scene.player->FreezePlayer(false);
        else scene.player->UnFreeze();
        game->IsInMiniGame = c.miniGame;
        scene.map->SetVisible(c.mapOpen, "");
        EXPECT_EQ(GameController::IsInNormalGameplay(), c.expected) << c.frozen << c.miniGame << c.mapOpen;
    }
    // Without a player the answer is no, and the static call must not follow the empty reference.
    game->Player = {};
    EXPECT_FALSE(GameController::IsInNormalGameplay());
}

// The limit is 16:9 upright. Beyond it the angle grows with the height: 60 x 2340 / 1920 = 73.125.
// Wide screens keep 60, and so does a size of 0 x 0, which must not lead to a division by zero.
TEST_F(StartUpTest, TheFieldOfViewWidensOnlyForTallScreens) {
    struct Case {
        int w, h;
        float fov;
    } cases[] = {{1080, 1920, 60}, {1080, 2340, 73.125f}, {1920, 1080, 60}, {0, 0, 60}};
    for (const auto& c : cases) EXPECT_NEAR(GameController::ComputeFOV(c.w, c.h), c.fov, 1e-3) << c.w << "x" << c.h;
}

TEST_F(StartUpTest, HapticsPlayOnlyWithTheSwitchOnAndASave) {
    engine::GameObject::Create("Haptics")->AddComponent<AndroidTriggerHaptics>();
    engine::AndroidSimulation::ClearCalls();
    AndroidTriggerHaptics::Play(HapticKind::Success);
    // A direct call gives the reference: the calls that the controller's version must produce
    // later, without this test naming them.
    const std::vector<std::string> success = engine::AndroidSimulation::Calls();
    ASSERT_FALSE(success.empty());

    engine::AndroidSimulation::ClearCalls();
    GameController::TriggerHaptics(HapticKind::Success);  // no controller yet
    EXPECT_TRUE(engine::AndroidSimulation::Calls().empty());

    Start();
    // Start-up may reach the device too, so the list is emptied before the call that is compared.
    engine::AndroidSimulation::ClearCalls();
    GameController::TriggerHaptics(HapticKind::Success);
    EXPECT_EQ(engine::AndroidSimulation::Calls(), success);

    engine::AndroidSimulation::ClearCalls();
    Save()->HapticsActive = false;
    GameController::TriggerHaptics(HapticKind::Success);
    EXPECT_TRUE(engine::AndroidSimulation::Calls().empty());
}

TEST_F(StartUpTest, ABikeRentalThatRunsOutTakesThePlayerOffUnlessVIP) {
    Start();
    auto save = Save();
    for (bool vip : {false, true}) {
        save->VIPSubscription = vip;
        save->BikeTrialRemainingSeconds = 60;
        // The remaining seconds count from this moment. The second round needs both values anew,
        // since the clock has run past the first rental.
        save->BikeTrialCheckin = DateTime::Now();
        ASSERT_TRUE(save->IsBikeTrialActive());
        scene.player->SetBikeState(true);
        // One second more than the rental. The trial is over in both rounds; only the subscription
        // decides whether the player stays on the bike.
        engine::Clock::Advance(61);
        EXPECT_FALSE(save->IsBikeTrialActive());
        // No frame runs after the clock moves, so the state has to be right without waiting for an
        // update.
        scene.player->SaveBikeState();
        EXPECT_EQ(scene.player->GetBikePreviousState(), vip) << "VIP " << vip;
    }
}

#ifdef PF_DEV_TOOLS
TEST_F(StartUpTest, ConsoleCommandsComeWithTheControllerAndGoWhenItIsDisabled) {
    Start();
    ASSERT_TRUE(engine::Console::Execute("SetCurrency 5 2"));
    // The two arguments are the two parts of a HugeNumber, and the command replaces the balance
    // instead of adding to it.
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(5, 2));
    ASSERT_TRUE(engine::Console::Execute("AddHC 12"));
    EXPECT_EQ(Save()->HCBalance, 42);
    // Disabling takes the commands away at once, so the console keeps none that would act on a
    // controller that is switched off.
    game->SetEnabled(false);
    EXPECT_FALSE(engine::Console::Has("AddHC"));
}
#endif

}  // namespace
