// The game's first scene played by touch: the farmer walks from the start to the first field,
// works it from seed to harvest, walks to the merchant and sells, on the virtual clock. The same
// run draws with the OpenGL device offscreen and keeps pictures of the farmer at work and at
// the merchant in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/CameraRig.h"
#include "actors/HumanSkin.h"
#include "actors/Merchand.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/ScriptTypes.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshots.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Window.h"
#include "monetisation/SimulatedVornSdk.h"
#include "tests/actors/PlayTest.h"
#include "tests/support/FramePixels.h"
#include "tests/support/OffscreenWindow.h"
#include "ui/PopupRain.h"
#include "ui/UIController.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace pf::test {
namespace {

class FarmerPlaysTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
        RegisterScriptGameTypes();
    }
    void StartMain() { LoadMain(); }

    // Works every cell of the patch in its current state: row by row, each cell from its left,
    // with the tool the field offers (which the farmer takes); false when the state sticks.
    bool WorkPatch(Field& field, const std::vector<FieldCell*>& cells) {
        const Field::State state = field.FieldState();
        float lastRow = 1e9f;
        for (FieldCell* cell : cells) {
            if (field.FieldState() != state) break;
            if (cell->CurrentState() != state) continue;
            const Vector3 c = cell->transform()->Position();
            // A new row starts from well to its left, so the farmer faces along it.
            if (c.z != lastRow && !WalkTo(*farmer, Vector3(3, 0, c.z))) return false;
            lastRow = c.z;
            if (!WalkTo(*farmer, Vector3(c.x - 1, 0, c.z), 0.15f)) return false;
            // On the field the tool bar offers the tool for its state: the thumb takes it.
            if (farmer->FieldTool != static_cast<int>(state) && !TapOfferedTool()) return false;
            const float timer = field.Crop->Timers[static_cast<size_t>(state)];
            StepWhile([&] { return cell->CurrentState() == state && field.FieldState() == state; }, timer + 2);
        }
        return StepWhile([&] { return field.FieldState() == state; }, 3);
    }

};

TEST_P(FarmerPlaysTest, TheFarmerWalksToTheFirstFieldHarvestsItAndSellsToTheMerchant) {
    StartMain();
    World* world = worlds->CurrentWorld();
    EXPECT_EQ(farmer->transform()->Position(), world->PlayerStartPos);
    EXPECT_EQ(CameraRig::Instance()->Target.Get(), farmer->transform());
    ASSERT_TRUE(farmer->SkinInstance);
    EXPECT_EQ(farmer->SkinInstance->ID, "BasePlayer");
    Picture("farmer-at-start");

    // The first field: the Corn patch right of the start, two parcels merged.
    Field* field = FieldAt(1, -2);
    ASSERT_TRUE(field && field->Crop);
    std::vector<FieldCell*> cells;
    for (const auto& c : field->FieldCells)
        if (c) cells.push_back(c.Get());
    std::sort(cells.begin(), cells.end(), [](FieldCell* a, FieldCell* b) {
        const Vector3 pa = a->transform()->Position(), pb = b->transform()->Position();
        return pa.z != pb.z ? pa.z < pb.z : pa.x < pb.x;
    });
    ASSERT_EQ(cells.size(), 55u);
    ASSERT_EQ(field->FieldState(), Field::State::Seed);

    ASSERT_TRUE(WorkPatch(*field, cells)) << "seeding";
    EXPECT_EQ(field->FieldState(), Field::State::Water);
    ASSERT_TRUE(WorkPatch(*field, cells)) << "watering";
    EXPECT_EQ(field->FieldState(), Field::State::Harvest);
    Picture("farmer-on-ripe-field");
    ASSERT_TRUE(WorkPatch(*field, cells)) << "harvesting";
    EXPECT_EQ(field->FieldState(), Field::State::Seed);
    // The last pick-ups land and reach the inventory.
    RunFor(2.5);
    const int harvested = game->Inventory.Count(field->Crop);
    EXPECT_GE(harvested, 55 * field->Crop->DropAmount.Min);
    EXPECT_LE(harvested, 55 * field->Crop->DropAmount.Max);

    // To the merchant on the start's left, in front of its stall.
    Merchand* merchant = ParcelAt(-1, -2)->Merchant.Get();
    ASSERT_TRUE(merchant);
    const HugeNumber before = game->CurrencyAmount();
    const HugeNumber price = GameController::GetCropPriceWithInflation(field->Crop);
    // After a minute of play, leaving the field can bring rain: the farmer lets it grow.
    if (UIController* ui = UIController::Instance())
        if (PopupRain* rain = ui->PopupRain.Get(); rain && rain->IsOpened()) {
            Picture("rain-over-the-farm");
            RunFor(0.6);
            ASSERT_TRUE(PressButton(*rain->Button));
            RunFor(2.1);
            EXPECT_EQ(field->FieldState(), Field::State::Harvest) << "the rain ripened the field";
        }
    ASSERT_TRUE(WalkTo(*farmer, Vector3(3, 0, -11.2f)));
    ASSERT_TRUE(WalkTo(*farmer, Vector3(-3, 0, -11.2f)));
    ASSERT_TRUE(StepWhile([&] { return game->Inventory.Count(field->Crop) > 0; }, 10)) << "nothing sold";
    EXPECT_TRUE(merchant->IsDancing());
    Picture("farmer-at-merchant");
    // Every coin lands and pays a second later.
    RunFor(3.5);
    EXPECT_EQ(game->CurrencyAmount(), before + price * HugeNumber(static_cast<double>(harvested)));
    EXPECT_EQ(GameController::GameSave()->CurrentWorld()->Balance, game->CurrencyAmount());
}

// The parcel below the start is bought by standing at its edge: the coins go in over a few seconds.
TEST_P(FarmerPlaysTest, TheFarmerBuysTheParcelBelowTheStartByStandingAtItsEdge) {
    if (Drawn()) GTEST_SKIP() << "played headless only";
    StartMain();
    game->SetCurrency(5000, 0);
    Parcel* below = ParcelAt(0, -4);
    ASSERT_TRUE(below && below->IsLocked);
    const HugeNumber before = game->CurrencyAmount();
    const HugeNumber price = below->UnlockPriceWithInflation();
    // The farmer stops at the edge of its own parcel; that is close enough to pay.
    WalkTo(*farmer, Vector3(3, 0, -19), 0.2f, 300);
    EXPECT_LT(farmer->transform()->Position().z, -17.4f);
    ASSERT_TRUE(StepWhile([&] { return below->IsLocked; }, 8)) << "paid " << below->WalletAmount().ToString();
    EXPECT_NEAR(game->CurrencyAmount().ToLossyDouble(), (before - price).ToLossyDouble(), 1e-6);
    EXPECT_TRUE(GameController::GameSave()->CurrentWorld()->IsParcelUnlocked(ParcelPosition(0, -4)));
}

INSTANTIATE_TEST_SUITE_P(Headless, FarmerPlaysTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Drawn, FarmerPlaysTest, ::testing::Values(true));

}  // namespace
}  // namespace pf::test
