#pragma once
// The active scene, the objects kept across loads, scene loading, and the life-cycle calls
// of every behaviour in the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Transform;

class SceneManager {
public:
    static SceneManager& Instance();

    // Hooks the scene's work into the frame loop and the application's pause and quit. Once.
    static void Install();
    // Destroys everything and starts from a new empty active scene (tests, restart).
    void Reset(std::string sceneName = "Main");

    Scene* ActiveScene() const { return _active.get(); }
    Scene* PersistentScene() const { return _persistent.get(); }

    // Scene loading: a loader builds a named scene's objects (from data/scenes/). The names in
    // build order give the indexes. Loading happens at the end of the frame; the new scene's
    // objects wake before the old ones are destroyed.
    using SceneLoader = std::function<bool(Scene& scene, const std::string& name)>;
    void SetLoader(SceneLoader loader) { _loader = std::move(loader); }
    void SetBuildScenes(std::vector<std::string> names) { _buildScenes = std::move(names); }
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // Loads at once (start of the game, tests).
    bool LoadSceneNow(const std::string& name);
    void ReloadActiveScene();

    // While a batch is open, attached components do not wake; closing the last batch wakes
    // everything created in it, objects in hierarchy order. Used by the loaders and Instantiate.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return _batch > 0; }

    // Lookups over the active and persistent scenes.
    GameObject* Find(std::string_view nameOrPath) const;  // active objects only
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    std::vector<GameObject*> AllObjects() const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Called by objects.
    void QueueDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void KeepAcrossLoads(Object* obj);
    void Listen(Behaviour* b);
    void Unlisten(Behaviour* b);
    void QueueStart(Behaviour* b);
    void Woke(GameObject* go);  // a batch records the objects to wake

    // Frame work (hooked into the loop by Install; tests may call them).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestroy();
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    int RunningBehaviourCount() const;

private:
    SceneManager();
    void DestroyTree(GameObject* go);
    void SwapScene(std::unique_ptr<Scene> next);

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    SceneLoader _loader;
    std::vector<std::string> _buildScenes;
    std::string _pendingLoad;

    // The behaviours each per-frame call goes to (fixed update, update, late update), in the
    // order they started running; a behaviour that leaves one leaves a hole, closed before the
    // next pass. Only types that override the call are listed.
    struct HookList {
        std::vector<Behaviour*> list;
        size_t holes = 0;
    };
    enum HookIndex { kFixedHook = 0, kUpdateHook = 1, kLateHook = 2, kHookCount = 3 };
    template <int H>
    void RunHook();
    void CompactHook(int h);
    void Delist(Behaviour* b, int h);
    HookList _hooks[kHookCount];
    int _runningCount = 0;
    int _iterating = 0;
    std::vector<Behaviour*> _startQueue;
    struct PendingDestroy {
        std::shared_ptr<struct ObjectHandle> handle;
        double at;
    };
    std::vector<PendingDestroy> _destroyQueue;
    int _batch = 0;
    std::vector<GameObject*> _batchObjects;
};

// Creates objects from a template or a live object; fields travel through the type registry.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
template <typename T>
T* SceneManager::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    for (Scene* s : {_active.get(), _persistent.get()})
        if (!s->ForEachObject([&](GameObject* go) {
                if (includeInactive || go->activeInHierarchy()) found = go->GetComponent<T>();
                return found == nullptr;
            }))
            break;
    return found;
}
template <typename T>
std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* s : {_active.get(), _persistent.get()})
        s->ForEachObject([&](GameObject* go) {
            if (includeInactive || go->activeInHierarchy())
                for (auto& c : go->Components())
                    if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
            return true;
        });
    return out;
}
}  // namespace engine
