#pragma once
// Base of the interface's components. Each says what part it plays, and every object's
// interface components are listed in one table, so the canvas walks a tree of a few hundred
// objects without asking each component what it is.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class RectTransform;

enum class UiRole { Other, Canvas, CanvasGroup, Graphic, Mask, LayoutGroup, LayoutElement, MeshEffect };

class UiBehaviour : public Behaviour {
public:
    ~UiBehaviour() override;
    virtual UiRole Role() const { return UiRole::Other; }
    // The object's rect transform (added when it has none).
    RectTransform* rectTransform() const;
    // Puts the component in the table (attaching happens once per component).
    void OnAttached() final;

    // The interface components of an object, in the order they were attached; none when
    // it has none. Destroyed components stay listed until they are freed (check IsDestroying).
    static const std::vector<UiBehaviour*>* On(const GameObject* go);
    // The first enabled, live component of a role on an object.
    static UiBehaviour* FirstOn(const GameObject* go, UiRole role);
    // The same, on the object or the nearest parent that has one.
    static UiBehaviour* FirstInParent(const GameObject* go, UiRole role);

private:
    const GameObject* _listedOn = nullptr;
};

}  // namespace engine
