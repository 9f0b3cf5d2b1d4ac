/*
 * Puts the static Physics calls on top of the single PhysicsWorld, which keeps the colliders, the
 * settings and the algorithms. A query builds a shape or a ray, settles with HitsTriggers whether
 * triggers count, lets the world fill a list and repacks that list for the caller. Many queries
 * share the scratch lists tFound and tHits, so results are copied out before the next query
 * overwrites them, and queries rely on running one at a time. Install ties the step and the stale
 * marks to the frame loop.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <climits>

#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld& W() { return PhysicsWorld::Instance(); }

// The global default is read at the time of the query, so changing QueriesHitTriggers affects the
// next call. Any value but Collide and UseGlobal leaves triggers out.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::QueriesHitTriggers);
}

std::vector<Collider*> Colliders(const std::vector<PhysicsWorld::Found>& found) {
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.collider);
    return out;
}

// Kept between calls so their room is reused. Overlap and Cast clear the list they are given, so
// nothing is carried over from the query before.
static std::vector<PhysicsWorld::Found> tFound;
static std::vector<RaycastHit> tHits;
}  // namespace

void Physics::Install() {
    static bool installed = false;
    // A second set of hooks would step the world twice in each fixed step.
    if (installed) return;
    installed = true;
    RegisterPhysicsTypes();
    Loop::AddHook(FrameStage::Physics, [] { Simulate(Time::FixedDeltaTime()); }, 0, "physics.step");
    // Transforms moved in one stage are seen by the first query of the next.
    for (int s = 0; s < static_cast<int>(FrameStage::Count); ++s)
        Loop::AddHook(static_cast<FrameStage>(s), [] { W().MarkStale(); }, INT_MIN, "physics.stale");
}

void Physics::ResetSettings() { W().ResetSettings(); }

// A dt of zero or less moves no body but still compares trigger contacts and sends their events.
void Physics::Simulate(float dt) { W().Step(dt); }
// Visits every registered collider, so it also picks up a new size, layer or trigger flag on an
// object that stood still. The synchronisation before a query goes by pending colliders and moved
// transforms.
void Physics::SyncTransforms() { W().SyncAll(); }

Vector3 Physics::Gravity() { return W().gravity; }
void Physics::SetGravity(const Vector3& g) { W().gravity = g; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The matrix has one 32-bit row per layer, so layers outside 0 to 31 are left alone.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto& m = W().collides;
    if (ignore) {
        // Both rows change together, which keeps the matrix symmetric: ignoring layers 3 and 5
        // clears bit 5 in row 3 and bit 3 in row 5.
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // A layer out of range answers false, the same as a pair that collides.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !W().Collides(a, b);
}

void Physics::SetGridCellSize(float size) { W().SetCellSize(size); }
float Physics::GridCellSize() { return W().CellSize(); }

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction q) {
    // Spheres and capsules both go as Segment queries: the world measures from the query's segment
    // and compares with its radius.
    W().Overlap(Shape::Sphere(center, radius), PhysicsWorld::QueryKind::Segment, mask, HitsTriggers(q), tFound);
    return Colliders(tFound);
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   LayerMask mask, QueryTriggerInteraction q) {
    W().Overlap(Shape::Sphere(center, radius), PhysicsWorld::QueryKind::Segment, mask, HitsTriggers(q), tFound);
    // The whole list is found and sorted before it is cut, so with ten found and room for four the
    // caller gets the nearest four and the answer 4. Slots past the answer keep their old
    // contents.
    size_t n = std::min(results.size(), tFound.size());
    for (size_t i = 0; i < n; ++i) results[i] = tFound[i].collider;
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& p0, const Vector3& p1, float radius, LayerMask mask,
                                               QueryTriggerInteraction q) {
    W().Overlap(Shape::Capsule(p0, p1, radius), PhysicsWorld::QueryKind::Segment, mask, HitsTriggers(q), tFound);
    return Colliders(tFound);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, LayerMask mask, QueryTriggerInteraction q) {
    W().Overlap(Shape::Box(center, orientation, halfExtents), PhysicsWorld::QueryKind::Box, mask, HitsTriggers(q),
                tFound);
    return Colliders(tFound);
}

namespace {
void Fill(const std::vector<PhysicsWorld::Found>& found, std::vector<Collider*>& out) {
    out.clear();
    for (const auto& f : found) out.push_back(f.collider);
}
}  // namespace

void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, LayerMask mask,
                            QueryTriggerInteraction q) {
    W().Overlap(Shape::Sphere(center, radius), PhysicsWorld::QueryKind::Segment, mask, HitsTriggers(q), tFound);
    Fill(tFound, results);
}

void Physics::OverlapCapsule(const Vector3& p0, const Vector3& p1, float radius, std::vector<Collider*>& results,
                             LayerMask mask, QueryTriggerInteraction q) {
    W().Overlap(Shape::Capsule(p0, p1, radius), PhysicsWorld::QueryKind::Segment, mask, HitsTriggers(q), tFound);
    Fill(tFound, results);
}

void Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                         std::vector<Collider*>& results, LayerMask mask, QueryTriggerInteraction q) {
    W().Overlap(Shape::Box(center, orientation, halfExtents), PhysicsWorld::QueryKind::Box, mask, HitsTriggers(q),
                tFound);
    Fill(tFound, results);
}

bool Physics::CheckSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggerInteraction q) {
    // The last argument stops the search at the first match, which need not be the nearest, so
    // tFound is only good for the empty test here.
    W().Overlap(Shape::Sphere(center, radius), PhysicsWorld::QueryKind::Segment, mask, HitsTriggers(q), tFound, true);
    return !tFound.empty();
}

bool Physics::CheckCapsule(const Vector3& p0, const Vector3& p1, float radius, LayerMask mask,
                           QueryTriggerInteraction q) {
    W().Overlap(Shape::Capsule(p0, p1, radius), PhysicsWorld::QueryKind::Segment, mask, HitsTriggers(q), tFound,
                true);
    return !tFound.empty();
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       LayerMask mask, QueryTriggerInteraction q) {
    W().Overlap(Shape::Box(center, orientation, halfExtents), PhysicsWorld::QueryKind::Box, mask, HitsTriggers(q),
                tFound, true);
    return !tFound.empty();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction q) {
    // Without the all flag Cast leaves one hit at most, the nearest, so front() is the answer. On
    // a miss the caller's hit stays as it was.
    if (!W().Cast(origin, direction, 0, maxDistance, mask, HitsTriggers(q), false, tHits)) return false;
    hit = tHits.front();
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
    return W().Cast(origin, direction, 0, maxDistance, mask, HitsTriggers(q), false, tHits);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction q) {
    // The list is handed to the caller, so it is a fresh one and not tHits.
    std::vector<RaycastHit> out;
    W().Cast(origin, direction, 0, maxDistance, mask, HitsTriggers(q), true, out);
    return out;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    // A radius of 0 is cast as a plain ray; a negative one answers false.
    if (!W().Cast(origin, direction, radius, maxDistance, mask, HitsTriggers(q), false, tHits)) return false;
    hit = tHits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    W().Cast(origin, direction, radius, maxDistance, mask, HitsTriggers(q), true, out);
    return out;
}

}  // namespace engine
