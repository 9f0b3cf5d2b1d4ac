// The shared speech bubble: its three layouts, the speaker that holds it, and where it floats.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "actors/MerchandBubble.h"
#include "core/GameController.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/farm/FarmTest.h"
#include "world/CropIcon.h"

using engine::Vector3;

namespace pf::test {
namespace {

// Fills one bubble made from the template with crops, service rows or a plain message, and reads
// the result back from its UI objects. SetUp starts a small game first, because the expected
// prices and levels come from the game's state. The bubble remembers its speaker and treats a
// repeated one differently from a new one, so tests pass a or b on purpose to get one case or the
// other. Price() reads a crop cell, and Row() lists the service row in child order.
class MerchandBubbleTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        TinyMap map;
        map.rows = {".", "SC"};
        map.top = -2;
        map.values["Wheat"] = {5, 1};
        StartTiny(map);
        engine::GameObject* go = engine::SceneFile::InstantiateTemplate("Actors/MerchandBubble");
        bubble = go ? go->GetComponentInChildren<MerchandBubble>(true) : nullptr;
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests use
        // bubble without checking it again.
        ASSERT_TRUE(bubble);
        a = engine::GameObject::Create("SpeakerA")->transform();
        b = engine::GameObject::Create("SpeakerB")->transform();
        crops = {Crop("Corn"), Crop("Wheat"), Crop("Tomato")};
    }
    // The index is not checked: cell has to be below Icons.size(), which one test cuts down to 2.
    std::string Price(int cell) { return bubble->Icons[static_cast<size_t>(cell)]->Text->text(); }
    std::vector<std::string> Row() {
        std::vector<std::string> row;
        for (engine::Transform* t : bubble->StuffRoot->Children()) {
            // An object marked for destruction can still be listed among the children; counting it
            // would mix pieces of the previous row into the rebuilt one.
            if (t->gameObject()->IsDestroying()) continue;
            if (auto* text = t->gameObject()->GetComponent<engine::Text>()) row.push_back("text:" + text->text());
            else if (auto* image = t->gameObject()->GetComponent<engine::Image>())
                row.push_back("picture:" + (image->Sprite ? image->Sprite->Name : std::string("none")));
        }
        return row;
    }

    MerchandBubble* bubble = nullptr;
    engine::Transform* a = nullptr;
    engine::Transform* b = nullptr;
    std::vector<std::shared_ptr<CropData>> crops;
};

TEST_F(MerchandBubbleTest, TheCropLayoutShowsEachCropsPriceAndLevelOncePerSpeaker) {
    bubble->Active(crops, a);
    EXPECT_EQ(bubble->Target(), a);
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    EXPECT_TRUE(bubble->StringAndIconRoot->activeSelf());
    EXPECT_FALSE(bubble->StringOnlyRoot->activeSelf());
    EXPECT_FALSE(bubble->SpecialPNJRoot->activeSelf());
    // The expected text is computed from the game with the same format arguments, so the test
    // holds whatever the current price is.
    EXPECT_EQ(Price(0), GameController::GetCropPriceWithInflation(crops[0]).ToString(1, true));
    EXPECT_EQ(Price(1), GameController::GetCropPriceWithInflation(crops[1]).ToString(1, true));
    EXPECT_EQ(bubble->Icons[0]->BG->Color, crops[0]->UpgradeBarColor);
    for (size_t i = 0; i < crops.size(); ++i) {
        const auto& picture = bubble->Icons[i]->Icon->Sprite;
        ASSERT_TRUE(picture) << crops[i]->cropName << " shows a blank square";
        EXPECT_EQ(picture->Name, crops[i]->OutlinedIcon);
        EXPECT_TRUE(picture->Tex);
    }
    // One Corn field is open, no Wheat: only Corn shows a level.
    EXPECT_TRUE(bubble->Icons[0]->CropLevelRoot->gameObject()->activeSelf());
    EXPECT_EQ(bubble->Icons[0]->CropLevelText->text(), "1");
    EXPECT_FALSE(bubble->Icons[1]->CropLevelRoot->gameObject()->activeSelf());

    // The same speaker again keeps the cells as they are; another speaker fills them anew.
    bubble->Icons[0]->Text->SetText("changed");
    // The text "changed" acts as a marker: it survives if the cells are left alone and is
    // overwritten if they are filled, which tells the two calls apart.
    bubble->Active(crops, a);
    EXPECT_EQ(Price(0), "changed");
    bubble->Active(crops, b);
    EXPECT_EQ(Price(0), GameController::GetCropPriceWithInflation(crops[0]).ToString(1, true));
    EXPECT_EQ(bubble->Target(), b);

    // More crops than cells: the first ones show.
    bubble->Icons.resize(2);
    // Desactive has to drop the speaker as well as hide the object. The call after it then gets
    // three crops for two cells and has to stop at the second.
    bubble->Desactive();
    EXPECT_FALSE(bubble->Target());
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
    bubble->Active(crops, a);
    EXPECT_EQ(Price(1), GameController::GetCropPriceWithInflation(crops[1]).ToString(1, true));
}

