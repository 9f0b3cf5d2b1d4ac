#pragma once
// Physics queries and settings.
//
// Result order is fixed, so play is the same on every run:
// - overlaps list each collider once, nearest first: by the distance from the query's centre
//   (the segment for a capsule, the centre for a box) to the collider's surface, 0 for a
//   collider that contains it; ties by instance id (older objects first);
// - Raycast and SphereCast answer the nearest hit (ties by instance id); the *All forms list
//   every collider hit once, nearest first, ties by instance id.
// A ray that starts inside a collider does not hit it. A sphere cast that starts touching a
// collider hits it at distance 0 when it moves into it and ignores it when it moves away.
//
// Each physics step (the Physics stage of every fixed step): transforms are synchronised,
// dynamic bodies move, then trigger contacts are reported: OnTriggerEnter at the first step of
// a contact, OnTriggerStay at each later step, OnTriggerExit at the first step without it (or
// at once when a collider of the pair is disabled). A contact is a pair of colliders of which
// at least one is a trigger and at least one moves with an enabled Rigidbody, on layers that
// collide. The calls go to the enabled behaviours of both colliders' objects (and of the
// body's object when the collider sits below it), pairs in the order of their instance ids.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr float Infinity = 3.402823466e+38f;

    // Hooks the physics step into the frame loop. Once.
    static void Install();
    // Back to the default settings (tests).
    static void ResetSettings();

    // One physics step of dt seconds (the loop calls it; tests may too).
    static void Simulate(float dt);
    // Brings every collider up to date with its transform now.
    static void SyncTransforms();
    // When set, every query synchronises first (slower; for tools and tests).
    static inline bool AutoSyncTransforms = false;
    // Default for QueryTriggerInteraction::UseGlobal.
    static inline bool QueriesHitTriggers = true;

    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);

    // Layer collision matrix: whether bodies on these layers are stopped by each other and
    // report trigger contacts. Every pair collides by default.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Size of the broad phase's square cells on the ground plane (x, z).
    static void SetGridCellSize(float size);
    static float GridCellSize();

    // ---- overlaps ----
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                LayerMask mask = LayerMask::Everything(),
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Fills `results` with the first colliders of the same order; answers how many.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                     LayerMask mask = LayerMask::Everything(),
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                 LayerMask mask = LayerMask::Everything(),
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::Identity(),
                                             LayerMask mask = LayerMask::Everything(),
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The same, into the caller's list (cleared first), which keeps its room between queries.
    static void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                              LayerMask mask = LayerMask::Everything(),
                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static void OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                               std::vector<Collider*>& results, LayerMask mask = LayerMask::Everything(),
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                           std::vector<Collider*>& results, LayerMask mask = LayerMask::Everything(),
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& point0, const Vector3& point1, float radius,
                             LayerMask mask = LayerMask::Everything(),
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::Identity(),
                         LayerMask mask = LayerMask::Everything(),
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // ---- casts ----
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, LayerMask mask = LayerMask::Everything(),
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, LayerMask mask = LayerMask::Everything(),
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Infinity,
                                                 LayerMask mask = LayerMask::Everything(),
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
