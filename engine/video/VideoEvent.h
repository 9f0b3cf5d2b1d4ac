#pragma once
// An event of a video player. A handler added with an owner is dropped once the owner is gone.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class VideoPlayer;

class VideoEvent {
public:
    using Handler = std::function<void(VideoPlayer& source)>;

    int Add(Handler handler, const Object* owner = nullptr);
    void Remove(int id);
    void Clear() { _handlers.clear(); }
    // Handlers added or removed while it runs take effect from the next call.
    void Invoke(VideoPlayer& source);

private:
    struct Entry {
        int id;
        Handler handler;
        std::shared_ptr<ObjectHandle> owner;  // null: no owner
    };
    std::vector<Entry> _handlers;
    int _nextId = 1;
};

}  // namespace engine
