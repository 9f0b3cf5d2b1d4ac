#pragma once
// The state behind Physics: the registered colliders and bodies, their broad-phase entries,
// the trigger contacts of the last step, and the settings. Internal to engine/physics.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/BroadPhaseGrid.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    static PhysicsWorld& Instance();

    // Registration (colliders and bodies do it when enabled and disabled).
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c, bool reportExits);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void ForgetBody(Rigidbody* b);  // the body is going away

    void MarkStale() { _stale = true; }
    // Every collider looked at again, its fields included (Physics::SyncTransforms).
    void SyncAll();
    // Before a query and each step: new colliders in and, when stale, those whose transform
    // moved or whose object changed layer since.
    void Prepare();
    void SyncBody(Rigidbody* b);

    struct Found {
        Collider* collider;
        float distance;
    };
    enum class QueryKind { Segment, Box };
    // Colliders overlapping `q`, sorted. For a segment query q is the capsule itself.
    void Overlap(const Shape& q, QueryKind kind, LayerMask mask, bool triggers, std::vector<Found>& out,
                 bool firstOnly = false);
    // radius 0 casts a ray. With `all`, every collider hit once, else only the nearest.
    bool Cast(const Vector3& origin, const Vector3& dir, float radius, float maxDistance, LayerMask mask,
              bool triggers, bool all, std::vector<RaycastHit>& out);

    // Moves a body by `delta`; a dynamic body slides against what blocks it. Contact normals
    // met on the way are appended to `normals` when given.
    void MoveBody(Rigidbody* b, const Vector3& delta, bool slide, std::vector<Vector3>* normals);
    // The directions a dynamic body may not move along: its frozen world axes and the axes its
    // joint holds. Made once per move, applied to every part of it.
    struct LinearHold {
        RigidbodyConstraints frozen = RigidbodyConstraints::None;
        Vector3 axes[6];
        int count = 0;  // 0: only the frozen world axes hold
        Vector3 Apply(const Vector3& v) const;
    };
    static LinearHold HoldOf(const Rigidbody* b);
    void Step(float dt);

    // Settings.
    Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f);
    std::array<std::uint32_t, 32> collides{};  // bit j of row i: layers i and j collide
    bool Collides(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && ((collides[static_cast<std::size_t>(a)] >> b) & 1u);
    }
    void SetCellSize(float size);
    float CellSize() const { return _grid.CellSize(); }
    void ResetSettings();

private:
    PhysicsWorld();
    struct Proxy {
        Collider* collider = nullptr;
        Shape shape;
        Vector3 mn, mx;
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool large = false;
        bool multi = false;  // one of several entries of its collider
        bool trigger = false;
        int layer = 0;
        std::uint32_t layerBit = 1;
        std::uint32_t stamp = 0;
    };
    struct Pair {
        std::uint64_t lo, hi;
        Ref<Collider> a, b;  // a has the lower instance id
    };
    enum class Event { Enter, Stay, Exit };
    struct PendingEvent {
        Event kind;
        Ref<Collider> a, b;
    };

    void SyncCollider(Collider* c);
    void ResolveBody(Collider* c);
    // The first Rigidbody on the collider's object or above it.
    Rigidbody* BodyAbove(Collider* c);
    // A synchronisation pass over many colliders: remembers the last parent's body.
    void BeginWalk();
    void EndWalk();
    void Attach(Collider* c, Rigidbody* b);
    int NewProxy();
    void FreeProxy(int index);
    void RoomFor(std::size_t colliders);
    GridEntry Entry(int index) const;
    void Place(int index);
    void Unplace(int index);
    void SetShapes(Collider* c, const std::vector<Shape>& shapes);
    std::uint32_t NextStamp();
    template <typename F>
    void Gather(const Vector3& mn, const Vector3& mx, F&& f);
    void UpdateTriggers();
    void Deliver(const std::vector<PendingEvent>& events);
    void Send(Event kind, Collider* self, Collider* other);
    void Integrate(Rigidbody* b, float dt);

    BroadPhaseGrid _grid;
    std::vector<Proxy> _proxies;
    std::vector<int> _free;
    std::vector<int> _large;
    std::vector<Collider*> _colliders;
    std::vector<Collider*> _pending;
    std::vector<Rigidbody*> _bodies;
    std::vector<Pair> _pairs;  // sorted by (lo, hi)
    std::uint32_t _stamp = 0;
    bool _stale = true;
    std::vector<Collider*> _syncPending;
    std::vector<Transform*> _syncMoved;
    std::vector<Shape> _scratch;
    bool _walking = false;
    Transform* _walkParent = nullptr;
    Rigidbody* _walkBody = nullptr;
};

}  // namespace engine
