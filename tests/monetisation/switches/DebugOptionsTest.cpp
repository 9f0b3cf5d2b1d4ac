// The developer switches that ordinary code reads.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "tests/support/EngineTest.h"
#include "tools/DebugOptions.h"

namespace pf::test {
namespace {

// The switches outlive a test, so they are put back before each one; otherwise the defaults test
// would depend on the order of the tests.
class DebugOptionsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DebugOptions::ResetSwitches();
    }
};

TEST_F(DebugOptionsTest, AFreshInstallHasRainOnAndTheOthersOff) {
    EXPECT_FALSE(DebugOptions::UseLocalTime());
    EXPECT_TRUE(DebugOptions::CanShowRain());
    EXPECT_FALSE(DebugOptions::NoAds());
}

TEST_F(DebugOptionsTest, LocalTimeIsKeptAcrossRestartsTheRunSwitchesAreNot) {
    DebugOptions::SetUseLocalTime(true);
    DebugOptions::SetNoAds(true);
    DebugOptions::SetCanShowRain(false);
    EXPECT_EQ(engine::Prefs::GetInt("UseLocalTime"), 1);
    engine::Prefs::Save();
    // A new start of the program.
    engine::Prefs::Close();
    // Stands in for the new process: the run switches fall back to their defaults, while the local
    // time switch has to come from the preferences.
    DebugOptions::ResetSwitches();
    EXPECT_TRUE(DebugOptions::UseLocalTime());
    EXPECT_FALSE(DebugOptions::NoAds());
    EXPECT_TRUE(DebugOptions::CanShowRain());
    DebugOptions::SetUseLocalTime(false);
    // The default of 7 tells a stored 0 from a missing key, which would read as 7.
    EXPECT_EQ(engine::Prefs::GetInt("UseLocalTime", 7), 0);
}

}  // namespace
}  // namespace pf::test
