/*
 * Keeps the registered colliders and bodies, answers queries, moves bodies and reports trigger
 * contacts. A collider yields shapes, each held by a proxy with its world bounds; a proxy with
 * finite bounds sits in a grid over x and z or in the _large list. Prepare brings new and moved
 * colliders up to date before proxies are read. Step does that, integrates the bodies, then
 * compares trigger pairs with those of the step before. Stamps mark what one pass has already
 * seen, and proxies are referred to by index because their array may grow.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// An entry covering more cells than this is kept aside and tried by every query.
constexpr long long kMaxCells = 64;
// Coordinates beyond this are not put in the grid (kept aside instead).
constexpr float kFar = 1e8f;
constexpr int kMaxSubsteps = 64;
// Pushing a body out of one blocker can press it into another, so the push is repeated up to this
// many rounds.
constexpr int kPushIterations = 4;

// Boxes that merely touch count as overlapping.
bool AabbOverlap(const Vector3& amn, const Vector3& amx, const Vector3& bmn, const Vector3& bmx) {
    return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z && amx.z >= bmn.z;
}
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Destroy was asked: the collider lasts to the end of the frame but physics stops seeing it.
bool Gone(const Component* c) { return c->IsDestroying() || c->gameObject()->IsDestroying(); }

// The axes are those of the world, not of the turned body.
Vector3 Constrain(const Vector3& v, RigidbodyConstraints c) {
    return {HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : v.x,
            HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : v.y,
            HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : v.z};
}
Vector3 ConstrainSpin(const Vector3& w, RigidbodyConstraints c) {
    return {HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : w.x,
            HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : w.y,
            HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : w.z};
}
}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld* w = new PhysicsWorld();  // outlives the scene's objects
    return *w;
}

PhysicsWorld::PhysicsWorld() { ResetSettings(); }

void PhysicsWorld::ResetSettings() {
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    // One row per layer with every bit set: all pairs collide.
    collides.fill(0xFFFFFFFFu);
    Physics::AutoSyncTransforms = false;
    Physics::QueriesHitTriggers = true;
    // Changing the size rebuilds the grid and places the proxies again, so it is skipped when the
    // size is already the default.
    if (_grid.CellSize() != 4.0f) SetCellSize(4.0f);
}

void PhysicsWorld::SetCellSize(float size) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(size > 0.01f) || !std::isfinite(size)) {
        Log::Warningf("Physics grid cell size {} ignored", size);
        return;
    }
    // The recorded cells belong to the old size and mean nothing in the new grid. x1 below x0 is
    // the mark for "in no cell"; Place then works out the new cells. Large proxies do not depend
    // on the grid and stay in their list.
    for (size_t i = 0; i < _proxies.size(); ++i) {
        Proxy& p = _proxies[i];
        if (p.collider && !p.large) {
            p.x1 = -1;
            p.x0 = 0;
        }
    }
    _grid = BroadPhaseGrid(size);
    for (size_t i = 0; i < _proxies.size(); ++i)
        if (_proxies[i].collider && !_proxies[i].large) Place(static_cast<int>(i));
}

std::uint32_t PhysicsWorld::NextStamp() {
    // Stamp 0 means "not seen yet". When the counter wraps round to 0, the old marks are wiped and
    // counting restarts at 1; otherwise a mark from long ago could equal a new stamp and hide an
    // entry.
    if (++_stamp == 0) {
        for (auto& p : _proxies) p.stamp = 0;
        for (Collider* c : _colliders) c->_stamp = 0;
        _stamp = 1;
    }
    return _stamp;
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider* c) {
    // An index below 0 means not registered, so adding twice does nothing.
    if (c->_index >= 0) return;
    c->_index = static_cast<int>(_colliders.size());
    _colliders.push_back(c);
    c->_pending = true;
    // A version that forces a rebuild. No shape is built here: that waits for the next Prepare or
    // SyncAll.
    c->_version = ~0ull;
    // The slot lets RemoveCollider blank the entry without searching the list.
    c->_pendingSlot = static_cast<std::uint32_t>(_pending.size());
    _pending.push_back(c);
    // From now on it is synchronised when its transform moves, not looked at every step.
    if (Transform* t = c->transform()) t->SetWatched(true);
}

void PhysicsWorld::RemoveCollider(Collider* c, bool reportExits) {
    if (c->_index < 0) return;
    int idx = c->_index;
    // The last collider fills the gap, so removal needs no shifting. When c is itself the last,
    // its index is written here first, which is why it is set to -1 only afterwards.
    Collider* last = _colliders.back();
    _colliders[static_cast<size_t>(idx)] = last;
    last->_index = idx;
    _colliders.pop_back();
    c->_index = -1;
    // Its place in the pending list is left empty (the list keeps its order).
    if (c->_pending && c->_pendingSlot < _pending.size() && _pending[c->_pendingSlot] == c) _pending[c->_pendingSlot] = nullptr;
    c->_pending = false;
    for (int p : c->_proxies) FreeProxy(p);
    c->_proxies.clear();
    Attach(c, nullptr);
    c->_version = ~0ull;

    // Exits are collected first and sent once the collider is out of every list, because a
    // callback may add or remove colliders and so change _pairs during the walk.
    std::vector<PendingEvent> exits;
    std::uint64_t id = c->GetInstanceID();
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->lo == id || it->hi == id) {
            if (reportExits) exits.push_back({Event::Exit, it->a, it->b});
            it = _pairs.erase(it);
        } else {
            ++it;
        }
    }
    if (!exits.empty()) Deliver(exits);
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    // Only colliders already registered are resolved again below; the others find their body when
    // they are synchronised. A child with a nearer body of its own keeps it.
    if (b->_index >= 0) return;
    b->_index = static_cast<int>(_bodies.size());
    _bodies.push_back(b);
    // Colliders below the new body now move with it.
    if (GameObject* go = b->gameObject())
        for (Collider* c : go->GetComponentsInChildren<Collider>(true))
            if (c->_index >= 0) ResolveBody(c);
}

// Takes the body out of the list that Step walks but leaves its colliders attached; ForgetBody
// cuts those links as well. The swap with the last body upsets the order, which Step restores by
// sorting.
void PhysicsWorld::RemoveBody(Rigidbody* b) {
    if (b->_index < 0) return;
    int idx = b->_index;
    Rigidbody* last = _bodies.back();
    _bodies[static_cast<size_t>(idx)] = last;
    last->_index = idx;
    _bodies.pop_back();
    b->_index = -1;
}

void PhysicsWorld::ForgetBody(Rigidbody* b) {
    RemoveBody(b);
    // The list is taken out whole because the links are cut directly here, without Attach erasing
    // them one by one.
    auto colliders = std::move(b->_colliders);
    b->_colliders.clear();
    for (Collider* c : colliders) {
        c->_body = nullptr;
        c->_version = ~0ull;  // looks for another body at the next synchronisation
    }
}

void PhysicsWorld::ResolveBody(Collider* c) { Attach(c, BodyAbove(c)); }

Rigidbody* PhysicsWorld::BodyAbove(Collider* c) {
    GameObject* go = c->gameObject();
    // The object's own body wins and is looked for before the shared answer, which holds only for
    // the walk up from the parent. With no body at all the result is null and the collider belongs
    // to none.
    if (Rigidbody* own = go->GetComponent<Rigidbody>()) return own;
    Transform* parent = go->transform()->parent();
    if (!parent) return nullptr;
    // Within one pass nothing moves between parents, and the colliders come in scene order:
    // siblings one after another share the walk up from their parent.
    if (_walkParent == parent) return _walkBody;
    Rigidbody* body = parent->GetComponentInParent<Rigidbody>();
    // The answer is kept only between BeginWalk and EndWalk. Outside a pass _walkParent is null
    // and matches no parent, so a later change of parents or bodies cannot meet an old answer.
    if (_walking) {
        _walkParent = parent;
        _walkBody = body;
    }
    return body;
}

void PhysicsWorld::BeginWalk() {
    _walking = true;
    _walkParent = nullptr;
    _walkBody = nullptr;
}

void PhysicsWorld::EndWalk() {
    _walking = false;
    _walkParent = nullptr;
    _walkBody = nullptr;
}

void PhysicsWorld::Attach(Collider* c, Rigidbody* b) {
    // Keeps both sides in agreement: the collider's body and that body's list. Leaving early for
    // the same body stops a collider from being listed twice.
    if (c->_body == b) return;
    if (c->_body) std::erase(c->_body->_colliders, c);
    c->_body = b;
    if (b) b->_colliders.push_back(c);
}

// ---- proxies ----

int PhysicsWorld::NewProxy() {
    if (!_free.empty()) {
        int i = _free.back();
        _free.pop_back();
        _proxies[static_cast<size_t>(i)] = Proxy{};
        return i;
    }
    // Growing may move the array, so no reference to a proxy may be held across this call.
    _proxies.emplace_back();
    return static_cast<int>(_proxies.size() - 1);
}

void PhysicsWorld::RoomFor(std::size_t colliders) {
    // Most colliders have one entry: room for them at once rather than growing while they
    // come in (an entry is large).
    std::size_t need = _proxies.size() + colliders;
    // Free slots are used first. Growing to at least double keeps a series of small batches from
    // copying the array each time.
    if (colliders > _free.size() && need > _proxies.capacity()) _proxies.reserve(std::max(need, 2 * _proxies.capacity()));
}

void PhysicsWorld::FreeProxy(int index) {
    // Must come before the reset, which wipes the record of where the proxy sits.
    Unplace(index);
    _proxies[static_cast<size_t>(index)] = Proxy{};
    _free.push_back(index);
}

// The grid holds copies of these values so that a cell can be scanned without touching the
// proxies. After changing one of them in a placed proxy, the grid entry has to be updated too.
GridEntry PhysicsWorld::Entry(int index) const {
    const Proxy& p = _proxies[static_cast<size_t>(index)];
    return {p.mn.x, p.mn.z, p.mx.x, p.mx.z, p.x0, p.z0, index, p.layerBit, p.trigger ? 1u : 0u};
}

void PhysicsWorld::Place(int index) {
    Proxy& p = _proxies[static_cast<size_t>(index)];
    // Bounds with NaN or infinity have no cells: the proxy goes neither into the grid nor into
    // _large, and queries do not find it.
    if (!Finite(p.mn) || !Finite(p.mx)) {
        p.x0 = 0;
        p.x1 = -1;
        p.large = false;
        return;
    }
    // Tested before CellOf, which has to turn the coordinate into an int.
    bool far = std::fabs(p.mn.x) > kFar || std::fabs(p.mn.z) > kFar || std::fabs(p.mx.x) > kFar ||
               std::fabs(p.mx.z) > kFar;
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    if (!far) {
        x0 = _grid.CellOf(p.mn.x);
        z0 = _grid.CellOf(p.mn.z);
        x1 = _grid.CellOf(p.mx.x);
        z1 = _grid.CellOf(p.mx.z);
    }
    // With x0 = 0 and x1 = 7, and the same in z, the count is 8 * 8 = 64 and the proxy stays in
    // the grid; with x1 = 8 it is 72 and the proxy goes to _large.
    if (far || static_cast<long long>(x1 - x0 + 1) * static_cast<long long>(z1 - z0 + 1) > kMaxCells) {
        p.large = true;
        p.x0 = 0;
        p.x1 = -1;
        _large.push_back(index);
        return;
    }
    p.large = false;
    p.x0 = x0;
    p.z0 = z0;
    p.x1 = x1;
    p.z1 = z1;
    // Comes after the cells are stored, since Entry copies x0 and z0 from the proxy.
    _grid.Insert(Entry(index), x0, z0, x1, z1);
}

// Goes by the recorded cells and not by the bounds, which SetShapes has already overwritten by
// then. A second call finds nothing to remove.
void PhysicsWorld::Unplace(int index) {
    Proxy& p = _proxies[static_cast<size_t>(index)];
    if (p.large) {
        auto it = std::find(_large.begin(), _large.end(), index);
        if (it != _large.end()) _large.erase(it);
        p.large = false;
    } else if (p.x1 >= p.x0) {
        _grid.Remove(index, p.x0, p.z0, p.x1, p.z1);
    }
    p.x0 = 0;
    p.x1 = -1;
}

void PhysicsWorld::SetShapes(Collider* c, const std::vector<Shape>& shapes) {
    // Proxies are reused in place; surplus ones are freed from the end and missing ones added, so
    // shape i keeps proxy i.
    while (c->_proxies.size() > shapes.size()) {
        FreeProxy(c->_proxies.back());
        c->_proxies.pop_back();
    }
    while (c->_proxies.size() < shapes.size()) c->_proxies.push_back(NewProxy());
    for (size_t i = 0; i < shapes.size(); ++i) {
        int index = c->_proxies[i];
        Proxy& p = _proxies[static_cast<size_t>(index)];
        p.collider = c;
        // Tells Overlap that the collider may turn up more than once and has to be merged into one
        // result.
        p.multi = shapes.size() > 1;
        p.shape = shapes[i];
        p.trigger = c->_trigger;
        p.layer = c->_layer;
        // A layer outside 0 to 31 gets no bit, so no mask of a query matches it. It also keeps the
        // shift in range.
        p.layerBit = (c->_layer >= 0 && c->_layer < 32) ? (1u << c->_layer) : 0u;
        Bounds b = shapes[i].Aabb();
        p.mn = b.Min();
        p.mx = b.Max();
        // Read from the old place, before it is given up. If the new bounds cover the same cells,
        // the entries are overwritten where they are: with cells of 4, a box from 1 to 3 that
        // moves to 1.5 to 3.5 stays in cell 0.
        bool placed = p.large || p.x1 >= p.x0;
        if (placed && !p.large && Finite(p.mn) && Finite(p.mx) && std::fabs(p.mn.x) <= kFar &&
            std::fabs(p.mx.x) <= kFar && std::fabs(p.mn.z) <= kFar && std::fabs(p.mx.z) <= kFar &&
            _grid.CellOf(p.mn.x) == p.x0 && _grid.CellOf(p.mn.z) == p.z0 && _grid.CellOf(p.mx.x) == p.x1 &&
            _grid.CellOf(p.mx.z) == p.z1) {
            _grid.Update(Entry(index), p.x0, p.z0, p.x1, p.z1);  // still in the same cells
            continue;
        }
        Unplace(index);
        Place(index);
    }
}

// ---- synchronisation ----

void PhysicsWorld::SyncCollider(Collider* c) {
    Transform* t = c->transform();
    GameObject* go = c->gameObject();
    if (!t || !go) return;
    std::uint64_t v = t->Version();
    // A collider is rebuilt when its transform's version differs from the last one seen, or when
    // it has not been built since it was added.
    bool moved = v != c->_version || c->_pending;
    // Asked on every synchronisation, also when the move alone already forces a rebuild.
    bool changed = c->TakeShapeChange();
    int layer = go->Layer();
    bool trig = c->IsTrigger;
    // The body is looked for again here because new and forgotten colliders carry a version that
    // counts as moved.
    if (moved) ResolveBody(c);
    if (!moved && !changed) {
        // A new layer or trigger flag leaves the shapes as they are, so patching the proxies and
        // their grid copies is enough.
        if (layer != c->_layer || trig != c->_trigger) {
            c->_layer = layer;
            c->_trigger = trig;
            for (int i : c->_proxies) {
                Proxy& p = _proxies[static_cast<size_t>(i)];
                p.trigger = trig;
                p.layer = layer;
                p.layerBit = (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
                if (!p.large && p.x1 >= p.x0) _grid.Update(Entry(i), p.x0, p.z0, p.x1, p.z1);
            }
        }
        return;
    }
    c->_version = v;
    c->_pending = false;
    c->_layer = layer;
    c->_trigger = trig;
    _scratch.clear();
    c->BuildShapes(_scratch);
    // The list is taken out of _scratch while SetShapes reads it and then swapped back, so its
    // room is reused by the next collider.
    std::vector<Shape> shapes;
    shapes.swap(_scratch);
    SetShapes(c, shapes);
    shapes.swap(_scratch);
}

void PhysicsWorld::SyncAll() {
    _stale = false;
    RoomFor(_pending.size());
    BeginWalk();
    for (size_t i = 0; i < _colliders.size(); ++i) SyncCollider(_colliders[i]);
    EndWalk();
    // Every registered collider has been visited, pending ones among them, so the list can go,
    // including the slots left empty by removals.
    _pending.clear();
    // Everything is in step: what was listed as moved is done.
    for (Transform* t : Transform::Moved())
        if (t) t->TakenFromMoved();
    Transform::Moved().clear();
}

// Overlap, Cast, MoveBody and Step run this before they read proxies. With nothing new and no
// stale mark it returns at once, leaving moved transforms listed until a later stage, or
// AutoSyncTransforms, lets them in.
void PhysicsWorld::Prepare() {
    // What moved is looked at by the first query of each frame stage (and by every query with
    // AutoSyncTransforms); new colliders come in at once.
    const bool moves = _stale || Physics::AutoSyncTransforms;
    _stale = false;
    std::vector<Transform*>& moved = Transform::Moved();
    if (_pending.empty() && (!moves || moved.empty())) return;
    // The lists are swapped out before the walk, so whatever is added meanwhile lands in a
    // different list from the one being walked.
    _syncPending.swap(_pending);
    if (moves) _syncMoved.swap(moved);
    RoomFor(_syncPending.size());
    BeginWalk();
    for (Collider* c : _syncPending)
        if (c && c->_index >= 0 && c->_pending) SyncCollider(c);
    // A collider already synchronised as pending costs little here: its version now matches, so
    // SyncCollider finds nothing to rebuild.
    for (Transform* t : _syncMoved) {
        if (!t) continue;
        t->TakenFromMoved();
        GameObject* go = t->gameObject();
        if (!go) continue;
        for (const auto& comp : go->Components())
            if (auto* c = ComponentAs<Collider>(comp.get()); c && c->_index >= 0) SyncCollider(c);
    }
    EndWalk();
    _syncPending.clear();
    _syncMoved.clear();
}

void PhysicsWorld::SyncBody(Rigidbody* b) {
    // Copy: synchronising may move colliders between bodies.
    auto colliders = b->_colliders;
    for (Collider* c : colliders) SyncCollider(c);
}

// ---- queries ----

template <typename F>
void PhysicsWorld::Gather(const Vector3& mn, const Vector3& mx, F&& f) {
    // Hands f the index of each proxy that may meet the box, once per stamp, so the caller takes a
    // new stamp first. Only x and z are compared, and large proxies are passed on untested, so f
    // checks height, layer and shape itself. f must not change the grid or _large, which are being
    // walked.
    std::uint32_t stamp = _stamp;
    for (int i : _large) {
        Proxy& p = _proxies[static_cast<size_t>(i)];
        if (p.stamp == stamp) continue;
        p.stamp = stamp;
        f(i);
    }
    if (_grid.Empty() || !Finite(mn) || !Finite(mx)) return;
    // Only the cells the world has ever used can hold anything.
    float cs = _grid.CellSize();
    // Keeps a huge box from looping over empty space: with cells of 4 and used columns -2 to 5, x
    // is cut to the range -8 to 24.
    float lox = std::max(mn.x, _grid.MinX() * cs), hix = std::min(mx.x, (_grid.MaxX() + 1) * cs);
    float loz = std::max(mn.z, _grid.MinZ() * cs), hiz = std::min(mx.z, (_grid.MaxZ() + 1) * cs);
    if (lox > hix || loz > hiz) return;
    int x0 = _grid.CellOf(lox), x1 = _grid.CellOf(hix), z0 = _grid.CellOf(loz), z1 = _grid.CellOf(hiz);
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            const std::vector<GridEntry>* cell = _grid.Find(x, z);
            if (!cell) continue;
            for (const GridEntry& e : *cell) {
                // The entry's own copy of the bounds is enough to turn it down without loading the
                // proxy.
                if (e.mnx > mx.x || e.mxx < mn.x || e.mnz > mx.z || e.mxz < mn.z) continue;
                Proxy& p = _proxies[static_cast<size_t>(e.item)];
                if (p.stamp == stamp) continue;
                p.stamp = stamp;
                f(e.item);
            }
        }
}

void PhysicsWorld::Overlap(const Shape& q, QueryKind kind, LayerMask mask, bool triggers, std::vector<Found>& out,
                           bool firstOnly) {
    out.clear();
    Prepare();
    std::uint32_t stamp = NextStamp();
    Bounds qb = q.Aabb();
    Vector3 qmn = qb.Min(), qmx = qb.Max();
    // Nothing can be placed against bounds that are not finite, so the result is empty.
    if (!Finite(qmn) || !Finite(qmx)) return;
    bool done = false;
    auto visit = [&](int i) {
        const Proxy& p = _proxies[static_cast<size_t>(i)];
        // The grid knows only x and z, so height is compared here.
        if (qmn.y > p.mx.y || qmx.y < p.mn.y) return;
        float d;
        // For a segment the distance decides the match, and one equal to the radius counts. For a
        // box the exact shape test decides, and the distance from its centre serves only for
        // sorting.
        if (kind == QueryKind::Segment) {
            d = shape::SegmentDistance(p.shape, q.a, q.b);
            if (d > q.radius) return;
        } else {
            if (!shape::Overlaps(q, p.shape)) return;
            d = shape::PointDistance(p.shape, q.center);
        }
        Collider* c = p.collider;
        if (Gone(c)) return;
        if (p.multi) {
            // Each collider once, at its nearest entry.
            if (c->_stamp == stamp) {
                // The slot is an index because the list may move as it grows. A fence with boxes
                // at distances 3 and 1.5 gives one result at 1.5.
                Found& f = out[static_cast<size_t>(c->_slot)];
                if (d < f.distance) f.distance = d;
                return;
            }
            c->_stamp = stamp;
            c->_slot = static_cast<int>(out.size());
        }
        out.push_back({c, d});
        if (firstOnly) done = true;
    };
    // Large proxies have no grid entry to filter by, so mask, trigger choice and bounds are tested
    // here.
    for (int i : _large) {
        const Proxy& p = _proxies[static_cast<size_t>(i)];
        if (!(mask.value & p.layerBit) || (p.trigger && !triggers) || !AabbOverlap(qmn, qmx, p.mn, p.mx)) continue;
        visit(i);
        if (done) return;
    }
    if (_grid.Empty()) return;
    float cs = _grid.CellSize();
    float lox = std::max(qmn.x, _grid.MinX() * cs), hix = std::min(qmx.x, (_grid.MaxX() + 1) * cs);
    float loz = std::max(qmn.z, _grid.MinZ() * cs), hiz = std::min(qmx.z, (_grid.MaxZ() + 1) * cs);
    if (lox > hix || loz > hiz) return;
    int x0 = _grid.CellOf(lox), x1 = _grid.CellOf(hix), z0 = _grid.CellOf(loz), z1 = _grid.CellOf(hiz);
    std::uint32_t trig = triggers ? 1u : 0u;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            const std::vector<GridEntry>* cell = _grid.Find(x, z);
            if (!cell) continue;
            for (const GridEntry& e : *cell) {
                if (!(mask.value & e.layerBit) || e.trigger > trig) continue;
                if (e.mnx > qmx.x || e.mxx < qmn.x || e.mnz > qmx.z || e.mxz < qmn.z) continue;
                // An entry spread over several cells is seen once: in the first cell both share.
                if (std::max(e.x0, x0) != x || std::max(e.z0, z0) != z) continue;
                // For an entry in columns 2 to 5 and a query over columns 4 to 8, max(2, 4) = 4,
                // so only column 4 gets here. This takes the place of a stamp on the proxy.
                visit(e.item);
                if (done) return;
            }
        }
    if (out.size() > 1)
        std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) {
            // The id settles equal distances; without it their order would follow the cells. A
            // search that stopped at its first match has already returned unsorted.
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider->GetInstanceID() < b.collider->GetInstanceID();
        });
}

bool PhysicsWorld::Cast(const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
                        LayerMask mask, bool triggers, bool all, std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir = direction.Normalized();
    // A unit vector has a squared length near 1, so less than 0.5 means the direction was
    // unusable. The negated comparisons refuse NaN along with negative values.
    if (dir.SqrMagnitude() < 0.5f || !(maxDistance >= 0) || !Finite(origin) || !(radius >= 0)) return false;
    Prepare();
    std::uint32_t stamp = NextStamp();
    RaycastHit best;
    bool have = false;
    auto visit = [&](int i) {
        const Proxy& p = _proxies[static_cast<size_t>(i)];
        if (!(mask.value & p.layerBit) || (p.trigger && !triggers) || Gone(p.collider)) return;
        ShapeHit h;
        bool ok = radius > 0 ? shape::SphereCast(p.shape, origin, radius, dir, maxDistance, h)
                             : shape::Raycast(p.shape, origin, dir, maxDistance, h);
        if (!ok) return;
        Collider* c = p.collider;
        if (all) {
            // One hit per collider: a nearer hit on another of its shapes replaces the one stored.
            if (c->_stamp == stamp) {
                RaycastHit& r = out[static_cast<size_t>(c->_slot)];
                if (h.distance < r.distance) r = {h.point, h.normal, h.distance, c};
                return;
            }
            c->_stamp = stamp;
            c->_slot = static_cast<int>(out.size());
            out.push_back({h.point, h.normal, h.distance, c});
            return;
        }
        // Equal distances go to the lower id, so the order in which cells are walked does not show
        // in the answer.
        if (!have || h.distance < best.distance ||
            (h.distance == best.distance && c->GetInstanceID() < best.collider->GetInstanceID())) {
            best = {h.point, h.normal, h.distance, c};
            have = true;
        }
    };
    for (int i : _large) {
        Proxy& p = _proxies[static_cast<size_t>(i)];
        p.stamp = stamp;
        visit(i);
    }
    if (!_grid.Empty()) {
        // Clip the cast to the cells in use, then walk it a cell's width at a time, stopping
        // once the nearest hit lies behind the part walked.
        float cs = _grid.CellSize();
        // Widened by the radius, as a sphere whose centre passes outside the used cells can still
        // touch something at their edge.
        float lo[2] = {_grid.MinX() * cs - radius, _grid.MinZ() * cs - radius};
        float hi[2] = {(_grid.MaxX() + 1) * cs + radius, (_grid.MaxZ() + 1) * cs + radius};
        float o[2] = {origin.x, origin.z}, d[2] = {dir.x, dir.z};
        float t0 = 0, t1 = maxDistance;
        bool inside = true;
        for (int k = 0; k < 2 && inside; ++k) {
            // Hardly any movement along this axis: dividing would blow up, so the origin either
            // lies between the limits or the cast misses the cells altogether.
            if (std::fabs(d[k]) < 1e-9f) {
                if (o[k] < lo[k] || o[k] > hi[k]) inside = false;
                continue;
            }
            // Distances at which the cast enters and leaves the limits. From x = -20 along +x with
            // limits -8 and 24, a = 12 and b = 44, so the walk starts at 12. t0 begins at 0, which
            // drops whatever lies behind the origin.
            float a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) inside = false;
        }
        if (inside) {
            float flat = std::max(std::fabs(dir.x), std::fabs(dir.z));
            // Each part advances one cell along the faster axis: for direction (0.6, 0, 0.8) and
            // cells of 4, step = 4 / 0.8 = 5, which is 3 in x and 4 in z. A nearly vertical cast
            // stays over the same ground and is done in one part.
            float step = flat > 1e-6f ? cs / flat : (t1 - t0);
            if (!(step > 0)) step = t1 - t0;
            for (float a = t0;;) {
                float b = std::min(a + step, t1);
                Vector3 p0 = origin + dir * a, p1 = origin + dir * b;
                Vector3 r(radius, radius, radius);
                // The box around this part of the path, grown by the radius, covers the cells the
                // sphere can touch along it.
                Vector3 mn = Vector3::Min(p0, p1) - r, mx = Vector3::Max(p0, p1) + r;
                int x0 = _grid.CellOf(mn.x), x1 = _grid.CellOf(mx.x), z0 = _grid.CellOf(mn.z), z1 = _grid.CellOf(mx.z);
                for (int x = x0; x <= x1; ++x)
                    for (int z = z0; z <= z1; ++z) {
                        const std::vector<GridEntry>* cell = _grid.Find(x, z);
                        if (!cell) continue;
                        for (const GridEntry& e : *cell) {
                            if (!(mask.value & e.layerBit) || (e.trigger && !triggers)) continue;
                            if (e.mnx > mx.x || e.mxx < mn.x || e.mnz > mx.z || e.mxz < mn.z) continue;
                            Proxy& p = _proxies[static_cast<size_t>(e.item)];
                            // Neighbouring parts share cells. Since visit tests the full length of
                            // the cast, one look at each proxy is enough.
                            if (p.stamp == stamp) continue;
                            p.stamp = stamp;
                            visit(e.item);
                        }
                    }
                // A hit may lie beyond the part walked, where a proxy not yet seen could be
                // nearer. With best at 7 and b = 5 the walk goes on; at b = 10 it stops.
                if (!all && have && best.distance <= b) break;
                if (b >= t1) break;
                a = b;
            }
        }
    }
    if (all) {
        std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider->GetInstanceID() < b.collider->GetInstanceID();
        });
        return !out.empty();
    }
    if (have) out.push_back(best);
    return have;
}

// ---- bodies ----

PhysicsWorld::LinearHold PhysicsWorld::HoldOf(const Rigidbody* b) {
    LinearHold hold;
    hold.frozen = b->Constraints;
    // The count spares each body a component lookup while no joint exists.
    const ConfigurableJoint* joint = ConfigurableJoint::Count() > 0 ? b->GetComponent<ConfigurableJoint>() : nullptr;
    Vector3 jointAxes[3];
    const int held = joint ? joint->HeldAxes(jointAxes) : 0;
    if (held == 0) return hold;
    // Made orthonormal first, so taking out one direction never puts back another.
    auto add = [&](Vector3 a) {
        // Takes out what the earlier axes already hold and keeps the rest at unit length. With x
        // frozen and a joint axis (0.6, 0.8, 0), (0, 0.8, 0) remains and becomes (0, 1, 0),
        // leaving only z free. A remainder near zero adds nothing new and is dropped.
        for (int i = 0; i < hold.count; ++i) a -= hold.axes[i] * Vector3::Dot(a, hold.axes[i]);
        float m = a.Magnitude();
        if (m > 1e-4f) hold.axes[hold.count++] = a / m;
    };
    // Frozen axes go in first, so they stay exact world axes and the joint's axes are fitted to
    // them.
    if (HasFlag(hold.frozen, RigidbodyConstraints::FreezePositionX)) add(Vector3::Right());
    if (HasFlag(hold.frozen, RigidbodyConstraints::FreezePositionY)) add(Vector3::Up());
    if (HasFlag(hold.frozen, RigidbodyConstraints::FreezePositionZ)) add(Vector3::Forward());
    for (int i = 0; i < held; ++i) add(jointAxes[i]);
    return hold;
}

Vector3 PhysicsWorld::LinearHold::Apply(const Vector3& v) const {
    if (count == 0) return Constrain(v, frozen);
    Vector3 out = v;
    for (int i = 0; i < count; ++i) out -= axes[i] * Vector3::Dot(out, axes[i]);
    // What is left along a frozen world axis is rounding: make it exactly still.
    return Constrain(out, frozen);
}

// Moves copies of the body's solid shapes in small parts, pushing them out of blockers after each,
// and writes the transform once at the end. Normals of the contacts that pushed it go to the
// caller, possibly repeated. Without slide, or with no solid shape, the body is simply displaced.
void PhysicsWorld::MoveBody(Rigidbody* b, const Vector3& delta, bool slide, std::vector<Vector3>* normals) {
    Transform* t = b->transform();
    if (!t || !Finite(delta)) return;
    Prepare();
    // Prepare may leave moved transforms waiting, yet the shapes must include the turn that
    // Integrate has just given the body.
    SyncBody(b);
    std::vector<Shape> shapes;
    std::vector<int> layers;
    if (slide)
        for (Collider* c : b->_colliders) {
            // Triggers block nothing. For the others, layers[i] belongs to shapes[i], so the two
            // lists grow together.
            if (c->_trigger) continue;
            for (int i : c->_proxies) {
                shapes.push_back(_proxies[static_cast<size_t>(i)].shape);
                layers.push_back(c->_layer);
            }
        }
    if (shapes.empty()) {
        if (delta.SqrMagnitude() > 0) {
            t->SetPosition(t->Position() + delta);
            SyncBody(b);
        }
        return;
    }
    // What could block the body anywhere along the move.
    Vector3 mn = shapes[0].Aabb().Min(), mx = shapes[0].Aabb().Max();
    float thickness = shapes[0].Thickness();
    for (const Shape& s : shapes) {
        Bounds bb = s.Aabb();
        mn = Vector3::Min(mn, bb.Min());
        mx = Vector3::Max(mx, bb.Max());
        thickness = std::min(thickness, s.Thickness());
    }
    Vector3 pad(0.01f, 0.01f, 0.01f);
    // The bounds at the start and at the end together span the whole move, so blockers are
    // gathered once.
    mn = Vector3::Min(mn, mn + delta) - pad;
    mx = Vector3::Max(mx, mx + delta) + pad;
    NextStamp();
    std::vector<int> blockers;
    Gather(mn, mx, [&](int i) {
        const Proxy& p = _proxies[static_cast<size_t>(i)];
        // The body's own colliders do not block it. One matching layer is enough to keep a
        // candidate; pushOut compares again for each shape.
        if (p.trigger || p.collider->_body == b || !AabbOverlap(mn, mx, p.mn, p.mx) || Gone(p.collider)) return;
        for (int l : layers)
            if (Collides(l, p.layer)) {
                blockers.push_back(i);
                return;
            }
    });
    const LinearHold hold = HoldOf(b);
    // In a fixed order, whatever order the grid's cells hold them in.
    std::sort(blockers.begin(), blockers.end());
    Vector3 total;
    auto pushOut = [&] {
        for (int iter = 0; iter < kPushIterations; ++iter) {
            bool pushed = false;
            for (size_t s = 0; s < shapes.size(); ++s)
                for (int i : blockers) {
                    const Proxy& p = _proxies[static_cast<size_t>(i)];
                    if (!Collides(layers[s], p.layer)) continue;
                    ShapeContact contact;
                    // Depths this small count as touching, so resting contacts do not use up the
                    // rounds.
                    if (!shape::Penetration(shapes[s], p.shape, contact) || contact.depth <= 1e-6f) continue;
                    // The part of the push along a held direction is removed: a body frozen in y
                    // is not lifted by the floor. If next to nothing remains, the contact is
                    // passed over.
                    Vector3 push = hold.Apply(contact.normal * contact.depth);
                    if (push.SqrMagnitude() < 1e-14f) continue;
                    // The shapes move as one, so a push on one carries the others along.
                    for (Shape& sh : shapes) sh.Translate(push);
                    total += push;
                    if (normals) normals->push_back(contact.normal);
                    pushed = true;
                }
            if (!pushed) break;
        }
    };
    // A part is at most half the thinnest shape, with a floor of 0.01 against division by zero.
    // Thickness 1 and a move of 3 give step 0.5 and n = 6. Beyond 64 parts they grow longer: a
    // move of 100 goes in parts of 1.5625. A move of zero still makes one part, so a body that
    // only turned is pushed out.
    float step = std::max(0.5f * thickness, 0.01f);
    int n = std::clamp(static_cast<int>(std::ceil(delta.Magnitude() / step)), 1, kMaxSubsteps);
    Vector3 move = delta / static_cast<float>(n);
    Vector3 start = t->Position();
    for (int k = 0; k < n; ++k) {
        for (Shape& sh : shapes) sh.Translate(move);
        total += move;
        pushOut();
    }
    if (total.SqrMagnitude() == 0) return;
    t->SetPosition(start + total);
    // Done at once, so bodies integrated later in this step meet this one at its new place.
    SyncBody(b);
}

void PhysicsWorld::Integrate(Rigidbody* b, float dt) {
    Transform* t = b->transform();
    if (!t) return;
    RigidbodyConstraints c = b->Constraints;
    const LinearHold hold = HoldOf(b);
    Vector3 v = b->Velocity;
    // Velocity changes before position. From rest with gravity -9.81 and dt 0.02, v.y becomes
    // -0.1962 and the body drops 0.003924 in this step.
    if (b->UseGravity) v += gravity * dt;
    // Held directions are cleared before the move, so gravity does not build up along them.
    v = hold.Apply(v);
    Vector3 w = ConstrainSpin(b->AngularVelocity, c);
    b->AngularVelocity = w;
    bool turned = false;
    float spin = w.Magnitude();
    if (spin > 1e-9f) {
        // The new turn is multiplied from the left, so it is about world axes. The angle is spin *
        // dt in radians, converted to degrees, and the axis needs a spin above zero.
        t->SetRotation(Quaternion::AngleAxis(spin * dt * Mathf::Rad2Deg, w / spin) * t->Rotation());
        turned = true;
    }
    Vector3 delta = v * dt;
    if (delta.SqrMagnitude() > 0 || turned) {
        std::vector<Vector3> normals;
        MoveBody(b, delta, true, &normals);
        for (const Vector3& n : normals) {
            float into = Vector3::Dot(v, n);
            // Only the part heading into the surface is removed, so the body slides on: v = (3,
            // -2, 0) on a floor with normal (0, 1, 0) gives into = -2 and v = (3, 0, 0). Motion
            // away from the surface is kept.
            if (into < 0) v -= n * into;
        }
    }
    // Taking out a slanted normal can bring back speed along a held direction, so the hold is
    // applied once more.
    b->Velocity = hold.Apply(v);
}

void PhysicsWorld::Step(float dt) {
    // Makes the Prepare that follows take in all moved transforms, whatever earlier queries did.
    _stale = true;
    Prepare();
    // A body meets those before it at their new places, so the order affects the result. Sorting
    // by id undoes the shuffling by RemoveBody, and the indices must then be written again for
    // later removals.
    std::sort(_bodies.begin(), _bodies.end(),
              [](const Rigidbody* a, const Rigidbody* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->_index = static_cast<int>(i);
    if (dt > 0)
        for (Rigidbody* b : _bodies)
            if (!b->IsKinematic) Integrate(b, dt);
    UpdateTriggers();
    _stale = true;  // the callbacks may have moved anything
}

// ---- triggers ----

void PhysicsWorld::UpdateTriggers() {
    // Builds the list of pairs touching now, sorts it and walks it beside the sorted list of the
    // last step to tell enter, stay and exit apart. No callback runs until both lists are done
    // with.
    std::vector<Pair> now;
    for (Rigidbody* body : _bodies) {
        if (Gone(body)) continue;
        for (Collider* c : body->_colliders) {
            if (Gone(c)) continue;
            for (int pi : c->_proxies) {
                // Each shape needs its own stamp, or a neighbour already seen by the previous
                // shape would be passed over.
                NextStamp();
                const Proxy p = _proxies[static_cast<size_t>(pi)];
                Gather(p.mn, p.mx, [&](int qi) {
                    const Proxy& q = _proxies[static_cast<size_t>(qi)];
                    Collider* o = q.collider;
                    if (o == c || o->_body == body || Gone(o)) return;
                    if (!p.trigger && !q.trigger) return;
                    if (!Collides(p.layer, q.layer) || !AabbOverlap(p.mn, p.mx, q.mn, q.mx)) return;
                    if (!shape::Overlaps(p.shape, q.shape)) return;
                    // The lower id goes first, so a pair found from both sides gets the same key.
                    // Two moving bodies, or several shapes of one collider, can list a pair
                    // repeatedly; sorting and unique reduce it to one.
                    std::uint64_t ic = c->GetInstanceID(), io = o->GetInstanceID();
                    if (ic < io) now.push_back({ic, io, Ref<Collider>(c), Ref<Collider>(o)});
                    else now.push_back({io, ic, Ref<Collider>(o), Ref<Collider>(c)});
                });
            }
        }
    }
    auto less = [](const Pair& a, const Pair& b) { return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi; };
    std::sort(now.begin(), now.end(), less);
    now.erase(std::unique(now.begin(), now.end(), [](const Pair& a, const Pair& b) { return a.lo == b.lo && a.hi == b.hi; }),
              now.end());
    std::vector<PendingEvent> events;
    size_t i = 0, j = 0;
    // With old pairs (1,2), (1,5) and new pairs (1,5), (3,4), this gives Exit for (1,2), Stay for
    // (1,5) and Enter for (3,4).
    while (i < _pairs.size() || j < now.size()) {
        if (j >= now.size() || (i < _pairs.size() && less(_pairs[i], now[j]))) {
            events.push_back({Event::Exit, _pairs[i].a, _pairs[i].b});
            ++i;
        } else if (i >= _pairs.size() || less(now[j], _pairs[i])) {
            events.push_back({Event::Enter, now[j].a, now[j].b});
            ++j;
        } else {
            events.push_back({Event::Stay, now[j].a, now[j].b});
            ++i;
            ++j;
        }
    }
    // Stored before the events go out, because a callback may remove a collider, and
    // RemoveCollider then looks for its pairs in this list.
    _pairs = std::move(now);
    Deliver(events);
}

void PhysicsWorld::Deliver(const std::vector<PendingEvent>& events) {
    for (const PendingEvent& e : events) {
        if (!e.a || !e.b) continue;
        Send(e.kind, e.a.Get(), e.b.Get());
        // Asked again because the first call may have destroyed either collider.
        if (!e.a || !e.b) continue;
        Send(e.kind, e.b.Get(), e.a.Get());
    }
}

void PhysicsWorld::Send(Event kind, Collider* self, Collider* other) {
    // Receivers are gathered as references before the first call, since a callback may add, remove
    // or destroy components.
    std::vector<Ref<Behaviour>> receivers;
    if (GameObject* go = self->gameObject())
        for (Behaviour* r : go->GetComponents<Behaviour>()) receivers.emplace_back(r);
    // A collider below its body also reports to the body's object. The comparison keeps behaviours
    // from being called twice when both are the same object.
    if (self->_body && self->_body->gameObject() && self->_body->gameObject() != self->gameObject())
        for (Behaviour* r : self->_body->gameObject()->GetComponents<Behaviour>()) receivers.emplace_back(r);
    Ref<Collider> otherRef(other);
    for (auto& ref : receivers) {
        Behaviour* r = ref.Get();
        Collider* o = otherRef.Get();
        if (!o) return;
        // Looked at just before each call, so a behaviour switched off or destroyed by an earlier
        // one is left out.
        if (!r || !r->isActiveAndEnabled() || Gone(r)) continue;
        switch (kind) {
            case Event::Enter: r->OnTriggerEnter(o); break;
            case Event::Stay: r->OnTriggerStay(o); break;
            case Event::Exit: r->OnTriggerExit(o); break;
        }
    }
}

}  // namespace engine
