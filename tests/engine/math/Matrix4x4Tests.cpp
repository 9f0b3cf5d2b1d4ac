/*
 * Checks 4x4 matrices against answers found another way: the same transform done with a quaternion
 * and vectors, a product of simpler matrices, or points on the edge of a view volume whose clip
 * coordinates are known. Inverse and decomposition are checked by going there and back from a TRS
 * matrix. Together the tests fix the storage order, the multiplication order and the direction of
 * view, so changing one convention breaks several of them.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Matrix4x4.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate(Vector3(5, 6, 7));
    // The index is column * 4 + row, so a translation, held in column 3, fills m[12] to m[14].
    EXPECT_EQ(t.m[12], 5.0f);
    EXPECT_EQ(t.m[13], 6.0f);
    EXPECT_EQ(t.m[14], 7.0f);
    EXPECT_EQ(t(0, 3), 5.0f);
    EXPECT_EQ(t.GetColumn(3).x, 5.0f);
    EXPECT_EQ(t.GetRow(0).w, 5.0f);
    Matrix4x4 r;
    r.Set(1, 2, 9.0f);
    // Set takes the row first: row 1, column 2 lands at 2 * 4 + 1 = 9, and the transpose shows it
    // at row 2, column 1.
    EXPECT_EQ(r.m[2 * 4 + 1], 9.0f);
    EXPECT_EQ(r.Transpose()(2, 1), 9.0f);
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    Vector3 pos(1, 2, 3), scale(2, 3, 4);
    Quaternion rot = Quaternion::Euler(20, 75, -10);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}, {-4, 1, 0.25f}};
    for (const Vector3& p : points) {
        Vector3 expected = rot * Vector3::Scale(p, scale) + pos;
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
        // Vectors are directions, so the translation must not show up here.
        EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(p, scale)));
    }
    // The rightmost factor acts on a point first, so the product is written in the reverse of the
    // order in which the steps apply.
    Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], m.m[i], 1e-5f) << i;
}

TEST(Matrix4x4, InverseRoundTrips) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(-3, 8, 0.5f), Quaternion::Euler(33, -120, 47), Vector3(0.5f, 2, 1.5f));
    Matrix4x4 inv = m.Inverse();
    Matrix4x4 id = m * inv;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Matrix4x4::Identity().m[i], 1e-5f) << i;
    Vector3 p(4, -1, 2);
    EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    // A zero scale on Y flattens space and leaves nothing to invert; the zero matrix is the answer
    // for that case.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, DecomposesTrs) {
    Quaternion rot = Quaternion::Euler(10, 250, 30);
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), rot, Vector3(2, 0.5f, 3));
    EXPECT_TRUE(Near(m.GetPosition(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(m.LossyScale(), Vector3(2, 0.5f, 3)));
    EXPECT_TRUE(Near(m.Rotation(), rot));
    // Rotation and translation leave volume alone, so the determinant is the product of the
    // scales: 2 * 0.5 * 3 = 3.
    EXPECT_NEAR(m.Determinant(), 3.0f, 1e-4f);
    // A flattened axis still gives the rotation.
    EXPECT_TRUE(Near(Matrix4x4::TRS(Vector3::Zero(), rot, Vector3(1, 1, 0)).Rotation(), rot));
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToClipRange) {
    // The camera looks along +Z, and depth 0.3 to 100 becomes -1 to 1. These results hold only
    // after the division by w, which MultiplyPoint includes.
    Matrix4x4 p = Matrix4x4::Perspective(60.0f, 2.0f, 0.3f, 100.0f);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, 0.3f)).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, 100.0f)).z, 1.0f, 1e-4f);
    // Top edge of the view at distance d is d * tan(30 degrees); the right edge twice that.
    float d = 10.0f, half = d * std::tan(30.0f * 3.14159265f / 180.0f);
    // At depth 10 the half height is about 5.77, and an aspect of 2 makes the half width about
    // 11.55. Both edges must land on 1.
    Vector3 top = p.MultiplyPoint(Vector3(0, half, d));
    EXPECT_NEAR(top.x, 0.0f, 1e-5f);
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    Vector3 right = p.MultiplyPoint(Vector3(2.0f * half, 0, d));
    EXPECT_NEAR(right.x, 1.0f, 1e-5f);
    // The clip w is the view depth, so points behind the camera can be clipped.
    EXPECT_NEAR((p * Vector4(0, 0, d, 1)).w, d, 1e-5f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToClipRange) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.1f, 50.0f);
    // Two opposite corners are enough to fix the scale and offset on all three axes.
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, -2, 0.1f)), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, 2, 50.0f)), Vector3(1, 1, 1)));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
    // The target lies 10 below and 10 ahead, so in view space it should appear at a depth of
    // sqrt(200), about 14.14.
    Vector3 eye(0, 10, -10), target(0, 0, 0);
    Matrix4x4 m = Matrix4x4::LookAt(eye, target);
    EXPECT_TRUE(Near(m.GetPosition(), eye));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Forward()), (target - eye).Normalized()));
    // As a view matrix (inverted), the target lies straight ahead on +Z.
    Vector3 inView = m.Inverse().MultiplyPoint3x4(target);
    EXPECT_TRUE(Near(inView, Vector3(0, 0, (target - eye).Magnitude())));
}
