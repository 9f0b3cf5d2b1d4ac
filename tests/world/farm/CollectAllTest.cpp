// Collect-all over a world: each non-empty barn on an open parcel hands its stock over one
// second after the one before, empty and locked ones are passed over; trees drop all their fruit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/GameController.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/Barn.h"
#include "world/Drop.h"
#include "world/Parcel.h"
#include "world/Tree.h"
#include "world/WorldSection.h"

namespace pf::test {
namespace {

class CollectAllTest : public WorldTest {
protected:
    // Five sections side by side, a barn in each; the fourth barn's parcel is still locked.
    TinyMap Farm() {
        TinyMap m;
        // Column 3 is open but has no barn and begins no section, while column 4 is the locked
        // one. The section numbers below are the same columns as the barns.
        m.rows = {"SSSS.S", "......"};
        m.top = 0;
        m.start = engine::Vector3(3, 0, 3);
        m.sections = {{"Farm_1", 0}, {"Farm_2", 1}, {"Farm_3", 2}, {"Farm_4", 4}, {"Farm_5", 5}};
        for (int x : {0, 1, 2, 4, 5}) m.barns[{x, 0}] = TinyBarn{};
        return m;
    }
    // Replaces whatever the barn held with this count of corn. The add of 0 that follows goes
    // through the barn's own method and leaves the count as set.
    void SetStock(Barn* barn, int count) {
        CropInventory stock;
        stock.Set(Crop("Corn"), count);
        barn->SetPurseDico(stock);
        barn->AddToBarn(Crop("Corn"), 0);
    }
    // Looks in row 0, the top row of the farm. The result can be null, which the callers check
    // before they use a barn.
    Barn* BarnAt(int x) { return ParcelAt(x, 0)->Barn.Get(); }
};

TEST_F(CollectAllTest, BarnsHandOverOneASecondAndTheAnswerIsTheTimeItTakes) {
    LoadTiny(Farm());
    // Stocked: A, C and the one on the locked parcel; B is empty; E lies in the last section.
    const std::vector<std::pair<int, int>> stocks{{0, 7}, {1, 0}, {2, 5}, {4, 9}, {5, 3}};
    for (auto [x, n] : stocks)
        if (Barn* barn = BarnAt(x)) {
            AddBarn(barn->GetComponentInParent<WorldSection>(), Crop("Corn"), 0);
            SetStock(barn, n);
        }
    // The loop above passes over a missing barn silently, so the three that the timing below
    // relies on are required here. The stock lambda dereferences them without a check.
    ASSERT_TRUE(BarnAt(0) && BarnAt(2) && BarnAt(5));
    EXPECT_TRUE(game->AreBarnsCollectible());
    const int before = Inventory("Corn");

    const float delay = game->CollectAllBarns(nullptr);
    // Three barns qualify, at one second each: column 0 at 0 s, column 2 at 1 s and column 5 at 2
    // s. The empty barn in column 1 takes up no second of its own.
    EXPECT_FLOAT_EQ(delay, 3);
    auto stock = [&](int x) { return BarnAt(x)->PurseDico().Count(Crop("Corn")); };
    EXPECT_EQ(stock(0), 0) << "the first hands over at once";
    EXPECT_EQ(stock(2), 5);
    EXPECT_EQ(Inventory("Corn"), before + 7);
    // The checks straddle each hand-over: 0.95 s is just before the second one, 1.05 s just after
    // it, and 2.05 s just after the third.
    RunFor(0.95);
    EXPECT_EQ(stock(2), 5);
    RunFor(0.1);
    EXPECT_EQ(stock(2), 0);
    EXPECT_EQ(stock(5), 3);
    RunFor(1);
    EXPECT_EQ(stock(5), 0);
    // 7 + 5 + 3 = 15; the 9 in the locked barn are not among them.
    EXPECT_EQ(Inventory("Corn"), before + 15);
    if (Barn* locked = BarnAt(4)) EXPECT_EQ(locked->PurseDico().Count(Crop("Corn")), 9) << "a locked barn keeps its stock";
    // Runs well past the answered 3 s to show that no late hand-over follows.
    RunFor(3);
    EXPECT_EQ(Inventory("Corn"), before + 15);
}

TEST_F(CollectAllTest, NothingToCollectAnswersNoTime) {
    LoadTiny(Farm());
    // SetStock is not called in this test, so the barns hold nothing to hand over. The answer of 0
    // then means there is nothing to wait for.
    for (int x : {0, 1, 2}) AddBarn(BarnAt(x)->GetComponentInParent<WorldSection>(), Crop("Corn"), 0);
    EXPECT_FALSE(game->AreBarnsCollectible());
    EXPECT_FLOAT_EQ(game->CollectAllBarns(nullptr), 0);
}

TEST_F(CollectAllTest, TreesDropAllTheirFruitCreditedAtOnceAndShownInDropsOfAShare) {
    TinyMap m;
    m.rows = {"SSS"};
    // The columns run from -1 to 1, with the trees on the outer two and a bare parcel between
    // them.
    m.left = -1;
    m.top = -3;
    m.contents = {{{-1, -3}, "Tree_Apple"}, {{1, -3}, "Tree_Apple"}};
    m.cycles = {{"Apple", 600}};
    LoadTiny(m);
    Tree* west = ParcelAt(-1, -3)->Tree.Get();
    Tree* east = ParcelAt(1, -3)->Tree.Get();
    ASSERT_TRUE(west && east);
    // Has to be read before collecting, since the trees are no longer ready afterwards.
    const int fruits = west->TheoricalNbFruits() + east->TheoricalNbFruits();
    ASSERT_GT(fruits, 0);
    EXPECT_TRUE(game->AreTreesReady());
    const int before = Inventory("Apple");
    // Counts the active drops under the game controller's object, so it sees them come and go.
    auto drops = [&] { return static_cast<int>(game->gameObject()->GetComponentsInChildren<Drop>(false).size()); };

    const float delay = game->CollectAllTrees(nullptr);
    EXPECT_EQ(Inventory("Apple"), before + fruits) << "the fruit is the player's as it falls";
    // Below 20 fruits there is one drop for each. From 20 on there are 20 drops plus one for each
    // fruit left over from the division: 12 fruits show 12 drops, 45 show 20 + 5 = 25.
    const int shown = std::min(fruits, 20) + (fruits < 20 ? 0 : fruits % 20);
    // The answer is 0.05 s per drop shown, less two: 12 drops give 0.5 s, 25 give 1.15 s, and one
    // or two give 0.
    EXPECT_FLOAT_EQ(delay, 0.05f * static_cast<float>(std::max(0, shown - 2)));
    EXPECT_FALSE(game->AreTreesReady());
    // Long enough for the drops to have come out, yet too short for the first to have gone: 12
    // fruits wait 0.62 s, and 20 or more wait 1.02 s.
    RunFor(0.05 * std::min(fruits, 20) + 0.02);
    EXPECT_EQ(drops(), shown);
    RunFor(3);
    EXPECT_EQ(drops(), 0);
    EXPECT_EQ(Inventory("Apple"), before + fruits) << "the drops add nothing more";
    EXPECT_FLOAT_EQ(game->CollectAllTrees(nullptr), 0) << "nothing is left to collect";
}

}  // namespace
}  // namespace pf::test
