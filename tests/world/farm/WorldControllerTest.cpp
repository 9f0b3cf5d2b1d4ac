/*
 * Loads small worlds and drives the controller through grid lookup, loading, sleep and catch-up,
 * travel and the figures summed over the land. In the sleep tests the player is moved by hand and
 * a step lets the controller react; the clock is then advanced, and a barn's stock shows how many
 * minutes its section was credited with. Travel has two stages: ChangeWorld saves and freezes the
 * player at once, and the next step puts the new world in place. Whatever a load should react to,
 * such as saved records, listeners or the channel, has to be set before it.
 */
#include <limits>
#include <gtest/gtest.h>

#include <filesystem>

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "monetisation/AnalysticController.h"
#include "monetisation/SimulatedVornSdk.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

namespace pf::test {
namespace {

// Five sections of two columns, each with a barn, the player's land in the first.
TinyMap FiveSections() {
    // With cells of 6 units, A_1 covers x from 0 to 12, B_2 from 12 to 24 and so on up to 60. The
    // barns stand in the right-hand column of their section.
    TinyMap m;
    m.rows = {"SS........", "S........."};
    m.left = 0;
    m.top = -2;
    m.sections = {{"A_1", 0}, {"B_2", 2}, {"C_3", 4}, {"D_4", 6}, {"E_5", 8}};
    for (int x : {1, 3, 5, 7, 9}) m.barns[{x, -3}] = TinyBarn{};
    return m;
}

class WorldControllerTest : public WorldTest {
protected:
    // Counts corn alone; any other crop in the purse goes unseen.
    int Stock(Barn* barn) { return barn->PurseDico().Count(Crop("Corn")); }
    // Replaces the whole purse and applies no capacity, so a test can put 150 into a barn that
    // holds 100.
    void SetStock(Barn* barn, int count) {
        CropInventory stock;
        stock.Set(Crop("Corn"), count);
        barn->SetPurseDico(stock);
    }
    // z -9 is the middle of row -2; x alone decides the section.
    void PlacePlayer(float x) { scene.player->transform()->SetPosition(engine::Vector3(x, 0, -9)); }
};

TEST_F(WorldControllerTest, GridIndexesAreFlooredAndSectionsStartAtTheirLeftEdge) {
    LoadTiny(FiveSections());
    // The index is floor(coordinate / 6): -0.1 gives -1 where truncation would give 0, and -6.1
    // gives -2. 2147483520 is 2^31 - 128, the largest float that still fits an int. NaN has no
    // place on the grid and gives the smallest int instead.
    struct Case {
        float coordinate;
        int index;
    };
    // Far off the grid the index clamps rather than overflowing.
    for (Case c : {Case{-0.1f, -1}, {5.9f, 0}, {6.0f, 1}, {-6.0f, -1}, {-6.1f, -2}, {1e20f, 2147483520},
                   {-1e20f, -2147483520}, {std::numeric_limits<float>::infinity(), 2147483520},
                   {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<int>::min()}})
        EXPECT_EQ(WorldController::GetIndexComponent(c.coordinate), c.index) << c.coordinate;
    // A left edge belongs to the section it opens: 11.99 is still section 0 and 12 is section 1.
    // Positions beyond either end of the world fall to the first or the last section.
    struct XCase {
        float x;
        int section;
    };
    for (XCase c : {XCase{-50, 0}, {0, 0}, {11.99f, 0}, {12, 1}, {35.9f, 2}, {48, 4}, {500, 4}})
        EXPECT_EQ(controller->GetSectionIndexForX(c.x), c.section) << c.x;
    // This is column -1, row 0, where the map has no parcel. The next position gives column 0 and
    // row floor(-7 / 6) = -2.
    EXPECT_EQ(controller->GetParcelAtPosition(-0.1f, 5.9f), nullptr);
    ASSERT_NE(controller->GetParcelAtPosition(0.5f, -7), nullptr);
    EXPECT_EQ(controller->GetParcelAtPosition(0.5f, -7)->Index(), ParcelPosition(0, -2));
}

TEST_F(WorldControllerTest, LoadingRunsItsStepsInOrderAndRestoresPurchasesSilently) {
    std::vector<std::string> order;
    WorldController::OnWorldLoadedBefore.Subscribe(nullptr, [&] { order.push_back("before"); });
    WorldController::OnWorldLoaded.Subscribe(nullptr, [&] {
        // The game controller has taken the world over: its balance is the world's.
        EXPECT_TRUE(WorldController::WorldIsInitialized);
        EXPECT_EQ(GameController::Instance()->CurrencyAmount(), HugeNumber(75));
        order.push_back("after");
    });
    // The save must hold the purchase and the balance before the load, which reads both.
    auto record = Seed().GetWorldSave(0, true);
    record->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(4, -2));
    record->Balance = HugeNumber(75);
    // Listening starts before the load, so a sound played while the purchase is restored would be
    // caught.
    ListenToSounds();
    LoadTiny(FiveSections());
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(ParcelAt(4, -2)->IsLocked);
    EXPECT_TRUE(ParcelAt(5, -2)->IsLocked);
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "save.json.bak"));  // nothing saved since the seed
    for (const auto& e : DesignEvents(log)) EXPECT_EQ(e.rfind("Unlock", 0), std::string::npos) << e;
    EXPECT_TRUE(PlayedSounds().empty());
    // Still one entry: restoring a purchase must not record it a second time.
    EXPECT_EQ(WorldRecord()->UnlockedParcels.size(), 1u);
}

