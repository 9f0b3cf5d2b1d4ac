#pragma once
// Sends an event to the handlers of one object, or of the nearest object up the tree that
// has one. Only enabled components on active objects handle events.
#include "engine/scene/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class ExecuteEvents {
public:
    template <typename H>
    static bool CanHandle(const GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        for (auto& c : go->Components())
            if (dynamic_cast<H*>(c.get()) && Live(c.get())) return true;
        return false;
    }

    // Calls `fn` on each handler of `go`; answers whether there was one.
    template <typename H, typename F>
    static bool Execute(GameObject* go, PointerEventData& e, F fn) {
        if (!go || !go->activeInHierarchy()) return false;
        // Handlers may add or remove components: collect first.
        std::vector<Ref<Component>> found;
        for (auto& c : go->Components())
            if (dynamic_cast<H*>(c.get()) && Live(c.get())) found.emplace_back(c.get());
        for (auto& r : found)
            if (Component* c = r.Get(); c && Live(c)) fn(*dynamic_cast<H*>(c), e);
        return !found.empty();
    }

    // The nearest object from `go` up that handles H.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Executes on the nearest handler up the tree; answers the object that handled it.
    template <typename H, typename F>
    static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& e, F fn) {
        GameObject* h = GetEventHandler<H>(go);
        if (h) Execute<H>(h, e, fn);
        return h;
    }

private:
    static bool Live(const Component* c) {
        if (c->IsDestroying()) return false;
        if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->enabled();
        return true;
    }
};

}  // namespace engine
