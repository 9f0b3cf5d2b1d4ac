// The HUD of the game's first scene as the program starts it: the loading screen over the
// start, then the counters, the inventory strip and the prices over the locked parcels; after
// a harvest and a sale the counters and the strip show the new amounts. With OpenGL at hand
// the frames are drawn too, and kept in the build tree as pictures.
#include <cstdio>
#include <string>

#include "actors/Merchand.h"
#include "actors/PlayerController.h"
#include "actors/VehicleManager.h"
#include "core/ScriptTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshots.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/Window.h"
#include "monetisation/SimulatedVornSdk.h"
#include "tests/support/FramePixels.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/UiInput.h"
#include "tests/ui/interface/InterfaceTest.h"
#include "ui/ButtonBike.h"
#include "ui/GameTip.h"
#include "ui/InventoryCell.h"
#include "ui/LoadingSpinner.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using namespace pf::test;

namespace {

class FirstSceneHudTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
        RegisterScriptGameTypes();
    }
    void TearDown() override {
        if (_window) engine::Window::Close();
        InterfaceTest::TearDown();
    }
    // Loads the first scene; its first frame is the game's start-up.
    void LoadMain() {
        auto& scenes = engine::SceneManager::Instance();
        scenes.SetBuildScenes({"Main"});
        ASSERT_TRUE(scenes.LoadSceneNow("Main"));
        Step();
        game = GameController::Instance();
        worlds = WorldController::Instance();
        ui = UIController::Instance();
    }
    bool OpenWindow() {
        engine::Screen::Reset();
        engine::RenderSettings::Reset();
        _window = OpenOffscreenWindow(540, 960);
        return _window;
    }
    // The harvest of the world's first field and its sale to a merchant of that crop, through
    // the game controller as the farmer's touches would; answers the crop.
    std::shared_ptr<CropData> HarvestAndSell(int harvested, HugeNumber& gain) {
        Field* field = worlds->Fields.empty() ? nullptr : worlds->Fields[0].Get();
        if (!field) return nullptr;
        std::shared_ptr<CropData> crop = field->Crop;
        game->AddToInventory(crop, harvested, false);
        game->UpdateCropsSave();
        RunFor(0.6);  // the strip counts up
        auto* merchant = engine::GameObject::Create("Merchant")->AddComponent<Merchand>();
        merchant->Crops = {crop};
        merchant->transform()->SetPosition(field->transform()->Position());
        gain = game->Sell(merchant, [this](const HugeNumber& g) { game->AddMoney(g); }, merchant->transform());
        RunFor(1.0);  // the hand-over after 0.6 s, the flight and the count
        return crop;
    }
    std::string CellAmount(const std::shared_ptr<CropData>& crop) const {
        InventoryCell* cell = ui->GetInventoryCell(crop);
        return cell ? cell->AmountText->text() : "(no cell)";
    }
    // Near-white pixels of the frame inside an object's rectangle.
    static int LightPixels(const FramePixels& frame, const engine::GameObject* go) {
        engine::Vector3 c[4];
        engine::RectTransform::Of(go)->GetWorldCorners(c);
        int light = 0;
        for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x)
            for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y) {
                const engine::Color32 p = frame.At(x, y);
                if (p.r > 210 && p.g > 210 && p.b > 210) ++light;
            }
        return light;
    }
    static void Keep(const std::string& name) {
        const std::string path = std::string(PF_BINARY_DIR) + "/screenshots/" + name;
        ASSERT_TRUE(engine::Screenshots::Capture(path));
        std::printf("[ picture  ] %s\n", path.c_str());
    }

    bool _window = false;
};

