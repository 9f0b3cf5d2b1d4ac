#pragma once
// What keeps a value's object alive: one count shared by the copies of a value. The count is
// not atomic, so copies are cheap; values live on the main thread, as everything that uses the
// registry does.
#include <memory>
#include <utility>

namespace engine {

class KeepAlive {
public:
    struct Block {
        long refs = 1;
        virtual ~Block() = default;
    };
    template <typename T>
    struct Holder final : Block {
        template <typename... A>
        explicit Holder(A&&... args) : item(std::forward<A>(args)...) {}
        T item;
    };

    KeepAlive() = default;
    // Takes the block's first count.
    explicit KeepAlive(Block* adopt) : _block(adopt) {}
    KeepAlive(const KeepAlive& o) : _block(o._block) {
        if (_block) ++_block->refs;
    }
    KeepAlive(KeepAlive&& o) noexcept : _block(o._block) { o._block = nullptr; }
    KeepAlive& operator=(const KeepAlive& o) {
        if (o._block) ++o._block->refs;
        Release();
        _block = o._block;
        return *this;
    }
    KeepAlive& operator=(KeepAlive&& o) noexcept {
        if (this != &o) {
            Release();
            _block = o._block;
            o._block = nullptr;
        }
        return *this;
    }
    ~KeepAlive() { Release(); }

    explicit operator bool() const { return _block != nullptr; }
    Block* Get() const { return _block; }

    // A new T kept by a new count; `out` points at it.
    template <typename T, typename... A>
    static KeepAlive Make(T*& out, A&&... args) {
        auto* holder = new Holder<T>(std::forward<A>(args)...);
        out = &holder->item;
        return KeepAlive(holder);
    }
    // Keeps a shared pointer's object (the game's own ownership stays as it is).
    static KeepAlive Of(std::shared_ptr<void> p);
    // A shared pointer that keeps this count alive: the game's own pointer when it was one.
    std::shared_ptr<void> Shared() const;

private:
    void Release() {
        if (_block && --_block->refs == 0) delete _block;
    }
    Block* _block = nullptr;
};

}  // namespace engine
