#pragma once
// A state behaviour raising callbacks when its state is entered and left and when a fade on
// its layer starts or ends. Subscriptions go through polling in this game; this route is kept
// for animators that carry the behaviour on their states.
#include <functional>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"

class CallbackSMB : public engine::StateMachineBehaviour {
public:
    using Callback = std::function<void(engine::Animator&)>;
    Callback enterAction;
    Callback exitAction;
    Callback startTransition;
    Callback exitTransition;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

private:
    bool _previousTransitionState = false;
};
