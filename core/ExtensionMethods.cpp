/*
 * Implements the smoothing, hierarchy, price and matrix helpers as stateless functions. The
 * smoothing ones turn a speed per second into a step for this frame and return the target itself
 * once it is within that step, so repeated calls settle without overshooting. The hierarchy ones
 * recurse from parent to children and treat a null start as nothing to do.
 */
#include "core/ExtensionMethods.h"

#include <cmath>

#include "core/NumberFormat.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// With maxSpeed 5 and a frame of 0.02 s the step is 0.1: going from 1 toward 2 gives 1.1, while a
// target of 1.05 is returned as it is.
float ExtensionMethods::RemoveJitters(float before, float after, float maxSpeed) {
    const float step = maxSpeed * engine::Time::DeltaTime();
    if (std::fabs(after - before) <= step) return after;
    return before + (after > before ? step : -step);
}

float ExtensionMethods::RemoveJittersAngles(float before, float after, float maxAngularSpeed) {
    const float step = maxAngularSpeed * engine::Time::DeltaTime();
    // From 350 toward 10 the difference is +20, so a step of 5 gives 355. The result is not
    // wrapped: from 358 the same step gives 363.
    return before + engine::Mathf::Clamp(engine::Mathf::DeltaAngle(before, after), -step, step);
}

Vector2 ExtensionMethods::RemoveJitters(Vector2 before, Vector2 after, float threshold) {
    const float step = threshold * engine::Time::DeltaTime();
    const Vector2 delta = after - before;
    const float distance = delta.Magnitude();
    // Equal points also leave here, which keeps the division below away from a zero distance.
    if (distance <= step) return after;
    return before + delta * (step / distance);
}

Quaternion ExtensionMethods::RemoveJitters(const Quaternion& before, const Quaternion& after, float maxAngularSpeed) {
    const float step = maxAngularSpeed * engine::Time::DeltaTime();
    float angle = 0;
    Vector3 axis;
    (after * Quaternion::Inverse(before)).ToAngleAxis(angle, axis);
    // A turn of 350 degrees becomes -10, so the step below goes backwards about the same axis.
    if (angle > 180.0f) angle -= 360.0f;  // the same turn, the short way
    if (std::fabs(angle) <= step) return after;
    // The difference was formed as after * inverse(before), so the partial turn has to be
    // multiplied on the left of `before`; the other order would turn about a different axis.
    return Quaternion::AngleAxis(angle > 0 ? step : -step, axis) * before;
}

void ExtensionMethods::SetLayerRecursively(engine::GameObject* obj, int newLayer) {
    if (!obj) return;
    obj->SetLayer(newLayer);
    for (Transform* child : obj->transform()->Children()) SetLayerRecursively(child->gameObject(), newLayer);
}

void ExtensionMethods::SetTagRecursively(engine::GameObject* obj, const std::string& tag) {
    if (!obj) return;
    obj->SetTag(tag);
    for (Transform* child : obj->transform()->Children()) SetTagRecursively(child->gameObject(), tag);
}

Transform* ExtensionMethods::FindTransformWithTagRecursively(Transform* obj, const std::string& tag) {
    if (!obj) return nullptr;
    if (obj->gameObject()->CompareTag(tag)) return obj;
    for (Transform* child : obj->Children())
        if (Transform* found = FindTransformWithTagRecursively(child, tag)) return found;
    return nullptr;
}

void ExtensionMethods::FindTransformsWithTagRecursively(Transform* obj, std::vector<Transform*>& transforms,
                                                        const std::string& tag) {
    if (!obj) return;
    // A match does not end the descent, so tagged transforms below a tagged one are collected too,
    // unlike in the single search above.
    if (obj->gameObject()->CompareTag(tag)) transforms.push_back(obj);
    for (Transform* child : obj->Children()) FindTransformsWithTagRecursively(child, transforms, tag);
}

std::vector<Transform*> ExtensionMethods::GetTransformsWithTagRecursively(Transform* obj, const std::string& tag) {
    std::vector<Transform*> out;
    FindTransformsWithTagRecursively(obj, out, tag);
    return out;
}

