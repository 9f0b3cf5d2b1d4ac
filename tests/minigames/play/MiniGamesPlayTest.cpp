// The mini-games in the game's own scene, played by touch: the farmer chases the first world's
// cow until it is caught and milks it, walks to an apple tree and shakes it from the tool bar,
// and in the second world shears a sheep. The drawn run keeps pictures of each game in the
// build tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "actors/AnimalController.h"
#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshots.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Window.h"
#include "minigames/MiniGameCow.h"
#include "minigames/MiniGameSheep.h"
#include "minigames/MiniGameTree.h"
#include "minigames/Paintable.h"
#include "tests/actors/PlayTest.h"
#include "tests/support/OffscreenWindow.h"
#include "ui/UIController.h"
#include "world/Parcel.h"
#include "world/Tree.h"
#include "world/WorldController.h"
#include "world/WorldLayers.h"

using engine::Vector2;
using engine::Vector3;

namespace pf::test {
namespace {

class MiniGamesPlayTest : public PlayTest {
protected:
    // The world with these parcels bought beside the starting land, loaded in the farm scene.
    void StartMain(int world, const std::vector<std::pair<int, int>>& bought) {
        FarmSave& seed = Seed();
        seed.LevelIdx = world;
        auto record = seed.GetWorldSave(world, true);
        for (auto [x, y] : bought) record->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(x, y));
        WriteSeed();
        LoadMain();
        ASSERT_EQ(worlds->CurrentWorldIndex, world);
        ui = UIController::Instance();
        ASSERT_TRUE(ui);
        farmer->UnFreeze();
    }

    // Runs after the animal, the stick aimed at it every frame, until a game starts.
    bool Chase(AnimalController& animal, double seconds = 30) {
        touches->TouchDown(NextFrame(), 0, Centre());
        Step();
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames && !game->IsInMiniGame; ++i) {
            Vector3 d = animal.transform()->Position() - farmer->transform()->Position();
            d.y = 0;
            const Vector3 n = d.SqrMagnitude() > 0 ? d.Normalized() : Vector3(1, 0, 0);
            Aim(Vector2(n.x, n.z) * 0.5f);
            Step();
        }
        touches->TouchUp(NextFrame(), 0, Centre());
        Step(2);
        return game->IsInMiniGame;
    }
    int Stock(const std::string& crop) { return game->Inventory.Count(Crop(crop)); }

    UIController* ui = nullptr;
};

TEST_P(MiniGamesPlayTest, TheFarmerCatchesTheCowAndMilksIt) {
    StartMain(0, {{-1, -1}});
    AnimalController* cow = ParcelAt(-1, -1)->Animal.Get();
    ASSERT_TRUE(cow && cow->ReadyToCollect());
    ASSERT_TRUE(Chase(*cow)) << "the cow was never caught";
    auto* milking = dynamic_cast<MiniGameCow*>(game->CurrentMinigame());
    ASSERT_TRUE(milking);
    RunFor(1.5);
    Picture("minigame-cow");
    // Two-inch strokes down the middle of the screen, one squirt each.
    for (int guard = 0; game->IsInMiniGame && guard < 40; ++guard) {
        StepWhile([&] { return milking->ChangingBucket(); }, 2);
        touches->Drag(NextFrame(), Vector2(270, 650), Vector2(270, 450), 8);
        Step(11);
        if (guard == 4) Picture("minigame-cow-milking");
    }
    ASSERT_FALSE(game->IsInMiniGame);
    RunFor(4);
    EXPECT_GE(Stock("Milk"), Crop("Milk")->DropAmount.Min);
    EXPECT_EQ(CameraRig::Instance()->Target.Get(), farmer->transform());
    Picture("minigame-cow-done");
}

