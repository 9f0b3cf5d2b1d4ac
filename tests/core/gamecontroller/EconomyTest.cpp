// The per-section economy modifiers applied at every world hand-over.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/core/gamecontroller/GameControllerFakes.h"

using namespace pf::test;

namespace {

class EconomyTest : public GameControllerTest {
protected:
    // A world built anew, as every load builds one: section i has a merchant buying crop i
    // (and section 6's also buys crop 2), every crop worth 7 coins plus 1.5 a level.
    std::unique_ptr<FakeWorld> NewWorld() {
        auto world = FakeWorld::Standard();
        for (int i = 0; i < 7; ++i) {
            world->Tune(crops[i], 7, 1.5f);
            world->OwnSections[i]->OwnParcels.push_back(std::make_unique<FakeParcel>(50));
            world->OwnSections[i]->OwnParcels.back()->MerchantHere = merchants[i];
        }
        return world;
    }
    void SetUp() override {
        GameControllerTest::SetUp();
        for (int i = 0; i < 7; ++i) {
            crops.push_back(MakeCrop("Crop" + std::to_string(i)));
            auto* m = engine::GameObject::Create("Merchand" + std::to_string(i))->AddComponent<FakeMerchand>();
            m->Buys = {crops[i]};
            merchants.push_back(m);
        }
        merchants[6]->Buys.push_back(crops[2]);
        scene = Start([this](FarmScene& s) { s.world->World = NewWorld(); });
    }
    // Sets the tables and loads world 0 again.
    void Reload() {
        scene.world->World = NewWorld();
        scene.world->LoadWorld(0);
    }
    CropDataValues& Values(int crop) { return *scene.world->World->GetCropDataValue(crops[crop], false); }

    std::vector<std::shared_ptr<CropData>> crops;
    std::vector<FakeMerchand*> merchants;
    FarmScene scene;
};

TEST_F(EconomyTest, WithoutTablesOnlyTheLevelExtraOfMerchantCropsIsRoundedUp) {
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Values(i).DropValue, 7);
        EXPECT_EQ(Values(i).LevelExtraValue, 2.0f);
    }
    EXPECT_EQ(scene.world->World->OwnSections[0]->OwnParcels[0]->Price, HugeNumber(100));
}

TEST_F(EconomyTest, AGainTableOfSevenScalesEachSectionsMerchantCrops) {
    scene.game->SetEconomyGainModifierValues({100, 100, 200, 100, 100, 100, 100}, {});
    // Nothing changes before the next load.
    EXPECT_EQ(Values(2).DropValue, 7);
    Reload();
    EXPECT_EQ(Values(0).DropValue, 7);
    EXPECT_EQ(Values(0).LevelExtraValue, 2.0f);
    EXPECT_EQ(Values(2).DropValue, 14);
    EXPECT_EQ(Values(2).LevelExtraValue, 3.0f);
    EXPECT_EQ(Values(3).DropValue, 7);
}

TEST_F(EconomyTest, ACropBoughtInTwoScaledSectionsIsScaledTwice) {
    scene.game->SetEconomyGainModifierValues({100, 100, 200, 100, 100, 100, 200}, {});
    Reload();
    EXPECT_EQ(Values(2).DropValue, 28);
    EXPECT_EQ(Values(6).DropValue, 14);
}

TEST_F(EconomyTest, ATableThatDoesNotHoldSevenEntriesChangesNothing) {
    scene.game->SetEconomyGainModifierValues({200, 200, 200, 200, 200, 200}, {50, 50, 50, 50, 50, 50, 50, 50});
    Reload();
    EXPECT_EQ(Values(2).DropValue, 7);
    EXPECT_EQ(scene.world->World->OwnSections[2]->OwnParcels[0]->Price, HugeNumber(100));
}

