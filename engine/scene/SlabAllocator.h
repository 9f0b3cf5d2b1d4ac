#pragma once
// Memory for scene objects and components: objects of one size lie side by side in slabs, so
// the frame's loops over behaviours, renderers or transforms of one kind walk neighbouring
// memory instead of a heap strewn with names, lists and handles. Large objects, and builds
// with the address sanitizer (which must see every block), use the global allocator.
#include <cstddef>

namespace engine {

class SlabAllocator {
public:
    static constexpr std::size_t kMaxSize = 1024;
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace engine
