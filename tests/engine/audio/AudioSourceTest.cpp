/*
 * Checks AudioSource playback from the call to Play down to the mixed samples. Most tests use the
 * silent back end, where stepping frames moves sounds along, so lengths are counted in frames and
 * no device is needed. Levels are checked by pulling samples straight from the mixer, after a Step
 * where a component's setting has to reach it first. The last two tests install the SDL back end,
 * one to see it run the mix by itself and one to see it fail to open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneTypes.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Seconds in one Step; 30 steps make 0.5 s.
constexpr double Frame = 1.0 / 60.0;

// Gives each test a fresh audio system with the silent back end and an empty resource cache. The
// audio is reset before the engine is torn down, the reverse of the set-up order.
class AudioSourceTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::Reset();
        null = &Audio::InstallNull();
        Resources::SetRoot(PF_FIXTURES_DIR);
        Resources::UnloadAll();
    }
    void TearDown() override {
        Audio::Reset();
        EngineTest::TearDown();
    }
    AudioSource* MakeSource(const std::string& name) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        // Off, so that a source starts only when a test asks for it.
        s->playOnAwake = false;
        return s;
    }
    // Frames stepped until the source stops playing (or `limit` frames).
    int FramesUntilSilent(AudioSource* s, int limit = 600) {
        // The limit, 10 s of frames by default, keeps a sound that never ends from hanging the
        // test; the count returned then fails the caller's check. A paused source counts as silent
        // and gives 0.
        int n = 0;
        while (s->isPlaying() && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
    std::vector<float> MixNow(int frames) {
        // Two floats a frame, left and right interleaved.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        Audio::Mixer().Mix(out.data(), frames);
        return out;
    }
    // Not owned; the tests that install another back end do not use it afterwards.
    NullAudioBackend* null = nullptr;
};

TEST_F(AudioSourceTest, ASourceWithAMissingClipLogsAndPlaysNothing) {
    ScopedLogCapture log;
    AudioSource* s = MakeSource("Money");
    // The load gives null, so both Play and PlayOneShot below run without a clip and must warn
    // rather than fail.
    s->clip = Resources::Load<AudioClip>("audio/Missing");
    EXPECT_TRUE(log.Contains("Audio clip not found: audio/Missing", LogLevel::Warning));

    s->Play();
    s->PlayOneShot(s->clip);
    EXPECT_TRUE(log.Contains("Audio source 'Money' has no clip to play", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("one-shot was asked without a clip", LogLevel::Warning));
    EXPECT_FALSE(s->isPlaying());
    Step(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(null->PlayedSounds().empty());
    EXPECT_EQ(Audio::Mixer().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, TheSilentBackEndNeverReadsAFilesSamplesAndASoundingOneDoes) {
    auto clip = Resources::Load<AudioClip>("audio/tone");
    ASSERT_TRUE(clip);
    AudioSource* s = MakeSource("Tone");
    s->clip = clip;
    s->Play();
    // The tone lasts 400 / 8000 = 0.05 s: 2 frames (0.033 s) fall inside it and 7 (0.117 s) lie
    // beyond. The length is known without the samples, so the silent back end can time the sound
    // without reading them.
    Step(2);
    EXPECT_TRUE(s->isPlaying());
    Step(5);
    EXPECT_FALSE(s->isPlaying()) << "it still lasts its length";
    EXPECT_FALSE(clip->IsDecoded());

    // A back end that makes sound has the samples read as the sound starts, on this thread.
    Audio::Mixer().SetRenders(true);
    s->Play();
    EXPECT_TRUE(clip->IsDecoded());
    Audio::Mixer().SetRenders(false);
}

TEST_F(AudioSourceTest, AOneShotPlaysItsClipForItsLength) {
    AudioSource* s = MakeSource("Coin");
    s->volume = 0.8f;
    // The one-shot's own volume multiplies the source's: 0.8 * 0.5 = 0.4.
    s->PlayOneShot(audiotest::Level("coin", 0.5), 0.5f);
    ASSERT_EQ(null->PlayedSounds().size(), 1u);
    const auto& played = null->PlayedSounds()[0];
    EXPECT_EQ(played.clip, "coin");
    EXPECT_TRUE(played.oneShot);
    EXPECT_FLOAT_EQ(played.volume, 0.4f);

    // The checks lie one frame either side of the 0.5 s end, so rounding at exactly 30 frames
    // cannot decide them.
    Step(29);  // 0.483 s
    EXPECT_TRUE(s->isPlaying());
    Step(2);  // 0.517 s
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchDividesThePlayingTime) {
    struct Case {
        float pitch;
        double seconds;
    };
    // The 0.5 s clip lasts 0.5 / pitch, so pitch 2 ends after about 15 frames. One frame of slack
    // is allowed because the end is only noticed at a step.
    for (Case c : {Case{1.0f, 0.5}, Case{0.5f, 1.0}, Case{2.0f, 0.25}}) {
        AudioSource* s = MakeSource("Plop");
        s->clip = audiotest::Level("plop", 0.5);
        s->pitch = c.pitch;
        s->Play();
        int frames = FramesUntilSilent(s);
        EXPECT_NEAR(frames * Frame, c.seconds, Frame) << "pitch " << c.pitch;
    }
}

TEST_F(AudioSourceTest, PlayRestartsLoopKeepsGoingAndStopRewinds) {
    AudioSource* s = MakeSource("Music0");
    s->clip = audiotest::Level("music", 0.5);
    s->loop = true;
    s->Play();
    Step(15);
    EXPECT_NEAR(s->time(), 0.25, 0.001);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // 60 frames are 1 s, exactly two turns of the 0.5 s clip, so the time is back near 0.
    Step(60);  // twice the clip's length
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.0, 0.001);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // Only the two Play calls count; the turns of the loop do not.
    EXPECT_EQ(null->PlayCount("music"), 2);
}

TEST_F(AudioSourceTest, PauseHoldsThePlacePlayingWasAt) {
    AudioSource* s = MakeSource("Rain");
    s->clip = audiotest::Level("rain", 0.5);
    s->Play();
    Step(12);  // 0.2 s
    s->Pause();
    Step(60);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2, 0.001);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // 0.5 - 0.2 = 0.3 s are left, so the paused frames used up nothing.
    EXPECT_NEAR(FramesUntilSilent(s) * Frame, 0.3, Frame);
}

TEST_F(AudioSourceTest, SoundPlaysOnRealTimeNotGameTime) {
    AudioSource* s = MakeSource("Click");
    s->clip = audiotest::Level("click", 0.5);
    s->Play();
    // With game time stopped, the sound must still end after its 30 frames.
    Time::SetTimeScale(0);
    EXPECT_NEAR(FramesUntilSilent(s) * Frame, 0.5, Frame);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySound) {
    AudioSource* s = MakeSource("Truck");
    s->clip = audiotest::Level("truck", 0.5);
    s->Play();
    AudioListener::SetPause(true);
    Step(60);
    // Unlike Pause on the source, a listener pause leaves isPlaying true, even though 60 frames
    // would have outlasted the clip.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    AudioListener::SetPause(false);
    EXPECT_NEAR(FramesUntilSilent(s) * Frame, 0.5, Frame);
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsAndPlayOnAwakePlaysOnEnable) {
    AudioSource* s = MakeSource("Water");
    s->clip = audiotest::Level("water", 2.0);
    s->playOnAwake = true;
    // The source was added with playOnAwake off, so the object is switched off and on to enable it
    // again with the flag set. Playback starts within SetActive, with no step needed.
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());

    ScopedLogCapture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("disabled and cannot play", LogLevel::Warning));
}

TEST_F(AudioSourceTest, VolumeMuteAndGroupReachTheMixAtTheFrameEnd) {
    auto mixer = AudioMixer::Create("Main");
    mixer->AddGroup("Music");
    mixer->ExposeVolume("MusicVolume", "Music");
    AudioSource* s = MakeSource("Music1");
    s->clip = audiotest::Level("music", 10.0, 0.5f);
    s->outputAudioMixerGroup = mixer->FindGroup("Music");
    s->Play();
    s->volume = 0.5f;
    Step();
    // A constant level has an RMS equal to itself, so 0.5 from the clip times 0.5 from the source
    // gives 0.25.
    EXPECT_NEAR(audiotest::RmsLeft(MixNow(64)), 0.25, 1e-6);

    // No Step follows, so a mixer parameter must act on the next mix. Plain decibel conversion
    // would make -80 a gain of 0.0001 and leave a trace of sound; exact zeros are required, so -80
    // has to count as silence.
    mixer->SetFloat("MusicVolume", -80);
    auto muted = MixNow(64);
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float x) { return x == 0.0f; }));
    // Back to 0 dB, so that the silence below can come only from mute.
    mixer->SetFloat("MusicVolume", 0);

    s->mute = true;
    Step();
    EXPECT_EQ(audiotest::RmsLeft(MixNow(64)), 0.0);
    EXPECT_TRUE(s->isPlaying());  // muted, not stopped
}

TEST_F(AudioSourceTest, ALowPassOnTheListenerFiltersEverythingHeard) {
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<AudioListener>();
    AudioSource* s = MakeSource("Waves0");
    s->clip = audiotest::Sine("high", 12000, 1.0, 48000);
    s->loop = true;
    s->Play();
    Step();
    // The unfiltered level is the yardstick for both later checks. The 12000 Hz tone lies far
    // above the 3444 Hz cutoff, so the filter must remove most of it.
    const double open = audiotest::RmsLeft(MixNow(4000), 1000);

    auto* filter = camera->AddComponent<AudioLowPassFilter>();
    filter->cutoffFrequency = 3444;
    Step();
    EXPECT_LT(audiotest::RmsLeft(MixNow(4000), 1000), 0.2 * open);

    filter->SetEnabled(false);
    Step();
    EXPECT_NEAR(audiotest::RmsLeft(MixNow(4000), 1000), open, 0.05 * open);
}

TEST_F(AudioSourceTest, SceneDataNamesClipAndMixerGroupByPath) {
    static std::once_flag once;
    // Type registration is global to the process, so it must not run again if the test is
    // repeated.
    std::call_once(once, [] {
        RegisterSceneTypes();
        RegisterAudioTypes();
    });
    auto node = Json::parse(R"({"name": "Sounds", "components": [{"type": "Engine.AudioSource",
        "clip": "audio/tone", "volume": 0.3, "loop": true, "playOnAwake": false,
        "outputAudioMixerGroup": "audio/TestMixer:Music"}]})");
    GameObject* go = SceneFile::Build(node, nullptr, "sounds.json");
    ASSERT_TRUE(go);
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->Name(), "audio/tone");
    EXPECT_FLOAT_EQ(s->volume, 0.3f);
    EXPECT_TRUE(s->loop);
    ASSERT_TRUE(s->outputAudioMixerGroup);
    EXPECT_EQ(s->outputAudioMixerGroup->Name(), "Music");
    // The group must belong to the same mixer instance that the path loads; a second copy would
    // not follow volumes set on the shared one.
    EXPECT_EQ(s->outputAudioMixerGroup->audioMixer(), Resources::Load<AudioMixer>("audio/TestMixer"));
    // Writing the object back must give the same text, with the mixer's path before the colon and
    // the group's name after it.
    EXPECT_EQ(SceneFile::Serialize(go)["components"][0]["outputAudioMixerGroup"], "audio/TestMixer:Music");
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
}

TEST_F(AudioSourceTest, SdlBackEndPullsTheMixOnItsOwnThread) {
    // SDL's dummy driver consumes sound in real time without a device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& backend = Audio::Install(std::make_unique<SdlAudioBackend>());
    ASSERT_EQ(backend.Name(), "sdl");
    AudioSource* s = MakeSource("Tick");
    s->clip = audiotest::Level("tick", 10.0);
    s->Play();
    // No Step is called, so only the back end's own thread can move the time. The wait is at most
    // 500 * 10 ms = 5 s, shorter than the 10 s clip, so the sound cannot end meanwhile.
    for (int i = 0; i < 500 && s->time() == 0.0f; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(s->time(), 0.0f);
    Audio::InstallNull();
}

TEST_F(AudioSourceTest, ABackEndThatCannotOpenFallsBackToSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ScopedLogCapture log;
    // Install returns the back end really in use, here the silent one, so callers must go by the
    // result and not by what they passed in.
    auto& backend = Audio::Install(std::make_unique<SdlAudioBackend>());
    EXPECT_EQ(backend.Name(), "null");
    EXPECT_TRUE(log.Contains("playing silently", LogLevel::Warning));
    // The environment belongs to the whole process, so a working driver name is put back for tests
    // that run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
