#include "engine/scene/SlabAllocator.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PF_SLABS_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PF_SLABS_OFF 1
#endif
#endif

namespace engine {

namespace {

constexpr std::size_t kGrain = 16;  // also the alignment of every block
constexpr std::size_t kClasses = SlabAllocator::kMaxSize / kGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* bump = nullptr;  // the rest of the newest slab
    char* end = nullptr;
};

// Objects are made on the main thread; the lock only keeps a stray thread safe, so it is a
// plain flag that is almost never waited on.
class SpinLock {
public:
    void lock() {
        while (_taken.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { _taken.clear(std::memory_order_release); }

private:
    std::atomic_flag _taken = ATOMIC_FLAG_INIT;
};

struct Slabs {
    SpinLock lock;
    SizeClass classes[kClasses];
    std::vector<std::unique_ptr<char[]>> slabs;
};

// Never destroyed: objects may still be freed while statics are torn down at exit.
Slabs& S() {
    static auto* s = new Slabs();
    return *s;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* SlabAllocator::Allocate(std::size_t size) {
#ifdef PF_SLABS_OFF
    return ::operator new(size);
#else
    if (size == 0) size = 1;
    if (size > kMaxSize) return ::operator new(size);
    auto& s = S();
    std::lock_guard<SpinLock> guard(s.lock);
    SizeClass& c = s.classes[ClassOf(size)];
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        return b;
    }
    const std::size_t block = (ClassOf(size) + 1) * kGrain;
    if (c.bump == nullptr || c.bump + block > c.end) {
        // new char[] is aligned for any fundamental type (16 bytes here), so every block is.
        s.slabs.push_back(std::unique_ptr<char[]>(new char[kSlabBytes]));
        c.bump = s.slabs.back().get();
        c.end = c.bump + kSlabBytes;
    }
    void* p = c.bump;
    c.bump += block;
    return p;
#endif
}

void SlabAllocator::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
#ifdef PF_SLABS_OFF
    ::operator delete(p);
#else
    if (size == 0) size = 1;
    if (size > kMaxSize) {
        ::operator delete(p);
        return;
    }
    auto& s = S();
    std::lock_guard<SpinLock> guard(s.lock);
    SizeClass& c = s.classes[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
#endif
}

}  // namespace engine
