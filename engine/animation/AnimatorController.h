#pragma once
// An animator's state machine as data: parameters, and layers of states joined by transitions.
//
//   {"parameters": [{"name": "Speed", "type": "float", "default": 0},
//                   {"name": "Catch", "type": "trigger"}],
//    "clips": {"Walk": { ...a clip... }},                  // optional, shared by name
//    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "Clips/FarmerIdle", "speed": 1,
//                            "speedParameter": "SlashingSpeed", "loop": true,
//                            "behaviours": ["SomeRegisteredBehaviour"],
//                            "blend": {"parameter": "Speed",              // optional: a 1-D blend
//                                      "motions": [{"threshold": 0, "clip": "Idle"},
//                                                  {"threshold": 6, "clip": "Run"}]},
//                            "transitions": [{"to": "Walk", "duration": 0.25,
//                                             "hasExitTime": false, "exitTime": 0.9, "offset": 0,
//                                             "conditions": [{"parameter": "Speed",
//                                                             "mode": "Greater", "threshold": 0.1}]}]}],
//                "anyStateTransitions": [{"to": "Jump", "canTransitionToSelf": false,
//                                         "conditions": [{"parameter": "Catch"}]}]}]}
//
// A state's "clip" is a name in "clips", a resource path, or a clip written in place. A state
// without a clip lasts one second. Durations and offsets: seconds and normalised time.
// A blend state plays its two motions nearest the float parameter, weighted by where the value
// lies between their thresholds (the first or last alone beyond them), all at the state's
// normalised time; it lasts as long as its first motion's clip. Condition modes: "If", "IfNot" (bool and trigger; "If" when left out), "Greater", "Less"
// (float and int), "Equals", "NotEqual" (int).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/json/Json.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string Name;
    int NameHash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    int Parameter = -1;  // index into the parameters; -1 never holds
    float Threshold = 0;
};

struct AnimatorTransition {
    int Destination = -1;  // state index in the layer
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1;     // normalised time of the source state
    float Duration = 0;     // seconds of cross-fade
    float Offset = 0;       // normalised start time of the destination
    bool CanTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorBlendMotion {
    float Threshold = 0;
    std::shared_ptr<const AnimationClip> Clip;
};

struct AnimatorStateData {
    std::string Name;
    int NameHash = 0;
    int FullPathHash = 0;
    std::shared_ptr<const AnimationClip> Clip;
    float Speed = 1;
    int SpeedParameter = -1;
    bool Loop = false;
    std::vector<std::string> Behaviours;
    std::vector<AnimatorTransition> Transitions;
    // A 1-D blend over a float parameter (-1: a plain state); motions by threshold.
    int BlendParameter = -1;
    std::vector<AnimatorBlendMotion> BlendMotions;

    const AnimationClip* TimingClip() const {
        if (!BlendMotions.empty()) return BlendMotions.front().Clip.get();
        return Clip.get();
    }
    float Length() const {
        const AnimationClip* c = TimingClip();
        return c && c->Length > 0 ? c->Length : 1.0f;
    }
};

struct AnimatorLayerData {
    std::string Name;
    float DefaultWeight = 1;
    int DefaultState = 0;
    std::vector<AnimatorStateData> States;
    std::vector<AnimatorTransition> AnyStateTransitions;

    // -1 when the layer has no state of that full-path or short-name hash.
    int FindState(int hash) const;
};

class AnimatorController {
public:
    std::string Name;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorLayerData> Layers;

    int FindParameter(int nameHash) const;

    static std::shared_ptr<AnimatorController> Parse(const Json& j, std::string_view where = "animator");
    static std::shared_ptr<AnimatorController> LoadResource(std::string_view path);
};

}  // namespace engine
