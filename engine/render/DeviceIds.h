#pragma once
// Ids of one kind of drawable resource (meshes, textures): each new object takes the next one,
// and the ids of destroyed objects wait until the device drops its copies of them.
#include <cstdint>
#include <vector>

namespace engine {

class DeviceIds {
public:
    // The ids of one kind (Mesh, Texture). Never destroyed: objects may still be released while
    // statics are torn down at exit.
    template <typename Kind>
    static DeviceIds& Of() {
        static auto* ids = new DeviceIds();
        return *ids;
    }

    std::uint64_t Next() { return _next++; }
    void Release(std::uint64_t id) { _released.push_back(id); }
    std::vector<std::uint64_t> TakeReleased() {
        std::vector<std::uint64_t> out;
        out.swap(_released);
        return out;
    }

private:
    std::uint64_t _next = 1;
    std::vector<std::uint64_t> _released;
};

}  // namespace engine
