#pragma once
// Base of every collider. A collider takes part in the queries and the rigid bodies' motion
// while it is enabled on an active object. Its world shape follows its transform: changes are
// picked up at the next synchronisation (each physics step, and the first query of each frame
// stage; `Physics::SyncTransforms` forces one).
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
struct RaycastHit;

class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger reports contacts (enter, stay, exit) and never stops a body.
    bool IsTrigger = false;

    // The body this collider moves with: the first Rigidbody on its object or above it.
    Rigidbody* AttachedRigidbody() const;
    // The world-space box around the collider.
    engine::Bounds WorldBounds() const;
    // The point itself when inside, else the nearest point of the collider's surface.
    Vector3 ClosestPoint(const Vector3& position) const;
    // A ray against this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The collider's world shapes now, from its transform and fields.
    virtual void BuildShapes(std::vector<Shape>& out) const = 0;

    // Code that reshapes a collider in place (its fields, not its transform) says so: the world
    // looks at moved colliders only, and takes the new shape at its next synchronisation.
    void ShapeChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Whether the fields that shape the collider changed since the last call (which records them).
    virtual bool TakeShapeChange() = 0;

private:
    friend class PhysicsWorld;
    std::vector<int> _proxies;
    int _index = -1;               // in the world's list of colliders, -1 when not in the world
    std::uint64_t _version = ~0ull;  // transform version at the last synchronisation
    int _layer = 0;
    bool _trigger = false;
    bool _pending = false;
    std::uint32_t _pendingSlot = 0;  // its place in the world's list of colliders to bring in
    std::uint32_t _stamp = 0;  // query bookkeeping
    int _slot = 0;
    Rigidbody* _body = nullptr;
};

}  // namespace engine
