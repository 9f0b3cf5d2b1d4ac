/*
 * Keeps one playback state per named clip and blends the enabled ones into a pose. Awake loads the
 * clips, and OnEnable joins AnimationSystem, which then calls Advance each frame. Play and
 * CrossFade only set times, weights and targets; Advance moves them on, feeds the mixer and resets
 * finished states. Clip events go out last, after the pose is applied, because their handlers may
 * call back into this object.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"

namespace engine {

Animation::~Animation() { AnimationSystem::Remove(this); }

void Animation::Awake() {
    for (const std::string& path : Clips) {
        auto clip = Resources::Load<AnimationClip>(path);
        if (!clip) {
            Log::Warningf("Animation on '{}': clip '{}' not found", Name(), path);
            continue;
        }
        AddClip(clip);
    }
}

void Animation::OnEnable() {
    AnimationSystem::Add(this);
    // OnDisable rewinds all states, so an automatic start after re-enabling begins at time zero.
    if (PlayAutomatically && !_states.empty()) Play();
}

void Animation::OnDisable() {
    AnimationSystem::Remove(this);
    Stop();
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->Name;
    if (State* s = Find(name)) {
        // Only the clip is swapped; time, weight and fade carry on if the state is playing.
        s->clip = std::move(clip);
        return;
    }
    State s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    _states.push_back(std::move(s));
}

Animation::State* Animation::Find(std::string_view name) {
    // An empty name means DefaultClip, or the first clip if that is unset. A DefaultClip that
    // matches no state gives null, not the first clip.
    if (name.empty()) {
        if (!DefaultClip.empty()) name = DefaultClip;
        else return _states.empty() ? nullptr : &_states.front();
    }
    for (State& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}

const Animation::State* Animation::Find(std::string_view name) const { return const_cast<Animation*>(this)->Find(name); }

WrapMode Animation::ModeOf(const State& s) const {
    // The clip's own mode wins over the component's, and Once applies when both say Default.
    WrapMode m = s.clip->Wrap == WrapMode::Default ? Wrap : s.clip->Wrap;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

bool Animation::Play(std::string_view name) {
    State* target = Find(name);
    if (!target) {
        Log::Warningf("Animation on '{}': no clip '{}' to play", Name(), name);
        return false;
    }
    // Rebuilding a state from its name and clip clears time, weights and the enabled flag
    // together.
    for (State& s : _states)
        if (&s != target) s = State{s.name, s.clip};
    if (!target->enabled) target->time = 0;
    target->enabled = true;
    target->weight = target->target = 1;
    target->fadeRate = 0;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    // Zero, negative and NaN lengths switch at once, which also keeps the division below valid.
    if (!(fadeLength > 0)) {
        Play(name);
        return;
    }
    State* target = Find(name);
    if (!target) {
        Log::Warningf("Animation on '{}': no clip '{}' to cross-fade to", Name(), name);
        return;
    }
    float rate = 1.0f / fadeLength;
    for (State& s : _states) {
        if (&s == target) continue;
        s.target = 0;
        s.fadeRate = rate;
    }
    // A clip that is already playing, even one fading out, keeps its time and weight and fades up
    // from there.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0;
        target->weight = 0;
    }
    target->target = 1;
    target->fadeRate = rate;
}

void Animation::Stop() {
    for (State& s : _states) s = State{s.name, s.clip};
}

void Animation::Stop(std::string_view name) {
    if (State* s = Find(name)) *s = State{s->name, s->clip};
}

bool Animation::IsPlaying(std::string_view name) const {
    const State* s = Find(name);
    return s && s->enabled;
}

bool Animation::IsPlaying() const {
    return std::any_of(_states.begin(), _states.end(), [](const State& s) { return s.enabled; });
}

float Animation::GetTime(std::string_view name) const {
    const State* s = Find(name);
    return s && s->enabled ? s->time : 0.0f;
}

void Animation::Advance(float deltaTime) {
    if (!IsPlaying()) return;
    struct Fired {
        AnimationEvent event;
    };
    // Events are copied, since a handler may replace the clip that holds them.
    std::vector<AnimationEvent> events;
    bool curves = false;
    if (!_bound) {
        _mixer.SetRoot(transform());
        _bound = true;
    }
    _mixer.BeginFrame();
    _mixer.BeginLayer();
    float total = 0;
    for (State& s : _states) {
        if (!s.enabled) continue;
        const AnimationClip& clip = *s.clip;
        WrapMode mode = ModeOf(s);
        float prev = s.time;
        // Play time keeps growing past the clip's length; ClipTime folds it for the pose, and
        // EventsBetween needs it unfolded to count passes.
        s.time += deltaTime;
        if (s.weight > 0 || s.target > 0) {
            std::vector<const AnimationEvent*> passed;
            clip.EventsBetween(prev, s.time, clip.IsLooping(mode), passed);
            for (const AnimationEvent* e : passed) events.push_back(*e);
        }
        if (s.fadeRate > 0) {
            // With a 0.5 second fade the rate is 2, so a 0.1 second step moves the weight by 0.2.
            s.weight = Mathf::MoveTowards(s.weight, s.target, s.fadeRate * deltaTime);
            if (s.weight == s.target) s.fadeRate = 0;
        }
        if (!clip.Curves.empty() && s.weight > 0) {
            _mixer.AddClip(clip, clip.ClipTime(s.time, mode), s.weight);
            total += s.weight;
            curves = true;
        }
        // Only Once ends by time; ClampForever stays enabled until it is stopped or faded out.
        bool ended = mode == WrapMode::Once && s.time >= clip.Length;
        bool faded = s.target == 0 && s.weight <= 0;
        if (ended || faded) s = State{s.name, s.clip};
    }
    // The layer weight is capped at 1: a lone clip at 0.4 passes 0.4, while 0.7 and 0.8 together
    // pass 1.
    _mixer.EndLayer(std::min(total, 1.0f));
    if (curves) _mixer.Apply();
    Ref<Animation> self(this);
    for (const AnimationEvent& e : events) {
        // A handler may destroy or disable this object, so self is tested before any member is
        // touched, and the remaining events are dropped.
        if (!self || !isActiveAndEnabled()) return;
        // The set insert succeeds only the first time, so each unheard function name is logged
        // once per component.
        if (!SendAnimationEvent(gameObject(), e) && self && _unheard.insert(e.functionName).second)
            Log::Warningf("Animation event '{}' on '{}' has no receiver", e.functionName, Name());
    }
}

}  // namespace engine