TEST_P(MiniGamesPlayTest, TheFarmerShakesAnAppleTreeFromTheToolBar) {
    StartMain(0, {{-1, -3}, {-1, -4}});
    Tree* tree = ParcelAt(-1, -4)->Tree.Get();
    ASSERT_TRUE(tree && tree->IsShakeable());
    const int fruits = tree->CurrentFruitNumber();
    const Vector3 at = tree->transform()->Position();
    // From the south, the side the game's camera looks from.
    ASSERT_TRUE(WalkTo(*farmer, Vector3(at.x + 1.5f, 0, at.z - 2.5f), 0.3f));
    ASSERT_TRUE(WalkTo(*farmer, Vector3(at.x, 0, at.z - 1.3f), 0.3f));
    Step(3);
    ASSERT_TRUE(TapOfferedTool()) << "the tool bar offers no shaking";
    ASSERT_TRUE(dynamic_cast<MiniGameTree*>(game->CurrentMinigame()));
    RunFor(1.6);
    ASSERT_TRUE(farmer->JoinedTree);
    // Rubbing left and right across the middle of the screen.
    touches->TouchDown(NextFrame(), 0, Vector2(150, 480));
    for (int i = 1; i < 60 * 8; ++i) touches->TouchMove(NextFrame() + i, 0, Vector2(i % 2 ? 390 : 150, 480));
    StepWhile([&] { return tree->CurrentFruitNumber() > fruits / 2; }, 8);
    Picture("minigame-tree");
    ASSERT_TRUE(StepWhile([&] { return game->IsInMiniGame; }, 8));
    touches->Clear();
    touches->TouchUp(NextFrame(), 0, Vector2(150, 480));
    RunFor(3);
    EXPECT_EQ(Stock("Apple"), fruits);
    Picture("minigame-tree-done");
}

TEST_P(MiniGamesPlayTest, TheFarmerCatchesASheepAndShearsIt) {
    StartMain(1, {{2, -3}, {2, -4}});
    AnimalController* sheep = ParcelAt(2, -4)->Animal.Get();
    ASSERT_TRUE(sheep && sheep->ReadyToCollect());
    // Around the locked land: up the start, east along it, then down to the sheep's parcel.
    for (const Vector3 p : {Vector3(3, 0, -9), Vector3(15, 0, -9), Vector3(15, 0, -16)})
        ASSERT_TRUE(WalkTo(*farmer, p, 0.4f));
    ASSERT_TRUE(Chase(*sheep)) << "the sheep was never caught";
    auto* shearing = dynamic_cast<MiniGameSheep*>(game->CurrentMinigame());
    ASSERT_TRUE(shearing);
    RunFor(2);
    Picture("minigame-sheep");
    Paintable* fleece = shearing->SheepWoolCutter->GetPaintable();
    const engine::Mesh& mesh = *fleece->gameObject()->GetComponent<engine::MeshFilter>()->GetMesh();
    engine::Camera* camera = CameraRig::Instance()->Camera.Get();
    // The finger wanders over the uncut wool the camera sees as it circles the sheep.
    touches->TouchDown(NextFrame(), 0, Centre());
    size_t next = 0;
    bool pictured = false;
    for (int frame = 0; frame < 60 * 60 && game->IsInMiniGame; ++frame) {
        const Vector3 eye = camera->transform()->Position();
        for (size_t k = 0; k < mesh.Vertices().size(); ++k) {
            next = (next + 7) % mesh.Vertices().size();
            if (fleece->Colors()[next].r >= 0.5f) continue;
            const Vector3 p = fleece->transform()->TransformPoint(mesh.Vertices()[next]);
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(eye, (p - eye).Normalized(), hit, 100, engine::LayerMask::Of(WorldLayers::MiniGame)) ||
                (hit.point - p).Magnitude() > 0.1f)
                continue;
            const Vector3 s = camera->WorldToScreenPoint(p);
            touches->TouchMove(NextFrame(), 0, Vector2(s.x, s.y));
            break;
        }
        Step();
        if (!pictured && shearing->Progress() > 0.5f) {
            Picture("minigame-sheep-shearing");
            pictured = true;
        }
    }
    touches->TouchUp(NextFrame(), 0, Centre());
    Step(2);
    ASSERT_FALSE(game->IsInMiniGame) << "the fleece was not shorn";
    RunFor(4);
    EXPECT_GE(Stock("Wool"), Crop("Wool")->DropAmount.Min);
    Picture("minigame-sheep-done");
}

INSTANTIATE_TEST_SUITE_P(Headless, MiniGamesPlayTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Drawn, MiniGamesPlayTest, ::testing::Values(true));

}  // namespace
}  // namespace pf::test
