// A new player follows the first world's tutorial in the game's own scene: the farmer does
// whatever the arrow points at (work the field, shake the tree, sell at the merchant, buy the
// step's parcel, hire the barn's worker) until the tutorial ends, on the virtual clock. A
// restart in the middle picks up at the step reached. The drawn run keeps pictures of the
// first steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "actors/PlayerController.h"
#include "core/FarmSave.h"
#include "core/FieldSave.h"
#include "core/WorldSave.h"
#include "core/GameController.h"
#include "core/ScriptTypes.h"
#include "minigames/MiniGameCow.h"
#include "monetisation/SimulatedVornSdk.h"
#include "tests/actors/PlayTest.h"
#include "tests/support/UiInput.h"
#include "ui/BarnUpgradeLine.h"
#include "ui/PopupRain.h"
#include "ui/PopupWorker.h"
#include "ui/TutoArrow.h"
#include "ui/TutoManager.h"
#include "ui/TutoPlug.h"
#include "ui/UIController.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/Tree.h"
#include "world/WorldController.h"

using engine::Vector2;
using engine::Vector3;

namespace pf::test {
namespace {

constexpr float kCell = 6;

class TutorialPlayTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
        RegisterScriptGameTypes();
    }
    void StartMain() {
        LoadMain();
        tuto = TutoManager::Instance();
        ASSERT_TRUE(tuto);
        arrow = tuto->TutoArrow.Get();
        plug = tuto->Plug();
        ASSERT_TRUE(arrow);
        // A finished tutorial takes no steps at the start.
        ASSERT_TRUE(plug || GameController::GameSave()->TutoFinished);
        farmer->UnFreeze();
    }

