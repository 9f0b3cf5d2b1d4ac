#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {

namespace {

// Frame times are floats: a tween of 0.5 s stepped 30 times by 1/60 s must land on its end,
// whichever way the sum rounds.
constexpr double kEps = 1e-6;
constexpr size_t kPrefetchAhead = 8;

void ResetCore(TweenCore& c) {
    c.live = true;
    c.killed = false;
    c.playing = true;
    c.started = false;
    c.startFired = false;
    c.complete = false;
    c.autoKill = true;
    c.relative = false;
    c.isFrom = false;
    c.linkHeld = false;
    c.inActiveList = false;
    c.updateType = UpdateType::Normal;
    c.loopType = LoopType::Restart;
    c.loops = 1;
    c.duration = 0;
    c.delay = 0;
    c.delayElapsed = 0;
    c.total = 0;
    c.completedLoops = 0;
    c.overshoot = Easing::DefaultOvershoot;
    c.period = 0;
    c.plugin = nullptr;
    c.targetKey = nullptr;
    c.hasLink = false;
    c.hasTarget = false;
    c.linkBehaviour = LinkBehaviour::KillOnDestroy;
    c.parent = nullptr;
    c.nested = false;
    c.items.clear();
    c.seqTime = 0;
    c.lastStart = 0;
}

void ResetFired(TweenCore* seq) {
    for (auto& it : seq->items) it.fired = false;
}

}  // namespace

TweenManager& TweenManager::Instance() {
    static TweenManager* m = new TweenManager();  // lives to the end: objects may kill tweens while dying
    return *m;
}

void TweenManager::Grow(size_t count) {
    auto block = std::make_unique<TweenCore[]>(count);
    size_t first = _slots.size();
    for (size_t i = 0; i < count; ++i) {
        block[i].slot = static_cast<std::uint32_t>(first + i);
        _slots.push_back(&block[i]);
    }
    // Handed out in address order.
    for (size_t i = count; i-- > 0;) _free.push_back(static_cast<std::uint32_t>(first + i));
    _blocks.push_back(std::move(block));
}

TweenCore* TweenManager::Create(TweenCore::Kind kind) {
    if (_free.empty()) Grow(std::max<size_t>(256, _slots.size() / 2));
    TweenCore* c = _slots[_free.back()];
    _free.pop_back();
    ResetCore(*c);
    c->kind = kind;
    c->ease = kind == TweenCore::Kind::Sequence ? Ease::Linear : _defaultEase;
    _pending.push_back(c);
    return c;
}

TweenCore* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= _slots.size()) return nullptr;
    TweenCore* c = _slots[slot];
    if (c->generation != generation || !c->live || c->killed) return nullptr;
    return c;
}

void TweenManager::Reserve(int count) {
    if (count <= 0) return;
    size_t want = static_cast<size_t>(count);
    _active.reserve(want);
    _pending.reserve(want);
    _slots.reserve(want);
    _free.reserve(want);
    if (_slots.size() < want) Grow(want - _slots.size());
}

int TweenManager::LiveCount() const {
    int n = 0;
    for (auto* c : _active) n += IsTopLevel(c) ? 1 : 0;
    for (auto* c : _pending) n += IsTopLevel(c) ? 1 : 0;
    return n;
}

void TweenManager::Detach(TweenCore* c) {
    // Blanked rather than erased: an update may be walking the list.
    for (auto& p : _pending)
        if (p == c) p = nullptr;
    if (c->inActiveList) {
        for (auto& a : _active)
            if (a == c) a = nullptr;
        _needsCompact = true;
    }
    c->inActiveList = false;
}

// ---- frame updates ----

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) { UpdateList(false, deltaTime, unscaledDeltaTime); }

void TweenManager::FixedUpdate(float fixedDeltaTime) { UpdateList(true, fixedDeltaTime, fixedDeltaTime); }

