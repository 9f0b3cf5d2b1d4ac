#pragma once
// What a tween does with its progress (engine-internal): a value plugin writes a lerped value
// through a setter, a path plugin walks waypoints, punch and shake plugins add offsets.
// Plugins are pooled per type; Release hands one back for reuse.
#include <vector>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

// Each on its own cache lines: an update reads a plugin's first line and no neighbour's.
class alignas(64) TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    // Takes the start values (the first time the tween plays, or at From).
    virtual void Startup(TweenCore& core) = 0;
    // Writes the value at eased progress t of loop `loop` (Incremental loops add per loop).
    // False when a callback it ran killed or moved the tween.
    virtual bool Apply(TweenCore& core, float t, int loop) = 0;
    // A new loop begins (Restart and Incremental loops start their walk again).
    virtual void OnLoopStart(TweenCore& core, int loop) {}
    // From: with a value, the tween runs from it to its end; without, from its end to where
    // the target is now. Takes the start values and writes the start at once.
    virtual bool ApplyFrom(TweenCore& core, const TweenValue* from);
    // Drops the callbacks and returns the plugin to its pool.
    virtual void Release() = 0;
};

// Free plugins of one type.
template <typename P>
class PluginPool {
public:
    static P* Acquire() {
        auto& f = Free();
        if (f.empty()) {
            // A block at a time, handed out in address order: tweens made together sit together.
            constexpr int kBlock = 64;
            P* block = new P[kBlock];  // kept for the life of the program
            for (int i = kBlock; i-- > 0;) f.push_back(&block[i]);
        }
        P* p = f.back();
        f.pop_back();
        return p;
    }
    static void Give(P* p) { Free().push_back(p); }

private:
    static std::vector<P*>& Free() {
        static auto* free = new std::vector<P*>();  // never destroyed, like the tween manager
        return *free;
    }
};

}  // namespace engine
