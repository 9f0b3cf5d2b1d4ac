#pragma once
// The record behind a tween handle (engine-internal). Cores are pooled by the tween manager and
// reused; a handle holds the slot and its generation, so it reads as dead once the core is gone.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class GameObject;
class TweenPlugin;
struct TweenCore;

// One entry of a sequence's timeline: a nested tween or a callback, at its start time.
struct SequenceItem {
    double start = 0;
    double duration = 0;                // whole length of the nested tween (loops included)
    TweenCore* child = nullptr;         // null for a callback
    std::function<void()> callback;
    bool fired = false;                 // the callback ran in this pass of the sequence
};

// Laid out by use: the first cache line holds all that an update of a running tween reads,
// the second what starts, delays, handles and callbacks read, the third what linked and
// targeted tweens check; the rest is read only at starts, ends and in sequences.
struct alignas(64) TweenCore {
    enum class Kind : std::uint8_t { Tweener, Sequence };

    // ---- first line ----
    std::uint32_t stamp = 0;      // bumped by every move, so a move started from a callback is noticed
    float duration = 0;
    float delay = 0;
    int completedLoops = 0;
    float overshoot = 1.70158f;
    float period = 0;
    Ease ease = Ease::OutQuad;
    UpdateType updateType = UpdateType::Normal;
    LoopType loopType = LoopType::Restart;
    Kind kind = Kind::Tweener;
    bool live = false;            // handed out and not killed
    bool killed = false;
    bool playing = true;
    bool started = false;         // start values taken
    bool startFired = false;      // OnStart ran
    bool complete = false;
    bool hasLink = false;
    bool hasTarget = false;       // targetHandle or ownerHandle is set
    bool nested = false;          // parent is set
    bool hasOnUpdate = false;     // onUpdate is set
    double total = 0;             // time played, loops included, delay excluded
    TweenPlugin* plugin = nullptr;

    // ---- second line ----
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    int loops = 1;                // -1: forever
    LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
    bool autoKill = true;
    bool relative = false;
    bool isFrom = false;
    bool linkHeld = false;        // held by PauseOnDisablePlayOnEnable while the object is inactive
    bool inActiveList = false;
    double delayElapsed = 0;
    TweenCore* parent = nullptr;                  // the sequence this tween is nested in
    std::function<void()> onUpdate;

    // ---- third line ----
    std::shared_ptr<ObjectHandle> targetHandle;   // a scene object target dies with its object
    std::shared_ptr<ObjectHandle> ownerHandle;    // the game object of a component target
    Ref<GameObject> link;
    const void* targetKey = nullptr;

    // ---- the rest ----
    std::function<void()> onStart, onComplete, onKill, onStepComplete;
    std::function<void(int)> onWaypointChange;

    // Sequences.
    std::vector<SequenceItem> items;
    double seqTime = 0;                           // where the sequence's playhead is
    double lastStart = 0;                         // where Join puts the next tween

    bool Nested() const { return nested; }
    bool Infinite() const { return loops < 0; }
    // The whole length, loops included (infinity for endless loops, 0 for a zero duration).
    double FullDuration() const {
        if (duration <= 0) return 0;
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return static_cast<double>(duration) * loops;
    }
    // A scene object target or owner that is destroyed (or being destroyed) ends the tween.
    bool TargetGone() const {
        if (!hasTarget) return false;
        if (targetHandle && (!targetHandle->target || targetHandle->target->IsDestroying())) return true;
        if (ownerHandle && (!ownerHandle->target || ownerHandle->target->IsDestroying())) return true;
        return false;
    }
};

}  // namespace engine
