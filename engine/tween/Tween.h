#pragma once
// A handle to a tween: a value moving from where it is to an end over a duration, with an
// ease, loops, a delay and callbacks. Handles are weak: once the tween is finished or killed
// every call on its handle does nothing and every query reads as "not running", so a handle
// may be kept as long as one likes.
//
//   Tween::To<float>([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 4.0f)
//       .SetEase(Ease::InQuad).SetLink(gameObject()).OnComplete([this] { Stop(); });
//
// A tween made during a frame starts on the next tween update (its delay counts from there);
// one of zero duration completes on that update. Settings are meant to be made at once, before
// the tween starts.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/ValuePlugin.h"

namespace engine {

class GameObject;
class Object;
struct TweenCore;

class Tween {
public:
    Tween() = default;

    // Tweens the value that `getter` reads to `end`, writing it through `setter`. The start is
    // read when the tween starts. T: float, double, int, Vector2, Vector3, Vector4, Color,
    // Quaternion (along the shorter arc).
    template <typename T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration);

    // Moves a position through the waypoints, starting from where it is when the tween starts,
    // at an even speed. OnWaypointChange reports each point reached, the start being 0.
    static Tween Path(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                      std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear,
                      int resolution = 10);
    // Knocks a value by `punch` and lets it spring back to its start.
    static Tween Punch(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                       const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchRotation(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                               const Vector3& punchDegrees, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    // Shakes a value around its start by up to `strength` per axis.
    static Tween Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, float duration,
                       const Vector3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                               float duration, const Vector3& strengthDegrees, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);

    // ---- settings ----
    Tween& SetEase(Ease ease);
    // Back eases: overshoot; Elastic eases: amplitude and period; Flash eases: flashes.
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    Tween& SetDelay(float seconds);
    // loops: -1 forever (not inside a sequence).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end is an offset from the start.
    Tween& SetRelative(bool relative = true);
    // Killed when complete (default). A tween kept alive can be rewound and restarted.
    Tween& SetAutoKill(bool autoKill = true);
    Tween& SetUpdate(UpdateType type);
    // true: real time, unaffected by the time scale.
    Tween& SetUpdate(bool ignoreTimeScale);
    // Ties the tween's life to an object: killed when it is destroyed; deactivation as said.
    Tween& SetLink(GameObject* gameObject, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    // What the tween acts on, for Tweens::Kill(target). A scene object target also ends the
    // tween when it is destroyed.
    Tween& SetTarget(const Object* target);
    Tween& SetTarget(const void* target);
    // Runs from its end to where the value is now; the start is written at once. Call
    // SetRelative first when wanted.
    Tween& From();
    // Runs from `start` to its end; `start` is written at once.
    Tween& From(const TweenValue& start);
    // Path tweens: also faces along the path, looking `lookAhead` of its length ahead.
    Tween& OrientToPath(std::function<void(const Quaternion&)> setRotation, float lookAhead = 0.01f,
                        const Vector3& up = Vector3::Up());

    // ---- callbacks ----
    Tween& OnStart(std::function<void()> callback);     // first play, after the delay
    Tween& OnUpdate(std::function<void()> callback);    // every update, after the value is written
    Tween& OnStepComplete(std::function<void()> callback);  // end of every loop
    Tween& OnComplete(std::function<void()> callback);  // end of the last loop
    Tween& OnKill(std::function<void()> callback);      // killed or finished (not when its object died)
    Tween& OnWaypointChange(std::function<void(int)> callback);

    // ---- control (nothing on a dead handle or on a tween nested in a sequence) ----
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void Restart(bool includeDelay = true);
    void Rewind(bool includeDelay = true);
    // Jumps to `seconds` of play (loops included, delay skipped).
    void Goto(float seconds, bool andPlay = false);

    // ---- queries ----
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Elapsed(bool includeLoops = true) const;
    // 0..1 of the whole tween (of the current loop for endless loops or includeLoops false).
    float ElapsedPercentage(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int CompletedLoops() const;
    int Loops() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return _slot == o._slot && _generation == o._generation; }

protected:
    TweenCore* Core() const;
    static Tween Wrap(TweenCore* core);
    static Tween Make(TweenPlugin* plugin, float duration);

    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;

    friend class Sequence;
    friend class Tweens;
};

template <typename T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration) {
    if (!getter || !setter) {
        Log::Warning("Tween::To needs a getter and a setter");
        return {};
    }
    auto* p = PluginPool<ValuePlugin<T>>::Acquire();
    p->getter = std::move(getter);
    p->setter = std::move(setter);
    p->givenEnd = end;
    return Make(p, duration);
}

}  // namespace engine
