// The milking, shearing and tree-shaking games in a small farm, played by scripted pointer
// input on the virtual clock: each finished game pays its owner once, a closed one pays
// nothing, a second end does nothing, and the HUD and the camera come back to the farmer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "actors/AnimalController.h"
#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/AnimalSave.h"
#include "core/GameController.h"
#include "engine/input/KeyCode.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneFile.h"
#include "minigames/MiniGame.h"
#include "minigames/MiniGameCow.h"
#include "minigames/MiniGameSheep.h"
#include "minigames/MiniGameTree.h"
#include "minigames/Paintable.h"
#include "monetisation/TrackingManager.h"
#include "tests/actors/ActorTest.h"
#include "ui/CustomButton.h"
#include "ui/UIController.h"
#include "world/Parcel.h"
#include "world/Tree.h"
#include "world/WorldLayers.h"

using engine::Vector2;
using engine::Vector3;

namespace pf::test {
namespace {

class MiniGamesTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        shippedController = true;
        _events = TrackingManager::OnLogAppEvent.Subscribe(
            [this](const std::string& name, std::optional<float>, const TrackingManager::Dimensions&, TrackingChannel) {
                events.push_back(name);
            });
    }
    void TearDown() override {
        TrackingManager::OnLogAppEvent.Unsubscribe(_events);
        ActorTest::TearDown();
    }

