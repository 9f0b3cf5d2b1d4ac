/*
 * Detects state changes by comparing each layer's current state and fade flag with the values
 * stored at the previous physics step. OnEnable takes the first snapshot, FixedUpdate compares and
 * updates it, and Run calls the subscribers filed under the state's key. The tables are not
 * cleared on enabling, so subscriptions outlast a disable.
 */
#include "actors/AnimatorPolling.h"

#include <string>

#include "engine/scene/GameObject.h"

// The layer name is part of the hash, matching fullPathHash: state "Walk" on a layer named "Base"
// is hashed as "Base.Walk".
int AnimatorPolling::StateKey(const engine::Animator& animator, std::string_view stateName, int layer) {
    return engine::Animator::StringToHash(animator.GetLayerName(layer) + "." + std::string(stateName));
}

void AnimatorPolling::AddEvent(std::string_view stateName, AnimationEventType eventType, Callback callback, int layer) {
    // Falls back to a lookup so that subscribing also works before OnEnable has filled _animator.
    engine::Animator* animator = _animator ? _animator.Get() : GetComponent<engine::Animator>();
    if (!animator || !callback) return;
    const int key = StateKey(*animator, stateName, layer);
    switch (eventType) {
        case AnimationEventType::STATE_ENTER: _onStateEnterClbk[key].push_back(std::move(callback)); break;
        case AnimationEventType::STATE_END: _onStateExitClbk[key].push_back(std::move(callback)); break;
        case AnimationEventType::STATE_ENTER_TRANSITION_END:
            _onStateEnterTransitionEndClbk[key].push_back(std::move(callback));
            break;
        case AnimationEventType::STATE_EXIT_TRANSITION_START:
            _onStateExitTransitionStartClbk[key].push_back(std::move(callback));
            break;
    }
}

void AnimatorPolling::OnEnable() {
    _animator = GetComponent<engine::Animator>();
    _wasInTransition.clear();
    _currentState.clear();
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // The state already playing becomes the baseline, so it raises no enter event.
    for (int layer = 0; layer < animator->LayerCount(); ++layer) {
        _wasInTransition.push_back(animator->IsInTransition(layer));
        _currentState.push_back(animator->GetCurrentAnimatorStateInfo(layer).fullPathHash);
    }
}

void AnimatorPolling::Run(std::map<int, std::vector<Callback>>& table, int key) {
    auto it = table.find(key);
    if (it == table.end()) return;
    // Copied: a callback may subscribe more.
    const std::vector<Callback> callbacks = it->second;
    // The animator is resolved again for each callback, because an earlier one may have destroyed
    // it.
    for (const Callback& c : callbacks)
        if (engine::Animator* animator = _animator.Get()) c(*animator);
}

void AnimatorPolling::FixedUpdate() {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // A controller given after enabling brings its layers.
    if (static_cast<int>(_currentState.size()) != animator->LayerCount()) {
        // Takes a fresh snapshot and raises nothing this step, which keeps the per-layer indexes
        // below in range.
        OnEnable();
        return;
    }
    for (int layer = 0; layer < animator->LayerCount(); ++layer) {
        const int cur = animator->GetCurrentAnimatorStateInfo(layer).fullPathHash;
        const bool inTransition = animator->IsInTransition(layer);
        const int stored = _currentState[static_cast<size_t>(layer)];
        // A fade from A to B first raises A's exit-transition start and B's enter, while A is
        // still current. When B becomes current, A's end and B's enter-transition end follow. A
        // cut with no fade seen raises A's end and B's enter together.
        if (cur != stored) {
            Run(_onStateExitClbk, stored);
            if (_wasInTransition[static_cast<size_t>(layer)]) Run(_onStateEnterTransitionEndClbk, cur);
            else Run(_onStateEnterClbk, cur);
        } else if (!_wasInTransition[static_cast<size_t>(layer)] && inTransition) {
            Run(_onStateExitTransitionStartClbk, stored);
            Run(_onStateEnterClbk, animator->GetNextAnimatorStateInfo(layer).fullPathHash);
        }
        // A callback may have removed the animator, so it is checked before the next layer is
        // read.
        if (!(_animator && _animator.Get() == animator)) return;
        _currentState[static_cast<size_t>(layer)] = cur;
        _wasInTransition[static_cast<size_t>(layer)] = inTransition;
    }
}
