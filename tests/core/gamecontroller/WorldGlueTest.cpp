// The game's first scene as the program starts it: the game controller loads world 0 through the
// world controller, and the world's purchases and records go through the game controller.
#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/FarmSave.h"
#include "core/GameController.h"
#include "core/GameControllerHooks.h"
#include "core/GameControllerTypes.h"
#include "core/SaveHooks.h"
#include "core/ScriptTypes.h"
#include "core/WorldSave.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/console/Console.h"
#include "engine/device/AndroidSimulation.h"
#include "engine/device/MessageRouter.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "monetisation/AdsManager.h"
#include "monetisation/TrackingManager.h"
#include "monetisation/MonetisationTypes.h"
#include "monetisation/SimulatedVornSdk.h"
#include "monetisation/VornAdsManager.h"
#include "tests/support/EngineTest.h"
#include "ui/localization/LocalizationTypes.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldHooks.h"
#include "world/WorldLayers.h"
#include "world/WorldTypes.h"

namespace pf::test {
namespace {

// The player standing on a parcel, paying into it every physics step.
class Payer : public engine::Behaviour {
public:
    // Stays null until the test sets it, so physics steps before that do nothing.
    engine::Ref<Parcel> target;
    void FixedUpdate() override {
        if (target) target->Interact(gameObject());
    }
};

// Sets up the program's surroundings around an empty engine: data root, null audio, simulated
// phone and ads SDK, and the registered component types that the scene file names. Hooks and flags
// here are static, so they outlive a test and are cleared both before and after each one.
class WorldGlueTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoot(PF_DATA_DIR);
        engine::Console::Clear();
        GameControllerHooks::Reset();
        WorldHooks::Reset();
        SaveHooks::Reset();
        engine::Audio::InstallNull();
        // The phone and the publisher's SDK, as the program has them.
        engine::MessageRouter::Install();
        engine::AndroidSimulation::Install();
        // A fatal assertion inside SetUp makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
        engine::RegisterAudioTypes();
        RegisterCoreTypes();
        RegisterGameControllerTypes();
        RegisterWorldTypes();
        RegisterLocalizationTypes();
        RegisterMonetisationTypes();
        RegisterScriptGameTypes();
        engine::SceneFile::ClearTemplateCache();
    }
    void TearDown() override {
        // The base goes first, so whatever it shuts down still finds the audio, the SDK and the
        // hooks in place. Resetting those earlier would pull them away from live objects.
        EngineTest::TearDown();
        engine::Audio::Reset();
        SimulatedVornSdk::Uninstall();
        // A static flag, not a member of the destroyed controller. Left set, it would tell the
        // next test that a world is already up.
        WorldController::WorldIsInitialized = false;
        GameControllerHooks::Reset();
        WorldHooks::Reset();
        SaveHooks::Reset();
        engine::Console::Clear();
    }
    // Loads Main as the only build scene and runs three frames so the start-up work can finish.
    // The result may be null, which is why each caller asserts it. The load is checked with EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    GameController* StartMain() {
        auto& scenes = engine::SceneManager::Instance();
        scenes.SetBuildScenes({"Main"});
        EXPECT_TRUE(scenes.LoadSceneNow("Main"));
        Step(3);
        return GameController::Instance();
    }
};

TEST_F(WorldGlueTest, StartingTheGameLoadsWorldZeroThroughTheController) {
    // Opened before the scene loads, so the level check below covers the whole start-up and not
    // just the frames after it.
    engine::ScopedLogCapture log;
    GameController* game = StartMain();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->isInitialized);
    WorldController* worlds = WorldController::Instance();
    ASSERT_TRUE(worlds);
    ASSERT_TRUE(worlds->CurrentWorld());
    EXPECT_EQ(worlds->CurrentWorldIndex, 0);
    EXPECT_EQ(worlds->CurrentWorld()->gameObject()->Name(), "World0");
    for (const auto& e : log.Sink().Entries()) EXPECT_LT(e.level, engine::LogLevel::Error) << e.line;
    // The services every screen reaches are in the scene too.
    EXPECT_TRUE(VornAdsManager::instance());
    EXPECT_TRUE(AdsManager::Instance());
    EXPECT_TRUE(TrackingManager::Instance());

    // The controller sees the same world through its own interface.
    IWorldController* link = GameControllerHooks::World.Get();
    ASSERT_TRUE(link);
    IWorld* world = link->LoadedWorld();
    ASSERT_TRUE(world);
    EXPECT_EQ(world->PlayerStartPos(), worlds->CurrentWorld()->PlayerStartPos);
    EXPECT_EQ(world->Sections().size(), worlds->CurrentWorld()->Sections.size());
    EXPECT_EQ(link->EconomyInflation(), worlds->CurrentWorld()->EconomyInflation);

    auto save = GameController::GameSave();
    ASSERT_TRUE(save);
    // A first start leaves exactly one world record, and the current one must be that same shared
    // object, not an equal copy.
    ASSERT_EQ(save->WorldSaves.size(), 1u);
    EXPECT_EQ(save->CurrentWorld(), save->WorldSaves[0]);
}

