/*
 * Checks rays, boxes, rectangles and planes against results that can be worked out by hand. Much
 * of it pins down the borders: box faces count as inside, a rectangle's maximum edges don't, and
 * touching boxes intersect while touching rectangles don't overlap. Distances along a ray rely on
 * its direction having length 1.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

TEST(Ray, DirectionIsNormalised) {
    Ray r(Vector3(1, 0, 0), Vector3(0, 0, 5));
    EXPECT_TRUE(Near(r.direction, Vector3::Forward()));
    EXPECT_TRUE(Near(r.GetPoint(2), Vector3(1, 0, 2)));
}

// The constructor takes the centre and the full size, and the extents are half of it: size (2, 4,
// 6) gives extents (1, 2, 3).
TEST(Bounds, ExtentsMinMaxAndContains) {
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 4, 6));
    EXPECT_TRUE(b.Contains(Vector3(2, 4, 6)));  // faces count
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
    EXPECT_FALSE(b.Contains(Vector3(2.01f, 1, 1)));
    b.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    EXPECT_EQ(b.Size(), Vector3(4, 2, 2));
}

TEST(Bounds, IntersectsAndEncapsulate) {
    Bounds a(Vector3::Zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
    a.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(a.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(a.Max(), Vector3(5, 1, 1));
    // The added box is 1 high around y = 10, so its top at 10.5 becomes the new maximum. The x
    // maximum stays 5 from the point added before.
    a.Encapsulate(Bounds(Vector3(0, 10, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(a.Max(), Vector3(5, 10.5f, 1));
}

TEST(Bounds, ClosestPointAndSqrDistance) {
    Bounds b(Vector3::Zero(), Vector3(2, 2, 2));
    EXPECT_EQ(b.ClosestPoint(Vector3(0.5f, 0, 0)), Vector3(0.5f, 0, 0));
    EXPECT_EQ(b.ClosestPoint(Vector3(3, 0.5f, -4)), Vector3(1, 0.5f, -1));
    // The point lies 2 beyond the x face and 3 beyond the z face, and y is within the box: 4 + 9 =
    // 13.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(3, 0.5f, -4)), 4 + 9);
    EXPECT_EQ(b.SqrDistance(Vector3(0.2f, 0.2f, 0.2f)), 0.0f);
}

// The diagonal ray needs 4 units along both x and z to reach the box edge at (-1, 0, 4), a
// distance of 4 * sqrt(2), about 5.657. A start inside gives a hit at 0.
TEST(Bounds, IntersectRay) {
    Bounds b(Vector3(0, 0, 5), Vector3(2, 2, 2));
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {Ray(Vector3::Zero(), Vector3::Forward()), true, 4},
        {Ray(Vector3::Zero(), Vector3::Back()), false, 0},
        {Ray(Vector3(0, 1.5f, 0), Vector3::Forward()), false, 0},
        {Ray(Vector3(0, 0, 5), Vector3::Right()), true, 0},  // starts inside
        {Ray(Vector3(-3, 0, 5), Vector3::Right()), true, 2},
        {Ray(Vector3(-5, 0, 0), Vector3(1, 0, 1)), true, 5.6568542f},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that a miss also writes the distance, as 0.
        float d = -1;
        EXPECT_EQ(b.IntersectRay(c.ray, d), c.hit) << mathtest::Str(c.ray.origin);
        EXPECT_NEAR(d, c.distance, 1e-4f) << mathtest::Str(c.ray.origin);
    }
}

TEST(Rect, EdgesAndCenter) {
    Rect r(1, 2, 4, 6);
    EXPECT_EQ(r.XMax(), 5.0f);
    EXPECT_EQ(r.YMax(), 8.0f);
    EXPECT_EQ(r.Center(), Vector2(3, 5));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
    // Moving the left edge keeps the right one at 5, so the width grows from 4 to 5. SetCenter
    // then keeps the size of 5 by 6, which puts the minimum at (-2.5, -3).
    r.SetXMin(0);
    EXPECT_EQ(r.width, 5.0f);
    EXPECT_EQ(r.XMax(), 5.0f);
    r.SetCenter(Vector2(0, 0));
    EXPECT_EQ(r.Min(), Vector2(-2.5f, -3));
}

TEST(Rect, ContainsTakesMinEdgesOnly) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(Vector2(0, 0)));
    EXPECT_TRUE(r.Contains(Vector2(9.99f, 5)));
    EXPECT_FALSE(r.Contains(Vector2(10, 5)));
    EXPECT_FALSE(r.Contains(Vector2(5, -0.01f)));
    EXPECT_TRUE(r.Contains(Vector3(5, 5, 100)));
    // With negative sizes this covers 0 to 10 on both axes, but a point counts as inside only when
    // the extra argument allows inverted rectangles.
    Rect inverted(10, 10, -10, -10);
    EXPECT_FALSE(inverted.Contains(Vector2(5, 5)));
    EXPECT_TRUE(inverted.Contains(Vector2(5, 5), true));
}

TEST(Rect, Overlaps) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(9, 9, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // sharing an edge is not overlapping
    // A width of -5 from x = 14 spans 9 to 14, which overlaps r only when inverted rectangles are
    // allowed.
    EXPECT_FALSE(r.Overlaps(Rect(14, 5, -5, 5)));
    EXPECT_TRUE(r.Overlaps(Rect(14, 5, -5, 5), true));
}

// The normal comes first and is scaled to length 1, then a point on the plane. The stored distance
// is minus their dot product, here -1, so a point at y = 4 is 4 - 1 = 3 above.
TEST(Plane, SidesAndDistance) {
    Plane ground(Vector3(0, 2, 0), Vector3(0, 1, 0));
    EXPECT_TRUE(Near(ground.normal, Vector3::Up()));
    EXPECT_FLOAT_EQ(ground.distance, -1.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(5, 4, 2)), 3.0f);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 1.5f, 0)));
    EXPECT_FALSE(ground.GetSide(Vector3(0, 0.5f, 0)));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane(Vector3(3, 7, 3)), Vector3(3, 1, 3)));
    // The order of the points decides the facing: the cross product of the first two edges, z then
    // x, points up. Swapping two points would flip it.
    Plane fromPoints(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(fromPoints.normal, Vector3::Up()));
}

// The slanted ray drops 10 while moving 10 along z, so it travels 10 * sqrt(2). Pointing away
// returns false yet still writes the negative distance, and a parallel ray writes 0, so callers
// must check the result before using the distance.
TEST(Plane, Raycast) {
    Plane ground(Vector3::Up(), Vector3::Zero());
    float enter = -1;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, -1, 1)), enter));
    EXPECT_NEAR(enter, 14.142136f, 1e-4f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::Up()), enter));
    EXPECT_NEAR(enter, -10.0f, 1e-4f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::Right()), enter));
    EXPECT_EQ(enter, 0.0f);
}
