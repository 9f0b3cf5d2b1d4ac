#pragma once
// Plays an animator controller on its object: parameters, layers with weights, states that
// advance by their speed, transitions on parameters and exit times, cross-fades, clip events
// to the object's IAnimationEventReceiver behaviours, and state behaviours.
//
// The animator advances once a frame after the routines (or in each fixed step with
// AnimatePhysics). Play and CrossFade take effect at once: the state queries answer the new
// state straight away. Transitions are looked at after the layer's time has moved, any-state
// transitions first, then the current state's in order; a layer in a cross-fade takes no
// other transition until the fade ends. A trigger stays set until a transition uses it.
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/PoseMixer.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/scene/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

class Animator : public Behaviour {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    ~Animator() override;

    // Resource path of the controller (scene data); loaded when the animator wakes.
    std::string Controller;
    // Playback speed of every layer.
    float Speed = 1;
    AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;
    // When false, an animator enabled again starts over from its default states.
    bool KeepStateOnDisable = false;

    // A stable 32-bit hash (FNV-1a) of a state, layer.state or parameter name.
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& GetController() const { return _controller; }

    // Parameters. An unknown name, or one of another type, is warned about (once) and ignored.
    void SetFloat(std::string_view name, float value) { SetFloat(Named(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(Named(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(Named(name), value); }
    void SetInteger(int id, int value);
    void SetInt(std::string_view name, int value) { SetInteger(name, value); }
    int GetInteger(std::string_view name) const { return GetInteger(Named(name)); }
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(Named(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(Named(name)); }
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(Named(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(Named(name)); }
    void ResetTrigger(int id);
    bool HasParameter(int id) const;

    // Layers.
    int LayerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // States, by "Layer.State" or short name (or their hash). Layer -1: the first layer that
    // has the state. Play without a time keeps a state that already plays where it is and
    // starts any other from 0; with a time it (re)starts there. CrossFade over `duration`
    // seconds is ignored for the state already playing or already faded to.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    void CrossFade(std::string_view stateName, float duration, int layer = -1, float normalizedTimeOffset = 0);
    void CrossFade(int stateHash, float duration, int layer = -1, float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(std::string_view stateName, float duration, int layer = -1,
                              float normalizedTimeOffset = 0) {
        CrossFade(stateName, duration, layer, normalizedTimeOffset);
    }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Zeros when the layer is not in a cross-fade.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;

    // Back to the controller's defaults: parameters, layer weights, default states at 0.
    void Rebind();
    // Moves the animator on by deltaTime seconds (times Speed) now.
    void Advance(float deltaTime);

    // The state behaviours of one state, or of every state by type.
    std::vector<StateMachineBehaviour*> GetBehaviours(int fullPathHash, int layer) const;
    template <typename T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& layer : _behaviours)
            for (const auto& state : layer)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = -1;
        float time = 0;
        int next = -1;  // state faded to, -1 when none
        float nextTime = 0;
        float fade = 0;
        float fadeElapsed = 0;
        float weight = 1;
    };
    enum class Note { Enter, Update, Exit, Event };
    struct Pending {
        Note kind;
        int layer;
        int state;
        float time;
        AnimationEvent event;
    };

    const AnimatorParameter* Param(int id, AnimatorParameterType type, const char* what) const;
    int ParamIndex(int id) const;
    int Named(std::string_view name) const;  // the hash, warning once when no parameter has it
    const AnimatorStateData& StateData(int layer, int state) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;
    float StateRate(int layer, int state) const;
    bool Find(int hash, int layer, int& outLayer, int& outState) const;
    void Warn(int key, const std::string& text) const;
    void ResetRun();
    void AdvanceLayer(int li, float dt);
    bool Holds(const AnimatorTransition& t, int li, float prev, float now) const;
    void Fire(int li, const AnimatorTransition& t);
    void StartFade(int li, int dest, float duration, float offset);
    void SwitchTo(int li, int dest, float time);
    void FinishFade(int li);
    void CollectEvents(int li, int state, float from, float to);
    bool HasBehaviours(int li, int state) const;
    void Pose();
    void Flush();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Value> _values;
    std::vector<LayerRun> _layers;
    using BehaviourTable = std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>>;
    BehaviourTable _behaviours;     // [layer][state]
    std::vector<BehaviourTable> _retired;  // replaced while their callbacks ran
    std::vector<Pending> _queue;
    bool _flushing = false;
    bool _wasDisabled = false;
    bool _hasCurves = false;
    PoseMixer _mixer;
    mutable std::set<int> _warned;
    std::set<std::string> _unheard;
};

}  // namespace engine
