/*
 * Forwards state entry and exit to callbacks, and finds fade starts and ends by comparing the
 * layer's transition flag between updates.
 */
#include "actors/CallbackSMB.h"

void CallbackSMB::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int layer) {
    // Records a fade already running at entry, so only its end is reported, not its start.
    _previousTransitionState = animator.IsInTransition(layer);
    if (enterAction) enterAction(animator);
}

void CallbackSMB::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int layer) {
    const bool now = animator.IsInTransition(layer);
    if (now && !_previousTransitionState && exitTransition) exitTransition(animator);
    if (!now && _previousTransitionState && startTransition) startTransition(animator);
    _previousTransitionState = now;
}

void CallbackSMB::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (exitAction) exitAction(animator);
}