TEST_F(WorldGlueTest, BuyingAParcelSpendsTheControllersMoneyAndRecordsIt) {
    GameController* game = StartMain();
    ASSERT_TRUE(game);
    WorldController* worlds = WorldController::Instance();
    ASSERT_TRUE(worlds && worlds->CurrentWorld());
    Parcel* offered = nullptr;
    // Takes the first parcel the player could really buy at the start: locked, its sign showing,
    // no separate land price, and active along with all its parents.
    for (const auto& p : worlds->Parcels)
        if (p && p->IsLocked && p->IsSignVisible() && p->LandUnlockPrice == 0 && p->gameObject()->activeInHierarchy()) {
            offered = p.Get();
            break;
        }
    ASSERT_TRUE(offered) << "world 0 offers no parcel at the start";

    const HugeNumber price = offered->UnlockPriceWithInflation();
    // Three times the price is added, so the purchase cannot stall for lack of money and a
    // remainder is left to compare.
    game->AddMoney(price * HugeNumber(3));
    // Read after the gift, so the expected balance is this amount less one price.
    const HugeNumber before = game->CurrencyAmount();
    const size_t boughtBefore = GameController::GameSave()->CurrentWorld()->UnlockedParcels.size();

    engine::GameObject* player = engine::GameObject::Create("Player");
    player->SetTag("Leader");
    player->SetLayer(WorldLayers::Skin);
    player->transform()->SetPosition(offered->transform()->Position() + engine::Vector3(0, 1, 0));
    player->AddComponent<engine::BoxCollider>();
    // Payer calls Interact itself on each physics step, so no contact has to be detected for that
    // call to happen.
    player->AddComponent<Payer>()->target = offered;
    // Payment is spread over many steps. The limit of 1200 frames turns a parcel that never
    // unlocks into a failed expectation instead of an endless loop.
    for (int frame = 0; frame < 1200 && offered->IsLocked; ++frame) Step();

    EXPECT_FALSE(offered->IsLocked);
    EXPECT_EQ(game->CurrencyAmount(), before - price);
    auto record = GameController::GameSave()->CurrentWorld();
    ASSERT_EQ(record->UnlockedParcels.size(), boughtBefore + 1);
    // The record stores the parcel's index, with the newest purchase at the back.
    EXPECT_EQ(*record->UnlockedParcels.back(), offered->Index());
}

TEST_F(WorldGlueTest, TheWorldsHarvestAndPricesAreTheControllers) {
    GameController* game = StartMain();
    ASSERT_TRUE(game);
    WorldController* worlds = WorldController::Instance();
    ASSERT_TRUE(worlds && !worlds->Fields.empty() && worlds->Fields[0]->Crop);
    const std::shared_ptr<CropData> crop = worlds->Fields[0]->Crop;

    ASSERT_TRUE(WorldHooks::AddToInventory && WorldHooks::UpdateCropsSave);
    // Goes in through the world's hook and is read back from the controller's own inventory. The
    // exact count of 4 also needs the inventory to start without this crop.
    WorldHooks::AddToInventory(crop, 4, false);
    // Must come before the save is read below, since this is the call that brings the crops into
    // the current world's record.
    WorldHooks::UpdateCropsSave();
    EXPECT_EQ(game->Inventory.Count(crop), 4);
    EXPECT_FALSE(GameController::GameSave()->CurrentWorld()->Crops.empty());

    // Priced by the controller with the loaded world's tuning, whichever side asks.
    ASSERT_TRUE(WorldHooks::GetCropPrice);
    // The hook is handed the world explicitly, while the controller's static method below gets
    // only the crop and has to find the world's tuning itself. Equal prices show that both use the
    // same tuning.
    const HugeNumber price = WorldHooks::GetCropPrice(crop, nullptr, worlds->CurrentWorld());
    EXPECT_GT(price, HugeNumber(0));
    EXPECT_EQ(price, GameController::GetCropPrice(crop));
}

}  // namespace
}  // namespace pf::test
