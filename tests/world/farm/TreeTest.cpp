// Fruit trees in a small farm: fruit grown back by the clock over the crop's cycle and kept
// across a restart, separate records per tree, the pace of falling fruit under a steady rub,
// collect-all and the video's regrowth.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/GameController.h"
#include "core/TreeSave.h"
#include "core/WorldSave.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/Parcel.h"
#include "world/Tree.h"

namespace pf::test {
namespace {

class TreeTest : public WorldTest {
protected:
    // Two apple trees beside the start, on a cycle of 600 s.
    void LoadOrchard() {
        TinyMap m;
        m.rows = {"SSS"};
        m.left = -1;
        m.top = -3;
        m.contents = {{{-1, -3}, "Tree_Apple"}, {{1, -3}, "Tree_Apple"}};
        m.cycles = {{"Apple", 600}};
        LoadTiny(m);
    }
    Tree* West() { return ParcelAt(-1, -3)->Tree.Get(); }
    Tree* East() { return ParcelAt(1, -3)->Tree.Get(); }
    void Wait(double seconds) {
        engine::Clock::Advance(seconds);
        Step();
    }
};

TEST_F(TreeTest, ATreeRefillsOverItsCropsCycleAndKeepsItsProgressAcrossARestart) {
    // Harvested to nothing just now.
    Seed().GetWorldSave(0, true)->Trees.push_back(
        std::make_shared<TreeSave>("Tree_Apple_-1_-3", 0.0f, engine::DateTime::Now()));
    LoadOrchard();
    Tree* tree = West();
    ASSERT_EQ(tree->Fruits.size(), 6u);
    EXPECT_EQ(tree->CurrentFruitNumber(), 0);
    // floor(t / 600 × 6) fruits show t seconds later.
    for (const auto [t, shown] : {std::pair{99.0, 0}, std::pair{101.0, 1}, std::pair{350.0, 3}}) {
        Wait(t - (engine::DateTime::Now() - tree->LastCheckinTime()).TotalSeconds());
        EXPECT_EQ(tree->CurrentFruitNumber(), shown) << t;
    }
    EXPECT_FALSE(tree->IsShakeable());
    game->SaveGame();
    EndScene();
    LoadOrchard();
    EXPECT_EQ(West()->CurrentFruitNumber(), 3);
    Wait(250);
    EXPECT_EQ(West()->CurrentFruitNumber(), 6);
    EXPECT_TRUE(West()->IsShakeable());
    // The other tree never had a record: full from the start.
    EXPECT_EQ(East()->CurrentFruitNumber(), 6);
}

TEST_F(TreeTest, HarvestingOneTreeLeavesTheOthersRegrowthAlone) {
    LoadOrchard();
    EXPECT_EQ(West()->DropAllFruits(), 6);
    EXPECT_EQ(West()->CurrentFruitNumber(), 0);
    EXPECT_EQ(West()->LastCheckinRatio(), 0);
    Wait(1);
    EXPECT_EQ(East()->CurrentFruitNumber(), 6);
    auto world = WorldRecord();
    ASSERT_EQ(world->Trees.size(), 1u);
    EXPECT_EQ(world->Trees[0]->Name, "Tree_Apple_-1_-3");
    EXPECT_EQ(world->Trees[0]->LastCheckinRatio, 0);
}

// The emptied tree goes to the file with its fruit already in the inventory, however the
// tree was emptied: no save holds the one without the other.
TEST_F(TreeTest, TheSaveOfAnEmptiedTreeHoldsItsFruit) {
    for (const bool collectAll : {false, true}) {
        SCOPED_TRACE(collectAll ? "collect-all" : "its game");
        LoadOrchard();
        Tree* tree = West();
        int fallen = 0;
        if (collectAll) {
            fallen = tree->DropAllFruits();
        } else {
            tree->SetMiniGameOngoing(true);
            for (int frame = 0; frame < 60 * 10 && tree->CurrentFruitNumber() > 2; ++frame) {
                tree->Shake(10);
                Step();
            }
            fallen = 6 - tree->CurrentFruitNumber();
            tree->SetMiniGameOngoing(false);
            tree->OnMiniGameCompleted();
        }
        ASSERT_GT(fallen, 0);
        // Read at once: the tree saved as it checked in.
        auto file = ReadSaveFile();
        ASSERT_TRUE(file);
        auto world = file->GameSave->GetWorldSave(0, false);
        ASSERT_TRUE(world);
        ASSERT_EQ(world->Trees.size(), 1u);
        EXPECT_FLOAT_EQ(world->Trees[0]->LastCheckinRatio, (6 - fallen) / 6.0f);
        int apples = 0;
        for (const auto& c : world->Crops)
            if (c->Name == "Apple") apples += c->Amount;
        EXPECT_EQ(apples, fallen);
        // The fallen fruits only fly in: nothing more is added.
        RunFor(2);
        EXPECT_EQ(Inventory("Apple"), fallen);
        EndScene(true);
    }
}

// Rubbing at a steady v inches a second, the tree's first fruit ever falls after 5 / (2v)
// seconds and each later one 4 / (2v) seconds after the one before.
TEST_F(TreeTest, FruitFallsAtThePaceOfTheRub) {
    for (const float v : {2.0f, 5.0f}) {
        SCOPED_TRACE(v);
        LoadOrchard();
        Tree* tree = West();
        // As its game does: the tree shows no regrowth meanwhile.
        tree->SetMiniGameOngoing(true);
        std::vector<float> falls;
        int shown = tree->CurrentFruitNumber();
        const float start = engine::Time::Now();
        for (int frame = 0; frame < 60 * 10 && falls.size() < 3; ++frame) {
            tree->Shake(v);
            if (tree->CurrentFruitNumber() < shown) {
                shown = tree->CurrentFruitNumber();
                falls.push_back(engine::Time::Now() - start);
            }
            Step();
        }
        ASSERT_EQ(falls.size(), 3u);
        const float frame = 1.0f / 60;
        EXPECT_NEAR(falls[0], 5 / (2 * v), 2 * frame);
        EXPECT_NEAR(falls[1] - falls[0], 4 / (2 * v), 2 * frame);
        EXPECT_NEAR(falls[2] - falls[1], 4 / (2 * v), 2 * frame);
        EXPECT_TRUE(tree->IsShaking());
        tree->StopShake();
        EXPECT_FALSE(tree->IsShaking());
        EndScene(true);
    }
}

TEST_F(TreeTest, ASpeedThatIsNoNumberShakesNothing) {
    LoadOrchard();
    Tree* tree = West();
    const float before = tree->NextFruit();
    for (const float move : {std::nanf(""), INFINITY, -1.0f, 0.0f}) tree->Shake(move);
    EXPECT_EQ(tree->NextFruit(), before);
    EXPECT_EQ(tree->CurrentFruitNumber(), 6);
}

TEST_F(TreeTest, TheVideosRegrowthFillsTheTreeInTwoSeconds) {
    LoadOrchard();
    Tree* tree = West();
    tree->DropAllFruits();
    tree->GrowFruitAnimation();
    EXPECT_TRUE(tree->IsInGrowingAnimation());
    RunFor(2.1);
    EXPECT_FALSE(tree->IsInGrowingAnimation());
    EXPECT_EQ(tree->CurrentFruitNumber(), 6);
    const auto eta = tree->GetETA();
    ASSERT_TRUE(eta);
    EXPECT_LE(std::abs((*eta - engine::DateTime::Now()).TotalSeconds()), 0.2);
}

}  // namespace
}  // namespace pf::test