TEST_F(WorldControllerTest, TheCommonChannelOpensEveryParcelButKeepsTheRecord) {
    // The channel is set before the load because the parcels are opened during it.
    SimulatedVornSdk::Settings().channel = "common";
    LoadTiny(FiveSections());
    for (const auto& p : controller->Parcels) EXPECT_FALSE(p->IsLocked) << p->Name();
    // The opened parcels are not entered as purchases, so the save does not claim that the player
    // bought them.
    EXPECT_TRUE(WorldRecord()->UnlockedParcels.empty());
}

TEST_F(WorldControllerTest, SectionsSleepAndWakeAroundTheMovingPlayer) {
    LoadTiny(FiveSections());
    auto awake = [&] {
        std::string s;
        for (size_t i = 0; i < 5; ++i) s += controller->Sections[i]->IsAwake() ? 'o' : '-';
        return s;
    };
    // The player's section and its direct neighbours are awake. At x 27 the player is in section
    // 2, so 1 to 3 are awake; at 51 it is in section 4, which has a neighbour on one side only.
    // The last step jumps back across the whole world.
    std::vector<std::pair<float, std::string>> walk = {{3, "oo---"}, {15, "ooo--"}, {27, "-ooo-"}, {51, "---oo"}, {0, "oo---"}};
    for (auto& [x, expected] : walk) {
        PlacePlayer(x);
        Step();
        EXPECT_EQ(awake(), expected) << "player at x " << x;
    }
    // The player's visual root is where it stands.
    engine::GameObject* visual = engine::GameObject::Create("Visual", scene.player->transform());
    scene.player->VisualRoot = visual->transform();
    // The player itself still stands at x 0, so only the visual root's position of 27 can wake
    // sections 1 to 3.
    visual->transform()->SetLocalPosition(engine::Vector3(27, 0, 0));
    Step();
    EXPECT_EQ(awake(), "-ooo-");
}

TEST_F(WorldControllerTest, AWakingSectionReportsItsIslandOnce) {
    LoadTiny(FiveSections());
    PlacePlayer(3);
    Step();
    ASSERT_FALSE(Section("D_4")->IsAwake());
    // D_4 wakes twice but adds a single 4. The number is the id in the section's name and not its
    // index, which is 3.
    Section("D_4")->SetAwake(true);
    Section("D_4")->SetAwake(false);
    Section("D_4")->SetAwake(true);
    Section("E_5")->SetAwake(true);
    EXPECT_EQ(AnalysticController::IslandUnlockStr(), "4|5");
    EXPECT_TRUE(log.Contains("--OnInGame island,1"));
    EXPECT_TRUE(log.Contains("--OnInGame island,2"));
}

