#pragma once
// The rectangle of an interface object, placed in its parent's rectangle by anchors (shares
// of the parent's size), a pivot (the share of its own size it is placed and scaled by), an
// anchored position (the pivot's offset from the anchors' reference point) and a size delta
// (its size beyond the anchors' span).
//
// It drives its object's Transform: the local position is the anchors' reference point plus
// the anchored position, so world positions, scale and rotation come from the Transform as
// for any object. On a screen-space canvas, world units are screen pixels (from the bottom
// left). A local position set on the Transform directly is taken as a new anchored position.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class GameObject;
class Transform;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    void OnAttached() override;
    ~RectTransform() override;

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& v);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& v);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(const Vector2& v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& v);
    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // The rectangle in its own local space: the pivot is at (0, 0).
    engine::Rect GetRect() const;
    // The size along an axis, as if the anchors did not span: sizeDelta adjusted to give it.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners bottom left, top left, top right, bottom right (local and world).
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // The parent's rectangle (its own local space), or an empty one at the origin.
    engine::Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    // Puts the Transform where the anchors say (and the children, whose rectangles hang on
    // this one). Setters do it; the canvas does it for the whole tree every frame.
    void Apply();
    void ApplyTree();

    // The object's rect transform, or none (a table lookup, no search of its components).
    static RectTransform* Of(const GameObject* go);
    // The object's rect transform, added when it has none.
    static RectTransform* GetOrAdd(GameObject* go);
    // A new interface object under `parent` (a game object with a rect transform).
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

private:
    friend class Canvas;
    struct Child {
        Transform* transform;
        RectTransform* rect;  // none when the child has no rect transform
    };
    // `underRect`: the caller knows the parent has a rect transform.
    void ApplyWith(const engine::Rect& parentRect, bool underRect = false);
    void Place(Transform* t, const engine::Rect& parentRect, bool underRect);
    // `t`: this object's transform.
    void ApplyTreeWith(const engine::Rect& parentRect, Transform* t, bool underRect);
    const std::vector<Child>& RectChildren(const Transform* t) const;
    engine::Rect RectIn(const engine::Rect& parentRect) const;
    Vector2 ReferencePoint(const engine::Rect& parentRect) const;
    // Takes a local position that someone else set on the Transform as the anchored position.
    void Adopt() const;
    void Adopt(const Transform* t) const;

    Vector2 _anchorMin = {0.5f, 0.5f};
    Vector2 _anchorMax = {0.5f, 0.5f};
    Vector2 _pivot = {0.5f, 0.5f};
    mutable Vector2 _anchoredPosition;
    Vector2 _sizeDelta = {100.0f, 100.0f};
    mutable Vector3 _written;        // the local position last put on the Transform
    mutable Vector2 _writtenRef;     // and the reference point it was made from
    mutable bool _hasWritten = false;
    bool _drivenByCanvas = false;  // a root canvas: placed and sized by the canvas
    const GameObject* _listedOn = nullptr;
    // The parent's rect transform, found once for each parent (layout asks for it a lot).
    mutable const Transform* _parentSeen = nullptr;
    mutable Ref<RectTransform> _parentRt;
    // The children as last looked up, valid while no rect transform was added or freed since.
    mutable std::vector<Child> _children;
    mutable std::uint64_t _childrenGeneration = 0;
    static std::uint64_t s_generation;
};

// Conversions between screen points (pixels from the bottom left), world points and rect
// transforms. A null camera means a screen-space overlay canvas: world equals screen.
class RectTransformUtility {
public:
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                   const Camera* camera, Vector2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                   const Camera* camera, Vector3& world);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen,
                                             const Camera* camera = nullptr);
};

}  // namespace engine
