/*
 * Runs an animator controller: layer times move, transitions are picked, the pose is mixed, and
 * callbacks are delivered last. State changes are written to the layer records at once, while
 * enter, update, exit and clip event notes go into a queue that Flush empties. Callbacks therefore
 * run after the records are consistent, and may call Play, swap the controller or destroy the
 * animator. State times are normalized: 1 is one pass through the state's length, 1.5 is halfway
 * through the second. Parameter values, layer records and the behaviour table share the
 * controller's indices, so a controller change rebuilds them together.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Handed out by reference for a bad layer or state index, so it has to outlive every call.
const AnimatorStateData kNoState;
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    // A zero path hash marks an info without a state, which must not match a name.
    return fullPathHash != 0 && (h == fullPathHash || h == shortNameHash);
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Reading the bytes as unsigned keeps the hash the same on platforms where char is signed:
    // byte 0xE9 must not enter as 0xFFFFFFE9.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The top bit may be set, so a negative id is a normal one and its sign says nothing about
    // validity.
    return static_cast<int>(h);
}

// ---- set-up ----

Animator::~Animator() { AnimationSystem::Remove(this); }

void Animator::Awake() {
    // A controller set from code before waking wins over the resource path.
    if (!_controller && !Controller.empty()) {
        auto c = Resources::Load<AnimatorController>(Controller);
        if (!c) Log::Warningf("Animator on '{}': controller '{}' not found", Name(), Controller);
        SetController(c);
    }
}

void Animator::OnEnable() {
    AnimationSystem::Add(this);
    // Only a second enable starts over; at the first one SetController has already done the reset,
    // if there is a controller.
    if (_wasDisabled && !KeepStateOnDisable) Rebind();
    _wasDisabled = false;
}

void Animator::OnDisable() {
    AnimationSystem::Remove(this);
    _wasDisabled = true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    // During a flush one of these behaviours may be the caller, so destroying them here would pull
    // the object from under its own running method. They are parked until Flush ends.
    if (_flushing) _retired.push_back(std::move(_behaviours));
    _behaviours.clear();
    // Waiting notes hold layer and state indices of the old controller and would reach the wrong
    // behaviours in the new table.
    _queue.clear();
    _hasCurves = false;
    _mixer.SetRoot(transform());
    // Without a controller there are zero layers, so the range checks in the layer and state
    // methods turn calls away.
    if (!_controller) {
        _values.clear();
        _layers.clear();
        return;
    }
    _behaviours.resize(_controller->Layers.size());
    for (size_t li = 0; li < _controller->Layers.size(); ++li) {
        const auto& layer = _controller->Layers[li];
        _behaviours[li].resize(layer.States.size());
        for (size_t si = 0; si < layer.States.size(); ++si) {
            const auto& s = layer.States[si];
            // One clip with curves, in a state or a blend motion, is enough to make Pose do its
            // work; otherwise Pose returns at once.
            if (s.Clip && !s.Clip->Curves.empty()) _hasCurves = true;
            for (const auto& m : s.BlendMotions)
                if (m.Clip && !m.Clip->Curves.empty()) _hasCurves = true;
            for (const std::string& name : s.Behaviours) {
                auto b = StateMachineBehaviour::Create(name);
                if (!b) {
                    Log::Warningf("Animator on '{}': no state behaviour type '{}' (state '{}')", Name(), name, s.Name);
                    continue;
                }
                _behaviours[li][si].push_back(std::move(b));
            }
        }
    }
    // Comes last because the Enter notes it sends look up the table filled above.
    Rebind();
}

void Animator::ResetRun() {
    // Value i belongs to parameter i of the controller; code that holds a parameter index reads
    // this array without a further check.
    _values.assign(_controller ? _controller->Parameters.size() : 0, Value{});
    if (!_controller) return;
    for (size_t i = 0; i < _values.size(); ++i) {
        const auto& p = _controller->Parameters[i];
        _values[i] = {p.DefaultFloat, p.DefaultInt, p.DefaultBool};
    }
    _layers.assign(_controller->Layers.size(), LayerRun{});
    for (size_t li = 0; li < _layers.size(); ++li) {
        const auto& layer = _controller->Layers[li];
        _layers[li].weight = layer.DefaultWeight;
        // A layer without states gets -1, which AdvanceLayer and Pose skip.
        _layers[li].state = layer.States.empty() ? -1 : layer.DefaultState;
    }
}

// Starts over without sending Exit to the states that were playing, and drops notes still in the
// queue. Layers with a default state get an Enter; when called from a callback, those wait for the
// running flush.
void Animator::Rebind() {
    if (!_controller) return;
    _queue.clear();
    ResetRun();
    for (size_t li = 0; li < _layers.size(); ++li)
        if (_layers[li].state >= 0) _queue.push_back({Note::Enter, static_cast<int>(li), _layers[li].state, 0, {}});
    Flush();
}

// ---- parameters ----

void Animator::Warn(int key, const std::string& text) const {
    // The set keeps one warning per key, so a second, different problem with the same id stays
    // silent. It is mutable because the const getters warn too.
    if (_warned.insert(key).second) Log::Warning(text);
}

int Animator::ParamIndex(int id) const { return _controller ? _controller->FindParameter(id) : -1; }

// Checks both existence and type. The setters and getters use the result only as a yes or no, and
// a non-null answer guarantees that ParamIndex gives a valid index.
const AnimatorParameter* Animator::Param(int id, AnimatorParameterType type, const char* what) const {
    int i = ParamIndex(id);
    if (i < 0) {
        Warn(id, fmt::format("Animator on '{}': no parameter of hash {} ({})", Name(), id, what));
        return nullptr;
    }
    const AnimatorParameter& p = _controller->Parameters[static_cast<size_t>(i)];
    if (p.Type != type) {
        Warn(id, fmt::format("Animator on '{}': parameter '{}' is not a {}", Name(), p.Name, what));
        return nullptr;
    }
    return &p;
}

bool Animator::HasParameter(int id) const { return ParamIndex(id) >= 0; }

// Warns with the readable name first. The id is returned even when unknown; the call that receives
// it then fails in Param, whose own warning is swallowed because the key is already used.
int Animator::Named(std::string_view name) const {
    int id = StringToHash(name);
    if (ParamIndex(id) < 0) Warn(id, fmt::format("Animator on '{}': no parameter '{}'", Name(), name));
    return id;
}

void Animator::SetFloat(int id, float value) {
    if (Param(id, AnimatorParameterType::Float, "float")) _values[static_cast<size_t>(ParamIndex(id))].f = value;
}
float Animator::GetFloat(int id) const {
    return Param(id, AnimatorParameterType::Float, "float") ? _values[static_cast<size_t>(ParamIndex(id))].f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (Param(id, AnimatorParameterType::Int, "int")) _values[static_cast<size_t>(ParamIndex(id))].i = value;
}
int Animator::GetInteger(int id) const {
    return Param(id, AnimatorParameterType::Int, "int") ? _values[static_cast<size_t>(ParamIndex(id))].i : 0;
}
void Animator::SetBool(int id, bool value) {
    if (Param(id, AnimatorParameterType::Bool, "bool")) _values[static_cast<size_t>(ParamIndex(id))].b = value;
}
bool Animator::GetBool(int id) const {
    return Param(id, AnimatorParameterType::Bool, "bool") ? _values[static_cast<size_t>(ParamIndex(id))].b : false;
}
void Animator::SetTrigger(int id) {
    // A trigger lives in the bool slot. Nothing reacts here: the value is looked at when the next
    // Advance tests transitions.
    if (Param(id, AnimatorParameterType::Trigger, "trigger")) _values[static_cast<size_t>(ParamIndex(id))].b = true;
}
void Animator::ResetTrigger(int id) {
    if (Param(id, AnimatorParameterType::Trigger, "trigger")) _values[static_cast<size_t>(ParamIndex(id))].b = false;
}

// ---- layers ----

int Animator::LayerCount() const { return static_cast<int>(_layers.size()); }

std::string Animator::GetLayerName(int layer) const {
    if (!_controller || layer < 0 || layer >= LayerCount()) return {};
    return _controller->Layers[static_cast<size_t>(layer)].Name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    if (!_controller) return -1;
    for (size_t i = 0; i < _controller->Layers.size(); ++i)
        if (_controller->Layers[i].Name == name) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    // The base layer counts as full weight whatever is stored for it, matching what Pose passes to
    // the mixer.
    return layer == 0 ? 1.0f : _layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) {
        // Layer warnings share the key set with parameter ids, so the number is turned into a
        // made-up name and hashed.
        Warn(StringToHash("layer#" + std::to_string(layer)),
             fmt::format("Animator on '{}': no layer {}", Name(), layer));
        return;
    }
    _layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// ---- states ----

const AnimatorStateData& Animator::StateData(int layer, int state) const {
    if (!_controller || layer < 0 || layer >= LayerCount() || state < 0) return kNoState;
    const auto& states = _controller->Layers[static_cast<size_t>(layer)].States;
    return static_cast<size_t>(state) < states.size() ? states[static_cast<size_t>(state)] : kNoState;
}

float Animator::StateRate(int layer, int state) const {
    const AnimatorStateData& s = StateData(layer, state);
    // The parameter multiplies the state's own speed: speed 2 with a parameter of 0.5 runs at 1,
    // and a negative product runs backwards. The animator's Speed is not in here, since Advance
    // has already put it into dt.
    float mult = s.SpeedParameter >= 0 ? _values[static_cast<size_t>(s.SpeedParameter)].f : 1.0f;
    return s.Speed * mult;
}

// Time is passed in rather than read from the layer, so that a queued note can report the moment
// it was made, even if the layer has moved on.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const AnimatorStateData& s = StateData(layer, state);
    info.fullPathHash = s.FullPathHash;
    info.shortNameHash = s.NameHash;
    info.normalizedTime = time;
    info.length = s.Length();
    info.speed = s.Speed;
    info.speedMultiplier = s.SpeedParameter >= 0 ? _values[static_cast<size_t>(s.SpeedParameter)].f : 1.0f;
    info.loop = s.Loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const LayerRun& L = _layers[static_cast<size_t>(layer)];
    return Info(layer, L.state, L.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const LayerRun& L = _layers[static_cast<size_t>(layer)];
    return L.next >= 0 ? Info(layer, L.next, L.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<size_t>(layer)].next >= 0;
}

bool Animator::HasState(int layer, int stateHash) const {
    return _controller && layer >= 0 && layer < LayerCount() &&
           _controller->Layers[static_cast<size_t>(layer)].FindState(stateHash) >= 0;
}

// Searches one layer, or all of them in order for a negative index, and the first hit wins. With
// three layers, -1 searches 0 to 2, while 5 searches nothing. The outputs are written only on
// success.
bool Animator::Find(int hash, int layer, int& outLayer, int& outState) const {
    if (!_controller) return false;
    int from = layer < 0 ? 0 : layer, to = layer < 0 ? LayerCount() - 1 : layer;
    for (int li = from; li <= to && li < LayerCount(); ++li) {
        int s = _controller->Layers[static_cast<size_t>(li)].FindState(hash);
        if (s >= 0) {
            outLayer = li;
            outState = s;
            return true;
        }
    }
    return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int li, si;
    if (!Find(StringToHash(stateName), layer, li, si)) {
        Log::Warningf("Animator on '{}': no state '{}' to play (layer {})", Name(), stateName, layer);
        return;
    }
    // Hands on the full path hash and the layer found, so the second lookup is confined to that
    // layer.
    Play(_controller->Layers[static_cast<size_t>(li)].States[static_cast<size_t>(si)].FullPathHash, li,
         normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int li, si;
    if (!Find(stateHash, layer, li, si)) {
        Log::Warningf("Animator on '{}': no state of hash {} to play (layer {})", Name(), stateHash, layer);
        return;
    }
    LayerRun& L = _layers[static_cast<size_t>(li)];
    float t = normalizedTime;
    // Negative infinity is kKeepTime, meaning no time was given. A state already playing alone is
    // left untouched; one being faded to becomes current at the time it has reached, say 0.3; any
    // other case starts at 0.
    if (std::isinf(t) && t < 0) {
        if (L.state == si && L.next < 0) return;
        t = L.next == si ? L.nextTime : 0.0f;
    }
    SwitchTo(li, si, t);
    // Callbacks run before Play returns, unless a flush is already running and picks them up.
    Flush();
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float offset) {
    int li, si;
    if (!Find(StringToHash(stateName), layer, li, si)) {
        Log::Warningf("Animator on '{}': no state '{}' to cross-fade to (layer {})", Name(), stateName, layer);
        return;
    }
    CrossFade(_controller->Layers[static_cast<size_t>(li)].States[static_cast<size_t>(si)].FullPathHash, duration,
              li, offset);
}

void Animator::CrossFade(int stateHash, float duration, int layer, float offset) {
    int li, si;
    if (!Find(stateHash, layer, li, si)) {
        Log::Warningf("Animator on '{}': no state of hash {} to cross-fade to (layer {})", Name(), stateHash, layer);
        return;
    }
    LayerRun& L = _layers[static_cast<size_t>(li)];
    if ((L.state == si && L.next < 0) || L.next == si) return;
    // An infinite offset, kKeepTime included, would spoil the state's time for good.
    if (!std::isfinite(offset)) offset = 0;
    StartFade(li, si, duration, offset);
    Flush();
}

std::vector<StateMachineBehaviour*> Animator::GetBehaviours(int fullPathHash, int layer) const {
    std::vector<StateMachineBehaviour*> out;
    if (!_controller || layer < 0 || layer >= LayerCount()) return out;
    int s = _controller->Layers[static_cast<size_t>(layer)].FindState(fullPathHash);
    if (s < 0) return out;
    // The pointers stay owned by the animator and last only until the controller is replaced.
    for (const auto& b : _behaviours[static_cast<size_t>(layer)][static_cast<size_t>(s)]) out.push_back(b.get());
    return out;
}

// ---- running ----

void Animator::SwitchTo(int li, int dest, float time) {
    LayerRun& L = _layers[static_cast<size_t>(li)];
    if (L.next >= 0) {
        if (L.next != dest) _queue.push_back({Note::Exit, li, L.next, L.nextTime, {}});
        bool wasNext = L.next == dest;
        L.next = -1;
        if (wasNext) {
            // The state faded to was entered already.
            _queue.push_back({Note::Exit, li, L.state, L.time, {}});
            L.state = dest;
            L.time = time;
            return;
        }
    }
    if (L.state >= 0) _queue.push_back({Note::Exit, li, L.state, L.time, {}});
    L.state = dest;
    L.time = time;
    _queue.push_back({Note::Enter, li, dest, time, {}});
}

void Animator::StartFade(int li, int dest, float duration, float offset) {
    // Written as a negation so that a NaN duration also becomes a direct switch.
    if (!(duration > 0)) {
        SwitchTo(li, dest, offset);
        return;
    }
    LayerRun& L = _layers[static_cast<size_t>(li)];
    // A layer holds one fade at a time, so a running one is completed first: while A fades to B, a
    // fade to C makes B current and then blends B into C.
    if (L.next >= 0) FinishFade(li);
    if (L.state == dest) {
        // Fading from a state into itself restarts it.
        SwitchTo(li, dest, offset);
        return;
    }
    L.next = dest;
    L.nextTime = offset;
    L.fade = duration;
    L.fadeElapsed = 0;
    // The target is entered when the fade starts, and the source leaves when it finishes, so both
    // are active in between.
    _queue.push_back({Note::Enter, li, dest, offset, {}});
}

void Animator::FinishFade(int li) {
    LayerRun& L = _layers[static_cast<size_t>(li)];
    if (L.next < 0) return;
    _queue.push_back({Note::Exit, li, L.state, L.time, {}});
    // The target keeps the time it gained during the fade, and gets no second Enter.
    L.state = L.next;
    L.time = L.nextTime;
    L.next = -1;
}

bool Animator::Holds(const AnimatorTransition& t, int li, float prev, float now) const {
    for (const AnimatorCondition& c : t.Conditions) {
        // A condition without a parameter blocks the whole transition.
        if (c.Parameter < 0) return false;
        const AnimatorParameter& p = _controller->Parameters[static_cast<size_t>(c.Parameter)];
        const Value& v = _values[static_cast<size_t>(c.Parameter)];
        float num = p.Type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool flag = v.b;
        bool ok = false;
        switch (c.Mode) {
            case AnimatorConditionMode::If: ok = flag; break;
            case AnimatorConditionMode::IfNot: ok = !flag; break;
            case AnimatorConditionMode::Greater: ok = num > c.Threshold; break;
            case AnimatorConditionMode::Less: ok = num < c.Threshold; break;
            // Equality tests work on int parameters only, against the threshold cut to a whole
            // number.
            case AnimatorConditionMode::Equals: ok = p.Type == AnimatorParameterType::Int && v.i == static_cast<int>(c.Threshold); break;
            case AnimatorConditionMode::NotEqual: ok = p.Type == AnimatorParameterType::Int && v.i != static_cast<int>(c.Threshold); break;
        }
        if (!ok) return false;
    }
    if (t.HasExitTime) {
        // The exit time must be passed in this update; in a looping state an exit time
        // below 1 comes round every pass.
        if (!(now > prev)) return false;
        float e = std::max(t.ExitTime, 0.0f);
        if (StateData(li, _layers[static_cast<size_t>(li)].state).Loop && e < 1) {
            // Finds the latest pass of e at or before now and asks whether it lies after prev.
            // With e 0.75, moving from 1.7 to 1.8 gives k = 1 and 1.75, which is a hit; from 1.8
            // to 1.9 the same 1.75 is already behind. Before the first pass k is -1.
            float k = std::floor(now - e);
            if (k < 0 || k + e <= prev) return false;
        } else if (!(prev < e && e <= now)) {
            return false;
        }
    }
    return true;
}

// Clears only the triggers this transition tests. Values are shared by the layers, which are
// advanced in order, so a higher layer no longer sees the trigger in the same update.
void Animator::Fire(int li, const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.Conditions)
        if (c.Parameter >= 0 &&
            _controller->Parameters[static_cast<size_t>(c.Parameter)].Type == AnimatorParameterType::Trigger)
            _values[static_cast<size_t>(c.Parameter)].b = false;
    StartFade(li, t.Destination, t.Duration, t.Offset);
}

void Animator::CollectEvents(int li, int state, float from, float to) {
    const AnimatorStateData& s = StateData(li, state);
    // Only forward movement raises events, and only from the state's own clip; clips of blend
    // motions are not looked at.
    if (!s.Clip || s.Clip->Events.empty() || !(to > from) || s.Clip->Length <= 0) return;
    // A muted upper layer stays silent; the base layer is exempt because its stored weight has no
    // effect.
    if (li > 0 && !(_layers[static_cast<size_t>(li)].weight > 0)) return;
    std::vector<const AnimationEvent*> events;
    float len = s.Clip->Length;
    // Events are placed in seconds: going from 0.4 to 0.6 in a 2 second clip covers 0.8 to 1.2.
    s.Clip->EventsBetween(from * len, to * len, s.Loop, events);
    // The event is copied into the note, which may be delivered after the controller owning the
    // clip was replaced.
    for (const AnimationEvent* e : events) _queue.push_back({Note::Event, li, state, to, *e});
}

bool Animator::HasBehaviours(int li, int state) const {
    return li >= 0 && static_cast<size_t>(li) < _behaviours.size() && state >= 0 &&
           static_cast<size_t>(state) < _behaviours[static_cast<size_t>(li)].size() &&
           !_behaviours[static_cast<size_t>(li)][static_cast<size_t>(state)].empty();
}

void Animator::AdvanceLayer(int li, float dt) {
    LayerRun& L = _layers[static_cast<size_t>(li)];
    if (L.state < 0) return;
    const auto& layer = _controller->Layers[static_cast<size_t>(li)];
    float prev = L.time;
    // Turns seconds into a share of the state: dt 0.1 at rate 2 in a 4 second state adds 0.05.
    L.time += dt * StateRate(li, L.state) / StateData(li, L.state).Length();
    // Events are queued before a transition can queue the Exit, so a state hears its last events
    // while still active.
    CollectEvents(li, L.state, prev, L.time);
    if (L.next >= 0) {
        float prevNext = L.nextTime;
        L.nextTime += dt * StateRate(li, L.next) / StateData(li, L.next).Length();
        CollectEvents(li, L.next, prevNext, L.nextTime);
        // The absolute value lets a fade finish under reversed playback too. dt includes the
        // animator's Speed, so at Speed 2 a 1 second fade takes half a second.
        L.fadeElapsed += std::fabs(dt);
        if (HasBehaviours(li, L.state)) _queue.push_back({Note::Update, li, L.state, L.time, {}});
        if (HasBehaviours(li, L.next)) _queue.push_back({Note::Update, li, L.next, L.nextTime, {}});
        // Returning here leaves transitions untested even in the update that ends the fade; the
        // next update looks at them.
        if (L.fadeElapsed >= L.fade) FinishFade(li);
        return;
    }
    if (HasBehaviours(li, L.state)) _queue.push_back({Note::Update, li, L.state, L.time, {}});
    // At most one transition fires per layer and update. Those without an exit time are tested
    // even when dt is 0.
    for (const AnimatorTransition& t : layer.AnyStateTransitions) {
        if (t.Destination == L.state && !t.CanTransitionToSelf) continue;
        if (Holds(t, li, prev, L.time)) {
            Fire(li, t);
            return;
        }
    }
    for (const AnimatorTransition& t : layer.States[static_cast<size_t>(L.state)].Transitions)
        if (Holds(t, li, prev, L.time)) {
            Fire(li, t);
            return;
        }
}

void Animator::Advance(float deltaTime) {
    if (!_controller) return;
    float dt = deltaTime * Speed;
    // All layers move before the pose is mixed, and callbacks come after both, so they find the
    // new pose already applied.
    for (int li = 0; li < LayerCount(); ++li) AdvanceLayer(li, dt);
    Pose();
    Flush();
}

void Animator::Pose() {
    if (!_hasCurves) return;
    _mixer.BeginFrame();
    for (int li = 0; li < LayerCount(); ++li) {
        const LayerRun& L = _layers[static_cast<size_t>(li)];
        if (L.state < 0) continue;
        // A quarter of the way through a fade the source state gets weight 0.75 and the target
        // 0.25.
        float fade = L.next >= 0 && L.fade > 0 ? Mathf::Clamp01(L.fadeElapsed / L.fade) : 0.0f;
        _mixer.BeginLayer();
        auto addClip = [&](const AnimatorStateData& s, const AnimationClip* clip, float time, float weight) {
            if (!(weight > 0)) return;
            if (!clip) {
                _mixer.AddEmpty(weight);
                return;
            }
            float len = clip->Length;
            // Motions of a blend state use time as a share of their own length, which keeps clips
            // of different lengths in step: at 0.5, a 1 second clip is at 0.5 and a 0.8 second
            // clip at 0.4.
            float t = s.BlendParameter >= 0 ? time * len : time * s.Length();
            // Past the end a looping state wraps and any other holds its last moment: 2.5 seconds
            // into a 2 second clip gives 0.5 or 2.
            float clipTime = len <= 0 ? 0 : (s.Loop ? Mathf::Repeat(t, len) : std::clamp(t, 0.0f, len));
            _mixer.AddClip(*clip, clipTime, weight);
        };
        auto add = [&](int state, float time, float weight) {
            const AnimatorStateData& s = StateData(li, state);
            if (s.BlendParameter < 0) {
                addClip(s, s.Clip.get(), time, weight);
                return;
            }
            // The two motions around the parameter share the state's weight.
            const auto& motions = s.BlendMotions;
            const float v = _values[static_cast<size_t>(s.BlendParameter)].f;
            // Looks for the first threshold not below the value, which relies on motions sorted by
            // rising threshold. With 0, 1 and 3, a value of 2.5 lands between 1 and 3 and gives
            // the upper motion 0.75; values outside the range use the nearest end motion alone.
            size_t hi = 0;
            while (hi < motions.size() && motions[hi].Threshold < v) ++hi;
            if (hi == 0 || hi == motions.size()) {
                const auto& m = motions[hi == 0 ? 0 : motions.size() - 1];
                addClip(s, m.Clip.get(), time, weight);
                return;
            }
            const auto& a = motions[hi - 1];
            const auto& b = motions[hi];
            const float span = b.Threshold - a.Threshold;
            const float tb = span > 0 ? Mathf::Clamp01((v - a.Threshold) / span) : 1.0f;
            addClip(s, a.Clip.get(), time, weight * (1 - tb));
            addClip(s, b.Clip.get(), time, weight * tb);
        };
        add(L.state, L.time, 1 - fade);
        if (L.next >= 0) add(L.next, L.nextTime, fade);
        _mixer.EndLayer(li == 0 ? 1.0f : L.weight);
    }
    _mixer.Apply();
}

void Animator::Flush() {
    if (_flushing) return;  // the running flush takes what is queued meanwhile
    _flushing = true;
    // Callbacks may destroy the animator, so this handle is tested before members are touched
    // again.
    Ref<Animator> self(this);
    while (self && !_queue.empty()) {
        // Takes the batch out first, because callbacks can add to the queue or clear it. The outer
        // loop repeats until a round leaves nothing new.
        std::vector<Pending> items = std::move(_queue);
        _queue.clear();
        for (Pending& p : items) {
            if (!self) return;  // a callback destroyed the animator
            // A disabled animator drops clip events but still delivers enter, update and exit
            // notes.
            if (!isActiveAndEnabled() && p.kind == Note::Event) continue;
            if (p.kind == Note::Event) {
                if (!SendAnimationEvent(gameObject(), p.event) && self && _unheard.insert(p.event.functionName).second)
                    Log::Warningf("Animation event '{}' on '{}' has no receiver", p.event.functionName, Name());
                continue;
            }
            // The batch may predate a controller swap, and the new table can have fewer layers or
            // states.
            if (p.layer >= static_cast<int>(_behaviours.size()) ||
                p.state >= static_cast<int>(_behaviours[static_cast<size_t>(p.layer)].size()))
                continue;
            auto& list = _behaviours[static_cast<size_t>(p.layer)][static_cast<size_t>(p.state)];
            if (list.empty()) continue;
            AnimatorStateInfo info = Info(p.layer, p.state, p.time);
            // Iterates over a copy, since a callback that swaps the controller empties the table;
            // the objects themselves survive in _retired.
            std::vector<StateMachineBehaviour*> behaviours;
            for (auto& b : list) behaviours.push_back(b.get());
            // Holding a reference also keeps the old address occupied, so the comparison below
            // cannot mistake a new controller for it.
            auto controller = _controller;  // a swapped controller ends this round of calls
            for (StateMachineBehaviour* b : behaviours) {
                if (!self || _controller != controller) break;
                switch (p.kind) {
                    case Note::Enter: b->OnStateEnter(*this, info, p.layer); break;
                    case Note::Update: b->OnStateUpdate(*this, info, p.layer); break;
                    case Note::Exit: b->OnStateExit(*this, info, p.layer); break;
                    case Note::Event: break;
                }
            }
        }
    }
    if (!self) return;
    _flushing = false;
    // No behaviour method called from here is running any more, so replaced tables can be freed.
    _retired.clear();
}

}  // namespace engine
