/*
 * Checks how a sequence lays its steps on a timeline and plays them: appended, joined and inserted
 * tweens, intervals, callbacks, loops and nested sequences. A test builds the sequence, steps
 * frames on the virtual clock, then compares what was logged or written with times worked out by
 * hand. Building has to be over before the first frame, since a started sequence refuses new
 * steps. Where frame numbers matter, they are taken relative to the count read just before
 * stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {
class SequenceTest : public tweentest::TweenFixture {
protected:
    std::vector<std::string> log;
    std::vector<int> frames;
    // Adds one entry to both lists, so log[i] and frames[i] describe the same event. The callback
    // holds this, so it must not run after the test object is gone; TearDown kills the tweens
    // before that.
    std::function<void()> Mark(std::string what) {
        return [this, what] {
            log.push_back(what);
            frames.push_back(Time::FrameCount());
        };
    }
    // Throws its values away and only takes up time, for tests that look at callbacks alone.
    Tween Quiet(float duration) { return Tweens::Float(0, 1, duration, [](float) {}); }
};
}  // namespace

TEST_F(SequenceTest, CallbacksFireInTimelineOrder) {
    // A 0..0.5, B joins A (0..0.25), C inserted 0.1..0.2, a callback inserted at 0.3,
    // an interval 0.5..0.7, then a callback at 0.7. The same order whatever the frame length.
    for (double dt : {1.0 / 60.0, 1.0}) {
        SCOPED_TRACE(dt);
        // Both passes share the lists; without clearing, the second would be compared with the
        // first one's entries in front.
        log.clear();
        frames.clear();
        int frame0 = Time::FrameCount();
        auto seq = Sequence::Create();
        seq.Append(Quiet(0.5f).OnStart(Mark("A start")).OnComplete(Mark("A done")))
            .Join(Quiet(0.25f).OnStart(Mark("B start")).OnComplete(Mark("B done")))
            .Insert(0.1f, Quiet(0.1f).OnStart(Mark("C start")).OnComplete(Mark("C done")))
            .AppendInterval(0.2f)
            .AppendCallback(Mark("callback"))
            .InsertCallback(0.3f, Mark("at 0.3"));
        seq.OnStart(Mark("seq start")).OnComplete(Mark("seq done"));
        // A's 0.5 s plus the 0.2 s interval. B, C and the callback at 0.3 lie within A and add no
        // length.
        EXPECT_FLOAT_EQ(seq.Duration(), 0.7f);
        // Either 60 short frames or a single one of 1 s that crosses the whole timeline in one
        // update.
        Frames(dt < 0.5 ? 60 : 1, dt);
        const std::vector<std::string> expected = {"seq start", "A start", "B start", "C start", "C done",
                                                   "B done",    "at 0.3",  "A done",  "callback", "seq done"};
        EXPECT_EQ(log, expected);
        if (dt < 0.5) {
            // The indexes below read frames directly, so a wrong size has to end the test here. In
            // the one-second pass all events share a frame, so there is nothing to compare.
            ASSERT_EQ(frames.size(), expected.size());
            EXPECT_EQ(frames[1] - frame0, 1);   // A starts on the first update
            EXPECT_EQ(frames[3] - frame0, 6);   // C at 0.1 s
            EXPECT_EQ(frames[6] - frame0, 18);  // the callback at 0.3 s
            EXPECT_EQ(frames[8] - frame0, 42);  // after the interval, at 0.7 s
        }
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(SequenceTest, NestedTweensRunOneAfterAnother) {
    // The coin's bounce: up, down, up, down on y while x runs linearly over the whole second.
    GameObject* coin = Make("coin");
    Transform* t = coin->transform();
    auto seq = Sequence::Create();
    seq.Append(TransformTweens::MoveY(t, 2, 0.3f).SetEase(Ease::OutQuad))
        .Append(TransformTweens::MoveY(t, 0, 0.3f).SetEase(Ease::InQuad))
        .Append(TransformTweens::MoveY(t, 1, 0.2f).SetEase(Ease::OutQuad))
        .Append(TransformTweens::MoveY(t, 0, 0.2f).SetEase(Ease::InQuad))
        .Insert(0, TransformTweens::MoveX(t, 4, 1.0f).SetEase(Ease::Linear));
    // Six frames of delay: the timeline's zero falls on frame 6, and the times below count from
    // there.
    seq.SetDelay(0.1f);
    Frames(6);
    EXPECT_NEAR(t->Position().y, 0.0f, 1e-4f);
    Frames(18);  // 0.3 s into the sequence: at the top of the first hop
    EXPECT_NEAR(t->Position().y, 2.0f, 1e-4f);
    // x covers 4 units in 1 s, so 0.3 s gives 1.2.
    EXPECT_NEAR(t->Position().x, 1.2f, 1e-4f);
    Frames(24);  // 0.7 s: the middle of the second hop's way up
    // The second hop rises from 0 to 1 between 0.6 and 0.8 s; halfway, OutQuad gives 1 - 0.5 * 0.5
    // = 0.75.
    EXPECT_NEAR(t->Position().y, 0.75f, 1e-3f);
    // Makes 65 frames. Delay and timeline together take 1.1 s, so the sequence must end on frame
    // 66 and not before.
    Frames(17);
    EXPECT_TRUE(seq.IsActive());
    Frames(1);
    EXPECT_TRUE(tweentest::Near(t->Position(), {4, 0, 0}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, RestartLoopsStartOverFromTheFirstTweensStart) {
    // The tutorial arrow: y from 1.4 to 1, then back to 1.4, forever.
    GameObject* arrow = Make("arrow");
    Transform* t = arrow->transform();
    auto seq = Sequence::Create();
    seq.Append(TransformTweens::LocalMoveY(t, 1.0f, 0.3f).From(1.4f).SetEase(Ease::Linear))
        .Append(TransformTweens::LocalMoveY(t, 1.4f, 0.5f).SetEase(Ease::Linear));
    seq.SetLoops(-1).SetLink(arrow);
    int loops = 0;
    seq.OnStepComplete([&] { ++loops; });
    Frames(9);  // 0.15 s
    float first = t->LocalPosition().y;
    EXPECT_NEAR(first, 1.2f, 1e-4f);
    Frames(48);  // 0.95 s: 0.15 s into the second loop
    EXPECT_NEAR(t->LocalPosition().y, first, 1e-4f);
    EXPECT_EQ(loops, 1);
    // 537 frames in all at 48 a loop: 11 loops done, 9 frames into the twelfth.
    Frames(480);
    EXPECT_EQ(loops, 11);
    EXPECT_TRUE(seq.IsPlaying());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float v = 0;
    auto seq = Sequence::Create();
    seq.Append(Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f);
    // One second out and one back. On the way back the interval comes first, then the tween from 1
    // down to 0.
    seq.SetLoops(2, LoopType::Yoyo);
    Frames(30);
    EXPECT_EQ(v, 1.0f);
    Frames(45);  // 0.25 s into the way back: still in the interval
    EXPECT_EQ(v, 1.0f);
    Frames(15);  // 0.5 s back: the tween's end
    EXPECT_NEAR(v, 1.0f, 1e-4f);
    Frames(15);
    // Frame 105 is 1.75 s, which is 0.25 s on the timeline: the middle of the tween.
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(v, 0.0f);
}

TEST_F(SequenceTest, PrependIntervalAndNestedSequences) {
    auto inner = Sequence::Create();
    inner.AppendCallback(Mark("inner 0")).AppendInterval(0.2f).AppendCallback(Mark("inner 0.2"));
    auto outer = Sequence::Create();
    outer.AppendCallback(Mark("outer 0")).Append(inner).AppendCallback(Mark("outer end"));
    // Moves everything already placed 0.1 s later, so "outer 0" fires on frame 6 although it was
    // added at zero.
    outer.PrependInterval(0.1f);
    EXPECT_FLOAT_EQ(outer.Duration(), 0.3f);
    int frame0 = Time::FrameCount();
    Frames(30);
    const std::vector<std::string> expected = {"outer 0", "inner 0", "inner 0.2", "outer end"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0] - frame0, 6);
    // 0.1 s in front plus 0.2 s inside the nested sequence: 0.3 s, frame 18.
    EXPECT_EQ(frames[2] - frame0, 18);
}

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsIt) {
    auto seq = Sequence::Create();
    seq.AppendCallback(Mark("first")).AppendInterval(0.1f).AppendCallback([&] {
        log.push_back("second");
        seq.Kill();
    });
    seq.AppendCallback(Mark("third")).Append(Quiet(0.2f).OnStart(Mark("after")));
    seq.OnComplete(Mark("done")).OnKill(Mark("killed"));
    // One frame crosses the whole 0.3 s timeline, so "third" and "after" fall in the same update
    // as the kill. They stay out only if the sequence looks after each step whether it is still
    // alive.
    Frames(1, 1.0);
    const std::vector<std::string> expected = {"first", "second", "killed"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ACallbackThatCompletesItsSequenceRunsEachStepOnce) {
    auto seq = Sequence::Create();
    seq.AppendCallback(Mark("a")).AppendInterval(0.1f).AppendCallback([&] {
        log.push_back("b");
        // Called from within a step of the same sequence: the rest of the timeline must run,
        // without running this step again.
        seq.Complete();
    });
    seq.AppendInterval(0.1f).AppendCallback(Mark("c"));
    seq.OnComplete(Mark("done"));
    // "b" comes on frame 6, and "c" would be due on frame 12. Ten frames are too few for that, so
    // "c" can only come from Complete().
    Frames(10);
    const std::vector<std::string> expected = {"a", "b", "c", "done"};
    EXPECT_EQ(log, expected);
}

TEST_F(SequenceTest, BuildingRules) {
    ScopedLogCapture capture;
    float v = 0;
    auto seq = Sequence::Create();
    Tween a = Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.2f);
    seq.Append(a);
    // A tween that belongs to a sequence is run by it, not by handle calls.
    a.Kill();
    a.Pause();
    EXPECT_TRUE(a.IsActive());
    auto other = Sequence::Create();
    other.Append(a);
    EXPECT_TRUE(capture.Contains("already belongs to a sequence", LogLevel::Warning));
    // A sequence cannot hold itself; the duration below is still a's 0.2 s alone.
    seq.Append(seq);
    Frames(1);
    seq.Append(Quiet(1));  // too late: it has started
    EXPECT_TRUE(capture.Contains("already started", LogLevel::Warning));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.2f);
    Frames(12);
    EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(a.IsActive());  // went with its sequence
}

TEST_F(SequenceTest, ChildDelayBecomesAPauseInTheTimeline) {
    auto seq = Sequence::Create();
    seq.Append(Quiet(0.1f).SetDelay(0.2f).OnStart(Mark("child")));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.3f);
    int frame0 = Time::FrameCount();
    Frames(20);
    ASSERT_EQ(frames.size(), 1u);
    // The child's OnStart waits for its delay to pass: 0.2 s is frame 12.
    EXPECT_EQ(frames[0] - frame0, 12);
}

TEST_F(SequenceTest, EveryLoopRunsNestedCallbacksAndInstantStepsAgain) {
    int inner = 0, instant = 0, direct = 0;
    auto calls = Sequence::Create();
    calls.AppendCallback([&] { ++inner; });
    auto seq = Sequence::Create();
    seq.Append(Quiet(0.1f))
        .Append(calls)
        .Append(Tweens::Float(0, 1, 0, [](float) {}).OnComplete([&] { ++instant; }))
        .AppendCallback([&] { ++direct; })
        .AppendInterval(0.1f);
    // A loop is 12 frames, so three end on frame 36. The nested sequence, the zero-length tween
    // and the callback all sit at 0.1 s without any length, and each must still run once a loop.
    seq.SetLoops(3);
    Frames(40);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(instant, 3);
    EXPECT_EQ(direct, 3);
    EXPECT_FALSE(seq.IsActive());
}
