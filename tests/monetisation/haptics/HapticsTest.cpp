// Each feedback kind on the simulated vibrator, on both sides of Android 8 (API 26).
#include <gtest/gtest.h>

#include "engine/device/AndroidSimulation.h"
#include "monetisation/Vorn/ToolManager.h"
#include "tests/monetisation/MonetisationTest.h"

namespace pf::test {
namespace {

using Calls = std::vector<std::string>;

// Plays haptics on a simulated vibrator that records each Java call as text, then compares the
// recorded calls. A test picks an API level, which also enables the component, and then calls the
// static functions under test. The simulation and the component's values are shared static state,
// so the call log is cleared after set-up and before each play.
class HapticsTest : public MonetisationTest {
protected:
    // The phone at an API level, with the haptics component enabled on it.
    void Phone(int api) {
        // The phone has to be installed before the component is added: enabling it is what reads
        // the platform, as the default amplitude tests show. Clearing the log last leaves out the
        // calls made while enabling.
        engine::AndroidSimulation::Install(api);
        engine::GameObject::Create("Haptics")->AddComponent<AndroidTriggerHaptics>();
        engine::AndroidSimulation::ClearCalls();
    }
    static Calls Played(HapticKind kind) {
        engine::AndroidSimulation::ClearCalls();
        AndroidTriggerHaptics::Play(kind);
        return engine::AndroidSimulation::Calls();
    }
};

struct KindCase {
    HapticKind kind;
    Calls api30;
    Calls api23;
};

TEST_F(HapticsTest, EachKindTakesItsApiLevelsPath) {
    const std::string effect = "vibrate(VibrationEffect)";
    // On API 30 a play takes two calls, building the effect and then vibrating with it, and the
    // kinds differ by amplitude. On API 23 amplitude can't be passed, so the single kinds all
    // become vibrate(13L). Success pairs the times 13,4,13,4,13 with 20,0,50,0,80, three rising
    // pulses with silent gaps, and Failure runs them downwards. None makes no call, while the
    // unknown kind 42 still vibrates, with amplitude -1.
    const KindCase cases[] = {
        {HapticKind::SelectionChange, {"createOneShot(13L,20)", effect}, {"vibrate(13L)"}},
        {HapticKind::ImpactLight, {"createOneShot(13L,30)", effect}, {"vibrate(13L)"}},
        {HapticKind::ImpactMedium, {"createOneShot(13L,50)", effect}, {"vibrate(13L)"}},
        {HapticKind::ImpactHeavy, {"createOneShot(13L,80)", effect}, {"vibrate(13L)"}},
        {HapticKind::Success, {"createWaveform(long[13,4,13,4,13],int[20,0,50,0,80],-1)", effect},
         {"vibrate(long[13,4,13,4,13],-1)"}},
        {HapticKind::Warning, {"createOneShot(13L,100)", effect}, {"vibrate(13L)"}},
        {HapticKind::Failure, {"createWaveform(long[13,4,13,4,13],int[80,0,50,0,20],-1)", effect},
         {"vibrate(long[13,4,13,4,13],-1)"}},
        {HapticKind::None, {}, {}},
        {static_cast<HapticKind>(42), {"createOneShot(13L,-1)", effect}, {"vibrate(13L)"}},
    };
    Phone(30);
    for (const auto& c : cases) EXPECT_EQ(Played(c.kind), c.api30) << static_cast<int>(c.kind);
    Phone(23);
    for (const auto& c : cases) EXPECT_EQ(Played(c.kind), c.api23) << static_cast<int>(c.kind);
}

TEST_F(HapticsTest, DefaultAmplitudeComesFromThePlatformOnNewerPhonesOnly) {
    Phone(26);
    EXPECT_EQ(AndroidTriggerHaptics::defaultAmplitude, engine::AndroidSimulation::kDefaultAmplitude);
    // Static values outlast the first phone, so the handles are reset before the second is
    // installed. The 0 then belongs to API 25.
    AndroidTriggerHaptics::ResetHandles();
    Phone(25);
    EXPECT_EQ(AndroidTriggerHaptics::defaultAmplitude, 0);
}

TEST_F(HapticsTest, AmplitudeControlIsNotAskedOfOlderPhones) {
    Phone(23);
    EXPECT_FALSE(AndroidTriggerHaptics::HasAmplituideControl());
    // The Java method arrived with API 26, so an older phone must get its answer from the level
    // alone, without a call.
    EXPECT_TRUE(engine::AndroidSimulation::Calls().empty());
    Phone(30);
    EXPECT_TRUE(AndroidTriggerHaptics::HasAmplituideControl());
    EXPECT_EQ(engine::AndroidSimulation::Calls(), Calls{"hasAmplitudeControl()"});
    EXPECT_TRUE(AndroidTriggerHaptics::HasVibrator());
    AndroidTriggerHaptics::Cancel();
    EXPECT_EQ(engine::AndroidSimulation::Calls().back(), "cancel()");
}

TEST_F(HapticsTest, NothingBeforeTheComponentIsEnabled) {
    AndroidTriggerHaptics::Play(HapticKind::ImpactHeavy);
    AndroidTriggerHaptics::CreateWaveform({13, 4, 13}, -1);
    EXPECT_FALSE(AndroidTriggerHaptics::HasVibrator());
    EXPECT_TRUE(engine::AndroidSimulation::Calls().empty());
}

TEST_F(HapticsTest, TheSdksOwnShortVibrationGoesThroughItsBridge) {
    Vorn::ToolManager::Instance()->ShockPhone();
    EXPECT_EQ(SimulatedVornSdk::CallCount("shockPhone"), 1);
}

}  // namespace
}  // namespace pf::test