TEST_F(FirstSceneHudTest, AfterAHarvestAndASaleTheHudShowsTheNewAmounts) {
    engine::Screen::SetSizeFromWindow(540, 960);
    LoadMain();
    ASSERT_TRUE(game && worlds && ui);
    // The loading screen covered the start and went at the end of its first frame.
    EXPECT_FALSE(ui->IsLoadingScreenShown());
    // Its spinner went with it: nothing of it turns over the farm.
    const auto spinners = engine::SceneManager::Instance().FindObjectsOfType<LoadingSpinner>(true);
    EXPECT_FALSE(spinners.empty());
    for (const LoadingSpinner* s : spinners) EXPECT_FALSE(s->isActiveAndEnabled());
    const HugeNumber balance = game->CurrencyAmount();
    EXPECT_EQ(TextOf(ui->CoinText), balance.ToString(1, true));
    EXPECT_EQ(TextOf(ui->HCText), std::to_string(Save()->HCBalance));
    EXPECT_TRUE(ui->Inventory.empty());
    // An offered parcel shows its price over it.
    int priced = 0;
    for (const auto& p : worlds->Parcels)
        if (p && p->IsLocked && p->IsSignVisible() && p->LandUnlockPrice == 0) {
            ASSERT_TRUE(p->AmountToUnlockText);
            EXPECT_EQ(p->AmountToUnlockText->text(), p->RemainingAmount().ToString(2, true)) << p->Name();
            ++priced;
        }
    EXPECT_GT(priced, 0);

    HugeNumber gain;
    const auto crop = HarvestAndSell(12, gain);
    ASSERT_TRUE(crop);
    ASSERT_GT(gain, HugeNumber(0));
    EXPECT_EQ(game->CurrencyAmount(), balance + gain);
    EXPECT_EQ(TextOf(ui->CoinText), (balance + gain).ToString(1, true));
    const int left = game->Inventory.Count(crop);
    ASSERT_GT(left, 0);
    EXPECT_LT(left, 12);
    EXPECT_EQ(CellAmount(crop), std::to_string(left));
}

TEST_F(FirstSceneHudTest, TheLoadingScreenThenTheHudAreDrawnInTheWindow) {
    if (!OpenWindow()) GTEST_SKIP() << "no OpenGL context can be made on this machine; nothing was drawn";
    // The first frame is drawn with the loading screen over it.
    LoadMain();
    ASSERT_TRUE(ui && game && worlds);
    Keep("1-loading.png");
    FramePixels frame;
    ASSERT_TRUE(frame.Read());
    const engine::Color32 bg = frame.AtTop(20, 20);
    const engine::Color bgColour = game->LoadingBGColor;
    EXPECT_NEAR(bg.r, bgColour.r * 255, 3);
    EXPECT_NEAR(bg.g, bgColour.g * 255, 3);

    // The farm with its prices and the HUD.
    Step(2);
    Keep("2-prices.png");
    // The HUD is one or two draws, the font's atlas and the picture sheet; the price labels
    // hanging over the world pass under the header's counters and may split each once more.
    EXPECT_LE(engine::UiRenderer::LastFrame().Batches, 4);

    HugeNumber gain;
    ASSERT_TRUE(HarvestAndSell(12, gain));
    // A short message in Chinese over the farm.
    GameTip::instance()->ShowTip("广告未加载");
    Step();
    Keep("3-hud.png");
    ASSERT_TRUE(frame.Read());
    // The coin counter's label is drawn light on its dark pill, and so is the Chinese message.
    EXPECT_GT(LightPixels(frame, ui->CoinText->gameObject()), 20);
    EXPECT_GT(LightPixels(frame, GameTip::instance()->gameObject()), 50);
}

// The HUD's bike button shows while a vehicle is current, follows a vehicle put on, and its
// press mounts and dismounts the farmer, its picture following the ride.
TEST_F(FirstSceneHudTest, TheBikeButtonFollowsTheCurrentVehicleAndTheRide) {
    LoadMain();
    Step(2);
    ButtonBike* bike = ui->BikeButton.Get();
    VehicleManager* vehicles = VehicleManager::instance();
    PlayerController* farmer = game->Player.Get();
    ASSERT_TRUE(bike && vehicles && farmer);
    ASSERT_EQ(vehicles->CurVehicleId(), -1);
    EXPECT_FALSE(bike->gameObject()->activeSelf()) << "no vehicle, no button";

    // The shop's card puts the first vehicle on.
    vehicles->SetCurVehicleId(0);
    Step();
    ASSERT_TRUE(bike->gameObject()->activeSelf());
    ASSERT_TRUE(bike->PictoImage);
    EXPECT_EQ(bike->PictoImage->Sprite, bike->MountPicto);

    ASSERT_TRUE(PressButton(*bike));
    EXPECT_TRUE(farmer->IsOnBike());
    EXPECT_EQ(bike->PictoImage->Sprite, bike->UnMountPicto);
    ASSERT_TRUE(PressButton(*bike));
    EXPECT_FALSE(farmer->IsOnBike());
    EXPECT_EQ(bike->PictoImage->Sprite, bike->MountPicto);
}

}  // namespace
