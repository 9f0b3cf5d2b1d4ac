#pragma once
// A plain process-wide singleton, made on first use under a lock.
#include <memory>
#include <mutex>

#include "engine/log/Log.h"

namespace Vorn::Extend {

template <typename T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T& Instance() {
        std::lock_guard lock(mLock);
        if (!mInstance) {
            engine::Log::Info("new Instance()");
            mInstance.reset(new T());
            static_cast<Singleton*>(mInstance.get())->OnSingletonInit();
        }
        return *mInstance;
    }
    // Drops the instance; the next use makes and sets up a new one (a new activity, tests).
    static void Release() {
        std::lock_guard lock(mLock);
        mInstance.reset();
    }

protected:
    virtual void OnSingletonInit() {}

private:
    static inline std::unique_ptr<T> mInstance;
    static inline std::recursive_mutex mLock;
};

}  // namespace Vorn::Extend
