// The simulated SDK itself: its shipped profiles, its strictness about the methods and
// argument types the SDK really has, and the timing of its full-screen stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "monetisation/Vorn/CoreManager.h"
#include "monetisation/Vorn/AndroidBridge.h"
#include "tests/monetisation/MonetisationTest.h"

using engine::LogLevel;
using engine::ScopedLogCapture;

namespace pf::test {
namespace {

// Tests the simulated SDK on which the other monetisation tests rest. Profiles are loaded by name
// and fill shared settings, which a test may then change before it calls the SDK through the
// game's managers. Full-screen ads are run by a clock, one after another, and their results arrive
// while frames are stepped. Tests of failing profiles and calls capture the log, since the error
// text is part of what they check.
class SimulatedVornSdkTest : public MonetisationTest {};

TEST_F(SimulatedVornSdkTest, ShippedProfilesLoad) {
    ScopedLogCapture log;
    ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
    const auto& demo = SimulatedVornSdk::Settings();
    EXPECT_TRUE(demo.ready);
    EXPECT_DOUBLE_EQ(demo.showSeconds, 2.0);
    EXPECT_EQ(demo.channel, "");
    EXPECT_EQ(demo.configValues.at("jy"), "60");
    EXPECT_TRUE(demo.interstitials.count("activity_fail"));

    ASSERT_TRUE(SimulatedVornSdk::Install("stub"));
    const auto& stub = SimulatedVornSdk::Settings();
    EXPECT_FALSE(stub.ready);
    EXPECT_EQ(stub.channel, "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SimulatedVornSdkTest, UnknownProfileFallsBackToTheStubsDefaults) {
    ScopedLogCapture log;
    EXPECT_FALSE(SimulatedVornSdk::Install("nope"));
    EXPECT_TRUE(log.Contains("Vorn SDK profile 'nope' not found", LogLevel::Error));
    // A failed load still leaves an SDK installed, with nothing ready, so callers get a refusal
    // instead of a missing object.
    EXPECT_TRUE(SimulatedVornSdk::IsInstalled());
    EXPECT_FALSE(Vorn::ADManager::Instance()->IsAdReady("box_zozi"));
}

TEST_F(SimulatedVornSdkTest, ADamagedProfileIsCalledDamagedNotMissing) {
    // A content folder whose profiles were cut short, emptied or are not objects.
    const std::filesystem::path root = TempDir() / "content";
    std::filesystem::create_directories(root / "sdk");
    const auto demo = engine::ReadTextFile(std::string(PF_DATA_DIR) + "/sdk/demo.json");
    // The size check guards the dereference below and makes sure that half of the text is a real
    // cut.
    ASSERT_TRUE(demo && demo->size() > 20);
    // The four texts fail in different ways: half an object, no text, valid JSON of the wrong
    // kind, and NaN, which JSON doesn't have. They must be reported alike, as damaged, and kept
    // apart from a name with no file.
    const std::pair<const char*, std::string> damaged[] = {
        {"demo", demo->substr(0, demo->size() / 2)}, {"empty", ""}, {"list", "[1, 2]"}, {"nan", "NaN"}};
    for (const auto& [name, text] : damaged) std::ofstream(root / "sdk" / (std::string(name) + ".json")) << text;
    engine::Resources::SetRoot(root.string());
    for (const auto& [name, text] : damaged) {
        // A fresh capture for each profile keeps an earlier profile's message from satisfying this
        // one's check.
        ScopedLogCapture log;
        EXPECT_FALSE(SimulatedVornSdk::Install(name)) << name;
        EXPECT_TRUE(log.Contains("is damaged", LogLevel::Error)) << name;
        const std::string problem = SimulatedVornSdk::ProfileProblem(name);
        EXPECT_NE(problem.find("profile " + std::string(name) + " is damaged"), std::string::npos) << problem;
    }
    EXPECT_EQ(SimulatedVornSdk::ProfileProblem("nope"), "no publisher SDK profile named nope");
    // The resource root is shared by the whole process, so it is put back for the tests that
    // follow.
    engine::Resources::SetRoot(PF_DATA_DIR);
}

TEST_F(SimulatedVornSdkTest, RefusesMethodsAndArgumentsTheSdkDoesNotHave) {
    ScopedLogCapture log;
    auto& bridge = Vorn::AndroidBridge::Instance();
    bridge.CallFun("showSplash");
    // openAd exists, but not with a single integer. The simulation refuses it by argument type, so
    // a wrong call shows up in tests as an error instead of passing quietly.
    bridge.CallFun("openAd", {std::int32_t{3}});
    EXPECT_TRUE(log.Contains("Java method not found", LogLevel::Error));
    EXPECT_TRUE(log.Contains("SimulatedVornSdk: openAd(3) has the wrong arguments", LogLevel::Error));
    EXPECT_EQ(SimulatedVornSdk::CallCount("showSplash"), 0);
}

TEST_F(SimulatedVornSdkTest, TextAnswersAndSwitchSequences) {
    auto& s = SimulatedVornSdk::Settings();
    // Each read takes the next value and the last one repeats: four reads give empty, 2, 1 and 1.
    s.customSwitches["vlogo"] = {"", "2", "1"};
    s.configValues["tz"] = "4";
    s.missingConfigIsNull = true;
    auto* core = Vorn::CoreManager::Instance();
    EXPECT_EQ(core->GetCustomSwitch("vlogo"), "");
    EXPECT_EQ(core->GetCustomSwitch("vlogo"), "2");
    EXPECT_EQ(core->GetCustomSwitch("vlogo"), "1");
    EXPECT_EQ(core->GetCustomSwitch("vlogo"), "1");
    EXPECT_EQ(core->GetConfigValue("tz"), "4");
    // A Java null reads as an empty text on the game side.
    EXPECT_EQ(core->GetConfigValue("jy"), "");
    ASSERT_FALSE(SimulatedVornSdk::Calls().empty());
}

TEST_F(SimulatedVornSdkTest, AfterItsAdAPlacementReloadsBeforeItIsReadyAgain) {
    // Readiness is set for placements in general, while reloading is counted per placement. That
    // is why dj_zozi stays ready during the 5 seconds in which box_zozi is not.
    SimulatedVornSdk::Settings().ready = true;
    SimulatedVornSdk::Settings().reloadSeconds = 5;
    auto* ads = Vorn::ADManager::Instance();
    ads->OpenAd("box_zozi", [](Vorn::ADResult, const Vorn::ADParam*) {});
    Step();
    EXPECT_FALSE(ads->IsAdReady("box_zozi"));
    EXPECT_TRUE(ads->IsAdReady("dj_zozi"));
    RunFor(5.1);
    EXPECT_TRUE(ads->IsAdReady("box_zozi"));
}

TEST_F(SimulatedVornSdkTest, StandInStaysForItsLengthThenAnswersAndTheNextOneFollows) {
    SimulatedVornSdk::Install("demo");
    auto* ads = Vorn::ADManager::Instance();
    std::vector<std::string> results;
    auto record = [&](Vorn::ADResult r, const Vorn::ADParam* p) {
        // Reading the name relies on a record being passed. A request that isn't ready gets a null
        // one, so this callback suits only placements that are ready, as both are in the demo
        // profile.
        results.push_back(p->adName + (r == Vorn::ADResult::Success ? ":ok" : ":failed"));
    };
    ads->OpenAd("box_zozi", record);
    // Asked for while the first ad is still up, so it waits its turn. Its own 2 seconds start when
    // the first ends, not at this call.
    ads->OpenAd("activity_fail", record);
    auto standIn = SimulatedVornSdk::CurrentStandIn();
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->adName, "box_zozi");
    EXPECT_TRUE(standIn->rewarded);

    // Just short of the 2 seconds; the next 0.2 bring the total to 2.1 and with it the answer.
    RunFor(1.9);
    EXPECT_TRUE(results.empty());
    RunFor(0.2);
    EXPECT_EQ(results, std::vector<std::string>{"box_zozi:ok"});
    standIn = SimulatedVornSdk::CurrentStandIn();
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->adName, "activity_fail");
    EXPECT_FALSE(standIn->rewarded);
    RunFor(2.1);
    EXPECT_EQ(results, (std::vector<std::string>{"box_zozi:ok", "activity_fail:ok"}));
    EXPECT_FALSE(SimulatedVornSdk::CurrentStandIn());
}

TEST_F(SimulatedVornSdkTest, ClosingTheStandInEarlyFailsAVideoButEndsAnInterstitial) {
    SimulatedVornSdk::Install("demo");
    auto* ads = Vorn::ADManager::Instance();
    std::vector<Vorn::ADResult> results;
    auto record = [&](Vorn::ADResult r, const Vorn::ADParam*) { results.push_back(r); };
    ads->OpenAd("box_zozi", record);
    RunFor(1);
    SimulatedVornSdk::CloseStandIn();
    Step();
    ads->OpenAd("level_win", record);
    RunFor(0.5);
    SimulatedVornSdk::CloseStandIn();
    Step();
    // The video was closed after 1 of its 2 seconds and counts as failed. The interstitial was cut
    // short too, but it has no reward to lose and reports success.
    EXPECT_EQ(results, (std::vector<Vorn::ADResult>{Vorn::ADResult::Failed, Vorn::ADResult::Success}));
}

TEST_F(SimulatedVornSdkTest, ExitIsRecordedAndEndsTheLoop) {
    Vorn::AndroidBridge::Instance().CallFun("applicationExit");
    // One Java call has two effects: the SDK notes the request and the engine's loop is told to
    // stop.
    EXPECT_TRUE(SimulatedVornSdk::ExitRequested());
    EXPECT_TRUE(engine::Loop::QuitRequested());
}

}  // namespace
}  // namespace pf::test
