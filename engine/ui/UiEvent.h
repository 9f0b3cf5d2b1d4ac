#pragma once
// An interface event (a button's click, a toggle's change): listeners are added and removed
// by the id AddListener hands out. A listener may add or remove listeners while it runs; the
// change applies from the next Invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;

    int AddListener(Listener fn) {
        int id = ++_nextId;
        _listeners.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(A... args) const {
        std::vector<Entry> copy = _listeners;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 0;
};

}  // namespace engine
