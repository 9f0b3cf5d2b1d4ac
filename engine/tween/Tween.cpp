/*
 * Creates tweens and carries out the settings, controls and queries made on their handles. A
 * factory checks its functions, takes a plugin from a pool, fills it and passes it to Make, which
 * attaches it to a new core from TweenManager. A handle holds a slot and a generation, and calls
 * resolve them afresh through Core, where null means the tween is gone. Delay, loops, relative and
 * From are refused once play has begun or the tween sits in a sequence, while ease, callbacks and
 * target stay open.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/PathPlugin.h"
#include "engine/tween/PunchPlugin.h"
#include "engine/tween/ShakePlugin.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
float CheckedDuration(float duration) {
    // NaN fails every ordered comparison, so `duration < 0` alone would let it through.
    if (std::isnan(duration) || duration < 0) {
        Log::Warningf("Tween duration {} is not usable; the tween takes no time", duration);
        return 0;
    }
    return duration;
}

// Settings on a tween nested in a sequence are those it was added with.
bool Settable(TweenCore* c, const char* what) {
    // A dead handle is a normal case and is refused without a warning. This test must come first,
    // as callers rely on it to cover null before they touch the core.
    if (!c) return false;
    if (c->Nested() || c->startFired || c->total > 0) {
        Log::Warningf("Tween {}: the tween has already started or joined a sequence", what);
        return false;
    }
    return true;
}
}  // namespace

// The pointer is good for the moment only: anything that runs callbacks may end the tween, so
// resolve again afterwards, as Goto does.
TweenCore* Tween::Core() const { return TweenManager::Instance().Resolve(_slot, _generation); }

Tween Tween::Wrap(TweenCore* core) {
    Tween t;
    if (core) {
        t._slot = core->slot;
        t._generation = core->generation;
    }
    return t;
}

Tween Tween::Make(TweenPlugin* plugin, float duration) {
    TweenCore* c = TweenManager::Instance().Create(TweenCore::Kind::Tweener);
    c->plugin = plugin;
    c->duration = CheckedDuration(duration);
    return Wrap(c);
}

Tween Tween::Path(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                  std::vector<Vector3> waypoints, float duration, PathType type, int resolution) {
    // Checking before Acquire means a refused call takes no plugin from the pool.
    if (!getter || !setter) {
        Log::Warning("Tween::Path needs a getter and a setter");
        return {};
    }
    auto* p = PluginPool<PathPlugin>::Acquire();
    p->getter = std::move(getter);
    p->setter = std::move(setter);
    p->waypoints = std::move(waypoints);
    p->type = type;
    p->resolution = std::max(1, resolution);
    return Make(p, duration);
}

Tween Tween::Punch(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& punch,
                   float duration, int vibrato, float elasticity) {
    if (!getter || !setter) {
        Log::Warning("Tween::Punch needs a getter and a setter");
        return {};
    }
    auto* p = PluginPool<PunchPlugin<Vector3>>::Acquire();
    p->getter = std::move(getter);
    p->setter = std::move(setter);
    p->punch = punch;
    p->vibrato = vibrato;
    p->elasticity = elasticity;
    return Make(p, duration);
}

Tween Tween::PunchRotation(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                           const Vector3& punchDegrees, float duration, int vibrato, float elasticity) {
    if (!getter || !setter) {
        Log::Warning("Tween::PunchRotation needs a getter and a setter");
        return {};
    }
    auto* p = PluginPool<PunchPlugin<Quaternion>>::Acquire();
    p->getter = std::move(getter);
    p->setter = std::move(setter);
    p->punch = punchDegrees;
    p->vibrato = vibrato;
    p->elasticity = elasticity;
    return Make(p, duration);
}

Tween Tween::Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, float duration,
                   const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    if (!getter || !setter) {
        Log::Warning("Tween::Shake needs a getter and a setter");
        return {};
    }
    // A pooled plugin may have served another tween, and its Release clears only the two
    // functions. So every setting is assigned here, or an old strength or fadeOut could carry
    // over.
    auto* p = PluginPool<ShakePlugin<Vector3>>::Acquire();
    p->getter = std::move(getter);
    p->setter = std::move(setter);
    p->strength = strength;
    p->vibrato = vibrato;
    p->randomness = randomness;
    p->fadeOut = fadeOut;
    return Make(p, duration);
}

Tween Tween::ShakeRotation(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                           float duration, const Vector3& strengthDegrees, int vibrato, float randomness,
                           bool fadeOut) {
    if (!getter || !setter) {
        Log::Warning("Tween::ShakeRotation needs a getter and a setter");
        return {};
    }
    auto* p = PluginPool<ShakePlugin<Quaternion>>::Acquire();
    p->getter = std::move(getter);
    p->setter = std::move(setter);
    p->strength = strengthDegrees;
    p->vibrato = vibrato;
    p->randomness = randomness;
    p->fadeOut = fadeOut;
    return Make(p, duration);
}

// ---- settings ----

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, Easing::DefaultOvershoot, 0.0f); }

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TweenCore* c = Core()) {
        // Unset is replaced by the default in force now, so a later change of the default leaves
        // this tween alone.
        c->ease = ease == Ease::Unset ? TweenManager::Instance().DefaultEase() : ease;
        c->overshoot = overshootOrAmplitude;
        c->period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenCore* c = Core();
    if (!Settable(c, "SetDelay")) return *this;
    c->delay = std::isnan(seconds) || seconds < 0 ? 0.0f : seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenCore* c = Core();
    if (!Settable(c, "SetLoops")) return *this;
    // -1 means endless and 1 or more is a count; 0, -2 and lower become 1, so the stored value is
    // never 0.
    if (loops == 0 || loops < -1) {
        Log::Warningf("Tween SetLoops({}): playing once", loops);
        loops = 1;
    }
    c->loops = loops;
    c->loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenCore* c = Core();
    if (!Settable(c, "SetRelative")) return *this;
    c->relative = relative;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Core()) c->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
    if (TweenCore* c = Core()) c->updateType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    return SetUpdate(ignoreTimeScale ? UpdateType::Unscaled : UpdateType::Normal);
}

Tween& Tween::SetLink(GameObject* gameObject, LinkBehaviour behaviour) {
    TweenCore* c = Core();
    if (!c) return *this;
    if (c->Nested()) {
        Log::Warning("Tween SetLink: a nested tween lives as long as its sequence");
        return *this;
    }
    c->link = Ref<GameObject>(gameObject);
    c->hasLink = gameObject != nullptr;
    if (gameObject) gameObject->MarkFollowed();
    c->linkBehaviour = behaviour;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    TweenCore* c = Core();
    if (!c) return *this;
    c->targetKey = target;
    c->targetHandle.reset();
    c->ownerHandle.reset();
    if (target) {
        c->targetHandle = target->Handle();
        target->MarkFollowed();
        // For a component, the owning game object's handle is recorded too, so the tween is tied
        // to both.
        if (auto* comp = dynamic_cast<const Component*>(target); comp && comp->gameObject()) {
            c->ownerHandle = comp->gameObject()->Handle();
            comp->gameObject()->MarkFollowed();
        }
    }
    c->hasTarget = c->targetHandle || c->ownerHandle;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (TweenCore* c = Core()) {
        // A plain pointer is just a key to compare against. With no handle stored there is nothing
        // to tell when the target has gone, so its end does not end the tween.
        c->targetKey = target;
        c->targetHandle.reset();
        c->ownerHandle.reset();
        c->hasTarget = false;
    }
    return *this;
}

Tween& Tween::From() {
    TweenCore* c = Core();
    // Settable goes first because it rejects null, which makes reading c->plugin valid. isFrom
    // lets the reversal happen only once.
    if (!Settable(c, "From") || !c->plugin || c->isFrom) return *this;
    if (c->plugin->ApplyFrom(*c, nullptr)) {
        c->isFrom = true;
        c->started = true;
    }
    return *this;
}

Tween& Tween::From(const TweenValue& start) {
    TweenCore* c = Core();
    if (!Settable(c, "From") || !c->plugin || c->isFrom) return *this;
    if (c->plugin->ApplyFrom(*c, &start)) {
        c->isFrom = true;
        c->started = true;
    }
    return *this;
}

Tween& Tween::OrientToPath(std::function<void(const Quaternion&)> setRotation, float lookAhead, const Vector3& up) {
    TweenCore* c = Core();
    if (!c) return *this;
    // A tween without a plugin gives null here as well, since dynamic_cast passes null through, so
    // it gets the warning too.
    auto* path = dynamic_cast<PathPlugin*>(c->plugin);
    if (!path) {
        Log::Warning("Tween OrientToPath: not a path tween");
        return *this;
    }
    path->orient = std::move(setRotation);
    // A look-ahead of zero would compare a point with itself and give no direction to face, so at
    // least 0.0001 of the length is used.
    path->lookAhead = std::clamp(lookAhead, 0.0001f, 1.0f);
    path->up = up;
    return *this;
}

// ---- callbacks ----

Tween& Tween::OnStart(std::function<void()> callback) {
    // Each callback has a single place: setting it again replaces the earlier one, and an empty
    // function removes it.
    if (TweenCore* c = Core()) c->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = Core()) {
        c->onUpdate = std::move(callback);
        c->hasOnUpdate = static_cast<bool>(c->onUpdate);
    }
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onKill = std::move(callback);
    return *this;
}
Tween& Tween::OnWaypointChange(std::function<void(int)> callback) {
    if (TweenCore* c = Core()) c->onWaypointChange = std::move(callback);
    return *this;
}

// ---- control ----

namespace {
// Nested tweens are driven by their sequence, so control calls treat them like dead handles and do
// nothing.
TweenCore* Controllable(TweenCore* c) { return c && !c->Nested() ? c : nullptr; }
}  // namespace

void Tween::Kill(bool complete) {
    TweenCore* c = Controllable(Core());
    if (!c) return;
    auto& m = TweenManager::Instance();
    if (complete) m.Complete(c);
    m.Kill(c, true);
}

void Tween::Complete() {
    if (TweenCore* c = Controllable(Core())) TweenManager::Instance().Complete(c);
}

void Tween::Pause() {
    if (TweenCore* c = Controllable(Core())) c->playing = false;
}

void Tween::Play() {
    if (TweenCore* c = Controllable(Core())) c->playing = true;
}

void Tween::Restart(bool includeDelay) {
    if (TweenCore* c = Controllable(Core())) TweenManager::Instance().Restart(c, includeDelay);
}

void Tween::Rewind(bool includeDelay) {
    if (TweenCore* c = Controllable(Core())) TweenManager::Instance().Rewind(c, includeDelay);
}

void Tween::Goto(float seconds, bool andPlay) {
    TweenCore* c = Controllable(Core());
    if (!c) return;
    // Marking the delay as fully served makes the jump land in play time: Goto(3) with a delay of
    // 2 means 3 seconds of play, not 1.
    c->delayElapsed = c->delay;
    double to = std::isnan(seconds) ? 0.0 : std::max(0.0, static_cast<double>(seconds));
    TweenManager::Instance().Goto(c, to);
    // The jump may run callbacks or finish the tween, and either can kill it, so the core is
    // looked up again instead of reusing c. A tween that has reached its end is not set playing.
    if (TweenCore* still = Core()) still->playing = andPlay && !still->complete;
}

// ---- queries ----

bool Tween::IsActive() const { return Core() != nullptr; }

bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    if (!c || c->complete || !c->playing || c->linkHeld) return false;
    // A nested tween plays only while each sequence around it does, so one paused or finished
    // ancestor is enough to say no.
    for (TweenCore* p = c->parent; p; p = p->parent)
        if (!p->playing || p->complete) return false;
    return true;
}

bool Tween::IsComplete() const {
    TweenCore* c = Core();
    return c && c->complete;
}

float Tween::Elapsed(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    if (includeLoops) return static_cast<float>(c->total);
    // After the last loop the subtraction below would give 0: two loops of 2 seconds end at 4 - 2
    // * 2.
    if (c->complete) return c->duration;
    // Time inside the current loop: with a duration of 2, one loop done and a total of 3.5 this is
    // 1.5. The sum is done in double so that long runs lose little precision.
    return static_cast<float>(c->total - static_cast<double>(c->completedLoops) * c->duration);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    // Complete is tested before the zero duration, so a finished instant tween reads 1 and one yet
    // to run reads 0. The duration test also guards the divisions below.
    if (c->complete) return 1;
    if (c->duration <= 0) return 0;
    if (includeLoops && !c->Infinite()) return static_cast<float>(c->total / c->FullDuration());
    return static_cast<float>((c->total - static_cast<double>(c->completedLoops) * c->duration) / c->duration);
}

float Tween::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    return includeLoops ? static_cast<float>(c->FullDuration()) : c->duration;
}

float Tween::Delay() const {
    TweenCore* c = Core();
    return c ? c->delay : 0.0f;
}

int Tween::CompletedLoops() const {
    TweenCore* c = Core();
    return c ? c->completedLoops : 0;
}

int Tween::Loops() const {
    TweenCore* c = Core();
    // SetLoops never stores 0, so the 0 here stands for a dead handle, while -1 means endless.
    return c ? c->loops : 0;
}

}  // namespace engine
