// The farm's sound: sounds by name, rate limits, copies, music and ambience, fades, ad muting,
// the small pooled sound manager and the farmer's sounds.
#include <gtest/gtest.h>

#include "core/AudioMrg.h"
#include "core/FarmSoundManager.h"
#include "core/HumanSoundBridge.h"
#include "core/PlayerSoundController.h"
#include "core/WorkerSoundController.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/prefs/Prefs.h"
#include "monetisation/AdsManager.h"
#include "actors/PlayerController.h"
#include "engine/scene/SceneManager.h"
#include "tests/core/gamecontroller/GameControllerTest.h"
#include "world/Parcel.h"
#include "tests/core/sound/TestSounds.h"

using engine::AudioSource;
using namespace pf::test;

namespace {

// Narrows the shared helper to the two values these tests vary. The samples keep its default
// level, and 0.1 s comes to 100 samples.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) { return TestClip(name, seconds); }

// Puts a silent, recording back end and a two-group mixer on top of the game controller fixture.
// Tests act through a sound manager, move time on with RunFor or Step, then read from the back end
// which clips were started, in what order, and with what volume and pitch.
class SoundTest : public GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        // The fixture keeps a plain pointer to the installed back end and does not own it, so
        // nothing may use it once TearDown has called Audio::Reset.
        backend = &engine::Audio::InstallNull();
        mixer = engine::AudioMixer::Create("Mixer");
        mixer->AddGroup("SFX");
        mixer->AddGroup("Music");
        // Decibels looks groups up by these exposed names, not by the group names, so the two sets
        // of strings must stay in step.
        mixer->ExposeVolume("SFXVolume", "SFX");
        mixer->ExposeVolume("MusicVolume", "Music");
    }
    void TearDown() override {
        engine::Audio::Reset();
        GameControllerTest::TearDown();
    }
    // A sound manager with one source per name, each playing a clip of that name.
    FarmSoundManager* MakeSounds(const std::vector<std::pair<std::string, float>>& sounds) {
        std::vector<std::pair<std::string, std::shared_ptr<engine::AudioClip>>> clips;
        for (const auto& [name, seconds] : sounds) clips.emplace_back(name, Clip(name, seconds));
        return MakeFarmSounds(clips, mixer);
    }
    // Reads a group's exposed volume back from the mixer: in these tests 0 means heard and -140
    // means muted.
    float Decibels(const char* parameter) {
        float v = 0;
        mixer->GetFloat(parameter, v);
        return v;
    }
    int Plays(const std::string& clip) { return backend->PlayCount(clip); }

    engine::NullAudioBackend* backend = nullptr;
    std::shared_ptr<engine::AudioMixer> mixer;
};

TEST_F(SoundTest, PlayOnceWaitsMoreThanItsDelayPerNameOrAlias) {
    FarmSoundManager* sound = MakeSounds({{"Money", 0.1f}, {"Coin", 0.1f}});
    // The calls come at about 0, 0.3 and 0.6 s, all within the 1 s delay, so the first alone is
    // heard. The loop ends at 0.9 s, still too early for another.
    for (int i = 0; i < 3; ++i) {
        sound->PlayOnce("Money", false, 1, 1, 1);
        RunFor(0.3);
    }
    EXPECT_EQ(Plays("Money"), 1);
    // Now at about 1.1 s, counted from the play that was heard. Had the refused call at 0.6 s
    // restarted the wait, this one would be refused too.
    RunFor(0.2);
    sound->PlayOnce("Money", false, 1, 1, 1);
    EXPECT_EQ(Plays("Money"), 2);

    // Both calls carry the alias "Cash" and no time passes between them. The first takes the
    // alias's turn, so the second is dropped although it names another sound.
    sound->PlayOnce("Coin", false, 1, 1, 1, "Cash");
    sound->PlayOnce("Money", false, 1, 1, 1, "Cash");
    EXPECT_EQ(Plays("Coin"), 1);
    EXPECT_EQ(Plays("Money"), 2);
}

