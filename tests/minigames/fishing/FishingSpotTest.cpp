// Fishing spots on small worlds: the school that follows the farmer from spot to spot every
// 20 s, the spots it never goes to, the cool-down after a game, and the payout of a catch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "minigames/FishingSpot.h"
#include "tests/support/farm/FarmTest.h"
#include "world/Drop.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace pf::test {
namespace {

class FishingSpotTest : public FarmTest {
protected:
    // Two bridges over water between open land, five parcels apart: spot A on the left one,
    // spot B on the right one.
    static TinyMap Map(const std::string& sidesA = "Both", const std::string& sidesB = "Right") {
        TinyMap m;
        m.rows = {".....", "SSSSS", "B   B", "SSSSS"};
        m.top = 1;
        m.start = Vector3(3, 0, 3);
        m.fishingSpots[{0, -1}] = sidesA;
        m.fishingSpots[{4, -1}] = sidesB;
        return m;
    }
    void Unlock(bool fisherman = true) { Seed().GetWorldSave(0, true)->FishermanUnlock = fisherman; }
    FishingSpot* Spot(int x, int y) const {
        return ParcelAt(x, y)->gameObject()->GetComponentInChildren<FishingSpot>(true);
    }
    void PutFarmerAt(const Vector3& at) { scene.player->transform()->SetPosition(at); }
};

TEST_F(FishingSpotTest, TheSchoolComesAfterItsWaitAndMovesEveryTwentySecondsToTheSpotNearestTheFarmer) {
    Unlock();
    StartTiny(Map());
    FishingSpot* a = Spot(0, -1);
    FishingSpot* b = Spot(4, -1);
    ASSERT_TRUE(a && b);
    RunFor(19.5);
    EXPECT_FALSE(a->IsReady() || b->IsReady()) << "no school in the first 20 s of the game";
    RunFor(1);
    EXPECT_TRUE(a->IsReady());
    EXPECT_FALSE(b->IsReady());
    ASSERT_NE(a->School(), nullptr);
    EXPECT_EQ(game->LastFishingSpot(), a);

    // The farmer walks over to the other bridge: the school follows at the next change.
    PutFarmerAt(Vector3(27, 0, 3));
    RunFor(19);
    EXPECT_TRUE(a->IsReady()) << "the school stays until the next change";
    RunFor(1.5);
    EXPECT_TRUE(b->IsReady());
    EXPECT_FALSE(a->IsReady());
    engine::GameObject* school = b->School();
    ASSERT_NE(school, nullptr);
    // Spawned at the right side: 2 units from it towards the spot, 1 unit up.
    const Vector3 side = b->Spots[0]->Position();
    const Vector3 at = school->transform()->Position();
    EXPECT_NEAR(at.x, side.x - 2, 1e-3f);
    EXPECT_NEAR(at.z, side.z, 1e-3f);
    EXPECT_NEAR(at.y, side.y + 1, 1e-3f);
    EXPECT_EQ(school->transform()->parent(), b->Spots[0].Get());
    RunFor(1.1);
    EXPECT_EQ(a->School(), nullptr);
    EXPECT_TRUE(a->Spots[0]->Children().empty() && a->Spots[1]->Children().empty()) << "the old school is gone";

    // Staying put keeps the school where it is.
    RunFor(21);
    EXPECT_TRUE(b->IsReady());
    EXPECT_EQ(b->School(), school);
}

TEST_F(FishingSpotTest, NoSchoolComesToAnUnusableSpotBeforeTheFishermanOrDuringTheCoolDown) {
    struct Case {
        const char* what;
        std::string row;  // the middle row: the bridges and what lies around them
        std::string sides;
        bool fisherman;
        bool justFished;
    } cases[] = {
        {"no sides", "B    ", "None", true, false},
        {"a locked end", "B    ", "Both", true, false},
        {"a locked bridge", "=    ", "Both", true, false},
        {"no fisherman yet", "B    ", "Both", false, false},
        {"a game just ended", "B    ", "Both", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TinyMap m = Map(c.sides);
        m.rows[2] = c.row;
        m.fishingSpots.erase({4, -1});
        if (std::string(c.what) == "a locked end") m.rows[3][0] = '.';
        Unlock(c.fisherman);
        if (c.justFished) Seed().LastFishingDT = engine::DateTime::Now();
        StartTiny(m);
        // A table of the adaptive tuning may hold 0: the wait stays the plain one.
        game->FishingCooldownFrequency = 0;
        RunFor(25);
        EXPECT_FALSE(Spot(0, -1)->IsReady());
        if (c.justFished) {
            RunFor(40);
            EXPECT_TRUE(Spot(0, -1)->IsReady()) << "the school comes once the 60 s are over";
        }
        EndScene(true);
    }
}

TEST_F(FishingSpotTest, ASpotWhoseSchoolCannotBeMadeNeverReportsReady) {
    const char* cases[] = {"no school template", "no spot point"};
    for (const std::string what : cases) {
        SCOPED_TRACE(what);
        Unlock();
        StartTiny(Map("Right"));
        FishingSpot* a = Spot(0, -1);
        ASSERT_TRUE(a);
        // The game clock runs on from the case before: start the wait for the school afresh.
        a->DespawnSchool();
        game->CleanLastFishingSpot();
        Step();
        if (what == "no school template") a->FishSchoolPrefab = engine::TemplateRef{"World/NoSuchSchool"};
        else a->Spots.clear();
        engine::ScopedLogCapture log;
        RunFor(21);
        EXPECT_EQ(game->LastFishingSpot(), a);
        EXPECT_EQ(a->School(), nullptr);
        EXPECT_FALSE(a->IsReady());
        EndScene(true);
    }
}

TEST_F(FishingSpotTest, ACatchIsCreditedAtOnceAndItsDropsComeOutCropByCropWithTheirDelays) {
    Unlock();
    StartTiny(Map());
    FishingSpot* spot = Spot(0, -1);
    CropInventory fish;
    fish.Set(Crop("SmallFish"), 2);
    fish.Set(Crop("RareFish"), 1);
    auto drops = [&] { return static_cast<int>(worlds->gameObject()->GetComponentsInChildren<Drop>(true).size()); };
    ASSERT_EQ(drops(), 0);
    spot->SpawnLoot(fish, false);
    EXPECT_EQ(game->Inventory.Count(Crop("SmallFish")), 2);
    EXPECT_EQ(game->Inventory.Count(Crop("RareFish")), 1);
    auto file = ReadSaveFile();
    ASSERT_TRUE(file);
    const auto& crops = file->GameSave->CurrentWorld()->Crops;
    int saved = 0;
    for (const auto& c : crops) saved += c->Amount;
    EXPECT_EQ(saved, 3) << "the catch is in the file before its drops fly";
    // The small fish at 0.5 s and 0.7 s, the rare one at 0.7 + 0.2 + 0.5 = 1.4 s.
    const std::vector<std::pair<double, int>> timeline{{0.45, 0}, {0.55, 1}, {0.75, 2}, {1.35, 2}, {1.45, 3}};
    double now = 0;
    for (auto [t, n] : timeline) {
        RunFor(t - now);
        now = t;
        EXPECT_EQ(drops(), n) << "at " << t << " s";
    }
    RunFor(4);
    EXPECT_EQ(drops(), 0) << "every drop landed and flew to the strip";
    EXPECT_EQ(game->Inventory.Count(Crop("SmallFish")), 2) << "adding nothing more";
    EXPECT_EQ(game->Inventory.Count(Crop("RareFish")), 1);
}

}  // namespace
// A fish worth a hundred thousand units pays them all and shows a handful of pick-ups.
TEST_F(FishingSpotTest, AHugeCatchIsPaidWholeAndShownByAHandfulOfDrops) {
    Unlock();
    StartTiny(Map());
    FishingSpot* spot = Spot(0, -1);
    const std::shared_ptr<CropData> small = Crop("SmallFish");
    const Range kept = small->DropAmount;
    small->DropAmount = Range{100000, 100000};
    CropInventory fish;
    fish.Set(small, 1);
    spot->SpawnLoot(fish, false);
    RunFor(0.6);
    const auto shown = worlds->gameObject()->GetComponentsInChildren<Drop>(true).size();
    small->DropAmount = kept;
    EXPECT_EQ(game->Inventory.Count(small), 100000);
    EXPECT_GE(shown, 1u);
    EXPECT_LE(shown, static_cast<size_t>(Drop::MaxShownDrops));
}

}  // namespace pf::test
