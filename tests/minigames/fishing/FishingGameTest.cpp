// The fishing game at a spot of a small world, played by scripted taps on the virtual clock:
// the cast and the bite, the duel's tension before the haul, the catch paid once as the game
// closes, the bite rule's fallback, and the authored tension speed.
#include <gtest/gtest.h>

#include <vector>

#include "actors/HumanSkin.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "minigames/Fish.h"
#include "minigames/FishingSpot.h"
#include "minigames/MiniGameFishing.h"
#include "tests/actors/ActorTest.h"
#include "ui/CustomButton.h"
#include "world/Parcel.h"

using engine::Vector2;
using engine::Vector3;

namespace pf::test {
namespace {

class FishingGameTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        shippedController = true;
    }
    // A bridge between open land with a spot whose school waits on its right side.
    FishingSpot* StartAtSpot() {
        TinyMap m;
        m.rows = {"...", "SSS", " B ", "SSS"};
        m.left = -1;
        m.top = 1;
        m.start = Vector3(3, 0, 3);
        m.fishingSpots[{0, -1}] = "Right";
        Seed().GetWorldSave(0, true)->FishermanUnlock = true;
        StartTiny(m);
        FishingSpot* spot = ParcelAt(0, -1)->gameObject()->GetComponentInChildren<FishingSpot>(true);
        EXPECT_TRUE(spot);
        if (!spot) return nullptr;
        EXPECT_TRUE(StepWhile([&] { return !spot->IsReady(); }, 25));
        Put(Vector3(3, 0, -3));
        return spot;
    }
    MiniGameFishing* Start(FishingSpot& spot) {
        spot.StartMiniGame();
        Step();
        return dynamic_cast<MiniGameFishing*>(game->CurrentMinigame());
    }
    // A tap in the middle of the screen, then a few frames.
    void Tap() {
        touches->TouchDown(NextFrame(), 0, Centre()).TouchUp(NextFrame() + 1, 0, Centre());
        Step(4);
    }
    int Fishes(const std::string& crop) { return game->Inventory.Count(Crop(crop)); }
};

TEST_F(FishingGameTest, ACastHooksAFishThatTapsHaulOutUnderTheTensionRulesAndTheCatchIsPaidOnce) {
    FishingSpot* spot = StartAtSpot();
    ASSERT_TRUE(spot);
    MiniGameFishing* fishing = Start(*spot);
    ASSERT_TRUE(fishing);
    EXPECT_TRUE(spot->MiniGameOngoing());
    EXPECT_TRUE(game->IsInMiniGame);
    ASSERT_TRUE(StepWhile([&] { return fishing->Fishes().empty(); }, 4)) << "the school is under water";
    EXPECT_EQ(fishing->Fishes().size(), MiniGameFishing::FishIndex.size());

    // The farmer stands at its place, casts, the hook sinks and a fish bites.
    ASSERT_TRUE(StepWhile([&] { return !fishing->HookedFish(); }, 15));
    EXPECT_TRUE(fishing->IsReadyToFish());
    EXPECT_TRUE(scene.ui->MiniGameProgressBar->activeSelf());

    // Without a pull the line never tightens and nothing is hauled.
    RunFor(3);
    EXPECT_FLOAT_EQ(fishing->LineTension, 0);
    EXPECT_FLOAT_EQ(fishing->Progress(), 0);

    // Taps keep the pull up: the tension passes a half, and only then the haul climbs, at a
    // quarter a second at most.
    const double from = engine::Time::Now();
    double tense = -1;
    for (int guard = 0; fishing->Tries() == 0 && guard < 600; ++guard) {
        Tap();
        if (tense < 0 && fishing->LineTension > 0.5f) tense = engine::Time::Now();
    }
    ASSERT_EQ(fishing->Tries(), 1);
    ASSERT_GT(tense, 0);
    EXPECT_GE(engine::Time::Now() - tense, 4 - 0.1) << "the haul takes at least 4 s of taut line";
    EXPECT_LT(engine::Time::Now() - from, 30);
    EXPECT_EQ(fishing->Fishes().size(), MiniGameFishing::FishIndex.size() - 1);
    int caught = 0;
    for (const auto& [crop, n] : fishing->Catch()) caught += n;
    EXPECT_EQ(caught, 1);

    // The offer of another cast comes with the close button; closing pays the catch at once.
    CustomButton* close = scene.ui->CloseMiniGameButton.Get();
    ASSERT_TRUE(StepWhile([&] { return !close->gameObject()->activeSelf(); }, 4));
    const int small = Fishes("SmallFish"), medium = Fishes("MediumFish"), rare = Fishes("RareFish");
    close->OnButtonClicked.Raise();
    Step();
    EXPECT_EQ(Fishes("SmallFish") + Fishes("MediumFish") + Fishes("RareFish"), small + medium + rare + 1);
    EXPECT_FALSE(game->IsInMiniGame);
    EXPECT_FALSE(spot->IsReady());
    EXPECT_EQ(game->LastFishingSpot(), nullptr);
    auto file = ReadSaveFile();
    ASSERT_TRUE(file);
    EXPECT_GT(file->GameSave->LastFishingDT, engine::DateTime::Now().AddSeconds(-5));
    int saved = 0;
    for (const auto& c : file->GameSave->CurrentWorld()->Crops)
        if (c->Name.find("Fish") != std::string::npos) saved += c->Amount;
    EXPECT_EQ(saved, small + medium + rare + 1) << "the catch is in the file as the game ends";

    // The drops fly and add nothing more; the game goes and leaves no fish in the farmer's hand.
    RunFor(6);
    EXPECT_EQ(Fishes("SmallFish") + Fishes("MediumFish") + Fishes("RareFish"), small + medium + rare + 1);
    EXPECT_EQ(game->CurrentMinigame(), nullptr);
    EXPECT_TRUE(scene.player->gameObject()->GetComponentsInChildren<Fish>(true).empty());
    EXPECT_TRUE(spot->gameObject()->GetComponentsInChildren<MiniGameFishing>(true).empty());
    EXPECT_FALSE(scene.player->IsFreeze);
}