TEST_F(SoundTest, AMissingNameIsLoggedAndPlaysNothing) {
    FarmSoundManager* sound = MakeSounds({{"Money", 0.1f}});
    // The capture has to exist before the calls, as it is what the error counts below are read
    // from.
    engine::ScopedLogCapture log;
    EXPECT_EQ(sound->Play("Nope"), nullptr);
    sound->PlayOnce("Nope", false, 1, 1, 1, "Unknown");
    EXPECT_TRUE(log.Contains("No Audio source named Nope", engine::LogLevel::Error));
    // One error from Play and one from PlayOnce: the rate limit does not swallow the report, and
    // an alias does not stand in for a missing source.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(backend->PlayedSounds().empty());
}

TEST_F(SoundTest, CopiesOverlapAndLiveAsLongAsTheirSlowedClip) {
    FarmSoundManager* sound = MakeSounds({{"CropPlop", 1.0f}});
    AudioSource* own = sound->Source("CropPlop");
    EXPECT_EQ(sound->Play("CropPlop"), own);
    EXPECT_EQ(sound->Play("CropPlop"), own);  // restarts the same source

    // With the copy flag set, each play gets a source of its own under the manager, so sounds can
    // overlap where a plain Play would cut the running one short.
    AudioSource* slow = sound->Play("CropPlop", true, 1, 0.5f);
    AudioSource* other = sound->Play("CropPlop", true, 1, 1.2f);
    ASSERT_TRUE(slow && other);
    EXPECT_NE(slow, own);
    EXPECT_NE(slow, other);
    EXPECT_EQ(slow->transform()->parent(), sound->transform());
    // The copies are destroyed while the test runs. A Ref turns false when its object goes,
    // whereas the raw pointers above would dangle.
    engine::Ref<AudioSource> slowRef(slow), otherRef(other);
    // Playing at a lower pitch takes longer, so the lifetimes are about 0.93 s for the fast copy
    // and 2.1 s for the slow one. The checks at 1.5 s and 2.2 s fall on either side of the slow
    // copy's end.
    RunFor(1.5);
    EXPECT_FALSE(otherRef);  // 1 s / 1.2 + 0.1 s
    ASSERT_TRUE(slowRef);    // 1 s / 0.5 + 0.1 s
    EXPECT_TRUE(slowRef->isPlaying());
    RunFor(0.7);
    EXPECT_FALSE(slowRef);
}

TEST_F(SoundTest, InitStartsAmbienceAndMusicThenCyclesAfterThePause) {
    FarmSoundManager* sound = MakeSounds({{"Waves0", 4}, {"Waves1", 4}, {"Ambient0", 4}, {"Ambient1", 4},
                                          {"Music0", 2}, {"Music1", 3}});
    sound->SecondsBetweenMusics = 30;
    // With 4 s clips and this pause the ambience changes about every 14 s, which leaves room for
    // two changes before the last check. Together with the two opening sounds and Music1 that
    // makes the five plays counted there.
    sound->SecondsBetweenAmbients = 10;
    sound->Init();
    ASSERT_EQ(backend->PlayedSounds().size(), 2u);
    // rfind with position 0 is a prefix test. Either Waves clip may open the ambience, while the
    // first music is fixed.
    EXPECT_EQ(backend->PlayedSounds()[0].clip.rfind("Waves", 0), 0u);
    EXPECT_FLOAT_EQ(backend->PlayedSounds()[0].volume, 0.2f);
    EXPECT_EQ(backend->PlayedSounds()[1].clip, "Music0");
    EXPECT_FLOAT_EQ(backend->PlayedSounds()[1].volume, 0.15f);

    // Music0 lasts 2 s and the pause 30 s, so the change is due at 32 s. The checks stand at 31.9
    // s (not due), 32.1 s (due, old track still fading) and 32.6 s (new track started).
    RunFor(31.9);
    EXPECT_EQ(Plays("Music1"), 0);
    RunFor(0.2);
    EXPECT_EQ(Plays("Music1"), 0);  // the last track fades out first
    RunFor(0.5);
    EXPECT_EQ(Plays("Music1"), 1);
    EXPECT_EQ(sound->CurrentMusic(), sound->Source("Music1"));
    EXPECT_FLOAT_EQ(sound->CurrentMusic()->volume, 0.2f);
    // The ambience has moved on in the meantime.
    EXPECT_GE(backend->PlayedSounds().size(), 5u);
}

