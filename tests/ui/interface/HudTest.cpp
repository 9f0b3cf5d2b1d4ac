// The HUD: counters pushed by the game controller, the inventory strip, the flying pick-ups,
// the super-farmer timer, the gain labels and the barn gauges.
#include <algorithm>

#include "actors/WorkerController.h"
#include "engine/render/Camera.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/ui/interface/InterfaceTest.h"
#include "ui/BarnHUD.h"
#include "ui/BarnHUDBar.h"
#include "ui/FlySprite.h"
#include "ui/InventoryCell.h"
#include "ui/PoppingTextGain.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/WorldController.h"

using namespace pf::test;
using engine::Vector2;
using engine::Vector3;

namespace {

// Each test starts a fresh small farm, changes it through the game controller or the interface,
// and reads back what the counters, cells, labels or gauges display. Effects that take time are
// checked by running frames to a point inside the effect and then past its end, so the waits are
// tied to the durations of the tweens and flights. The crops' values of 2, 5 and 9 come from the
// small map and decide both the strip's order and the gains.
class HudTest : public InterfaceTest {
protected:
    // The base set-up installs the scripted touches first; ui stays null until StartGame has built
    // the scene and run one frame.
    void SetUp() override {
        InterfaceTest::SetUp();
        StartGame();
        wheat = Crop("Wheat");
        corn = Crop("Corn");
        pumpkin = Crop("Pumpkin");
    }
    // The crops of the strip, top to bottom.
    std::vector<std::string> Strip() const {
        // Pairs sort by their first member, so the sibling index decides the order and the name
        // only rides along. The order therefore comes from the transforms on screen, not from the
        // sequence of ui->Inventory.
        std::vector<std::pair<int, std::string>> cells;
        for (const auto& c : ui->Inventory)
            cells.emplace_back(c->transform()->GetSiblingIndex(), c->Data->cropName);
        std::sort(cells.begin(), cells.end());
        std::vector<std::string> names;
        for (auto& [i, n] : cells) names.push_back(n);
        return names;
    }
    // A missing cell gives a readable word instead of a null access, so a text comparison fails
    // with a clear message. Where the result goes through std::stoi, that word throws and ends the
    // test.
    std::string Amount(const std::shared_ptr<CropData>& crop) const {
        InventoryCell* cell = ui->GetInventoryCell(crop);
        return cell ? cell->AmountText->text() : "(no cell)";
    }
    std::shared_ptr<CropData> wheat, corn, pumpkin;
};

TEST_F(HudTest, MoneyDiamondsAndParcelsArePushedToTheirCounters) {
    struct Case {
        int amount;
        std::uint64_t exponent;
        const char* shown;
    } cases[] = {{7, 0, "7"}, {999, 0, "999"}, {1234, 0, "1.2k"}, {1500, 1, "1.5m"}, {42, 3, "42b"}};
    // The exponent counts thousands: 1500 with exponent 1 is 1500 x 1000, shown as 1.5m, and 42
    // with exponent 3 is 42 x 1000 x 1000 x 1000, shown as 42b.
    for (const auto& c : cases) {
        game->SetCurrency(c.amount, c.exponent);
        EXPECT_EQ(TextOf(ui->CoinText), c.shown) << c.amount << "e" << c.exponent;
    }
    // The balance is still the last case's 42b; 300 more is far below the digits shown, so the
    // text must not change.
    game->AddMoney(HugeNumber(300));
    EXPECT_EQ(TextOf(ui->CoinText), "42b");
    game->SetCurrency(10, 0);
    // 10 + 1190 makes 1200, which crosses into the k form; spending 1000 of it leaves 200 and
    // brings the plain number back.
    game->AddMoney(HugeNumber(1190));
    EXPECT_EQ(TextOf(ui->CoinText), "1.2k");
    game->SpendMoney(HugeNumber(1000));
    EXPECT_EQ(TextOf(ui->CoinText), "200");

    EXPECT_EQ(TextOf(ui->HCText), "30");
    // The game starts with 30, so 12 more must read 42.
    game->AddHC(12);
    EXPECT_EQ(TextOf(ui->HCText), "42");
    ui->RefreshParcel(5);
    EXPECT_EQ(TextOf(ui->ParcelText), "5");
}

TEST_F(HudTest, ANewCropTakesItsPlaceByPriceAndAKnownOneCountsUp) {
    EXPECT_FALSE(ui->InventorySwapButton->activeSelf());
    // The crops are added in an order that is neither the expected one nor its reverse, so only a
    // placement by price gives pumpkin, corn, wheat.
    game->AddToInventory(wheat, 3, false);
    game->AddToInventory(pumpkin, 2, false);
    game->AddToInventory(corn, 4, false);
    // The dearest first: pumpkin 9, corn 5, wheat 2.
    EXPECT_EQ(Strip(), (std::vector<std::string>{"Pumpkin", "Corn", "Wheat"}));
    EXPECT_TRUE(ui->InventorySwapButton->activeSelf());
    EXPECT_EQ(Amount(wheat), "3");

    // More wheat counts up over half a second, whole units only, and moves nothing.
    game->AddToInventory(wheat, 10, false);
    // The count runs from 3 to 13, and these frames must end inside its half second for the strict
    // bounds on both sides to hold.
    Step(16);
    const int midway = std::stoi(Amount(wheat));
    EXPECT_GT(midway, 3);
    EXPECT_LT(midway, 13);
    EXPECT_EQ(Strip(), (std::vector<std::string>{"Pumpkin", "Corn", "Wheat"}));
    // A change during the count finishes it at once and counts on from there.
    game->AddToInventory(wheat, 7, false);
    Step();
    // The first count jumps to its end, 13, and the new one may already have moved on within this
    // frame, hence at least 13 and not exactly 13. The final amount is 3 + 10 + 7 = 20.
    EXPECT_GE(std::stoi(Amount(wheat)), 13);
    RunFor(0.6);
    EXPECT_EQ(Amount(wheat), "20");

    // Sold out: the cell goes and the others close up.
    ui->RemoveCell(corn, true);
    Step();
    EXPECT_EQ(Strip(), (std::vector<std::string>{"Pumpkin", "Wheat"}));
    ui->ClearInventory();
    Step();
    EXPECT_TRUE(ui->Inventory.empty());
}

// The strip's scale only has to shrink once the cells outgrow the parent: one cell leaves it at 1,
// while twelve need 12 x 110 = 1320 in a height of 1100, which gives about 0.833.
TEST_F(HudTest, AFullStripShrinksToFitAndStaysSoWhenCellsGo) {
    engine::Transform* content = ui->InventoryContent.Get();
    game->AddToInventory(wheat, 1, false);
    EXPECT_EQ(content->LocalScale(), Vector3(1, 1, 1));
    const char* crops[] = {"Corn",  "Pumpkin", "Tomato", "Turnip",    "Eggplant", "Sunflower",
                           "Grape", "Apple",   "Lemon",  "Pineapple", "SugarCane"};
    for (const char* c : crops) game->AddToInventory(Crop(c), 1, false);
    // The expected scale is worked out for exactly twelve cells, wheat and the eleven of the list,
    // so another count would make the checks below meaningless.
    ASSERT_EQ(ui->Inventory.size(), 12u);
    // Twelve cells of 100 with 10 between in a parent 1100 high.
    const float expected = 1100.0f / (110.0f * 12);
    EXPECT_NEAR(content->LocalScale().x, expected, 1e-4f);
    EXPECT_NEAR(content->LocalScale().y, expected, 1e-4f);
    EXPECT_EQ(content->LocalScale().z, 1);
    ui->RemoveCell(Crop("Apple"), true);
    // Eleven cells need 1210 and would fit at about 0.909, but the scale is not raised again when
    // a cell goes.
    EXPECT_NEAR(content->LocalScale().x, expected, 1e-4f);
}

TEST_F(HudTest, TheGainViewShowsWhatTheStripIsWorthUntilTheNextAddition) {
    game->AddToInventory(wheat, 6, false);
    game->AddToInventory(corn, 3, false);
    InventoryCell* cell = ui->GetInventoryCell(corn);
    ui->ToggleInventoryGains();
    EXPECT_TRUE(ui->IsShowingGains());
    // The gain view moves the strip 40 to the left and leaves its height alone; going back to the
    // amounts restores x to 0.
    EXPECT_EQ(ui->InventoryScaleRoot->AnchoredPosition(), Vector2(-40, -115));
    EXPECT_TRUE(ui->InventorySwapButtonBackRoot->activeSelf());
    EXPECT_FALSE(ui->InventorySwapButtonBaseRoot->activeSelf());
    EXPECT_TRUE(cell->GainRoot->activeSelf());
    EXPECT_FALSE(cell->BaseRoot->activeSelf());
    EXPECT_EQ(cell->UnitGainText->text(), "5");
    // Three corn at 5 each make 15.
    EXPECT_EQ(cell->TotalGainText->text(), "15");
    // Adding to the inventory goes back to the amounts.
    game->AddToInventory(wheat, 1, false);
    EXPECT_FALSE(ui->IsShowingGains());
    EXPECT_EQ(ui->InventoryScaleRoot->AnchoredPosition(), Vector2(0, -115));
    EXPECT_TRUE(cell->BaseRoot->activeSelf());
    // A crop no longer held keeps its view.
    ui->ToggleInventoryGains();
    // The corn is taken straight out of the inventory, so its cell outlives the stock. The cell is
    // first put back to its amounts, so that the following request for the gains is the one that
    // must be refused.
    game->Inventory.Remove(corn);
    cell->ToggleGains(false);
    cell->ToggleGains(true);
    EXPECT_TRUE(cell->BaseRoot->activeSelf());
    EXPECT_FALSE(cell->GainRoot->activeSelf());
    // The strip's swap button flips the view.
    const bool before = ui->IsShowingGains();
    // The tap goes through the scripted touches and the event system, so this covers the button's
    // wiring as well as the toggle. Only a change of view is checked, whichever view was showing
    // before.
    Tap(Centre(ui->InventorySwapButton.Get()));
    EXPECT_NE(ui->IsShowingGains(), before);
}

TEST_F(HudTest, APickUpFliesToItsCellOnACurveAndGoesBackToThePool) {
    game->AddToInventory(corn, 2, false);
    const auto* pool = ui->FlySprites();
    ASSERT_TRUE(pool);
    const int free = pool->FreeCount();
    int arrived = 0;
    // The delay of 0.2 s and the flight of 0.6 s end at 0.8 s. The waits below add up to 0.25,
    // 0.75 and 0.85 s: flying, just before the landing, and just after it.
    ui->FlyCrop(corn, {500, 800, 0}, 0.6f, 0.2f, true, true, [&] { ++arrived; });
    EXPECT_EQ(pool->FreeCount(), free - 1);
    ::FlySprite* sprite = nullptr;
    // The sprite's object is active from the launch and only its image is disabled during the
    // delay, so it can be found by its active state already.
    for (engine::Transform* t : ui->SpritesRoot->Children())
        if (t->gameObject()->activeSelf())
            if (auto* s = t->gameObject()->GetComponent<::FlySprite>()) sprite = s;
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Image->Sprite->Name, corn->Icon);
    EXPECT_FALSE(sprite->Image->enabled());  // hidden until its delay is over
    RunFor(0.25);
    EXPECT_TRUE(sprite->Image->enabled());
    // The cell's picture is converted into the game screen's space, the one in which the sprite's
    // anchored position is compared after landing.
    const Vector2 target = UIController::switchToRectTransform(ui->GetInventoryCell(corn)->Picto->rectTransform(),
                                                               engine::RectTransform::Of(ui->GameScreen.Get()));
    RunFor(0.5);
    EXPECT_EQ(arrived, 0);
    RunFor(0.1);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(pool->FreeCount(), free);
    EXPECT_FALSE(sprite->gameObject()->activeSelf());
    EXPECT_EQ(sprite->transform()->LocalScale(), Vector3::One());  // grown to full size on the way
    // The sprite is back in the pool by now, but its inactive object keeps the position it landed
    // on.
    const Vector2 landed = engine::RectTransform::Of(sprite->gameObject())->AnchoredPosition();
    EXPECT_NEAR(landed.x, target.x, 0.5f);
    EXPECT_NEAR(landed.y, target.y, 0.5f);