void TweenManager::UpdateList(bool fixedStep, float dt, float unscaledDt) {
    ++_updating;
    Merge();
    // Tweens made from callbacks wait in _pending, so this list keeps its size.
    // Linked and targeted tweens look at their objects only when a followed object went away
    // since this kind of pass last began (or goes away during this one).
    std::uint64_t& passStart = _goneAtPassStart[fixedStep ? 1 : 0];
    const std::uint64_t goneBefore = passStart;
    passStart = Object::FollowedGoneCount();
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        // The cores a few updates ahead are asked for early (a running tween reads one line).
        if (i + kPrefetchAhead < n) __builtin_prefetch(_active[i + kPrefetchAhead]);
        TweenCore* c = _active[i];
        if (!c || c->killed || c->Nested()) continue;
        if ((c->updateType == UpdateType::Fixed) != fixedStep) continue;
        UpdateOne(c, c->updateType == UpdateType::Unscaled ? unscaledDt : dt,
                  Object::FollowedGoneCount() != goneBefore);
    }
    --_updating;
    if (_updating == 0 && _needsCompact) Compact();
}

void TweenManager::Merge() {
    for (TweenCore* c : _pending) {
        if (!c || !c->live) continue;
        if (c->killed) Recycle(c);
        else if (c->Nested()) continue;  // its sequence owns it now
        else {
            c->inActiveList = true;
            _active.push_back(c);
        }
    }
    _pending.clear();
}

void TweenManager::Compact() {
    _needsCompact = false;
    size_t w = 0;
    for (TweenCore* c : _active) {
        if (!c || !c->live) continue;
        if (c->killed) Recycle(c);
        else if (c->Nested()) c->inActiveList = false;
        else _active[w++] = c;
    }
    _active.resize(w);
}

void TweenManager::Recycle(TweenCore* c) {
    for (auto& it : c->items)
        if (it.child) Recycle(it.child);
    c->items.clear();
    if (c->plugin) c->plugin->Release();
    c->plugin = nullptr;
    c->onStart = nullptr;
    c->onUpdate = nullptr;
    c->hasOnUpdate = false;
    c->onComplete = nullptr;
    c->onKill = nullptr;
    c->onStepComplete = nullptr;
    c->onWaypointChange = nullptr;
    c->targetHandle.reset();
    c->ownerHandle.reset();
    c->hasTarget = false;
    c->link.Reset();
    c->live = false;
    c->killed = true;
    c->inActiveList = false;
    if (++c->generation == 0) c->generation = 1;
    _free.push_back(c->slot);
}

[[gnu::always_inline]] inline void TweenManager::UpdateOne(TweenCore* c, float dt, bool objectsMayBeGone) {
    // The object link and the target first, so a dead object's tween dies even while paused.
    // Only a link that acts on deactivation needs its object every time.
    if (c->hasLink && (objectsMayBeGone || c->linkBehaviour != LinkBehaviour::KillOnDestroy || c->linkHeld)) {
        GameObject* go = c->link.Get();
        if (!go || go->IsDestroying()) {
            Kill(c, false);
            return;
        }
        if (!go->activeInHierarchy()) {
            switch (c->linkBehaviour) {
                case LinkBehaviour::KillOnDestroy: break;
                case LinkBehaviour::KillOnDisable: Kill(c, true); return;
                case LinkBehaviour::PauseOnDisable: c->playing = false; return;
                case LinkBehaviour::PauseOnDisablePlayOnEnable: c->linkHeld = true; return;
                case LinkBehaviour::CompleteOnDisable:
                    Complete(c);
                    Kill(c, true);
                    return;
            }
        } else {
            c->linkHeld = false;
        }
    }
    if (objectsMayBeGone && c->TargetGone()) {
        Kill(c, false);
        return;
    }
    if (!c->playing || c->complete) return;
    double step = dt > 0 ? dt : 0.0;
    // (a tween without a delay never reads how much of it went by)
    if (c->delay > 0 && c->delayElapsed < c->delay) {
        c->delayElapsed += step;
        if (c->delayElapsed < c->delay - kEps) return;
        step = std::max(0.0, c->delayElapsed - c->delay);
        c->delayElapsed = c->delay;
    }
    if (!Advance(c, c->total + step)) Goto(c, c->total + step);
}

