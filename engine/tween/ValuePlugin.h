#pragma once
// Tweens one value through a getter and a setter (engine-internal).
#include <functional>

#include "engine/log/Log.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenTraits.h"

namespace engine {

template <typename T>
class ValuePlugin final : public TweenPlugin {
public:
    using Traits = TweenTraits<T>;

    // What every update reads first, the getter (read at the start only) last.
    std::function<void(T)> setter;
    T start{};
    T end{};
    T change{};
    T givenEnd{};
    std::function<T()> getter;

    void Startup(TweenCore& core) override {
        start = getter ? getter() : T{};
        end = core.relative ? Traits::Add(start, givenEnd) : givenEnd;
        change = Traits::Change(start, end);
    }

    bool Apply(TweenCore& core, float t, int loop) override {
        if (!setter) return true;
        T a = start, b = end;
        if (loop > 0) {
            T step = Traits::Repeat(change, loop);
            a = Traits::Add(start, step);
            b = Traits::Add(end, step);
        }
        // The ends are written exactly, not through the lerp's rounding (eases that overshoot
        // pass beyond 0..1 on the way and are lerped like the rest).
        if (t == 1.0f) setter(b);
        else if (t == 0.0f) setter(a);
        else setter(Traits::Lerp(a, b, t));
        return true;
    }

    bool ApplyFrom(TweenCore& core, const TweenValue* from) override {
        T now = getter ? getter() : T{};
        if (from) {
            auto v = Traits::From(*from);
            if (!v) {
                Log::Warning("Tween From: the start value is not of the tween's type");
                return false;
            }
            start = core.relative ? Traits::Add(now, *v) : *v;
            end = core.relative ? Traits::Add(now, givenEnd) : givenEnd;
        } else {
            start = core.relative ? Traits::Add(now, givenEnd) : givenEnd;
            end = now;
        }
        change = Traits::Change(start, end);
        if (setter) setter(start);
        return true;
    }

    void Release() override {
        getter = nullptr;
        setter = nullptr;
        PluginPool<ValuePlugin<T>>::Give(this);
    }
};

}  // namespace engine
