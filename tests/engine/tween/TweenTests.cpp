/*
 * Checks a single tween from creation to end: eases, delay, loops, the time it runs on, From and
 * relative ends, value types, rotations and what its handle can do. A test tweens a Probe, a local
 * variable or a transform, steps frames and compares with a value worked out by hand. Apart from
 * From, creating a tween writes nothing: the start is read at its first update, or once its delay
 * is over. Without a delay, n frames of 1/60 s therefore show the tween at n/60 s.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::Near;
using tweentest::Probe;

namespace {
class TweenTest : public tweentest::TweenFixture {};
}  // namespace

TEST_F(TweenTest, ReachesItsEndExactlyAtItsDurationAlongItsEase) {
    struct Case {
        Ease ease;
        float duration;
    };
    const Case cases[] = {{Ease::Linear, 0.5f},   {Ease::InQuad, 1.0f},     {Ease::OutQuad, 0.25f},
                          {Ease::InOutSine, 0.5f}, {Ease::OutBack, 1.0f},   {Ease::OutElastic, 0.5f},
                          {Ease::OutBounce, 0.5f}, {Ease::InExpo, 0.25f},   {Ease::InOutFlash, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        Probe x{0.1f};
        Tween t = x.To(0.7f, c.duration).SetEase(c.ease);
        int frames = static_cast<int>(std::lround(c.duration * 60));
        Frames(frames / 2);
        // The share of the duration really reached, as an odd frame count has no exact middle:
        // 0.25 s is 15 frames, 7 of them are 0.467.
        float at = static_cast<float>(frames / 2) / 60.0f / c.duration;
        EXPECT_NEAR(x.v, 0.1f + 0.6f * Easing::Evaluate(c.ease, at), 1e-4f);
        // Stops one frame before the end: for 15 frames, 7 and then 7 more, so the tween must
        // still be active.
        Frames(frames - frames / 2 - 1);
        EXPECT_TRUE(t.IsActive());
        EXPECT_NE(x.v, 0.7f);
        Frames(1);
        // Compared exactly: the tween has to land on its end, not just close to it.
        EXPECT_EQ(x.v, 0.7f);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Probe x;
    x.To(1.0f, 1.0f);
    Frames(30);
    // Halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75; a linear tween would be at 0.5.
    EXPECT_NEAR(x.v, 0.75f, 1e-4f);
}

TEST_F(TweenTest, StartsOnTheNextTweenUpdateAndReadsItsStartThen) {
    Probe x{2.0f};
    x.To(4.0f, 1.0f).SetEase(Ease::Linear);
    x.v = 3.0f;  // changed before the tween's first update: the start is read then
    EXPECT_EQ(x.writes, 0);
    Frames(30);
    // Halfway from 3 to 4. Had the start been read at creation, it would be 3.
    EXPECT_NEAR(x.v, 3.5f, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
    Probe x;
    int completes = 0;
    Tween t = x.To(5.0f, 0.0f).OnComplete([&] { ++completes; });
    // Even without any duration, nothing is written before the first update.
    EXPECT_EQ(x.v, 0.0f);
    Frames(1);
    EXPECT_EQ(x.v, 5.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, NegativeDurationIsTreatedAsZero) {
    ScopedLogCapture log;
    Probe x;
    x.To(5.0f, -1.0f);
    Frames(1);
    EXPECT_EQ(x.v, 5.0f);
    EXPECT_TRUE(log.Contains("not usable", LogLevel::Warning));
}

TEST_F(TweenTest, LoopsByKind) {
    struct Case {
        LoopType type;
        float atThreeQuarters;  // 0.75 s into loops of 0.5 s
        float atEnd;
    };
    // At 0.75 s the second loop is half done. Incremental adds 10 a loop, so it stands at 10 + 5 =
    // 15 and ends at 40. The fourth Yoyo leg is a way back and ends at 0.
    const Case cases[] = {{LoopType::Restart, 5.0f, 10.0f}, {LoopType::Yoyo, 5.0f, 0.0f}, {LoopType::Incremental, 15.0f, 40.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Probe x;
        int steps = 0, completes = 0;
        x.To(10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(4, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        Frames(15);
        EXPECT_NEAR(x.v, 5.0f, 1e-3f);
        Frames(15);
        // Just on the border between two loops: Restart already shows the new loop's start, while
        // Yoyo turns round at 10 and Incremental goes on from there.
        EXPECT_NEAR(x.v, c.type == LoopType::Restart ? 0.0f : 10.0f, 1e-3f);
        Frames(15);
        EXPECT_NEAR(x.v, c.atThreeQuarters, 1e-3f);
        Frames(75);
        EXPECT_EQ(x.v, c.atEnd);
        EXPECT_EQ(steps, 4);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, YoyoComesBackAlongTheSameEase) {
    Probe x;
    x.To(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Frames(60 + 15);  // a quarter into the way back: where the way out was at three quarters
    // 0.75 * 0.75 = 0.5625. Easing the way back as a run of its own would give 1 - 0.0625 = 0.9375
    // here.
    EXPECT_NEAR(x.v, 0.5625f, 1e-3f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    Probe x;
    int steps = 0;
    Tween t = x.To(1.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    Frames(600);
    EXPECT_TRUE(t.IsPlaying());
    // A leg is 6 frames and each counts as a step, there and back alike: 600 / 6 = 100.
    EXPECT_EQ(steps, 100);
    t.Complete();  // endless: cannot complete
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LargeFrameRunsEveryLoopItPasses) {
    Probe x;
    int steps = 0;
    x.To(1.0f, 0.1f).SetLoops(5).OnStepComplete([&] { ++steps; });
    // 0.35 s passes the ends of three loops and stops halfway through the fourth; each end must be
    // reported, not just the last.
    Frames(1, 0.35);
    EXPECT_EQ(steps, 3);
    // Time enough for ten more loops, yet only the two that are left may count.
    Frames(1, 1.0);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(x.v, 1.0f);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStart) {
    Probe x{1.0f};
    int starts = 0;
    x.To(2.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    Frames(29);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(x.writes, 0);
    // Changed during the delay: the tween must set out from this value, not from the 1 it had at
    // creation.
    x.v = 1.5f;
    Frames(1);
    EXPECT_EQ(starts, 1);
    // Frame 30 uses up the delay exactly, so the tween has started but has run for no time yet.
    EXPECT_NEAR(x.v, 1.5f, 1e-5f);
    Frames(30);
    EXPECT_EQ(x.v, 2.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, UnscaledRunsAtTimeScaleZeroNormalDoesNot) {
    Probe normal, unscaled, fixed;
    normal.To(1.0f, 0.5f);
    unscaled.To(1.0f, 0.5f).SetUpdate(true);
    fixed.To(1.0f, 0.5f).SetUpdate(UpdateType::Fixed);
    Time::SetTimeScale(0);
    // At time scale 0 the frames still last 1/60 s of real time: 0.5 s for the unscaled tween,
    // none for the other two.
    Frames(30);
    EXPECT_EQ(unscaled.v, 1.0f);
    EXPECT_EQ(normal.v, 0.0f);
    EXPECT_EQ(fixed.v, 0.0f);
    Time::SetTimeScale(1);
    Frames(30);
    EXPECT_EQ(normal.v, 1.0f);
    EXPECT_EQ(fixed.v, 1.0f);
}

TEST_F(TweenTest, FixedTweensStepWithThePhysicsStep) {
    Probe fixed;
    fixed.To(1.0f, 0.5f).SetUpdate(UpdateType::Fixed).SetEase(Ease::Linear);
    Time::SetTimeScale(0.5f);
    Frames(30);  // 15 fixed steps at half speed
    // 30 frames at half speed are 0.25 s of game time, half of the duration.
    EXPECT_NEAR(fixed.v, 0.5f, 1e-3f);
}

TEST_F(TweenTest, RelativeAndFrom) {
    GameObject* go = Make("box");
    Transform* t = go->transform();
    t->SetPosition({1, 0, 0});
    TransformTweens::MoveX(t, 2, 0.5f).SetRelative();
    Frames(30);
    // SetRelative makes 2 a distance: 1 + 2 = 3.
    EXPECT_FLOAT_EQ(t->Position().x, 3.0f);

    // From(): runs from the given end back to where it is, starting there at once.
    TransformTweens::LocalMoveY(t, 5, 0.5f).From();
    // No frame has passed: From writes the start right away, so the object is not seen at its old
    // place first.
    EXPECT_FLOAT_EQ(t->LocalPosition().y, 5.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(t->LocalPosition().y, 0.0f);

    // From(start): from that start to the end.
    TransformTweens::LocalMoveZ(t, 1, 0.5f).From(1.4f).SetDelay(0.5f);
    // Written at once as well, although the delay has yet to pass.
    EXPECT_FLOAT_EQ(t->LocalPosition().z, 1.4f);
    Frames(60);
    EXPECT_FLOAT_EQ(t->LocalPosition().z, 1.0f);
}

TEST_F(TweenTest, FromWithAValueOfAnotherTypeIsRefused) {
    ScopedLogCapture log;
    Probe x{3.0f};
    x.To(1.0f, 0.5f).From(Vector3(1, 2, 3));
    // An accepted From would have written its start by now, so the unchanged 3 shows the refusal.
    EXPECT_EQ(x.v, 3.0f);
    EXPECT_TRUE(log.Contains("not of the tween's type", LogLevel::Warning));
}

TEST_F(TweenTest, ValueTypes) {
    int i = 0;
    Tween::To<int>([&] { return i; }, [&](int v) { i = v; }, 10, 1.0f).SetEase(Ease::Linear);
    Color c = Color::Black();
    Tween::To<Color>([&] { return c; }, [&](const Color& v) { c = v; }, Color::White(), 1.0f).SetEase(Ease::Linear);
    Quaternion q = Quaternion::Identity();
    Tween::To<Quaternion>([&] { return q; }, [&](const Quaternion& v) { q = v; }, Quaternion::Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    Vector2 v2;
    Tween::To<Vector2>([&] { return v2; }, [&](const Vector2& v) { v2 = v; }, Vector2(2, 4), 1.0f).SetEase(Ease::Linear);
    Frames(20);
    // A third of the way is 3.33, which as an int is 3.
    EXPECT_EQ(i, 3);
    EXPECT_NEAR(c.r, 1.0f / 3.0f, 1e-4f);
    EXPECT_TRUE(Near(q, Quaternion::Euler(0, 30, 0)));
    EXPECT_NEAR(v2.y, 4.0f / 3.0f, 1e-4f);
    Frames(40);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(c, Color::White());
    EXPECT_TRUE(Near(q, Quaternion::Euler(0, 90, 0)));
}

TEST_F(TweenTest, RotationModes) {
    GameObject* go = Make("wheel");
    Transform* t = go->transform();
    // Fast: the short way, 270 is -90.
    TransformTweens::LocalRotate(t, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_TRUE(Near(t->LocalRotation(), Quaternion::Euler(0, -45, 0)));
    // Lets the first rotation finish, or it would go on writing over the next one.
    Frames(30);
    // Beyond 360, relative and incremental: half a turn per loop, each adding to the last.
    t->SetLocalRotation(Quaternion::Identity());
    TransformTweens::LocalRotate(t, {0, 0, 180}, 1.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Frames(90);
    // One and a half loops of 180 degrees: 270.
    EXPECT_TRUE(Near(t->LocalRotation(), Quaternion::Euler(0, 0, 270)));
}

TEST_F(TweenTest, TransformTweensLandOnTheirEnds) {
    GameObject* parent = Make("parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* go = GameObject::Create("child", parent->transform());
    Transform* t = go->transform();
    TransformTweens::Move(t, {1, 2, 3}, 0.5f);
    TransformTweens::Scale(t, 2.0f, 0.5f);
    Frames(30);
    EXPECT_TRUE(Near(t->Position(), {1, 2, 3}));
    // The parent stands at x = 10, so world x 1 is local x -9.
    EXPECT_TRUE(Near(t->LocalPosition(), {-9, 2, 3}));
    EXPECT_TRUE(Near(t->LocalScale(), {2, 2, 2}));
    TransformTweens::LookAt(t, {11, 2, 3}, 0.5f);
    Frames(30);
    // The point looked at has the object's own y and z and lies 10 further along x, so forward
    // must be +x.
    EXPECT_TRUE(Near(t->Forward(), {1, 0, 0}));
}

TEST_F(TweenTest, HandleIsWeak) {
    Probe x, y;
    Tween old = x.To(1.0f, 0.1f);
    Frames(6);
    EXPECT_FALSE(old.IsActive());
    // The pool hands the freed record to the next tween; the old handle must not reach it.
    Tween fresh = y.To(1.0f, 1.0f).SetEase(Ease::Linear);
    old.Kill();
    old.Pause();
    // None of this may reach fresh: with the delay or the extra loops it would not end within 60
    // frames, and with the callback its end would fail the test.
    old.SetLoops(3).SetDelay(2).OnComplete([] { FAIL(); });
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Elapsed(), 0.0f);
    Frames(60);
    EXPECT_EQ(y.v, 1.0f);
    EXPECT_FALSE(fresh.IsActive());
    // A handle that never had a tween has to take calls just as quietly as one whose tween is
    // gone.
    Tween none;
    none.Complete();
    EXPECT_FALSE(none.IsPlaying());
}

TEST_F(TweenTest, PauseRestartRewindGoto) {
    Probe x;
    // Without this the tween would be gone once complete, and Rewind, Goto and Restart would have
    // nothing to act on.
    Tween t = x.To(1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Frames(30);
    t.Pause();
    Frames(30);
    EXPECT_NEAR(x.v, 0.5f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.5f, 1e-4f);
    t.Play();
    Frames(30);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_TRUE(t.IsActive());  // kept alive
    EXPECT_TRUE(t.IsComplete());
    t.Rewind();
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    // Takes effect without a frame, although Rewind left the tween paused.
    t.Goto(0.25f);
    EXPECT_NEAR(x.v, 0.25f, 1e-4f);
    t.Restart();
    Frames(15);
    // Restart counts from 0 again: 15 frames give 0.25. Going on from where Goto left it would
    // give 0.5.
    EXPECT_NEAR(x.v, 0.25f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0, gameCalls = 0;
    Tween call = Tweens::DelayedCall(0.5f, [&] { ++calls; });
    // The last argument puts this call on game time; the one above keeps to real time and ignores
    // the time scale.
    Tweens::DelayedCall(0.5f, [&] { ++gameCalls; }, false);
    Time::SetTimeScale(0.5f);
    Frames(29);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(call.IsActive());
    EXPECT_NEAR(call.ElapsedPercentage(), 29.0f / 30.0f, 1e-3f);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gameCalls, 0);  // half speed: game time is at 0.25 s
    Frames(30);
    EXPECT_EQ(calls, 1);
    // 60 frames at half speed are the 0.5 s of game time it waited for.
    EXPECT_EQ(gameCalls, 1);
    Frames(60);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, VirtualFloatHandsEachValueOver) {
    std::vector<float> seen;
    Tweens::Float(0.25f, 1.0f, 0.1f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Frames(10);
    // 0.1 s is six frames, and the four after them must add nothing.
    ASSERT_EQ(seen.size(), 6u);
    // The first value handed over is the one after a frame, 0.25 + 0.125 = 0.375, not the start
    // itself.
    EXPECT_NEAR(seen.front(), 0.25f + 0.75f / 6.0f, 1e-4f);
    EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(TweenTest, ActiveCountAndKillAll) {
    Probe a, b;
    a.To(1, 1);
    b.To(1, 1);
    Tweens::DelayedCall(1, [] {});
    // Tweens count from their creation, before any update, and a delayed call counts as one.
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    Frames(1);
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    Tweens::KillAll();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    int before = a.writes;
    Frames(5);
    EXPECT_EQ(a.writes, before);
}

// A tween stepped frame by frame writes, at every frame, what a twin moved straight to the same
// time writes: the per-frame path and the general one agree through loops, legs and eases.
TEST_F(TweenTest, SteppedFramesAgreeWithJumpsToTheSameTime) {
    struct Case {
        LoopType type;
        int loops;
        Ease ease;
        float delay;
    };
    const Case cases[] = {{LoopType::Restart, 3, Ease::OutQuad, 0.0f},
                          {LoopType::Yoyo, 4, Ease::InOutQuad, 0.1f},
                          {LoopType::Incremental, 3, Ease::OutBack, 0.0f},
                          {LoopType::Yoyo, -1, Ease::InSine, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Probe stepped, jumped;
        int updates = 0;
        Tween a = stepped.To(10.0f, 0.35f).SetLoops(c.loops, c.type).SetEase(c.ease).SetDelay(c.delay).OnUpdate([&] {
            ++updates;
        });
        // The twin has no delay, since Elapsed() counts from the delay's end. Kept alive and
        // paused, it moves only by Goto, even after that has taken it to its end.
        Tween b = jumped.To(10.0f, 0.35f).SetLoops(c.loops, c.type).SetEase(c.ease).SetAutoKill(false);
        b.Pause();
        Frames(1);
        // The first frame may already have called back; counting from here matches moving, which
        // starts at zero now.
        const int before = updates;
        int moving = 0;
        for (int f = 0; f < 90 && a.IsActive(); ++f) {
            Frames(1);
            // Leaves out the frames of the delay and the one that ended the tween, after which the
            // handle reports 0.
            if (a.Elapsed() <= 0) continue;
            ++moving;
            b.Goto(a.Elapsed());
            EXPECT_NEAR(stepped.v, jumped.v, 1e-4f) << "frame " << f;
        }
        // Without this, a loop that skipped every frame would pass unnoticed.
        EXPECT_GT(moving, 40);
        // One update callback a frame it moved (the last frame, once it ended, is not counted above).
        EXPECT_GE(updates - before, moving);
        EXPECT_LE(updates - before, moving + 1);
        // Both tweens write to this pass's probes, so they must be gone before the pass ends.
        a.Kill();
        b.Kill();
    }
}

// An update callback that ends or moves its own tween stops that frame's work at once.
TEST_F(TweenTest, AnUpdateCallbackThatEndsOrMovesItsTweenIsObeyed) {
    Probe killed, moved;
    Tween k;
    int afterKill = 0;
    k = killed.To(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (killed.v > 0.25f) k.Kill();
    }).OnKill([&] { ++afterKill; });
    Tween m;
    bool jumpedBack = false;
    m = moved.To(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        // Without the flag the tween would be sent back each time it passed 0.5 and would never
        // end.
        if (!jumpedBack && moved.v > 0.5f) {
            jumpedBack = true;
            m.Goto(0.1f, true);
        }
    });
    Frames(60);
    EXPECT_FALSE(k.IsActive());
    EXPECT_EQ(afterKill, 1);
    // 16 frames give 0.267, the first value clearly above 0.25; stopping there keeps it under 0.3.
    EXPECT_LT(killed.v, 0.3f);
    EXPECT_TRUE(jumpedBack);
    EXPECT_TRUE(m.IsActive()) << "went back 0.4 s, so it runs on past a second";
    // The jump from about 0.52 back to 0.1 costs some 25 frames, so the end comes near frame 85,
    // within these 90.
    Frames(30);
    EXPECT_FALSE(m.IsActive());
    EXPECT_EQ(moved.v, 1.0f);
}
