/*
 * Checks the crop definitions in the data directory, loading by name and then walking the whole
 * listing, and ends with a seeded draw test of Range.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/math/Random.h"
#include "engine/res/Resources.h"
#include "tests/support/EngineTest.h"
#include "world/CropData.h"

namespace {

class CropDataTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Paths such as Data/CornData resolve against this root, so it must be set before a test
        // body loads anything.
        engine::Resources::SetRoot(PF_DATA_DIR);
    }
};

TEST_F(CropDataTest, LoadingByNameGivesOneSharedDefinitionOrNone) {
    auto a = engine::Resources::Load<CropData>(CropData::ResourcePath("Corn"));
    auto b = engine::Resources::Load<CropData>("Data/CornData");
    ASSERT_TRUE(a);
    // Compares addresses: both spellings of the path must yield the same object, not equal copies.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->cropName, "Corn");
    EXPECT_EQ(a->CropType, CropType::Field);
    EXPECT_EQ(a->Prefabs.size(), 2u);
    EXPECT_FALSE(engine::Resources::Load<CropData>("Data/NoSuchCropData"));
}

TEST_F(CropDataTest, EveryShippedDefinitionIsWhole) {
    for (const auto& path : engine::Resources::List("Data")) {
        auto c = engine::Resources::Load<CropData>(path);
        ASSERT_TRUE(c) << path;
        // A Data/CornData file whose cropName was Maize would map to another path and fail here.
        EXPECT_EQ(CropData::ResourcePath(c->cropName), path) << "file name must be cropName + Data";
        EXPECT_LE(c->DropAmount.Min, c->DropAmount.Max) << path;
        if (c->CropType == CropType::Field) {
            EXPECT_EQ(c->Prefabs.size(), 2u) << path;
        }
    }
    // The loop above sees only files that exist, so a missing fish needs this check by name.
    for (const char* fish : {"SmallFish", "MediumFish", "RareFish"})
        EXPECT_TRUE(engine::Resources::Load<CropData>(CropData::ResourcePath(fish))) << fish;
    EXPECT_EQ(engine::Resources::Load<CropData>("Data/RareFishData")->TrackingName, "RareFish");
}

TEST(Range, DrawsEveryValueOfTheInclusiveRange) {
    engine::Random::InitState(7);
    std::map<int, int> seen;
    Range r(1, 3);
    for (int i = 0; i < 3000; ++i) ++seen[r.GetRandom()];
    // An exclusive upper bound would leave two keys, 1 and 2.
    ASSERT_EQ(seen.size(), 3u);
    for (auto& [v, n] : seen) EXPECT_NEAR(n, 1000, 150) << v;
    EXPECT_EQ(Range(2, 2).GetRandom(), 2);
    EXPECT_FLOAT_EQ(Range(2, 4).GetAverage(), 3.0f);
}

}  // namespace
