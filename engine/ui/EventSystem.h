#pragma once
// Turns touches (the mouse is touch 0) into pointer events on the topmost interface object
// under them: enter and exit, down, up, click, drag and scroll. The pointer-up goes to the
// object that took the pointer-down, wherever the release; a click needs the release over
// the object that was pressed. A drag that starts cancels the press's click.
//
// The scene holds one EventSystem; `current()` is the last one enabled and may be none.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/EventData.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class EventSystem : public UiBehaviour {
public:
    int PixelDragThreshold = 10;

    static EventSystem* current();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override { Process(); }

    // One frame's pointer work from the polled input (the behaviour's Update does it).
    void Process();

    // Every raycaster's hits, topmost first.
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) const;
    // Whether the interface is under the pointer (a touch's finger, or -1 for the mouse).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    bool IsPointerOverGameObjectAt(const Vector2& screen) const;
    // The pointer's state while it is down (or hovers), else none.
    const PointerEventData* Pointer(int pointerId) const;

    // The object with the keyboard's attention (an input field being edited).
    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* go);

    // Typed text (UTF-8) from the window, for the selected input field.
    static void QueueTextInput(const std::string& utf8);
    // The text typed since the last frame's processing.
    const std::string& FrameTextInput() const { return _frameText; }

private:
    PointerEventData& GetPointer(int id);
    void ProcessPress(PointerEventData& e, GameObject* over);
    void ProcessRelease(PointerEventData& e, GameObject* over);
    void ProcessDrag(PointerEventData& e);
    void ProcessHover(PointerEventData& e, GameObject* over);
    void HandleEnterExit(PointerEventData& e, GameObject* newEnter);
    GameObject* RaycastTop(PointerEventData& e);
    // Raycasts the interface as last laid out (Process lays it out once per frame first).
    void RaycastLaidOut(const PointerEventData& e, std::vector<RaycastResult>& results) const;

    std::map<int, PointerEventData> _pointers;
    Ref<GameObject> _selected;
    std::string _frameText;
};

}  // namespace engine
