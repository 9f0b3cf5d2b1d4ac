#pragma once
// Base of the interface's components. Each says what part it plays, and every object keeps
// its interface components in a list of its own, so the canvas walks a tree of a few hundred
// objects without asking each component what it is, nor looking anything up.
#include <cstddef>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class RectTransform;
class UiBehaviour;

enum class UiRole { Other, Canvas, CanvasGroup, Graphic, Mask, LayoutGroup, LayoutElement, MeshEffect };

// An object's interface components, as its own list holds them.
class UiList {
public:
    class Iterator {
    public:
        explicit Iterator(Component* const* p) : _p(p) {}
        UiBehaviour* operator*() const;
        Iterator& operator++() {
            ++_p;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return _p != o._p; }

    private:
        Component* const* _p;
    };
    UiList() = default;
    explicit UiList(const std::vector<Component*>& list) : _begin(list.data()), _end(list.data() + list.size()) {}
    Iterator begin() const { return Iterator(_begin); }
    Iterator end() const { return Iterator(_end); }
    bool empty() const { return _begin == _end; }
    std::size_t size() const { return static_cast<std::size_t>(_end - _begin); }

private:
    Component* const* _begin = nullptr;
    Component* const* _end = nullptr;
};

class UiBehaviour : public Behaviour {
public:
    ~UiBehaviour() override;
    virtual UiRole Role() const { return UiRole::Other; }
    // The object's rect transform (added when it has none).
    RectTransform* rectTransform() const;
    // Puts the component in its object's list (attaching happens once per component).
    void OnAttached() final;

    // The interface components of an object, in the order they were attached (empty when it
    // has none). Destroyed components stay listed until they are freed (check IsDestroying).
    static UiList On(const GameObject* go);
    // The first enabled, live component of a role on an object.
    static UiBehaviour* FirstOn(const GameObject* go, UiRole role);
    // The same, on the object or the nearest parent that has one.
    static UiBehaviour* FirstInParent(const GameObject* go, UiRole role);

protected:
    // Tells the layout that something it reads of this component changed.
    void NoteLayoutChange() const;

private:
    GameObject* _listedOn = nullptr;
};

inline UiBehaviour* UiList::Iterator::operator*() const { return static_cast<UiBehaviour*>(*_p); }

}  // namespace engine
