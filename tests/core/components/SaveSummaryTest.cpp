/*
 * Checks the panel that sums up a save: its texts, and one card per world with a lock, colours,
 * picture, percentage and coins. The fixture sets up a WorldController with three worlds first,
 * since the cards combine what it says of a world with what the save holds. It then builds the
 * panel from scene data, and each test passes a save to Init and reads the widgets back. The last
 * two tests call the static text and percentage functions directly and need no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/SaveSummary.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "tests/core/components/ComponentsFixture.h"
#include "world/WorldController.h"

namespace pf::test {
namespace {

using engine::Json;

// The tint of a locked world's picture: black at 0.36 opacity, where an open world's is plain
// white.
const engine::Color kLockedPicture(0, 0, 0, 0.36f);

Json TextNode(const std::string& name) {
    return Node(name, Json::array({{{"type", "Engine.RectTransform"}}, {{"type", "Engine.Text"}}}));
}
Json ImageNode(const std::string& name) {
    return Node(name, Json::array({{{"type", "Engine.RectTransform"}}, {{"type", "Engine.Image"}}}));
}
// The paths begin with the card's own name because they are resolved from the root of the built
// tree, the panel, and not from the card that carries the component.
Json CardNode(const std::string& name) {
    return Node(name,
                Json::array({{{"type", "Engine.RectTransform"}},
                             {{"type", "WorldPicto"},
                              {"Background", name + "/Bg"},
                              {"Picto", name + "/Picto"},
                              {"LockImage", name + "/Lock"},
                              {"PercentText", name + "/Percent"},
                              {"CurrencyText", name + "/Coins"}}}),
                Json::array({ImageNode("Bg"), ImageNode("Picto"), ImageNode("Lock"), TextNode("Percent"),
                             TextNode("Coins")}));
}

// The parcels get distinct positions (0, 0), (1, 0) and so on. With 0 parcels the world still
// exists in the save, which is not the same as a world the save lacks.
std::shared_ptr<WorldSave> WorldWith(int parcels, HugeNumber coins) {
    auto w = std::make_shared<WorldSave>();
    for (int i = 0; i < parcels; ++i) w->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(i, 0));
    w->Balance = coins;
    return w;
}

class SaveSummaryTest : public ComponentsTest {
protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        auto* wc = engine::GameObject::Create("WorldController")->AddComponent<WorldController>();
        wc->WorldDescs.resize(3);
        const engine::Color colours[] = {engine::Color::Red(), engine::Color::Green(), engine::Color::Blue()};
        for (int i = 0; i < 3; ++i) {
            wc->WorldDescs[i].ID = "World" + std::to_string(i);
            wc->WorldDescs[i].WorldColor = colours[i];
            // With 8 parcels to buy, odd counts give shares that end in a half, such as 3/8 = 37.5
            // and 1/8 = 12.5, which brings out the rounding.
            wc->WorldDescs[i].LockedParcels = 8;
        }
        worldPicture0->Name = "world0";
        worldPicture2->Name = "world2";
        wc->WorldDescs[0].Picto = worldPicture0;  // world 1 has no picture of its own
        wc->WorldDescs[2].Picto = worldPicture2;

        // The order of WorldPictos ties cards to worlds: card i shows WorldDescs[i] and the save's
        // world i.
        panel = Build(Node("Summary",
                           Json::array({{{"type", "SaveSummary"},
                                         {"SaveTypeText", "Type"},
                                         {"SaveInfoText", "Info"},
                                         {"PlayTimeText", "Time"},
                                         {"HCText", "HC"},
                                         {"SkinsText", "Skins"},
                                         {"WorldPictos", {"World0", "World1", "World2"}}}}),
                           Json::array({TextNode("Type"), TextNode("Info"), TextNode("Time"), TextNode("HC"),
                                        TextNode("Skins"), CardNode("World0"), CardNode("World1"),
                                        CardNode("World2")})))
                    ->GetComponent<SaveSummary>();
        // Each card gets a picture before Init, so that a world without one of its own can be seen
        // to keep it.
        for (int i = 0; i < 3; ++i) Card(i).Picto->Sprite = cardPicture;
    }

    WorldPicto& Card(int i) { return *panel->WorldPictos.at(i).Get(); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t->text(); }

    SaveSummary* panel = nullptr;
    std::shared_ptr<engine::Sprite> worldPicture0 = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> worldPicture2 = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> cardPicture = std::make_shared<engine::Sprite>();
};

TEST_F(SaveSummaryTest, FillsThePanelAndACardPerWorldFromTheSave) {
    GenericGameSave<FarmSave> save;
    FarmSave& game = *save.GameSave;
    game.UnlockedSkins = {"BasePlayer", "BaseWorker"};  // the two starting skins only
    game.HCBalance = 45;
    // 3725 seconds are 3600 + 120 + 5, so the panel shows 1h 2min and drops the 5 seconds.
    game.PlayTime = 3725;
    game.WorldSaves = {WorldWith(3, 1234), WorldWith(1, 7)};  // world 2 not reached

    panel->Init("Cloud", "saved yesterday", save);

    EXPECT_EQ(TextOf(panel->SaveTypeText), "Cloud");
    EXPECT_EQ(TextOf(panel->SaveInfoText), "saved yesterday");
    EXPECT_EQ(TextOf(panel->SkinsText), "0");
    EXPECT_EQ(TextOf(panel->HCText), "45");
    EXPECT_EQ(TextOf(panel->PlayTimeText), "1h 2min");

    struct Expect {
        bool locked;
        engine::Color background, picture;
        const engine::Sprite* sprite;
        const char* percent;
        const char* coins;
    };
    // The locked world still gets its own picture, only tinted, and shows zeros because the save
    // has nothing for it. The ties go to the even number: 37.5 up to 38, 12.5 down to 12.
    const Expect expected[] = {
        {false, engine::Color::Red(), engine::Color::White(), worldPicture0.get(), "38%", "1.2k"},  // 3/8 = 37.5
        {false, engine::Color::Green(), engine::Color::White(), cardPicture.get(), "12%", "7"},     // 1/8 = 12.5
        {true, engine::Color::Grey(), kLockedPicture, worldPicture2.get(), "0%", "0"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        WorldPicto& card = Card(i);
        EXPECT_EQ(card.LockImage->gameObject()->activeSelf(), expected[i].locked);
        EXPECT_EQ(card.Background->Color, expected[i].background);
        EXPECT_EQ(card.Picto->Color, expected[i].picture);
        // Compared by address, so an equal copy of the sprite would not pass.
        EXPECT_EQ(card.Picto->Sprite.get(), expected[i].sprite);
        EXPECT_EQ(TextOf(card.PercentText), expected[i].percent);
        EXPECT_EQ(TextOf(card.CurrencyText), expected[i].coins);
    }

    // Shown again for a save that never left the first world: the cards lock again.
    GenericGameSave<FarmSave> fresh;
    // World 0 is present with no parcels, so its card is open at 0%. Card 1 was open with 7 coins
    // after the first Init, so each of its values has to be set back and not just left alone.
    fresh.GameSave->WorldSaves = {WorldWith(0, 7)};
    panel->Init("Local", "", fresh);
    EXPECT_FALSE(Card(0).LockImage->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(Card(0).PercentText), "0%");
    EXPECT_TRUE(Card(1).LockImage->gameObject()->activeSelf());
    EXPECT_EQ(Card(1).Background->Color, engine::Color::Grey());
    EXPECT_EQ(Card(1).Picto->Color, kLockedPicture);
    EXPECT_EQ(TextOf(Card(1).CurrencyText), "0");
}

TEST_F(SaveSummaryTest, SkinsBeyondTheTwoStartingOnesAreCounted) {
    // Only the number of skins counts, not their names: 5 - 2 = 3. Saves with fewer than two skins
    // show 0, never a negative number.
    const std::pair<int, const char*> cases[] = {{0, "0"}, {1, "0"}, {2, "0"}, {3, "1"}, {5, "3"}};
    for (auto [count, text] : cases) {
        GenericGameSave<FarmSave> save;
        for (int i = 0; i < count; ++i) save.GameSave->UnlockedSkins.push_back("Skin" + std::to_string(i));
        panel->Init("", "", save);
        EXPECT_EQ(TextOf(panel->SkinsText), text) << count << " skins";
    }
}

// Rounding to whole seconds comes before the split: 3599.5 becomes 3600 and reads 1h 0min, where
// splitting first would give 0h 59min. For 90061, 25 x 3600 leaves 61 seconds, which is one
// minute.
TEST(SaveSummaryText, PlayTimeIsRoundedHalfToEvenThenSplitInHoursAndMinutes) {
    const std::pair<float, const char*> cases[] = {
        {59.5f, "0h 1min"},    // 60
        {60.5f, "0h 1min"},    // 60, not 61
        {119.5f, "0h 2min"},   // 120
        {3599.5f, "1h 0min"},  // 3600
        {3725, "1h 2min"},
        {0, "0h 0min"},
        {90061, "25h 1min"},  // hours are not folded into days
        {-30, "0h 0min"},     // damaged saves
        {std::numeric_limits<float>::quiet_NaN(), "0h 0min"},
    };
    // Negative and NaN times both read as zero. Converting NaN to an integer is undefined in C++,
    // so it has to be caught before that step.
    for (auto [seconds, text] : cases) EXPECT_EQ(SaveSummary::PlayTimeString(seconds), text) << seconds;
}

TEST(SaveSummaryText, CompletionIsTheBoughtShareOfTheLandRoundedHalfToEvenAndClamped) {
    struct Case {
        int unlocked, locked, percent;
    };
    // 5/8 is 62.5 and goes down to 62, while 3/8 is 37.5 and goes up to 38. 200 of 187 would be
    // about 107 and is held at 100. With nothing to buy there is no share to divide, so the result
    // hangs on whether any parcel is unlocked: 100 for four, 0 for none.
    const Case cases[] = {
        {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {0, 187, 0}, {187, 187, 100}, {200, 187, 100},
        {4, 0, 100},  // a world with nothing to buy
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveSummary::CompletionPercent(c.unlocked, c.locked), c.percent) << c.unlocked << "/" << c.locked;
}

}  // namespace
}  // namespace pf::test
