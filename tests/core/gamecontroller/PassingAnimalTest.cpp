// Passing animals: the pig or the unicorn on free ground near the farmer with its coin bonus,
// and the wait before the next one.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/AnimalController.h"
#include "actors/PlayerController.h"
#include "engine/scene/GameObject.h"
#include "tests/core/gamecontroller/GameControllerTest.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

using engine::Vector3;
using namespace pf::test;

namespace {

// The tests call StartOnOpenLand themselves, then drive the game controller directly and look for
// its animals among the objects below the world controller.
class PassingAnimalTest : public FarmTest {
protected:
    void StartOnOpenLand() {
        shippedController = true;
        TinyMap m;
        m.rows = {".......", "SSSSSSS", "SSSSSSS", "SSSSSSS", "......."};
        m.top = 2;
        m.start = Vector3(21, 0, 3);
        StartTiny(m);
    }
    // Inactive animals are searched too, and the flag keeps other animals out of the result.
    std::vector<AnimalController*> Passing() const {
        std::vector<AnimalController*> out;
        for (AnimalController* a : worlds->gameObject()->GetComponentsInChildren<AnimalController>(true))
            if (a->IsPassingByAnimal) out.push_back(a);
        return out;
    }
};

TEST_F(PassingAnimalTest, APigOrAUnicornComesOnFreeGroundNearTheFarmerWithMinutesOfTheWorldsGain) {
    StartOnOpenLand();
    const HugeNumber perMinute = worlds->GetUnlockedGainPerMinute();
    struct Case {
        bool rare;
        float low, high;
    } cases[] = {{false, game->PigGainMinutesMin, game->PigGainMinutesMax},
                 {true, game->UnicornGainMinutesMin, game->UnicornGainMinutesMax}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rare ? "unicorn" : "pig");
        // The pig of the first case is still there when the unicorn comes, so the count is
        // compared with the one before.
        const size_t before = Passing().size();
        ASSERT_TRUE(game->SpawnSpecialAnimal(c.rare));
        auto animals = Passing();
        ASSERT_EQ(animals.size(), before + 1);
        AnimalController* animal = animals.back();
        // rfind from position 0 tests for a prefix, which leaves room for a suffix in the object's
        // name.
        EXPECT_EQ(animal->gameObject()->Name().rfind(c.rare ? "Unicorn" : "Pig", 0), 0u);
        const Vector3 at = animal->transform()->Position();
        const Vector3 farmer = scene.player->transform()->Position();
        EXPECT_FLOAT_EQ(at.y, 0);
        // The distance is measured on the ground, within 12 units plus a little float slack.
        EXPECT_LE(std::hypot(at.x - farmer.x, at.z - farmer.z), 12.001f);
        EXPECT_EQ(animal->GetComponentInParent<WorldSection>(), worlds->GetSectionForX(at.x));
        // The bounds are rounded because the bonus is a whole amount, which could fall just
        // outside an unrounded limit.
        EXPECT_GE(animal->CashBonus, (HugeNumber(static_cast<double>(c.low)) * perMinute).Rounded());
        EXPECT_LE(animal->CashBonus, (HugeNumber(static_cast<double>(c.high)) * perMinute).Rounded());
    }
}

// The land is the same as in the test above; only the farmer's distance from it makes the spawn
// fail.
TEST_F(PassingAnimalTest, WithNoGroundInReachNoAnimalComes) {
    StartOnOpenLand();
    // Far out over the sea.
    scene.player->transform()->SetPosition(Vector3(400, 0, 400));
    EXPECT_FALSE(game->SpawnSpecialAnimal(false));
    EXPECT_TRUE(Passing().empty());
}

// The frequency divides the wait: 30 to 90 seconds at 1 become 15 to 45 at 2.
TEST_F(PassingAnimalTest, TheWaitBeforeTheNextAnimalFollowsTheAdaptiveFrequency) {
    StartOnOpenLand();
    struct Case {
        float frequency;
        double low, high;
    } cases[] = {{1, 30, 90}, {2, 15, 45}, {0, 30, 90}};  // a table's 0 counts as 1
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        game->AnimalSpawnCooldownFrequency = c.frequency;
        // The wait is drawn at random, so one draw would say little about the range.
        for (int i = 0; i < 20; ++i) {
            const auto now = engine::DateTime::Now();
            game->UpdateNextPigSpawn();
            const double wait = (game->NextPigSpawn() - now).TotalSeconds();
            // The hundredth of a second allows for time passing between reading the clock and the
            // call.
            EXPECT_GE(wait, c.low - 0.01);
            EXPECT_LE(wait, c.high + 0.01);
        }
    }
}

}  // namespace
