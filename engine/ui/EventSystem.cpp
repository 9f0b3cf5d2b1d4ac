/*
 * Turns each frame's touches, mouse position, wheel and typed text into calls on the interface's
 * handlers. Process is the frame's entry point: it takes the text, lays out the canvases, then for
 * each touch raycasts and runs press or hover, drag and release in that order, and last serves the
 * hovering mouse. Each pointer has a PointerEventData in _pointers, keyed by finger id or -1 for
 * the hover, which carries the pressed, dragged and hovered objects from frame to frame.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {
// The enabled systems, the latest enabled last; current() answers that one, and the one before
// takes over when it goes.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> all;
    return all;
}
// Shared by all systems: queued text goes to the first one that runs Process.
std::string& PendingText() {
    static std::string text;
    return text;
}
constexpr int kHoverPointer = -1;
constexpr float kDoubleClickTime = 0.3f;

// The nearest object that holds both, which may be `a` or `b` itself; null when either is null or
// they stand in separate trees.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* x = a->transform(); x; x = x->parent())
        for (Transform* y = b->transform(); y; y = y->parent())
            if (x == y) return x->gameObject();
    return nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
    auto& all = Systems();
    return all.empty() ? nullptr : all.back();
}

void EventSystem::OnEnable() {
    // Erased before it is added, so the system is not listed twice and enabling moves it to the
    // back.
    std::erase(Systems(), this);
    Systems().push_back(this);
}
void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    _pointers.clear();
}
void EventSystem::OnDestroy() { std::erase(Systems(), this); }

void EventSystem::QueueTextInput(const std::string& utf8) { PendingText() += utf8; }

// Relies on the canvases being laid out already. Process lays out once and then casts for each
// pointer through here; RaycastAll lays out first, for calls at other times.
void EventSystem::RaycastLaidOut(const PointerEventData& e, std::vector<RaycastResult>& results) const {
    static std::vector<UiLayer> layers;
    int count = 0;
    UiTree::Collect(layers, count);
    GraphicRaycaster::RaycastLayers(layers, count, e.position, nullptr, results);
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) const {
    // Whatever moved since the last layout counts.
    Canvas::UpdateChangedCanvases();
    RaycastLaidOut(e, results);
}

bool EventSystem::IsPointerOverGameObjectAt(const Vector2& screen) const {
    PointerEventData e;
    e.position = screen;
    std::vector<RaycastResult> hits;
    RaycastAll(e, hits);
    return !hits.empty();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId == kHoverPointer) {
        Vector3 m = Input::MousePosition();
        return IsPointerOverGameObjectAt({m.x, m.y});
    }
    auto it = _pointers.find(pointerId);
    if (it != _pointers.end()) return IsPointerOverGameObjectAt(it->second.position);
    // A touch that Process has not yet seen has no entry, so the input's own list is asked as
    // well.
    for (int i = 0; i < Input::TouchCount(); ++i)
        if (Input::GetTouch(i).fingerId == pointerId) return IsPointerOverGameObjectAt(Input::GetTouch(i).position);
    return false;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = _selected.Get();
    if (old == go) return;
    // Stored before the handlers run, so one that selects the same object again returns at once
    // instead of recursing.
    _selected = Ref<GameObject>(go);
    PointerEventData none;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, none, [](IDeselectHandler& h, PointerEventData&) { h.OnDeselect(); });
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, none, [](ISelectHandler& h, PointerEventData&) { h.OnSelect(); });
}

PointerEventData& EventSystem::GetPointer(int id) {
    auto [it, made] = _pointers.try_emplace(id);
    if (made) it->second.pointerId = id;
    return it->second;
}

GameObject* EventSystem::RaycastTop(PointerEventData& e) {
    std::vector<RaycastResult> hits;
    RaycastLaidOut(e, hits);
    // The front hit is taken as the topmost. With no hits the stored result is cleared, so no
    // object from an earlier frame lingers in it.
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    return e.pointerCurrentRaycast.gameObject.Get();
}

// Moves the pointer from the object it was over to `newEnter`, telling only the objects whose
// state changes. From Panel/A/Icon to Panel/B, Icon and A get an exit and B an enter, while Panel,
// their common root, hears nothing. Going from a parent into its child sends an enter to the child
// alone.
void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
    auto exitOne = [&](GameObject* go) {
        ExecuteEvents::Execute<IPointerExitHandler>(go, e, [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
    };
    // Either the pointer leaves everything or there is no live object it was last over. In the
    // second case there is no path to climb, so the `hovered` list tells who is still owed an
    // exit.
    if (!newEnter || !e.pointerEnter) {
        std::vector<Ref<GameObject>> hovered = std::move(e.hovered);
        e.hovered.clear();
        // Innermost first, as when sliding off.
        auto depth = [](const Ref<GameObject>& r) {
            int d = 0;
            for (Transform* t = r.Get() ? r->transform() : nullptr; t; t = t->parent()) ++d;
            return d;
        };
        std::stable_sort(hovered.begin(), hovered.end(),
                         [&](const Ref<GameObject>& x, const Ref<GameObject>& y) { return depth(x) > depth(y); });
        for (auto& h : hovered)
            if (GameObject* go = h.Get()) exitOne(go);
        if (!newEnter) {
            e.pointerEnter.Reset();
            return;
        }
    }
    if (e.pointerEnter.Get() == newEnter) return;
    GameObject* root = CommonRoot(e.pointerEnter.Get(), newEnter);
    if (GameObject* old = e.pointerEnter.Get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (root && root->transform() == t) break;
            exitOne(t->gameObject());
            std::erase_if(e.hovered, [&](const Ref<GameObject>& r) { return r.Get() == t->gameObject(); });
        }
    }
    e.pointerEnter = Ref<GameObject>(newEnter);
    for (Transform* t = newEnter->transform(); t && t->gameObject() != root; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), e,
                                                     [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); });
        e.hovered.emplace_back(t->gameObject());
    }
}

void EventSystem::ProcessPress(PointerEventData& e, GameObject* over) {
    e.eligibleForClick = true;
    e.delta = Vector2::Zero();
    e.dragging = false;
    // Set again at each press, since OnInitializePotentialDrag may have cleared it for the last
    // one.
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    e.used = false;

    // A press elsewhere takes the keyboard away from the field being edited.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (selectable != _selected.Get()) SetSelectedGameObject(selectable);

    if (e.pointerEnter.Get() != over) HandleEnterExit(e, over);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, e, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    // Nobody took the pointer-down: the click handler is remembered instead, so that the release
    // can match it and click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    float now = Time::UnscaledTime();
    if (pressed && pressed == e.pointerPress.Get() && now - e.clickTime < kDoubleClickTime) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;

    e.pointerPress = Ref<GameObject>(pressed);
    e.rawPointerPress = Ref<GameObject>(over);
    e.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over));
    if (GameObject* drag = e.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, e, [](IInitializePotentialDragHandler& h, PointerEventData& d) { h.OnInitializePotentialDrag(d); });
}

// The order is pointer-up, then click or drop, then end-drag, then the exits. pointerDrag is reset
// only after OnDrop, so the receiver can read what was dropped on it.
void EventSystem::ProcessRelease(PointerEventData& e, GameObject* over) {
    if (GameObject* pressed = e.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, e, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Asked again because OnPointerUp may have destroyed it. A click needs the release to fall on
    // something whose click handler is the pressed object; sliding off and letting go gives none.
    GameObject* pressed = e.pointerPress.Get();
    if (pressed && pressed == clickHandler && e.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, e,
                                                     [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    } else if (e.pointerDrag && e.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, e, [](IDropHandler& h, PointerEventData& d) { h.OnDrop(d); });
    }
    e.eligibleForClick = false;
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, e, [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    e.dragging = false;
    e.pointerDrag.Reset();
    // A finger that lifts leaves whatever it was over.
    HandleEnterExit(e, nullptr);
}

void EventSystem::ProcessDrag(PointerEventData& e) {
    GameObject* drag = e.pointerDrag.Get();
    if (!drag || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        float threshold = static_cast<float>(PixelDragThreshold);
        // Measured from the press, in squares to avoid a root: with a threshold of 10, a total
        // move of (6, 8) gives 100 and starts the drag, however many frames it took.
        bool start = !e.useDragThreshold || (e.pressPosition - e.position).SqrMagnitude() >= threshold * threshold;
        if (start) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, e, [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
            e.dragging = true;
        }
    }
    if (!e.dragging) return;
    // The drag belongs to another object than the press, as with a button inside a scroll view:
    // the button gets its pointer-up early and loses its click. Where one object has both, the
    // press stays with it.
    if (GameObject* pressed = e.pointerPress.Get(); pressed && pressed != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, e, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
        e.eligibleForClick = false;
        e.pointerPress.Reset();
        e.rawPointerPress.Reset();
    }
    // Fetched again, as the begin-drag or pointer-up handlers may have destroyed it.
    if ((drag = e.pointerDrag.Get()))
        ExecuteEvents::Execute<IDragHandler>(drag, e, [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::ProcessHover(PointerEventData& e, GameObject* over) {
    if (e.pointerEnter.Get() != over) HandleEnterExit(e, over);
}

void EventSystem::Process() {
    _frameText = std::move(PendingText());
    // A moved-from string has unspecified content, so it is emptied explicitly; otherwise old text
    // could come back next frame.
    PendingText().clear();
    // Objects made or moved since the last frame's layout are where they will be drawn.
    Canvas::UpdateChangedCanvases();

    std::vector<int> live;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        live.push_back(t.fingerId);
        PointerEventData& e = GetPointer(t.fingerId);
        Vector2 last = e.position;
        e.position = t.position;
        // A new finger has no earlier position to compare with, so the difference would be a false
        // jump. The zero delta also keeps ProcessDrag idle on the first frame.
        e.delta = t.phase == TouchPhase::Began ? Vector2::Zero() : t.position - last;
        e.button = PointerButton::Left;
        GameObject* over = RaycastTop(e);
        if (t.phase == TouchPhase::Began) {
            // A touch on a device that also hovers: the hover pointer leaves first.
            if (auto it = _pointers.find(kHoverPointer); it != _pointers.end()) {
                HandleEnterExit(it->second, nullptr);
                _pointers.erase(it);
            }
            PointerEventData& p = GetPointer(t.fingerId);
            ProcessPress(p, over);
        }
        PointerEventData& p = GetPointer(t.fingerId);
        if (t.phase != TouchPhase::Began) ProcessHover(p, over);
        ProcessDrag(p);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            ProcessRelease(p, over);
            // Dropped so that a finger id used again starts with fresh state.
            _pointers.erase(t.fingerId);
        }
    }
    // Pointers whose touch is gone without an end (the input was reset): let them go.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        if (it->first != kHoverPointer && std::find(live.begin(), live.end(), it->first) == live.end()) {
            // Objects still held get their pointer-up and end-drag, with nothing under the
            // release.
            ProcessRelease(it->second, nullptr);
            it = _pointers.erase(it);
        } else {
            ++it;
        }
    }

    // A mouse between presses (a machine without a touch screen): hover and the wheel. On a
    // touch screen a lifted finger hovers over nothing.
    if (Input::TouchCount() == 0 && !Input::TouchSupported()) {
        Vector3 m = Input::MousePosition();
        // The hover entry is kept between frames, which is what lets the delta and the enter and
        // exit calls be worked out.
        PointerEventData& e = GetPointer(kHoverPointer);
        Vector2 pos(m.x, m.y);
        e.delta = pos - e.position;
        e.position = pos;
        GameObject* over = RaycastTop(e);
        ProcessHover(e, over);
        Vector2 wheel = Input::MouseScrollDelta();
        if (wheel.SqrMagnitude() > 0.0f && over) {
            e.scrollDelta = wheel;
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, e, [](IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); });
        }
    }
}

}  // namespace engine
