// Watched-video counters in the preferences.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "monetisation/RVCountManager.h"
#include "tests/monetisation/MonetisationTest.h"

namespace pf::test {
namespace {

// Checks how a placement and an id become one preference key, and that each added view is stored
// under that key. Reading and adding build the same key, so two placements whose keys coincide
// share one count, and closing the preferences stands for the program being killed.
class RVCountManagerTest : public MonetisationTest {};

TEST_F(RVCountManagerTest, ItemKeysArePlacementAndIdWithVehicleZeroSharingTheVipCounter) {
    const std::tuple<const char*, int, const char*> cases[] = {{"coin_zozi", 0, "level_win_zozi"},
                                                              {"coin_zozi", 3, "coin_zozi3"},
                                                              {"pass_zozi", 0, "pass_zozi0"},
                                                              {"pass_zozi", 12, "pass_zozi12"}};
    for (auto [place, id, key] : cases) EXPECT_EQ(RVCountManager::GetRVId(place, id), key);

    // With id 0, coin_zozi is stored as level_win_zozi, so one view added under each name gives 1
    // and then 2, while coin_zozi1 stays at 0.
    EXPECT_EQ(RVCountManager::AddRVCount("coin_zozi", 0), 1);
    EXPECT_EQ(RVCountManager::AddRVCount("level_win_zozi"), 2);
    EXPECT_EQ(RVCountManager::GetRVCount("coin_zozi", 0), 2);
    EXPECT_EQ(RVCountManager::GetRVCount("coin_zozi", 1), 0);
}

TEST_F(RVCountManagerTest, AWatchedVideoIsWrittenAtOnceAndSurvivesARestart) {
    EXPECT_EQ(RVCountManager::AddRVCount("pass_zozi", 7), 1);
    EXPECT_EQ(RVCountManager::AddRVCount("pass_zozi", 7), 2);
    EXPECT_EQ(RVCountManager::AddRVCount("revive_video"), 1);
    RVCountManager::ClearRVCount("revive_video");
    // The program is killed: what is in memory goes, the file stays.
    engine::Prefs::Close();
    // A count kept in memory alone would read 0 here.
    EXPECT_EQ(RVCountManager::GetRVCount("pass_zozi", 7), 2);
    EXPECT_EQ(RVCountManager::GetRVCount("revive_video"), 0);
}

}  // namespace
}  // namespace pf::test
