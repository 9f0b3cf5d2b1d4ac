#pragma once
// The SDK managers' base: one scene component per manager type, found or created on first
// use on an object named after the type ("ADManager"), kept across scene loads. The object's
// name matters: the SDK addresses its messages to it.
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Vorn::Extend {

// TManager provides `static const char* SimpleName()` and `void init()`.
template <typename TManager, typename TInterface>
class MonoSingleton : public engine::Behaviour {
public:
    static TManager* Instance() {
        if (auto* m = mInstance.Get()) return m;
        // With no manager of this type alive anywhere the scenes need no search (a late-game
        // scene holds thousands of components).
        auto found = mLive > 0 ? engine::SceneManager::Instance().FindObjectsOfType<TManager>() : std::vector<TManager*>();
        if (!found.empty()) {
            if (found.size() > 1) engine::Log::Error("More than 1!");
            mInstance = found.front();
            return found.front();
        }
        std::string name = TManager::SimpleName();
        engine::Log::Info("Instance Name: " + name);
        engine::GameObject* go = engine::SceneManager::Instance().Find(name);
        if (!go) go = engine::GameObject::Create(name);
        auto* m = go->AddComponent<TManager>();
        m->mTag = name;
        if (auto at = m->mTag.find("Manager"); at != std::string::npos) m->mTag.erase(at, 7);
        m->init();
        engine::Object::DontDestroyOnLoad(go);
        mInstance = m;
        return m;
    }

    std::string mTag;
    std::unique_ptr<TInterface> mInterface;

protected:
    MonoSingleton() { ++mLive; }
    ~MonoSingleton() override { --mLive; }

    void Awake() override {
        // A manager placed in a scene gets its platform side as well.
        if (!mInterface) static_cast<TManager*>(this)->init();
    }

private:
    static inline engine::Ref<TManager> mInstance;
    static inline int mLive = 0;  // managers of this type not yet deleted
};

}  // namespace Vorn::Extend
