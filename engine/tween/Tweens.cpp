/*
 * Puts the tween manager behind static calls: hooks it into the frame, kills or completes tweens
 * by target, and builds delayed calls and virtual number tweens. The state lives in the single
 * TweenManager, apart from the flag that lets Install run once. Calls by target first copy the
 * matching top-level tweens into a list, then act on that list.
 */
#include "engine/tween/Tweens.h"

#include <vector>

#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// The list is gathered before anything is completed or killed, so callbacks run on the way cannot
// disturb the walk over the manager's tweens.
int KillWhere(const void* key, bool complete) {
    if (!key) return 0;
    auto& m = TweenManager::Instance();
    std::vector<TweenCore*> found;
    m.ForEachTopLevel([&](TweenCore* c) {
        if (c->targetKey == key) found.push_back(c);
    });
    int n = 0;
    for (TweenCore* c : found) {
        // Completing an earlier tween may have killed this one; it is then left out of the count.
        if (c->killed) continue;
        if (complete) m.Complete(c);
        m.Kill(c, true);
        ++n;
    }
    return n;
}

int CompleteWhere(const void* key) {
    if (!key) return 0;
    auto& m = TweenManager::Instance();
    std::vector<TweenCore*> found;
    m.ForEachTopLevel([&](TweenCore* c) {
        // Endless tweens are left out, as they have no last loop to jump to.
        if (c->targetKey == key && !c->Infinite()) found.push_back(c);
    });
    int n = 0;
    for (TweenCore* c : found)
        if (m.Complete(c)) ++n;
    return n;
}
}  // namespace

void Tweens::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    auto& m = TweenManager::Instance();
    // The lambda refers to the manager itself, not to the local name m, so it stays valid after
    // Install returns.
    Loop::AddHook(FrameStage::Tweens, [&m] { m.Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); }, 0,
                  "tweens.update");
    // After the behaviours' fixed step, before the physics step moves the bodies.
    Loop::AddHook(FrameStage::FixedUpdate, [&m] { m.FixedUpdate(Time::FixedDeltaTime()); }, 100, "tweens.fixed");
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    TweenManager::Instance().Update(deltaTime, unscaledDeltaTime);
}

void Tweens::FixedUpdate(float fixedDeltaTime) { TweenManager::Instance().FixedUpdate(fixedDeltaTime); }

// A pointer to a class known to derive from Object picks this overload and becomes its Object
// address before it serves as the key.
int Tweens::Kill(const Object* target, bool complete) { return KillWhere(target, complete); }
int Tweens::Kill(const void* target, bool complete) { return KillWhere(target, complete); }
int Tweens::Complete(const Object* target) { return CompleteWhere(target); }
int Tweens::Complete(const void* target) { return CompleteWhere(target); }

void Tweens::KillAll(bool complete) {
    auto& m = TweenManager::Instance();
    // Completing comes first, while the tweens are still alive to reach their ends.
    if (complete) {
        std::vector<TweenCore*> all;
        m.ForEachTopLevel([&](TweenCore* c) { all.push_back(c); });
        for (TweenCore* c : all) m.Complete(c);
    }
    m.KillAll();
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    // A silent tween as long as the delay, so Elapsed reads how far the wait has come.
    auto t = Tween::To<float>([] { return 0.0f; }, [](float) {}, 1.0f, delay);
    t.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
    return t;
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // With no callback the tween still runs its full duration.
    if (!onUpdate) onUpdate = [](float) {};
    // The getter hands back the fixed start: from 2 to 10, eased progress 0.25 passes 4 to
    // onUpdate.
    auto t = Tween::To<float>([from] { return from; }, std::move(onUpdate), to, duration);
    return t;
}

// Both counts go into one reservation: 200 tweens and 50 sequences reserve 250.
void Tweens::SetCapacity(int tweens, int sequences) { TweenManager::Instance().Reserve(tweens + sequences); }

Ease Tweens::DefaultEase() { return TweenManager::Instance().DefaultEase(); }
void Tweens::SetDefaultEase(Ease ease) { TweenManager::Instance().SetDefaultEase(ease); }

int Tweens::ActiveCount() { return TweenManager::Instance().LiveCount(); }

}  // namespace engine