    // Without a cell or the strip to aim at, nothing flies.
    ui->InventoryContent = {};
    // Pumpkin has no cell, and the strip's content has just been cleared. The callback must not
    // run either, so the arrival count stays at 1. This comes last because it leaves the strip
    // unusable for other flights.
    ui->FlyCrop(pumpkin, {0, 0, 0}, 0.1f, 0, true, false, [&] { ++arrived; });
    RunFor(0.3);
    EXPECT_EQ(arrived, 1);
}

TEST_F(HudTest, AFlightOutOfTheStripFollowsTheWorldPointAsTheCameraMoves) {
    engine::GameObject* cam = engine::GameObject::Create("GameCamera");
    // The camera hangs 30 above the ground and looks straight down, so moving it sideways shifts
    // where the world point appears on the screen.
    cam->transform()->SetPositionAndRotation({0, 30, 0}, engine::Quaternion::Euler(90, 0, 0));
    auto* camera = cam->AddComponent<engine::Camera>();
    game->GameCamera = camera;
    game->AddToInventory(wheat, 2, false);
    const Vector3 world{4, 0, 2};
    // The first flag is false here: the flight goes from the strip to the world point, the reverse
    // of the pick-up.
    ui->FlyCrop(wheat, world, 0.5f, 0, false, false, nullptr);
    Step();
    ::FlySprite* sprite = nullptr;
    for (engine::Transform* t : ui->SpritesRoot->Children())
        if (t->gameObject()->activeSelf()) sprite = t->gameObject()->GetComponent<::FlySprite>();
    ASSERT_TRUE(sprite);
    // The move comes after the flight's first frame, so a target worked out once at the launch
    // would miss the landing checked below.
    cam->transform()->SetPosition({-6, 30, 0});
    RunFor(0.6);
    // It lands where the camera sees the point now, not where it saw it at the start.
    const Vector3 seen = camera->WorldToScreenPoint(world);
    Vector3 c[4];
    engine::RectTransform::Of(sprite->gameObject())->GetWorldCorners(c);
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the sprite's centre whatever
    // its pivot.
    EXPECT_NEAR((c[0].x + c[2].x) * 0.5f, seen.x, 1.0f);
    EXPECT_NEAR((c[0].y + c[2].y) * 0.5f, seen.y, 1.0f);
}

