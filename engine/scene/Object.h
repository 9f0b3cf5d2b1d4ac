#pragma once
// Base of everything the scene owns. Objects are referred to by Ref<T> weak handles, which
// read as none once the object is gone.
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "engine/scene/SlabAllocator.h"

namespace engine {

class GameObject;
class TypeInfo;

// Shared between an object and the handles to it; the object clears it when it dies.
struct ObjectHandle {
    class Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Scene objects of one size are kept together (see SlabAllocator).
    static void* operator new(std::size_t size) { return SlabAllocator::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { SlabAllocator::Free(p, size); }
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

    std::uint64_t GetInstanceID() const { return _id; }
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
    // The registered type of this object (its most derived registered type), or null.
    virtual const TypeInfo* GetType() const;
    // Destroy was asked; the object goes away at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Made the first time a handle is asked for: most objects never get one.
    const std::shared_ptr<ObjectHandle>& Handle() const {
        if (!_handle) MakeHandle();
        return _handle;
    }

    // Tweens tied to an object mark it. When a marked object starts to go away (or is deleted)
    // the count below moves, so the tweens look at their objects only then, not every frame.
    void MarkFollowed() const {
        _followed = true;
        if (_destroying) ++s_followedGone;  // already going: the tweens must look at once
    }
    static std::uint64_t FollowedGoneCount() { return s_followedGone; }

    // Destroys an object at the end of this frame (or after `delay` seconds of game time).
    static void Destroy(Object* obj, float delay = 0);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);

protected:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    void SetDestroying(bool destroying) {
        _destroying = destroying;
        if (destroying && _followed) ++s_followedGone;
    }

private:
    void MakeHandle() const;
    static inline std::uint64_t s_followedGone = 0;
    bool _destroying = false;
    mutable bool _followed = false;
    std::uint64_t _id;
    mutable std::shared_ptr<ObjectHandle> _handle;
    mutable const TypeInfo* _type = nullptr;
};

// Weak handle to a scene object (or an interface it implements).
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    Ref(T& p) { Assign(&p); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _handle(o.RawHandle()), _ptr(o.RawPtr()) {}

    T* Get() const { return (_handle && _handle->target) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    void Reset() {
        _handle.reset();
        _ptr = nullptr;
    }

    template <typename U>
    bool operator==(const Ref<U>& o) const { return static_cast<const void*>(Object_(Get())) == static_cast<const void*>(Ref<U>::Object_(o.Get())); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // Casts: none when the object is not a U.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    const std::shared_ptr<ObjectHandle>& RawHandle() const { return _handle; }
    T* RawPtr() const { return _ptr; }

    static const Object* Object_(const T* p) {
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<const Object*>(p);
        else return dynamic_cast<const Object*>(p);
    }

private:
    void Assign(T* p) {
        if (!p) return;
        const Object* o = Object_(p);
        if (!o) return;
        _handle = o->Handle();
        _ptr = p;
    }
    std::shared_ptr<ObjectHandle> _handle;
    T* _ptr = nullptr;
};

template <typename T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

}  // namespace engine
