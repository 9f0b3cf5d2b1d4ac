/*
 * Works out interface rectangles from anchors, pivot and size, and writes the resulting local
 * positions to the Transforms. Setters first adopt any position set on the Transform from outside,
 * then change their field, then place this object, and its children too when its rectangle may
 * have changed. Sizes flow down from parent to child, while positions can come back from the
 * Transform. A table lists one rect transform for each object, and a shared generation counter
 * tells cached child lists when that set has changed.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Maps an object to the one rect transform that places it. Being a function static, it is built on
// first use, whatever the order in which globals start.
std::unordered_map<const GameObject*, RectTransform*>& Table() {
    static std::unordered_map<const GameObject*, RectTransform*> table;
    return table;
}
}  // namespace

// Starts at 1 while each object's _childrenGeneration starts at 0, so the first child lookup
// always fills the cache.
std::uint64_t RectTransform::s_generation = 1;

// The first rect transform on an object wins, and a later one stays unlisted with _listedOn null.
// A listed one that is already being destroyed gives way to the newcomer.
void RectTransform::OnAttached() {
    ++s_generation;
    auto [it, added] = Table().try_emplace(gameObject(), this);
    if (!added && it->second->IsDestroying()) {
        // Cleared so that the old one's destructor returns early; otherwise it would take the
        // object out of the layout under its successor.
        it->second->_listedOn = nullptr;
        it->second = this;
        added = true;
    }
    if (!added) {
        Log::Warningf("'{}' has a rect transform already; the first one places it", gameObject()->Name());
        return;
    }
    _listedOn = gameObject();
    if (Transform* t = transform()) {
        t->SetInLayout(true);
        t->NoteLayoutChange();
    }
}

// Undoes the listing only for the listed one. The layout change is noted while the Transform is
// still marked as in the layout, the reverse of the order in OnAttached.
RectTransform::~RectTransform() {
    ++s_generation;
    if (!_listedOn) return;
    if (Transform* t = transform()) {
        t->NoteLayoutChange();
        t->SetInLayout(false);
    }
    auto it = Table().find(_listedOn);
    if (it != Table().end() && it->second == this) Table().erase(it);
}

RectTransform* RectTransform::Of(const GameObject* go) {
    // Most often the object's first component after its transform, and the one listed for it:
    // found without the table (the layout asks for every element every frame).
    if (go && go->Components().size() > 1) {
        Component* c = go->Components()[1].get();
        // The exact type is tested, so the static_cast holds; a derived class is found through the
        // table instead.
        if (typeid(*c) == typeid(RectTransform)) {
            auto* rt = static_cast<RectTransform*>(c);
            // An unlisted duplicate has _listedOn null and fails this test, so both paths give the
            // same answer.
            if (rt->_listedOn == go && !rt->IsDestroying()) return rt;
        }
    }
    auto it = Table().find(go);
    return it == Table().end() || it->second->IsDestroying() ? nullptr : it->second;
}

// Looks only at the direct parent: a plain Transform in between makes this object a root. The
// cached answer is used while the parent is the same and its rect transform still lives.
RectTransform* RectTransform::ParentRectTransform() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    if (!p) return nullptr;
    if (p == _parentSeen)
        if (RectTransform* rt = _parentRt.Get(); rt && !rt->IsDestroying()) return rt;
    RectTransform* rt = Of(p->gameObject());
    // A miss is not remembered, so a rect transform added to the parent later is found.
    _parentSeen = rt ? p : nullptr;
    _parentRt = Ref<RectTransform>(rt);
    return rt;
}

// Through GetRect this climbs to the root, so its cost grows with depth; the tree walk passes
// rectangles down instead.
engine::Rect RectTransform::ParentRect() const {
    RectTransform* p = ParentRectTransform();
    return p ? p->GetRect() : engine::Rect();
}

// With a parent 800 wide, anchors 0.25 to 0.75 and a size delta of -20, the width is 400 - 20 =
// 380; a pivot of 0.5 puts it from -190 to 190. A root canvas takes its size delta as the whole
// size.
engine::Rect RectTransform::RectIn(const engine::Rect& parentRect) const {
    Vector2 size = _drivenByCanvas ? _sizeDelta : parentRect.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    return engine::Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
}

engine::Rect RectTransform::GetRect() const { return RectIn(ParentRect()); }

// The pivot picks a point within the anchors' span. For a parent from -400 to 400, anchors 0.25 to
// 0.75 and pivot 0, the share is 0.25 and the point is -200.
Vector2 RectTransform::ReferencePoint(const engine::Rect& parentRect) const {
    Vector2 a = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parentRect.Min() + parentRect.Size() * a;
}

void RectTransform::Adopt() const {
    if (Transform* t = transform()) Adopt(t);
}

// A Transform that no longer matches the last written position was moved by someone else. With a
// reference point of 100 and 130 written, a move to 150 makes the anchored position 50. Nothing is
// adopted before the first placement.
void RectTransform::Adopt(const Transform* t) const {
    if (!_hasWritten) return;
    const Vector3& now = t->LocalPosition();
    if (now.x == _written.x && now.y == _written.y && now.z == _written.z) return;
    _anchoredPosition = Vector2(now.x, now.y) - _writtenRef;
    _written = now;
}

Vector2 RectTransform::AnchoredPosition() const {
    Adopt();
    return _anchoredPosition;
}

Vector3 RectTransform::AnchoredPosition3D() const {
    Adopt();
    float z = transform() ? transform()->LocalPosition().z : 0.0f;
    return {_anchoredPosition.x, _anchoredPosition.y, z};
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    // Must come before the assignment: Place adopts as well, and a pending outside move would then
    // overwrite the new value.
    Adopt();
    _anchoredPosition = v;
    Apply();
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    Adopt();
    _anchoredPosition = {v.x, v.y};
    if (transform()) {
        Vector3 p = transform()->LocalPosition();
        p.z = v.z;
        transform()->SetLocalPosition(p);
        // Keeps our own z change from looking like an outside move, which would make Apply put the
        // old x and y back.
        if (_hasWritten) _written.z = v.z;
    }
    Apply();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    if (v == _anchorMin) return;
    Adopt();
    _anchorMin = v;
    ApplyTree();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    if (v == _anchorMax) return;
    Adopt();
    _anchorMax = v;
    ApplyTree();
}

void RectTransform::SetPivot(const Vector2& v) {
    if (v == _pivot) return;
    Adopt();
    _pivot = v;
    ApplyTree();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    if (v == _sizeDelta) return;
    Adopt();
    _sizeDelta = v;
    ApplyTree();
}

// With an anchored position of 30, size delta 100 and pivot 0.5, the offsets are -20 and 80.
Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }

Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + _sizeDelta * (Vector2::One() - _pivot); }

// Moves the lower-left corner and keeps the other. From offsets -20 and 80, setting 0 gives a size
// delta of 80 and an anchored position of 40, so the upper offset stays 80. OffsetMin adopts any
// outside move first.
void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += offset * (Vector2::One() - _pivot);
    ApplyTree();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 offset = v - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += offset * _pivot;
    ApplyTree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Adopt();
    int i = static_cast<int>(axis);
    Vector2 parentSize = ParentRect().Size();
    // Takes off what the anchors already span: for 300 in a parent of 800 with anchors 0.25 to
    // 0.75, the delta is 300 - 400 = -100.
    _sizeDelta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    ApplyTree();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Adopt();
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    _anchorMin[axis] = anchor;
    _anchorMax[axis] = anchor;
    _sizeDelta[axis] = size;
    // The position is the pivot's, not the edge's. Inset 10 and size 50 with pivot 0.5 give 35
    // from the left edge and -35 from the right. The other axis is untouched.
    _anchoredPosition[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    ApplyTree();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    engine::Rect r = GetRect();
    corners[0] = {r.XMin(), r.YMin(), 0};
    corners[1] = {r.XMin(), r.YMax(), 0};
    corners[2] = {r.XMax(), r.YMax(), 0};
    corners[3] = {r.XMax(), r.YMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    if (!transform()) return;
    const Matrix4x4& m = transform()->LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::ApplyWith(const engine::Rect& parentRect, bool underRect) {
    if (Transform* t = transform()) Place(t, parentRect, underRect);
}

void RectTransform::Place(Transform* t, const engine::Rect& parentRect, bool underRect) {
    Adopt(t);
    // A root (no rect transform above) is placed by whoever owns it: the canvas.
    if (_drivenByCanvas || (!underRect && !ParentRectTransform())) return;
    Vector2 ref = ReferencePoint(parentRect);
    const Vector3& now = t->LocalPosition();
    Vector3 p(ref.x + _anchoredPosition.x, ref.y + _anchoredPosition.y, now.z);
    // Writes only on a real change, so a settled tree can be walked each frame without touching
    // its Transforms.
    if (p.x != now.x || p.y != now.y) t->SetLocalPosition(p);
    // Read back from the Transform, because Adopt compares exactly and must see the stored value.
    _written = t->LocalPosition();
    _writtenRef = ref;
    _hasWritten = true;
}

// Enough for a plain move: the children's rectangles depend on this one's size and pivot, not on
// its position.
void RectTransform::Apply() {
    if (Transform* t = transform()) t->NoteLayoutChange();
    ApplyWith(ParentRect());
}

const std::vector<RectTransform::Child>& RectTransform::RectChildren(const Transform* t) const {
    // The children's rect transforms, found again only when the child list or the set of rect
    // transforms changed since they were last looked up (the canvas walks the tree each frame).
    const std::vector<Transform*>& children = t->Children();
    // The generation catches added and freed rect transforms, while the size and the
    // element-by-element test catch children that were added, removed or reordered. Children
    // without one are cached as null.
    bool same = _childrenGeneration == s_generation && _children.size() == children.size();
    for (size_t i = 0; same && i < children.size(); ++i) same = _children[i].transform == children[i];
    if (!same) {
        _children.clear();
        for (Transform* c : children) _children.push_back({c, Of(c->gameObject())});
        _childrenGeneration = s_generation;
    }
    return _children;
}

// Places the parent first, then hands its rectangle to the children. The walk stops at a child
// without a rect transform, so nothing below that child is reached.
void RectTransform::ApplyTreeWith(const engine::Rect& parentRect, Transform* t, bool underRect) {
    Place(t, parentRect, underRect);
    engine::Rect own = RectIn(parentRect);
    // The children hang on this rectangle: no need to look their parent up again.
    for (const Child& c : RectChildren(t))
        if (c.rect && !c.rect->IsDestroying()) c.rect->ApplyTreeWith(own, c.transform, true);
}

void RectTransform::ApplyTree() {
    if (Transform* t = transform()) {
        t->NoteLayoutChange();
        ApplyTreeWith(ParentRect(), t, false);
    }
}

RectTransform* RectTransform::GetOrAdd(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = Of(go)) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->Apply();
    return rt;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Meets the pointer's ray with the rectangle's plane, ignoring its edges. Returns false, with
// world untouched, when the ray runs nearly along the plane. With no camera the ray runs along z,
// so the hit keeps the screen's x and y.
bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                              const Camera* camera, Vector3& world) {
    if (!rect || !rect->transform()) return false;
    Ray ray = camera ? camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0))
                     : Ray(Vector3(screen.x, screen.y, -100000.0f), Vector3::Forward());
    Transform* t = rect->transform();
    Vector3 normal = t->Forward();
    Vector3 origin = t->Position();
    float denom = Vector3::Dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-6f) return false;
    float d = Vector3::Dot(origin - ray.origin, normal) / denom;
    world = ray.origin + ray.direction * d;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) {
        local = Vector2::Zero();
        return false;
    }
    Vector3 l = rect->transform()->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

// Borders count as inside on all four sides, so a point on the shared edge of two neighbours is in
// both.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    engine::Rect r = rect->GetRect();
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

}  // namespace engine
