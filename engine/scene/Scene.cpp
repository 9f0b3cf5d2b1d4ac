/*
 * Owns a scene's objects in one unordered array and lists its roots separately, in order. Each
 * object stores its index in both, so Adopt, Release and RemoveRoot need no search. A root that
 * leaves becomes a null gap, so CloseRootGaps must run before the list is walked.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

Scene::~Scene() {
    // Unlink first: objects are freed in no particular order.
    for (auto& go : _objects) {
        go->transform()->_parent = nullptr;
        go->transform()->ChildrenChanging();
        go->transform()->_children.clear();
    }
    _roots.clear();
    _objects.clear();
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    ForEachObject([&out](GameObject* go) {
        out.push_back(go);
        return true;
    });
    return out;
}

GameObject* Scene::Find(std::string_view path, bool includeInactive) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    CloseRootGaps();
    // Root names may repeat: when one match lacks the rest of the path, the next root of that name
    // is tried.
    for (GameObject* root : _roots) {
        if (root->Name() != first || root->IsDestroying()) continue;
        if (!includeInactive && !root->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) {
            if (!includeInactive && !t->gameObject()->activeInHierarchy()) continue;
            return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    raw->_scene = this;
    raw->_sceneIndex = _objects.size();
    _objects.push_back(std::move(go));
    if (!raw->transform()->parent()) AddRoot(raw);
    return raw;
}

// Returns null and changes nothing for an object this scene does not own. Otherwise the last
// object fills the freed slot: releasing index 1 of 4 moves the object at 3 to 1 and updates its
// index.
std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    if (go->_scene != this || go->_sceneIndex >= _objects.size() || _objects[go->_sceneIndex].get() != go) return nullptr;
    size_t i = go->_sceneIndex;
    std::unique_ptr<GameObject> out = std::move(_objects[i]);
    if (i + 1 != _objects.size()) {
        _objects[i] = std::move(_objects.back());
        _objects[i]->_sceneIndex = i;
    }
    _objects.pop_back();
    RemoveRoot(go);
    go->_scene = nullptr;
    return out;
}

void Scene::AddRoot(GameObject* go) {
    if (go->_listedAsRoot) return;
    go->_listedAsRoot = true;
    go->_rootIndex = _roots.size();
    _roots.push_back(go);
}

// With roots A, B, C, removing B leaves A, null, C and one gap; removing C then pops both empty
// slots and the gap count returns to 0.
void Scene::RemoveRoot(GameObject* go) {
    if (!go->_listedAsRoot || go->_rootIndex >= _roots.size() || _roots[go->_rootIndex] != go) return;
    go->_listedAsRoot = false;
    _roots[go->_rootIndex] = nullptr;
    ++_rootGaps;
    // The newest root is the likeliest to go (an object is made a root, then given its parent).
    while (!_roots.empty() && !_roots.back()) {
        _roots.pop_back();
        --_rootGaps;
    }
}

void Scene::CloseRootGaps() const {
    if (_rootGaps == 0) return;
    size_t w = 0;
    // Slides roots forward in place, keeping their order; w never passes the slot being read, so
    // no unread entry is overwritten.
    for (GameObject* go : _roots)
        if (go) {
            go->_rootIndex = w;
            _roots[w++] = go;
        }
    _roots.resize(w);
    _rootGaps = 0;
}

}  // namespace engine