TEST_F(FishingGameTest, TheBiteTakesTheNearestFishThatMayBiteAndAFishBitesEvenWhenEveryRareOneFails) {
    std::vector<Fish*> fishes;
    auto make = [&](const char* crop, const Vector3& at) {
        auto* fish = engine::GameObject::Create(crop)->AddComponent<Fish>();
        fish->Data = Crop(crop);
        fish->transform()->SetPosition(at);
        fishes.push_back(fish);
    };
    StartOnLand();
    make("RareFish", Vector3(0, -5, 0.5f));
    make("SmallFish", Vector3(0, -5, 2));
    make("RareFish", Vector3(0, -5, 1));
    const Vector3 hook(0, -5, 0);
    const std::vector<float> never{0, 0, 0, 0, 0, 0}, always{1, 1, 1, 1, 1, 1};
    struct Case {
        const char* what;
        std::vector<Fish*> school;
        const std::vector<float>* chances;
        int pick;
    } cases[] = {
        {"a rare fish that fails its draw is passed over", fishes, &never, 1},
        {"a rare fish that passes bites first", fishes, &always, 0},
        {"only rare fish left, all failing: the nearest still bites", {fishes[0], fishes[2]}, &never, 0},
        {"an empty school", {}, &always, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MiniGameFishing::PickFish(c.school, hook, 2, *c.chances), c.pick);
    }
}

TEST_F(FishingGameTest, TheShippedGameCarriesItsOwnTensionSpeedSoAHaulTakesSecondsNotMinutes) {
    StartOnLand();
    engine::GameObject* go = engine::SceneFile::InstantiateTemplate("MiniGames/Fishing");
    ASSERT_TRUE(go);
    auto* fishing = go->GetComponent<MiniGameFishing>();
    ASSERT_TRUE(fishing);
    // The code's default (0.01) would need minutes of the strongest pull to pass half tension.
    EXPECT_FLOAT_EQ(fishing->ReleaseTensionSpeed, 1);
    const float secondsToHalfTension = 0.5f / (0.3f * fishing->ReleaseTensionSpeed);
    EXPECT_LT(secondsToHalfTension, 2);
    EXPECT_EQ(fishing->FishPrefabs.size(), 3u);
    EXPECT_FLOAT_EQ(fishing->Stamina, 0.2f);
}

}  // namespace
}  // namespace pf::test
