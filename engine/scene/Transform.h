#pragma once
// Position, rotation and scale in a parent-child hierarchy. World values are computed from
// the local ones and cached until something above changes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // World space.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // Local space.
    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }

    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());
    void LookAt(const Transform* target, const Vector3& up = Vector3::Up()) { if (target) LookAt(target->Position(), up); }

    // Hierarchy.
    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& Children() const { return _children; }
    // A child by name, or by a "/"-separated path of names below this one.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // "/"-path from the root, for messages and scene files.
    std::string Path() const;

    // Bumped whenever the world placement of this transform changes.
    std::uint64_t Version() const { return _version; }

    // Systems that copy where things are watch what they copy instead of looking at everything
    // every frame. The physics world watches its colliders' transforms: a change of a watched
    // transform's world placement (or its object's layer) lists it once among the moved, until
    // the world takes the list.
    void SetWatched(bool watched) { _watched = watched; }
    // The moved watched transforms since the list was last taken; destroyed ones read as none.
    static std::vector<Transform*>& Moved() { return s_moved; }
    // Clears a transform's place in the list (the world takes it).
    void TakenFromMoved() { _movedSlot = kNotListed; }
    void NoteWatchedChange() {
        if (_watched && _movedSlot == kNotListed) ListMoved();
    }

    // The interface lays out again only what changed. A transform that takes part in a layout
    // (one with a rect transform) reports each change of its local position, its parent, its
    // children, its activity or its interface components to every layout root above it (the
    // root canvases' transforms), which keep the flag until the layout takes it.
    void SetInLayout(bool inLayout) { _inLayout = inLayout; }
    void SetLayoutRoot(bool root) {
        if (root && !_layoutRoot) _layoutChanged = true;
        _layoutRoot = root;
    }
    bool TakeLayoutChange() {
        bool changed = _layoutChanged;
        _layoutChanged = false;
        return changed;
    }
    void NoteLayoutChange() {
        if (_inLayout) RaiseLayoutRoots();
    }

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void RemoveChild(Transform* c);
    void ListMoved();
    void RaiseLayoutRoots();
    static constexpr std::uint32_t kNotListed = ~0u;
    static std::vector<Transform*> s_moved;

    // A walk over a child list that runs game code on the way (activation). It reads the live
    // list; should the list change meanwhile, the walk goes on over the list as it was when it
    // began, which the change keeps aside first.
    class ChildWalk {
    public:
        explicit ChildWalk(const Transform* owner);
        ~ChildWalk();
        ChildWalk(const ChildWalk&) = delete;
        ChildWalk& operator=(const ChildWalk&) = delete;
        // The i-th child as the walk began, or none past the end.
        Transform* At(size_t i) const {
            const std::vector<Transform*>& list = _kept ? _before : _owner->_children;
            return i < list.size() ? list[i] : nullptr;
        }

    private:
        friend class Transform;
        const Transform* _owner;
        ChildWalk* _outer;
        bool _kept = false;
        std::vector<Transform*> _before;
    };
    // Called before this transform's child list changes.
    void ChildrenChanging() const {
        if (s_walks) KeepForWalks();
    }
    void KeepForWalks() const;
    static ChildWalk* s_walks;  // innermost walk in progress

    Vector3 _localPosition = Vector3::Zero();
    Quaternion _localRotation = Quaternion::Identity();
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4x4 _world = Matrix4x4::Identity();
    mutable Quaternion _rotation = Quaternion::Identity();  // world rotation, under a parent
    mutable bool _dirty = true;
    mutable bool _rotationDirty = true;
    std::uint64_t _version = 0;
    std::uint32_t _movedSlot = kNotListed;  // its place in the moved list
    bool _watched = false;
    bool _inLayout = false;
    bool _layoutRoot = false;
    bool _layoutChanged = false;
};

}  // namespace engine
