// The scripted player on the game's own scene: each world entered afresh and played by input
// alone, in two ways (never a video; every video offered). Each reached milestone prints as
// "world W PROFILE MILESTONE MINUTES". The first world's run without videos is a test of its
// own; the rest of the table runs when PF_PLAYTHROUGH is set (scripts/playthrough).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "core/FarmSave.h"
#include "core/WorldSave.h"
#include "engine/render/Screenshots.h"
#include "monetisation/SimulatedVornSdk.h"
#include "tests/actors/PlayTest.h"
#include "tests/playthrough/ScriptedPlayer.h"

namespace pf::test {
namespace {

// Game time a world is played for at most, in minutes.
double Budget() {
    const char* minutes = std::getenv("PF_PLAYTHROUGH_MINUTES");
    return minutes ? std::atof(minutes) : 90;
}

class PlaythroughTest : public PlayTest {
protected:
    std::vector<ScriptedPlayer::Milestone> Play(int world, bool videos, double minutes) {
        EXPECT_TRUE(SimulatedVornSdk::Install("demo"));
        if (world > 0) {
            FarmSave& seed = Seed();
            seed.LevelIdx = world;
            seed.GetWorldSave(world, true);
            WriteSeed();
        }
        LoadMain();
        EXPECT_EQ(worlds->CurrentWorldIndex, world);
        ScriptedPlayer player(touches, videos);
        player.OnMilestone = [videos](const ScriptedPlayer::Milestone& m) {
            std::printf("world %d %s %s %.2f\n", m.world, videos ? "video" : "no-video", m.name.c_str(), m.minutes);
            std::fflush(stdout);
        };
        // A drawn run keeps a picture every half minute of play.
        int shot = 0;
        const char* shots = std::getenv("PF_PLAYTHROUGH_SHOTS");
        if (Drawn() && shots)
            player.OnPicture = [&, world, videos] {
                char name[64];
                std::snprintf(name, sizeof name, "/world%d-%s-%02d.png", world, videos ? "video" : "no-video", shot++);
                if (engine::Screenshots::Capture(std::string(shots) + name)) std::printf("[ picture  ] %s%s\n", shots, name);
            };
        player.PlayWorld(minutes * 60);
        return player.Milestones();
    }
    static double At(const std::vector<ScriptedPlayer::Milestone>& milestones, const std::string& name) {
        for (const auto& m : milestones)
            if (m.name == name) return m.minutes;
        return -1;
    }
};

TEST_P(PlaythroughTest, ANewPlayerHarvestsSellsAndBuysInTheFirstWorld) {
    if (std::getenv("PF_PLAYTHROUGH") || Drawn()) GTEST_SKIP() << "played headless, outside the table's run";
    const auto milestones = Play(0, true, 12);
    EXPECT_GE(At(milestones, "first-harvest"), 0);
    EXPECT_GE(At(milestones, "first-sale"), 0);
    EXPECT_GE(At(milestones, "first-parcel"), 0);
}

// One line of the table: the world and profile that PF_PLAYTHROUGH names ("3 video"), so that
// scripts/playthrough runs the fourteen side by side.
TEST_P(PlaythroughTest, TheWorldTheEnvironmentNames) {
    const char* which = std::getenv("PF_PLAYTHROUGH");
    if (!which || Drawn() != (std::getenv("PF_PLAYTHROUGH_SHOTS") != nullptr)) GTEST_SKIP() << "set PF_PLAYTHROUGH=\"WORLD PROFILE\" (scripts/playthrough does)";
    int world = 0;
    char profile[16] = {};
    ASSERT_EQ(std::sscanf(which, "%d %15s", &world, profile), 2);
    const auto milestones = Play(world, std::string(profile) == "video", Budget());
    // A short run (a few minutes, for pictures) need not get that far.
    if (Budget() >= 10) EXPECT_GE(At(milestones, "first-parcel"), 0);
}

INSTANTIATE_TEST_SUITE_P(Headless, PlaythroughTest, ::testing::Values(false));
// Drawn offscreen, for the pictures of a run (scripts/play without a display).
INSTANTIATE_TEST_SUITE_P(Drawn, PlaythroughTest, ::testing::Values(true));

}  // namespace
}  // namespace pf::test
