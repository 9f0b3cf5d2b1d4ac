/*
 * Covers the vector types, chiefly Vector3, with spot checks of Vector2 and Vector4. EXPECT_EQ on
 * whole vectors goes through their own operator==, which forgives small rounding, so where an
 * exact landing matters the components are compared one by one. Zero and tiny vectors, bad indices
 * and interpolation factors outside 0 to 1 get special attention because each has a defined result
 * and not an error.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

TEST(Vector3, AxesAreLeftHanded) {
    // Up x Forward gives Right when X points right, Y up and Z forward. If forward were -Z, as in
    // a right-handed frame, the same product would give Left.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward()));
}

TEST(Vector3, EqualityToleratesRoundingOnly) {
    // A gap of about 1e-6 counts as rounding and passes; the 1e-4 on the next line does not.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0001f));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000001f, 2));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) != Vector4(1, 2, 3, 4.001f));
}

TEST(Vector3, NormalizeLeavesTinyVectorsZero) {
    EXPECT_TRUE(Near(Vector3(3, 0, 4).Normalized(), Vector3(0.6f, 0, 0.8f)));
    // Dividing by so small a length would blow rounding noise up into a full direction, so tiny
    // vectors become zero.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    Vector3 v(0, 0, 0);
    v.Normalize();
    EXPECT_EQ(v, Vector3::Zero());
    EXPECT_EQ(Vector2(0, 0).Normalized(), Vector2::Zero());
}

TEST(Vector3, Angles) {
    struct Case {
        Vector3 from, to;
        float angle, signedAboutUp;
    };
    // The signed angle is positive for a turn from Forward towards Right, seen about Up. A half
    // turn has no side and counts as +180; a zero vector has no direction and gives 0 in both
    // forms.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90, 90},
        {Vector3::Forward(), Vector3::Left(), 90, -90},
        {Vector3::Forward(), Vector3(1, 0, 1), 45, 45},
        {Vector3::Forward(), Vector3::Back(), 180, 180},
        {Vector3::Forward(), Vector3::Forward() * 5.0f, 0, 0},
        {Vector3::Zero(), Vector3::Right(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-2f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::Up()), c.signedAboutUp, 1e-2f);
    }
    // In two dimensions the positive turn is counter-clockwise, from Right to Up.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-3f);
}

TEST(Vector3, MoveTowardsLandsExactly) {
    Vector3 a(0, 0, 0), b(3, 4, 0);
    // b is 5 away, so a step of 1 covers a fifth of (3, 4, 0).
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, b, 1.0f), Vector3(0.6f, 0.8f, 0)));
    // The gap is (0.1, 0.1), about 0.14 long and shorter than the step, so b itself must come
    // back. Comparing whole vectors would hide a small miss.
    Vector3 landed = Vector3::MoveTowards(Vector3(2.9f, 3.9f, 0), b, 1.0f);
    EXPECT_EQ(landed.x, b.x);
    EXPECT_EQ(landed.y, b.y);
    EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(0, 2), 0.5f), Vector2(0, 0.5f));
}

TEST(Vector3, LerpClampsAndUnclampedDoesNot) {
    EXPECT_EQ(Vector3::Lerp(Vector3::Zero(), Vector3::One(), 2.0f), Vector3::One());
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::Zero(), Vector3::One(), 2.0f), Vector3(2, 2, 2));
    EXPECT_EQ(Vector3::Lerp(Vector3::Zero(), Vector3::One(), -1.0f), Vector3::Zero());
}

TEST(Vector3, ProjectionsAndReflection) {
    Vector3 v(2, 3, 4);
    // The length of the axis must not matter: (0, 10, 0) gives the same 3 as a unit vector would.
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3(0, 10, 0)), Vector3(0, 3, 0)));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::Up()), Vector3(2, 0, 4)));
    // A zero axis would lead to 0 / 0; the projection is defined as zero instead.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    // v - 2 * dot(v, n) * n with a dot product of -1 gives (1, -1, 0) + (0, 2, 0) = (1, 1, 0).
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::Up()), Vector3(1, 1, 0)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2.0f), Vector3(0, 0, 2)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 1), 2.0f), Vector3(0, 0, 1)));
}

TEST(Vector3, ComponentWiseHelpers) {
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 3, -4)), Vector3(1, 3, -4));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 3, -4)), Vector3(2, 5, 3));
    // Going from two to three components sets z to 0, and going back drops z.
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3) / 2.0f, Vector3(1, 2, 3));
}

TEST(Vector3, IndexingAndBadIndexLogs) {
    Vector3 v(1, 2, 3);
    v[2] = 7;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v.z, 7.0f);
    engine::ScopedLogCapture capture;
    // A bad index does not stop the program: it reads x, here 1, and logs a warning that names the
    // index.
    EXPECT_EQ(v[3], 1.0f);
    EXPECT_TRUE(capture.Contains("Vector3 index 3", engine::LogLevel::Warning));
}

TEST(Vector3, SmoothDampReachesTargetWithoutOvershoot) {
    Vector3 target(4, -2, 9), x, vel;
    for (int i = 0; i < 600; ++i) {
        Vector3 next = Vector3::SmoothDamp(x, target, vel, 0.25f, Mathf::Infinity, 1.0f / 30.0f);
        // The distance to the target must not grow from one step to the next. The 1e-6 absorbs
        // rounding in the distance itself.
        ASSERT_LE(Vector3::Distance(next, target), Vector3::Distance(x, target) + 1e-6f);
        x = next;
    }
    EXPECT_TRUE(Near(x, target, 1e-3f));
    Vector2 v2vel;
    Vector2 p2 = Vector2::SmoothDamp(Vector2(0, 0), Vector2(1, 0), v2vel, 0.1f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_GT(p2.x, 0.0f);
    // The velocity is passed by reference and updated, so a caller has to keep it between steps.
    // After the first step it already points at the target.
    EXPECT_GT(v2vel.x, 0.0f);
}