    static Vector3 Centre(int x, int y) { return {x * kCell + 3, 0, y * kCell + 3}; }
    // Where the farmer crosses a parcel: its middle, or beside the stall of a merchant there.
    Vector3 Waypoint(int x, int y) const {
        Parcel* p = ParcelAt(x, y);
        return Centre(x, y) + (p && p->Merchant ? Vector3(2, 0, 0) : Vector3::Zero());
    }
    std::pair<int, int> CellOf(const Vector3& p) const {
        return {static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.z / kCell))};
    }
    bool Open(int x, int y) const {
        Parcel* p = ParcelAt(x, y);
        return p && !p->IsLocked;
    }
    // Along the middles of open parcels to the middle of (x, y), or of the open parcel beside
    // it when it is locked: brushing a locked parcel's edge would pay into it.
    bool Travel(int x, int y) {
        auto from = CellOf(farmer->transform()->Position());
        std::map<std::pair<int, int>, std::pair<int, int>> came{{from, from}};
        std::deque<std::pair<int, int>> todo{from};
        std::pair<int, int> goal{x, y};
        bool found = false;
        while (!todo.empty() && !found) {
            auto c = todo.front();
            todo.pop_front();
            for (auto [dx, dy] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
                std::pair<int, int> n{c.first + dx, c.second + dy};
                if (came.count(n)) continue;
                if (n == goal && !Open(x, y)) {
                    goal = c;  // stop beside it
                    found = true;
                    break;
                }
                if (!Open(n.first, n.second)) continue;
                came[n] = c;
                if (n == goal) {
                    found = true;
                    break;
                }
                todo.push_back(n);
            }
        }
        if (came.count({x, y}) == 0 && goal == std::pair{x, y} && from != goal) return false;
        std::vector<std::pair<int, int>> path;
        for (auto c = goal; c != from; c = came[c]) path.push_back(c);
        std::reverse(path.begin(), path.end());
        if (!Go(Waypoint(from.first, from.second), 0.4f)) return Fail("travel");
        for (auto c : path)
            if (!Go(Waypoint(c.first, c.second), 0.4f)) return Fail("travel");
        return true;
    }

    // A cow the farmer bumps into starts its game: milked by strokes down the screen.
    void PlayMiniGame() {
        if (!game->IsInMiniGame) return;
        RunFor(1.5);
        if (auto* milking = dynamic_cast<MiniGameCow*>(game->CurrentMinigame()))
            for (int guard = 0; game->IsInMiniGame && guard < 40; ++guard) {
                StepWhile([&] { return milking->ChangingBucket(); }, 2);
                touches->Drag(NextFrame(), Vector2(270, 650), Vector2(270, 450), 8);
                Step(11);
            }
        StepWhile([&] { return game->IsInMiniGame; }, 20);
        RunFor(4);
    }
    // Walks there, playing the game of an animal met on the way.
    bool Go(const Vector3& point, float near = 0.2f) {
        if (WalkTo(*farmer, point, near)) return true;
        if (!game->IsInMiniGame) return false;
        PlayMiniGame();
        return WalkTo(*farmer, point, near);
    }

    // Lets the rain popup grow the crops when it shows, by its button.
    void AnswerPopups() {
        PlayMiniGame();
        UIController* ui = UIController::Instance();
        if (PopupRain* rain = ui ? ui->PopupRain.Get() : nullptr; rain && rain->IsOpened()) {
            RunFor(0.6);
            if (engine::Button* grow = rain->Button.Get()) {
                EXPECT_TRUE(PressButton(*grow));
            }
            RunFor(2.1);
        }
    }

    bool Fail(const char* what) {
        std::printf("[ failed   ] %s, %s frozen %d minigame %d\n", what, At().c_str(), farmer->IsFreeze, game->IsInMiniGame);
        UIController* ui = UIController::Instance();
        for (int i = 0; i < ui->transform()->childCount(); ++i) {
            engine::GameObject* c = ui->transform()->GetChild(i)->gameObject();
            if (c->activeSelf()) std::printf("  shown: %s\n", c->Name().c_str());
        }
        return false;
    }
    // Works every cell of the field in its current state, row by row from the left, with the
    // tool the tool bar offers.
    bool WorkField(Field& field) {
        std::vector<FieldCell*> cells;
        for (const auto& c : field.FieldCells)
            if (c) cells.push_back(c.Get());
        std::sort(cells.begin(), cells.end(), [](FieldCell* a, FieldCell* b) {
            const Vector3 pa = a->transform()->Position(), pb = b->transform()->Position();
            return pa.z != pb.z ? pa.z < pb.z : pa.x < pb.x;
        });
        const Field::State state = field.FieldState();
        if (!Travel(0, CellOf(cells.front()->transform()->Position()).second)) return false;
        float lastRow = 1e9f;
        for (FieldCell* cell : cells) {
            if (field.FieldState() != state) break;
            if (cell->CurrentState() != state) continue;
            AnswerPopups();
            const Vector3 c = cell->transform()->Position();
            if (c.z != lastRow && !Go(Vector3(3, 0, c.z))) return Fail("row start");
            lastRow = c.z;
            if (!Go(Vector3(c.x - 1, 0, c.z), 0.15f)) return Fail("cell");
            if (farmer->FieldTool != static_cast<int>(state) && !TapOfferedTool()) return Fail("tool");
            const float timer = field.Crop->Timers[static_cast<size_t>(state)];
            StepWhile([&] { return cell->CurrentState() == state && field.FieldState() == state; }, timer + 2);
        }
        const bool done = StepWhile([&] { return field.FieldState() == state; }, 3);
        if (!WalkTo(*farmer, Vector3(3, 0, farmer->transform()->Position().z))) return false;
        return done;
    }

    bool ShakeTree(Tree& tree) {
        auto [x, y] = CellOf(tree.transform()->Position());
        if (!Travel(x, y)) return false;
        const Vector3 at = tree.transform()->Position();
        if (!WalkTo(*farmer, Vector3(at.x, 0, at.z - 2.5f), 0.3f) || !WalkTo(*farmer, Vector3(at.x, 0, at.z - 1.3f), 0.3f))
            return false;
        Step(3);
        if (!TapOfferedTool()) return false;
        RunFor(1.6);
        touches->TouchDown(NextFrame(), 0, Vector2(150, 480));
        for (int i = 1; i < 60 * 8; ++i) touches->TouchMove(NextFrame() + i, 0, Vector2(i % 2 ? 390 : 150, 480));
        const bool ended = StepWhile([&] { return game->IsInMiniGame; }, 10);
        touches->Clear();
        touches->TouchUp(NextFrame(), 0, Vector2(150, 480));
        RunFor(3);
        return ended && Travel(x, y);
    }

    // Beside the stall, clear of the locked land to the south, until everything is sold.
    bool Sell() {
        if (!Travel(0, -2)) return false;
        if (!WalkTo(*farmer, Vector3(1.5f, 0, -10.3f)) || !WalkTo(*farmer, Vector3(-1.0f, 0, -10.3f))) return false;
        const bool sold = StepWhile([&] { return !game->Inventory.Empty(); }, 20);
        RunFor(3.5);
        return sold && WalkTo(*farmer, Vector3(3, 0, -9));
    }

    // From the open parcel beside it, up to its edge, until the coins have gone in.
    bool Buy(Parcel& parcel, const std::string& picture = "") {
        auto [x, y] = CellOf(parcel.transform()->Position());
        if (!Travel(x, y)) return false;
        const auto [fx, fy] = CellOf(farmer->transform()->Position());
        // The middle of the shared edge, a little inside the open parcel.
        const Vector3 edge = (Centre(x, y) + Centre(fx, fy)) * 0.5f - (Centre(x, y) - Centre(fx, fy)).Normalized() * 0.5f;
        const Vector3 here = farmer->transform()->Position();
        const Vector3 lineUp = fx == x ? Vector3(here.x, 0, edge.z) : Vector3(edge.x, 0, here.z);
        WalkTo(*farmer, lineUp, 0.2f, 300);
        WalkTo(*farmer, edge, 0.2f, 300);
        if (!picture.empty()) {
            RunFor(0.5);
            Picture(picture);
        }
        const bool bought = StepWhile([&] { return parcel.IsLocked; }, 12);
        RunFor(1);
        return bought && WalkTo(*farmer, Waypoint(fx, fy), 0.4f);
    }

    // In front of the barn: its popup opens; the first worker's button hires.
    bool Hire(Barn& barn) {
        auto [x, y] = CellOf(barn.transform()->Position());
        if (!Travel(x, y - 1) || !WalkTo(*farmer, Vector3(x * kCell + 3, 0, y * kCell - 2.2f))) return false;
        PopupWorker* popup = UIController::Instance()->PopupWorker.Get();
        if (!popup || !StepWhile([&] { return !popup->IsOpened(); }, 2)) return false;
        RunFor(0.7);  // the tap hand comes after half a second
        Picture("tutorial-hire-worker");
        BarnUpgradeLine* first = popup->Lines[0].Get();
        if (!first || !first->UpgradeButton) return false;
        const ::testing::AssertionResult pressed = PressButton(*first->UpgradeButton);
        EXPECT_TRUE(pressed);
        if (!pressed) return false;
        return Travel(x, y - 1);
    }

    // Does what the arrow points at once; false when it cannot.
    bool FollowTheArrow() {
        AnswerPopups();
        Step();
        engine::Transform* target = arrow->Target();
        Parcel* parcel = target ? target->gameObject()->GetComponent<Parcel>() : nullptr;
        if (!parcel) {
            RunFor(1);
            return true;
        }
        std::printf("[ arrow    ] %s field %d tree %d coins %s\n", parcel->gameObject()->Name().c_str(), tuto->TargetField,
                    tuto->TargetTree, game->CurrencyAmount().ToString().c_str());
        if (tuto->TargetField) return parcel->Field && WorkField(*parcel->Field.Get());
        if (tuto->TargetTree) return parcel->Tree && ShakeTree(*parcel->Tree.Get());
        if (parcel == plug->MerchantParcel.Get()) return Sell();
        if (parcel->IsLocked) return Buy(*parcel);
        if (parcel->Barn) return Hire(*parcel->Barn.Get());
        return false;
    }

    int CurrentStep() const { return tuto->TutoTargetParcel ? GameController::GameSave()->LastTutoStep : -1; }

    // Follows the arrow until the tutorial reaches `untilStep` (or its end), each step's parcel
    // bought, in order, by the farmer.
    void PlayUntil(int untilStep) {
        auto save = GameController::GameSave();
        for (int guard = 0; guard < 80 && !save->TutoFinished && CurrentStep() < untilStep; ++guard) {
            const int before = CurrentStep();
            ASSERT_TRUE(FollowTheArrow()) << "at step " << before << ", " << At();
            if (save->TutoFinished) break;
            ASSERT_GE(CurrentStep(), before) << "the tutorial went back";
        }
    }

    TutoManager* tuto = nullptr;
    TutoArrow* arrow = nullptr;
    TutoPlug* plug = nullptr;
};

