/*
 * Turns a transform's position, rotation or scale into getter and setter lambdas and hands them to
 * the general factories in Tween. The public methods check the transform, then build the tween
 * directly or through a shared helper for single axes, Euler angles or paths. Every tween made
 * here passes through Targeted, which registers the transform as its target, so lookups by target
 * and the object's destruction can reach it. A null transform logs a warning and gives an empty
 * handle.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

// The lambdas hold the transform itself: the tween dies with its target before it could
// reach a destroyed one.

namespace {
bool Check(Transform* t, const char* what) {
    if (t) return true;
    Log::Warningf("TransformTweens::{}: no transform", what);
    return false;
}

// Picks the Object overload of SetTarget, which stores handles as well as the key. The overload
// for plain pointers stores the key alone, and the tween would then have no tie to the transform's
// lifetime.
Tween Targeted(Tween tween, Transform* t) { return tween.SetTarget(static_cast<const Object*>(t)); }

Tween Axis(Transform* t, int axis, bool local, float end, float duration) {
    auto get = [t, axis, local] { return (local ? t->LocalPosition() : t->Position())[axis]; };
    auto set = [t, axis, local](const float& v) {
        // Each write rereads the whole position and replaces one coordinate, so MoveX and MoveY
        // can run together on one transform. Remembering the position from the start would make
        // each undo the other's work.
        Vector3 p = local ? t->LocalPosition() : t->Position();
        p[axis] = v;
        if (local) t->SetLocalPosition(p);
        else t->SetPosition(p);
    };
    return Targeted(Tween::To<float>(get, set, end, duration), t);
}

Tween Euler(Transform* t, bool local, const Vector3& endEuler, float duration, RotateMode mode) {
    // Here the three angles are tweened as plain numbers, so whole turns count: going from 0 to
    // 720 degrees about Y spins twice. As quaternions those two ends are the same rotation and
    // nothing would turn.
    if (mode == RotateMode::FastBeyond360) {
        auto get = [t, local] { return local ? t->LocalEulerAngles() : t->EulerAngles(); };
        auto set = [t, local](const Vector3& e) {
            if (local) t->SetLocalEulerAngles(e);
            else t->SetEulerAngles(e);
        };
        return Targeted(Tween::To<Vector3>(get, set, endEuler, duration), t);
    }
    auto get = [t, local] { return local ? t->LocalRotation() : t->Rotation(); };
    auto set = [t, local](const Quaternion& q) {
        if (local) t->SetLocalRotation(q);
        else t->SetRotation(q);
    };
    // A quaternion tween follows the shorter arc, so going from 0 to 270 degrees about Y turns 90
    // degrees the other way.
    return Targeted(Tween::To<Quaternion>(get, set, Quaternion::Euler(endEuler), duration), t);
}

Tween PathOf(Transform* t, bool local, std::vector<Vector3> waypoints, float duration, PathType type,
             int resolution, bool orient) {
    auto get = [t, local] { return local ? t->LocalPosition() : t->Position(); };
    auto set = [t, local](const Vector3& p) {
        if (local) t->SetLocalPosition(p);
        else t->SetPosition(p);
    };
    Tween tween = Targeted(Tween::Path(get, set, std::move(waypoints), duration, type, resolution), t);
    // The rotation is written in the same space as the position, because the path's direction is
    // measured in the waypoints' space. `tween` is a copy of a weak handle, so adding the
    // orientation here still reaches the same tween.
    if (orient) {
        tween.OrientToPath([t, local](const Quaternion& q) {
            if (local) t->SetLocalRotation(q);
            else t->SetRotation(q);
        });
    }
    return tween;
}
}  // namespace

Tween TransformTweens::Move(Transform* t, const Vector3& end, float duration) {
    if (!Check(t, "Move")) return {};
    return Targeted(Tween::To<Vector3>([t] { return t->Position(); }, [t](const Vector3& p) { t->SetPosition(p); },
                                       end, duration),
                    t);
}

Tween TransformTweens::LocalMove(Transform* t, const Vector3& end, float duration) {
    if (!Check(t, "LocalMove")) return {};
    return Targeted(Tween::To<Vector3>([t] { return t->LocalPosition(); },
                                       [t](const Vector3& p) { t->SetLocalPosition(p); }, end, duration),
                    t);
}

Tween TransformTweens::MoveX(Transform* t, float end, float duration) {
    // The axis number indexes the vector: 0 is x, 1 is y, 2 is z.
    return Check(t, "MoveX") ? Axis(t, 0, false, end, duration) : Tween{};
}
Tween TransformTweens::MoveY(Transform* t, float end, float duration) {
    return Check(t, "MoveY") ? Axis(t, 1, false, end, duration) : Tween{};
}
Tween TransformTweens::MoveZ(Transform* t, float end, float duration) {
    return Check(t, "MoveZ") ? Axis(t, 2, false, end, duration) : Tween{};
}
Tween TransformTweens::LocalMoveX(Transform* t, float end, float duration) {
    return Check(t, "LocalMoveX") ? Axis(t, 0, true, end, duration) : Tween{};
}
Tween TransformTweens::LocalMoveY(Transform* t, float end, float duration) {
    return Check(t, "LocalMoveY") ? Axis(t, 1, true, end, duration) : Tween{};
}
Tween TransformTweens::LocalMoveZ(Transform* t, float end, float duration) {
    return Check(t, "LocalMoveZ") ? Axis(t, 2, true, end, duration) : Tween{};
}

Tween TransformTweens::Rotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
    return Check(t, "Rotate") ? Euler(t, false, endEuler, duration, mode) : Tween{};
}

Tween TransformTweens::LocalRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
    return Check(t, "LocalRotate") ? Euler(t, true, endEuler, duration, mode) : Tween{};
}

Tween TransformTweens::RotateQuaternion(Transform* t, const Quaternion& end, float duration) {
    if (!Check(t, "RotateQuaternion")) return {};
    return Targeted(Tween::To<Quaternion>([t] { return t->Rotation(); },
                                          [t](const Quaternion& q) { t->SetRotation(q); }, end, duration),
                    t);
}

Tween TransformTweens::LocalRotateQuaternion(Transform* t, const Quaternion& end, float duration) {
    if (!Check(t, "LocalRotateQuaternion")) return {};
    return Targeted(Tween::To<Quaternion>([t] { return t->LocalRotation(); },
                                          [t](const Quaternion& q) { t->SetLocalRotation(q); }, end, duration),
                    t);
}

Tween TransformTweens::LookAt(Transform* t, const Vector3& point, float duration, const Vector3& up) {
    if (!Check(t, "LookAt")) return {};
    // The direction is taken from the position at the time of the call, so a transform that moves
    // during the tween still ends with this rotation.
    Vector3 dir = point - t->Position();
    // The test is on squared length, so 1e-12 means a distance of 1e-6. Closer than that there is
    // no usable direction to look along, and the current rotation becomes the end.
    Quaternion end = dir.SqrMagnitude() > 1e-12f ? Quaternion::LookRotation(dir, up) : t->Rotation();
    return RotateQuaternion(t, end, duration);
}

Tween TransformTweens::Scale(Transform* t, const Vector3& end, float duration) {
    if (!Check(t, "Scale")) return {};
    return Targeted(Tween::To<Vector3>([t] { return t->LocalScale(); },
                                       [t](const Vector3& s) { t->SetLocalScale(s); }, end, duration),
                    t);
}

Tween TransformTweens::Scale(Transform* t, float end, float duration) {
    // The null check and its warning are left to the vector overload. An end of 2 becomes (2, 2,
    // 2).
    return Scale(t, Vector3(end, end, end), duration);
}

Tween TransformTweens::PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato,
                                     float elasticity) {
    if (!Check(t, "PunchPosition")) return {};
    return Targeted(Tween::Punch([t] { return t->LocalPosition(); },
                                 [t](const Vector3& p) { t->SetLocalPosition(p); }, punch, duration, vibrato,
                                 elasticity),
                    t);
}

Tween TransformTweens::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    if (!Check(t, "PunchScale")) return {};
    return Targeted(Tween::Punch([t] { return t->LocalScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); },
                                 punch, duration, vibrato, elasticity),
                    t);
}

Tween TransformTweens::PunchRotation(Transform* t, const Vector3& punchDegrees, float duration, int vibrato,
                                     float elasticity) {
    if (!Check(t, "PunchRotation")) return {};
    return Targeted(Tween::PunchRotation([t] { return t->LocalRotation(); },
                                         [t](const Quaternion& q) { t->SetLocalRotation(q); }, punchDegrees,
                                         duration, vibrato, elasticity),
                    t);
}

Tween TransformTweens::ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato,
                                     float randomness, bool fadeOut) {
    if (!Check(t, "ShakePosition")) return {};
    // The shake writes its start plus an offset, with the start read once at startup. It does not
    // blend with another tween on the same position: whichever writes last in an update wins. An
    // axis with zero strength gets zero offsets, so (0.5, 0, 0) shakes along x alone.
    return Targeted(Tween::Shake([t] { return t->LocalPosition(); },
                                 [t](const Vector3& p) { t->SetLocalPosition(p); }, duration, strength, vibrato,
                                 randomness, fadeOut),
                    t);
}

Tween TransformTweens::ShakeRotation(Transform* t, float duration, const Vector3& strengthDegrees, int vibrato,
                                     float randomness, bool fadeOut) {
    if (!Check(t, "ShakeRotation")) return {};
    // With vibrato 10 and fadeOut the ten offsets are scaled by 1.0, 0.9 and so on down to 0.1,
    // then the rotation returns to its start.
    return Targeted(Tween::ShakeRotation([t] { return t->LocalRotation(); },
                                         [t](const Quaternion& q) { t->SetLocalRotation(q); }, duration,
                                         strengthDegrees, vibrato, randomness, fadeOut),
                    t);
}

Tween TransformTweens::ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    if (!Check(t, "ShakeScale")) return {};
    return Targeted(Tween::Shake([t] { return t->LocalScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); },
                                 duration, strength, vibrato, randomness, fadeOut),
                    t);
}

Tween TransformTweens::Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type,
                            int resolution, bool orientToPath) {
    if (!Check(t, "Path")) return {};
    // Moving the waypoints on at every step, down to the plugin, spares copying the list again.
    return PathOf(t, false, std::move(waypoints), duration, type, resolution, orientToPath);
}

Tween TransformTweens::LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type,
                                 int resolution, bool orientToPath) {
    if (!Check(t, "LocalPath")) return {};
    return PathOf(t, true, std::move(waypoints), duration, type, resolution, orientToPath);
}

}  // namespace engine
