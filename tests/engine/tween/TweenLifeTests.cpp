/*
 * Checks what ends a tween before its time and what is still called then: objects destroyed or
 * deactivated, kills by target, and callbacks that kill, complete or create tweens during an
 * update. Path, punch and shake tweens are covered as well. A test ties a tween to an object or
 * target, steps frames, and then reads the handle, the write count and the callback counts. Order
 * of creation matters in several tests: tweens update in the order they were made, so an earlier
 * one can stop a later one within the same update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::Probe;

namespace {
class TweenLifeTest : public tweentest::TweenFixture {};
// Adds nothing to Behaviour: a component to use as a target and to destroy while its object lives
// on.
class Glow : public Behaviour {};
}  // namespace

TEST_F(TweenLifeTest, LinkedTweenStopsWhenItsObjectIsDestroyed) {
    GameObject* go = Make("drop");
    Probe c;
    int completes = 0, kills = 0;
    Tween t = c.To(1.0f, 1.0f).SetLink(go).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Frames(10);
    // The mark to compare with: no further write may follow once the object is on its way out.
    int writes = c.writes;
    Object::Destroy(go);  // takes effect at the end of the frame; the tween stops at once
    Frames(1);
    EXPECT_EQ(c.writes, writes);
    EXPECT_FALSE(t.IsActive());
    Frames(60);
    EXPECT_EQ(c.writes, writes);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0);  // its object is gone: nothing of it is called back
}

TEST_F(TweenLifeTest, TransformTweenDiesWithItsTransform) {
    // Not linked: the transform as target is enough, even destroyed on the spot.
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        GameObject* go = Make("box");
        Tween move = TransformTweens::Move(go->transform(), {5, 0, 0}, 1.0f);
        Tween punch = TransformTweens::PunchScale(go->transform(), {1, 1, 1}, 1.0f);
        Frames(5);
        if (immediate) Object::DestroyImmediate(go);
        else Object::Destroy(go);
        Frames(2);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(punch.IsActive());
    }
}

TEST_F(TweenLifeTest, SequenceLinkedToADestroyedObjectStopsWithItsChildren) {
    GameObject* coin = Make("coin");
    Transform* t = coin->transform();
    int callbacks = 0;
    auto seq = Sequence::Create();
    seq.Append(TransformTweens::MoveY(t, 2, 0.3f)).AppendCallback([&] { ++callbacks; });
    // Only the sequence is linked; its child and the callback still to come have to stop with it.
    seq.SetLink(coin);
    Frames(5);
    Object::Destroy(coin);
    // The callback was due at 0.3 s, frame 18. 35 frames go well past that, so a count of 0 means
    // it was dropped, not that it is still to come.
    Frames(30);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenLifeTest, LinkBehaviourOnDeactivation) {
    struct Case {
        LinkBehaviour behaviour;
        bool runsWhileInactive;  // the value moves on after the deactivation
        bool aliveAfter;
        bool resumesOnReactivation;
        bool completed;
    };
    const Case cases[] = {
        {LinkBehaviour::KillOnDestroy, true, true, true, false},
        {LinkBehaviour::KillOnDisable, false, false, false, false},
        {LinkBehaviour::PauseOnDisable, false, true, false, false},
        {LinkBehaviour::PauseOnDisablePlayOnEnable, false, true, true, false},
        {LinkBehaviour::CompleteOnDisable, true, false, false, true},  // jumps to its end
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.behaviour));
        GameObject* go = Make("sign");
        Probe c;
        int completes = 0;
        Tween t = c.To(1.0f, 1.0f).SetEase(Ease::Linear).SetLink(go, k.behaviour).OnComplete([&] { ++completes; });
        Frames(6);
        go->SetActive(false);
        Frames(6);
        float whileInactive = c.v;
        // The value is 0.1 at the deactivation. Six more frames take it to 0.2 if it runs on and
        // leave it at 0.1 if not, so 0.15 tells the two apart. CompleteOnDisable passes too, as it
        // jumps to 1.
        EXPECT_EQ(whileInactive > 0.15f, k.runsWhileInactive);
        EXPECT_EQ(t.IsActive(), k.aliveAfter);
        EXPECT_EQ(completes, k.completed ? 1 : 0);
        if (k.completed) {
            EXPECT_EQ(c.v, 1.0f);
        }
        go->SetActive(true);
        Frames(6);
        // KillOnDestroy counts as resuming because it never stopped: 0.2 goes on to 0.3. The
        // completed tween is at 1 already and cannot rise.
        EXPECT_EQ(c.v > whileInactive, k.resumesOnReactivation);
        // Ends what is still alive, such as the tween PauseOnDisable left paused, so nothing
        // writes to this pass's Probe later on.
        Object::Destroy(go);
        Frames(1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenLifeTest, KillAndCompleteByTarget) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Tween a1 = TransformTweens::Move(a->transform(), {1, 0, 0}, 1.0f);
    Tween a2 = TransformTweens::Scale(a->transform(), 2.0f, 1.0f);
    Tween b1 = TransformTweens::Move(b->transform(), {1, 0, 0}, 1.0f);
    int seqKills = 0;
    auto seq = Sequence::Create();
    seq.Append(Tweens::Float(0, 1, 1, [](float) {}));
    // The sequence animates nothing of a's; naming the transform as its target is what lets the
    // kill below find it.
    seq.SetTarget(a->transform()).OnKill([&] { ++seqKills; });
    Frames(3);
    Tween a3 = TransformTweens::LocalMoveY(a->transform(), 5, 1.0f);  // still waiting for its first update
    // Four: a1, a2, a3, which has not started yet, and the sequence.
    EXPECT_EQ(Tweens::Kill(a->transform()), 4);
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_FALSE(a3.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(seqKills, 1);
    EXPECT_TRUE(b1.IsActive());
    // A kill leaves the value where it was, part of the way to the end.
    Vector3 held = a->transform()->Position();
    Frames(10);
    EXPECT_EQ(a->transform()->Position(), held);

    int done = 0;
    TransformTweens::Move(b->transform(), {0, 0, 3}, 1.0f).OnComplete([&] { ++done; });
    Tween forever = TransformTweens::LocalRotate(b->transform(), {0, 90, 0}, 1.0f).SetLoops(-1);
    // The two are b1 and the new Move. Both write the position, so the newer one has to land last
    // for (0, 0, 3) to stay.
    EXPECT_EQ(Tweens::Complete(b->transform()), 2);  // the endless one cannot complete
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(tweentest::Near(b->transform()->Position(), {0, 0, 3}));
    EXPECT_TRUE(forever.IsActive());
    // Only the endless rotation is left on this target.
    EXPECT_EQ(Tweens::Kill(b->transform(), true), 1);
    // Null matches nothing, not even tweens that have no target. The cast picks the overload for
    // plain pointers.
    EXPECT_EQ(Tweens::Kill(static_cast<const void*>(nullptr)), 0);
}

TEST_F(TweenLifeTest, PlainTargetsForKillByTarget) {
    int material = 0;  // anything can be a target
    Probe c;
    // The target serves as an address to look for; it need not be an engine object.
    Tween t = c.To(1, 1).SetTarget(&material);
    EXPECT_EQ(Tweens::Kill(&material), 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLifeTest, CallbacksThatKillOrCreateTweensDuringTheUpdate) {
    Probe a, b, c, self;
    Tween tb;
    Tween tc;
    int cFirstFrame = -1;
    int frameOfCreate = -1;
    a.To(1.0f, 0.1f)
        .OnUpdate([&] {
            tb.Kill();  // another tween, later in the same update
        })
        .OnComplete([&] {
            frameOfCreate = Time::FrameCount();
            tc = c.To(1.0f, 0.5f).OnStart([&] { cFirstFrame = Time::FrameCount(); });
            for (int i = 0; i < 200; ++i) Tweens::Float(0, 1, 0.1f, [](float) {});  // the pool grows meanwhile
        });
    tb = b.To(1.0f, 1.0f);  // after a, so a's first update kills it before it runs
    Tween ts;
    // The callback captures the variable ts, not its value, since the handle is assigned only once
    // the whole chain has run.
    ts = self.To(1.0f, 1.0f).OnUpdate([&] { ts.Kill(); });
    Frames(1);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(b.writes, 0);
    // The value is written before the update callback runs, so a tween that kills itself there has
    // written once.
    EXPECT_EQ(self.writes, 1);
    EXPECT_FALSE(ts.IsActive());
    // Makes six frames, 0.1 s: a completes on the last of them and creates c there.
    Frames(5);
    ASSERT_GT(frameOfCreate, 0);
    EXPECT_TRUE(tc.IsActive());
    EXPECT_EQ(c.writes, 0);  // made during an update: starts on the next one
    Frames(1);
    EXPECT_EQ(cFirstFrame, frameOfCreate + 1);
    EXPECT_EQ(c.writes, 1);
    // c began on frame 7 and has had 31 updates by now, one more than its 0.5 s needs.
    Frames(30);
    EXPECT_EQ(c.v, 1.0f);
    EXPECT_EQ(self.writes, 1);
}

TEST_F(TweenLifeTest, CallbacksThatEndEverythingOrThemselves) {
    Probe a, b, d;
    int completes = 0;
    Tween ta = a.To(1.0f, 0.5f).OnUpdate([&] {
        // With the default OutQuad over 30 frames, frame 6 gives 1 - 0.8 * 0.8 = 0.36 and frame 7
        // about 0.41, so the tween completes itself on frame 7, long before its time.
        if (a.v > 0.4f) {
            // Completing itself from its own update: lands on the end once.
            ta.Complete();
        }
    });
    ta.OnComplete([&] {
        ++completes;
        // Runs inside the completion, which itself runs inside the update callback, and takes b
        // along while the update is still under way.
        Tweens::KillAll();
    });
    b.To(1.0f, 1.0f);
    // Enough frames for b to reach 1 had it lived, so a lower value shows that the kill reached
    // it.
    Frames(60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_LT(b.v, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLifeTest, ACallbackMayReplaceItself) {
    Probe d;
    std::vector<std::string> seen;
    Tween td;
    // The new callback is set while the old one is still running, so the old one must stay intact
    // until it returns. Only later steps use the replacement.
    td = d.To(1.0f, 0.1f).SetLoops(3).OnStepComplete([&] {
        seen.push_back("first");
        td.OnStepComplete([&] { seen.push_back("second"); });
    });
    // Three loops of six frames end on frame 18: one step for the first callback, two for the
    // second.
    Frames(20);
    const std::vector<std::string> expected = {"first", "second", "second"};
    EXPECT_EQ(seen, expected);
}

TEST_F(TweenLifeTest, PathPassesItsWaypointsAndReportsEach) {
    // The path starts where the body stands and lists that point again, so points 0 and 1 are
    // reported in the first update (an animal's path counts on it).
    GameObject* pig = Make("pig");
    Transform* t = pig->transform();
    std::vector<std::pair<int, int>> changes;  // waypoint, frame
    int frame0 = Time::FrameCount();
    // The legs are 0, 1, 1 and 2 long, 4 units in 4 s, so the body covers one unit a second. Frame
    // 90 is 1.5 units along, at (1, 0, 0.5).
    Tween path = TransformTweens::Path(t, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {3, 0, 1}}, 4.0f)
                     .SetEase(Ease::Linear)
                     .OnWaypointChange([&](int i) { changes.emplace_back(i, Time::FrameCount() - frame0); });
    Frames(90);
    EXPECT_TRUE(tweentest::Near(t->Position(), {1, 0, 0.5f}, 1e-3f));
    Frames(150);
    EXPECT_TRUE(tweentest::Near(t->Position(), {3, 0, 1}, 0));
    // Index 0 is the start and index i the i-th point listed. Points at 0, 1, 2 and 4 units come
    // on frames 1, 60, 120 and 240.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 1}, {2, 60}, {3, 120}, {4, 240}};
    EXPECT_EQ(changes, expected);
    EXPECT_FALSE(path.IsActive());
}

TEST_F(TweenLifeTest, SmoothPathGoesThroughEveryWaypointFacingAlong) {
    GameObject* bird = Make("bird");
    Transform* t = bird->transform();
    const std::vector<Vector3> points = {{0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
    std::vector<Vector3> at;
    TransformTweens::Path(t, points, 3.0f, PathType::CatmullRom, 10, true)
        .SetEase(Ease::Linear)
        .OnWaypointChange([&](int) { at.push_back(t->Position()); });
    Frames(20);
    Vector3 forward = t->Forward();
    EXPECT_GT(forward.z, 0.9f);  // heading for the first waypoint
    Frames(180);
    ASSERT_EQ(at.size(), 4u);
    // at[0] is the start, so at[i] belongs to points[i - 1]. Positions are noted on whole frames,
    // not at the waypoint itself: 12 units or more in 180 frames are about 0.07 a frame, and 0.15
    // leaves room for that.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(Vector3::Distance(at[i], points[i - 1]), 0.15f) << i;
    EXPECT_TRUE(tweentest::Near(t->Position(), {4, 0, 0}, 0));
    EXPECT_LT(t->Forward().z, -0.9f);  // last leg heads towards -z
}

TEST_F(TweenLifeTest, PathRestartLoopReportsTheWaypointsAgain) {
    GameObject* boat = Make("boat");
    std::vector<int> changes;
    TransformTweens::Path(boat->transform(), {{2, 0, 0}, {2, 0, 2}}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(2)
        .OnWaypointChange([&](int i) { changes.push_back(i); });
    // Two loops of 60 frames. The second one sets out from the start again, so index 0 is reported
    // a second time too.
    Frames(120);
    const std::vector<int> expected = {0, 1, 2, 0, 1, 2};
    EXPECT_EQ(changes, expected);
}

TEST_F(TweenLifeTest, PunchReturnsToTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
        bool swingsPast;
    };
    const Case cases[] = {{0, 0.0f, false}, {5, 0.5f, true}, {10, 1.0f, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.vibrato);
        GameObject* button = Make("button");
        Transform* t = button->transform();
        t->SetLocalScale({2, 2, 2});
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalRotation(Quaternion::Euler(0, 30, 0));
        // A click's bump: 20 % smaller and back.
        TransformTweens::PunchScale(t, {-0.4f, -0.4f, -0.4f}, 0.5f, k.vibrato, k.elasticity).SetEase(Ease::Linear);
        TransformTweens::PunchPosition(t, {0, 1, 0}, 0.5f, k.vibrato, k.elasticity);
        TransformTweens::PunchRotation(t, {0, 0, 20}, 0.5f, k.vibrato, k.elasticity);
        float smallest = 2, largest = 2;
        // Stepped one by one, as the extremes lie somewhere within the 30 frames and not at their
        // end.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            smallest = std::min(smallest, t->LocalScale().x);
            largest = std::max(largest, t->LocalScale().x);
        }
        EXPECT_LT(smallest, 1.7f);
        // The full punch reaches 2 - 0.4 = 1.6: the scale must come near that but not go beyond
        // it.
        EXPECT_GE(smallest, 1.6f - 1e-4f);
        // Without elasticity the scale only dips and returns; with some it also swings above the 2
        // it started from.
        EXPECT_EQ(largest > 2.0f + 1e-4f, k.swingsPast);
        // A tolerance of 0: the end has to be the start value itself, or repeated clicks would let
        // the button drift.
        EXPECT_TRUE(tweentest::Near(t->LocalScale(), {2, 2, 2}, 0));
        EXPECT_TRUE(tweentest::Near(t->LocalPosition(), {1, 2, 3}, 0));
        EXPECT_TRUE(tweentest::Near(t->LocalRotation(), Quaternion::Euler(0, 30, 0)));
    }
}

TEST_F(TweenLifeTest, ShakeStaysWithinItsStrengthAndComesBack) {
    GameObject* tree = Make("tree");
    Transform* t = tree->transform();
    t->SetLocalPosition({5, 0, 5});
    TransformTweens::ShakePosition(t, 1.0f, {0.5f, 0, 0.5f}, 10, 90, true);
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        Vector3 d = t->LocalPosition() - Vector3(5, 0, 5);
        EXPECT_LE(std::fabs(d.x), 0.5f + 1e-4f);
        // The strength on y is 0, so y may not move by even a rounding error.
        EXPECT_EQ(d.y, 0.0f);
        widest = std::max(widest, std::fabs(d.x) + std::fabs(d.z));
    }
    // A shake that never moved would pass the limits above; this rules it out.
    EXPECT_GT(widest, 0.1f);
    EXPECT_TRUE(tweentest::Near(t->LocalPosition(), {5, 0, 5}, 0));

    // The gift's endless rotation shake keeps shaking, loop after loop.
    Tween forever = TransformTweens::ShakeRotation(t, 1.0f, {10, 10, 10}, 10, 180, false).SetLoops(-1);
    // Two loops and 20 frames, so the angle below comes from the third loop.
    Frames(140);
    EXPECT_TRUE(forever.IsPlaying());
    EXPECT_GT(Quaternion::Angle(t->LocalRotation(), Quaternion::Identity()), 0.01f);
    forever.Kill();
}

// Linked and targeted tweens look at their objects only when one of the objects tweens follow
// went away; these are the moments that must still be seen at once.
TEST_F(TweenLifeTest, ObjectDestroyedByAnEarlierTweenInTheSameUpdateStopsALaterOne) {
    GameObject* go = Make("coin");
    Probe first, second;
    first.To(1.0f, 1.0f).OnUpdate([&] {
        // The fifth write is done when this runs, and the linked tween, made later, has not had
        // its turn in this update yet.
        if (first.writes == 5) Object::Destroy(go);
    });
    Tween later = second.To(1.0f, 1.0f).SetLink(go);
    Frames(5);
    EXPECT_EQ(second.writes, 4);  // the write of the fifth update never came
    EXPECT_FALSE(later.IsActive());
}

TEST_F(TweenLifeTest, ObjectDestroyedByALaterTweenStopsAnEarlierOneOnTheNextUpdate) {
    GameObject* go = Make("coin");
    Probe first, second;
    Tween earlier = first.To(1.0f, 1.0f).SetLink(go);
    second.To(1.0f, 1.0f).OnUpdate([&] {
        if (second.writes == 5) Object::Destroy(go);
    });
    // In the fifth update the linked tween has already written when the object goes, so the sixth
    // must stop it before it writes again.
    Frames(6);
    EXPECT_EQ(first.writes, 5);
    EXPECT_FALSE(earlier.IsActive());
}

TEST_F(TweenLifeTest, TweenLinkedToAnObjectAlreadyGoingStopsAtItsFirstUpdate) {
    GameObject* go = Make("coin");
    Frames(3);
    Object::Destroy(go);
    Probe p;
    // The link is made after the destroy, so no further destruction will draw attention to this
    // tween. Its first update has to look at the object by itself.
    Tween t = p.To(1.0f, 1.0f).SetLink(go);
    Loop::Step(1.0 / 60.0);
    EXPECT_EQ(p.writes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLifeTest, FixedStepsBetweenUpdatesDoNotHideADestroyFromNormalTweens) {
    GameObject* go = Make("coin");
    Probe normal, fixed;
    Tween n = normal.To(1.0f, 1.0f).SetLink(go);
    Tween f = fixed.To(1.0f, 1.0f).SetLink(go).SetUpdate(UpdateType::Fixed);
    // The updates are called by hand to choose the order of normal and fixed ones.
    Tweens::Update(0.1f, 0.1f);
    Tweens::FixedUpdate(0.02f);
    Tweens::Update(0.1f, 0.1f);
    Tweens::FixedUpdate(0.02f);
    const int normalWrites = normal.writes, fixedWrites = fixed.writes;
    Object::DestroyImmediate(go);
    // The fixed update comes first after the destroy. Were the news of it used up here, the normal
    // tween would miss it and go on writing.
    Tweens::FixedUpdate(0.02f);
    Tweens::Update(0.1f, 0.1f);
    EXPECT_EQ(normal.writes, normalWrites);
    EXPECT_EQ(fixed.writes, fixedWrites);
    EXPECT_FALSE(n.IsActive());
    EXPECT_FALSE(f.IsActive());
}

TEST_F(TweenLifeTest, DestroyingAComponentTargetStopsItsTween) {
    GameObject* go = Make("lamp");
    auto* glow = go->AddComponent<Glow>();
    Probe p;
    // The cast hands the component over as an Object, whose end the tween follows. The lamp itself
    // stays alive, so only the component's end can stop it.
    Tween t = p.To(1.0f, 1.0f).SetTarget(static_cast<const Object*>(glow));
    Frames(3);
    const int writes = p.writes;
    Object::Destroy(glow);
    Frames(2);
    EXPECT_EQ(p.writes, writes);
    EXPECT_FALSE(t.IsActive());
}