TEST_F(HudTest, TheSuperFarmerTimerShowsItsHoursFromAnHourOn) {
    struct Case {
        int h, m, s;
        const char* shown;
    } cases[] = {{0, 5, 9, "05:09"},  {0, 0, 0, "00:00"},      {0, 59, 59, "59:59"},
                 {1, 5, 9, "1:05:09"}, {26, 0, 0, "26:00:00"}};
    // Hours appear only from one hour on, without padding, and do not roll over into days: 26
    // hours stay 26:00:00.
    for (const auto& c : cases)
        EXPECT_EQ(UIController::SuperFarmerTimerText(engine::TimeSpan(c.h, c.m, c.s)), c.shown) << c.shown;

    // Running: the timer and both bars follow the remaining time every frame.
    auto save = Save();
    save->SuperFarmerSave->AddSuperFarmerTime(1.5f);  // 90 s: the first step and a third of the second
    ui->SFTimer->transform()->parent()->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(TextOf(ui->SFTimer),
              UIController::SuperFarmerTimerText(save->SuperFarmerSave->RemainingSuperFarmerTime()));
    // A few frames have already passed since the 90 s were added, so only the minutes are compared
    // with a fixed text.
    EXPECT_EQ(TextOf(ui->SFTimer).substr(0, 3), "01:");
    // One whole step plus 60/90 of the next, out of four, gives about 0.417. The tolerance absorbs
    // the time that has run off since.
    EXPECT_NEAR(ui->SFFillBar1->FillAmount, (1 + 60.0f / 90.0f) / 4, 0.01f);
    EXPECT_NEAR(ui->SFFillBar2->FillAmount, ui->SFFillBar1->FillAmount, 1e-6f);
    // A purchase moves the first bar at once and the second over half a second.
    ui->TweenSFBars(0.9f);
    EXPECT_EQ(ui->SFFillBar1->FillAmount, 0.9f);
    Step(2);
    EXPECT_LT(ui->SFFillBar2->FillAmount, 0.9f);
    RunFor(0.6);
    // TweenSFBars adds no time to the save, so once its tween is over the bar returns from near
    // 0.9 to the fill of the remaining time, still about 0.417.
    EXPECT_NEAR(ui->SFFillBar2->FillAmount, (1 + 60.0f / 90.0f) / 4, 0.01f);  // the time model rules again
}

