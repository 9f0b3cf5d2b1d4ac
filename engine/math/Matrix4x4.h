#pragma once
// A 4x4 matrix of 32-bit floats, stored column-major (OpenGL layout: m[col * 4 + row]), so
// Data() can go to glUniformMatrix4fv with transpose = GL_FALSE. Points are column vectors:
// `a * b` applies b first, and TRS(p, r, s) scales, then rotates, then translates.
//
// Projections take a left-handed view space (camera at the origin looking down +Z, Y up,
// X right) to OpenGL clip space: x, y and z in -1..1 after the divide, the near plane at
// z = -1 and the far plane at z = +1. A view matrix is the inverse of the camera's
// local-to-world matrix, so no Z flip is needed for these projections; a renderer that feeds
// them a right-handed view space (looking down -Z) must flip Z first.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {0.0f};

    constexpr Matrix4x4() = default;
    // Four columns.
    Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3);

    static constexpr Matrix4x4 Zero() { return Matrix4x4(); }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // Vertical field of view in degrees; see the header comment for the clip space.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The local-to-world matrix of an object at `from` facing `to` with its up near `up` (not a
    // view matrix: the camera's view matrix is LookAt(...).Inverse()).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up = Vector3::Up());

    // Element at (row, col), both 0..3.
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    float Get(int row, int col) const { return m[col * 4 + row]; }
    void Set(int row, int col, float v) { m[col * 4 + row] = v; }
    // Element by its column-major index 0..15.
    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }
    const float* Data() const { return m; }

    Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    void SetColumn(int col, const Vector4& v);
    void SetRow(int row, const Vector4& v);

    // The zero matrix when this one cannot be inverted.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    bool IsIdentity() const;

    // Translation column.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Lengths of the basis columns (the sign of a mirrored matrix is not recovered).
    Vector3 LossyScale() const;
    // Rotation part of a TRS matrix (scale divided out).
    Quaternion Rotation() const;

    // Full transform with the perspective divide (for projection matrices).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform of a point (ignores the bottom row; the fast path for TRS matrices).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Direction: no translation.
    Vector3 MultiplyVector(const Vector3& v) const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    // Exact, element by element.
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }
};

}  // namespace engine