TEST_F(EconomyTest, ACostTableScalesParcelsBarnsWorkersAndTheFinalBridge) {
    scene.game->SetEconomyGainModifierValues({}, {100, 50, 100, 100, 100, 100, 100});
    Reload();
    FakeWorld& w = *scene.world->World;
    EXPECT_EQ(w.OwnSections[1]->OwnParcels[0]->Price, HugeNumber(50));
    EXPECT_EQ(w.OwnSections[1]->OwnParcels[1]->Price, HugeNumber(25));
    EXPECT_EQ(w.OwnSections[1]->Barn->Barn, (std::vector<HugeNumber>{HugeNumber(50), HugeNumber(100)}));
    EXPECT_EQ(w.OwnSections[1]->Barn->W1, (std::vector<HugeNumber>{HugeNumber(5), HugeNumber(10)}));
    EXPECT_EQ(w.OwnSections[1]->Barn->W3, (std::vector<HugeNumber>{HugeNumber(25), HugeNumber(30)}));
    EXPECT_EQ(w.Finals[1]->Price, HugeNumber(500));
    EXPECT_EQ(w.Finals[0]->Price, HugeNumber(1000));
    EXPECT_EQ(w.OwnSections[0]->OwnParcels[0]->Price, HugeNumber(100));
}

TEST_F(EconomyTest, TheTextFormSplitsOnCommasSemicolonsAndSpaces) {
    ASSERT_TRUE(scene.game->SetEconomyGainModifierValues("100, 100;200  100,100 100;100", ""));
    EXPECT_EQ(*scene.game->EconomyGainModifierValues(), (std::vector<int>{100, 100, 200, 100, 100, 100, 100}));
    EXPECT_TRUE(scene.game->EconomyCostModifierValues()->empty());

    engine::ScopedLogCapture log;
    EXPECT_FALSE(scene.game->SetEconomyGainModifierValues("100,1.5", "100"));
    EXPECT_FALSE(scene.game->SetEconomyGainModifierValues("100", "1e2"));
    EXPECT_TRUE(log.Contains("not whole numbers", engine::LogLevel::Warning));
    EXPECT_EQ(scene.game->EconomyGainModifierValues()->size(), 7u);
}

TEST_F(EconomyTest, NegativePercentagesAreRefused) {
    scene.game->SetEconomyGainModifierValues({100, 100, 100, 100, 100, 100, 100}, {});
    engine::ScopedLogCapture log;
    scene.game->SetEconomyGainModifierValues({100, -50, 100, 100, 100, 100, 100}, {});
    EXPECT_TRUE(log.Contains("must not be negative", engine::LogLevel::Warning));
    EXPECT_EQ((*scene.game->EconomyGainModifierValues())[1], 100);
}

TEST_F(EconomyTest, AWorldMissingSectionsBarnsOrBridgeParcelsLoadsAndSaysSo) {
    scene.game->SetEconomyGainModifierValues({}, {50, 50, 50, 50, 50, 50, 50});
    auto world = NewWorld();
    world->OwnSections.resize(3);
    world->OwnSections[1]->Barn.reset();
    world->OwnSections[2]->Barn->W2.resize(1);
    world->Finals.resize(2);
    scene.world->World = std::move(world);
    engine::ScopedLogCapture log;
    scene.world->LoadWorld(0);

    FakeWorld& w = *scene.world->World;
    EXPECT_EQ(w.OwnSections[0]->OwnParcels[0]->Price, HugeNumber(50));
    EXPECT_EQ(w.OwnSections[2]->Barn->W1, (std::vector<HugeNumber>{HugeNumber(5), HugeNumber(10)}));
    EXPECT_EQ(w.OwnSections[2]->Barn->W2, std::vector<HugeNumber>{HugeNumber(15)});
    EXPECT_EQ(w.Finals[1]->Price, HugeNumber(500));
    EXPECT_TRUE(log.Contains("3 sections in gameplay order", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Section 1 in gameplay order has no barn", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("worker price lists differ", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("2 locked parcels", engine::LogLevel::Warning));
}

}  // namespace
