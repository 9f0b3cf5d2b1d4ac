#pragma once
// What the event system hands to the interface's handlers: the raycast hits, and one
// pointer's state from its press to its release.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Graphic;
class GraphicRaycaster;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    GraphicRaycaster* module = nullptr;
    int sortingOrder = 0;
    int depth = 0;        // draw order within its canvas layer; higher is on top
    int index = 0;        // place in the raycast's own answer
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

enum class PointerButton { Left, Right, Middle };

class PointerEventData {
public:
    int pointerId = 0;  // the touch's finger; -1 for the mouse without a press
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object under the pointer that got the enter, and those it entered on the way.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The object that took the pointer-down (and gets the pointer-up, wherever the release).
    Ref<GameObject> pointerPress;
    // The object the press fell on, handler or not.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;

    // A handler may mark the event used (a scroll view taking a drag, say).
    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
};

}  // namespace engine
