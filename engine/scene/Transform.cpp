/*
 * Keeps each transform's local placement and its links in the hierarchy, and derives world values
 * from them when asked. World setters convert through the parent and end in the local setters,
 * which mark the whole subtree dirty; a later read rebuilds the cached matrix or rotation, going
 * up through the parents as needed. The list of moved watched transforms and the chain of child
 * walks are shared by all transforms. ChildrenChanging must run before a child list is edited, or
 * a walk over it could skip or repeat children.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform::ChildWalk* Transform::s_walks = nullptr;
std::vector<Transform*> Transform::s_moved;

void Transform::ListMoved() {
    _movedSlot = static_cast<std::uint32_t>(s_moved.size());
    s_moved.push_back(this);
}

void Transform::RaiseLayoutRoots() {
    // Every root above, not only the nearest: a canvas moved under another stays flagged.
    for (Transform* t = this; t; t = t->_parent)
        if (t->_layoutRoot) t->_layoutChanged = true;
}

// Walks form a chain through s_walks, so they must end in the reverse order of their start, as
// scoped locals do.
Transform::ChildWalk::ChildWalk(const Transform* owner) : _owner(owner), _outer(s_walks) { s_walks = this; }
Transform::ChildWalk::~ChildWalk() { s_walks = _outer; }

// Walks over the same list can nest, so each one without a copy takes its own; later changes leave
// that first copy alone.
void Transform::KeepForWalks() const {
    for (ChildWalk* w = s_walks; w; w = w->_outer)
        if (w->_owner == this && !w->_kept) {
            w->_before = _children;
            w->_kept = true;
        }
}

Transform::Transform() = default;

Transform::~Transform() {
    // The slot is emptied rather than erased because other transforms hold indexes into this list.
    // The bounds and identity tests cover a list that has changed since the slot was given.
    if (_movedSlot != kNotListed && _movedSlot < s_moved.size() && s_moved[_movedSlot] == this) s_moved[_movedSlot] = nullptr;
    // Walks over these children switch to their own copy here and no longer read this object.
    ChildrenChanging();
    if (_parent) _parent->RemoveChild(this);
    for (Transform* c : _children) c->_parent = nullptr;
}

// Goes on below transforms that are already dirty: stopping there would leave their versions and
// the moved list without this change.
void Transform::MarkDirty() {
    _dirty = true;
    _rotationDirty = true;
    ++_version;
    if (_watched && _movedSlot == kNotListed) ListMoved();
    for (Transform* c : _children) c->MarkDirty();
}

// The recursion stops at the first clean ancestor, whose cached matrix is current because a change
// above would have marked it too.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

Vector3 Transform::Position() const {
    if (!_parent) return _localPosition;
    return _parent->LocalToWorldMatrix().MultiplyPoint3x4(_localPosition);
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(_parent ? _parent->LocalToWorldMatrix().Inverse().MultiplyPoint3x4(p) : p);
}

Quaternion Transform::Rotation() const {
    if (!_parent) return _localRotation;
    if (_rotationDirty) {
        _rotation = _parent->Rotation() * _localRotation;
        _rotationDirty = false;
    }
    return _rotation;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * q : q);
}

// Multiplies the scales per axis and ignores rotations: x scales of 2 and 3 give 6.
Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s = Vector3::Scale(s, p->_localScale);
    return s;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    NoteLayoutChange();
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = q.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

void Transform::Translate(const Vector3& d, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self) SetLocalRotation(_localRotation * q);
    else SetRotation(q * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world placement to keep, when it is kept (asking for it builds the world matrices above).
    Vector3 wp, ws;
    Quaternion wr;
    if (worldPositionStays) {
        wp = Position();
        wr = Rotation();
        ws = LossyScale();
    }
    // RemoveChild runs while _parent still names the old parent, so the old layout roots are
    // flagged; the NoteLayoutChange after the assignment flags the new ones.
    if (_parent) _parent->RemoveChild(this);
    else if (gameObject() && gameObject()->scene()) gameObject()->scene()->RemoveRoot(gameObject());
    _parent = parent;
    NoteLayoutChange();
    if (_parent) {
        _parent->ChildrenChanging();
        // A first child gets room for two more at no extra cost (the smallest block holds three).
        if (_parent->_children.capacity() == 0) _parent->_children.reserve(3);
        _parent->_children.push_back(this);
    } else if (gameObject() && gameObject()->scene()) gameObject()->scene()->AddRoot(gameObject());
    if (worldPositionStays) {
        _localRotation = _parent ? Quaternion::Inverse(_parent->Rotation()) * wr : wr;
        Vector3 ps = _parent ? _parent->LossyScale() : Vector3::One();
        // Divides out the new parent's scale per axis: a world scale of 6 under a parent scale of
        // 2 becomes 3. A zero parent scale cannot be divided out, so the world scale is stored as
        // it is.
        _localScale = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
        _dirty = true;
        _rotationDirty = true;
        _localPosition = _parent ? _parent->LocalToWorldMatrix().Inverse().MultiplyPoint3x4(wp) : wp;
    }
    MarkDirty();
    if (auto* go = gameObject()) go->RecomputeActive(_parent ? _parent->gameObject()->activeInHierarchy() : true);
}

void Transform::RemoveChild(Transform* c) {
    c->NoteLayoutChange();
    ChildrenChanging();
    _children.erase(std::remove(_children.begin(), _children.end(), c), _children.end());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return _children[static_cast<size_t>(i)];
}

// Takes the first matching child at each level and does not go back to try a namesake. Empty parts
// are skipped, so "a//b" equals "a/b", and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->_gameObject && c->_gameObject->_name == part && !c->_gameObject->IsDestroying()) {
                next = c;
                break;
            }
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    NoteLayoutChange();
    _parent->ChildrenChanging();
    auto& v = _parent->_children;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // The range is taken after the removal: with three children, SetAsLastSibling passes 3, two
    // remain, and the clamp to 2 puts this one at the end.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

void Transform::DetachChildren() {
    // Each SetParent call erases from _children, so the loop runs over a copy.
    auto copy = _children;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

std::string Transform::Path() const {
    std::string p = gameObject() ? gameObject()->Name() : std::string();
    for (Transform* t = _parent; t; t = t->_parent) p = (t->gameObject() ? t->gameObject()->Name() : "") + "/" + p;
    return p;
}

}  // namespace engine
