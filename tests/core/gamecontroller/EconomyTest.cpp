// The per-section economy modifiers applied at every world hand-over.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/core/gamecontroller/GameControllerTest.h"
#include "world/Barn.h"
#include "world/Parcel.h"
#include "world/SectionFinal.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

using namespace pf::test;

namespace {

// The position in this list is also the index of the section whose merchant buys the crop, so one
// number serves for both in the tests.
const char* const kCrops[7] = {"Corn", "Wheat", "Tomato", "Turnip", "Sunflower", "Eggplant", "SugarCane"};

// Seven sections of three columns: a parcel at 100 coins, a merchant's at 50 buying the
// section's crop (the last one's also buys the third section's) and a barn's; the last
// section's bridge of seven parcels at 1000. Every crop is worth 7 coins plus 1.5 a level.
TinyMap EconomyMap(int sectionCount = 7, int bridgeLength = 7) {
    TinyMap m;
    m.top = -2;
    m.padSections = false;
    const int width = 3 * sectionCount;
    std::string parcels(static_cast<size_t>(width), '.');
    std::vector<std::string> bridgeRows(static_cast<size_t>(bridgeLength), std::string(static_cast<size_t>(width), ' '));
    for (int i = 0; i < sectionCount; ++i) {
        m.sections.push_back({"Section_" + std::to_string(i + 1), 3 * i});
        m.prices[{3 * i, -2}] = 100;
        m.prices[{3 * i + 1, -2}] = 50;
        m.merchants[{3 * i + 1, -2}] = {kCrops[i]};
        m.barns[{3 * i + 2, -2}] = TinyBarn{};
        m.values[kCrops[i]] = {7, 1.5f};
    }
    // Column 19 is the last section's merchant, 3 * 6 + 1. Shorter maps have no such column, hence
    // the condition.
    if (sectionCount == 7) m.merchants[{19, -2}].push_back(kCrops[2]);
    // The bridge continues upwards from the last section's merchant column: 21 - 2 = 19 on the
    // full map, 9 - 2 = 7 with three sections.
    const int bridgeX = width - 2;
    for (int k = 0; k < bridgeLength; ++k) {
        // Rows are listed from the top down while k counts upwards from the parcels, so k = 0 goes
        // into the last bridge row, at y = -1.
        bridgeRows[static_cast<size_t>(bridgeLength - 1 - k)][static_cast<size_t>(bridgeX)] = '=';
        m.prices[{bridgeX, -1 + k}] = 1000;
        m.finalBridge.push_back({bridgeX, -1 + k});
    }
    // The top row follows from the bridge: with seven parcels it is y = 5, which puts the bridge
    // at 5 to -1, the parcels at -2 and the start row at -3.
    m.top = -2 + bridgeLength;
    m.rows = bridgeRows;
    m.rows.push_back(parcels);
    m.rows.push_back("S");
    return m;
}

// The fixture starts the seven-section world without any modifier table. Tests set a table, call
// Reload, then read prices from the loaded world.
class EconomyTest : public GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        // The world has to be stored under its name before Start asks for it.
        PutWorld("Economy", TinyWorld(EconomyMap(), "Economy"));
        FarmTest::Start({"Economy"});
    }
    // The world built again, as every load builds it.
    void Reload() {
        worlds->ChangeWorld(0);
        Step();
    }
    // The world is looked up on each call, so values read after Reload are those of the new load.
    // The result is dereferenced, so the crop must be one the map gives a value to.
    CropDataValues& Values(int crop) { return *worlds->CurrentWorld()->GetCropDataValue(Crop(kCrops[crop]), false); }
    HugeNumber Price(int x, int y) { return ParcelAt(x, y)->UnlockPrice; }
    // The index is zero-based in gameplay order, and the section must have a barn, since the
    // pointer is dereferenced.
    Barn& BarnOf(int section) { return *worlds->CurrentWorld()->SectionsInGameplayOrder[section]->SectionBarn(); }
    HugeNumber FinalPrice(int i) { return worlds->CurrentWorld()->SectionFinal->LockedParcels[i]->UnlockPrice; }
    static std::vector<HugeNumber> Huge(std::initializer_list<double> values) {
        std::vector<HugeNumber> out;
        for (double v : values) out.emplace_back(v);
        return out;
    }
};

TEST_F(EconomyTest, WithoutTablesOnlyTheLevelExtraOfMerchantCropsIsRoundedUp) {
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Values(i).DropValue, 7);
        // 1.5 rounds up to 2 even though no table is set, while the drop value of 7 stays.
        EXPECT_EQ(Values(i).LevelExtraValue, 2.0f);
    }
    EXPECT_EQ(Price(0, -2), HugeNumber(100));
    EXPECT_EQ(FinalPrice(3), HugeNumber(1000));
}

TEST_F(EconomyTest, AGainTableOfSevenScalesEachSectionsMerchantCrops) {
    game->SetEconomyGainModifierValues({100, 100, 200, 100, 100, 100, 100}, {});
    // Nothing changes before the next load.
    EXPECT_EQ(Values(2).DropValue, 7);
    Reload();
    EXPECT_EQ(Values(0).DropValue, 7);
    EXPECT_EQ(Values(0).LevelExtraValue, 2.0f);
    EXPECT_EQ(Values(2).DropValue, 14);
    // Scaling comes before rounding: 1.5 at 200 percent is exactly 3. Rounding first would give 2
    // and then 4.
    EXPECT_EQ(Values(2).LevelExtraValue, 3.0f);
    EXPECT_EQ(Values(3).DropValue, 7);
}

