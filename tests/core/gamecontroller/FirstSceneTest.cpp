// The game's first scene as the program starts it: the game controller loads world 0 through the
// world controller, the world's purchases and harvest go through the game controller, and every
// part the scene needs is there.
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/PlayerController.h"
#include "core/FarmSave.h"
#include "core/GameController.h"
#include "core/ScriptTypes.h"
#include "core/WorldSave.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "monetisation/AdsManager.h"
#include "monetisation/AnalysticController.h"
#include "monetisation/SimulatedVornSdk.h"
#include "monetisation/TrackingManager.h"
#include "monetisation/VornAdsManager.h"
#include "tests/support/farm/FarmTest.h"
#include "world/CropDrops.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldLayers.h"
#include "world/WorldSection.h"

namespace pf::test {
namespace {

// The player standing on a parcel, paying into it every physics step.
class Payer : public engine::Behaviour {
public:
    engine::Ref<Parcel> target;
    void FixedUpdate() override {
        if (target) target->Interact(gameObject());
    }
};

class FirstSceneTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        // The publisher's SDK as the program has it.
        ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
        RegisterScriptGameTypes();
    }
    GameController* StartMain() {
        auto& scenes = engine::SceneManager::Instance();
        scenes.SetBuildScenes({"Main"});
        EXPECT_TRUE(scenes.LoadSceneNow("Main"));
        Step(3);
        worlds = WorldController::Instance();
        return game = GameController::Instance();
    }
};

TEST_F(FirstSceneTest, StartingTheGameLoadsWorldZeroThroughTheController) {
    engine::ScopedLogCapture log;
    ASSERT_TRUE(StartMain());
    EXPECT_TRUE(game->isInitialized);
    ASSERT_TRUE(worlds && worlds->CurrentWorld());
    EXPECT_EQ(worlds->CurrentWorldIndex, 0);
    EXPECT_EQ(worlds->CurrentWorld()->gameObject()->Name(), "World0");
    // Nothing the game reaches is missing from the scene.
    for (const auto& e : log.Sink().Entries()) EXPECT_LT(e.level, engine::LogLevel::Error) << e.line;
    EXPECT_TRUE(VornAdsManager::instance());
    EXPECT_TRUE(AdsManager::Instance());
    EXPECT_TRUE(TrackingManager::Instance());
    // The player stands at the world's start and is free to go.
    ASSERT_TRUE(game->Player);
    EXPECT_EQ(game->Player->transform()->Position(), worlds->CurrentWorld()->PlayerStartPos);
    EXPECT_FALSE(game->Player->IsFreeze);

    auto save = GameController::GameSave();
    ASSERT_TRUE(save);
    ASSERT_EQ(save->WorldSaves.size(), 1u);
    EXPECT_EQ(save->CurrentWorld(), save->WorldSaves[0]);
    EXPECT_EQ(game->CurrencyAmount(), save->WorldSaves[0]->Balance);
}

TEST_F(FirstSceneTest, OnlyTheSectionsAroundThePlayerAreAwakeAndAWakingOneReportsItsIsland) {
    ASSERT_TRUE(StartMain());
    auto awake = [&] {
        std::string s;
        for (const auto& section : worlds->Sections) s += section->IsAwake() ? 'o' : '-';
        return s;
    };
    EXPECT_EQ(awake(), "oo------");
    EXPECT_EQ(AnalysticController::IslandUnlockStr(), "");
    // The farmer walks to the third section: it and the fourth wake and are reported.
    game->Player->transform()->SetPosition({50, 0, -15});
    Step();
    EXPECT_EQ(awake(), "-ooo----");
    EXPECT_EQ(AnalysticController::IslandUnlockStr(), "3|4");
    // On and back: the fifth wakes, then the second again; an island is reported once.
    game->Player->transform()->SetPosition({70, 0, -15});
    Step();
    game->Player->transform()->SetPosition({50, 0, -15});
    Step();
    game->Player->transform()->SetPosition({70, 0, -15});
    Step();
    EXPECT_EQ(AnalysticController::IslandUnlockStr(), "3|4|5|2");
    EXPECT_EQ(AnalysticController::IslandAmount(), 5);
}