// Everything from the first digit to the last is replaced, separators included: "1.234,56 €" keeps
// only " €" after the new number.
std::string ExtensionMethods::ChangePrice(double newPrice, std::string_view localizedPrice) {
    const std::string number = NumberFormat::Current().General(newPrice);
    const size_t first = localizedPrice.find_first_of("0123456789");
    if (first == std::string_view::npos) return number;  // no number to replace
    const size_t last = localizedPrice.find_last_of("0123456789");
    return std::string(localizedPrice.substr(0, first)) + number + std::string(localizedPrice.substr(last + 1));
}

std::string ExtensionMethods::ComputeRebatePrice(float rebate, double currentPrice, std::string_view localizedPrice) {
    // Written as a negation so that NaN is caught along with 100 and above, where the formula
    // would divide by zero or turn negative.
    if (!(rebate < 100.0f)) {
        engine::Log::Warningf("A rebate of {}% has no price before it", rebate);
        return std::string(localizedPrice);
    }
    // A 50% rebate on 4.99 gives 2 * 4.99 = 9.98, rounded up to 10 and lowered to 9.99.
    const double before = std::ceil(100.0 / (100.0 - rebate) * currentPrice) - 0.01;
    return ChangePrice(before, localizedPrice);
}

void ExtensionMethods::LogColored(std::string_view content, std::string_view color) {
    engine::Log::Infof("<color={}>{}</color>", color, content);
}

// Expects unit vectors. Angle is in radians and unsigned; the sign of Side tells which side of the
// plane through the origin with that normal the target lies on.
ExtensionMethods::RotationAngleData ExtensionMethods::GetRotationAngle(const Vector3& ForwardDirection,
                                                                       const Vector3& NormalDirection,
                                                                       const Vector3& TargetDirection) {
    RotationAngleData data;
    data.Angle = std::acos(Vector3::Dot(ForwardDirection, TargetDirection));
    data.Side = Vector3::Dot(NormalDirection, TargetDirection);
    // Rounding can push the dot product of two equal directions just past 1, where acos yields
    // NaN; that becomes an angle of 0.
    if (std::isnan(data.Angle)) data.Angle = 0;
    if (std::isnan(data.Side)) data.Side = 0;
    return data;
}

ExtensionMethods::RotationAngleData ExtensionMethods::GetRotationAngle(const Vector3& ForwardDirection,
                                                                       const Vector3& TargetDirection) {
    // A zero normal defines no side, so only the angle is meaningful here.
    RotationAngleData data = GetRotationAngle(ForwardDirection, Vector3::Zero(), TargetDirection);
    data.Side = 0;
    return data;
}

// The angle is in radians. The Y row and column stay as in the identity, so heights are unchanged.
engine::Matrix4x4 ExtensionMethods::CreateRotMatrixXZPlane(float Angle) {
    engine::Matrix4x4 m = engine::Matrix4x4::Identity();
    m(0, 0) = std::cos(Angle);
    m(2, 2) = std::cos(Angle);
    m(2, 0) = std::sin(Angle);
    m(0, 2) = -std::sin(Angle);
    return m;
}

Vector3 ExtensionMethods::ExtractPosition(const engine::Matrix4x4& matrix) {
    const auto c = matrix.GetColumn(3);
    return {c.x, c.y, c.z};
}

// Reads column 2 as the forward axis and column 1 as the up axis; the third axis follows from
// these two.
Quaternion ExtensionMethods::ExtractRotation(const engine::Matrix4x4& matrix) {
    const auto forward = matrix.GetColumn(2);
    const auto up = matrix.GetColumn(1);
    return Quaternion::LookRotation({forward.x, forward.y, forward.z}, {up.x, up.y, up.z});
}

// Each scale is the length of an axis column and so never negative: a mirroring scale of -2 reads
// as 2.
Vector3 ExtensionMethods::ExtractScale(const engine::Matrix4x4& matrix) {
    auto length = [&](int col) {
        const auto c = matrix.GetColumn(col);
        return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z + c.w * c.w);
    };
    return {length(0), length(1), length(2)};
}