TEST_F(SoundTest, ANewTrackCancelsThePendingOne) {
    FarmSoundManager* sound = MakeSounds({{"Music0", 2}, {"Music1", 2}, {"GachaMusic", 2}});
    sound->PlayMusic("Music0", 0.2f, 1);
    sound->PlayMusic("Music1", 0.2f, 1);
    // All three requests arrive before any time passes. Music1 is still waiting for its turn when
    // this call replaces it, so it is dropped and not queued behind the new track.
    sound->PlayMusic("GachaMusic", 0.2f, 1);
    RunFor(1);
    EXPECT_EQ(Plays("Music1"), 0);
    EXPECT_EQ(Plays("GachaMusic"), 1);
}

TEST_F(SoundTest, RainFadesInAndOutAndStops) {
    FarmSoundManager* sound = MakeSounds({{"Rain", 10}});
    AudioSource* rain = sound->Source("Rain");
    sound->StartRain();
    RunFor(1);
    // Loose bounds, as the check only needs to find the fade under way after 1 s; by 2.1 s it must
    // have reached full volume.
    EXPECT_GT(rain->volume, 0.3f);
    EXPECT_LT(rain->volume, 0.9f);
    RunFor(1.1);
    EXPECT_FLOAT_EQ(rain->volume, 1);
    EXPECT_TRUE(rain->isPlaying());
    sound->StopRain();
    // The whole test lasts 6.2 s, less than the 10 s clip, so the source falls silent because
    // StopRain stopped it and not because the clip ran out.
    RunFor(4.1);
    EXPECT_FLOAT_EQ(rain->volume, 0);
    EXPECT_FALSE(rain->isPlaying());
}

TEST_F(SoundTest, WaterFadesReplaceEachOther) {
    FarmSoundManager* sound = MakeSounds({{"Water", 10}});
    AudioSource* water = sound->Source("Water");
    // Starts the fade-in from silence, so the final 0 shows that the volume came back down or
    // never stayed up.
    water->volume = 0;
    sound->EnableWater(true);
    RunFor(0.1);
    // Turned off 0.1 s into the fade-in. If both fades kept running, the first would go on raising
    // the volume against the second.
    sound->EnableWater(false);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(water->volume, 0);
}

TEST_F(SoundTest, TickDoesNotRestartWhilePlaying) {
    FarmSoundManager* sound = MakeSounds({{"Tick", 0.5f}});
    sound->Tick(1);
    // Dropped while the 0.5 s clip still plays, its new pitch included; the same call after 0.6 s
    // is the one that starts the clip at 1.2.
    sound->Tick(1.2f);
    EXPECT_EQ(Plays("Tick"), 1);
    RunFor(0.6);
    sound->Tick(1.2f);
    EXPECT_EQ(Plays("Tick"), 2);
    EXPECT_FLOAT_EQ(backend->PlayedSounds().back().pitch, 1.2f);
}

TEST_F(SoundTest, UnderWaterTheCameraHearsThroughALowPass) {
    FarmSoundManager* sound = MakeSounds({});
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // The filter goes onto the game's camera, so the camera must be handed to the game before the
    // underwater call.
    FarmScene s = Start([camera](FarmScene& scene) { scene.game->GameCamera = camera; });
    sound->SetSoundUnderwater();
    auto* filter = camera->GetComponent<engine::AudioLowPassFilter>();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->cutoffFrequency, FarmSoundManager::UnderwaterCutoff);
    EXPECT_TRUE(filter->enabled());
    // Going back switches the filter off but leaves the component on the camera, which is why the
    // pointer can still be read afterwards.
    sound->SetSoundBackToNormal();
    EXPECT_FALSE(filter->enabled());
}

