/*
 * Plays synthetic clips into a SoftwareMixer, pulls interleaved stereo frames from it by hand and
 * compares them with values worked out beforehand. Playback moves on with the Mix and Advance
 * calls the tests make, so positions and endings can be checked to the frame without waiting.
 * Constant-level clips let a gain be read directly as the peak of the output. Voices reach a mixer
 * group through their VoiceParams, and a volume set on the group while they play shows in the next
 * block. The last test loads an AudioMixer from JSON and checks what it keeps and what it warns
 * about.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoftwareMixer.h"
#include "engine/log/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;

namespace {

// Each call carries on where the previous one stopped, so splitting a run into several calls steps
// through a clip. The buffer holds two floats per frame.
std::vector<float> MixFrames(SoftwareMixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    m.Mix(out.data(), frames);
    return out;
}

VoiceParams Pitched(float pitch) {
    VoiceParams p;
    p.pitch = pitch;
    return p;
}
VoiceParams Routed(std::shared_ptr<AudioMixerGroup> group) {
    VoiceParams p;
    p.group = std::move(group);
    return p;
}
VoiceParams Looping() {
    VoiceParams p;
    p.loop = true;
    return p;
}

// The peak over both channels, whatever its sign; 0 for an empty buffer.
float MaxAbs(const std::vector<float>& v) {
    float m = 0;
    for (float x : v) m = std::max(m, std::abs(x));
    return m;
}

// The groups are given no parent, which puts them under Master. SetFloat takes the exposed
// parameter name, not the name of the group.
std::shared_ptr<AudioMixer> TwoGroupMixer() {
    auto mixer = AudioMixer::Create("Main");
    mixer->AddGroup("SFX");
    mixer->AddGroup("Music");
    mixer->ExposeVolume("SFXVolume", "SFX");
    mixer->ExposeVolume("MusicVolume", "Music");
    return mixer;
}

TEST(SoftwareMixer, ResamplesWithLinearInterpolation) {
    // A ramp 0, 0.01, 0.02, ... at half the output rate: every other output frame falls
    // half-way between two clip frames.
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[i] = i / 100.0f;
    auto clip = AudioClip::FromSamples("ramp", 24000, 1, ramp);

    // 24000 / 48000 moves half a clip frame per output frame. Output frame 3 reads position 1.5,
    // between 0.01 and 0.02, so 0.015 = 3 / 200 is expected.
    SoftwareMixer m(48000);
    m.Play(clip, {});
    auto out = MixFrames(m, 20);
    for (int k = 0; k < 20; ++k) {
        EXPECT_NEAR(out[2 * k], k / 200.0f, 1e-6f) << k;
        EXPECT_EQ(out[2 * k], out[2 * k + 1]) << "a mono clip plays on both sides";
    }

    // At equal rates pitch 2 steps two clip frames at a time: output frame 3 is clip frame 6, or
    // 0.06.
    SoftwareMixer faster(24000);
    faster.Play(clip, Pitched(2.0f));
    out = MixFrames(faster, 10);
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(out[2 * k], 2 * k / 100.0f, 1e-6f) << k;
}

TEST(SoftwareMixer, AMutedGroupMixesToExactZeros) {
    auto mixer = TwoGroupMixer();
    auto clip = audiotest::Level("level", 1.0, 0.5f, 8000);
    SoftwareMixer m(8000);
    m.Play(clip, Routed(mixer->FindGroup("Music")));
    // A baseline at the default volume. Without it the zeros below could also come from a voice
    // that never played.
    EXPECT_NEAR(MaxAbs(MixFrames(m, 64)), 0.5f, 1e-6f);

    struct Case {
        float db;
        float expected;
    };
    // -6.0206 dB is a factor of one half, so 0.5 becomes 0.25. The plain formula would turn -80 dB
    // into a factor of 0.0001, not 0, so silence at that level has to be a case of its own.
    for (Case c : {Case{-80.0f, 0.0f}, Case{-140.0f, 0.0f}, Case{-6.0206f, 0.25f}, Case{0.0f, 0.5f}}) {
        ASSERT_TRUE(mixer->SetFloat("MusicVolume", c.db));
        // The five blocks use 320 of the clip's 8000 frames, so the voice cannot run out. The new
        // volume has to hold from the first frame of a block: a fade would leave samples that are
        // not zero.
        auto out = MixFrames(m, 64);
        if (c.expected == 0.0f)
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; })) << c.db << " dB";
        else
            EXPECT_NEAR(MaxAbs(out), c.expected, 1e-3f) << c.db << " dB";
    }
    float db = 0;
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -140.0f));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_EQ(db, -140.0f);  // reads back as set, though the gain stops at silence
}

TEST(SoftwareMixer, GroupsScaleOnlyTheirOwnSoundsAndFollowTheirParent) {
    auto mixer = TwoGroupMixer();
    SoftwareMixer m(8000);
    m.Play(audiotest::Level("sfx", 1.0, 0.25f, 8000), Routed(mixer->FindGroup("SFX")));
    m.Play(audiotest::Level("music", 1.0, 0.5f, 8000), Routed(mixer->FindGroup("Music")));
    mixer->SetFloat("MusicVolume", -80.0f);
    // With both groups audible the peak would be 0.75, so 0.25 shows that Music is gone and SFX is
    // untouched.
    EXPECT_NEAR(MaxAbs(MixFrames(m, 32)), 0.25f, 1e-6f);
    mixer->Master()->SetVolumeDecibels(-80.0f);
    // Both groups hang under Master, so its volume silences them together, SFX included although
    // its own volume was never changed.
    EXPECT_EQ(MaxAbs(MixFrames(m, 32)), 0.0f);
}

TEST(SoftwareMixer, AMutedVoiceStillMovesOnAndEnds) {
    auto mixer = TwoGroupMixer();
    mixer->SetFloat("SFXVolume", -80.0f);
    SoftwareMixer m(1000);
    // 0.1 seconds at 1000 Hz is 100 frames. After 99 the voice still has one left, and the next
    // two carry it past the end. A mixer that skipped silent voices would keep it active for good.
    VoiceId id = m.Play(audiotest::Level("short", 0.1, 0.5f, 1000), Routed(mixer->FindGroup("SFX")));
    MixFrames(m, 99);
    EXPECT_TRUE(m.IsActive(id));
    MixFrames(m, 2);
    EXPECT_FALSE(m.IsActive(id));
}

TEST(SoftwareMixer, LowPassAttenuatesAHighSineAndPassesALowOne) {
    const int rate = 48000;
    auto high = audiotest::Sine("high", 12000, 0.2, rate);
    auto low = audiotest::Sine("low", 200, 0.2, rate);
    // The first 2000 of 8000 frames are left out of the measurement. The clips last 9600 frames,
    // so no silence after their end gets into it.
    const size_t settle = 2000;  // frames for the filter to settle

    for (bool onMaster : {false, true}) {
        SoftwareMixer m(rate);
        VoiceParams p;
        // The listener's filter belongs to the mixer and the source's to the voice. `p` is used
        // again for the low sine below, so it carries the source filter there, while the
        // listener's has to be set again on the second mixer.
        if (onMaster) m.SetMasterLowPass(1000.0f, 1.0f);
        else p.lowPassCutoff = 1000.0f;
        m.Play(high, p);
        double filtered = audiotest::RmsLeft(MixFrames(m, 8000), settle);
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354, so the limit is about
        // 0.011. A first-order filter at 1000 Hz leaves well over 3% of a 12000 Hz tone; the bound
        // asks for a steeper one.
        EXPECT_LT(filtered, 0.03 * (0.5 / std::sqrt(2.0))) << (onMaster ? "listener" : "source");

        // A fresh mixer, so neither the high sine nor the state of its filter leaks into the
        // second measurement.
        SoftwareMixer n(rate);
        if (onMaster) n.SetMasterLowPass(1000.0f, 1.0f);
        n.Play(low, p);
        double passed = audiotest::RmsLeft(MixFrames(n, 8000), settle);
        EXPECT_GT(passed, 0.9 * (0.5 / std::sqrt(2.0))) << (onMaster ? "listener" : "source");
    }

    // Shows that the high sine comes through at full strength without a filter, so the loss
    // measured above is the filter's doing.
    SoftwareMixer unfiltered(rate);
    unfiltered.Play(high, {});
    EXPECT_NEAR(audiotest::RmsLeft(MixFrames(unfiltered, 8000), settle), 0.5 / std::sqrt(2.0), 0.01);
}

TEST(SoftwareMixer, ListenerVolumeScalesAndPauseHoldsEverything) {
    SoftwareMixer m(1000);
    VoiceId id = m.Play(audiotest::Level("level", 1.0, 0.5f, 1000), {});
    m.SetMasterVolume(0.5f);
    EXPECT_NEAR(MaxAbs(MixFrames(m, 10)), 0.25f, 1e-6f);
    double before = m.Time(id);
    m.SetListenerPaused(true);
    // While the listener is paused, neither mixing nor Advance may move the voice; Time stays
    // exactly where it was.
    EXPECT_EQ(MaxAbs(MixFrames(m, 100)), 0.0f);
    m.Advance(0.5);
    EXPECT_DOUBLE_EQ(m.Time(id), before);
    m.SetListenerPaused(false);
    // The 10 frames mixed before the pause plus 0.5 seconds stay inside the 1-second clip, so the
    // voice is still there to be asked for its time.
    m.Advance(0.5);
    EXPECT_NEAR(m.Time(id), before + 0.5, 1e-9);
}

TEST(SoftwareMixer, LoopingWrapsAndStopRemoves) {
    SoftwareMixer m(1000);
    VoiceId id = m.Play(audiotest::Level("loop", 0.1, 0.5f, 1000), Looping());
    // Advance moves voices without rendering. 0.25 seconds in a 0.1-second loop is two whole
    // rounds and 0.05 left over.
    m.Advance(0.25);
    EXPECT_TRUE(m.IsActive(id));
    EXPECT_NEAR(m.Time(id), 0.05, 1e-9);
    m.Stop(id);
    EXPECT_FALSE(m.IsActive(id));
    EXPECT_EQ(m.ActiveVoiceCount(), 0);
}

TEST(SoftwareMixer, LoudSumsAreClampedToFullScale) {
    SoftwareMixer m(1000);
    // Four voices at 0.9 add up to 3.6, which must come out as exactly 1.
    for (int i = 0; i < 4; ++i) m.Play(audiotest::Level("loud", 1.0, 0.9f, 1000), {});
    EXPECT_EQ(MaxAbs(MixFrames(m, 10)), 1.0f);
}

TEST(AudioMixerAsset, ReadsGroupsAndExposedParametersFromJson) {
    ScopedLogCapture log;
    // Holds two bad entries among good ones: a group whose parent does not exist, and a parameter
    // aimed at that group. The group is left out, both draw a warning, and the rest still loads.
    auto doc = Json::parse(R"({"groups": [{"name": "SFX"}, {"name": "Music", "volume": -6},
                                          {"name": "Stray", "parent": "Nowhere"}],
                               "exposed": {"SFXVolume": "SFX", "MusicVolume": "Music", "Lost": "Stray"}})");
    auto mixer = AudioMixer::FromJson(doc, "audio/Main");
    ASSERT_TRUE(mixer);
    ASSERT_TRUE(mixer->FindGroup("Music"));
    // A group that names no parent is placed under Master.
    EXPECT_EQ(mixer->FindGroup("Music")->Parent(), mixer->Master());
    EXPECT_EQ(mixer->FindGroup("Music")->VolumeDecibels(), -6.0f);
    EXPECT_EQ(mixer->FindGroup("Stray"), nullptr);
    EXPECT_TRUE(log.Contains("unknown parent 'Nowhere'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("parameter 'Lost'", LogLevel::Warning));
    EXPECT_TRUE(mixer->SetFloat("SFXVolume", -80));
    EXPECT_EQ(mixer->FindGroup("SFX")->Gain(), 0.0f);
    // An unknown parameter is refused with false and a warning.
    EXPECT_FALSE(mixer->SetFloat("VoiceVolume", 0));
    EXPECT_TRUE(log.Contains("no exposed parameter 'VoiceVolume'", LogLevel::Warning));
}

}  // namespace