TEST_F(MerchandBubbleTest, TheFishermansBoardShowsItsFish) {
    const std::vector<std::shared_ptr<CropData>> fish = {Crop("SmallFish"), Crop("MediumFish"), Crop("RareFish")};
    bubble->Active(fish, a);
    for (size_t i = 0; i < fish.size(); ++i) {
        ASSERT_TRUE(fish[i]);
        const auto& picture = bubble->Icons[i]->Icon->Sprite;
        ASSERT_TRUE(picture) << fish[i]->cropName << " shows a blank square";
        EXPECT_EQ(picture->Name, fish[i]->OutlinedIcon);
    }
}

TEST_F(MerchandBubbleTest, ServiceRowsAreBuiltAnewForTheSameSpeakerWhoKeepsItsCaption) {
    bubble->ActivateBarnManBubble(0.5f, a);
    Step();
    EXPECT_TRUE(bubble->SpecialPNJRoot->activeSelf());
    EXPECT_EQ(Row(), (std::vector<std::string>{"picture:none", "text: 50%"}));
    // Also a marker: a caption written again by the second call would lose it, while the row below
    // has to go from 50% to 25% with no old pieces left.
    bubble->SpecialPNJMessageText->SetText("kept");
    bubble->ActivateBarnManBubble(0.25f, a);
    Step();
    EXPECT_EQ(bubble->SpecialPNJMessageText->text(), "kept");
    EXPECT_EQ(Row(), (std::vector<std::string>{"picture:none", "text: 25%"}));

    // The cowboy lists each produce's picture and count in order; with nothing ready, one green line.
    auto sprite = [](const std::string& name) {
        auto s = std::make_shared<engine::Sprite>();
        s->Name = name;
        return s;
    };
    // The sprites are listed in the opposite order to the produce below, so the expected row holds
    // only if each is found by name, Egg giving Egg_Icon, and not by position.
    bubble->ResourcesSprites = {sprite("Milk_Icon"), sprite("Egg_Icon")};
    bubble->ActivateCowBoyBubble({{"Egg", 3}, {"Milk", 2}}, b);
    Step();
    EXPECT_EQ(Row(), (std::vector<std::string>{"picture:Egg_Icon", "text:3 ", "picture:Milk_Icon", "text:2 "}));
    bubble->ActivateCowBoyBubble({}, b);
    Step();
    ASSERT_EQ(Row().size(), 1u);
    // childCount may include pieces of the old row that are still being destroyed, which Row()
    // leaves out; the last child is taken as the new line.
    engine::Text* ok = bubble->StuffRoot->GetChild(bubble->StuffRoot->childCount() - 1)->gameObject()->GetComponent<engine::Text>();
    EXPECT_GT(ok->Color.g, ok->Color.r);
}

TEST_F(MerchandBubbleTest, FullnessIsAWholePercentage) {
    // 0.456 is 45.6 percent and rounds to 46. 0.125 is exact in binary, so 12.5 is a true tie and
    // has to go up to 13, not to the even 12. Not-a-number, as 0 / 0 gives, has to read as 0%.
    struct Case {
        float ratio;
        const char* text;
    } cases[] = {{0.456f, "46%"}, {0.125f, "13%"}, {1.0f, "100%"}, {0.0f, "0%"},
                 {std::numeric_limits<float>::quiet_NaN(), "0%"}};
    for (const auto& c : cases) EXPECT_EQ(MerchandBubble::RatioToPercentageText(c.ratio), c.text) << c.ratio;
}

TEST_F(MerchandBubbleTest, TheBubbleFloatsOnScreenFourUnitsAboveItsSpeaker) {
    AddCameraOver({3, 0, -15});
    game->GameCamera = engine::Camera::Main();
    a->SetPosition({4, 0, -14});
    bubble->Active("hello", a);
    EXPECT_EQ(bubble->MessageText->text(), "hello");
    EXPECT_TRUE(bubble->StringOnlyRoot->activeSelf());
    // No step has run since Active, so Active itself has to place the bubble. The expected point
    // is the speaker's (4, 0, -14) raised by 4 in y, then projected to the screen.
    const Vector3 screen = game->GameCamera->WorldToScreenPoint({4, 4, -14});
    EXPECT_NEAR(bubble->transform()->Position().x, screen.x, 1e-3f);
    EXPECT_NEAR(bubble->transform()->Position().y, screen.y, 1e-3f);
    // It follows its speaker every frame.
    a->SetPosition({2, 0, -16});
    Step();
    const Vector3 moved = game->GameCamera->WorldToScreenPoint({2, 4, -16});
    EXPECT_NEAR(bubble->transform()->Position().x, moved.x, 1e-3f);
}

}  // namespace
}  // namespace pf::test
