/*
 * Keeps a body's pose in its Transform alone and tells the PhysicsWorld singleton about each
 * change, so that the attached colliders can follow. Registration runs from enabling to disabling,
 * and the destructor has the world forget the pointer. Without a transform the setters do nothing.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

Rigidbody::~Rigidbody() { PhysicsWorld::Instance().ForgetBody(this); }

void Rigidbody::OnEnable() { PhysicsWorld::Instance().AddBody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Instance().RemoveBody(this); }

Vector3 Rigidbody::Position() const { return transform() ? transform()->Position() : Vector3::Zero(); }
Quaternion Rigidbody::Rotation() const { return transform() ? transform()->Rotation() : Quaternion::Identity(); }

void Rigidbody::SetPosition(const Vector3& p) {
    if (!transform()) return;
    transform()->SetPosition(p);
    PhysicsWorld::Instance().SyncBody(this);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    if (!transform()) return;
    transform()->SetRotation(q);
    PhysicsWorld::Instance().SyncBody(this);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!transform()) return;
    // An `_index` of -1 means the world does not hold this body, so it is put in place like a
    // kinematic one, with no sliding.
    if (IsKinematic || _index < 0) {
        SetPosition(p);
        return;
    }
    // Held directions leave the delta before the slide: with X frozen, a request of (3, 1, 0)
    // becomes (0, 1, 0).
    Vector3 delta = PhysicsWorld::HoldOf(this).Apply(p - transform()->Position());
    PhysicsWorld::Instance().MoveBody(this, delta, true, nullptr);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!transform()) return;
    transform()->SetRotation(q);
    auto& world = PhysicsWorld::Instance();
    // A turned dynamic body may now reach into a wall: push it back out.
    if (!IsKinematic && _index >= 0) world.MoveBody(this, Vector3::Zero(), true, nullptr);
    else world.SyncBody(this);
}

std::vector<Collider*> Rigidbody::Colliders() const {
    // Prepare takes in newly registered colliders first, so the returned copy includes them.
    PhysicsWorld::Instance().Prepare();
    return _colliders;
}

}  // namespace engine