TEST_F(HudTest, AGainLabelIsSizedByItsLengthAndGoesBackToThePoolAfterItsRise) {
    ASSERT_TRUE(game->GainPool);
    const int free = game->GainPool->FreeCount();
    struct Case {
        const char* text;
        int size;
    } cases[] = {{"1234567890", 60}, {"12345678901", 40}, {"新！", 60}, {"一二三四五六七八九十一", 40}};
    // The size changes between ten and eleven characters: ten digits keep 60, while eleven digits
    // or eleven Chinese characters drop to 40.
    for (const auto& c : cases) {
        ui->SpawnPoppingText(c.text, {0, 0, 0});
        PoppingTextGain* label = nullptr;
        // No frame runs between the cases, so earlier labels are still active; the text picks out
        // the one just spawned.
        for (engine::Transform* t : ui->SpritesRoot->Children())
            if (t->gameObject()->activeSelf())
                if (auto* l = t->gameObject()->GetComponent<PoppingTextGain>(); l && l->TextAmount->text() == c.text)
                    label = l;
        ASSERT_TRUE(label) << c.text;
        EXPECT_EQ(label->TextAmount->FontSize, c.size) << c.text;
        EXPECT_TRUE(label->Icon->gameObject()->activeSelf());  // the coin
        EXPECT_EQ(label->TextAmount->Color, engine::Color::Black());
    }
    EXPECT_EQ(game->GainPool->FreeCount(), free - 4);
    RunFor(1.0);
    // All four labels are still out after 1.0 s and back after 1.2 s, which brackets their
    // lifetime.
    EXPECT_EQ(game->GainPool->FreeCount(), free - 4);
    RunFor(0.2);
    EXPECT_EQ(game->GainPool->FreeCount(), free);

    // A crop's first level says so; the coloured form may go without the coin.
    ui->SpawnProduceLevelText(wheat, {0, 0, 0});
    ui->SpawnPoppingText("x2", {0, 0, 0}, engine::Color::Red(), 1, false);
    std::vector<std::string> shown;
    for (engine::Transform* t : ui->SpritesRoot->Children())
        if (t->gameObject()->activeSelf())
            if (auto* l = t->gameObject()->GetComponent<PoppingTextGain>()) {
                shown.push_back(l->TextAmount->text());
                if (l->TextAmount->text() == "x2") EXPECT_FALSE(l->Icon->gameObject()->activeSelf());
            }
    // Wheat is at level 1, the case in which the level label reads "New!".
    EXPECT_EQ(worlds->GetCropLevel(*wheat), 1);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "New!"), shown.end());
}

