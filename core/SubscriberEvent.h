#pragma once
// An event that hands out subscriptions. A subscription made for an object ends when that
// object is destroyed, so a restarted scene leaves no handler behind; one made for no object
// lasts until it is removed.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

template <typename... Args>
class SubscriberEvent {
public:
    using Handler = std::function<void(Args...)>;

    std::uint64_t Subscribe(const engine::Object* subscriber, Handler handler) {
        Entry e;
        e.id = ++_nextId;
        e.owned = subscriber != nullptr;
        if (subscriber) e.owner = subscriber->Handle();
        e.handler = std::move(handler);
        _entries.push_back(std::move(e));
        return _entries.back().id;
    }
    void Unsubscribe(std::uint64_t id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    // Handlers added while raising wait for the next time.
    void Raise(Args... args) {
        Prune();
        std::vector<Entry> now = _entries;
        for (const Entry& e : now)
            if (e.Alive() && e.handler) e.handler(args...);
    }
    int Count() {
        Prune();
        return static_cast<int>(_entries.size());
    }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        std::uint64_t id = 0;
        bool owned = false;
        std::shared_ptr<engine::ObjectHandle> owner;
        Handler handler;
        bool Alive() const { return !owned || (owner && owner->target); }
    };
    void Prune() {
        std::erase_if(_entries, [](const Entry& e) { return !e.Alive(); });
    }
    std::vector<Entry> _entries;
    std::uint64_t _nextId = 0;
};
