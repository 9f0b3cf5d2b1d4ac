/*
 * Plays clips on a fixed step of 1/60 second and checks when the player reports being prepared,
 * started and at its end. The fixture's handlers turn each event into a string with its frame
 * number, so one comparison covers kind, order and timing. The tests then go through looping, a
 * stopped time scale, pausing, hiding, changing the clip, the placeholder colour and handler
 * ownership. The last test stands apart from the fixture and builds clips from a JSON table, with
 * defaults for bad or absent entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class VideoPlayerTest : public pf::test::EngineTest {
protected:
    // The handlers are added before the caller can call Play, which raises the first two events at
    // once, within the call. They write to `events` through the fixture.
    VideoPlayer* MakePlayer(double length, bool looping = false) {
        auto* p = GameObject::Create("Video")->AddComponent<VideoPlayer>();
        p->clip = std::make_shared<VideoClip>("World1", length, Color(0.2f, 0.6f, 0.4f));
        p->isLooping = looping;
        p->prepareCompleted.Add([this](VideoPlayer&) { events.push_back("prepared@" + std::to_string(Time::FrameCount())); });
        p->started.Add([this](VideoPlayer&) { events.push_back("started@" + std::to_string(Time::FrameCount())); });
        p->loopPointReached.Add([this](VideoPlayer&) { events.push_back("end@" + std::to_string(Time::FrameCount())); });
        return p;
    }
    std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, RaisesLoopPointReachedAfterItsLengthAndStops) {
    VideoPlayer* p = MakePlayer(2.0);
    p->Play();
    EXPECT_EQ(events, (std::vector<std::string>{"prepared@0", "started@0"}));
    Step(119);  // 1.98 s
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(events.size(), 2u);
    // 2.0 s is 120 frames, so the first of these two steps reaches the end and the second shows
    // that nothing follows it.
    Step(2);
    EXPECT_EQ(events.back(), "end@120");
    EXPECT_FALSE(p->isPlaying());
    Step(120);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(VideoPlayerTest, ALoopingPlayerRaisesItAtEveryPassAndKeepsPlaying) {
    VideoPlayer* p = MakePlayer(1.0, true);
    p->Play();
    // Three passes of 60 frames, plus one that leaves the time at 1/60 s: a loop carries on from
    // the start without raising prepared or started again.
    Step(181);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared@0", "started@0", "end@60", "end@120", "end@180"}));
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->time(), 1.0 / 60.0, 1e-6);
}

TEST_F(VideoPlayerTest, PlaysOnRealTimeSoAStoppedGameDoesNotStopIt) {
    VideoPlayer* p = MakePlayer(1.0);
    p->Play();
    // With the scale at 0 scaled time stands still, so only unscaled time can bring the end at
    // frame 60.
    Time::SetTimeScale(0);
    Step(61);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(events.back(), "end@60");
}

TEST_F(VideoPlayerTest, PauseHoldsHidingStopsAndANewClipStartsOver) {
    VideoPlayer* p = MakePlayer(1.0);
    p->Play();
    Step(30);
    p->Pause();
    Step(60);
    EXPECT_TRUE(p->isPaused());
    // 30 frames played are 0.5 s; the 60 paused ones add nothing, though the frame count goes on
    // to 90.
    EXPECT_NEAR(p->time(), 0.5, 1e-6);
    p->Play();
    EXPECT_EQ(events.back(), "started@90");  // resumed: no second preparation
    EXPECT_EQ(events.size(), 3u);

    p->clip = std::make_shared<VideoClip>("World2", 3.0, Color::Red());
    Step();
    // The swap is noticed on the next frame, with no call to Play. Prepared is last but one
    // because another event follows it, and that frame does not yet advance the new clip's time.
    EXPECT_EQ(events[events.size() - 2], "prepared@91");
    EXPECT_NEAR(p->time(), 0.0, 1e-6);
    EXPECT_TRUE(p->isPlaying());

    p->gameObject()->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    // Hiding rewinds, where Pause above kept the time. No step is needed for it, nor for the
    // restart below.
    EXPECT_EQ(p->time(), 0.0);
    p->playOnAwake = true;
    p->gameObject()->SetActive(true);  // shown again: plays from the start
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(VideoPlayerTest, ThePlaceholderPictureBrightensAcrossTheClip) {
    VideoPlayer* p = MakePlayer(1.0);
    p->Play();
    // The clip's colour times 0.7 at the start, as 0.2 gives 0.14, and times 0.85 halfway, as 0.2
    // gives 0.17.
    EXPECT_EQ(p->CurrentFrameColor(), Color(0.14f, 0.42f, 0.28f));
    Step(30);
    EXPECT_EQ(p->CurrentFrameColor(), Color(0.17f, 0.51f, 0.34f));
    p->clip.reset();
    EXPECT_EQ(p->CurrentFrameColor(), Color::Black());
}

TEST_F(VideoPlayerTest, APlayerWithoutAClipWarnsAndStaysStill) {
    auto* p = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    ScopedLogCapture log;
    p->Play();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(log.Contains("has no clip to play", LogLevel::Warning));
}

TEST_F(VideoPlayerTest, AHandlerWithAnOwnerIsDroppedWhenTheOwnerIsDestroyed) {
    VideoPlayer* p = MakePlayer(0.5);
    GameObject* panel = GameObject::Create("Panel");
    int calls = 0;
    // The second argument ties the handler to `panel`; those from MakePlayer have no owner, so the
    // end at frame 30 is still recorded.
    p->loopPointReached.Add([&](VideoPlayer&) { ++calls; }, panel);
    Object::Destroy(panel);
    p->Play();
    Step(40);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(events.back(), "end@30");
}

TEST(VideoClipTable, EntriesGiveLengthColourAndPictureAndUnknownNamesTheDefault) {
    auto table = Json::parse(R"({"World1": {"length": 8.5, "color": "#FF0000", "picture": "sprites/World1"},
                                 "World2": {"length": "long", "color": "not a colour"}})");
    auto one = VideoClip::FromTable(&table, "World1");
    EXPECT_DOUBLE_EQ(one->length(), 8.5);
    EXPECT_EQ(one->color(), Color::Red());
    EXPECT_EQ(one->picture(), "sprites/World1");

    ScopedLogCapture log;
    // Each bad field falls back on its own with its own warning, and the entry still yields a
    // clip.
    auto two = VideoClip::FromTable(&table, "World2");
    EXPECT_DOUBLE_EQ(two->length(), VideoClip::DefaultLength);
    EXPECT_EQ(two->color(), Color::Gray());
    EXPECT_TRUE(log.Contains("length is not a number", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("colour is not a colour", LogLevel::Warning));

    auto none = VideoClip::FromTable(nullptr, "World9");
    EXPECT_EQ(none->Name(), "World9");
    EXPECT_DOUBLE_EQ(none->length(), VideoClip::DefaultLength);
}

}  // namespace