TEST_P(TutorialPlayTest, ANewPlayerFollowsTheArrowFromTheFirstFieldToTheEndOfTheTutorial) {
    // Drawing every frame is slow: the drawn run finds the first field ripe already.
    if (Drawn()) {
        Seed().GetWorldSave(0, true)->Fields.push_back(
            std::make_shared<FieldSave>("Field_Corn_1_-2", static_cast<int>(Field::State::Harvest)));
        WriteSeed();
    }
    StartMain();
    auto save = GameController::GameSave();
    ASSERT_FALSE(save->TutoFinished);
    ASSERT_TRUE(tuto->IsInTutorial());
    EXPECT_EQ(save->LastTutoStep, 0);
    EXPECT_EQ(tuto->TutoTargetParcel.Get(), plug->TutoParcels[0].Get());
    // The hand shows how to drag the stick; the first press hides it.
    EXPECT_EQ(tuto->CurrentTutoState, TutoManager::TutoState::Infinity);
    RunFor(2.2);
    EXPECT_TRUE(tuto->TargetField);
    EXPECT_TRUE(arrow->VisualRoot->gameObject()->activeSelf());
    Picture("tutorial-first-field");
    Drag(Vector2(0.1f, 0), 2);
    EXPECT_EQ(tuto->CurrentTutoState, TutoManager::TutoState::None);

    // The first harvest, then the merchant.
    Parcel* merchant = plug->MerchantParcel.Get();
    for (int guard = 0; guard < 6 && arrow->Target() != merchant->transform(); ++guard) ASSERT_TRUE(FollowTheArrow());
    ASSERT_EQ(arrow->Target(), merchant->transform());
    RunFor(2.2);
    Picture("tutorial-to-the-merchant");
    ASSERT_TRUE(FollowTheArrow());
    RunFor(2.2);
    Parcel* first = plug->TutoParcels[0].Get();
    EXPECT_EQ(arrow->Target(), first->transform());
    ASSERT_TRUE(Buy(*first, "tutorial-buying-the-first-step"));
    if (Drawn()) return;  // the pictures are taken; the rest is played headless

    PlayUntil(1000);
    ASSERT_TRUE(save->TutoFinished);
    EXPECT_FALSE(tuto->IsInTutorial());
    for (const auto& p : plug->TutoParcels) EXPECT_FALSE(p->IsLocked) << p->gameObject()->Name();
    EXPECT_TRUE(plug->TutoBarn->IsWorkerOfCropTypeUnlocked(*plug->CornData));
    RunFor(2.5);
    EXPECT_FALSE(arrow->VisualRoot->gameObject()->activeSelf());
    // For good: the next start has no tutorial.
    EndScene();
    StartMain();
    EXPECT_TRUE(GameController::GameSave()->TutoFinished);
    EXPECT_FALSE(tuto->IsInTutorial());
    RunFor(2.5);
    EXPECT_FALSE(arrow->VisualRoot->gameObject()->activeSelf());
}

TEST_P(TutorialPlayTest, ARestartInTheMiddleResumesAtTheStepReached) {
    if (Drawn()) GTEST_SKIP() << "played headless only";
    StartMain();
    PlayUntil(3);
    ASSERT_EQ(CurrentStep(), 3);
    const std::string step = tuto->TutoTargetParcel->gameObject()->Name();
    RunFor(1);
    EndScene();
    StartMain();
    EXPECT_FALSE(GameController::GameSave()->TutoFinished);
    EXPECT_EQ(GameController::GameSave()->LastTutoStep, 3);
    ASSERT_TRUE(tuto->TutoTargetParcel);
    EXPECT_EQ(tuto->TutoTargetParcel->gameObject()->Name(), step);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(plug->TutoParcels[static_cast<size_t>(i)]->IsLocked);
    // And the arrow goes on leading from there.
    PlayUntil(4);
    EXPECT_EQ(CurrentStep(), 4);
}

INSTANTIATE_TEST_SUITE_P(Headless, TutorialPlayTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Drawn, TutorialPlayTest, ::testing::Values(true));

}  // namespace
}  // namespace pf::test
