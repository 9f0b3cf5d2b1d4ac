/*
 * Builds and applies 4x4 transforms stored by column: element (row, col) is m[col * 4 + row], and
 * the translation sits in m[12..14]. Vectors are columns on the right, so in a product the
 * right-hand matrix acts first. Projections, inverse, transpose and determinant go through glm,
 * which uses the same layout, so the floats are copied across unchanged. The rest is worked out
 * directly on m.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.m); }

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    std::memcpy(r.m, glm::value_ptr(g), sizeof r.m);
    return r;
}

}  // namespace

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
    SetColumn(0, c0);
    SetColumn(1, c1);
    SetColumn(2, c2);
    SetColumn(3, c3);
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
    m[col * 4] = v.x;
    m[col * 4 + 1] = v.y;
    m[col * 4 + 2] = v.z;
    m[col * 4 + 3] = v.w;
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
    // A row's elements lie four floats apart, one in each column.
    m[row] = v.x;
    m[4 + row] = v.y;
    m[8 + row] = v.z;
    m[12 + row] = v.w;
}

// Expects a unit quaternion; another length would not give a pure rotation. For 90 degrees about
// z, zz and wz are 0.5, so (0, 1) is -1 and (1, 0) is 1, which takes the x axis to y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = Identity();
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = Identity();
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    // Only the diagonal is written, so the result depends on the default constructor leaving the
    // other elements zero.
    Matrix4x4 r;
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    r.m[15] = 1.0f;
    return r;
}

// Same result as Translate * Rotate * Scale without the two products. Scaling the columns makes
// scale act before rotation, and position is written afterwards, unscaled: with no rotation, scale
// 2 and position 5, x = 1 lands on 7.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    // LH_NO means left-handed with depth mapped to -1..1: zNear goes to -1 and zFar to 1. glm
    // takes the vertical field of view in radians.
    return FromGlm(glm::perspectiveLH_NO(fovDeg * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Each pair of limits must differ, since glm divides by their differences.
    return FromGlm(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

// Returns a placement at from, turned towards to; a view matrix would be its inverse. When the two
// points coincide there is no direction, so the rotation is identity.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    Vector3 dir = to - from;
    Quaternion q = dir.SqrMagnitude() > 0.0f ? Quaternion::LookRotation(dir, up) : Quaternion::Identity();
    return TRS(from, q, Vector3::One());
}

Matrix4x4 Matrix4x4::Inverse() const {
    glm::mat4 g = ToGlm(*this);
    float det = glm::determinant(g);
    // A singular matrix gives Zero, which callers can test for. Only an exact zero or a non-finite
    // determinant counts; a nearly flat matrix is still inverted.
    if (det == 0.0f || !std::isfinite(det)) return Zero();
    return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::Transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

float Matrix4x4::Determinant() const { return glm::determinant(ToGlm(*this)); }

// The comparison is exact, so rounding left over from a product can make this false.
bool Matrix4x4::IsIdentity() const { return *this == Identity(); }

Vector3 Matrix4x4::LossyScale() const {
    // Lengths of the three axis columns, so signs are lost: a scale of (-2, 1, 1) reads (2, 1, 1).
    return {GetColumn(0).XYZ().Magnitude(), GetColumn(1).XYZ().Magnitude(), GetColumn(2).XYZ().Magnitude()};
}

Quaternion Matrix4x4::Rotation() const {
    Vector3 f = GetColumn(2).XYZ();
    Vector3 u = GetColumn(1).XYZ();
    // A squashed axis has no direction to read; fall back on the others.
    if (f.SqrMagnitude() < 1e-12f) {
        Vector3 r = GetColumn(0).XYZ();
        // Right cross up gives forward. If this is tiny too, at least two axes are gone and no
        // rotation can be recovered.
        f = Vector3::Cross(r, u);
        if (f.SqrMagnitude() < 1e-12f) return Quaternion::Identity();
    }
    // Forward cross right rebuilds up; if right is squashed as well, the world up stands in below.
    if (u.SqrMagnitude() < 1e-12f) u = Vector3::Cross(f, GetColumn(0).XYZ());
    return Quaternion::LookRotation(f, u.SqrMagnitude() < 1e-12f ? Vector3::Up() : u);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // The divide by w is what makes projections work. For matrices whose bottom row is 0, 0, 0, 1,
    // w is 1 and MultiplyPoint3x4 gives the same result for less work. w must not be zero.
    float inv = 1.0f / w;
    return {x * inv, y * inv, z * inv};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    // Leaves out m[12..14], so directions turn and scale but do not move.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            // Row of this times column of o. Writing into r keeps both operands intact until the
            // end, so a matrix can be multiplied by itself.
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    // v.w weighs the translation: 1 treats v as a point, 0 as a direction. No divide is done, so
    // the caller gets the raw w.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace engine