TEST_F(WorldControllerTest, ASleepingSectionCatchesUpInWholeMinutesWhenItWakes) {
    LoadTiny(FiveSections());
    // The worker brings 6 corn a minute, so the stock divided by 6 is the number of minutes
    // credited.
    Barn* barn = AddBarn(Section("E_5"), Crop("Corn"), 6);
    PlacePlayer(3);
    Step();
    WorldSection* e = Section("E_5");
    ASSERT_FALSE(e->IsAwake());
    const engine::DateTime mark = e->LastAwakeTime();
    engine::Clock::Advance(59);
    e->FastForwardAwayTime();
    // Short of a full minute nothing is credited and the mark stays, so the 59 s are not lost.
    EXPECT_EQ(Stock(barn), 0);
    EXPECT_EQ(e->LastAwakeTime(), mark);
    engine::Clock::Advance(2);  // 61 s asleep
    e->FastForwardAwayTime();
    EXPECT_EQ(Stock(barn), 6);
    // The mark moves by the credited 60 s and not to the present: the odd second still counts
    // towards the next minute.
    EXPECT_EQ(e->LastAwakeTime(), mark.AddSeconds(60));
    engine::Clock::Advance(120);
    PlacePlayer(51);
    Step();
    EXPECT_TRUE(e->IsAwake());
    // 121 s have passed since the mark, which makes two minutes: 6 + 2 x 6 = 18.
    EXPECT_EQ(Stock(barn), 18);  // the two more minutes, counted before it woke
}

TEST_F(WorldControllerTest, CatchUpTruncatesEachWorkersShareAndIsCapped) {
    LoadTiny(FiveSections());
    Barn* barn = AddBarn(Section("B_2"), Crop("Corn"), 2.9f);
    // One minute at 2.9 gives 2.9, truncated to 2.
    Section("B_2")->FastForward(60);
    EXPECT_EQ(Stock(barn), 2);
    // A negative span, as after a clock set back, takes nothing away.
    Section("B_2")->FastForward(-30);
    EXPECT_EQ(Stock(barn), 2);
    // Three hours are cut to two. The share is truncated once for the whole span: 120 x 2.9 = 348,
    // where truncating minute by minute would give 240.
    Section("B_2")->FastForward(3 * 3600);
    EXPECT_EQ(Stock(barn), 2 + 348);  // 7200 s of 2.9 a minute
    // Its capacity caps the stock.
    game->BarnMinCapacity = game->BarnMaxCapacity = 360;
    // 350 + 29 would make 379. The two capacity bounds are equal, so the barn's level does not
    // matter.
    Section("B_2")->FastForward(600);
    EXPECT_EQ(Stock(barn), 360);
    // A barn without a worker of the crop takes nothing.
    SetStock(barn, 0);
    barn->Workers.clear();
    Section("B_2")->FastForward(600);
    EXPECT_EQ(Stock(barn), 0);
}

TEST_F(WorldControllerTest, AResumedGameCatchesUpEverySectionByThePauseLength) {
    LoadTiny(FiveSections());
    Barn* nearBarn = AddBarn(Section("A_1"), Crop("Corn"), 1);
    Barn* farBarn = AddBarn(Section("E_5"), Crop("Corn"), 1);
    PlacePlayer(3);
    Step();
    WorldSection* far = Section("E_5");
    const engine::DateTime mark = far->LastAwakeTime();
    // A pause credits both kinds of section: A_1, awake beside the player, and E_5, asleep at the
    // far end.
    controller->OnApplicationPause(true);
    engine::Clock::Advance(600);
    controller->OnApplicationPause(false);
    EXPECT_EQ(Stock(nearBarn), 10);
    EXPECT_EQ(Stock(farBarn), 10);
    // The sleeping section's mark moves on by the pause; otherwise the same ten minutes would be
    // credited again when it wakes.
    EXPECT_EQ(far->LastAwakeTime(), mark.AddSeconds(600));
    // The sleeping section owes nothing for the pause when it wakes.
    far->FastForwardAwayTime();
    EXPECT_EQ(Stock(farBarn), 10);
    // Three hours away: capped; a resume without a pause does nothing.
    controller->OnApplicationPause(true);
    engine::Clock::Advance(3 * 3600);
    controller->OnApplicationPause(false);
    // The cap of two hours gives 120 minutes at one corn each, on top of the 10 from the first
    // pause.
    EXPECT_EQ(Stock(nearBarn), 10 + 120);
    controller->OnApplicationPause(false);
    // The second resume finds no open pause and must not credit the last one twice.
    EXPECT_EQ(Stock(nearBarn), 130);
}

