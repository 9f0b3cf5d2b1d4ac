/*
 * Frames and physics steps meet in one stored stick: the frame update samples it, and the physics
 * step turns it into a proposed end point, has that point corrected against parcels and colliders,
 * then moves the body. Animation, facing and bike lean follow from the same stick. Since the stick
 * is kept between frames, several physics steps may use one sample.
 */
#include "actors/EntityController.h"

#include <cmath>

#include "core/ExtensionMethods.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace {
constexpr float kDeadZoneSqr = 0.0001f;
// Slightly wider than the free check below, so an actor stopped at the cast's contact still has
// 0.01 to spare and is not taken for overlapping.
constexpr float kCastRadius = 0.31f;
constexpr float kFreeRadius = 0.3f;
constexpr float kRun = 6;
constexpr float kWalk = 2;
const Vector3 kUp(0, 1, 0);

float Yaw(const engine::Transform* t) { return t->EulerAngles().y; }
}  // namespace

void EntityController::Start() { _collisionLayerMask = engine::LayerMask::GetMask({"Default", "GroundProp"}); }

// A blocked actor gets a zero stick, so the physics step still runs and lets the running animation
// die down.
void EntityController::Update() { _joystickOutput = _canMove ? UpdateJoystick() : engine::Vector2::Zero(); }

Vector3 EntityController::Destination(const Vector3& P, Vector3 T) const {
    WorldController* worlds = WorldController::Instance();
    if (Parcel* here = worlds ? worlds->GetParcelAtPosition(P.x, P.z) : nullptr) {
        const Vector3 c = here->transform()->Position();
        const auto& pad = here->Padding;
        using N = Parcel::Neighbor;
        // Padding runs up, right, down, left, measured from the parcel's centre: with the centre
        // at z 10 and pad[0] at 4, a blocked upper side holds z at 14 or less.
        if (here->IsSideBlocked(N::UP, P)) T.z = std::min(T.z, c.z + pad[0]);
        if (here->IsSideBlocked(N::RIGHT, P)) T.x = std::min(T.x, c.x + pad[1]);
        if (here->IsSideBlocked(N::DOWN, P)) T.z = std::max(T.z, c.z - pad[2]);
        if (here->IsSideBlocked(N::LEFT, P)) T.x = std::max(T.x, c.x - pad[3]);
    }
    Parcel* there = worlds ? worlds->GetParcelAtPosition(T.x, T.z) : nullptr;
    if (!there || there->IsLocked) return P;

    // Slide: what the step runs into keeps only the part of the step along it.
    const Vector3 d = T - P;
    const float length = d.Magnitude();
    engine::RaycastHit hit;
    if (length > 0 && engine::Physics::SphereCast(P + kUp, kCastRadius, d / length, hit, length, _collisionLayerMask,
                                                  engine::QueryTriggerInteraction::Ignore)) {
        const Vector3 u = d / length;
        const Vector3 contact = P + u * hit.distance;
        const Vector3 rest = u * (length - hit.distance);
        // The tangent's sign does not matter, as the dot product restores it: a rest of (1.8, 0,
        // 2.4) against normal (-1, 0, 0) gives tangent (0, 0, -1), dot -2.4 and a slide of (0, 0,
        // 2.4).
        const Vector3 tangent = Vector3(-hit.normal.z, 0, hit.normal.x).Normalized();
        T = contact + tangent * Vector3::Dot(tangent, rest);
    }

    // Back-off: the end, then half way, then a quarter of the way.
    const Vector3 half = (P + T) * 0.5f;
    const Vector3 quarter = (P + half) * 0.5f;
    for (const Vector3& candidate : {T, half, quarter})
        if (!engine::Physics::CheckSphere(candidate + kUp, kFreeRadius, _collisionLayerMask,
                                          engine::QueryTriggerInteraction::Ignore))
            return candidate;
    return P;
}

void EntityController::HandleMovement() {
    if (!Animator || !Renderer) return;
    const float dt = engine::Time::DeltaTime();
    const engine::Vector2 s = _joystickOutput;
    float walk = 0;
    float speed = 0;
    if (s.SqrMagnitude() <= kDeadZoneSqr) {
        _isMoving = false;
    } else {
        _isMoving = true;
        speed = BaseSpeed * _speedMultiplier * (_onBike ? BikeSpeedMultiplier : 1.0f);
        // Any deflection beyond the dead zone is full speed.
        const engine::Vector2 n = s.Normalized();
        engine::Transform* self = transform();
        const Vector3 P = self->Position();
        const Vector3 T = P + (self->Forward() * n.y + self->Right() * n.x) * (speed * dt);
        const Vector3 end = Destination(P, T);
        if (engine::Rigidbody* body = Rigidbody.Get()) body->MovePosition(end);
        else self->SetPosition(end);
        // The gait follows the work multiplier, not the real speed: at 0.4 the actor shows the
        // walk, at 1 the run.
        walk = _speedMultiplier < 0.9f ? kWalk : kRun;
    }
    Animate(walk, dt);
    if (_isMoving) Face(s);
    if (_onBike) Lean(speed > 0 ? walk : 0, dt);
}

void EntityController::Animate(float walk, float dt) {
    engine::Animator* animator = Animator.Get();
    if (walk != 0) {
        animator->SetFloat("Speed", walk);
        animator->Speed = walk == kRun ? GetRunningSpeed() : 1.0f;
        return;
    }
    // Standing still drains the parameter by 10 a second, so a run of 6 fades in about 0.6 s; a
    // value that slips below 0 is set to 0 on the next step.
    const float current = animator->GetFloat("Speed");
    animator->SetFloat("Speed", current > 0 ? current - 10 * dt : 0.0f);
    animator->Speed = 1;
}

void EntityController::Face(const engine::Vector2& stick) {
    engine::Transform* visual = VisualRoot.Get();
    if (!visual) return;
    const Vector3 d = transform()->Forward() * stick.y + transform()->Right() * stick.x;
    if (d.SqrMagnitude() == 0) return;
    const float target = engine::Quaternion::LookRotation(d, transform()->Up()).EulerAngles().y;
    const Vector3 e = visual->EulerAngles();
    visual->SetEulerAngles(Vector3(e.x, ExtensionMethods::RemoveJittersAngles(e.y, target, MaxAngularSpeed), e.z));
}

void EntityController::Lean(float walk, float dt) {
    engine::Transform* visual = VisualRoot.Get();
    if (!visual) return;
    const float yaw = Yaw(visual);
    // The difference takes the short way round, so passing from 359 to 1 degree counts as 2
    // degrees rather than 358.
    const float delta = engine::Mathf::DeltaAngle(yaw, _lastAngle);
    smoothRot = engine::Mathf::Lerp(smoothRot, delta, dt * 3);
    if (engine::Animator* animator = Animator.Get()) animator->SetFloat("Rotation", smoothRot * BikeRotation);
    _lastAngle = yaw;
    // Dividing by the multiplier offsets the slower gait: 2 / 0.4 * 10 gives 50, close to a run's
    // 6 / 1 * 10 = 60. The test keeps a zero multiplier out of the division.
    const float spin = walk > 0 && _speedMultiplier > 0 ? walk / _speedMultiplier * BikeWheelSpeed : 0.0f;
    for (const auto& w : BikeWheels)
        if (engine::Transform* wheel = w.Get()) wheel->Rotate(Vector3(spin, 0, 0), engine::Space::Self);
}