TEST_F(EconomyTest, ACropBoughtInTwoScaledSectionsIsScaledTwice) {
    game->SetEconomyGainModifierValues({100, 100, 200, 100, 100, 100, 200}, {});
    Reload();
    // The third crop is bought in sections three and seven, both at 200 percent, so 7 becomes 14
    // and then 28. The seventh crop has one buyer and stops at 14.
    EXPECT_EQ(Values(2).DropValue, 28);
    EXPECT_EQ(Values(6).DropValue, 14);
}

TEST_F(EconomyTest, ATableThatDoesNotHoldSevenEntriesChangesNothing) {
    // One table is an entry short and the other an entry long, so both sides of the required seven
    // are covered.
    game->SetEconomyGainModifierValues({200, 200, 200, 200, 200, 200}, {50, 50, 50, 50, 50, 50, 50, 50});
    Reload();
    EXPECT_EQ(Values(2).DropValue, 7);
    EXPECT_EQ(Price(6, -2), HugeNumber(100));
}

TEST_F(EconomyTest, AHugeGainStopsAtTheLargestValueRatherThanWrapping) {
    game->SetEconomyGainModifierValues({100, 100, 2000000000, 100, 100, 100, 2000000000}, {});
    Reload();
    // 2000000000 percent is a factor of 20 million. One pass takes 7 to 140 million, which still
    // fits an int; the second pass would reach 2.8e15 and is held at the int maximum.
    EXPECT_EQ(Values(2).DropValue, 2147483647);
    EXPECT_EQ(Values(6).DropValue, 140000000);
}

TEST_F(EconomyTest, ACostTableScalesParcelsBarnsWorkersAndTheFinalBridge) {
    game->SetEconomyGainModifierValues({}, {100, 50, 100, 100, 100, 100, 100});
    Reload();
    EXPECT_EQ(Price(3, -2), HugeNumber(50));
    EXPECT_EQ(Price(4, -2), HugeNumber(25));
    EXPECT_EQ(BarnOf(1).BarnPrices, Huge({50, 100}));
    EXPECT_EQ(BarnOf(1).Worker1Prices, Huge({5, 10}));
    EXPECT_EQ(BarnOf(1).Worker3Prices, Huge({25, 30}));
    // Bridge parcels take the table entry of their own position, not only that of the section they
    // stand in: parcel 1 gets the second entry, 50, and parcel 0 the first, 100.
    EXPECT_EQ(FinalPrice(1), HugeNumber(500));
    EXPECT_EQ(FinalPrice(0), HugeNumber(1000));
    EXPECT_EQ(Price(0, -2), HugeNumber(100));
    EXPECT_EQ(BarnOf(0).BarnPrices, Huge({100, 200}));
}

TEST_F(EconomyTest, TheTextFormSplitsOnCommasSemicolonsAndSpaces) {
    // The double space must not produce an empty entry, and an empty text is accepted as an empty
    // table.
    ASSERT_TRUE(game->SetEconomyGainModifierValues("100, 100;200  100,100 100;100", ""));
    EXPECT_EQ(*game->EconomyGainModifierValues(), (std::vector<int>{100, 100, 200, 100, 100, 100, 100}));
    EXPECT_TRUE(game->EconomyCostModifierValues()->empty());

    engine::ScopedLogCapture log;
    EXPECT_FALSE(game->SetEconomyGainModifierValues("100,1.5", "100"));
    EXPECT_FALSE(game->SetEconomyGainModifierValues("100", "1e2"));
    EXPECT_TRUE(log.Contains("not whole numbers", engine::LogLevel::Warning));
    // A bad number in either text refuses the whole call, so the seven gains set earlier are still
    // in place.
    EXPECT_EQ(game->EconomyGainModifierValues()->size(), 7u);
}

TEST_F(EconomyTest, NegativePercentagesAreRefused) {
    game->SetEconomyGainModifierValues({100, 100, 100, 100, 100, 100, 100}, {});
    engine::ScopedLogCapture log;
    game->SetEconomyGainModifierValues({100, -50, 100, 100, 100, 100, 100}, {});
    EXPECT_TRUE(log.Contains("must not be negative", engine::LogLevel::Warning));
    // One negative entry refuses the entire table rather than just that entry.
    EXPECT_EQ((*game->EconomyGainModifierValues())[1], 100);
}

TEST_F(EconomyTest, AWorldMissingSectionsBarnsOrBridgeParcelsLoadsAndSaysSo) {
    TinyMap m = EconomyMap(3, 2);
    m.barns.erase({5, -2});  // the second section has no barn
    // Column 8 is the third section's barn. Its second worker keeps a single price, so its lists
    // no longer have equal lengths.
    m.barns[{8, -2}].worker2.resize(1);
    PutWorld("Short", TinyWorld(m, "Short"));
    EndScene();
    // The capture has to begin before Start, because the warnings are written while the world
    // loads.
    engine::ScopedLogCapture log;
    // The table is set before the controller wakes, so the first load already applies it and no
    // Reload is needed.
    FarmTest::Start({"Short"}, [](FarmScene& s) { s.game->SetEconomyGainModifierValues({}, {50, 50, 50, 50, 50, 50, 50}); });

    EXPECT_EQ(Price(0, -2), HugeNumber(50));
    EXPECT_EQ(BarnOf(2).Worker1Prices, Huge({5, 10}));
    EXPECT_EQ(BarnOf(2).Worker2Prices, Huge({15}));
    // The bridge lies in the last section: its own factor and the bridge's both apply.
    EXPECT_EQ(FinalPrice(1), HugeNumber(250));
    EXPECT_TRUE(log.Contains("3 sections in gameplay order", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Section 1 in gameplay order has no barn", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("worker price lists differ", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("2 locked parcels", engine::LogLevel::Warning));
}

}  // namespace
