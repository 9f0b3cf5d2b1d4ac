#pragma once
// A multicast callback list for the static events of this layer. A subscription made for a
// scene object ends by itself when that object is destroyed, so nothing calls into a dead
// component.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

template <typename... Args>
class StaticEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler, const engine::Object* owner = nullptr) {
        const int id = ++_nextId;
        _entries.push_back({id, std::move(handler), owner ? owner->Handle() : nullptr, owner != nullptr});
        return id;
    }
    void Unsubscribe(int id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    bool HasSubscribers() {
        Prune();
        return !_entries.empty();
    }
    // Handlers may subscribe and unsubscribe while it runs; new ones wait for the next time.
    void Invoke(Args... args) {
        Prune();
        auto entries = _entries;
        for (auto& e : entries) {
            if (e.owned && !(e.owner && e.owner->target)) continue;
            if (!Present(e.id)) continue;
            e.handler(args...);
        }
    }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        int id;
        Handler handler;
        std::shared_ptr<engine::ObjectHandle> owner;
        bool owned;
    };
    void Prune() {
        std::erase_if(_entries, [](const Entry& e) { return e.owned && !(e.owner && e.owner->target); });
    }
    bool Present(int id) const {
        for (auto& e : _entries)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> _entries;
    int _nextId = 0;
};