// Most updates of a running tween stay inside its current loop: nothing starts, no loop ends
// and only the update callback may run. This is Goto for that case, without its general steps
// (the target was checked by the caller just before).
[[gnu::always_inline]] inline bool TweenManager::Advance(TweenCore* c, double target) {
    if (c->kind != TweenCore::Kind::Tweener || !c->started || !c->startFired || !c->plugin || c->duration <= 0)
        return false;
    const double duration = c->duration;
    const int loop = c->completedLoops;
    if (!(target < static_cast<double>(loop + 1) * duration - kEps)) return false;
    const std::uint32_t stamp = ++c->stamp;
    c->total = target;
    const double pos = std::max(0.0, target - static_cast<double>(loop) * duration);
    float u = static_cast<float>(pos / duration);
    if (u > 1.0f) u = 1.0f;
    if (c->loopType == LoopType::Yoyo && (loop % 2) == 1) u = 1.0f - u;
    const float eased = Easing::Evaluate(c->ease, u, c->overshoot, c->period);
    if (!c->plugin->Apply(*c, eased, c->loopType == LoopType::Incremental ? loop : 0) || c->killed ||
        c->stamp != stamp)
        return true;
    if (c->hasOnUpdate && !FireUpdate(c, stamp)) return true;
    c->complete = false;
    return true;
}

// ---- moving through time ----

bool TweenManager::Fire(TweenCore* c, std::function<void()>& slot, std::uint32_t stamp) {
    if (slot) {
        // Moved out while it runs, so the callback may replace it (or its tween's other
        // callbacks) safely; moving a function does not allocate.
        std::function<void()> run = std::move(slot);
        slot = nullptr;
        run();
        if (!slot) slot = std::move(run);
    }
    return !c->killed && c->stamp == stamp;
}

bool TweenManager::FireUpdate(TweenCore* c, std::uint32_t stamp) {
    if (!c->hasOnUpdate) return !c->killed && c->stamp == stamp;
    bool ok = Fire(c, c->onUpdate, stamp);
    c->hasOnUpdate = static_cast<bool>(c->onUpdate);  // the callback may have set another, or none
    return ok;
}

void TweenManager::Startup(TweenCore* c) {
    c->started = true;
    if (c->kind == TweenCore::Kind::Sequence) {
        // Items were kept in start order as they were added.
        c->seqTime = 0;
        ResetFired(c);
        return;
    }
    // A nested tween whose object is gone keeps quiet rather than reading a dead target.
    if (c->plugin && !c->TargetGone()) c->plugin->Startup(*c);
}