    // Open land with a cow and a chicken east of the start, a sheep west and an apple tree
    // south; the follow camera is the game's own rig.
    void StartFarm(const std::map<std::string, float>& cycles = {}) {
        TinyMap map;
        map.rows = {"SSS", "SSS"};
        map.left = -1;
        map.top = -3;
        map.contents = {{{1, -3}, "Cow"}, {{-1, -3}, "Sheep"}, {{0, -4}, "Tree_Apple"}, {{1, -4}, "Chicken"}};
        map.cycles = cycles;
        StartTiny(map, "Tiny", [](FarmScene& s) {
            engine::Object::Destroy(s.rig->gameObject());
            engine::GameObject* rig = engine::SceneFile::InstantiateTemplate("Actors/CameraRig");
            s.rig = rig ? rig->GetComponent<CameraRig>() : nullptr;
        });
        ASSERT_TRUE(CameraRig::Instance() && CameraRig::Instance()->Camera);
        ui = UIController::Instance();
        ASSERT_TRUE(ui);
    }
    AnimalController* Animal(int x, int y) { return ParcelAt(x, y)->Animal.Get(); }
    AnimalController* Cow() { return Animal(1, -3); }
    AnimalController* Sheep() { return Animal(-1, -3); }
    Tree* AppleTree() { return ParcelAt(0, -4)->Tree.Get(); }
    MiniGame* Running() { return game->CurrentMinigame(); }
    template <class G>
    G* Start(AnimalController* animal) {
        animal->StartMiniGame();
        Step();
        return dynamic_cast<G*>(Running());
    }
    int Count(const std::string& name) { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
    int Stock(const std::string& crop) { return game->Inventory.Count(Crop(crop)); }

    // One downward stroke of two inches, the finger lifted at its end.
    void Stroke() {
        const Vector2 top(540, 1400);
        touches->Drag(NextFrame(), top, top - Vector2(0, 200), 8);
        Step(11);
    }
    // Strokes until the cow has squirted `n` times more, the buckets' changes waited out.
    void Squirt(MiniGameCow& cow, int n) {
        const int goal = cow.SquirtCount() + n;
        for (int guard = 0; cow.SquirtCount() < goal && guard < 4 * n; ++guard) {
            ASSERT_TRUE(StepWhile([&] { return cow.ChangingBucket(); }, 2));
            Stroke();
        }
        ASSERT_EQ(cow.SquirtCount(), goal);
    }

    // The HUD, the camera and the farmer as normal play has them.
    void ExpectHandedBack() {
        EXPECT_FALSE(game->IsInMiniGame);
        EXPECT_EQ(Running(), nullptr);
        EXPECT_TRUE(ui->GameScreen->activeSelf());
        EXPECT_FALSE(ui->MiniGameScreen->activeSelf());
        EXPECT_FALSE(ui->CloseMiniGameButton->gameObject()->activeSelf());
        CameraRig* rig = CameraRig::Instance();
        EXPECT_EQ(rig->Target.Get(), scene.player->transform());
        EXPECT_FALSE(rig->IsFrozen());
        EXPECT_TRUE(rig->Camera->CullingMask.Contains(WorldLayers::LockedParcel));
        EXPECT_TRUE(scene.player->VisualRoot->gameObject()->activeSelf());
        // The animals' cool-down runs from the end.
        EXPECT_GT(scene.player->LastMiniGameCompleted, engine::Time::Now() - 0.5f);
    }

    UIController* ui = nullptr;
    std::vector<std::string> events;

private:
    int _events = 0;
};

TEST_F(MiniGamesTest, TheCowIsMilkedByDownwardStrokesAndPaysItsOwnerOnce) {
    StartFarm();
    AnimalController* cow = Cow();
    auto* milking = Start<MiniGameCow>(cow);
    ASSERT_TRUE(milking);
    EXPECT_TRUE(game->IsInMiniGame);
    EXPECT_TRUE(cow->MiniGameOngoing());
    EXPECT_FALSE(cow->gameObject()->activeSelf());
    EXPECT_TRUE(ui->MiniGameScreen->activeSelf());
    EXPECT_FALSE(ui->GameScreen->activeSelf());
    EXPECT_TRUE(ui->CloseMiniGameButton->gameObject()->activeSelf());
    EXPECT_FALSE(CameraRig::Instance()->Camera->CullingMask.Contains(WorldLayers::LockedParcel));
    EXPECT_EQ(CameraRig::Instance()->Target.Get(), milking->CameraFocus.Get());
    EXPECT_EQ(Count("MiniGame:Start:cow"), 1);

    Squirt(*milking, 1);
    EXPECT_FLOAT_EQ(milking->Progress(), 0.125f);
    EXPECT_FLOAT_EQ(ui->MinigameFillBar->FillAmount, 0.125f);
    // The second squirt of the udder moves the game on to the next one.
    Squirt(*milking, 1);
    RunFor(0.2);
    EXPECT_EQ(milking->CurrentUdder(), 1);
    Squirt(*milking, 6);
    RunFor(0.2);
    ExpectHandedBack();
    EXPECT_EQ(Count("MiniGame:Completed:cow"), 1);
    EXPECT_EQ(Count("MiniGame:Closed:cow"), 0);
    EXPECT_TRUE(cow->gameObject()->activeSelf());
    EXPECT_FALSE(cow->MiniGameOngoing());
    EXPECT_EQ(cow->State, AnimalController::StateMachine::Celebrating);

    // The milk falls a second later, lands and reaches the inventory; nothing more follows.
    const auto& amount = Crop("Milk")->DropAmount;
    RunFor(4);
    EXPECT_GE(Stock("Milk"), amount.Min);
    EXPECT_LE(Stock("Milk"), amount.Max);
    const int paid = Stock("Milk");
    EXPECT_FALSE(cow->ReadyToCollect());
    EXPECT_NE(cow->SpecificSaveThisAnimalSave()->LastCollectTime, engine::DateTime::MinValue());
    RunFor(5);
    EXPECT_EQ(Stock("Milk"), paid);
    EXPECT_NE(cow->State, AnimalController::StateMachine::Celebrating);
}

// The close button at any point ends the game unfinished: nothing is paid, the cool-down
// starts, and an end asked for again (the button pressed twice, the next-udder step still
// pending) changes nothing.
TEST_F(MiniGamesTest, AClosedCowGamePaysNothingAndEndsOnce) {
    struct Case {
        const char* name;
        int squirts;  // before the close
        bool tapped;  // the button tapped on screen, else clicked and the end asked for twice more
    };
    for (const Case c : {Case{"tapped at once", 0, true}, Case{"after a squirt", 1, false},
                         Case{"before the last udder's step", 8, false}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        StartFarm();
        AnimalController* cow = Cow();
        auto* milking = Start<MiniGameCow>(cow);
        ASSERT_TRUE(milking);
        if (c.squirts) Squirt(*milking, c.squirts);
        // After the eighth squirt the next-udder step is 0.1 s away: the close comes first.
        if (c.tapped) {
            ASSERT_TRUE(Tap(ui->CloseMiniGameButton->gameObject()));
        } else {
            ui->CloseMiniGameButton->OnClick();
            const float ended = scene.player->LastMiniGameCompleted;
            milking->EndMiniGame();
            game->CloseMiniGame();
            EXPECT_EQ(scene.player->LastMiniGameCompleted, ended);
            Step();
        }
        ExpectHandedBack();
        RunFor(5);
        EXPECT_EQ(Count("MiniGame:Closed:cow"), 1);
        EXPECT_EQ(Count("MiniGame:Completed:cow"), 0);
        EXPECT_EQ(Stock("Milk"), 0);
        EXPECT_TRUE(cow->ReadyToCollect());
        EXPECT_NE(cow->State, AnimalController::StateMachine::Celebrating);
        EndScene(true);
    }
}

// A finger held since the chase is still down when the first bucket has come: the squeeze
// counts from where it is, so no squirt comes without a stroke.
TEST_F(MiniGamesTest, AFingerHeldSinceBeforeTheGameGivesNoFreeSquirt) {
    StartFarm();
    touches->TouchDown(NextFrame(), 0, Vector2(540, 1400));
    Step(2);
    auto* milking = Start<MiniGameCow>(Cow());
    ASSERT_TRUE(milking);
    RunFor(1.5);
    EXPECT_EQ(milking->SquirtCount(), 0);
    EXPECT_FLOAT_EQ(milking->SqueezeRatio(), 0);
    touches->TouchMove(NextFrame(), 0, Vector2(540, 1250));
    Step(2);
    EXPECT_EQ(milking->SquirtCount(), 1);
    touches->TouchUp(NextFrame(), 0, Vector2(540, 1250));
    Step(2);
}

TEST_F(MiniGamesTest, TheHandOverTakesTheFarmerOffTheBikeAndGivesTheCameraBackGently) {
    StartFarm();
    // Nothing runs: closing does nothing.
    game->CloseMiniGame();
    EXPECT_EQ(Count("MiniGame:Closed:minigame"), 0);
    EXPECT_EQ(scene.player->LastMiniGameCompleted, std::numeric_limits<float>::lowest());

    scene.player->SetBikeState(true);
    auto* milking = Start<MiniGameCow>(Cow());
    ASSERT_TRUE(milking);
    EXPECT_FALSE(scene.player->IsOnBike());
    EXPECT_FALSE(scene.player->VisualRoot->gameObject()->activeSelf());
    EXPECT_TRUE(CameraRig::Instance()->IsFrozen());
    ui->CloseMiniGameButton->OnClick();
    Step();
    EXPECT_TRUE(scene.player->IsOnBike());
    EXPECT_TRUE(scene.player->VisualRoot->gameObject()->activeSelf());
    // The camera catches up from a standstill, and keeps the faster limit afterwards.
    CameraRig* rig = CameraRig::Instance();
    EXPECT_LT(rig->SpeedLimit, 5);
    RunFor(2.1);
    EXPECT_FLOAT_EQ(rig->SpeedLimit, 25);

    // The console's view toggles.
    game->HideUI(true);
    EXPECT_FLOAT_EQ(ui->CanvasGroup->Alpha, 0);
    EXPECT_FALSE(GameController::CreaMode());
    game->HideUI(false);
    EXPECT_FLOAT_EQ(ui->CanvasGroup->Alpha, 1);
    game->ToggleSigns(false);
    EXPECT_FALSE(ui->SignRoot->gameObject()->activeSelf());
    game->ToggleSigns(true);
    EXPECT_TRUE(ui->SignRoot->gameObject()->activeSelf());
}

// The back key belongs to the exit prompt, not to the games: it does not end one.
TEST_F(MiniGamesTest, TheBackKeyLeavesAGameRunning) {
    StartFarm();
    auto* milking = Start<MiniGameCow>(Cow());
    ASSERT_TRUE(milking);
    touches->KeyPress(NextFrame(), engine::KeyCode::Escape);
    Step(3);
    EXPECT_TRUE(game->IsInMiniGame);
    EXPECT_EQ(Running(), milking);
}

TEST_F(MiniGamesTest, TheSheepIsShornByRubbingItsFleeceAndPaysItsOwnerOnce) {
    StartFarm();
    AnimalController* sheep = Sheep();
    auto* shearing = Start<MiniGameSheep>(sheep);
    ASSERT_TRUE(shearing && shearing->SheepWoolCutter);
    EXPECT_EQ(Count("MiniGame:Start:sheep"), 1);
    Paintable* fleece = shearing->SheepWoolCutter->GetPaintable();
    ASSERT_TRUE(fleece);
    const engine::Mesh& mesh = *fleece->gameObject()->GetComponent<engine::MeshFilter>()->GetMesh();
    engine::Camera* camera = CameraRig::Instance()->Camera.Get();
    const Vector3 centre = fleece->transform()->Position();

    // The finger goes down on the fleece and wanders over the vertices the camera faces.
    RunFor(0.5);
    touches->TouchDown(NextFrame(), 0, Vector2(540, 960));
    size_t next = 0;
    for (int frame = 0; frame < 60 * 40 && Running() == shearing; ++frame) {
        const Vector3 toCamera = (camera->transform()->Position() - centre).Normalized();
        for (size_t k = 0; k < mesh.Vertices().size(); ++k) {
            next = (next + 7) % mesh.Vertices().size();
            const Vector3 p = fleece->transform()->TransformPoint(mesh.Vertices()[next]);
            if (Vector3::Dot((p - centre).Normalized(), toCamera) < 0.3f || fleece->Colors()[next].r >= 0.5f) continue;
            const Vector3 s = camera->WorldToScreenPoint(p + (p - centre).Normalized() * 0.01f);
            touches->TouchMove(NextFrame(), 0, Vector2(s.x, s.y));
            break;
        }
        Step();
    }
    touches->TouchUp(NextFrame(), 0, Vector2(540, 960));
    Step(2);
    ASSERT_EQ(Running(), nullptr) << "the fleece was not shorn";
    ExpectHandedBack();
    EXPECT_EQ(Count("MiniGame:Completed:sheep"), 1);
    EXPECT_EQ(sheep->State, AnimalController::StateMachine::Celebrating);

    // The wool falls and is collected once; the sheep's jump ends on its own clock, so the
    // sheep runs from the farmer again.
    RunFor(4);
    const auto& amount = Crop("Wool")->DropAmount;
    EXPECT_GE(Stock("Wool"), amount.Min);
    EXPECT_LE(Stock("Wool"), amount.Max);
    const int paid = Stock("Wool");
    EXPECT_NE(sheep->State, AnimalController::StateMachine::Celebrating);
    sheep->Flee(false);
    EXPECT_EQ(sheep->State, AnimalController::StateMachine::Fleeing);
    RunFor(4);
    EXPECT_EQ(Stock("Wool"), paid);
}

// Rubs the screen left and right across the middle for `frames` frames.
void Rub(engine::ScriptedInputSource& touches, int firstFrame, int frames) {
    touches.TouchDown(firstFrame, 0, Vector2(400, 900));
    for (int i = 1; i < frames; ++i) touches.TouchMove(firstFrame + i, 0, Vector2(i % 2 ? 700 : 400, 900));
    touches.TouchUp(firstFrame + frames, 0, Vector2(400, 900));
}

TEST_F(MiniGamesTest, TheTreeGameDropsFruitWhileTheFingerMovesAndCollectsItOnce) {
  // With the sound off only the success sound is left out; the reward still comes.
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    events.clear();
    StartFarm();
    game->GetSave()->SoundActive = sound;
    Tree* tree = AppleTree();
    ASSERT_TRUE(tree && tree->IsShakeable());
    const int fruits = tree->CurrentFruitNumber();
    tree->StartMiniGame();
    Step();
    auto* shaking = dynamic_cast<MiniGameTree*>(Running());
    ASSERT_TRUE(shaking);
    EXPECT_EQ(Count("MiniGame:Start:tree"), 1);
    EXPECT_FALSE(ui->CloseMiniGameButton->gameObject()->activeSelf());
    // The farmer walks up to the tree first; nothing counts meanwhile.
    ASSERT_TRUE(StepWhile([&] { return !scene.player->JoinedTree; }, 1));
    EXPECT_FLOAT_EQ(shaking->Progress(), 0);
    // A finger held still shakes nothing (its press counts as one move from the last place a
    // finger was, which may drop a fruit).
    touches->TouchDown(NextFrame(), 0, Vector2(400, 900));
    RunFor(0.5);
    const int afterPress = tree->CurrentFruitNumber();
    EXPECT_GE(afterPress, fruits - 1);
    RunFor(2);
    EXPECT_EQ(tree->CurrentFruitNumber(), afterPress);
    EXPECT_FALSE(tree->IsShaking());
    EXPECT_FLOAT_EQ(shaking->AnimationSpeed(), 0);
    touches->TouchUp(NextFrame(), 0, Vector2(400, 900));
    Step(2);
    // 300 px a frame at 100 dpi is 180 inches a second: a fruit about every 0.7 frame's worth.
    Rub(*touches, NextFrame(), 60 * 10);
    ASSERT_TRUE(StepWhile([&] { return Running() == shaking; }, 12));
    touches->Clear();
    touches->TouchUp(NextFrame(), 0, Vector2(400, 900));
    Step();
    ExpectHandedBack();
    EXPECT_EQ(Count("MiniGame:Completed:tree"), 1);
    EXPECT_EQ(tree->CurrentFruitNumber(), 0);
    RunFor(3);
    EXPECT_EQ(Stock("Apple"), fruits);
    EXPECT_EQ(tree->LastCheckinRatio(), 0);
    EndScene(true);
  }
}

// The game's time stops (the exit prompt sets the time scale to 0) while the finger jumps
// across the screen: that frame measures nothing, the fruit timer stays a number, and the game
// still ends with the last fruit and pays once.
TEST_F(MiniGamesTest, ATreeGameWithNoFrameTimeNeitherHangsNorPaysTwice) {
    StartFarm();
    Tree* tree = AppleTree();
    const int fruits = tree->CurrentFruitNumber();
    tree->StartMiniGame();
    Step();
    auto* shaking = dynamic_cast<MiniGameTree*>(Running());
    ASSERT_TRUE(shaking);
    ASSERT_TRUE(StepWhile([&] { return !scene.player->JoinedTree; }, 1));
    touches->TouchDown(NextFrame(), 0, Vector2(100, 900));
    RunFor(0.5);
    const int before = tree->CurrentFruitNumber();
    engine::Time::SetTimeScale(0);
    touches->TouchMove(NextFrame(), 0, Vector2(1000, 200));
    Step(3);
    engine::Time::SetTimeScale(1);
    touches->TouchUp(NextFrame(), 0, Vector2(1000, 200));
    Step(2);
    EXPECT_TRUE(std::isfinite(tree->NextFruit()));
    EXPECT_EQ(tree->CurrentFruitNumber(), before);
    Rub(*touches, NextFrame(), 60 * 10);
    ASSERT_TRUE(StepWhile([&] { return Running() == shaking; }, 12));
    EXPECT_EQ(Count("MiniGame:Completed:tree"), 1);
    RunFor(3);
    EXPECT_EQ(Stock("Apple"), fruits);
}

}  // namespace
}  // namespace pf::test
