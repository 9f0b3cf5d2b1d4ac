/*
 * Ties a collider's life to the physics world and answers queries about it alone. Enabling adds it
 * to the world; disabling or destroying it takes it out. The queries build their shapes afresh
 * from the current transform and fields, so they do not wait for the world to synchronise.
 */
#include "engine/physics/Collider.h"

#include <limits>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider::~Collider() { PhysicsWorld::Instance().RemoveCollider(this, false); }

void Collider::OnEnable() { PhysicsWorld::Instance().AddCollider(this); }

void Collider::ShapeChanged() {
    if (Transform* t = transform()) t->NoteWatchedChange();
}

void Collider::OnDisable() { PhysicsWorld::Instance().RemoveCollider(this, true); }

Rigidbody* Collider::AttachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

engine::Bounds Collider::WorldBounds() const {
    std::vector<Shape> shapes;
    BuildShapes(shapes);
    // Without shapes the result is an empty box at the object's position. The first shape replaces
    // this box, so the position does not stretch the bounds.
    engine::Bounds b(transform() ? transform()->Position() : Vector3::Zero(), Vector3::Zero());
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (i == 0) b = shapes[i].Aabb();
        else b.Encapsulate(shapes[i].Aabb());
    }
    return b;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    std::vector<Shape> shapes;
    BuildShapes(shapes);
    // Returned unchanged when there are no shapes.
    Vector3 best = position;
    float bestDist = std::numeric_limits<float>::infinity();
    for (const Shape& s : shapes) {
        Vector3 p = shape::ClosestPoint(s, position);
        float d = (p - position).SqrMagnitude();
        if (d < bestDist) {
            bestDist = d;
            best = p;
        }
    }
    return best;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    std::vector<Shape> shapes;
    BuildShapes(shapes);
    Vector3 dir = ray.direction.Normalized();
    // A unit direction has squared length 1, so a value under 0.5 means the ray has no usable
    // direction.
    if (dir.SqrMagnitude() < 0.5f) return false;
    bool any = false;
    for (const Shape& s : shapes) {
        ShapeHit h;
        // Keeps the nearest hit over all shapes. The caller's hit is left untouched when nothing
        // is struck.
        if (shape::Raycast(s, ray.origin, dir, maxDistance, h) && (!any || h.distance < hit.distance)) {
            hit = {h.point, h.normal, h.distance, const_cast<Collider*>(this)};
            any = true;
        }
    }
    return any;
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
