#include <gtest/gtest.h>

#include "engine/physics/Shape.h"

using namespace engine;

namespace {

const Shape kUnitBox = Shape::Box(Vector3::Zero(), Quaternion::Identity(), Vector3(1, 1, 1));
const Shape kTurnedBox = Shape::Box(Vector3::Zero(), Quaternion::Euler(0, 45, 0), Vector3(1, 1, 1));
const Shape kUpCapsule = Shape::Capsule(Vector3(0, -1, 0), Vector3(0, 1, 0), 0.5f);

void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(PhysicsShape, SegmentDistanceToBox) {
    struct Case {
        const char* what;
        Vector3 p, q;
        float expected;
    };
    const float diag = std::sqrt(2.0f);
    Case cases[] = {
        {"point outside a face", {3, 0, 0}, {3, 0, 0}, 2},
        {"point inside", {0.5f, 0.2f, 0}, {0.5f, 0.2f, 0}, 0},
        {"segment parallel to a face", {-5, 2, 0}, {5, 2, 0}, 1},
        {"segment piercing the box", {-5, 0, 0}, {5, 0, 0}, 0},
        {"segment passing an edge", {2, -5, 2}, {2, 5, 2}, diag},
        {"segment nearest at its end", {4, 0, 0}, {9, 0, 0}, 3},
        {"skew segment past a corner", {2, 2, -3}, {2, 2, 3}, diag},
    };
    for (const auto& c : cases) EXPECT_NEAR(shape::SegmentDistance(kUnitBox, c.p, c.q), c.expected, 1e-4f) << c.what;
}

TEST(PhysicsShape, RaycastEntryAndNormal) {
    struct Case {
        const char* what;
        Shape s;
        Vector3 origin, dir;
        bool hit;
        float distance;
        Vector3 normal;
    };
    const Vector3 d45 = Vector3(-1, 0, -1).Normalized();
    Case cases[] = {
        {"box face", kUnitBox, {5, 0, 0}, {-1, 0, 0}, true, 4, {1, 0, 0}},
        {"box from below", kUnitBox, {0, -10, 0.5f}, {0, 1, 0}, true, 9, {0, -1, 0}},
        {"box missed", kUnitBox, {5, 2, 0}, {-1, 0, 0}, false, 0, {}},
        {"box too far", kUnitBox, {50, 0, 0}, {-1, 0, 0}, false, 0, {}},
        {"starting inside the box", kUnitBox, {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"turned box, face across the diagonal", kTurnedBox, {5, 0, 5}, d45, true, std::sqrt(50.0f) - 1,
         Vector3(1, 0, 1).Normalized()},
        {"capsule side", kUpCapsule, {3, 0.5f, 0}, {-1, 0, 0}, true, 2.5f, {1, 0, 0}},
        {"capsule cap", kUpCapsule, {0, 5, 0}, {0, -1, 0}, true, 3.5f, {0, 1, 0}},
        {"sphere", Shape::Sphere({0, 0, 0}, 1), {0, 0, -4}, {0, 0, 1}, true, 3, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        ShapeHit h;
        bool hit = shape::Raycast(c.s, c.origin, c.dir, 20, h);
        ASSERT_EQ(hit, c.hit) << c.what;
        if (!hit) continue;
        EXPECT_NEAR(h.distance, c.distance, 1e-4f) << c.what;
        ExpectVec(h.normal, c.normal);
    }
}

TEST(PhysicsShape, SphereCastAgainstBoxFaceEdgeAndContact) {
    ShapeHit h;
    // Face: the sphere's centre stops one radius short of the face.
    ASSERT_TRUE(shape::SphereCast(kUnitBox, {5, 0, 0}, 0.5f, {-1, 0, 0}, 10, h));
    EXPECT_NEAR(h.distance, 3.5f, 1e-4f);
    ExpectVec(h.normal, {1, 0, 0});
    ExpectVec(h.point, {1, 0, 0});
    // Edge: passing the rounded edge of the grown box.
    ASSERT_TRUE(shape::SphereCast(kUnitBox, {1.3f, 5, 1.3f}, 0.5f, {0, -1, 0}, 10, h));
    float drop = std::sqrt(0.25f - 2 * 0.09f);  // height above the top where the sphere meets the edge
    EXPECT_NEAR(h.distance, 4 - drop, 1e-4f);
    ExpectVec(h.point, {1, 1, 1});
    // Touching at the start: a hit at 0 moving in, nothing moving away or along the face.
    ASSERT_TRUE(shape::SphereCast(kUnitBox, {1.5f, 0, 0}, 0.5f, Vector3(-1, 0, 1).Normalized(), 10, h));
    EXPECT_EQ(h.distance, 0);
    ExpectVec(h.normal, {1, 0, 0});
    EXPECT_FALSE(shape::SphereCast(kUnitBox, {1.5f, 0, 0}, 0.5f, {1, 0, 0}, 10, h));
    EXPECT_FALSE(shape::SphereCast(kUnitBox, {1.5f, 0, 0}, 0.5f, {0, 0, 1}, 10, h));
}

TEST(PhysicsShape, PenetrationPushesOutTheShortestWay) {
    ShapeContact c;
    // A sphere whose centre is inside the box near the +x face leaves through that face.
    ASSERT_TRUE(shape::Penetration(Shape::Sphere({0.8f, 0, 0}, 0.5f), kUnitBox, c));
    ExpectVec(c.normal, {1, 0, 0});
    EXPECT_NEAR(c.depth, 0.7f, 1e-4f);
    // Outside but within reach: along the line of centres.
    ASSERT_TRUE(shape::Penetration(Shape::Sphere({0, 1.3f, 0}, 0.5f), kUnitBox, c));
    ExpectVec(c.normal, {0, 1, 0});
    EXPECT_NEAR(c.depth, 0.2f, 1e-4f);
    // Box out of box: the least overlapping axis; the normal points away from the other box.
    ASSERT_TRUE(shape::Penetration(Shape::Box({0, 0, -1.8f}, Quaternion::Identity(), {1, 1, 1}), kUnitBox, c));
    ExpectVec(c.normal, {0, 0, -1});
    EXPECT_NEAR(c.depth, 0.2f, 1e-4f);
    // Touching is not penetrating.
    EXPECT_FALSE(shape::Penetration(Shape::Sphere({0, 1.5f, 0}, 0.5f), kUnitBox, c));
    EXPECT_TRUE(shape::Overlaps(Shape::Sphere({0, 1.5f, 0}, 0.5f), kUnitBox));
}

TEST(PhysicsShape, TurnedBoxesSeparateOnTheirOwnAxes) {
    // Axis-aligned boxes would overlap, the turned one's corner does not reach.
    Shape a = Shape::Box({2.5f, 0, 0}, Quaternion::Identity(), {1, 1, 1});
    EXPECT_TRUE(shape::Overlaps(kTurnedBox, Shape::Box({2.3f, 0, 0}, Quaternion::Identity(), {1, 1, 1})));
    EXPECT_FALSE(shape::Overlaps(kTurnedBox, a));
    // Inside the turned box's axis-aligned bounds, outside the box itself.
    Shape nook = Shape::Box({1.2f, 0, 1.2f}, Quaternion::Identity(), {0.15f, 0.15f, 0.15f});
    ASSERT_TRUE(kTurnedBox.Aabb().Intersects(nook.Aabb()));
    EXPECT_FALSE(shape::Overlaps(kTurnedBox, nook));
    EXPECT_FALSE(shape::Overlaps(nook, kTurnedBox));
}
