/*
 * Finds interface objects by name and presses them with scripted touches that go through the
 * engine's own input and event system. CanPress judges beforehand whether a press would land;
 * PressButton then queues the touch, runs the frames and checks where it really went. Events are
 * keyed by frame number, so they are queued for the coming frame before the loop is stepped.
 */
#include "tests/support/UiInput.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/math/Vector3.h"
#include "engine/render/Screen.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace pf::test {

namespace {

constexpr double kFrame = 1.0 / 60.0;

void Frame() { engine::Loop::Step(kFrame); }

// "Canvas/Popups/PopupRain/Button", for messages.
std::string PathOf(const engine::GameObject* go) {
    if (!go) return "(nothing)";
    std::string path = go->Name();
    // Each parent's name is put in front, so the walk from the object up to its root gives the
    // path from the root down.
    for (engine::Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->Name() + "/" + path;
    return "'" + path + "'";
}

// An object counts as inside itself, and null is inside nothing.
bool Inside(const engine::GameObject* inner, const engine::GameObject& outer) {
    for (engine::Transform* t = inner ? inner->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == &outer) return true;
    return false;
}

// Searches depth first, a parent before its children, and keeps the first match. An inactive
// object ends its whole branch unless includeInactive is set. An object with the right name but no
// RectTransform is passed over, though its children are still searched.
void FindIn(engine::Transform* t, const std::string& name, bool includeInactive, engine::GameObject*& found) {
    if (found) return;
    engine::GameObject* go = t->gameObject();
    if (!includeInactive && !go->activeInHierarchy()) return;
    if (go->Name() == name && engine::RectTransform::Of(go)) {
        found = go;
        return;
    }
    for (engine::Transform* child : t->Children()) FindIn(child, name, includeInactive, found);
}

// Under the enabled canvases' roots (inactive objects there too when asked).
engine::GameObject* FindOnCanvases(const std::string& name, bool includeInactive) {
    engine::GameObject* found = nullptr;
    // Nested canvases share a root, so roots are gathered without repeats, in the order met, and
    // each tree is searched once.
    std::vector<engine::Transform*> roots;
    for (engine::Canvas* c : engine::Canvas::All()) {
        engine::Transform* root = c->rootCanvas()->transform();
        bool seen = false;
        for (engine::Transform* r : roots) seen = seen || r == root;
        if (!seen) roots.push_back(root);
    }
    for (engine::Transform* root : roots) FindIn(root, name, includeInactive, found);
    return found;
}

}  // namespace

engine::ScriptedInputSource* ScriptedSource() {
    // Null when the input reads some other kind of source, which callers report as a failed press.
    return dynamic_cast<engine::ScriptedInputSource*>(engine::Input::Source());
}

engine::GameObject* FindUiObject(const std::string& name) { return FindOnCanvases(name, false); }

engine::Vector2 ScreenCentreOf(const engine::GameObject& go) {
    engine::Canvas::ForceUpdateCanvases();
    engine::RectTransform* rt = engine::RectTransform::Of(&go);
    if (!rt) return {};
    // The corners are used as screen pixels as they are, which does not suit a world-space canvas;
    // CanPress turns those away before it asks for the middle.
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 lie opposite each other, so their mean is the middle: (100, 200) and (300,
    // 260) give (200, 230).
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

::testing::AssertionResult CanPress(const engine::GameObject& go) {
    // The checks run from the object outwards, and the first one that fails gives the message.
    // Later steps build on earlier ones: the middle needs a RectTransform, and the raycast needs
    // an event system.
    if (!go.activeInHierarchy()) return ::testing::AssertionFailure() << PathOf(&go) << " is inactive (hidden)";
    if (!engine::RectTransform::Of(&go)) return ::testing::AssertionFailure() << PathOf(&go) << " is no interface object";
    engine::Canvas* canvas = engine::Canvas::Of(&go);
    if (!canvas || !canvas->isActiveAndEnabled())
        return ::testing::AssertionFailure() << PathOf(&go) << " is on no enabled canvas";
    if (canvas->isWorldSpace())
        return ::testing::AssertionFailure() << PathOf(&go) << " hangs on a world-space canvas, which catches no pointer";
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return ::testing::AssertionFailure() << "no event system is running to press " << PathOf(&go);

    const engine::Vector2 at = ScreenCentreOf(go);
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    // The left and bottom edges belong to the screen, the right and top ones do not: at width
    // 1080, x = 1079.5 passes and 1080 fails. Negating the whole test makes a NaN coordinate fail
    // too.
    if (!(at.x >= 0 && at.x < w && at.y >= 0 && at.y < h))
        return ::testing::AssertionFailure() << PathOf(&go) << "'s middle (" << at.x << ", " << at.y
                                             << ") is off the " << w << "x" << h << " screen";

    engine::PointerEventData e;
    e.position = at;
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(e, hits);
    if (hits.empty())
        return ::testing::AssertionFailure() << "nothing catches the pointer at " << PathOf(&go) << "'s middle (" << at.x
                                             << ", " << at.y << "): it is no raycast target";
    // The first hit is taken as the topmost. It may be a label or icon within the button, so
    // anything below go in the hierarchy counts as go.
    engine::GameObject* top = hits.front().gameObject.Get();
    if (!Inside(top, go))
        return ::testing::AssertionFailure() << PathOf(top) << " covers " << PathOf(&go) << " at its middle (" << at.x
                                             << ", " << at.y << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PressButton(const engine::GameObject& go) {
    engine::ScriptedInputSource* source = ScriptedSource();
    if (!source) return ::testing::AssertionFailure() << "the input reads no scripted source";
    // The layout as this frame leaves it.
    Frame();
    // Nothing is queued yet, so a refusal leaves no touch behind in the source.
    if (auto can = CanPress(go); !can) return can;
    const engine::Vector2 at = ScreenCentreOf(go);
    // From frame 10 the finger goes down in frame 11 and up in frame 12. The loop below stops once
    // frame 11 has run, while the pointer still holds what was pressed.
    const int down = engine::Time::FrameCount() + 1;
    source->TouchDown(down, 0, at).TouchUp(down + 1, 0, at);
    while (engine::Time::FrameCount() < down) Frame();
    engine::EventSystem* events = engine::EventSystem::current();
    const engine::PointerEventData* pointer = events ? events->Pointer(0) : nullptr;
    engine::GameObject* pressed = pointer ? pointer->pointerPress.Get() : nullptr;
    engine::GameObject* raw = pointer ? pointer->rawPointerPress.Get() : nullptr;
    // Judged now: the click may destroy the button (and what it pressed) in the frames after.
    ::testing::AssertionResult verdict = ::testing::AssertionSuccess();
    // If no object took the press, it is enough that the finger landed inside go. If one did, it
    // may lie below go or above it, as a parent can handle a press made on its child.
    if (!pressed && !Inside(raw, go))
        verdict = ::testing::AssertionFailure() << "the press at " << PathOf(&go) << "'s middle fell on " << PathOf(raw);
    else if (pressed && !Inside(pressed, go) && !Inside(&go, *pressed))
        verdict = ::testing::AssertionFailure() << "the press at " << PathOf(&go) << "'s middle went to " << PathOf(pressed);
    while (engine::Time::FrameCount() < down + 1) Frame();
    // This frame runs whatever the verdict, so a failed press is released as well and does not
    // reach into the next one.
    Frame();
    return verdict;
}

::testing::AssertionResult PressButton(const engine::Component& button) {
    if (!button.gameObject()) return ::testing::AssertionFailure() << "the button has no object";
    return PressButton(*button.gameObject());
}

::testing::AssertionResult PressButton(const std::string& name) {
    if (engine::GameObject* go = FindUiObject(name)) return PressButton(*go);
    // The second search, with inactive objects included, only tells a hidden object from an
    // unknown name in the message.
    if (engine::GameObject* hidden = FindOnCanvases(name, true))
        return ::testing::AssertionFailure() << PathOf(hidden) << " is inactive (hidden)";
    return ::testing::AssertionFailure() << "no interface object is named '" << name << "'";
}

void PressBackKey() {
    engine::ScriptedInputSource* source = ScriptedSource();
    if (!source) {
        ADD_FAILURE() << "the input reads no scripted source";
        return;
    }
    // From frame 10 the key is pressed in frame 11; the loop runs through frame 12, and the last
    // call makes it 13.
    const int down = engine::Time::FrameCount() + 1;
    source->KeyPress(down, engine::KeyCode::Escape);
    while (engine::Time::FrameCount() < down + 1) Frame();
    Frame();
}

}  // namespace pf::test