TEST_F(HudTest, ABarnsGaugeShowsEachCropsStockAgainstTheCapacityOrALockedBar) {
    // A barn whose one worker serves a wheat field; its stock also lists corn, which no worker
    // of the barn works.
    engine::GameObject* go = engine::GameObject::Create("Barn");
    auto* barn = go->AddComponent<Barn>();
    auto* field = engine::GameObject::Create("Field")->AddComponent<Field>();
    field->Crop = wheat;
    auto* worker = engine::GameObject::Create("Worker")->AddComponent<WorkerController>();
    worker->Fields = {engine::Ref<Field>(field)};
    barn->Workers = {engine::Ref<WorkerController>(worker)};
    barn->UIPoint = go->transform();
    CropInventory stock;
    const int capacity = barn->Capacity();
    ASSERT_GT(capacity, 0);
    // Integer division rounds down, so an odd capacity gives slightly less than half; the expected
    // text below uses the same division, and the fill has a tolerance for it.
    stock.Set(wheat, capacity / 2);
    stock.Set(corn, 5);
    Step();
    barn->Init(false);
    HireInRecord(*barn);
    barn->SetPurseDico(stock);
    BarnHUD* hud = barn->BarnHUD.Get();
    ASSERT_TRUE(hud);
    hud->Refresh();
    EXPECT_EQ(ui->BarnHUDs().size(), 1u);
    EXPECT_EQ(hud->BarCount(), 2u);
    // Finds a crop's bar by climbing from its icon to the enclosing BarnHUDBar; a crop without an
    // icon gives null, as pumpkin does because it is not in the stock.
    auto bar = [&](const std::shared_ptr<CropData>& crop) {
        engine::RectTransform* picto = hud->GetIconPosForCrop(crop);
        return picto ? picto->gameObject()->GetComponentInParent<BarnHUDBar>() : nullptr;
    };
    BarnHUDBar* wheatBar = bar(wheat);
    BarnHUDBar* cornBar = bar(corn);
    ASSERT_TRUE(wheatBar && cornBar);
    EXPECT_EQ(hud->GetIconPosForCrop(pumpkin), nullptr);

    // Half full, counting; the fill tweens there over a second.
    EXPECT_EQ(wheatBar->Amount->text(), std::to_string(capacity / 2) + "/" + std::to_string(capacity));
    EXPECT_FALSE(wheatBar->LockedRoot->activeSelf());
    RunFor(1.1);
    EXPECT_NEAR(wheatBar->FillBar->FillAmount, 0.5f, 0.01f);
    // No worker for corn: full, grey, no count.
    EXPECT_TRUE(cornBar->IsLocked());
    EXPECT_TRUE(cornBar->LockedRoot->activeSelf());
    EXPECT_FALSE(cornBar->UnlockedRoot->activeSelf());
    // The locked bar is drawn full whatever is stored: the 5 corn have no influence on its fill.
    EXPECT_EQ(cornBar->FillBar->FillAmount, 1);
    EXPECT_EQ(cornBar->FillBar->Color, engine::Color(0.7169f, 0.7169f, 0.7169f, 1));

    // Filled up: the word for full.
    barn->AddToBarn(wheat, capacity);
    RunFor(1.1);
    EXPECT_EQ(wheatBar->Amount->text(), "FullCaps");
    EXPECT_NEAR(wheatBar->FillBar->FillAmount, 1.0f, 1e-4f);
    // Adding a crop that already has a bar reuses it, so there are still only the wheat and corn
    // bars.
    EXPECT_EQ(hud->BarCount(), 2u);
}

}  // namespace
