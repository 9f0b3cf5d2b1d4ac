#pragma once
// Code attached to an animator state. Controllers name behaviour types by the name they were
// registered under; every animator gets instances of its own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorStateInfo.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // The state starts being played (at once, or as a cross-fade into it begins).
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    // Each animator update while the state plays (also during a cross-fade into or out of it).
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    // The state stops being played (at once, or when a cross-fade out of it ends).
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Register(std::string name, Factory factory);
    template <typename T>
    static void Register(std::string name) {
        Register(std::move(name), [] { return std::make_unique<T>(); });
    }
    // Null for a name nothing was registered under.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
};

}  // namespace engine