TEST_F(WorldControllerTest, AWorldChangeLoadsTheNextWorldWithItsOwnRecord) {
    TinyMap first = FiveSections();
    TinyMap second = FiveSections();
    second.rows = {"SS..", "S..."};
    second.sections = {{"North_1", 0}, {"South_2", 2}};
    PutWorld("First", TinyWorld(first, "First"));
    PutWorld("Second", TinyWorld(second, "Second"));
    Start({"First", "Second"});
    controller = worlds;
    // 500 is unlike the balance of 7 found in the second world, so a mix-up of the two records
    // would show.
    game->SetCurrency(HugeNumber(500), 0);
    ParcelAt(2, -2)->Unlock(true);
    // The purchase is entered in First's record by hand; the return journey at the end depends on
    // it.
    WorldRecord()->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(2, -2));
    PlacePlayer(3);
    Step();
    ASSERT_EQ(controller->CurrentSectionIndex(), 0);

    // The index changes only with the next step; until then the player has to stay frozen.
    controller->ChangeWorld(1);
    // Saved and frozen before the world goes.
    EXPECT_TRUE(scene.player->IsFreeze);
    ASSERT_TRUE(ReadSaveFile());
    EXPECT_EQ(ReadSaveFile()->GameSave->WorldSaves[0]->Balance, HugeNumber(500));
    Step();
    EXPECT_EQ(controller->CurrentWorldIndex, 1);
    ASSERT_NE(controller->CurrentWorld(), nullptr);
    EXPECT_EQ(controller->CurrentWorld()->Name(), "Second");
    // A single child means that the first world is gone and was not left beside the second.
    EXPECT_EQ(controller->transform()->childCount(), 1);
    ASSERT_EQ(Save()->WorldSaves.size(), 2u);
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(7));
    EXPECT_FALSE(scene.player->IsFreeze);
    // The same cell was bought in First, but the purchase does not carry over.
    EXPECT_TRUE(ParcelAt(2, -2)->IsLocked);
    // The new world's sections wake and sleep around the player at once, though the player
    // stands in the section of the same index as before.
    Step();
    EXPECT_EQ(controller->CurrentSectionIndex(), 0);
    EXPECT_TRUE(Section("North_1")->IsAwake());
    EXPECT_TRUE(Section("South_2")->IsAwake());
    EXPECT_FALSE(Section("Pad_3")->IsAwake());

    // Going back has to restore First from its own record, with its parcel and its 500.
    controller->ChangeWorld(0);
    Step();
    EXPECT_EQ(controller->CurrentWorld()->Name(), "First");
    EXPECT_FALSE(ParcelAt(2, -2)->IsLocked);
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(500));
}

// An index off the travel list is refused before anything is torn down: the player keeps its
// world and stays free.
TEST_F(WorldControllerTest, TravelToAWorldOffTheListIsRefused) {
    LoadTiny(FiveSections());
    World* world = controller->CurrentWorld();
    // The travel list has one entry, so 3 lies past its end and -1 before its start.
    for (int index : {3, -1}) {
        SCOPED_TRACE(index);
        controller->LoadWorld(index);
        EXPECT_TRUE(log.Contains("no world " + std::to_string(index), engine::LogLevel::Warning));
        controller->ChangeWorld(index);
        EXPECT_TRUE(log.Contains("ChangeWorld: no world " + std::to_string(index), engine::LogLevel::Warning));
        // An accepted journey is carried out in the next step, so steps must pass before the world
        // can be called unchanged.
        Step(2);
        EXPECT_EQ(controller->CurrentWorldIndex, 0);
        EXPECT_EQ(controller->CurrentWorld(), world);
        EXPECT_FALSE(scene.player->IsFreeze);
        EXPECT_EQ(Save()->WorldSaves.size(), 1u);
        // An accepted ChangeWorld saves at once; the missing file shows that the refusal comes
        // before the save.
        EXPECT_FALSE(std::filesystem::exists(TempDir() / "save.json"));
    }
}