bool TweenManager::Goto(TweenCore* c, double target) {
    if (!c || c->killed) return false;
    const std::uint32_t stamp = ++c->stamp;
    if (c->TargetGone() && !c->Nested()) {
        Kill(c, false);
        return false;
    }
    if (c->duration <= 0 && c->loops < 0) c->loops = 1;  // an endless loop of nothing would never end
    const double full = c->FullDuration();
    if (target >= full - kEps) target = full;
    if (target < 0) target = 0;
    if (!c->started) Startup(c);
    if (!c->startFired) {
        c->startFired = true;
        if (!Fire(c, c->onStart, stamp)) return false;
    }
    const bool forward = target >= c->total;
    if (forward && c->duration > 0) {
        // Each loop passed on the way ends properly (its end value, its callbacks).
        while (c->Infinite() || c->completedLoops + 1 < c->loops) {
            int k = c->completedLoops;
            double boundary = static_cast<double>(k + 1) * c->duration;
            if (target < boundary - kEps) break;
            if (!ApplyAt(c, k, c->duration)) return false;
            c->completedLoops = k + 1;
            c->total = boundary;
            if (!Fire(c, c->onStepComplete, stamp)) return false;
            StartLoop(c, k + 1);
            if (c->killed || c->stamp != stamp) return false;
        }
    }
    c->total = target;
    const bool atEnd = !c->Infinite() && target >= full;
    int loop;
    double pos;
    if (atEnd) {
        loop = std::max(0, c->loops - 1);
        pos = c->duration;
    } else if (forward) {
        // The loops passed are counted above; what is left lies in the current one.
        loop = c->completedLoops;
        pos = std::max(0.0, target - static_cast<double>(loop) * c->duration);
    } else {
        loop = static_cast<int>(std::floor((target + kEps) / c->duration));
        pos = std::max(0.0, target - static_cast<double>(loop) * c->duration);
        c->completedLoops = loop;
    }
    if (!ApplyAt(c, loop, pos)) return false;
    if (!FireUpdate(c, stamp)) return false;
    if (!atEnd) {
        c->complete = false;
        return true;
    }
    if (c->complete) return true;
    c->complete = true;
    c->completedLoops = std::max(1, c->loops);
    if (!Fire(c, c->onStepComplete, stamp)) return false;
    if (!Fire(c, c->onComplete, stamp)) return false;
    if (c->autoKill && !c->Nested()) {
        Kill(c, true);
        return false;
    }
    return true;
}

bool TweenManager::ApplyAt(TweenCore* c, int loop, double pos) {
    const bool backLeg = c->loopType == LoopType::Yoyo && (loop % 2) == 1;
    if (c->kind == TweenCore::Kind::Sequence) return MoveSequence(c, backLeg ? c->duration - pos : pos);
    if (!c->plugin) return true;
    if (c->TargetGone()) {
        if (c->Nested()) return true;
        Kill(c, false);
        return false;
    }
    float u = c->duration > 0 ? static_cast<float>(pos / c->duration) : 1.0f;
    if (u > 1.0f) u = 1.0f;
    if (backLeg) u = 1.0f - u;
    float eased = Easing::Evaluate(c->ease, u, c->overshoot, c->period);
    const std::uint32_t stamp = c->stamp;
    bool ok = c->plugin->Apply(*c, eased, c->loopType == LoopType::Incremental ? loop : 0);
    return ok && !c->killed && c->stamp == stamp;
}

void TweenManager::StartLoop(TweenCore* c, int loop) {
    if (c->kind == TweenCore::Kind::Tweener) {
        if (c->plugin) c->plugin->OnLoopStart(*c, loop);
        return;
    }
    if (c->loopType == LoopType::Yoyo) {
        if (loop % 2 == 0) ResetFired(c);
        return;
    }
    // Restart: every nested tween goes back to its start, the latest first.
    MoveSequence(c, -1);
    ResetFired(c);
}

bool TweenManager::MoveSequence(TweenCore* seq, double to) {
    const std::uint32_t stamp = seq->stamp;
    const double from = seq->seqTime;
    seq->seqTime = to;
    auto& items = seq->items;
    if (to >= from) {
        // A long frame stops at every start and end on the way, so what happens in it happens
        // in time order (a callback at 0.3 s before the end of a tween at 0.5 s).
        double at = from;
        for (;;) {
            double stop = to;
            for (const SequenceItem& it : items) {
                double ends[2] = {it.start, it.start + it.duration};
                for (double b : ends)
                    if (b > at + kEps && b < stop) stop = b;
            }
            if (!PassForward(seq, stop, stamp)) return false;
            if (stop >= to) break;
            at = stop;
        }
    } else {
        for (size_t i = items.size(); i-- > 0;) {
            SequenceItem& it = items[i];
            TweenCore* ch = it.child;
            if (!ch || !ch->started) continue;
            if (it.duration <= 0) {
                // No time to go back through: moved before it, it is undone, to run again.
                if (to < it.start - kEps && (ch->complete || ch->total > 0)) ResetChild(ch);
                continue;
            }
            if (ch->complete && to >= it.start + it.duration) continue;
            if (ch->total <= 0 && !ch->complete && to <= it.start) continue;
            Goto(ch, std::clamp(to - it.start, 0.0, it.duration));
            if (seq->killed || seq->stamp != stamp) return false;
        }
        // Back at the start: its callbacks run again on the next pass.
        if (to <= kEps) ResetFired(seq);
    }
    return true;
}

