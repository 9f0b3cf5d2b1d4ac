#pragma once
// Layout: what an element asks for along each axis (minimum, preferred and flexible sizes;
// negative means it has no say), and the pass that lets layout groups place their children,
// top down, after the canvas has sized its root.
namespace engine {

class RectTransform;
class Transform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float LayoutMin(int axis) const { return -1.0f; }
    virtual float LayoutPreferred(int axis) const { return -1.0f; }
    virtual float LayoutFlexible(int axis) const { return -1.0f; }
};

class LayoutUtility {
public:
    // Combined over the object's components: a LayoutElement's value where it sets one,
    // else the largest other say; 0 when none says anything.
    static float GetMinSize(const RectTransform* rt, int axis);
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    // A LayoutElement that asks to be left out of its parent's layout.
    static bool IgnoresLayout(const RectTransform* rt);
};

class LayoutSystem {
public:
    // Lets every enabled layout group in the tree below `root` place its children.
    static void Run(Transform* root);
};

}  // namespace engine
