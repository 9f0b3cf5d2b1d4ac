#pragma once
// Owns every tween (engine-internal): the pool of cores, the running list, the frame update and
// the moves through time that all handles and sequences share. Game code uses Tween, Sequence
// and Tweens.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class TweenManager {
public:
    static TweenManager& Instance();

    // A fresh core, waiting for the next update to start.
    TweenCore* Create(TweenCore::Kind kind);
    // The live core of a handle, or null.
    TweenCore* Resolve(std::uint32_t slot, std::uint32_t generation) const;

    // Frame updates: normal and unscaled tweens, then fixed-step tweens.
    void Update(float deltaTime, float unscaledDeltaTime);
    void FixedUpdate(float fixedDeltaTime);

    // Moves a tween to `total` seconds of play (loops included), running what lies between.
    // False when a callback killed the tween or moved it elsewhere.
    bool Goto(TweenCore* c, double total);
    bool Complete(TweenCore* c);
    void Rewind(TweenCore* c, bool includeDelay);
    void Restart(TweenCore* c, bool includeDelay);
    // fireCallbacks: OnKill runs (not when the tween died with its object).
    void Kill(TweenCore* c, bool fireCallbacks = true);

    // Tweens that are not nested in a sequence, waiting or running, not killed.
    template <typename F>
    void ForEachTopLevel(F&& f) {
        size_t na = _active.size(), np = _pending.size();
        for (size_t i = 0; i < na && i < _active.size(); ++i)
            if (IsTopLevel(_active[i])) f(_active[i]);
        for (size_t i = 0; i < np && i < _pending.size(); ++i)
            if (IsTopLevel(_pending[i])) f(_pending[i]);
    }
    int LiveCount() const;
    // Takes a tween out of the running lists (it joined a sequence, which runs it from now on).
    void Detach(TweenCore* c);
    int PoolSize() const { return static_cast<int>(_slots.size()); }
    void Reserve(int count);
    void KillAll();

    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease e) { _defaultEase = e == Ease::Unset ? Ease::OutQuad : e; }

private:
    TweenManager() = default;
    static bool IsTopLevel(const TweenCore* c) { return c && c->live && !c->killed && !c->Nested(); }
    void UpdateList(bool fixedStep, float dt, float unscaledDt);
    void Merge();
    void Compact();
    void Recycle(TweenCore* c);
    void UpdateOne(TweenCore* c, float dt, bool objectsMayBeGone);
    bool Advance(TweenCore* c, double target);
    void Startup(TweenCore* c);
    bool ApplyAt(TweenCore* c, int loop, double position);
    bool MoveSequence(TweenCore* seq, double to);
    bool PassForward(TweenCore* seq, double to, std::uint32_t stamp);
    void ResetChild(TweenCore* ch);
    void StartLoop(TweenCore* c, int loop);
    bool Fire(TweenCore* c, std::function<void()>& slot, std::uint32_t stamp);
    bool FireUpdate(TweenCore* c, std::uint32_t stamp);

    void Grow(size_t count);

    std::vector<std::unique_ptr<TweenCore[]>> _blocks;  // cores live in blocks, made together
    std::vector<TweenCore*> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<TweenCore*> _active;
    std::vector<TweenCore*> _pending;
    std::vector<TweenCore*> _recycleScratch;
    std::uint64_t _goneAtPassStart[2] = {0, 0};  // Object::FollowedGoneCount() when the last normal / fixed pass began
    int _updating = 0;
    bool _needsCompact = false;  // something died or left the list since the last compaction
    Ease _defaultEase = Ease::OutQuad;
};

}  // namespace engine
