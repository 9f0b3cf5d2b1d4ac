#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    // Room for the usual few components, so attaching them does not move the list each time.
    _components.reserve(4);
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_gameObject = this;
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first (the transform last), so none sees a half-gone object.
    while (_components.size() > 1) _components.pop_back();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto& sm = SceneManager::Instance();
    Scene* scene = parent && parent->gameObject()->scene() ? parent->gameObject()->scene() : sm.ActiveScene();
    GameObject* go = scene->Adopt(std::make_unique<GameObject>(std::move(name)));
    if (parent) go->transform()->SetParent(parent, false);
    else go->RecomputeActive(true);
    return go;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    raw->OnAttached();
    if (_activeInHierarchy && !SceneManager::Instance().InBatch()) WakeComponent(raw);
    return raw;
}

void GameObject::WakeComponent(Component* c) {
    auto* b = c->AsBehaviour();
    if (!b || b->IsDestroying()) return;
    auto& sm = SceneManager::Instance();
    if (!b->_awoken) {
        b->_awoken = true;
        b->Awake();
        if (!_activeInHierarchy || b->IsDestroying()) return;  // Awake may deactivate the object
    }
    if (b->_enabled && !b->_listed) {
        b->OnEnable();
        sm.Listen(b);
        if (!b->_started) sm.QueueStart(b);
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Whatever changed below while it was inactive was not laid out: the layout roots above
    // look again (even from an object that takes no part in a layout itself).
    _transform->RaiseLayoutRoots();
    Transform* p = _transform->parent();
    RecomputeActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RecomputeActive(bool parentActive) {
    if (!_scene) return;
    bool now = parentActive && _activeSelf && !IsDestroying();
    if (now == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = now;
    auto& sm = SceneManager::Instance();
    if (now) {
        if (sm.InBatch()) sm.Woke(this);
        else {
            // Index loop: Awake may add components.
            for (size_t i = 0; i < _components.size(); ++i) {
                WakeComponent(_components[i].get());
                if (!_activeInHierarchy) return;
            }
        }
    } else {
        for (size_t i = 0; i < _components.size(); ++i) {
            auto* b = _components[i]->AsBehaviour();
            if (!b) continue;
            RoutineScheduler::Instance().StopAll(b->GetInstanceID());
            if (b->_listed) {
                sm.Unlisten(b);
                b->OnDisable();
            }
        }
    }
    // The children as they are now, even if a call on the way moves or destroys some.
    Transform::ChildWalk walk(_transform);
    for (size_t i = 0; Transform* c = walk.At(i); ++i) c->gameObject()->RecomputeActive(_activeInHierarchy);
}

void GameObject::DetachComponentNow(Component* c) {
    auto it = std::find_if(_components.begin(), _components.end(), [c](auto& p) { return p.get() == c; });
    if (it == _components.end() || c == _transform) return;
    _components.erase(it);
}

}  // namespace engine
