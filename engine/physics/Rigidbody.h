#pragma once
// A rigid body moves its object and the colliders on it and below it. A kinematic body goes
// only where it is put (MovePosition, MoveRotation, SetPosition). A dynamic body also follows
// its velocity and gravity each physics step, and slides along the non-trigger colliders it
// runs into on layers that collide with its own; it gets no spin from contacts.
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody final : public Behaviour {
public:
    ~Rigidbody() override;

    Vector3 Velocity;          // units per second
    Vector3 AngularVelocity;   // radians per second, about world axes
    bool IsKinematic = false;
    bool UseGravity = true;
    // Frozen axes hold still under velocity, gravity, contacts and dynamic MovePosition; a
    // kinematic body and SetPosition/SetRotation ignore them. A ConfigurableJoint on the same
    // object holds axes of the body's own in the same way.
    RigidbodyConstraints Constraints = RigidbodyConstraints::None;

    Vector3 Position() const;
    Quaternion Rotation() const;
    // Puts the body there at once, through anything.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Moves the body now: a kinematic body goes straight there; a dynamic one slides there,
    // stopped by what it runs into, and keeps frozen axes.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // The colliders that move with this body.
    std::vector<Collider*> Colliders() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    int _index = -1;                    // in the world's list of bodies, -1 when not in it
    std::vector<Collider*> _colliders;  // registered colliders attached to this body
};

}  // namespace engine
