#pragma once
// A pool of reusable objects of a handle type T (a pointer or shared pointer; T{} is none).
// Grab hands out the most recently dropped free object, or makes a new one while fewer than
// MaxCapacity were made; Drop gives one back. Objects are never destroyed by the pool.
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#ifndef NDEBUG
#include <algorithm>

#include "engine/log/Log.h"
#endif

template <class T>
class Pool {
public:
    using TConstructor = std::function<T()>;
    using PoolEvent = std::function<void(T)>;

    PoolEvent onGrabEvent;
    PoolEvent onDropEvent;
    int MaxCapacity = INT_MAX;

    Pool(TConstructor constructor, int startSize, std::string name, int maxCapacity = INT_MAX)
        : Pool(std::move(constructor), nullptr, nullptr, startSize, std::move(name), maxCapacity) {}
    Pool(TConstructor constructor, PoolEvent grabEvent, PoolEvent dropEvent, int startSize, std::string name,
         int maxCapacity = INT_MAX)
        : onGrabEvent(std::move(grabEvent)),
          onDropEvent(std::move(dropEvent)),
          MaxCapacity(maxCapacity),
          _name(std::move(name)),
          _constructor(std::move(constructor)) {
        Fill(startSize);
    }

    const std::string& Name() const { return _name; }
    int CreatedCount() const { return _objectCount; }
    int FreeCount() const { return static_cast<int>(_stack.size()); }

    // Makes `size` objects and drops each into the pool.
    void Fill(int size) {
        for (int i = 0; i < size; ++i) {
            T made = Make();
            Drop(made);
        }
    }

    T Grab() {
        T obj{};
        if (!_stack.empty()) {
            obj = std::move(_stack.back());
            _stack.pop_back();
        } else if (_objectCount < MaxCapacity) {
            obj = Make();
        } else {
            return T{};
        }
        if (onGrabEvent) onGrabEvent(obj);
        return obj;
    }

    bool TryGrab(T& obj) {
        obj = Grab();
        return static_cast<bool>(obj);
    }

    void Drop(T t) {
        if (!t) return;
#ifndef NDEBUG
        // Dropping an object twice would hand it to two users.
        if (std::find(_stack.begin(), _stack.end(), t) != _stack.end())
            engine::Log::Errorf("Pool {}: an object was dropped while already free", _name);
#endif
        _stack.push_back(t);
        if (onDropEvent) onDropEvent(t);
    }

private:
    T Make() {
        ++_objectCount;
        return _constructor ? _constructor() : T{};
    }

    std::vector<T> _stack;
    std::string _name;
    TConstructor _constructor;
    int _objectCount = 0;
};
