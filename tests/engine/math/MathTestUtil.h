/*
 * Compares vectors, quaternions, colours and angles within a tolerance and reports the outcome as
 * a gtest AssertionResult, so a test can wrap the call in EXPECT_TRUE and still see both operands
 * on failure. The comparison overloads share one name and build their failure text with the
 * matching Str overload. Several test sources include these functions, which is why they are
 * inline.
 */
#pragma once
// Near-equality assertions for the maths types, printing both sides on failure.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace mathtest {

inline std::string Str(const engine::Vector3& v) {
    std::ostringstream o;
    o << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return o.str();
}

inline std::string Str(const engine::Quaternion& q) {
    std::ostringstream o;
    o << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
    return o.str();
}

inline std::string Str(const engine::Color& c) {
    std::ostringstream o;
    o << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return o.str();
}

inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
    // The tolerance is inclusive and applies to each axis on its own. A NaN component makes its
    // comparison false, so NaN ends up as a failure.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b);
}

// Same rotation (q and -q alike).
inline ::testing::AssertionResult Near(const engine::Quaternion& a, const engine::Quaternion& b, float tol = 1e-4f) {
    if (engine::Quaternion::Approximately(a, b, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b);
}

inline ::testing::AssertionResult Near(const engine::Color& a, const engine::Color& b, float tol = 1e-4f) {
    if (std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
        std::fabs(a.a - b.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b);
}

// Angles in degrees equal modulo 360.
inline ::testing::AssertionResult NearAngle(float a, float b, float tol = 1e-2f) {
    // fmod strips whole turns, leaving d in [0, 360). Example: 359.995 against 0.001 gives d =
    // 359.994, and the smaller of that and 0.006 is within 0.01.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    if (std::fmin(d, 360.0f - d) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

}  // namespace mathtest
