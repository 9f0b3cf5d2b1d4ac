/*
 * Fixes the conventions of the quaternion type: which way positive angles turn, how the three
 * Euler axes combine, and which operand of a product acts first. Results are judged mainly by what
 * a rotation does to a vector, or through mathtest::Near, which accepts q and -q because both
 * stand for the same rotation. Inputs without a unique answer, such as a zero axis, opposite
 * vectors or a pitch of 90 degrees, have their expected outcome settled here too.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::NearAngle;

TEST(Quaternion, EulerTurnsTheWayTheGameExpects) {
    struct Case {
        Vector3 euler, input, output;
    };
    // In the last case the pitch of 45 takes Forward to (0, -0.707, 0.707), and the yaw of 90 then
    // carries the Z part over to X.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},   // yaw right
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        {{0, 90, 0}, Vector3::Right(), Vector3::Back()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},    // pitch down
        {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},        // roll
        {{0, 0, 90}, Vector3::Up(), Vector3::Left()},
        {{0, 180, 0}, Vector3::Forward(), Vector3::Back()},
        // Z, then X, then Y: the roll turns Up to Left, the pitch leaves Left alone, the yaw
        // turns Left to Forward.
        {{30, 90, 90}, Vector3::Up(), Vector3::Forward()},
        // Pitch first, then yaw: Forward goes down-forward, then turns right.
        {{45, 90, 0}, Vector3::Forward(), Vector3(0.70710678f, -0.70710678f, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.output))
            << mathtest::Str(c.euler) << " on " << mathtest::Str(c.input);
    }
}

TEST(Quaternion, EulerIsYawTimesPitchTimesRoll) {
    // The rightmost factor acts first: roll about Forward, then pitch about Right, then yaw about
    // Up. Euler still takes its arguments as x, y, z, so the same angles read 25, -40, 70.
    Quaternion composed = Quaternion::AngleAxis(-40, Vector3::Up()) * Quaternion::AngleAxis(25, Vector3::Right()) *
                          Quaternion::AngleAxis(70, Vector3::Forward());
    EXPECT_TRUE(Near(Quaternion::Euler(25, -40, 70), composed));
}

TEST(Quaternion, EulerAnglesRoundTripInto0To360) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},    {0, 270, 0},   {-30, 0, 0},  {80, 350, 10},
                             {300, 45, 200}, {0, 0, 359.5f}, {15, -170, 5}, {0, 180, 0}};
    for (const Vector3& e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Angles come back in [0, 360), so a pitch given as -30 returns as 330.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Rotations are compared and not the three angles, since different triples can describe
        // the same rotation.
        EXPECT_TRUE(Near(Quaternion::Euler(back), q, 1e-4f)) << mathtest::Str(e) << " -> " << mathtest::Str(back);
    }
    Vector3 e = Quaternion::Euler(-30, 10, 0).EulerAngles();
    EXPECT_TRUE(NearAngle(e.x, 330));
    EXPECT_TRUE(NearAngle(e.y, 10));
    EXPECT_TRUE(NearAngle(e.z, 0));
}

TEST(Quaternion, EulerAnglesStraightDownKeepsTheTurnInYaw) {
    // At a pitch of 90 yaw and roll turn about the same line, so only their difference survives,
    // here 30 - 20 = 10. The roll is reported as 0 and the yaw carries the whole turn.
    Quaternion q = Quaternion::Euler(90, 30, 20);
    Vector3 e = q.EulerAngles();
    // Near 90 degrees a tiny error in the sine is a large one in the angle: a sine of 1 - 1e-7 is
    // already about 0.026 degrees off. Hence the wider tolerance.
    EXPECT_TRUE(NearAngle(e.x, 90, 0.1f));
    EXPECT_TRUE(NearAngle(e.z, 0, 0.1f));
    EXPECT_TRUE(Near(Quaternion::Euler(e) * Vector3::Right(), q * Vector3::Right(), 1e-3f));
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward, up;
    };
    // Forward need not have unit length, and up need not be perpendicular to it. Forward with
    // Right as its up gives a pure roll.
    const Case cases[] = {{Vector3::Right(), Vector3::Up()},      {Vector3(1, 0, 1), Vector3::Up()},
                          {Vector3(0, -1, 1), Vector3::Up()},     {Vector3::Back(), Vector3::Up()},
                          {Vector3::Forward(), Vector3::Right()}, {Vector3(-3, 2, 0.5f), Vector3(0, 1, 0.2f)}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 f = c.forward.Normalized();
        EXPECT_TRUE(Near(q * Vector3::Forward(), f));
        // Up stays as near the given up as it can: perpendicular to forward, on up's side.
        Vector3 up = q * Vector3::Up();
        EXPECT_NEAR(Vector3::Dot(up, f), 0.0f, 1e-4f);
        // Projection removes the part of up that lies along f. For forward (0, -1, 1) and up (0,
        // 1, 0) that leaves (0, 0.5, 0.5), which normalises to (0, 0.707, 0.707).
        EXPECT_TRUE(Near(up, Vector3::ProjectOnPlane(c.up, f).Normalized()));
    }
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity()));
}

TEST(Quaternion, LookRotationAlongUpStillFacesForward) {
    // Here forward is parallel to the default up, which therefore cannot settle the roll. Only the
    // facing is checked.
    Quaternion q = Quaternion::LookRotation(Vector3::Up());
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3::Up()));
    // The capture has to exist before the call whose warning it should hold.
    engine::ScopedLogCapture capture;
    // A zero forward names no direction, so the result is no rotation, along with a warning.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
    EXPECT_TRUE(capture.Contains("LookRotation", engine::LogLevel::Warning));
}

TEST(Quaternion, FromToRotation) {
    // Opposite vectors have no single turning axis, so any half turn that lands on the target will
    // do. The last pair differs only in length and must give no turn at all.
    const Vector3 pairs[][2] = {{Vector3::Forward(), Vector3::Right()},
                                {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
                                {Vector3::Up(), Vector3::Down()},
                                {Vector3::Forward(), Vector3::Back()},
                                {Vector3::Right(), Vector3::Right() * 3.0f}};
    for (const auto& p : pairs) {
        Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        EXPECT_TRUE(Near(q * p[0].Normalized(), p[1].Normalized())) << mathtest::Str(p[0]);
        // The turn must be no larger than the angle between the two vectors, which rules out a
        // result with an extra twist about the target.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(p[0], p[1]), 0.05f);
    }
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    // a is a yaw and b a pitch. In a * b the pitch takes Forward to Down, which the yaw leaves
    // alone; in b * a the yaw takes Forward to Right, which the pitch leaves alone.
    Quaternion a = Quaternion::Euler(0, 90, 0), b = Quaternion::Euler(90, 0, 0);
    Vector3 v(0.3f, -0.2f, 1.0f);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Near((a * b) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(Near((b * a) * Vector3::Forward(), Vector3::Right()));
}

TEST(Quaternion, InverseUndoes) {
    Quaternion q = Quaternion::Euler(12, 200, -35);
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(q.Inverse() * (q * v), v));
    EXPECT_TRUE(Near(q * Quaternion::Inverse(q), Quaternion::Identity()));
}

TEST(Quaternion, AngleAndEquality) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 100, 0)), 90.0f, 1e-3f);
    // 270 degrees one way is 90 the other, and Angle reports the smaller.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(Quaternion::Identity(), Quaternion::Identity()), 0.0f);
    EXPECT_TRUE(Quaternion::Euler(0, 30, 0) == Quaternion::AngleAxis(30, Vector3::Up()));
    EXPECT_TRUE(Quaternion::Euler(0, 30, 0) != Quaternion::Euler(0, 31, 0));
    // A zero axis cannot be normalised; the result is no rotation.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity()));
}

TEST(Quaternion, SlerpAndLerpTakeTheShortArc) {
    // The two are 20 degrees apart through 0, so halfway is 0. Going the long way round would give
    // 180.
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::Lerp(a, b, 0.5f), Quaternion::Identity()));
    Quaternion c = Quaternion::Euler(0, 120, 0);
    EXPECT_TRUE(Near(Quaternion::Slerp(Quaternion::Identity(), c, 0.25f), Quaternion::Euler(0, 30, 0)));
    // t is clamped to 1, so 2 ends on c. The unclamped form below carries on past the end: 2 * 40
    // = 80.
    EXPECT_TRUE(Near(Quaternion::Slerp(Quaternion::Identity(), c, 2.0f), c));
    EXPECT_TRUE(Near(Quaternion::SlerpUnclamped(Quaternion::Identity(), Quaternion::Euler(0, 40, 0), 2.0f),
                     Quaternion::Euler(0, 80, 0)));
}

TEST(Quaternion, RotateTowardsStepsThenLands) {
    Quaternion from = Quaternion::Identity(), to = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(from, to, 30.0f);
    EXPECT_TRUE(Near(step, Quaternion::Euler(0, 30, 0)));
    // Only 10 degrees are left, less than the step of 30. The components are compared exactly to
    // show that the target itself comes back, not a value close to it.
    Quaternion landed = Quaternion::RotateTowards(Quaternion::Euler(0, 80, 0), to, 30.0f);
    EXPECT_EQ(landed.y, to.y);
    EXPECT_EQ(landed.w, to.w);
}

TEST(Quaternion, ToAngleAxisInvertsAngleAxis) {
    float angle;
    Vector3 axis;
    // The axis has length 2 on purpose: it must be normalised on the way in and come back as a
    // unit vector.
    Quaternion::AngleAxis(70, Vector3(0, 2, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::Up()));
    // With no turn any axis would be right, so only the angle is checked.
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
}