TEST_F(FirstSceneTest, TheCommonChannelPlaysWithEveryParcelOpenAndKeepsTheRecord) {
    SimulatedVornSdk::Settings().channel = "common";
    ASSERT_TRUE(StartMain());
    ASSERT_TRUE(worlds->CurrentWorld());
    for (const auto& p : worlds->Parcels) EXPECT_FALSE(p->IsLocked) << p->Name();
    EXPECT_TRUE(GameController::GameSave()->CurrentWorld()->UnlockedParcels.empty());
}

TEST_F(FirstSceneTest, BuyingAParcelSpendsTheControllersMoneyAndRecordsIt) {
    ASSERT_TRUE(StartMain());
    Parcel* offered = nullptr;
    for (const auto& p : worlds->Parcels)
        if (p && p->IsLocked && p->IsSignVisible() && p->LandUnlockPrice == 0 && p->gameObject()->activeInHierarchy()) {
            offered = p.Get();
            break;
        }
    ASSERT_TRUE(offered) << "world 0 offers no parcel at the start";
    // The parcels offered now are the controller's, the cheapest first.
    ASSERT_FALSE(game->UnlockableParcels().empty());
    EXPECT_TRUE(game->CheapestParce());

    const HugeNumber price = offered->UnlockPriceWithInflation();
    game->AddMoney(price * HugeNumber(3));
    const HugeNumber before = game->CurrencyAmount();
    const size_t boughtBefore = GameController::GameSave()->CurrentWorld()->UnlockedParcels.size();

    engine::GameObject* player = engine::GameObject::Create("Payer");
    player->SetTag("Leader");
    player->SetLayer(WorldLayers::Skin);
    player->transform()->SetPosition(offered->transform()->Position() + engine::Vector3(0, 1, 0));
    player->AddComponent<engine::BoxCollider>();
    player->AddComponent<Payer>()->target = offered;
    for (int frame = 0; frame < 1200 && offered->IsLocked; ++frame) Step();

    EXPECT_FALSE(offered->IsLocked);
    EXPECT_EQ(game->CurrencyAmount(), before - price);
    auto record = GameController::GameSave()->CurrentWorld();
    ASSERT_EQ(record->UnlockedParcels.size(), boughtBefore + 1);
    EXPECT_EQ(*record->UnlockedParcels.back(), offered->Index());
    const auto& offers = game->UnlockableParcels();
    EXPECT_TRUE(std::none_of(offers.begin(), offers.end(), [&](const auto& p) { return p.Get() == offered; }));
    // The bought parcel joined its section's path graph, linked with its unlocked neighbours.
    EXPECT_NE(offered->PathFindingId(), -1);
    EXPECT_FALSE(offered->ConnectedParcels().empty());
}

TEST_F(FirstSceneTest, TheWorldsHarvestAndPricesAreTheControllers) {
    ASSERT_TRUE(StartMain());
    ASSERT_TRUE(!worlds->Fields.empty() && worlds->Fields[0]->Crop);
    Field* field = worlds->Fields[0].Get();
    const std::shared_ptr<CropData> crop = field->Crop;

    engine::GameObject* go = engine::GameObject::Create("Drop");
    auto* drop = go->AddComponent<Drop>();
    drop->Init(crop, false);
    drop->Collect(0.2f, 4);
    RunFor(0.3);
    EXPECT_EQ(game->Inventory.Count(crop), 4);
    auto record = GameController::GameSave()->CurrentWorld();
    ASSERT_FALSE(record->Crops.empty());
    EXPECT_EQ(record->Crops.back()->Name, crop->cropName);
    EXPECT_EQ(record->Crops.back()->Amount, 4);

    // A field's gain is priced by the controller with the loaded world's tuning.
    Parcel* parcel = field->ParentParcel();
    ASSERT_TRUE(parcel);
    EXPECT_GT(GameController::GetCropPrice(crop), HugeNumber(0));
    EXPECT_EQ(parcel->GetAverageGainPerMinute(), HugeNumber(20) * GameController::GetCropPrice(crop));
}

}  // namespace
}  // namespace pf::test
