#pragma once
// The tweening engine as a whole: its frame hooks, killing and completing by target, delayed
// calls and virtual tweens.
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

class Tweens {
public:
    // Hooks the updates into the frame (normal and unscaled tweens in the tween stage, fixed
    // ones after the behaviours' fixed step). Once; later calls do nothing.
    static void Install();

    // One update, as the hooks run it (benchmarks and tools may drive it directly).
    static void Update(float deltaTime, float unscaledDeltaTime);
    static void FixedUpdate(float fixedDeltaTime);

    // Every tween and sequence whose target this is (not those nested in a sequence). Returns
    // how many were killed or completed. Endless loops cannot be completed.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const void* target, bool complete = false);
    static int Complete(const Object* target);
    static int Complete(const void* target);
    static void KillAll(bool complete = false);

    // Calls `callback` once after `delay` seconds (real time unless told otherwise).
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
    // A number from `from` to `to`, handed to `onUpdate` on every update.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);

    // Room for this many tweens and sequences before any more memory is needed.
    static void SetCapacity(int tweens, int sequences);
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);
    // Tweens and sequences alive at the top level (waiting or running).
    static int ActiveCount();
};

}  // namespace engine
