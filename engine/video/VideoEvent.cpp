/*
 * Keeps handlers under rising ids and calls them in the order added, dropping those whose owner's
 * handle has lost its target.
 */
#include "engine/video/VideoEvent.h"

#include <algorithm>

namespace engine {

int VideoEvent::Add(Handler handler, const Object* owner) {
    if (!handler) return 0;
    int id = _nextId++;
    _handlers.push_back({id, std::move(handler), owner ? owner->Handle() : nullptr});
    return id;
}

void VideoEvent::Remove(int id) {
    std::erase_if(_handlers, [id](const Entry& e) { return e.id == id; });
}

void VideoEvent::Invoke(VideoPlayer& source) {
    std::erase_if(_handlers, [](const Entry& e) { return e.owner && !e.owner->target; });
    auto handlers = _handlers;
    for (auto& e : handlers) {
        // Checked again, since an earlier handler may have ended this owner.
        if (e.owner && !e.owner->target) continue;
        e.handler(source);
    }
}

}  // namespace engine
