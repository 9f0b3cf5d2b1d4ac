/*
 * Switches the target component off, then schedules a delayed call that switches it on.
 */
#include "ui/DelayEnable.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void DelayEnable::OnEnable() {
    if (engine::Behaviour* b = Behaviour.Get()) b->SetEnabled(false);
    // Drops a wait left from an earlier enable, so at most one is pending.
    _pending.Kill();
    // Sorts the limits, so 2 and 1 still give the range 1 to 2.
    const float lo = std::min(MinDelayBeforeEnable, MaxDelayBeforeEnable);
    const float hi = std::max(MinDelayBeforeEnable, MaxDelayBeforeEnable);
    engine::Ref<engine::Behaviour> target = Behaviour;
    _pending = engine::Tweens::DelayedCall(engine::Random::Range(lo, hi), [target] {
                   if (engine::Behaviour* b = target.Get()) b->SetEnabled(true);
               }, true).SetLink(gameObject());
}

void DelayEnable::OnDisable() {
    _pending.Kill();
    if (engine::Behaviour* b = Behaviour.Get()) b->SetEnabled(false);
}