TEST_F(WorldControllerTest, LoadingOverABuiltWorldReplacesIt) {
    LoadTiny(FiveSections());
    controller->LoadWorld(0);
    EXPECT_TRUE(log.Contains("still built", engine::LogLevel::Warning));
    EXPECT_EQ(controller->transform()->childCount(), 1);
    // The controller's own grid must point into the new world and not at parcels of the one
    // replaced.
    EXPECT_EQ(controller->GetParcelAtIndex(0, -3), controller->CurrentWorld()->GetParcelAtIndex(0, -3));
    // The search includes inactive objects, so an old world that was merely switched off would be
    // counted too.
    EXPECT_EQ(engine::SceneManager::Instance().FindObjectsOfType<World>(true).size(), 1u);
}

TEST_F(WorldControllerTest, CropLevelsCountUnlockedProduceAndFollowUnlocks) {
    TinyMap m;
    m.rows = {"CcC=", "S..="};
    m.top = -2;
    LoadTiny(m);
    const auto corn = Crop("Corn");
    // The two C parcels are open and the c is locked, so corn is at level 2 until (1, -2) is
    // unlocked.
    EXPECT_EQ(controller->GetCropLevel(*corn), 2);
    EXPECT_EQ(controller->GetCropLevel(*Crop("SmallFish")), 0);
    ParcelAt(1, -2)->Unlock(true);
    ParcelAt(3, -2)->Unlock(true);
    EXPECT_EQ(controller->GetCropLevel(*corn), 3);
    EXPECT_EQ(controller->GetCropLevel(*Crop("MediumFish")), 1);
    EXPECT_EQ(controller->GetCropLevel(*Crop("Wheat")), 0);
}

TEST_F(WorldControllerTest, GainsAndFullnessFollowTheUnlockedLand) {
    TinyMap m;
    m.rows = {"CC.", "S.w"};
    m.top = -2;
    m.inflation = 3;
    m.barns[{0, -3}] = TinyBarn{};  // on the start land
    // The wheat is on locked land and must add nothing to the gain.
    LoadTiny(m);
    // Two corn fields at level 2: (2 + 1 x 1) a unit, 20 units a minute each, times inflation 3.
    EXPECT_EQ(controller->GetUnlockedGainPerMinute(), HugeNumber(2 * 20 * 3 * 3));
    Barn* a = AddBarn(Section("Farm_1"), Crop("Corn"), 1);
    game->BarnMinCapacity = game->BarnMaxCapacity = 100;
    SetStock(a, 50);
    // 50 in stock against a capacity of 100.
    EXPECT_FLOAT_EQ(controller->GetBarnsFullnessRatio(), 0.5f);
    // What is ready now: the barn's stock at 3 a unit, times inflation.
    EXPECT_EQ(controller->GetOfflineGain(), HugeNumber(50 * 3 * 3));
    // With no tree and no animal there is nothing to average, and the answer is 0.
    EXPECT_FLOAT_EQ(controller->GetTreeFulnessRatio(), 0);
    EXPECT_FLOAT_EQ(controller->GetAnimalFulnessRatio(), 0);
}

