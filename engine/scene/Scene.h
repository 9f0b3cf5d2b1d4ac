#pragma once
// A loaded scene: the objects it owns and the order of its root objects.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1) : _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene();

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }

    const std::vector<GameObject*>& GetRootGameObjects() const {
        CloseRootGaps();
        return _roots;
    }
    // Every object of the scene, in creation order is not guaranteed.
    std::vector<GameObject*> AllObjects() const;
    // The same objects in the same order, handed to `visit` until it answers false (for walks
    // that only look: nothing may be created, moved or destroyed meanwhile).
    template <typename F>
    bool ForEachObject(F&& visit) const;
    size_t ObjectCount() const { return _objects.size(); }
    // A root by name, or a "/"-path from a root ("Root/Child/Leaf").
    GameObject* Find(std::string_view path, bool includeInactive = true) const;

    GameObject* Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);

private:
    friend class SceneManager;
    friend class Transform;
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    // A root that leaves leaves a gap, closed before the list is next read: tearing down a
    // scene of many roots, first to last, would otherwise move the whole list at each one.
    void CloseRootGaps() const;

    std::string _name;
    int _buildIndex;
    bool _loaded = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
    mutable std::vector<GameObject*> _roots;  // in order, with gaps (none) where roots left
    mutable size_t _rootGaps = 0;
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
template <typename F>
bool Scene::ForEachObject(F&& visit) const {
    // Hierarchy order: roots in order, each followed by its subtree.
    std::vector<Transform*> stack;
    CloseRootGaps();
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back((*it)->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!visit(t->gameObject())) return false;
        const auto& ch = t->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    return true;
}
}  // namespace engine