TEST_F(SoundTest, AnAdMutesBothGroupsAndLeavingRestoresThePlayersSwitches) {
    MakeSounds({});
    FarmScene s = Start();
    // With the player's music switch off, the two groups start out different. That is what later
    // tells a true restore from simply opening both groups.
    s.game->Save->MusicActive = false;
    s.game->CheckSettingsValue();
    EXPECT_EQ(Decibels("SFXVolume"), 0);
    EXPECT_EQ(Decibels("MusicVolume"), -140);

    auto* ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    ads->_isInRewarded = true;
    // The flag is noticed during a frame, so a step is needed after each change before the mixer
    // shows it.
    Step();
    EXPECT_EQ(Decibels("SFXVolume"), -140);
    EXPECT_EQ(Decibels("MusicVolume"), -140);
    ads->_isInRewarded = false;
    Step();
    EXPECT_EQ(Decibels("SFXVolume"), 0);
    // Music stays muted after the ad because the saved switch still says off.
    EXPECT_EQ(Decibels("MusicVolume"), -140);
}

TEST_F(SoundTest, TheFarmerSwingsInTurnAndStepsOnWoodOrGrass) {
    FarmSoundManager* sound =
        MakeSounds({{"ScytheSwing1", 0.1f}, {"ScytheSwing2", 0.1f}, {"FootStepWood", 0.1f}, {"FootStepGrass", 0.1f},
                    {"Seeding0", 0.1f}, {"Seeding1", 0.1f}, {"Seeding2", 0.1f}, {"FishingRodSwing", 0.1f}});
    (void)sound;
    TinyMap m = ControllerMap();
    // The player starts on "S" and the "=" next to it is the bridge, so one short move changes the
    // ground from grass to wood.
    m.rows[1] = "S=..";  // a bridge beside the start
    FarmScene s = StartTiny(m);
    auto& sm = engine::SceneManager::Instance();
    // Batching holds back waking until both components are on the skin, so neither wakes without
    // the other being there.
    sm.BeginBatch();
    engine::GameObject* skin = engine::GameObject::Create("Skin", s.player->transform());
    auto* voice = skin->AddComponent<PlayerSoundController>();
    skin->AddComponent<HumanSoundBridge>();
    sm.EndBatch();
    Step();

    // Sends a named event to the skin just as a playing clip would, so no animator or clip is
    // needed.
    auto event = [skin](const char* name) {
        engine::AnimationEvent e;
        e.functionName = name;
        engine::SendAnimationEvent(skin, e);
    };
    event("PlaySwing");
    event("PlaySwing");
    event("PlaySwing");
    std::vector<std::string> swings;
    for (const auto& p : backend->PlayedSounds()) {
        swings.push_back(p.clip);
        // The pitch may differ from play to play, so a range is checked, while the volume is
        // fixed.
        EXPECT_FLOAT_EQ(p.volume, 0.5f);
        EXPECT_GE(p.pitch, 0.9f);
        EXPECT_LE(p.pitch, 1.1f);
    }
    // The two swing clips alternate, so the third swing is back at the first clip.
    EXPECT_EQ(swings, (std::vector<std::string>{"ScytheSwing1", "ScytheSwing2", "ScytheSwing1"}));

    event("PlayFootStep");
    EXPECT_EQ(backend->PlayedSounds().back().clip, "FootStepGrass");
    EXPECT_FLOAT_EQ(backend->PlayedSounds().back().volume, 0.7f);
    // Moves the player straight onto the bridge without a step in between; the ground is looked up
    // when the footstep event comes.
    s.player->transform()->SetPosition(ParcelAt(1, -3)->transform()->Position());
    event("PlayFootStep");
    EXPECT_EQ(backend->PlayedSounds().back().clip, "FootStepWood");
    event("PlayStartFishing");
    EXPECT_EQ(backend->PlayedSounds().back().clip, "FishingRodSwing");
    voice->Seeding();
    // Any of the three Seeding clips will do, hence the prefix test.
    EXPECT_EQ(backend->PlayedSounds().back().clip.rfind("Seeding", 0), 0u);

    const size_t heard = backend->PlayedSounds().size();
    // The count was taken just before, so an unchanged size means that neither event got through.
    voice->Disabled = true;
    event("PlaySwing");
    event("PlayFootStep");
    EXPECT_EQ(backend->PlayedSounds().size(), heard);
}

