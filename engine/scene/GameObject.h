#pragma once
// A scene object: a name, tag, layer, active flag, a transform and components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

namespace detail {
// For one component type T, whether components of each concrete type seen so far are a T. The
// cast that walks a class tree is asked once per concrete type; after that the answer is one
// look-up by the concrete type. Kept small and fixed: past it, the cast answers every time.
template <typename T>
struct ComponentKinds {
    static constexpr std::size_t kSlots = 64;
    static constexpr std::size_t kMaxUsed = kSlots * 3 / 4;
    static inline const std::type_info* types[kSlots] = {};
    static inline bool isT[kSlots] = {};
    static inline std::size_t used = 0;

    // A final type is told by the exact type alone, which is cheaper than the cast.
    static bool Check(Component* c) {
        if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T);
        else return dynamic_cast<T*>(c) != nullptr;
    }
    static bool Is(Component* c) {
        const std::type_info* type = &typeid(*c);
        std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (kSlots - 1);
        for (;; i = (i + 1) & (kSlots - 1)) {
            if (types[i] == type) return isT[i];
            if (!types[i]) break;
        }
        bool is = Check(c);
        if (used < kMaxUsed) {
            types[i] = type;
            isT[i] = is;
            ++used;
        }
        return is;
    }
};
}  // namespace detail

// A component as T, or none: told by what is known of the component's concrete type. Types
// that are no component (interfaces) are cast.
template <typename T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>)
        return c && detail::ComponentKinds<T>::Is(c) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an object in the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) override { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        if (layer == _layer) return;
        _layer = layer;
        if (_transform) _transform->NoteWatchedChange();
    }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Attaches a component made elsewhere (the scene loader's factories).
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // The interface's components of this object in the order they attached, kept with the
    // object so that the interface's walks reach them without a lookup (the interface keeps it).
    std::vector<Component*>& InterfaceComponents() { return _interface; }
    const std::vector<Component*>& InterfaceComponents() const { return _interface; }

    // Internal: called by the scene.
    void RecomputeActive(bool parentActive);
    void DetachComponentNow(Component* c);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    Component* Attach(std::unique_ptr<Component> c);
    void WakeComponent(Component* c);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    size_t _sceneIndex = 0;
    bool _listedAsRoot = false;  // in its scene's list of roots, at _rootIndex
    size_t _rootIndex = 0;
    std::vector<Component*> _interface;  // outlives the components, which leave it as they go
    std::vector<std::unique_ptr<Component>> _components;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->Children())
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AppendComponentsInChildren(out, includeInactive);
    return out;
}

// Own components first, then each child's tree in order, into one list.
template <typename T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (auto& c : _components)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    for (Transform* child : _transform->Children()) child->gameObject()->AppendComponentsInChildren(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = _transform; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent() const {
    return _gameObject ? _gameObject->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