void TweenManager::ResetChild(TweenCore* ch) {
    ch->complete = false;
    ch->total = 0;
    ch->completedLoops = 0;
    if (ch->kind == TweenCore::Kind::Sequence) {
        MoveSequence(ch, -1);
        ch->seqTime = 0;
        return;
    }
    if (ch->plugin && !ch->TargetGone()) {
        ch->plugin->OnLoopStart(*ch, 0);
        ch->plugin->Apply(*ch, 0.0f, 0);
    }
}

bool TweenManager::PassForward(TweenCore* seq, double to, std::uint32_t stamp) {
    // Items are in start order; callbacks run once per pass, so a callback that moves the
    // sequence again cannot run twice.
    auto& items = seq->items;
    for (size_t i = 0; i < items.size(); ++i) {
        SequenceItem& it = items[i];
        if (it.start > to + kEps) break;
        if (!it.child) {
            if (it.fired) continue;
            it.fired = true;
            if (it.callback) it.callback();
            if (seq->killed || seq->stamp != stamp) return false;
            continue;
        }
        TweenCore* ch = it.child;
        if (ch->complete && to >= it.start + it.duration) continue;
        Goto(ch, std::clamp(to - it.start, 0.0, it.duration));
        if (seq->killed || seq->stamp != stamp) return false;
    }
    return true;
}

bool TweenManager::Complete(TweenCore* c) {
    if (!c || c->killed || c->Infinite()) return false;
    if (c->complete) {
        if (c->autoKill && !c->Nested()) Kill(c, true);
        return true;
    }
    c->delayElapsed = c->delay;
    Goto(c, c->FullDuration());
    return true;
}

void TweenManager::Rewind(TweenCore* c, bool includeDelay) {
    if (!c || c->killed) return;
    ++c->stamp;
    if (c->started && (c->total > 0 || c->complete)) {
        c->total = 0;
        c->completedLoops = 0;
        c->complete = false;
        if (c->kind == TweenCore::Kind::Sequence) {
            MoveSequence(c, -1);
            ResetFired(c);
        } else {
            if (c->plugin) c->plugin->OnLoopStart(*c, 0);
            ApplyAt(c, 0, 0);
        }
        if (c->killed) return;
    }
    c->playing = false;
    c->startFired = false;
    if (includeDelay) c->delayElapsed = 0;
}

void TweenManager::Restart(TweenCore* c, bool includeDelay) {
    if (!c || c->killed) return;
    Rewind(c, includeDelay);
    if (!c->killed) c->playing = true;
}

void TweenManager::Kill(TweenCore* c, bool fireCallbacks) {
    if (!c || !c->live || c->killed) return;
    c->killed = true;
    c->playing = false;
    ++c->stamp;
    _needsCompact = true;
    // The core stays as it is until the update that recycles it, so a callback running on it
    // (or a sequence walking it) never sees it reused.
    for (auto& it : c->items)
        if (it.child) Kill(it.child, fireCallbacks);
    if (fireCallbacks && c->onKill) {
        std::function<void()> run = std::move(c->onKill);
        c->onKill = nullptr;
        run();
    }
}

void TweenManager::KillAll() {
    std::vector<TweenCore*> all;
    ForEachTopLevel([&](TweenCore* c) { all.push_back(c); });
    for (TweenCore* c : all) Kill(c, true);
}

}  // namespace engine
