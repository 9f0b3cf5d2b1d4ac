/*
 * Keeps each object's list of interface components in step with their lifetimes and searches those
 * lists by role. Attaching and destruction both mark the layout as changed.
 */
#include "engine/ui/UiBehaviour.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiBehaviour::OnAttached() {
    _listedOn = gameObject();
    _listedOn->InterfaceComponents().push_back(this);
    if (Transform* t = transform()) t->NoteLayoutChange();
}

UiBehaviour::~UiBehaviour() {
    // Null when the component was never attached, so there is no list to leave.
    if (!_listedOn) return;
    if (Transform* t = _listedOn->transform()) t->NoteLayoutChange();
    // The list holds Component pointers, hence the cast before comparing.
    std::erase(_listedOn->InterfaceComponents(), static_cast<Component*>(this));
}

void UiBehaviour::NoteLayoutChange() const {
    if (Transform* t = transform()) t->NoteLayoutChange();
}

UiList UiBehaviour::On(const GameObject* go) { return go ? UiList(go->InterfaceComponents()) : UiList(); }

UiBehaviour* UiBehaviour::FirstOn(const GameObject* go, UiRole role) {
    for (UiBehaviour* b : On(go))
        if (b->Role() == role && b->enabled() && !b->IsDestroying()) return b;
    return nullptr;
}

UiBehaviour* UiBehaviour::FirstInParent(const GameObject* go, UiRole role) {
    // Starts at the object itself; a parent whose matching component is disabled is passed over
    // and the climb goes on.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (UiBehaviour* b = FirstOn(t->gameObject(), role)) return b;
    return nullptr;
}

RectTransform* UiBehaviour::rectTransform() const { return RectTransform::GetOrAdd(gameObject()); }

}  // namespace engine