TEST_F(WorldControllerTest, BarnFullnessAveragesTheRatiosThatCountAndClamps) {
    struct Case {
        std::vector<float> ratios;
        float expected;
    };
    // The average is taken first and clamped afterwards: 0.5 and 1.5 give 1.0, where clamping each
    // barn first would give 0.75. The -1 is left out of both the sum and the count, and when no
    // barn counts the answer is 0.
    for (const Case& c : {Case{{0.5f, -1, 1.5f}, 1.0f}, Case{{1.2f, 1.4f}, 1.0f}, Case{{0.2f, 0.4f}, 0.3f}, Case{{-1}, 0}}) {
        TinyMap m = FiveSections();
        LoadTiny(m, "Ratios");
        const char* names[] = {"A_1", "B_2", "C_3", "D_4", "E_5"};
        for (size_t i = 0; i < c.ratios.size(); ++i) {
            Barn* barn = AddBarn(Section(names[i]), Crop("Corn"), 1);
            // A barn with nothing to be full of answers below 0.
            if (c.ratios[i] < 0) barn->SetPurseDico({});
            else SetStock(barn, static_cast<int>(c.ratios[i] * 100));
        }
        // With a capacity of 100 the stocks set above become the ratios of the case: 150 is 1.5.
        game->BarnMinCapacity = game->BarnMaxCapacity = 100;
        EXPECT_NEAR(controller->GetBarnsFullnessRatio(), c.expected, 1e-6) << c.ratios.size();
        EndScene();
    }
}

// The world played, as the game controller's console finds it: the built one once the game
// runs, the new one after a journey, none once the scene is gone.
TEST_F(WorldControllerTest, TheLoadedWorldIsTheOneBuiltUntilTheSceneGoes) {
    LoadTiny(FiveSections());
    ASSERT_TRUE(controller->CurrentWorld());
    EXPECT_EQ(WorldController::LoadedWorld(), controller->CurrentWorld());
    // Travelling to the world already played still rebuilds it, so the controller is asked for its
    // world again after the step.
    controller->ChangeWorld(0);
    Step();
    ASSERT_TRUE(controller->CurrentWorld());
    EXPECT_EQ(WorldController::LoadedWorld(), controller->CurrentWorld());
    EndScene();
    EXPECT_EQ(WorldController::LoadedWorld(), nullptr);
}

TEST_F(WorldControllerTest, ConsoleUnlocksBySectionIndex) {
    LoadTiny(FiveSections());
    // A range that runs backwards opens nothing, and neither does a missing list.
    controller->UnlockSectionsFromTo(2, 1);
    controller->UnlockSections(nullptr);
    for (const auto& p : controller->Parcels)
        if (p->Index().x >= 2) {
            // Columns 0 and 1 are skipped because they hold the starting land, which is open
            // anyway.
            EXPECT_TRUE(p->IsLocked);
        }
#ifdef PF_DEV_TOOLS
    // The text goes through the console's parsing of the list; the other branch calls the method
    // directly with the same two indexes.
    EXPECT_TRUE(engine::Console::Execute("UnlockSections 1,3"));
#else
    std::vector<int> list{1, 3};
    controller->UnlockSections(&list);
#endif
    for (const auto& p : controller->Parcels) {
        // Sections are two columns wide, so half the column is the section: column 7 is in section
        // 3. Section 2 lies between the two opened ones and must stay locked, which shows that 1,3
        // is a list and not a range.
        const int section = p->Index().x / 2;
        if (section == 1 || section == 3) {
            EXPECT_FALSE(p->IsLocked) << p->Name();
        } else if (section == 2 || section == 4) {
            EXPECT_TRUE(p->IsLocked) << p->Name();
        }
    }
}

TEST_F(WorldControllerTest, TheGainLogListsEachProducingParcel) {
    TinyMap m;
    m.rows = {"C.", "Sw"};
    m.top = -2;
    LoadTiny(m);
    // The log also lists locked land, unlike the gain per minute. Both parcels give 20 units a
    // minute at 2 each, which makes 40; parcels that produce nothing get no row.
    const std::string text = controller->LogResourceParcelGainPerMinute();
    // Corn at level 1 and wheat (not bought) at level 0 both price at their drop value.
    EXPECT_EQ(text, "\nCorn\tField\t40\nWheat\tField\t40");
}

}  // namespace
}  // namespace pf::test
