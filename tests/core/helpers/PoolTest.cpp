/*
 * Exercises an object pool through the three callbacks it is built with: make, on grab and on
 * drop. Counters records each callback, so the tests can tell a new object from a reused one and
 * see which calls had no effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Pool.h"

namespace {

struct Item {
    int id;
};
using ItemPtr = std::shared_ptr<Item>;

struct Counters {
    int made = 0;
    std::vector<ItemPtr> grabbed;
    std::vector<ItemPtr> dropped;
};

// Ids count up from 0 in the order of making. The callbacks hold a reference to the counters,
// which must therefore outlive the pool.
Pool<ItemPtr> MakePool(Counters& c, int startSize, int maxCapacity = INT_MAX) {
    return Pool<ItemPtr>([&c] { return std::make_shared<Item>(Item{c.made++}); },
                         [&c](ItemPtr i) { c.grabbed.push_back(i); }, [&c](ItemPtr i) { c.dropped.push_back(i); },
                         startSize, "Items", maxCapacity);
}

TEST(PoolTest, MakesUpToItsCapacityThenAnswersNone) {
    Counters c;
    auto pool = MakePool(c, 0, 2);
    ItemPtr a = pool.Grab();
    ItemPtr b = pool.Grab();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.Grab(), nullptr);
    ItemPtr none;
    EXPECT_FALSE(pool.TryGrab(none));
    pool.Drop(a);
    EXPECT_EQ(pool.Grab(), a);  // the one dropped comes back next
    EXPECT_EQ(c.made, 2);
    // Two new objects and one reused; the attempts that found nothing did not call back.
    EXPECT_EQ(c.grabbed.size(), 3u);
    EXPECT_EQ(pool.Name(), "Items");
}

TEST(PoolTest, AFillDropsEveryObjectAndMakesNoMoreUntilAllAreOut) {
    Counters c;
    auto pool = MakePool(c, 50);
    EXPECT_EQ(c.dropped.size(), 50u);
    EXPECT_TRUE(c.grabbed.empty());
    for (int i = 0; i < 50; ++i) pool.Grab();
    EXPECT_EQ(c.made, 50);
    EXPECT_EQ(pool.Grab()->id, 50);
    // Last in, first out.
    Counters d;
    auto lifo = MakePool(d, 3);
    // Filled with ids 0, 1 and 2, so the last one comes out first.
    EXPECT_EQ(lifo.Grab()->id, 2);
}

TEST(PoolTest, DroppingNoneIsIgnored) {
    Counters c;
    auto pool = MakePool(c, 0);
    pool.Drop(nullptr);
    EXPECT_TRUE(c.dropped.empty());
    EXPECT_EQ(pool.FreeCount(), 0);
}

}  // namespace
