#pragma once
// Every live object of one kind (cameras, lights, renderers, sound sources), in the order they
// were made, for the systems that walk them each frame. A kind adds itself when constructed
// and removes itself when destroyed. `Tag` tells apart several lists of one kind.
#include <algorithm>
#include <vector>

namespace engine {

template <typename T, typename Tag = T>
class LiveObjects {
public:
    static const std::vector<T*>& All() { return List(); }
    static void Add(T* object) { List().push_back(object); }
    static void Remove(T* object) {
        auto& list = List();
        list.erase(std::remove(list.begin(), list.end(), object), list.end());
    }

private:
    // Never destroyed: objects may still leave it while statics are torn down at exit.
    static std::vector<T*>& List() {
        static auto* list = new std::vector<T*>();
        return *list;
    }
};

}  // namespace engine