TEST_F(SoundTest, AWorkersSkinIsSilent) {
    // The step and swing clips do exist here, so the silence comes from the worker's controller
    // and not from missing names.
    MakeSounds({{"FootStepGrass", 0.1f}, {"ScytheSwing1", 0.1f}});
    engine::GameObject* skin = engine::GameObject::Create("WorkerSkin");
    skin->AddComponent<WorkerSoundController>();
    skin->AddComponent<HumanSoundBridge>();
    Step();
    engine::AnimationEvent e;
    for (const char* name : {"PlayFootStep", "PlaySwing", "PlayStartFishing"}) {
        e.functionName = name;
        engine::SendAnimationEvent(skin, e);
    }
    EXPECT_TRUE(backend->PlayedSounds().empty());
}

TEST_F(SoundTest, ThePoolLendsFinishedSourcesAgain) {
    auto* mrg = engine::GameObject::Create("AudioMrg")->AddComponent<AudioMrg>();
    AudioSourcePool& pool = *mrg->audioSourcePool;
    auto tree = Clip("tree", 0.2f);
    auto seed = Clip("seed", 0.2f);
    AudioSource* first = pool.Play(tree, false);
    // The first source is still playing, so the pool has to make another one.
    AudioSource* second = pool.Play(seed, false);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform()->parent(), mrg->transform());
    EXPECT_EQ(first->gameObject()->Name(), "audio Source");
    EXPECT_TRUE(pool.IsPlaying(tree));
    EXPECT_EQ(pool.GetInUse(seed), second);

    RunFor(0.3);
    EXPECT_FALSE(pool.IsPlaying(tree));
    AudioSource* again = pool.Play(seed, true);
    EXPECT_TRUE(again == first || again == second);
    // Still two children: the third play reused a finished source. Which of the two is left open.
    EXPECT_EQ(mrg->transform()->childCount(), 2);
    EXPECT_TRUE(again->loop);
}

TEST_F(SoundTest, TheSmallManagersSwitchesLiveInThePreferences) {
    auto* mrg = engine::GameObject::Create("AudioMrg")->AddComponent<AudioMrg>();
    mrg->ToggleSound(false);
    mrg->ToggleVibrate(false);
    // The fallback of 1 differs from the expected 0, so a value that was never written would fail
    // the check.
    EXPECT_EQ(engine::Prefs::GetInt("isSoundActive", 1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("isVibrateActive", 1), 0);
    EXPECT_EQ(engine::AudioListener::Volume(), 0);

    // Sets the shared static switches by hand, so the second manager can only turn them off again
    // by reading the stored preferences when it wakes.
    AudioMrg::isSoundActive = AudioMrg::isVibrateActive = true;
    engine::GameObject::Create("AudioMrg2")->AddComponent<AudioMrg>();
    EXPECT_FALSE(AudioMrg::isSoundActive);
    EXPECT_FALSE(AudioMrg::isVibrateActive);
    mrg->ToggleSound(true);
    EXPECT_EQ(engine::AudioListener::Volume(), 1);
}

TEST_F(SoundTest, TheSmallManagerPlaysClipsFromTheSoundFolder) {
    auto* mrg = engine::GameObject::Create("AudioMrg")->AddComponent<AudioMrg>();
    Step();
    mrg->PlaySound("tree");
    EXPECT_TRUE(mrg->IsPlaying("tree"));
    // "moto" was not started, so the answer is given per clip and not for the manager as a whole.
    EXPECT_FALSE(mrg->IsPlaying("moto"));
    mrg->MuteSound();
    EXPECT_TRUE(mrg->IsMute("tree"));
    mrg->UnMuteSound();
    mrg->StopSound("tree");
    EXPECT_FALSE(mrg->IsPlaying("tree"));
}

}  // namespace
